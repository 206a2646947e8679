// The start page and the plain text window.
#include "qdststartpage.h"

#include "plugins/qdstplugininterfaces.h"
#include "qdstbrwtoolbar.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdstudio.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"

#include <QDir>
#include <QDirIterator>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>

namespace {
// The seven pages in the order every page lists them: link name, label.
const char* const pageNames[][2] = {{"welcome", "Welcome"},       {"getstarted", "Get Started"},
                                    {"activities", "Activities"}, {"new", "What's New"},
                                    {"examples", "Examples"},     {"support", "Support"},
                                    {"targets", "Targets"}};

// A project path as a link carries it: blanks written "#space#".
QString encodePath(QString path) { return path.replace(u' ', QLatin1String("#space#")); }
QString decodePath(QString path) {
  const int drive = path.indexOf(QLatin1String(":0"));
  if (drive >= 0) path.replace(drive, 2, QStringLiteral(":"));
  return path.replace(QLatin1String("#space#"), QLatin1String(" "));
}
}  // namespace

QDStTextBrowser::QDStTextBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("StartBrowser"));
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { setSource(url); });
}

QString QDStTextBrowser::frame(const QString& link, const QString& heading, const QString& body) {
  QString menu;
  for (const auto& p : pageNames) {
    const QString target = QStringLiteral("page://") + QLatin1String(p[0]);
    menu += target == link ? QStringLiteral("<b>%1</b><br>").arg(tr(p[1]))
                           : QStringLiteral("<b><a href=%1><font size=5 color=\"#006666\">%2</font></a></b><br>")
                                 .arg(target, tr(p[1]));
  }
  return QStringLiteral("<html><head><title>%1</title></head>"
                        "<body bgcolor=\"#FFFFFF\" link=\"#FF0000\" alink=\"#FF0000\" vlink=\"#FF0066\">"
                        "<table width=\"100%\" bgcolor=\"#006666\" cellpadding=\"8\"><tr><td>"
                        "<font color=\"white\" size=\"+2\"><b>%2</b></font></td></tr></table>"
                        "<table width=\"100%\" bgcolor=\"#FFFFFF\" border=\"0\"><tr>"
                        "<td align=\"right\" valign=\"top\"><font size=5 color=\"#FF6600\">%3</font></td>"
                        "<td><font color=\"#FFFFFF\">____</font></td>"
                        "<td width=\"80%\" align=\"left\" valign=\"top\">"
                        "<font size=6 color=\"#022626\"><b><i>%4</i></b></font><br><br>%5</td></tr></table>"
                        "</body></html>")
      .arg(link, QDStudio::productName().toHtmlEscaped(), menu, heading.toHtmlEscaped(), body);
}

QStringList QDStTextBrowser::recentProjects() const {
  QDStudio* s = QDStudio::studio();
  QDStMainWindow* w = s ? s->mainWindow() : nullptr;
  if (!w) return {};
  QStringList examples;
  for (const QString& e : exampleProjects()) examples << QFileInfo(e).absoluteFilePath().toUpper();
  QStringList found;
  for (const QString& f : w->recentFiles()->filesCategory(2)) {
    if (f.isEmpty() || !QFileInfo::exists(f)) continue;
    if (examples.contains(QFileInfo(f).absoluteFilePath().toUpper())) continue;
    found << f;
  }
  return found;
}

QStringList QDStTextBrowser::exampleProjects() const {
  QStringList found;
  const QString dir = QDInstall::exampleDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString());
  QDirIterator it(dir, {QStringLiteral("*.kvp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    // a.b.kvp is no project file: its complete suffix is b.kvp.
    if (QFileInfo(f).completeSuffix() == QLatin1String("kvp")) found.append(f);
  }
  found.sort(Qt::CaseInsensitive);
  return found;
}

namespace {
QString projectRows(const QStringList& files, const QString& cellColor) {
  QString rows;
  const QString cell = cellColor.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td bgcolor=\"%1\">").arg(cellColor);
  for (const QString& p : files)
    rows += QStringLiteral("<tr>%1<a href=project://%2><font size=4 color=\"#006666\">%3</font></a></td>"
                           "%1<font size=4 color=\"#022626\">%4</font></td></tr>")
                .arg(cell, encodePath(p).toHtmlEscaped(), QFileInfo(p).fileName().toHtmlEscaped(),
                     QLocale().toString(QFileInfo(p).lastModified().date(), QLocale::ShortFormat));
  return rows;
}
}  // namespace

