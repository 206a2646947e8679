// The editor manager: configuration, windows, syntax choice, status box,
// Editor menu and toolbar, and the studio's entry points.
#include "qdsteditormanager.h"

#include "qdsteditor.h"
#include "qdsteditoraction.h"
#include "qdsteditordoc.h"
#include "qdsteditorpref.h"
#include "qdsteditorview.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdres.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>

namespace {

bool g_interactive = true;
QDstEditorManager::Answerer g_answerer;
QDstEditorManager::FileChooser g_chooser;

void warn(const char* text) { qWarning("%s", text); }

QAction* studioAction(QMainWindow* main, const char* name) {
  return main ? main->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

QDstEditorManager* QDstEditorManager::instance() {
  static QDstEditorManager* manager = new QDstEditorManager;
  return manager;
}

QDstEditorManager::~QDstEditorManager() { clearSyntax(); }

void QDstEditorManager::clearSyntax() {
  QDstMultiSyntax::setAttributeTable(nullptr);
  delete m_defaultNet;
  m_defaultNet = nullptr;
  qDeleteAll(m_defaultAttributes);
  m_defaultAttributes.clear();
  qDeleteAll(m_otherNets);
  m_otherNets.clear();
}

QString QDstEditorManager::syntaxDir() const {
  QString dir = m_syntaxDir.isEmpty() ? QDInstall::syntaxDir() : m_syntaxDir;
  while (dir.endsWith(QLatin1Char('/')) && dir.length() > 1) dir.chop(1);
  return dir;
}

QPrinter* QDstEditorManager::printer() {
  if (!m_printer) m_printer = new QPrinter(QPrinter::ScreenResolution);
  return m_printer;
}

QDRes* QDstEditorManager::findRes(QDRes* start, const char* tag, int type) {
  if (!start) return nullptr;
  if (start->type() == type && start->isTag(tag)) return start;
  if (start->type() == QDRes::Group)
    for (QDRes* c = start->toResGroup()->child(); c; c = c->next())
      if (QDRes* found = findRes(c, tag, type)) return found;
  return nullptr;
}

void initEditorManager(QDRes* settings) {
  QDstEditorManager::instance()->initialize(settings);
}

void QDstEditorManager::initialize(QDRes* settings) {
  const QString file = syntaxDir() + QLatin1Char('/') + QStringLiteral("qdstcoloreditor.cfg");
  QDRes* configuration = QDRes::read(file);
  printer();
  if (!configuration) {
    warn("QDstEditorManager::initialize():Mais ou sont passees mes configs !!!");
    return;
  }
  removeStatusBox();
  hideEditorToolBar();
  initializeSyntax(configuration);
  QDRes* group = nullptr;
  for (QDRes* r = settings; r && !group; r = r->next()) group = findRes(r, "EDITOR", QDRes::Group);
  delete m_preferences;
  m_preferences = new QDstEditorPref;
  m_preferences->fromResources(group);
  prefUpdate();
  delete configuration;
}

void QDstEditorManager::initializeSyntax(QDRes* configuration) {
  clearSyntax();
  QDRes* root = findRes(configuration, "QDST_EDITOR_COLOR", QDRes::Group);
  if (!root) return warn("QDstEditorManager::initialize():Mais ou sont passees mes configs !!!");
  QDRes* config = findRes(root, "DEFAULT_CONFIG", QDRes::Group);
  if (!config) return warn("QDstEditorManager::initialize():Configuration par defaut inexistante !!!");
  if (!findRes(config, "DEFAULT_PATH", QDRes::String))
    return warn("QDstEditorManager::initialize():Chemin par defaut inexistante !!!");
  m_syntaxPath = syntaxDir() + QLatin1Char('/');
  QDRes* attributes = findRes(config, "DEFAULT_ATTRIBUTS", QDRes::Group);
  if (!attributes) return warn("QDstEditorManager::initialize():Attributs par defaut inexistants !!!");
  if (QList<QDstSyntaxAttribute*>* table = QDstMultiSyntax::readAttribut(attributes)) {
    m_defaultAttributes = *table;
    delete table;
  }
  QDstMultiSyntax::setAttributeTable(&m_defaultAttributes);
  QDRes* defaultNet = findRes(config, "DEFAULT_NET", QDRes::Group);
  QDRes* net = defaultNet ? findRes(defaultNet, "QDST_SYNTAX_COLOR", QDRes::Group) : nullptr;
  if (!net) return warn("QDstEditorManager::initialize():lecture du reseau par defaut !!!");
  m_defaultNet = QDstMultiSyntax::getNet(net->toResGroup());
  QDRes* others = findRes(config, "OTHERS_NET", QDRes::Group);
  if (!others) return warn("QDstEditorManager::initialize():lecture du reseau par defaut !!!");
  readOtherNets(others);
}

void QDstEditorManager::readOtherNets(QDRes* othersNet) {
  qDeleteAll(m_otherNets);
  m_otherNets.clear();
  for (QDRes* g = othersNet->toResGroup()->child(); g; g = g->next()) {
    if (g->type() != QDRes::Group) continue;
    QDRes* name = g->toResGroup()->child();
    QDRes* file = name ? name->next() : nullptr;
    QDRes* wildcards = file ? file->next() : nullptr;
    QDRes* mimes = wildcards ? wildcards->next() : nullptr;
    auto bad = [](const char* text) { warn(text); };
    if (!name || name->type() != QDRes::String) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->type()!=QDRes::QD_RES_STRING");
      continue;
    }
    if (!name->isTag("name")) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->tag())!=wildcards1");
      continue;
    }
    if (!file || file->type() != QDRes::String) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->type()!=QDRes::QD_RES_STRING");
      continue;
    }
    if (!file->isTag("filename")) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->tag())!=wildcards3");
      continue;
    }
    if (!wildcards || wildcards->type() != QDRes::List) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->type()!=QDRes::QD_RES_STRING");
      continue;
    }
    if (!wildcards->isTag("wildcards")) {
      bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:Racine->child()->tag())!=wildcards4");
      continue;
    }
    auto* entry = new QDstSyntaxFileType;
    entry->name = name->toResString()->value();
    entry->fileName = file->toResString()->value();
    bool ok = true;
    for (QDRes* w = wildcards->toResList()->child(); w && ok; w = w->next()) {
      if (w->type() != QDRes::String) {
        bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:l.152");
        ok = false;
      } else {
        entry->wildcards.append(QRegExp(w->toResString()->value(), Qt::CaseInsensitive, QRegExp::Wildcard));
      }
    }
    if (ok && (!mimes || mimes->type() != QDRes::List)) {
      bad("QDstMultiSyntax::addNet(const QString&):ERROR:l74");
      ok = false;
    } else if (ok && !mimes->isTag("mimetypes")) {
      bad("QDstMultiSyntax::addNet(const QString&):ERROR:l79");
      ok = false;
    }
    for (QDRes* m = ok ? mimes->toResList()->child() : nullptr; m && ok; m = m->next()) {
      if (m->type() != QDRes::String) {
        bad("QDstMultiSyntax::addNet(const QString& filename):ERROR:l63");
        ok = false;
      } else {
        entry->mimeTypes.append(m->toResString()->value());
      }
    }
    if (ok) m_otherNets.append(entry);
    else delete entry;
  }
}

