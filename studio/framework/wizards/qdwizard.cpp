// The wizard dialog and the base of the framework's wizards.
#include "wizards/qdwizard.h"

#include "project/qdstdata.h"
#include "project/qdstnode.h"
#include "project/qdstplugin.h"
#include "project/qdstproject.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdstsettingsdialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

namespace {

QDStackWizard::DialogRunner& installedRunner() {
  static QDStackWizard::DialogRunner runner;
  return runner;
}

}  // namespace

// --- the wizard dialog ---

QDStackWizard::QDStackWizard(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  m_stack = new QStackedWidget(this);
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("title"));
  m_back = new QPushButton(tr("< &Back"), this);
  m_next = new QPushButton(tr("&Next >"), this);
  m_finish = new QPushButton(tr("&Finish"), this);
  m_cancel = new QPushButton(tr("&Cancel"), this);
  m_help = new QPushButton(tr("&Help"), this);
  m_next->setDefault(true);
  connect(m_back, &QPushButton::clicked, this, [this] { back(); });
  connect(m_next, &QPushButton::clicked, this, [this] { next(); });
  connect(m_finish, &QPushButton::clicked, this, [this] { accept(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_help, &QPushButton::clicked, this, [this] { help(); });
}

QDStackWizard::~QDStackWizard() = default;

QDStackWizard::PageState* QDStackWizard::state(QWidget* page) {
  for (PageState& s : m_pages)
    if (s.page == page) return &s;
  return nullptr;
}

const QDStackWizard::PageState* QDStackWizard::state(QWidget* page) const {
  for (const PageState& s : m_pages)
    if (s.page == page) return &s;
  return nullptr;
}

void QDStackWizard::addPage(QWidget* page, const QString& title) { insertPage(page, title, -1); }

void QDStackWizard::insertPage(QWidget* page, const QString& title, int index) {
  if (!page || state(page)) return;
  if (index < 0 || index > m_pages.size()) index = int(m_pages.size());
  PageState s;
  s.page = page;
  s.title = title;
  m_pages.insert(index, s);
  m_stack->insertWidget(index, page);
  if (m_pages.size() == 1) showPage(page);
  updateButtons();
}

void QDStackWizard::removePage(QWidget* page) {
  const int index = indexOf(page);
  if (index < 0) return;
  const bool wasCurrent = currentPage() == page;
  m_pages.removeAt(index);
  m_stack->removeWidget(page);
  page->setParent(this);
  page->hide();
  if (wasCurrent && !m_pages.isEmpty()) showPage(m_pages.value(qMin(index, int(m_pages.size()) - 1)).page);
  updateButtons();
}

QString QDStackWizard::title(QWidget* page) const {
  const PageState* s = state(page);
  return s ? s->title : QString();
}

void QDStackWizard::setTitle(QWidget* page, const QString& title) {
  if (PageState* s = state(page)) s->title = title;
  if (page == currentPage()) m_title->setText(title);
}

QFont QDStackWizard::titleFont() const { return m_title->font(); }
void QDStackWizard::setTitleFont(const QFont& font) { m_title->setFont(font); }

QWidget* QDStackWizard::currentPage() const {
  QWidget* w = m_stack->currentWidget();
  return state(w) ? w : nullptr;
}

QWidget* QDStackWizard::page(int index) const {
  return index >= 0 && index < m_pages.size() ? m_pages.at(index).page.data() : nullptr;
}

int QDStackWizard::pageCount() const { return int(m_pages.size()); }

int QDStackWizard::indexOf(QWidget* page) const {
  for (int i = 0; i < m_pages.size(); ++i)
    if (m_pages.at(i).page == page) return i;
  return -1;
}

void QDStackWizard::showPage(QWidget* page) {
  const PageState* s = state(page);
  if (!s) return;
  m_stack->setCurrentWidget(page);
  m_title->setText(s->title);
  updateButtons();
  emit selected(s->title);
}

void QDStackWizard::setBackEnabled(QWidget* page, bool on) {
  if (PageState* s = state(page)) s->back = on;
  updateButtons();
}

void QDStackWizard::setNextEnabled(QWidget* page, bool on) {
  if (PageState* s = state(page)) s->next = on;
  updateButtons();
}

void QDStackWizard::setFinishEnabled(QWidget* page, bool on) {
  if (PageState* s = state(page)) s->finish = on;
  updateButtons();
}

void QDStackWizard::setHelpEnabled(QWidget* page, bool on) {
  if (PageState* s = state(page)) s->help = on;
  updateButtons();
}

bool QDStackWizard::isNextEnabled(QWidget* page) const {
  const PageState* s = state(page);
  return s && s->next;
}

bool QDStackWizard::isFinishEnabled(QWidget* page) const {
  const PageState* s = state(page);
  return s && s->finish;
}

void QDStackWizard::updateButtons() {
  const int index = indexOf(currentPage());
  const PageState* s = index >= 0 ? &m_pages.at(index) : nullptr;
  const bool last = index >= 0 && index == m_pages.size() - 1;
  m_back->setEnabled(s && s->back && index > 0);
  m_next->setEnabled(s && s->next && !last);
  m_next->setVisible(!last);
  m_finish->setEnabled(s && s->finish);
  m_finish->setVisible(last || (s && s->finish));
  m_help->setEnabled(s && s->help);
  if (last) m_finish->setDefault(true);
  else m_next->setDefault(true);
}

void QDStackWizard::back() {
  const int index = indexOf(currentPage());
  if (index > 0) showPage(page(index - 1));
}

void QDStackWizard::next() {
  const int index = indexOf(currentPage());
  if (index >= 0 && index + 1 < pageCount()) showPage(page(index + 1));
}

void QDStackWizard::help() { emit helpClicked(); }

void QDStackWizard::layOutButtonRow(QHBoxLayout* row) {
  row->addWidget(m_help);
  row->addStretch(42);
  auto* moves = new QHBoxLayout;
  moves->setSpacing(6);
  moves->addWidget(m_back);
  moves->addWidget(m_next);
  moves->addWidget(m_finish);
  row->addLayout(moves);
  row->addSpacing(12);
  row->addWidget(m_cancel);
}

void QDStackWizard::layOutTitleRow(QHBoxLayout* row, const QString&) { row->addWidget(m_title); }

void QDStackWizard::ensureLayout() {
  if (m_laidOut) return;
  m_laidOut = true;
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(11, 11, 11, 11);
  auto* titleRow = new QHBoxLayout;
  layOutTitleRow(titleRow, m_title->text());
  main->addLayout(titleRow);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  main->addWidget(line);
  main->addWidget(m_stack, 1);
  m_buttonRow = new QHBoxLayout;
  layOutButtonRow(m_buttonRow);
  main->addLayout(m_buttonRow);
  updateButtons();
}

void QDStackWizard::showEvent(QShowEvent* event) {
  ensureLayout();
  QDialog::showEvent(event);
}

int QDStackWizard::execDialog(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  if (const DialogRunner& runner = installedRunner()) return runner(dialog);
  if (QDStProject::modeBatch()) return QDialog::Rejected;
  return dialog->exec();
}

QDStackWizard::DialogRunner QDStackWizard::setDialogRunner(DialogRunner runner) {
  DialogRunner previous = std::move(installedRunner());
  installedRunner() = std::move(runner);
  return previous;
}

// --- the framework's wizard base ---

QDWizard::QDWizard(QWidget* parent, const char* name, bool modal) : QDStackWizard(parent, name, modal) {
  m_generate = new QPushButton(tr("&Generate"), this);
  m_generate->hide();
  QFont font = this->font();
  font.setItalic(true);
  font.setWeight(QFont::Bold);
  font.setPointSize(16);
  setTitleFont(font);
  setWindowIcon(studioIcon());
  m_waitTimer.setSingleShot(true);
  connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
  connect(this, &QDStackWizard::helpClicked, this, [this] { help(); });
  connect(&m_waitTimer, &QTimer::timeout, this, &QDWizard::timeToWait);
}

QDWizard::~QDWizard() { m_waitTimer.stop(); }

void QDWizard::layOutButtonRow(QHBoxLayout* row) {
  QDStackWizard::layOutButtonRow(row);
  for (int i = 0; i < row->count(); ++i) {
    auto* box = qobject_cast<QBoxLayout*>(row->itemAt(i)->layout());
    if (box && box->indexOf(nextButton()) != -1) {
      box->insertWidget(2, m_generate);
      return;
    }
  }
  row->addWidget(m_generate);
}

void QDWizard::setButtonsEnabled(bool on) {
  for (QPushButton* b : {cancelButton(), backButton(), nextButton(), finishButton(), helpButton()}) b->setEnabled(on);
  if (on) updateButtons();
}

void QDWizard::accept() {
  finish();
  QDialog::accept();
}

void QDWizard::reject() {
  cancel();
  QDialog::reject();
}

void QDWizard::showWaitDialog(const QString& text, bool withMessages, bool cancelable) {
  qWarning("QDWizard::showWaitDialog called");
  m_canceled = false;
  delete m_waitDialog;
  const QString shown = text.isEmpty() ? tr("Please wait during execution...") : text;
  m_waitDialog = new QDWaitDialog(shown, studioName(), cancelable, withMessages, this, "wizard-wait-dlg", true);
  m_waitDialog->setWindowIcon(studioIcon());
  connect(m_waitDialog, &QDWaitDialog::canceled, this, &QDWizard::processCanceled);
  m_waitTimer.start(1000);
}

void QDWizard::closeWaitDialog() {
  qWarning("QDWizard::closeWaitDialog called");
  m_waitTimer.stop();
  if (m_waitDialog) {
    m_waitDialog->close();
    delete m_waitDialog;
  }
}

void QDWizard::timeToWait() {
  if (m_waitDialog) m_waitDialog->show();
}

void QDWizard::processCanceled() {
  m_canceled = true;
  if (m_waitDialog) m_waitDialog->setText(tr("Execution canceled"));
}

QStringList QDWizard::remove(const QStringList& items, const QStringList& from) {
  QStringList result = from;
  for (const QString& item : items) result.removeAll(item);
  return result;
}

bool QDWizard::createDirectory(const QString& path, bool quiet, int* status) {
  int dummy = 0;
  int& st = status ? *status : dummy;
  QDir dir(path);
  qWarning("QDWizard::createDirectory %s", qPrintable(dir.absolutePath()));
  if (!path.isEmpty() && dir.exists()) {
    qWarning("QDWizard::createDirectory %s already exists.", qPrintable(path));
    st = 2;
    return true;
  }
  if (path.isEmpty() || !QDFileUtil::mkdir(path)) {
    if (!quiet)
      QDMessageBox::warning(nullptr, !QDStProject::modeBatch(), studioName(),
                            tr("%1\n\nUnable to create the directory for the project.",
                               "%1 is the name of the directory to be created")
                                .arg(path));
    qWarning("QDWizard::createDirectory %s mkdir failed.", qPrintable(path));
    st = 1;
    return false;
  }
  st = 0;
  return true;
}

namespace {

// Whether the last component of a path is "." or "..": purging it would
// reach the directory above.
bool endsInDots(const QString& path) {
  QString p = path;
  while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
  const QString last = p.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
  return last == QLatin1String(".") || last == QLatin1String("..");
}

}  // namespace

bool QDWizard::purgeDirectory(const QString& path) {
  if (path.isEmpty() || endsInDots(path)) {
    qWarning("QDWizard::purgeDirectory %s refused", qPrintable(path));
    return false;
  }
  const QFileInfo self(path);
  if (self.isSymLink()) {
    // A link to a directory is removed as an entry; what it points to stays.
    const bool removed = QFile::remove(self.absoluteFilePath());
    qWarning("QDWizard::purgeDirectory %s %s", qPrintable(path), removed ? "removed." : "can't remove");
    return removed;
  }
  QDir dir(path);
  dir.setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::System | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::IgnoreCase);
  qWarning("QDWizard::purgeDirectory %s", qPrintable(dir.absolutePath()));
  if (!dir.exists()) return false;
  bool result = true;
  const QFileInfoList entries = dir.entryInfoList();
  for (const QFileInfo& entry : entries) {
    const QString entryPath = dir.absolutePath() + u'/' + entry.fileName();
    if (entry.isSymLink() || entry.isFile()) {
      if (!QFile::remove(entryPath)) {
        qWarning("can't remove file %s", qPrintable(entryPath));
        return false;
      }
      qWarning("QDWizard::purgeDirectory %s removed.", qPrintable(entry.fileName()));
    } else if (entry.isDir()) {
      result = purgeDirectory(entryPath);
    } else {
      qWarning("unhandled file type in purgeDirectory() for file %s", qPrintable(entryPath));
    }
  }
  const QString absolute = dir.absolutePath();
  if (!dir.cdUp()) {
    qWarning("can't go to upper directory %s", qPrintable(absolute));
    return false;
  }
  if (!dir.rmdir(QFileInfo(absolute).fileName())) {
    qWarning("can't remove directory %s", qPrintable(absolute));
    return false;
  }
  qWarning("QDWizard::purgeDirectory %s removed.", qPrintable(absolute));
  return result;
}