QString QDStTextBrowser::welcomePage() {
  const QString product = QDStudio::productName().toHtmlEscaped();
  auto link = [](const char* page, const QString& label) {
    return QStringLiteral("<a href=page://%1><font color=\"#006666\">%2</font></a>").arg(QLatin1String(page), label);
  };
  QString body = QStringLiteral("<font size=4 color=\"#022626\">");
  body += tr("%1 offers you many options to choose from.", "%1 is the name of the product").arg(product) + "<br>";
  body += tr("Returning users may wish to view the %1 documentation in order to learn about the vast array of "
             "improvements and new functionality.", "%1 is the link to the What's New page")
              .arg(link("new", tr("What's New")));
  body += tr(" Users new to the product are recommended to start with the tutorial, which offers first-hand "
             "experience with all %1 functionality.", "%1 is the name of the product").arg(product) + "<br><br>";
  body += tr("When you are ready to experiment, select one of the %1 projects to get familiar with advanced %2 "
             "scripting and functionality.", "%1 is the link to the Examples page, %2 the name of the product")
              .arg(link("examples", tr("Example")), product) + "<br><br>";
  body += tr("Once it is time to proceed with your own work:") + "<br><br><ul><li>";
  body += tr("Create a project using the New Project Wizard, accessible from the %1 page.",
             "%1 is the link to the Get Started page").arg(link("getstarted", tr("Get Started")));
  body += "</li><li>" + tr("Proceed with an %1 to generate the test harness, stubs and drivers that runtime "
                           "analysis and testing need.", "%1 is the link to the Activities page")
                            .arg(link("activities", tr("Activity Wizard")));
  body += "</li><li>" + tr("Build your node: the build instruments the source code, runs the node and "
                           "produces its reports.");
  body += "</li><li>" + tr("Review the results by double-clicking the node and resolve the flagged issues.");
  body += "</li><li>" + tr("Collect your nodes into a group node for full regression testing.") + "</li></ul>";
  body += tr("In brief, %1 will help you fix your code before it has a chance to break.",
             "%1 is the name of the product").arg(product) + "<br><br>";
  body += tr("Thank you for choosing %1.", "%1 is the name of the product").arg(product) + "</font>";
  return frame(QStringLiteral("page://welcome"), tr("Welcome"), body);
}

QString QDStTextBrowser::getStartedPage() {
  QString body = QStringLiteral("<font size=4 color=\"#006666\"><b><a href=action://openNewPrj>%1</a></b>"
                                "<font color=\"#FFFFFF\">----</font><b><a href=action://openPrj>%2</a></b></font>"
                                "<br><br><br><font size=6 color=\"#022626\"><b><i>%3</i></b></font><br><br>")
                     .arg(tr("New Project"), tr("Open Project"), tr("Recent Projects"));
  const QStringList recent = recentProjects();
  if (recent.isEmpty())
    body += QStringLiteral("<font size=4 color=\"#022626\"><b><i>%1</i></b></font>").arg(tr("No Recent File"));
  else
    body += QStringLiteral("<table align=\"center\" bgcolor=\"#D1E4E4\"><tr><td><b><font size=4 color=\"#022626\">%1"
                           "</font></b></td><td><b><font size=4 color=\"#022626\">%2</font></b></td></tr>%3</table>")
                .arg(tr("Project"), tr("Last Modified Date"), projectRows(recent, QString()));
  return frame(QStringLiteral("page://getstarted"), tr("Get Started"), body);
}