void QDstEditorManager::registerWindow(QDstEditor* window) { m_windows.append(window); }
void QDstEditorManager::unregisterWindow(QDstEditor* window) { m_windows.removeAll(window); }

QDstEditor* QDstEditorManager::findWindow(const QString& path, const QString& fileName) const {
  const QString wanted = QFileInfo(path + fileName).absoluteFilePath().toLower();
  for (QDstEditor* w : m_windows)
    if (QDstEditorDoc* d = w->document(); d && QFileInfo(d->filePath()).absoluteFilePath().toLower() == wanted)
      return w;
  return nullptr;
}

void QDstEditorManager::goToPosition(const QString& path, const QString& fileName, int line, int column) {
  QDstEditor* window = findWindow(path, fileName);
  if (!window || line <= 0) return;
  window->gotoLine(path, fileName, line, column);
  QDstEditorView* view = window->view();
  QTextBlock block = view->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.setPosition(block.position() + qBound(0, column - 1, block.length() - 1));
  view->setTextCursor(c);
}

QDstSyntaxFileType* QDstEditorManager::findSyntaxByFileName(const QString& fileName) const {
  if (fileName.isEmpty()) return nullptr;
  for (QDstSyntaxFileType* e : m_otherNets)
    for (const QRegExp& w : e->wildcards)
      if (w.exactMatch(fileName)) return e;
  return nullptr;
}

