// The port editor's main window and editing widget.
#include "mainwindow.h"

#include "dialogs.h"
#include "itemeditors.h"
#include "porteditui.h"
#include "porttree.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdprocess.h"
#include "toolkit/qdres.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kKeys = QStringLiteral("portedit/");
QString g_recentFile;
}  // namespace

// --- QDPortEdit ---

QDPortEdit::QDPortEdit(const QString& targetsDirectory, QWidget* parent) : QDXmlEditor(parent) {
  auto* horizontal = new QSplitter(Qt::Horizontal, this);
  horizontal->setObjectName(QStringLiteral("Horizontal splitter"));
  m_tree = new QDPortEditTree(horizontal, "Editor Tree");
  m_vertical = new QSplitter(Qt::Vertical, horizontal);
  m_vertical->setObjectName(QStringLiteral("Vertical splitter"));
  m_browser = new QDTdpDocBrowser(m_vertical, "TDP Doc");
  const QString reference = targetsDirectory + QStringLiteral("/xml/Reference.html");
  if (QFileInfo::exists(reference)) m_browser->setSource(QUrl::fromLocalFile(reference));
  m_editionArea = new QWidget(m_vertical);
  m_editionArea->setObjectName(QStringLiteral("Edition Area"));
  new QVBoxLayout(m_editionArea);
  horizontal->setStretchFactor(1, 3);
  m_vertical->setStretchFactor(0, 1);
  m_vertical->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(horizontal);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { updateViewer(item); });
  connect(m_tree, &QWidget::customContextMenuRequested, this, &QDPortEdit::contextMenu);
  connect(m_tree, &QTreeWidget::itemClicked, this, &QDPortEdit::nodeClicked);
}

bool QDPortEdit::buildTree(QDomElement root) {
  if (root.tagName() != QLatin1String("TDP")) return false;
  m_type = root.attribute(QStringLiteral("type"));
  return m_tree->buildTree(root);
}

void QDPortEdit::updateViewer(QTreeWidgetItem* item) {
  if (!item) return;
  if (m_current) closeRename(m_current);
  m_current = item;
  showItemEditor(item);
}

void QDPortEdit::showItemEditor(QTreeWidgetItem* item) {
  if (m_editor) {
    m_modified = m_modified || m_editor->isModified();
    delete m_editor;
    m_editor = nullptr;
  }
  auto* node = dynamic_cast<QDPortEditNode*>(item);
  if (!node) return;
  m_editor = node->createViewer(m_editionArea, m_browser);
  if (!m_editor) return;
  m_editionArea->layout()->addWidget(m_editor);
  m_editor->show();
  m_editor->showDocumentation();
}

void QDPortEdit::nodeClicked() {
  if (m_editor) m_editor->showDocumentation();
}

void QDPortEdit::closeRename(QTreeWidgetItem* item) {
  if (!item || !m_editor) return;
  if (auto* table = qobject_cast<QDIsViewer*>(m_editor)) {
    table->closeRename();
    return;
  }
  auto* node = dynamic_cast<QDPortEditNode*>(item);
  if (node && node->isRenameable()) m_tree->closeRename();
}

void QDPortEdit::contextMenu(const QPoint& point) {
  auto* node = dynamic_cast<QDPortEditNode*>(m_tree->itemAt(point));
  if (!node) return;
  QMenu* menu = node->setupPopupMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(m_tree->viewport()->mapToGlobal(point));
}

bool QDPortEdit::isModified() {
  m_modified = m_modified || (m_editor && m_editor->isModified()) || m_tree->isModified();
  return m_modified;
}

void QDPortEdit::setModified(bool modified) {
  m_tree->setModified(modified);
  if (m_editor) m_editor->setModified(modified);
  m_modified = modified;
}

void QDPortEdit::clearTree() {
  delete m_editor;
  m_editor = nullptr;
  m_current = nullptr;
  m_tree->clear();
}

int QDPortEdit::upperPaneSize() const { return m_vertical->sizes().value(0); }
int QDPortEdit::lowerPaneSize() const { return m_vertical->sizes().value(1); }
void QDPortEdit::setPaneSizes(int upper, int lower) { m_vertical->setSizes({upper, lower}); }