bool QDWizard::isDirectChildName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(u'/') && !name.contains(u'\\');
}

QString QDWizard::intdirName(QDStNode* node) {
  if (!node) return QString();
  return QDFileUtil::cleanDirPath(node->directory()) + u'/' + QStringLiteral("test");
}

QString QDWizard::outputDirName(QDStNode* node) {
  if (!node || !isDirectChildName(node->name())) return QString();
  return QDFileUtil::cleanDirPath(intdirName(node)) + u'/' + node->name();
}

QString QDWizard::generateNodeName(const QString& base, QDStNode* scope) {
  if (!scope) return base;
  qWarning("generateNodeName on %s", qPrintable(scope->name()));
  const QList<QDStData*> nodes = scope->childrenOfClass("QDStNode", true);
  QString candidate = base;
  int counter = 1;
  bool clash = true;
  while (clash) {
    clash = false;
    for (QDStData* n : nodes) {
      if (n->name() == candidate) {
        candidate = base + QString::number(++counter);
        clash = true;
        break;
      }
    }
  }
  return candidate;
}

QString QDWizard::studioName() {
  const QString name = QDStData::caption();
  return name.isEmpty() ? QStringLiteral("Kolvane Studio") : name;
}

QIcon QDWizard::studioIcon() { return QIcon(GETPIX(QStringLiteral("icon2_xpm"))); }

