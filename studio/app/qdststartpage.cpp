// The start page and the plain text window.
#include "qdststartpage.h"

#include "plugins/qdstplugininterfaces.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdstudio.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>

namespace {
const char* const pageNames[][2] = {{"welcome", "Welcome"},   {"getstarted", "Get Started"},
                                    {"activities", "Activities"}, {"whatsnew", "What's New"},
                                    {"examples", "Examples"}, {"support", "Support"},
                                    {"targets", "Target Packages"}};
}

QDStTextBrowser::QDStTextBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("StartBrowser"));
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { setSource(url); });
  setHtml(welcomePage());
}

QString QDStTextBrowser::frame(const QString& title, const QString& body) {
  QString menu;
  for (const auto& p : pageNames)
    menu += QStringLiteral("<a href=\"page://%1\">%2</a>&nbsp;&nbsp; ").arg(QLatin1String(p[0]), tr(p[1]));
  return QStringLiteral("<html><body style=\"font-family: sans-serif\">"
                        "<table width=\"100%\" bgcolor=\"#006666\" cellpadding=\"8\"><tr><td>"
                        "<font color=\"white\" size=\"+2\"><b>%1</b></font></td></tr></table>"
                        "<p>%2</p><h2><font color=\"#022626\">%3</font></h2>%4</body></html>")
      .arg(QDStudio::productName().toHtmlEscaped(), menu, title.toHtmlEscaped(), body);
}

QStringList QDStTextBrowser::recentProjects() const {
  QDStudio* s = QDStudio::studio();
  QDStMainWindow* w = s ? s->mainWindow() : nullptr;
  return w ? w->recentFiles()->filesCategory(2) : QStringList();
}

QStringList QDStTextBrowser::exampleProjects() const {
  QStringList found;
  const QString dir = QDInstall::exampleDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString());
  QDirIterator it(dir, {QStringLiteral("*.kvp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(it.next());
  found.sort();
  return found;
}

QString QDStTextBrowser::welcomePage() {
  QString body = tr("<p><a href=\"action://newProject\">Create a new project</a> &nbsp; "
                    "<a href=\"action://openProject\">Open an existing project</a></p>");
  body += QStringLiteral("<h3>%1</h3><ul>").arg(tr("Recent projects"));
  const QStringList recent = recentProjects();
  if (recent.isEmpty()) body += QStringLiteral("<li>%1</li>").arg(tr("No recent project"));
  for (const QString& p : recent)
    body += QStringLiteral("<li><a href=\"project://%1\">%2</a></li>")
                .arg(p.toHtmlEscaped(), QFileInfo(p).completeBaseName().toHtmlEscaped());
  body += QStringLiteral("</ul>");
  return frame(tr("Welcome"), body);
}

QString QDStTextBrowser::getStartedPage() {
  return frame(tr("Get Started"),
               tr("<p>A project holds the test nodes of your application: component tests of C, C++ and Ada "
                  "code, object tests of C++ classes, system tests, and the runtime analyses (coverage, "
                  "tracing, memory and performance profiling).</p><p>Open a project, select a node in the "
                  "project explorer and build it; the reports open in the report viewers.</p>"));
}

QString QDStTextBrowser::activitiesPage() {
  QString body = QStringLiteral("<ul>");
  int n = 0;
  for (const QString& f : QDStPluginCenter::instance()->featureList(QDStInterfaceId::activity)) {
    body += QStringLiteral("<li><a href=\"start://%1\">%1</a></li>").arg(f.toHtmlEscaped());
    ++n;
  }
  if (!n) body += QStringLiteral("<li>%1</li>").arg(tr("No activity installed"));
  return frame(tr("Activities"), body + QStringLiteral("</ul>"));
}

QString QDStTextBrowser::whatsNewPage() {
  return frame(tr("What's New"),
               tr("<ul><li>Batch runs report their outcome in the exit status.</li>"
                  "<li>The settings file keeps the groups of plug-ins not loaded in this session.</li></ul>"));
}

QString QDStTextBrowser::examplesPage() {
  QString body = QStringLiteral("<ul>");
  const QStringList examples = exampleProjects();
  if (examples.isEmpty()) body += QStringLiteral("<li>%1</li>").arg(tr("No example project installed"));
  for (const QString& p : examples)
    body += QStringLiteral("<li><a href=\"project://%1\">%2</a></li>")
                .arg(p.toHtmlEscaped(), QFileInfo(p).completeBaseName().toHtmlEscaped());
  return frame(tr("Examples"), body + QStringLiteral("</ul>"));
}

QString QDStTextBrowser::supportPage() {
  return frame(tr("Support"), tr("<p>The user guide: <a href=\"help://\">contents</a>.</p>"));
}

QString QDStTextBrowser::targetsPage() {
  QString body = QStringLiteral("<ul>");
  const QString dir = QDInstall::targetDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString());
  for (const QString& t : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    body += QStringLiteral("<li>%1</li>").arg(t.toHtmlEscaped());
  return frame(tr("Target Packages"), body + QStringLiteral("</ul>"));
}

void QDStTextBrowser::setSource(const QUrl& url, QTextDocument::ResourceType) {
  const QString link = url.toString();
  m_lastLink = link;
  QDStudio* s = QDStudio::studio();
  if (link.startsWith(QLatin1String("page://"))) {
    const QString page = link.mid(7);
    const QString html = page == QLatin1String("getstarted") ? getStartedPage()
                         : page == QLatin1String("activities") ? activitiesPage()
                         : page == QLatin1String("whatsnew")   ? whatsNewPage()
                         : page == QLatin1String("examples")   ? examplesPage()
                         : page == QLatin1String("support")    ? supportPage()
                         : page == QLatin1String("targets")    ? targetsPage()
                                                               : welcomePage();
    setHtml(html);
    return;
  }
  if (!s) return;
  if (link == QLatin1String("action://newProject")) {
    s->newProject();
  } else if (link == QLatin1String("action://openProject")) {
    if (s->mainWindow()) s->mainWindow()->loadProject();
  } else if (link.startsWith(QLatin1String("project://"))) {
    s->openProject({link.mid(10)});
  } else if (link.startsWith(QLatin1String("start://"))) {
    QUnknownInterface* iface = nullptr;
    QDStPluginCenter::instance()->queryInterface(link.mid(8), QDStInterfaceId::activity, &iface);
    if (auto* activity = dynamic_cast<QDStFeatureRunInterface*>(iface))
      activity->run(link.mid(8), QDStPluginCenter::instance()->studioInterface(), window());
    if (iface) iface->release();
  } else {
    s->openLink(link, 0, true);
  }
}

QDStStartPage::QDStStartPage(QWidget* parent, const char* name) : QDStViewerWindow(parent, name) {
  setWindowTitle(tr("Start Page"));
  setWindowIcon(QIcon(GETPIX(QStringLiteral("browser_xpm"))));
  m_browser = new QDStTextBrowser(this);
  setCentralWidget(m_browser);
}

void QDStStartPage::reload() { m_browser->setHtml(m_browser->welcomePage()); }
void QDStStartPage::reset() { m_browser->setHtml(m_browser->welcomePage()); }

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