// --- QDMainWindowEditor ---

std::unique_ptr<QSettings> QDMainWindowEditor::openSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halcyra Software"),
                                     QStringLiteral("Kolvane"));
}

QDMainWindowEditor::QDMainWindowEditor(const QStringList& arguments) {
  m_programPath = arguments.value(0);
  m_startFile = arguments.value(1);
  m_filters << tr("Divize Dizizivazo Dazi files ( *.xdp)") << tr("All files (*)");
  m_targetsDir = QDInstall::targetDir(m_programPath);
  m_templatesDir = m_targetsDir + QStringLiteral("/xml");
  scanPorts(m_targetsDir);
  resize(640, 480);
  setWindowTitle(portEditTitle());
  makeActions();
  auto* central = new QFrame(this);
  central->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  central->setLineWidth(1);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(1, 1, 1, 1);
  m_editor = new QDPortEdit(m_targetsDir, central);
  m_editor->tree()->setProgramPath(m_programPath);
  centralLayout->addWidget(m_editor);
  setCentralWidget(central);

  QToolBar* findBar = addToolBar(tr("Find", "Find bar"));
  findBar->addAction(action(QStringLiteral("editFindAction")));
  m_find = new QComboBox(findBar);
  m_find->setEditable(true);
  m_find->setInsertPolicy(QComboBox::InsertAtTop);
  m_find->setDuplicatesEnabled(false);
  m_find->setFixedWidth(150);
  findBar->addWidget(m_find);
  connect(m_find, &QComboBox::editTextChanged, m_editor->browser(), &QDTdpDocBrowser::findInDocStart);
  connect(m_find->lineEdit(), &QLineEdit::returnPressed, this, &QDMainWindowEditor::findByString);
  connect(this, &QDMainWindowEditor::search, m_editor->browser(), &QDTdpDocBrowser::findInDoc);

  m_version = std::make_unique<QDTDPVersion>(m_programPath);
  m_settings = openSettings();
  if (!m_startFile.isEmpty()) {
    if (QFileInfo::exists(m_startFile)) {
      loadFile(m_startFile, false);
      g_recentFile = m_startFile;
    }
  } else {
    const QString recent = m_settings->value(kKeys + QStringLiteral("recentFile")).toString();
    if (!recent.isEmpty() && QFileInfo::exists(recent)) loadFile(recent, false);
  }
  // Sizes of a window never shown are zero: only stored sizes are restored.
  if (m_settings->contains(kKeys + QStringLiteral("splitter2")) &&
      m_settings->contains(kKeys + QStringLiteral("splitter22")))
    m_editor->setPaneSizes(m_settings->value(kKeys + QStringLiteral("splitter2")).toInt(),
                           m_settings->value(kKeys + QStringLiteral("splitter22")).toInt());
  resize(m_settings->value(kKeys + QStringLiteral("width"), width()).toInt(),
         m_settings->value(kKeys + QStringLiteral("height"), height()).toInt());
  statusBar()->addWidget(new QLabel(tr("Ready")), 1);
  connect(m_editor->browser(), &QDTdpDocBrowser::statusMsg, statusBar(), &QStatusBar::showMessage);
  connect(m_editor->tree(), &QDPortEditTree::statusMsg, statusBar(), &QStatusBar::showMessage);
  initializeWeb();
}

QDMainWindowEditor::~QDMainWindowEditor() { delete m_script; }

