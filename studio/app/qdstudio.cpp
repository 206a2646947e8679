// The studio's application object.
#include "qdstudio.h"

#include "project/qdstproject.h"
#include "qdstabout.h"
#include "qdstbuiltinproject.h"
#include "qdstmainwindow.h"
#include "qdstmwpref.h"
#include "qdstplugincenter.h"
#include "qdstsettings.h"
#include "qdstudiointerfaceimpl.h"
#include "qdstudiopref.h"
#include "qdsttools.h"
#include "toolkit/qdanalysemsg.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"
#include "toolkit/qdsplitsurvey.h"
#include "toolkit/ravelin.h"
#include "project/qdstudiowindow.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTranslator>

#ifdef STUDIO_HAVE_SERVER
#include "qdstsco.h"
#endif
#ifdef STUDIO_HAVE_EDITOR
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"
#endif

#include <cstdio>

namespace {
QDStudio* g_studio = nullptr;

// A pattern matches a file when it matches some part of its path, case ignored.
bool partMatch(const QString& pattern, const QString& file) {
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(file).hasMatch();
}

// The files a plug-in's accept string takes: every ";"-separated pattern
// must match some file; `matched` gets the files the patterns match.
bool acceptMatches(const QString& accept, const QStringList& files, QStringList& matched) {
  bool all = true;
  for (const QString& pattern : accept.split(u';', Qt::SkipEmptyParts)) {
    bool any = false;
    for (const QString& file : files)
      if (partMatch(pattern, file)) {
        any = true;
        if (!matched.contains(file)) matched.append(file);
      }
    all = all && any;
  }
  return all && !matched.isEmpty();
}

// A pattern matches a file when it matches its whole path, case ignored.
bool wholeMatch(const QString& pattern, const QString& file) {
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(file).hasMatch() || re.match(QFileInfo(file).fileName()).hasMatch();
}
}  // namespace

QDStudio::QDStudio(int& argc, char** argv) : QApplication(argc, argv) {
  g_studio = this;
  m_programPath = QString::fromLocal8Bit(argv[0]);
}

QDStudio::~QDStudio() {
  // The project's windows go while the application still stands.
  delete m_builtin;
  m_builtin = nullptr;
  if (m_project && !m_projectBuiltin) m_project->release();
  m_project = nullptr;
  delete m_splitSurvey;
  delete m_server;
  delete m_mainWindow;
  m_mainWindow = nullptr;
  if (g_studio == this) g_studio = nullptr;
}

QDStudio* QDStudio::studio() { return g_studio; }

bool QDStudio::interactive() const { return !batchMode() && platformName() != QLatin1String("offscreen"); }

QDPixmapCenter* QDStudio::pixmapCenter() {
  static QDPixmapCenter center;
  return &center;
}

void QDStudio::scrollToTag(QObject* window, const QString& tag, int line, int column) {
  if (!window) return;
  const QMetaObject* meta = window->metaObject();
  if (meta->indexOfMethod("scrollToTag(QString,int,int)") < 0) return;
  QMetaObject::invokeMethod(window, "scrollToTag", Q_ARG(QString, tag), Q_ARG(int, line), Q_ARG(int, column));
}

QString QDStudio::productName() { return QStringLiteral("Kolvane Studio"); }
QString QDStudio::legalNotice() { return QStringLiteral("Kolvane workbench for testing and runtime analysis"); }
QString QDStudio::rightsReservation() { return QStringLiteral("All rights reserved."); }
QString QDStudio::productVersion() { return QStringLiteral("7.0.0"); }

QPixmap QDStudio::productIcon() {
  QPixmap cached;
  if (QPixmapCache::find(QStringLiteral("kolvicon32x32_xpm"), &cached)) return cached;
  // The product icon: a teal disc with a white "K".
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 102, 102));
  p.setPen(Qt::NoPen);
  p.drawEllipse(1, 1, 30, 30);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(20);
  p.setFont(f);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("K"));
  p.end();
  QPixmapCache::insert(QStringLiteral("kolvicon32x32_xpm"), icon);
  return icon;
}