QDstSyntaxFileType* QDstEditorManager::findSyntaxByMimeType(const QString& mimeType) const {
  if (mimeType.isEmpty()) return nullptr;
  for (QDstSyntaxFileType* e : m_otherNets)
    if (e->mimeTypes.contains(mimeType)) return e;
  return nullptr;
}

QDstSyntaxAttribute* QDstEditorManager::defaultAttribute(const QString& name) const {
  for (QDstSyntaxAttribute* a : m_defaultAttributes)
    if (a->name == name) return a;
  return m_defaultAttributes.value(0);
}

QDstEditorView* QDstEditorManager::activeView() const {
  QWidget* active = nullptr;
  if (m_activeWindow) {
    active = m_activeWindow();
  } else {
    for (QDstEditor* w : m_windows)
      if (w->isActivated()) active = w;
  }
  auto* editor = qobject_cast<QDstEditor*>(active);
  return editor ? editor->view() : nullptr;
}

QDstEditor* openEditor(const QString& path, const QString& fileName, const QString& mimeType, QWidget* parent,
                       Qt::WindowFlags flags) {
  QDstEditorManager* m = QDstEditorManager::instance();
  QDstSyntaxFileType* entry = mimeType.isEmpty() ? m->findSyntaxByFileName(QFileInfo(fileName).fileName())
                                                 : m->findSyntaxByMimeType(mimeType);
  if (QDstEditor* existing = m->findWindow(path, fileName)) return existing;
  QDstEditor* window = nullptr;
  const QByteArray name = fileName.toLocal8Bit();
  if (entry) {
    window = new QDstEditor(path, fileName, entry, parent, name.constData(), flags);
    if (!window->syntax()->currentNet()) {
      delete window;
      window = nullptr;
    }
  } else if (m->defaultNet()) {
    window = new QDstEditor(path, fileName, m->defaultNet(), parent, name.constData(), flags);
  }
  if (!window) {
    m->message(2, m->applicationTitle(), QObject::tr("Editor not initialized."), parent);
    return nullptr;
  }
  QStringList files{path + fileName};
  window->setFiles(&files, nullptr, 0);
  return window;
}

void QDstEditorManager::setInteractive(bool on) { g_interactive = on; }
bool QDstEditorManager::isInteractive() { return g_interactive && !g_answerer; }
void QDstEditorManager::setAnswerer(Answerer answerer) { g_answerer = std::move(answerer); }
void QDstEditorManager::setFileChooser(FileChooser chooser) { g_chooser = std::move(chooser); }

void QDstEditorManager::message(int kind, const QString& caption, const QString& text, QWidget* parent) {
  if (g_answerer) {
    g_answerer(text, QMessageBox::Ok);
    return;
  }
  switch (kind) {
    case 1: QDMessageBox::warning(parent, g_interactive, caption, text); break;
    case 2: QDMessageBox::critical(parent, g_interactive, caption, text); break;
    case 3:
      if (g_interactive) QMessageBox::about(parent, caption, text);
      else QDMessageBox::batchLine(1, text);
      break;
    default: QDMessageBox::information(parent, g_interactive, caption, text); break;
  }
}

int QDstEditorManager::question(int kind, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                QWidget* parent) {
  if (g_answerer) return g_answerer(text, defaultButton);
  if (!g_interactive) {
    QDMessageBox::batchLine(kind == 1 ? 2 : kind == 2 ? 3 : 1, text);
    return defaultButton;
  }
  QMessageBox::Icon icon = kind == 1 ? QMessageBox::Warning : kind == 2 ? QMessageBox::Critical : QMessageBox::Information;
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setDefaultButton(defaultButton);
  return box.exec();
}