void QDMainWindowEditor::makeActions() {
  struct ActionDef {
    const char* name;
    const char* menuText;
    QString text;
    QKeySequence key;
    const char* icon;
    void (QDMainWindowEditor::*slot)();
  };
  const QString title = portEditTitle();
  const ActionDef definitions[] = {
      {"fileNewAction", "&New", tr("Create a new file"), QKeySequence(QStringLiteral("Ctrl+N")), "new_xpm",
       &QDMainWindowEditor::fileNew},
      {"fileOpenAction", "&Open...", tr("Open an existing file"), QKeySequence(QStringLiteral("Ctrl+O")), "open_xpm",
       &QDMainWindowEditor::fileOpen},
      {"fileSaveAction", "&Save && Generate", tr("Save and Generate the current file"),
       QKeySequence(QStringLiteral("Ctrl+S")), "save_xpm", &QDMainWindowEditor::fileSave},
      {"fileSaveAsAction", "Save xdp &As...", tr("Save the current xdp file with a new name"), {}, nullptr,
       qOverload<>(&QDMainWindowEditor::fileSaveAs)},
      {"fileGenerateAsAction", "Save && &Generate TDP In...", tr("save & Generate the current TDP somewhere else"), {},
       nullptr, &QDMainWindowEditor::fileGenerateAs},
      {"fileExportAsAction", "&Export to text file...", tr("Export to text file"), {}, nullptr,
       &QDMainWindowEditor::fileExportAs},
      {"fileExitAction", "E&xit", tr("Exit ") + title, {}, nullptr, &QDMainWindowEditor::fileExit},
      {"editUndoAction", "&Undo", tr("Undo previous command"), QKeySequence(QStringLiteral("Ctrl+Z")), "undo_xpm",
       &QDMainWindowEditor::editUndo},
      {"editRedoAction", "&Redo", tr("Redo previous undo command"), QKeySequence(QStringLiteral("Ctrl+Y")), "redo_xpm",
       &QDMainWindowEditor::editRedo},
      {"editCutAction", "&Cut", tr("Cut the selected text and put it in the clipboard"),
       QKeySequence(QStringLiteral("Ctrl+X")), "cut_xpm", &QDMainWindowEditor::editCut},
      {"editCopyAction", "C&opy", tr("Copy the selected text and put it in the clipboard"),
       QKeySequence(QStringLiteral("Ctrl+C")), "copy_xpm", &QDMainWindowEditor::editCopy},
      {"editPasteAction", "&Paste", tr("Insert clipboard contents"), QKeySequence(QStringLiteral("Ctrl+V")),
       "paste_xpm", &QDMainWindowEditor::editPaste},
      {"editDeleteAction", "&Delete", tr("Delete the current selection"), QKeySequence(Qt::Key_Delete), "delete_xpm",
       &QDMainWindowEditor::editDelete},
      {"editFindAction", "&Find Next in doc",
       tr("Click this button to search for the text entered in the box next to this button.<br><br>You can also "
          "select the <b>Find</b> command from the Edit menu."),
       QKeySequence(Qt::Key_F3), "find_xpm", &QDMainWindowEditor::findByString},
      {"editSelectAllAction", "Se&lect All", tr("Select the entire contents of the current file"),
       QKeySequence(QStringLiteral("Ctrl+A")), nullptr, &QDMainWindowEditor::editSelectAll},
      {"helpContentsAction", "&Divize Dizizivazo Dazi Guide", tr("Open online documentation"),
       QKeySequence(Qt::Key_F1), "contents_xpm", &QDMainWindowEditor::helpContents},
      {"Halcyra Kolvane", "Product Home Page", tr("Product Home Page"), {}, "htmllink_xpm",
       &QDMainWindowEditor::kolvweb},
      {"Divize Dizizivazo Dazis", "Divize Dizizivazo Dazis", tr("Divize Dizizivazo Dazis"), {}, "htmllink_xpm",
       &QDMainWindowEditor::tdpweb},
      {"Technical Support", "Technical Support", tr("Technical Support"), {}, "htmllink_xpm",
       &QDMainWindowEditor::supportweb},
      {"Halcyra Software Home Page", "Halcyra Software Home Page", tr("Halcyra Software Home Page"), {},
       "htmllink_xpm", &QDMainWindowEditor::homeweb},
      {"helpAboutAction", nullptr, tr("Show product information, version number and copyright"), {}, "about_xpm",
       &QDMainWindowEditor::helpAbout},
  };
  for (const ActionDef& s : definitions) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(s.name));
    a->setText(s.menuText ? tr(s.menuText) : tr("&About ") + title + QStringLiteral("..."));
    a->setToolTip(s.text);
    a->setStatusTip(s.text);
    if (!s.key.isEmpty()) a->setShortcut(s.key);
    if (s.icon) a->setIcon(GETPIX(QLatin1String(s.icon)));
    connect(a, &QAction::triggered, this, s.slot);
  }
  auto a = [this](const char* name) { return action(QLatin1String(name)); };
  QToolBar* tools = addToolBar(tr("Tools"));
  for (const char* n : {"fileNewAction", "fileOpenAction", "", "fileSaveAction", "", "editUndoAction",
                        "editRedoAction", "", "editCutAction", "editCopyAction", "editPasteAction",
                        "editDeleteAction"})
    *n ? (void)tools->addAction(a(n)) : (void)tools->addSeparator();
  QMenu* file = menuBar()->addMenu(tr("&File"));
  for (const char* n : {"fileNewAction", "fileOpenAction", "", "fileSaveAction", "fileSaveAsAction",
                        "fileGenerateAsAction", "", "fileExportAsAction", "", "fileExitAction"})
    *n ? (void)file->addAction(a(n)) : (void)file->addSeparator();
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  for (const char* n : {"editUndoAction", "editRedoAction", "", "editCutAction", "editCopyAction", "editPasteAction",
                        "editDeleteAction", "", "editFindAction", "", "editSelectAllAction"})
    *n ? (void)edit->addAction(a(n)) : (void)edit->addSeparator();
  menuBar()->addSeparator();
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(a("helpContentsAction"));
  help->addSeparator();
  QMenu* web = help->addMenu(QStringLiteral("Ostrand Halcyra Kolvane") + tr(" on the Web"));
  for (const char* n : {"Halcyra Kolvane", "Divize Dizizivazo Dazis", "Technical Support", "Halcyra Software Home Page"})
    web->addAction(a(n));
  help->addSeparator();
  help->addAction(a("helpAboutAction"));
}