QString QDStudio::settingsFileName() const {
  return m_settingsFile.isEmpty() ? QDStSettings::fileName() : m_settingsFile;
}

void QDStudio::addResProducer(QDResProducer* producer) {
  if (producer && !m_producers.contains(producer)) m_producers.append(producer);
}

int QDStudio::fail(const QString& caption, const QString& text) {
  // Batch runs never wait on a box: the message goes to standard error.
  QDMessageBox::critical(nullptr, interactive(), caption, text, QMessageBox::Ok);
  return StatusStartFailed;
}

void QDStudio::showUsage() {
  const QString text = QStringLiteral("%1\n%2\n%3\n\n%4")
                           .arg(productName(), legalNotice(), rightsReservation(), QDStCommandLine::usageText());
  if (!interactive()) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return;
  }
  QMessageBox box(QMessageBox::Warning, productName(), text, QMessageBox::Ok);
  box.setWindowIcon(productIcon());
  box.exec();
}

QDStMainWindow* QDStudio::createMainWindow() {
  if (!m_mainWindow) {
    m_mainWindow = new QDStMainWindow(this);
    m_mainWindow->setWindowTitle(productName());
    m_mainWindow->setWindowIcon(productIcon());
  }
  return m_mainWindow;
}

int QDStudio::startUp() {
  m_binaryDir = QDInstall::binaryDir(m_programPath);
  if (m_binaryDir.isEmpty())
    return fail(productName(), tr("Unable to find installation directory because the KOLVANEDIR environment variable "
                                  "is undefined. Please check your installation"));
  setLibraryPaths({m_binaryDir, QDInstall::pluginsDir(m_programPath)});
  // A name that matches no existing file is a node path after a batch option.
  m_commandLine = QDStCommandLine::decode(arguments().mid(1), [](const QString& name) {
    QStringList files = QDFileUtil::matchWildcard(name);
    files.removeIf([](const QString& f) { return !QFileInfo(f).isFile(); });
    return files;
  });
  QDViewerFindDialog::setFindList(QStringList());
  for (const QString& dir : QDInstall::pluginsDirList(m_programPath))
    addLibraryPath(dir + QLatin1Char('/') + QDInstall::binarySubDir(m_programPath));

  std::unique_ptr<QDStSplashWindow> splash(new QDStSplashWindow);
  if (!batchMode() && platformName() != QLatin1String("offscreen")) {
    splash->setCursor(Qt::WaitCursor);
    splash->show();
    processEvents();
  }

  std::unique_ptr<QDRes> settings(QDStSettings::read(settingsFileName()));
  QDStudioPref::initStudioPreferences(settings.get());

  // The studio's translations, then the plug-ins'.
  const QString localeDir = QDInstall::localeDir(m_programPath);
  const QString localeName = QLocale::system().name();
  QFile list(localeDir + QStringLiteral("/studio.locale"));
  if (list.open(QIODevice::ReadOnly)) {
    while (!list.atEnd()) {
      const QString base = QString::fromLatin1(list.readLine()).trimmed();
      if (base.isEmpty()) continue;
      auto* translator = new QTranslator(this);
      if (translator->load(base + localeName, localeDir))
        installTranslator(translator);
      else
        delete translator;
    }
  }
  QStringList prefixes, pluginLocales;
  for (const QString& dir : QDInstall::pluginsDirList(m_programPath)) {
    const QString locale = dir + QStringLiteral("/lib/locale");
    pluginLocales.append(locale);
    for (const QFileInfo& f : QDir(locale).entryInfoList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
      const int u = f.fileName().indexOf(u'_');
      if (u > 0 && !prefixes.contains(f.fileName().left(u + 1))) prefixes.append(f.fileName().left(u + 1));
    }
  }
  if (!prefixes.isEmpty() && localeName != QLatin1String("C"))
    for (const QString& prefix : prefixes)
      for (const QString& dir : pluginLocales) {
        auto* translator = new QTranslator(this);
        if (translator->load(prefix + localeName, dir))
          installTranslator(translator);
        else
          delete translator;
      }

  const QString filters[][2] = {
      {tr("All files", "filters list"), QStringLiteral(" (*)")},
      {tr("All C++ files", "filters list"), QStringLiteral(" (*.cpp *.cxx *.cc *.CC *.C *.c)")},
      {tr("All C files", "filters list"), QStringLiteral(" (*.c)")},
      {tr("Header file", "filters list"), QStringLiteral(" (*.h *.hxx *.H)")},
      {tr("All Java files", "filters list"), QStringLiteral(" (*.java)")},
      {tr("All Ada files", "filters list"), QStringLiteral(" (*.ada;*.adb;*.ads)")},
      {tr("All Test Script files", "filters list"), QStringLiteral(" (*.otd;*.otc;*.dcl;*.stb;*.ptu;*.pts)")}};
  for (const auto& f : filters) m_fileFilters.append(f[0] + f[1]);

  if (m_commandLine.usage) {
    showUsage();
    return m_commandLine.badUsage ? StatusStartFailed : StatusUsage;
  }
  if (!QFileInfo::exists(QDInstall::libraryDir(m_programPath) + QStringLiteral("/tracer.tcf")))
    return fail(tr("Installation Problem"),
                tr("Unable to find tracer.tcf.\nPlease verify your installation or reinstall the product."));

  pixmapCenter()->insertDirectory(QDInstall::pixmapDir(m_programPath));
  for (const QString& dir : QDInstall::pluginsDirList(m_programPath))
    pixmapCenter()->insertDirectory(dir + QLatin1Char('/') + QDInstall::pixmapSubDir());

  QDStMWPref::registerMainWindowPreferences(settings.get());
  QDStMainWindow* window = createMainWindow();

  QDStPluginCenter* center = QDStPluginCenter::instance();
  center->initializePlugins(settings.get());
#ifdef STUDIO_HAVE_EDITOR
  QDstEditorManager* editor = QDstEditorManager::instance();
  editor->setStudioMainWindow(window);
  editor->setApplicationTitle(productName());
  editor->setActiveWindowProvider([window] { return window->activeWindow(); });
  QDstEditorManager::setInteractive(interactive());
  initEditorManager(settings.get());
  if (editor->preferences()) addResProducer(editor->preferences());
#endif
  QDStMWPref::instance()->applyToMainWindow(window);
  QDStToolBoxDialog::initialize(settings.get());
  createCommandServer();
  connect(this, &QGuiApplication::lastWindowClosed, this, &QCoreApplication::quit);

  if (!batchMode()) {
    if (QDStMWPref::instance()->maximized())
      window->showMaximized();
    else
      window->show();
    window->createBrowser();
  }
  if (!m_commandLine.files.isEmpty()) open(m_commandLine.files, 0, 1, QString(), true);
  settings.reset();

  if (!m_commandLine.configuration.isEmpty() && m_project && m_project->isOpen()) {
    m_project->setCurrentConfiguration(m_commandLine.configuration);
    if (m_project->currentConfiguration() != m_commandLine.configuration)
      return fail(productName(), tr("%1\nUnknown configuration '%2' in the project.\nThe execution will be aborted.")
                                     .arg(m_project->absFilePath(), m_commandLine.configuration));
  }
  if (batchMode()) {
    if (!m_project || !m_project->isOpen()) {
      QDMessageBox::critical(nullptr, false, productName(), tr("Unable to open the project"));
      return StatusStartFailed;
    }
    const char* slot = SLOT(projectExecutionTerminated(ProjectInterface::ExecutionState));
    switch (m_commandLine.action) {
      case QDStCommandLine::Build: m_project->build(m_commandLine.nodePath, this, slot); break;
      case QDStCommandLine::Rebuild: m_project->rebuild(m_commandLine.nodePath, this, slot); break;
      case QDStCommandLine::Execute: m_project->execute(m_commandLine.nodePath, this, slot); break;
      case QDStCommandLine::Clean: m_project->clean(m_commandLine.nodePath, this, slot); break;
      case QDStCommandLine::None: break;
    }
  }
  return -1;
}