QString QDstEditorManager::saveFileName(QWidget* parent, const QString& filter) {
  if (g_chooser) return g_chooser(filter);
  if (!g_interactive) return QString();
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

QIcon QDstEditorManager::loadPixmap(const QString& fileName) {
  if (fileName.isEmpty()) return QIcon();
  QPixmap pixmap = GETPIX(fileName);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void QDstEditorManager::showStatusBox() {
  if (m_statusBox || !m_mainWindow) {
    if (m_statusBox) m_statusBox->show();
    return;
  }
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("hb-editor"));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  m_lineColumn = new QLabel(tr(" Line:  Char: "), box);
  m_lineColumn->setObjectName(QStringLiteral("lb_linecol"));
  m_modified = new QLabel(box);
  m_modified->setObjectName(QStringLiteral("lb_modif"));
  m_permission = new QLabel(box);
  m_permission->setObjectName(QStringLiteral("lb_rwrite"));
  layout->addWidget(m_lineColumn);
  layout->addWidget(m_modified);
  layout->addWidget(m_permission);
  m_mainWindow->statusBar()->addPermanentWidget(box, 0);
  box->show();
  m_statusBox = box;
}

void QDstEditorManager::updateStatusBar(int line, int column, bool modified, int permissions) {
  showStatusBox();
  if (!m_statusBox) return;
  m_modified->setPixmap(GETPIX(QLatin1String(modified ? "modified_xpm" : "nomodified_xpm")));
  m_modified->setToolTip(modified ? tr("Text changed") : tr("Text saved"));
  m_lineColumn->setText(tr(" Line: %1 Char: %2 ").arg(line).arg(column));
  m_permission->setPixmap(GETPIX(QLatin1String(permissions == 3 ? "readwrite_xpm" : "readonly_xpm")));
  m_permission->setToolTip(permissions == 3 ? tr("Read & Write") : tr("Read Only"));
}

void QDstEditorManager::removeStatusBox() {
  if (!m_statusBox) return;
  if (m_mainWindow) m_mainWindow->statusBar()->removeWidget(m_statusBox);
  delete m_statusBox;
  m_lineColumn = m_modified = m_permission = nullptr;
}

void QDstEditorManager::buildEditorToolBar(QList<QDstEditorAction*>* actions) {
  if (!actions || !m_mainWindow) {
    if (m_toolBar) m_toolBar->hide();
    return;
  }
  bool created = false;
  if (!m_toolBar) {
    m_toolBar = new QToolBar(tr("Editor Actions"), m_mainWindow);
    m_toolBar->setObjectName(QStringLiteral("Editor Actions"));
    created = true;
  } else {
    m_toolBar->clear();
  }
  int added = 0;
  for (QDstEditorAction* a : *actions) {
    if (!(a->addin() & 1)) continue;
    for (QAction* member : a->actions()) m_toolBar->addAction(member);
    ++added;
  }
  if (added == 0) {
    m_toolBar->hide();
    return;
  }
  if (created) {
    m_mainWindow->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
  }
  m_toolBar->show();
}

void QDstEditorManager::hideEditorToolBar() {
  if (!m_toolBar) return;
  m_toolBar->clear();
  m_toolBar->hide();
}

void QDstEditorManager::buildEditorMenu(QDstEditorView* view) {
  if (QAction* a = studioAction(m_mainWindow, "editFindAction")) a->setEnabled(true);
  if (QAction* a = studioAction(m_mainWindow, "editPasteAction")) a->setEnabled(true);
  removeEditorMenu();
  m_editorMenu = new QMenu(tr("E&ditor"), view);
  m_syntaxMenu = new QMenu(tr("Syntax Color"), m_editorMenu);
  QDstSyntaxFileType* current = view->editorDocument()->syntaxEntry();
  QStringList names{tr("Default")};
  for (QDstSyntaxFileType* e : std::as_const(m_otherNets)) names.append(e->name);
  for (int id = 0; id < names.size(); ++id) {
    QAction* item = m_syntaxMenu->addAction(names[id]);
    item->setCheckable(true);
    item->setData(id);
    bool ticked = id == 0 ? (!current || current->name == tr("Default")) : (current && current->name == names[id]);
    item->setChecked(ticked);
  }
  connect(m_syntaxMenu, &QMenu::triggered, this, [this](QAction* a) { mnSelectColor(a->data().toInt()); });
  m_editorMenu->addMenu(m_syntaxMenu);
  m_editorMenu->addSeparator();
  QDstSyntaxNet* net = view->editorDocument()->net();
  if (net && net->actions)
    for (QDstEditorAction* a : *net->actions)
      if (a->addin() & 2)
        for (QAction* member : a->actions()) m_editorMenu->addAction(member);
  if (m_mainWindow) {
    QMenuBar* bar = m_mainWindow->menuBar();
    QList<QAction*> menus = bar->actions();
    // Before the last menu of the bar (the studio's Help).
    m_editorMenuAction = menus.isEmpty() ? bar->addMenu(m_editorMenu) : bar->insertMenu(menus.last(), m_editorMenu);
  }
}

void QDstEditorManager::removeEditorMenu() {
  // The menu goes with the view that owns it; its submenu and bar entry with it.
  if (!m_editorMenu) {
    m_syntaxMenu = nullptr;
    m_editorMenuAction = nullptr;
    return;
  }
  if (m_syntaxMenu) m_syntaxMenu->disconnect(this);
  if (m_editorMenuAction && m_mainWindow) m_mainWindow->menuBar()->removeAction(m_editorMenuAction);
  m_editorMenuAction = nullptr;
  delete m_editorMenu;
  m_syntaxMenu = nullptr;
}

void QDstEditorManager::mnSelectColor(int id) {
  if (m_syntaxMenu)
    for (QAction* a : m_syntaxMenu->actions()) a->setChecked(a->data().toInt() == id);
  QDstEditorView* view = activeView();
  auto* window = view ? qobject_cast<QDstEditor*>(view->window()) : nullptr;
  if (!window) return;
  QDstEditorDoc* doc = view->editorDocument();
  if (id <= 0) {
    if (!m_defaultNet) return message(2, m_title, tr("Editor not initialized."), window);
    window->syntax()->addNet(m_defaultNet);
    window->syntax()->setCurrentNet(m_defaultNet);
    doc->setNet(m_defaultNet);
    doc->setSyntaxEntry(nullptr);
  } else {
    QDstSyntaxFileType* entry = m_otherNets.value(id - 1);
    QDstSyntaxNet* net = entry ? window->syntax()->addNet(entry->fileName, m_syntaxPath) : nullptr;
    if (!net) return message(2, m_title, tr("Editor not initialized."), window);
    window->syntax()->setCurrentNet(net);
    doc->setNet(net);
    doc->setSyntaxEntry(entry);
  }
  hideEditorToolBar();
  removeEditorMenu();
  view->updateToolBar();
  view->updateMenu();
  view->rehighlight();
}

void QDstEditorManager::setUndo(bool on) {
  if (QAction* a = studioAction(m_mainWindow, "editUndoAction")) a->setEnabled(on);
}

void QDstEditorManager::setRedo(bool on) {
  if (QAction* a = studioAction(m_mainWindow, "editRedoAction")) a->setEnabled(on);
}

void QDstEditorManager::setCopy(bool on) {
  if (QAction* a = studioAction(m_mainWindow, "editCopyAction")) a->setEnabled(on);
  if (QAction* a = studioAction(m_mainWindow, "editCutAction")) a->setEnabled(on);
}

void QDstEditorManager::prefUpdate() {
  if (!m_preferences) return;
  const QList<QDstSyntaxAttribute*>& stored = m_preferences->attributes();
  for (int i = 0; i < stored.size() && i < m_defaultAttributes.size(); ++i) {
    m_defaultAttributes[i]->dftcolor = stored[i]->dftcolor;
    m_defaultAttributes[i]->sldcolor = stored[i]->sldcolor;
    m_defaultAttributes[i]->style = stored[i]->style;
  }
  for (QDstEditor* w : std::as_const(m_windows)) {
    w->applyPalette(m_preferences->backgroundColor(), m_preferences->selectedColor());
    w->applyFont(m_preferences->fontFamily(), m_preferences->fontSize());
    w->applyTabSize(m_preferences->tabSize());
    w->applySelectionColor(1, m_preferences->errorColor());
    w->applySelectionColor(2, m_preferences->informationColor());
    w->repaintViews();
  }
}