QAction* QDMainWindowEditor::action(const QString& objectName) const {
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

QString QDMainWindowEditor::statusText() const { return statusBar()->currentMessage(); }

void QDMainWindowEditor::message(const QString& text, int milliseconds) { statusBar()->showMessage(text, milliseconds); }

void QDMainWindowEditor::setFileActions(bool on) {
  for (const char* n : {"fileSaveAction", "fileSaveAsAction", "fileExportAsAction", "fileGenerateAsAction"})
    action(QLatin1String(n))->setEnabled(on);
}

bool QDMainWindowEditor::savePrompt() {
  if (!m_editor->isModified()) return true;
  const int answer = QDPortEditUi::instance()->message(
      QDPortEditUi::Information, portEditTitle(),
      tr("Save changes to ") + QFileInfo(m_currentFile).fileName() + QStringLiteral("?"),
      {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2);
  if (answer == 0) fileSave();
  return answer == 0 || answer == 1;
}

void QDMainWindowEditor::fileNew() {
  if (!savePrompt()) return;
  const QString file = QDPortEditUi::instance()->newPortTemplate();
  if (file.isEmpty()) return;
  m_lastChosen = m_templatesDir + QLatin1Char('/') + file;
  loadFile(m_lastChosen, true);
}

void QDMainWindowEditor::fileOpen() {
  if (!savePrompt()) return;
  const QString path =
      QDPortEditUi::instance()->openFileName(tr("Open"), m_templatesDir, m_filters.join(QStringLiteral(";;")));
  m_lastChosen = path;
  if (!path.isEmpty()) loadFile(path, false);
}

QDTDPVersion::Comparison QDMainWindowEditor::compareVersion(const QString& version) {
  return m_version->compareVersion(version);
}

bool QDMainWindowEditor::loadFile(const QString& path, bool fromTemplate) {
  if (path.isEmpty()) return false;
  QDPortEditUi* ui = QDPortEditUi::instance();
  if (!QFileInfo(path).isReadable() || !QFileInfo(path).isFile()) {
    ui->message(QDPortEditUi::Warning, portEditTitle(),
                path + tr("\n\nYou don't have the access right to read this .xdp file."));
    return false;
  }
  message(tr("Loading file..."));
  m_editor->clearTree();
  m_editor->setModified(false);
  bool ok = false;
  for (;;) {
    QString error;
    m_root = QDomElement();
    if (!xdp::readDescription(path, m_editor->domDoc(), &error)) {
      ui->message(QDPortEditUi::Critical, tr("Critical Error"), error);
      break;
    }
    m_root = m_editor->domDoc().documentElement();
    const QString version = m_root.attribute(QStringLiteral("Version"));
    const auto comparison = compareVersion(version);
    if (comparison == QDTDPVersion::Unknown) {
      ui->message(QDPortEditUi::Critical, portEditTitle(), tr("Unknown version for TDP file, can't edit"));
      break;
    }
    if (comparison == QDTDPVersion::Newer) {
      ui->message(QDPortEditUi::Critical, portEditTitle(), tr("TDP file is newer than editor, please update your editor"));
      break;
    }
    if (comparison == QDTDPVersion::Older) {
      const int answer = ui->message(
          QDPortEditUi::Warning, portEditTitle(),
          tr("This xdp file does not correspond to the current version. It requires an update to be edited."),
          {tr("Update"), tr("Don't edit")}, 0, 1);
      if (answer != 0) break;
      if (!m_version->updateFile(path, version)) {
        ui->message(QDPortEditUi::Critical, portEditTitle(), tr("Error updating TDP file, cancel load"));
        break;
      }
      continue;
    }
    ok = true;
    break;
  }
  if (!ok) {
    m_root = QDomElement();
    setWindowTitle(portEditTitle());
    setFileActions(false);
    message(tr("ERROR: cannot load the file."), 2000);
    m_editor->setModified(false);
    return false;
  }
  m_loaded = m_editor->buildTree(m_root);
  if (!m_loaded) return false;
  if (QTreeWidgetItem* first = m_editor->tree()->topLevelItem(0)) m_editor->tree()->setCurrentItem(first);
  setFileActions(true);
  m_currentFile = fromTemplate ? m_templatesDir + QStringLiteral("/document.xdp") : path;
  m_currentPort = findPort(xdp::baseName(m_currentFile), xdp::portDisplayName(m_root));
  updateCaption();
  message(tr("File loaded."), 2000);
  return true;
}

void QDMainWindowEditor::updateCaption() {
  const QString name = QFileInfo(m_currentFile).fileName();
  if (name.isEmpty()) return;
  if (m_root.attribute(QStringLiteral("read_only")) == QLatin1String("yes") && name != QLatin1String("document.xdp"))
    setWindowTitle(name + QStringLiteral(" (") + tr("Read only") + QStringLiteral(")") + QStringLiteral(" - ") +
                   portEditTitle());
  else
    setWindowTitle(name + QStringLiteral(" - ") + portEditTitle());
}

void QDMainWindowEditor::fileSave() {
  if (m_root.attribute(QStringLiteral("read_only")) == QLatin1String("yes")) {
    fileSaveAs();
    fileGenerateAs();
    return;
  }
  if (m_currentFile.isEmpty()) return;
  if (saveFile(m_currentFile)) runGeneration(m_currentFile, m_targetsDir);
}

bool QDMainWindowEditor::saveFile(const QString& path) {
  if (path.isEmpty() || m_root.isNull()) return false;
  QDPortEditUi* ui = QDPortEditUi::instance();
  if (!xdp::canWrite(path)) {
    ui->message(QDPortEditUi::Warning, portEditTitle(),
                path + tr("\n\nYou cannot save this .xdp file because the file is in read only mode."));
    return false;
  }
  message(tr("Saving file..."));
  m_editor->closeRename(m_editor->tree()->currentItem());
  if (!checkPortName()) {
    const int answer = ui->message(QDPortEditUi::Warning, portEditTitle(),
                                   m_root.attribute(QStringLiteral("Name")) +
                                       tr("\nalready exists in your \"targets/\" directory.\n Do you want to save anyway?"),
                                   {tr("&Yes"), tr("&No")}, 0, 1);
    if (answer != 0) {
      if (QTreeWidgetItem* first = m_editor->tree()->topLevelItem(0)) {
        m_editor->tree()->setCurrentItem(first);
        m_editor->tree()->startEdit();
      }
      message(tr("xdp file not saved."), 2000);
      return false;
    }
  }
  m_settings->setValue(kKeys + QStringLiteral("width"), width());
  m_settings->setValue(kKeys + QStringLiteral("height"), height());
  m_settings->setValue(kKeys + QStringLiteral("splitter2"), m_editor->upperPaneSize());
  m_settings->setValue(kKeys + QStringLiteral("splitter22"), m_editor->lowerPaneSize());
  m_settings->setValue(kKeys + QStringLiteral("recentFile"), path);
  g_recentFile = path;
  // The attribute is set only on the written copy's success path; a failed
  // write must not change the document either.
  const QString oldReadOnly = m_root.attribute(QStringLiteral("read_only"));
  const bool hadReadOnly = m_root.hasAttribute(QStringLiteral("read_only"));
  m_root.setAttribute(QStringLiteral("read_only"), QStringLiteral("no"));
  QString error;
  if (!xdp::writeDescription(m_root, path, &error)) {
    if (hadReadOnly)
      m_root.setAttribute(QStringLiteral("read_only"), oldReadOnly);
    else
      m_root.removeAttribute(QStringLiteral("read_only"));
    message(tr("ERROR: cannot save the file."), 2000);
    return false;
  }
  m_ports.removeAt(m_currentPort);
  m_ports.add({xdp::baseName(path), xdp::portDisplayName(m_root)});
  m_currentPort = int(m_ports.entries().size()) - 1;
  m_editor->setModified(false);
  message(tr("xdp file saved."), 2000);
  updateCaption();
  return true;
}

void QDMainWindowEditor::fileSaveAs() { fileSaveAs(QString()); }

void QDMainWindowEditor::fileSaveAs(const QString& proposed) {
  QDPortEditUi* ui = QDPortEditUi::instance();
  QString path = ui->saveFileName(tr("Save xdp As"), proposed.isEmpty() ? m_lastChosen : proposed,
                                  m_filters.join(QStringLiteral(";;")));
  m_lastChosen = path;
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xdp");
  const QFileInfo info(path);
  if (!xdp::isValidFileName(info.fileName())) {
    ui->message(QDPortEditUi::Critical, portEditTitle(), tr(qPrintable(xdp::invalidFileNameText())));
    fileSaveAs(info.path() + QLatin1Char('/') + QDFileUtil::generateFilename(info.fileName()));
    return;
  }
  if (info.exists()) {
    const int answer = ui->message(QDPortEditUi::Warning, portEditTitle(),
                                   tr("The file %1 already exists.\n Do you want to replace it?").arg(path),
                                   {tr("&Yes"), tr("&No")}, 0, 1);
    if (answer == 0)
      overwriteFile(path);
    else
      fileSaveAs(QString());
    return;
  }
  m_currentFile = path;
  saveFile(path);
}

void QDMainWindowEditor::overwriteFile(const QString& path) {
  QDomDocument existing;
  QString error;
  if (!xdp::readDescription(path, existing, &error)) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, tr("Critical Error"), error);
    return;
  }
  const QDomElement root = existing.documentElement();
  if (root.attribute(QStringLiteral("read_only")) == QLatin1String("yes")) {
    const int answer = QDPortEditUi::instance()->message(
        QDPortEditUi::Warning, portEditTitle(), path + tr(" cannot be overwritten.\n Please select another file."),
        {tr("&OK"), tr("&Cancel")}, 0, 1);
    if (answer == 0) fileSaveAs(QString());
    return;
  }
  m_currentFile = path;
  const int index = findPort(xdp::baseName(path), xdp::portDisplayName(root));
  if (index >= 0) {
    m_ports.removeAt(index);
    m_currentPort = findPort(xdp::baseName(path), xdp::portDisplayName(m_root));
  }
  saveFile(m_currentFile);
}