void QDStudio::createCommandServer() {
#ifdef STUDIO_HAVE_SERVER
  if (m_server) return;
  QDStudioPref* prefs = QDStudioPref::instance();
  const bool allowed = prefs ? prefs->connections()->allowed() : true;
  auto* sco = new QDStSCO(this, "sco", allowed);
  sco->setProductName(productName());
  m_server = sco;
  if (prefs) prefs->connections()->setPort(sco->port());
  connect(sco, &QDStSCO::portChanged, this, [](int port) {
    if (QDStudioPref::instance()) QDStudioPref::instance()->connections()->setPort(port);
  });
  connect(sco, &QDStSCO::messageArrived, this, &QDStudio::appendMessage);
  // The programs the studio starts learn where and how to reach it.
  qputenv(QDStSCO::PortVariable, QByteArray::number(sco->port()));
  qputenv(QDStSCO::TokenVariable, sco->token());
  connect(sco, &QDStSCO::portChanged, this, [](int port) { qputenv(QDStSCO::PortVariable, QByteArray::number(port)); });
#endif
}

int QDStudio::serverPort() const {
#ifdef STUDIO_HAVE_SERVER
  if (auto* sco = qobject_cast<QDStSCO*>(m_server)) return sco->port();
#endif
  return -1;
}