QString QDStTextBrowser::activitiesPage() {
  QString body;
  QStringList features = QDStPluginCenter::instance()->featureList(QDStInterfaceId::activity);
  features.sort();
  for (const QString& f : features) {
    QUnknownInterface* iface = nullptr;
    QDStPluginCenter::instance()->queryInterface(f, QDStInterfaceId::activity, &iface);
    if (auto* activity = dynamic_cast<QDStFeatureRunInterface*>(iface))
      body += QStringLiteral("<a href=\"start://%1\"><font size=5 color=\"#022626\"><b><i>%2</i></b></font></a>"
                             "<ul type=\"circle\"><li><font size=4 color=\"#022626\">%3</font></li></ul><br><br>")
                  .arg(f.toHtmlEscaped(), activity->title(f).toHtmlEscaped(), activity->description(f).toHtmlEscaped());
    if (iface) iface->release();
  }
  return frame(QStringLiteral("page://activities"), tr("Select an Activity"), body + QStringLiteral("<br><br>"));
}

QString QDStTextBrowser::whatsNewPage() {
  return frame(QStringLiteral("page://new"), tr("What's New in %1", "%1 is the name of the product").arg(QDStudio::productName()),
               tr("<ul><li>Batch runs report their outcome in the exit status.</li>"
                  "<li>The settings file keeps the groups of plug-ins not loaded in this session.</li>"
                  "<li>The Start Page keeps a history: Back, Forward and the location box.</li></ul>"));
}

QString QDStTextBrowser::examplesPage() {
  return frame(QStringLiteral("page://examples"), tr("Project Examples"),
               QStringLiteral("<table align=\"center\" bgcolor=\"#FF6600\" border=\"0\"><tr>"
                              "<td bgcolor=\"#D1E4E4\"><b><font size=4 color=\"#022626\">%1</font></b></td>"
                              "<td bgcolor=\"#D1E4E4\"><b><font size=4 color=\"#022626\">%2</font></b></td></tr>"
                              "%3</table>")
                   .arg(tr("Examples"), tr("Last Modified Date"), projectRows(exampleProjects(), QStringLiteral("#D1E4E4"))));
}

QString QDStTextBrowser::supportPage() {
  return frame(QStringLiteral("page://support"), tr("Support"),
               tr("<p>The tutorial and the reference guide are in the Help menu: "
                  "<a href=\"help://\">contents</a>.</p>"));
}

QString QDStTextBrowser::targetsPage() {
  QString body = tr("<p>A target port adapts the tests to one compiler, linker, debugger and target "
                    "architecture; the tests themselves do not depend on it. The ports installed:</p>") +
                 QStringLiteral("<ul>");
  const QString dir = QDInstall::targetDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString());
  for (const QString& t : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    body += QStringLiteral("<li>%1</li>").arg(t.toHtmlEscaped());
  return frame(QStringLiteral("page://targets"), tr("Targets"), body + QStringLiteral("</ul>"));
}

QString QDStTextBrowser::pageFor(const QString& link) {
  for (const auto& p : pageNames) {
    if (!link.contains(QStringLiteral("page://") + QLatin1String(p[0]))) continue;
    const QLatin1String name(p[0]);
    if (name == QLatin1String("welcome")) return welcomePage();
    if (name == QLatin1String("getstarted")) return getStartedPage();
    if (name == QLatin1String("activities")) return activitiesPage();
    if (name == QLatin1String("new")) return whatsNewPage();
    if (name == QLatin1String("examples")) return examplesPage();
    if (name == QLatin1String("support")) return supportPage();
    return targetsPage();
  }
  return QString();
}

QVariant QDStTextBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("page")) return pageFor(name.toString());
  return QTextBrowser::loadResource(type, name);
}