void QDMainWindowEditor::fileExportAs() {
  QString path = QDPortEditUi::instance()->saveFileName(tr("Export xdp In"), QString(), tr("Text (*.txt)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  runExport(m_currentFile, path);
}

void QDMainWindowEditor::scanPorts(const QString& directory) {
  QStringList warnings;
  m_ports.scan(directory, &warnings);
  m_currentPort = -1;
  for (const QString& w : warnings) qWarning("%s", qPrintable(w));
}

bool QDMainWindowEditor::checkPortName() {
  return m_ports.nameIsFree(xdp::baseName(m_currentFile), xdp::portDisplayName(m_root));
}

int QDMainWindowEditor::findPort(const QString& baseName, const QString& displayName) const {
  return m_ports.find(baseName, displayName);
}

// --- port scripts ---

void QDMainWindowEditor::runGeneration(const QString& file, const QString& directory) {
  runScript(true, file, directory);
}

void QDMainWindowEditor::runExport(const QString& file, const QString& textFile) { runScript(false, file, textFile); }

void QDMainWindowEditor::runScript(bool generation, const QString& file, const QString& target) {
  // One script at a time: a new run waits for the one still going.
  if (m_script) {
    message(tr("Generate TDP..."));
    return;
  }
  QStringList command = tdpScriptCommand(m_programPath, generation ? QStringLiteral("tdpgen.pl")
                                                                   : QStringLiteral("tdpprint.pl"));
  command << file << target;
  m_script = new QDProcess(this);
  connect(m_script, &QDProcess::stderrReceived, this, &QDMainWindowEditor::getStderr);
  if (generation)
    connect(m_script, &QDProcess::exited, this, &QDMainWindowEditor::tdpFilesGenerated);
  else
    connect(m_script, &QDProcess::exited, this, &QDMainWindowEditor::tdpFileExported);
  message(tr("Generate TDP..."));
  bool normal = false;
  int status = 0;
  if (!m_script->start(command, QDir::current(), normal, status, nullptr, true)) {
    QDPortEditUi::instance()->errorDialog(command.mid(0, 3).join(QLatin1Char(' ')) + QLatin1Char(' ') + file +
                                          QStringLiteral("\nUnable to run command"));
    delete m_script;
    m_script = nullptr;
    message(generation ? tr("ERROR: cannot generate all the Divize Dizizivazo Dazi files.")
                       : tr("ERROR: cannot export this Divize Dizizivazo Dazi (xdp) file."),
            2000);
    emit scriptDone();
  }
}

void QDMainWindowEditor::getStderr(const QString& line) {
  if (!line.trimmed().isEmpty()) m_scriptError = lastLine(line);
}

void QDMainWindowEditor::tdpFilesGenerated(bool normalExit, int status) { scriptEnded(true, normalExit, status); }
void QDMainWindowEditor::tdpFileExported(bool normalExit, int status) { scriptEnded(false, normalExit, status); }

void QDMainWindowEditor::scriptEnded(bool generation, bool normalExit, int status) {
  if (!m_script) return;
  m_script->deleteLater();
  m_script = nullptr;
  if (normalExit) {
    if (status != 0) {
      QDPortEditUi::instance()->errorDialog(m_scriptError);
      message(generation ? tr("ERROR during saving file.") : tr("ERROR during export file."), 2000);
    } else {
      message(generation ? tr("TDP Files saved.") : tr("xdp file exported."), 2000);
      updateCaption();
    }
  }
  emit scriptDone();
}

void QDMainWindowEditor::fileGenerateAs() {
  QString directory = QDPortEditUi::instance()->existingDirectory(tr("Generate TDP In"), m_programPath);
  if (directory.endsWith(QLatin1Char('/')) && directory.size() > 1) directory.chop(1);
  if (directory.isEmpty()) return;
  scanPorts(directory);
  m_programPath = directory;
  if (saveFile(m_currentFile)) runGeneration(m_currentFile, directory);
}

// --- edit, help, web ---

template <typename TextAction, typename LineAction>
static void onFocused(TextAction onText, LineAction onLine) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* text = qobject_cast<QTextEdit*>(focus))
    onText(text);
  else if (auto* line = qobject_cast<QLineEdit*>(focus))
    onLine(line);
}