QStringList QDStudio::childEnvironment() const {
  QStringList env;
#ifdef STUDIO_HAVE_SERVER
  if (auto* sco = qobject_cast<QDStSCO*>(m_server)) {
    QProcessEnvironment e;
    sco->addToEnvironment(e);
    env = e.toStringList();
  }
#endif
  return env;
}

void QDStudio::projectExecutionTerminated(ProjectInterface::ExecutionState state) {
  int status = state == ProjectInterface::Succeeded ? StatusPassed
               : state == ProjectInterface::NodeNotFound ? StatusNoNode
                                                        : StatusFailed;
  if (!m_commandLine.htmlDirectory.isEmpty() && m_project) {
    QDILogMonitor* log = QDStPluginCenter::instance()->studioInterface()->logMonitor();
    if (log) log->resetError();
    m_project->exportHTML(m_commandLine.htmlDirectory, m_commandLine.nodePath);
    if (log && log->errorCount() > 0 && status == StatusPassed) status = StatusExportFailed;
  }
  if (m_project) m_project->save();
  std::fprintf(stderr, "%s: %s\n", qPrintable(productName()),
               status == StatusPassed ? "the run passed" : state == ProjectInterface::NodeNotFound ? "no such node" : "the run did not pass");
  emit batchFinished(status);
  exit(status);
}

void QDStudio::holdProject(ProjectInterface* project) {
  if (project == m_project) return;
  if (m_project && !m_projectBuiltin) m_project->release();
  m_project = project;
  m_projectBuiltin = dynamic_cast<QDStBuiltinProject*>(project) != nullptr;
}

