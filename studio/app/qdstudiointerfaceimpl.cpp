// The studio interface offered to plug-ins, answered from the process's studio.
#include "qdstudiointerfaceimpl.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "qdstbuiltinproject.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#ifdef STUDIO_HAVE_SERVER
#include "qdstsco.h"
#endif

#include <pwd.h>
#include <unistd.h>

namespace {

QDStMainWindow* window() {
  QDStudio* s = QDStudio::studio();
  return s ? s->mainWindow() : nullptr;
}

QString program() {
  QDStudio* s = QDStudio::studio();
  return s ? s->programPath() : QString();
}

QDStudioPref* prefs() { return QDStudioPref::instance(); }

QDStToolBoxDialog* toolbox() { return QDStToolBoxDialog::instance(); }

#ifdef STUDIO_HAVE_SERVER
QDStSCO* server() {
  QDStudio* s = QDStudio::studio();
  return s ? qobject_cast<QDStSCO*>(s->commandServer()) : nullptr;
}
#endif

}  // namespace

QDStudioInterfaceImpl::QDStudioInterfaceImpl(QObject* parent) : QObject(parent) {}

void QDStudioInterfaceImpl::queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  QDStPluginCenter::instance()->queryInterface(feature, id, result);
}

long QDStudioInterfaceImpl::queryPluginInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  return QDStPluginCenter::instance()->queryInterface(feature, id, result);
}

QStringList QDStudioInterfaceImpl::featureList(const QUuid& id) { return QDStPluginCenter::instance()->featureList(id); }

QWidget* QDStudioInterfaceImpl::mainWindow() { return window(); }

QDStOutputWidget* QDStudioInterfaceImpl::buildOutputWidget() { return window() ? window()->buildConsole() : nullptr; }

QDStOutputWidget* QDStudioInterfaceImpl::messagesOutputWidget() {
  return window() ? window()->messagesConsole() : nullptr;
}

QDILogMonitor* QDStudioInterfaceImpl::buildConsole() {
  if (QDStudio::studio() && QDStudio::studio()->batchMode()) return &m_console;
  return buildOutputWidget();
}

QDILogMonitor* QDStudioInterfaceImpl::messageConsole() {
  if (QDStudio::studio() && QDStudio::studio()->batchMode()) return &m_console;
  return messagesOutputWidget();
}

QDILogMonitor* QDStudioInterfaceImpl::logMonitor() {
  if (QDStudio::studio() && QDStudio::studio()->batchMode()) return &m_console;
  return buildOutputWidget();
}

void QDStudioInterfaceImpl::clearConsole(int console) {
  if (QDStOutputWidget* w = console == 0 ? buildOutputWidget() : messagesOutputWidget()) w->clear();
}

void QDStudioInterfaceImpl::showConsole(int console) {
  if (QDStOutputWidget* w = console == 0 ? buildOutputWidget() : messagesOutputWidget())
    window()->messageViewer()->showTab(w);
}

QString QDStudioInterfaceImpl::installDir() { return QDInstall::installDir(program()); }
QString QDStudioInterfaceImpl::libraryDir() { return QDInstall::libraryDir(program()); }
QString QDStudioInterfaceImpl::pixmapDir() { return QDInstall::pixmapDir(program()); }
QString QDStudioInterfaceImpl::pluginsDir() { return QDInstall::pluginsDir(program()); }
QString QDStudioInterfaceImpl::syntaxDir() { return QDInstall::syntaxDir(program()); }
QString QDStudioInterfaceImpl::helpDir() { return QDInstall::helpDir(program()); }
QString QDStudioInterfaceImpl::targetDir() { return QDInstall::targetDir(program()); }
QStringList QDStudioInterfaceImpl::perlCommand() { return QDInstall::perlCommand(program()); }

QString QDStudioInterfaceImpl::binaryDir() {
  return QDStudio::studio() ? QDStudio::studio()->binaryDir() : QDInstall::binaryDir();
}

QString QDStudioInterfaceImpl::scriptsDir() {
  // The nodes of a project run the scripts of their configuration's port,
  // whichever holder (the project plug-in or the studio's own) opened it.
  if (QDStudio* s = QDStudio::studio())
    if (ProjectInterface* holder = s->projectInterface())
      if (PDataInterface* item = holder->projectObject()) {
        const QString port = QDStBuiltinProject::portDirectory(qobject_cast<QDStProject*>(item->object()));
        if (!port.isEmpty()) return port;
      }
  return QDInstall::scriptsDir(program());
}