void QDWizard::openDocument(const QString& link) {
  if (StudioInterface* studio = QDStData::studioIFace()) studio->openFile(link, 3, 1);
}

bool QDWizard::createOwnedDirectory(const QString& path, bool quiet, int* status) {
  int st = 0;
  const bool ok = createDirectory(path, quiet, &st);
  if (ok && st == 0) m_createdDirectories.insert(QDir(path).absolutePath());
  if (status) *status = st;
  return ok;
}

bool QDWizard::createdDirectory(const QString& path) const {
  return !path.isEmpty() && m_createdDirectories.contains(QDir(path).absolutePath());
}

bool QDWizard::purgeCreatedDirectory(const QString& path) {
  if (!createdDirectory(path)) {
    qWarning("QDWizard::purgeCreatedDirectory %s kept: not made by this wizard", qPrintable(path));
    return true;
  }
  m_createdDirectories.remove(QDir(path).absolutePath());
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
  return purgeDirectory(path);
}

int QDWizard::settingsDialog(QDStNode* node, const std::function<void(QDStSettingsDialog*)>& prepare) {
  if (!node) return QDialog::Rejected;
  QDStSettingsDialog dialog(this, "settings", true);
  dialog.resize(640, 480);
  dialog.setNode(node);
  if (prepare) prepare(&dialog);
  return execDialog(&dialog);
}