QStringList QDStudio::openProjectFiles(const QStringList& files, bool silent) {
  QStringList taken;
  if (files.isEmpty()) return taken;
  QDStPluginCenter* center = QDStPluginCenter::instance();
  QStringList features = center->featureList(QDStInterfaceId::project);
  // Without a project plug-in, the studio opens its own projects.
  if (features.isEmpty() && !m_builtin) m_builtin = new QDStBuiltinProject(center->studioInterface());
  QDStBuiltinProject* builtin = m_builtin;
  QList<ProjectInterface*> candidates;
  for (const QString& f : features) {
    QUnknownInterface* iface = nullptr;
    center->queryInterface(f, QDStInterfaceId::project, &iface);
    if (auto* p = dynamic_cast<ProjectInterface*>(iface)) candidates.append(p);
  }
  if (candidates.isEmpty() && builtin) candidates.append(builtin);
  if (candidates.isEmpty()) {
    if (!silent)
      QDMessageBox::warning(m_mainWindow, interactive(), productName(),
                            tr("%1\nNo Project plugin found to open the files.\n", "%1 is list of the project files")
                                .arg(files.join(QLatin1Char('\n'))));
    return taken;
  }
  ProjectInterface* chosen = nullptr;
  QStringList chosenFiles;
  for (ProjectInterface* p : candidates) {
    for (const QString& accept : p->accept()) {
      QStringList matched;
      const bool all = acceptMatches(accept, files, matched);
      for (const QString& file : matched)
        if (!taken.contains(file)) taken.append(file);
      if (all && !chosen) {
        chosen = p;
        chosenFiles = matched;
      }
    }
  }
  for (ProjectInterface* p : candidates)
    if (p != chosen && p != builtin && p != m_project) p->release();
  if (chosen && !chosenFiles.isEmpty()) {
    holdProject(chosen);
    m_project->setBatchMode(batchMode());
    QDStudioWidget* view = m_project->create(chosenFiles, m_mainWindow, nullptr);
    if (m_project->isOpen()) {
      if (m_mainWindow) {
        m_mainWindow->setWindowTitle(m_project->projectName() + QStringLiteral(" - ") + productName());
        m_mainWindow->recentFiles()->addFileCategory(2, m_project->absFilePath());
        // A project plug-in may dock its explorer itself.
        if (view && !qobject_cast<QDockWidget*>(view->parentWidget())) m_mainWindow->setProjectView(view);
      }
    } else if (m_mainWindow) {
      m_mainWindow->setWindowTitle(productName());
    }
  }
  return taken;
}

QStringList QDStudio::openInViewers(const QStringList& files, int line, int column, const QString& tag, bool) {
  QStringList opened;
  QDStPluginCenter* center = QDStPluginCenter::instance();
  for (const QString& feature : center->featureList(QDStInterfaceId::viewer)) {
    QUnknownInterface* iface = nullptr;
    center->queryInterface(feature, QDStInterfaceId::viewer, &iface);
    auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
    if (!viewer) continue;
    for (const QString& accept : viewer->accept()) {
      QStringList set;
      if (!acceptMatches(accept, files, set)) continue;
      QDStViewerWindow* w = viewer->create(set, m_mainWindow ? m_mainWindow->workspace() : nullptr, nullptr);
      if (w) {
        QDStPluginCenter::instance()->studioInterface()->showWindow(w);
        scrollToTag(w, tag, line, column);
      }
      for (const QString& f : set)
        if (!opened.contains(f)) opened.append(f);
      if (set.size() == 1 && QFileInfo(set.first()).completeSuffix() == QLatin1String("xrd") && m_mainWindow) {
        m_mainWindow->recentFiles()->addFileCategory(0, QDFileUtil::cleanDirPath(set.first()));
        m_mainWindow->showStatus(tr("Report file loaded."));
      }
      break;
    }
    iface->release();
  }
  return opened;
}

QStringList QDStudio::openWithTools(const QStringList& files) {
  QStringList taken;
  QDStToolBoxDialog* box = QDStToolBoxDialog::instance();
  if (!box) return taken;
  for (QDStTool* tool : box->tools()) {
    if (!tool->editor() || !tool->autolaunch() || !tool->actions() || tool->actions()->isEmpty()) continue;
    for (const QString& pattern : tool->filter().split(u';', Qt::SkipEmptyParts)) {
      QStringList matched;
      for (const QString& f : files)
        if (wholeMatch(pattern.trimmed(), f)) matched.append(f);
      if (matched.isEmpty()) continue;
      for (const QString& f : matched)
        if (!taken.contains(f)) taken.append(f);
      tool->run(tool->actions()->first().second, &matched);
      if (tool->trace() && m_mainWindow) m_mainWindow->messageViewer()->showTab(tool->outputPage());
    }
  }
  return taken;
}