void QDStTextBrowser::doSetSource(const QUrl& url, QTextDocument::ResourceType type) {
  // Project paths keep their blanks and '#' as the page wrote them.
  const QString link = QUrl::fromPercentEncoding(url.toString().toUtf8());
  m_lastLink = link;
  if (link.startsWith(QLatin1String("page://")) || link.startsWith(QLatin1String("file://"))) {
    QTextBrowser::doSetSource(url, type);
    return;
  }
  QDStudio* s = QDStudio::studio();
  if (!s) return;
  if (link.startsWith(QLatin1String("action://"))) {
    const QString rest = link.mid(9);
    if (rest.contains(QLatin1String("openPrj"))) {
      if (s->mainWindow()) s->mainWindow()->loadProject();
    } else if (rest.contains(QLatin1String("openNewPrj"))) {
      if (s->mainWindow()) s->mainWindow()->newProject();
    }
  } else if (link.startsWith(QLatin1String("start://"))) {
    QString name = link.mid(8);
    if (name.endsWith(u'/')) name.chop(1);
    // Links arrive with their host in lower case: find the feature as declared.
    QString feature;
    for (const QString& f : QDStPluginCenter::instance()->featureList(QDStInterfaceId::activity))
      if (f.compare(name, Qt::CaseInsensitive) == 0) feature = f;
    QUnknownInterface* iface = nullptr;
    if (!feature.isEmpty()) QDStPluginCenter::instance()->queryInterface(feature, QDStInterfaceId::activity, &iface);
    if (auto* activity = dynamic_cast<QDStFeatureRunInterface*>(iface))
      activity->run(feature, QDStPluginCenter::instance()->studioInterface(), s->mainWindow());
    if (iface) iface->release();
  } else if (link.startsWith(QLatin1String("project://"))) {
    const QString rest = link.mid(10);
    if (!rest.isEmpty()) s->openProject({decodePath(rest)});
  } else {
    QString other = link;
    if (other.endsWith(u'/')) other.chop(1);
    s->openLink(other, 0, true);
  }
}

QDStStartPage::QDStStartPage(QWidget* parent, const char* name) : QDStViewerWindow(parent, name) {
  setWindowTitle(tr("Start Page"));
  setWindowIcon(QIcon(GETPIX(QStringLiteral("browser_xpm"))));
  m_mainWindow = parent ? qobject_cast<QDStMainWindow*>(parent->window()) : nullptr;
  if (!m_mainWindow && QDStudio::studio()) m_mainWindow = QDStudio::studio()->mainWindow();
  m_browser = new QDStTextBrowser(this);
  if (QDStMWBrwToolBar* bar = browserBar()) m_location = bar->locationBox();
  // Emitted once the new page is in place, also by back and forward.
  connect(m_browser, &QTextBrowser::historyChanged, this, &QDStStartPage::textChanged);
  m_browser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_browser->setSource(QUrl(m_browser->recentProjects().isEmpty() ? QStringLiteral("page://welcome")
                                                                  : QStringLiteral("page://getstarted")));
  setCentralWidget(m_browser);
  m_browser->setFocus();
  connect(m_browser, &QTextBrowser::backwardAvailable, this, &QDStStartPage::setBackwardAvailable);
  connect(m_browser, &QTextBrowser::forwardAvailable, this, &QDStStartPage::setForwardAvailable);
  setForwardAvailable(false);
  setBackwardAvailable(false);
}

QDStMWBrwToolBar* QDStStartPage::browserBar() const { return m_mainWindow ? m_mainWindow->browserToolBar() : nullptr; }

void QDStStartPage::textChanged() {
  QString title = m_browser->documentTitle();
  if (title.isEmpty()) title = m_browser->source().toString();
  if (title.isEmpty() || !m_location) return;
  const int at = m_location->findText(title);
  if (at >= 0) {
    m_location->setCurrentIndex(at);
  } else {
    m_location->insertItem(0, title);
    m_location->setCurrentIndex(0);
  }
}

void QDStStartPage::setBackwardAvailable(bool available) {
  m_backwardAvailable = available;
  // Another window is active: the state waits for the page's return.
  if (QDStMWBrwToolBar* bar = browserBar(); bar && m_active) bar->backAction()->setEnabled(available);
}

void QDStStartPage::setForwardAvailable(bool available) {
  m_forwardAvailable = available;
  if (QDStMWBrwToolBar* bar = browserBar(); bar && m_active) bar->forwardAction()->setEnabled(available);
}

void QDStStartPage::activated() {
  QDStViewerWindow::activated();
  m_active = true;
  if (QDStMWBrwToolBar* bar = browserBar()) {
    bar->setBrowserEnabled(true);
    bar->backAction()->setEnabled(m_backwardAvailable);
    bar->forwardAction()->setEnabled(m_forwardAvailable);
  }
  setFocus();
}