QString QDStudioInterfaceImpl::userName() {
  if (const passwd* pw = getpwuid(getuid())) return QString::fromLocal8Bit(pw->pw_name);
  return qEnvironmentVariable("USER");
}

int QDStudioInterfaceImpl::port() { return QDStudio::studio() ? QDStudio::studio()->serverPort() : -1; }

QString QDStudioInterfaceImpl::caption() { return QDStudio::productName(); }
QString QDStudioInterfaceImpl::productName() { return QDStudio::productName(); }

QTextEdit* QDStudioInterfaceImpl::outputConsole() { return buildOutputWidget(); }

QObject* QDStudioInterfaceImpl::allocateTraceChannel(int& channel) {
  channel = -1;
#ifdef STUDIO_HAVE_SERVER
  if (QDStSCO* sco = server())
    if (QDStSCOTDFChannel* c = sco->allocateTDFChannel()) {
      channel = c->id();
      return c;
    }
#endif
  return nullptr;
}

void QDStudioInterfaceImpl::connectTraceChannel(QObject* channel, QObject* receiver, const char* member) {
  connectTdfChannel(channel, receiver, member);
}

bool QDStudioInterfaceImpl::connectTdfChannel(QObject* channel, QObject* receiver, const char* member) {
  if (!channel || !receiver || !member) return false;
  return bool(QObject::connect(channel, SIGNAL(tdfLineArrived(const char*)), receiver, member));
}

void QDStudioInterfaceImpl::releaseTraceChannel(int channel) {
#ifdef STUDIO_HAVE_SERVER
  if (QDStSCO* sco = server()) sco->releaseTDFChannel(channel);
#else
  Q_UNUSED(channel);
#endif
}

QString QDStudioInterfaceImpl::pixmapPath(const QString& fileName) {
  return QDStudio::pixmapCenter()->getPathByFileName(fileName);
}

void QDStudioInterfaceImpl::openFile(const QString& text, int kind, int flag) { openLink(text, kind, flag != 0); }

void QDStudioInterfaceImpl::openLink(const QString& link, int kind, bool raise) {
  if (QDStudio* s = QDStudio::studio()) s->openLink(link, (kind >= 1 && kind <= 3) ? kind : 0, raise);
}

void QDStudioInterfaceImpl::openFiles(const QStringList& files) {
  if (QDStudio* s = QDStudio::studio()) s->open(files);
}

void QDStudioInterfaceImpl::addPreferencePage(PreferencePageInterface*) {
  // Plug-ins contribute their pages through preferenceSettings(); nothing to keep here.
}

QWidget* QDStudioInterfaceImpl::workspace() { return window() ? window()->workspace() : nullptr; }

void QDStudioInterfaceImpl::addWindow(QWidget* w) { showWindow(w); }

void QDStudioInterfaceImpl::showWindow(QWidget* w) {
  if (w && window()) window()->addWindow(w);
}

void QDStudioInterfaceImpl::enableViewerMenu(bool enable) { setPluginMenuEnabled(enable); }

void QDStudioInterfaceImpl::saveAllFiles() {
  if (window()) window()->saveAll();
}

QString QDStudioInterfaceImpl::csvSeparator() { return prefs() ? prefs()->csvSeparator() : QStringLiteral(";"); }
QString QDStudioInterfaceImpl::csvEscapeSeparator() {
  return prefs() ? prefs()->csvEscapeSeparator() : QStringLiteral(",");
}
QString QDStudioInterfaceImpl::csvDecimalSeparator() {
  return prefs() ? prefs()->decimalSeparator() : QStringLiteral(",");
}
QString QDStudioInterfaceImpl::csvThousandSeparator() {
  return prefs() ? prefs()->thousandSeparator() : QStringLiteral(" ");
}

QString QDStudioInterfaceImpl::sourceControlTool() {
  if (!prefs() || !toolbox()) return QString();
  const QString name = prefs()->vcsName();
  if (name.isEmpty() || name == QDStPrefConf::noDefaultTool() || !toolbox()->contains(name)) return QString();
  return name;
}