void QDStudio::open(const QStringList& fileList, int line, int column, const QString& tag, bool raise) {
  if (fileList.isEmpty()) return;
  QStringList files = fileList;
  auto select = [&files](const char* pattern) {
    QStringList out;
    for (const QString& f : files)
      if (partMatch(QLatin1String(pattern), f)) out.append(f);
    return out;
  };
  auto warn = [this](const QString& text) { QDMessageBox::warning(m_mainWindow, interactive(), productName(), text); };
  const QStringList dumps = select("*.spt");
  if (!dumps.isEmpty()) {
    if (dumps.size() > 1) warn(tr("Please give one and only one .spt file to split."));
    QString kinds[4];
    const char* const patterns[] = {"*.tio", "*.tdf", "*.tmf", "*.tzf"};
    for (int i = 0; i < 4; ++i) {
      const QStringList l = select(patterns[i]);
      if (l.size() > 1)
        warn(tr("Please give one and only one %1 dynamic file with the .spt to split.").arg(QString::fromLatin1(patterns[i] + 1)));
      kinds[i] = l.value(0);
    }
    delete m_splitSurvey;
    m_splitSurvey = new QDSTSplitSurvey(dumps.first(), kinds[0], kinds[1], kinds[2], kinds[3],
                                        m_mainWindow ? m_mainWindow->buildConsole() : nullptr, this, "split");
    m_splitSurvey->splitExistingLines();
    files.removeOne(dumps.first());
  }
  const QStringList javaDumps = select("*.jpt");
  if (!javaDumps.isEmpty()) {
    if (javaDumps.size() > 1) warn(tr("Please give one and only one .jpt file to split."));
    const QStringList tmf = select("*.tmf");
    if (tmf.size() > 1) warn(tr("Please give one and only one .tmf dynamic file with the .jpt to split."));
    const QStringList txf = select("*.txf"), tsf = select("*.tsf");
    if (txf.size() > 1 || tsf.size() > 1) warn(tr("Please give one and only one .tsf or .txf static file with the .jpt to split."));
    const QString staticFile = !txf.isEmpty() ? txf.first() : tsf.value(0);
    if (!tmf.isEmpty() && !staticFile.isEmpty()) {
      QDSTSplitJavaPSurvey split(QStringList(), javaDumps.first(), tmf.first(), staticFile, false, false, true);
      split.splitExistingLines();
    }
    files.removeOne(javaDumps.first());
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  for (const QString& f : openProjectFiles(files, true)) files.removeAll(f);
  for (const QString& f : openInViewers(files, line, column, tag, raise)) files.removeAll(f);
  for (const QString& f : openWithTools(files)) files.removeAll(f);
  for (const QString& f : files) {
    if (!m_mainWindow) break;
    if (m_mainWindow->openEditor(f, line, column, raise)) {
      m_mainWindow->recentFiles()->addFileCategory(0, QDFileUtil::cleanDirPath(f));
      m_mainWindow->showStatus(tr("Text files loaded."));
    }
  }
  QGuiApplication::restoreOverrideCursor();
}

void QDStudio::openProject(const QStringList& files, bool silent) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  openProjectFiles(files, silent);
  QGuiApplication::restoreOverrideCursor();
}

void QDStudio::newProject() {
  QDStPluginCenter* center = QDStPluginCenter::instance();
  const QStringList features = center->featureList(QDStInterfaceId::project);
  if (features.isEmpty() && !m_project) {
    QDMessageBox::warning(m_mainWindow, interactive(), productName(), tr("\nNo Project plugin found.\n"));
    return;
  }
  if (!m_project && !features.isEmpty()) {
    QUnknownInterface* iface = nullptr;
    center->queryInterface(features.first(), QDStInterfaceId::project, &iface);
    if (auto* p = dynamic_cast<ProjectInterface*>(iface)) holdProject(p);
  }
  if (!m_project) return;
  m_project->createnew(m_mainWindow, nullptr);
  if (m_project->isOpen() && m_mainWindow) {
    m_mainWindow->setWindowTitle(m_project->projectName() + QStringLiteral(" - ") + productName());
    m_mainWindow->recentFiles()->addFileCategory(2, m_project->absFilePath());
  }
}

void QDStudio::closeProject() {
  if (!m_project) return;
  m_project->close();
  if (!m_project->isOpen() && m_mainWindow) {
    m_mainWindow->setWindowTitle(productName());
    m_mainWindow->setProjectView(nullptr);
  }
}