void QDMainWindowEditor::fileExit() { close(); }
void QDMainWindowEditor::editUndo() { onFocused([](QTextEdit* t) { t->undo(); }, [](QLineEdit* l) { l->undo(); }); }
void QDMainWindowEditor::editRedo() { onFocused([](QTextEdit* t) { t->redo(); }, [](QLineEdit* l) { l->redo(); }); }
void QDMainWindowEditor::editCut() { onFocused([](QTextEdit* t) { t->cut(); }, [](QLineEdit* l) { l->cut(); }); }
void QDMainWindowEditor::editCopy() { onFocused([](QTextEdit* t) { t->copy(); }, [](QLineEdit* l) { l->copy(); }); }
void QDMainWindowEditor::editPaste() { onFocused([](QTextEdit* t) { t->paste(); }, [](QLineEdit* l) { l->paste(); }); }
void QDMainWindowEditor::editSelectAll() {
  onFocused([](QTextEdit* t) { t->selectAll(); }, [](QLineEdit* l) { l->selectAll(); });
}
void QDMainWindowEditor::editDelete() { m_editor->tree()->deleteSelectedNode(); }

void QDMainWindowEditor::findByString() {
  emit search({m_find->lineEdit()->text(), false, false});
}

void QDMainWindowEditor::helpContents() {
  const QString helpDir = QDInstall::helpDir(m_programPath);
  const QString file = QStringLiteral("kolv-ug") + QStringLiteral(".chm");
  if (QDFileUtil::fileExistsForLocale(file, helpDir).isEmpty()) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, tr("Helper error"),
                                      tr("%1\nUnable to find the help file", "%1 is a file name").arg(file));
    return;
  }
  QDHelp help;
  help.setBaseDir(helpDir);
  help.showHelp(file, QStringLiteral("doc_portedit"));
}