QMenu* QDStudioInterfaceImpl::toolActionsMenu(QWidget* parent, const QString& name) {
  QDStTool* tool = toolbox() ? toolbox()->find(name) : nullptr;
  if (!tool) return new QMenu(parent);
  return tool->actionsMenu(parent);
}

QMenu* QDStudioInterfaceImpl::sourceControlMenu(QWidget* parent, const QString& name) {
  return toolActionsMenu(parent, name.isEmpty() ? sourceControlTool() : name);
}

QMenu* QDStudioInterfaceImpl::openWithMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (toolbox())
    for (QDStTool* t : toolbox()->tools()) t->insertInMenu(menu);
  return menu;
}

QMenu* QDStudioInterfaceImpl::toolsMenu(QWidget* parent) {
  return window() ? window()->toolsMenu(parent) : new QMenu(parent);
}

QStringList QDStudioInterfaceImpl::toolNames() {
  QStringList names;
  if (toolbox())
    for (QDStTool* t : toolbox()->tools()) names.append(t->name());
  return names;
}

QStringList QDStudioInterfaceImpl::editorToolNames() {
  QStringList names;
  if (toolbox())
    for (QDStTool* t : toolbox()->tools())
      if (t->editor()) names.append(t->name());
  return names;
}

QStringList QDStudioInterfaceImpl::vcsToolNames() {
  QStringList names;
  if (toolbox())
    for (QDStTool* t : toolbox()->tools())
      if (t->vcs()) names.append(t->name());
  return names;
}

void QDStudioInterfaceImpl::addResourceProducer(QDResProducer* producer) {
  if (QDStudio* s = QDStudio::studio()) s->addResProducer(producer);
}

void QDStudioInterfaceImpl::addOutputPage(QWidget* widget, const QString& label, int index) {
  if (window()) window()->messageViewer()->insertOutputPage(widget, label, index);
}

void QDStudioInterfaceImpl::showOutputPage(QWidget* widget) {
  if (window()) window()->messageViewer()->showTab(widget);
}

ProjectInterface* QDStudioInterfaceImpl::projectInterface() {
  return QDStudio::studio() ? QDStudio::studio()->projectInterface() : nullptr;
}

void QDStudioInterfaceImpl::addFileFilter(const QString& filter) {
  if (QDStudio* s = QDStudio::studio()) s->addFileFilter(filter);
}

void QDStudioInterfaceImpl::beginProgress(int total, const QString& label, const QString& cancelText, int tag,
                                          bool cancellable) {
  if (window()) window()->beginProgress(total, label, cancelText, tag, cancellable);
}
void QDStudioInterfaceImpl::advanceProgress(int done) {
  if (window()) window()->advanceProgress(done);
}
void QDStudioInterfaceImpl::endProgress() {
  if (window()) window()->endProgress();
}
bool QDStudioInterfaceImpl::progressRunning() { return window() && window()->progressRunning(); }
bool QDStudioInterfaceImpl::progressCancelled() { return window() && window()->progressCancelled(); }
void QDStudioInterfaceImpl::setProgressTag(int tag) {
  if (window()) window()->setProgressTag(tag);
}
int QDStudioInterfaceImpl::progressTag() { return window() ? window()->progressTag() : 0; }
void QDStudioInterfaceImpl::setFilterActive(bool active) {
  if (window()) window()->setFilterActive(active);
}
void QDStudioInterfaceImpl::setPluginMenuEnabled(bool enabled) {
  if (window()) window()->setPluginMenuEnabled(enabled);
}
int QDStudioInterfaceImpl::insertPluginMenu(const QString& title, QMenu* menu) {
  return window() ? window()->insertPluginMenu(title, menu) : -1;
}
void QDStudioInterfaceImpl::removePluginMenu(int id) {
  if (window()) window()->removePluginMenu(id);
}
RavelinInterface* QDStudioInterfaceImpl::ravelinInterface() {
  return QDStudio::studio() ? QDStudio::studio()->ravelinInterface() : nullptr;
}
QComboBox* QDStudioInterfaceImpl::zoomComboBox() { return window() ? window()->zoomComboBox() : nullptr; }