void QDStudio::savePref() {
  // Nothing is reported when the file cannot be written; the old one stays whole.
  QDStSettings::write(settingsFileName(), m_producers);
}

void QDStudio::appendMessage(const QString& text) {
  if (m_mainWindow && m_mainWindow->buildConsole())
    m_mainWindow->buildConsole()->append(text);
  else if (batchMode())
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void QDStudio::openLink(const QString& link, int, bool raise) {
  if (link.startsWith(QLatin1String("xrd#"))) {
    const int hash = int(link.lastIndexOf(u'#'));
    const QString file = link.mid(4, hash - 4);
    const QString anchor = link.mid(hash + 1);
    QUnknownInterface* iface = nullptr;
    QDStPluginCenter::instance()->queryInterface(QStringLiteral("Reporter"), QDStInterfaceId::viewer, &iface);
    auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
    if (!viewer) return;
    QDStViewerWindow* w = viewer->openedWindow(file);
    if (w) {
      if (m_mainWindow) m_mainWindow->windowActivate(w);
    } else {
      QStringList files{file};
      w = viewer->create(files, m_mainWindow ? m_mainWindow->workspace() : nullptr, nullptr);
      if (w) QDStPluginCenter::instance()->studioInterface()->showWindow(w);
    }
    if (w && !anchor.isEmpty()) scrollToTag(w, anchor, -1, -1);
    iface->release();
    return;
  }
  if (link.startsWith(QLatin1String("help://"))) {
    const QString rest = link.mid(7);
    const int hash = int(rest.indexOf(u'#'));
    QString filePart = hash < 0 ? rest : rest.left(hash);
    const QString topic = hash < 0 ? QString() : rest.mid(hash + 1);
    if (filePart.isEmpty()) filePart = QStringLiteral("kolv-ug");
    const QString helpFile = filePart + QStringLiteral(".chm");
    const QString helpDir = QDInstall::helpDir(m_programPath);
    const QString found = QDFileUtil::fileExistsForLocale(helpFile, helpDir);
    if (!found.isEmpty()) {
      QDHelp help;
      help.setBaseDir(helpDir);
      help.showHelp(found, topic);
    } else {
      QDMessageBox::critical(nullptr, interactive(), tr("Helper error"),
                             tr("%1\nUnable to find the help file", "%1 is a file name").arg(helpFile));
    }
    return;
  }
  if (link.startsWith(QLatin1String("page:"))) {
    if (m_mainWindow && m_mainWindow->startBrowser()) m_mainWindow->startBrowser()->setSource(QUrl(link));
    return;
  }
  if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://"))) {
    QDHelp::switchToDravoWeb(link);
    return;
  }
  QDStAnalyseMsg msg;
  if (msg.analyze(link) && !msg.filename().isEmpty())
    open(msg.filename().trimmed(), msg.line(), msg.column(), QString(), raise);
}

RavelinInterface* QDStudio::ravelinInterface() {
  if (!m_ravelin) rebuildRavlInt();
  return m_ravelin;
}

int QDStudio::rebuildRavlInt() {
  delete m_ravelin;
  m_ravelin = nullptr;
  QDStRavelinPref* page = QDStudioPref::instance() ? QDStudioPref::instance()->ravelin() : nullptr;
  const QString* v = page ? page->values : nullptr;
  auto* client = new RavelinInterface(v ? v[0] : QString(), v ? v[1] : QString(), v ? v[2] : QString(),
                                      v ? v[3] : QString(), QString(), v ? v[4] : QString());
  const short result = client->establishConnection();
  if (result < 0) {
    if (m_mainWindow && m_mainWindow->buildConsole()) {
      m_mainWindow->messageViewer()->showTab(m_mainWindow->buildConsole());
      m_mainWindow->buildConsole()->append(tr("Ravelin Connection Failed ..."));
      m_mainWindow->buildConsole()->append(client->getErrorMessage());
    }
    delete client;
    return result;
  }
  m_ravelin = client;
  return result;
}