void QDStStartPage::desactivated() {
  m_active = false;
  QDStViewerWindow::desactivated();
  if (m_mainWindow && m_mainWindow->viewToolBar()) m_mainWindow->viewToolBar()->setEnabled(false);
  if (QDStMWBrwToolBar* bar = browserBar()) bar->setBrowserEnabled(false);
}

void QDStStartPage::reload() { m_browser->reload(); }

void QDStStartPage::reset() {
  if (m_mainWindow) m_mainWindow->recentFiles()->clearCategory(2);
  m_browser->reload();
}

// ---------------------------------------------------------------- plain text window

QDStTextWindow::QDStTextWindow(QWidget* parent) : QDStudioWindow(parent, "text-window") {
  m_edit = new QPlainTextEdit(this);
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  m_edit->setFont(mono);
  setCentralWidget(m_edit);
  connect(m_edit, &QPlainTextEdit::modificationChanged, this, [this](bool modified) {
    setWindowTitle(QFileInfo(m_file).fileName() + (modified ? QStringLiteral(" *") : QString()));
    emit captionChanged(this);
    emit stateChanged();
  });
  connect(m_edit, &QPlainTextEdit::copyAvailable, this, &QDStudioWindow::stateChanged);
}

bool QDStTextWindow::load(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  m_file = QFileInfo(file).absoluteFilePath();
  m_edit->setPlainText(QString::fromLocal8Bit(f.readAll()));
  m_edit->document()->setModified(false);
  setWindowTitle(QFileInfo(file).fileName());
  return true;
}

void QDStTextWindow::goToLine(int line, int column) {
  if (line <= 0) return;
  QTextCursor c(m_edit->document()->findBlockByNumber(line - 1));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qMax(0, column - 1));
  m_edit->setTextCursor(c);
  m_edit->centerCursor();
}

bool QDStTextWindow::canClose() {
  if (!m_edit->document()->isModified()) return true;
  const auto answer = QMessageBox::question(this, QDStudio::productName(),
                                            tr("%1 was modified.\nSave the changes?").arg(m_file),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) save();
  return true;
}

bool QDStTextWindow::isSaveAvailable() { return !m_file.isEmpty() && m_edit->document()->isModified(); }
bool QDStTextWindow::isCopyAvailable() { return m_edit->textCursor().hasSelection(); }
bool QDStTextWindow::isCutAvailable() { return m_edit->textCursor().hasSelection(); }
bool QDStTextWindow::isDelAvailable() { return m_edit->textCursor().hasSelection(); }
bool QDStTextWindow::isUndoAvailable() { return m_edit->document()->isUndoAvailable(); }
bool QDStTextWindow::isRedoAvailable() { return m_edit->document()->isRedoAvailable(); }

void QDStTextWindow::save() {
  if (m_file.isEmpty()) return;
  // Written beside and renamed, so a failed save leaves the file as it was.
  QSaveFile f(m_file);
  if (!f.open(QIODevice::WriteOnly) || f.write(m_edit->toPlainText().toLocal8Bit()) < 0 || !f.commit()) {
    QMessageBox::critical(this, QDStudio::productName(), tr("%1\nThe file could not be written.").arg(m_file));
    return;
  }
  m_edit->document()->setModified(false);
}

void QDStTextWindow::copy() { m_edit->copy(); }
void QDStTextWindow::paste() { m_edit->paste(); }
void QDStTextWindow::cut() { m_edit->cut(); }
void QDStTextWindow::undo() { m_edit->undo(); }
void QDStTextWindow::redo() { m_edit->redo(); }
void QDStTextWindow::del() { m_edit->textCursor().removeSelectedText(); }
void QDStTextWindow::selectAll() { m_edit->selectAll(); }

void QDStTextWindow::reload() {
  if (m_edit->document()->isModified() &&
      QMessageBox::question(this, QDStudio::productName(), tr("%1 was modified.\nDiscard the changes?").arg(m_file),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  load(m_file);
}