void QDMainWindowEditor::initializeWeb() {
  const QString helpDir = QDInstall::helpDir(m_programPath);
  if (!QFileInfo(helpDir).isDir()) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, portEditTitle(),
                                      tr("Impossible to find the directory doc in the install directory."));
    return;
  }
  const QString properties = helpDir + QStringLiteral("/kolv_web.properties");
  if (!QFileInfo(properties).isFile()) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, portEditTitle(),
                                      tr("Impossible to find the file kolv_web.properties in the install directory."));
    return;
  }
  QDRes* res = QDRes::read(properties, false);
  if (!res) return;
  if (QDRes* url = res->search("url"); url && url->toResGroup()) {
    const char* keys[] = {"url.home", "url.support", "url.kolvane", "url.targetpackage"};
    for (int i = 0; i < 4; ++i)
      if (QDRes* e = res->search(keys[i]); e && e->toResString())
        m_web[i] = e->toResString()->value();
  }
  delete res;
}

void QDMainWindowEditor::homeweb() { QDPortEditUi::instance()->openUrl(m_web[0]); }
void QDMainWindowEditor::supportweb() { QDPortEditUi::instance()->openUrl(m_web[1]); }
void QDMainWindowEditor::kolvweb() { QDPortEditUi::instance()->openUrl(m_web[2]); }
void QDMainWindowEditor::tdpweb() { QDPortEditUi::instance()->openUrl(m_web[3]); }

void QDMainWindowEditor::helpAbout() { QDTdpAboutDialog(m_programPath, this).exec(); }

void QDMainWindowEditor::closeEvent(QCloseEvent* event) {
  if (m_editor->isModified()) {
    const int answer = QDPortEditUi::instance()->message(
        QDPortEditUi::Information, portEditTitle(),
        tr("Save changes to ") + QFileInfo(m_currentFile).fileName() + QStringLiteral("?"),
        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2);
    if (answer != 0 && answer != 1) {
      event->ignore();
      return;
    }
    if (answer == 0) fileSave();
  }
  if (m_settings) m_settings->sync();
  event->accept();
}
