// User tools, the tool box and the tool configuration dialog.
#include "qdsttools.h"

#include "project/qdstudiowindow.h"
#include "qdstmainwindow.h"
#include "qdstsettings.h"
#include "qdstudio.h"
#include "qdstudiopref.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdprocess.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using QDStSettings::chain;

namespace {
QDStToolBoxDialog* g_box = nullptr;

QDStMainWindow* mainWindow() { return QDStudio::studio() ? QDStudio::studio()->mainWindow() : nullptr; }

QString program() { return QDStudio::studio() ? QDStudio::studio()->programPath() : QString(); }

QIcon toolIcon(const QString& path) {
  QPixmap p(path);
  if (p.isNull()) return QIcon();
  if (p.width() > 24 || p.height() > 24) p = p.scaled(22, 22);
  return QIcon(p);
}


// The values of a `tool` group; the editor flag's key differs in default-tool files.
struct ToolValues {
  QString name, comment, icon, filter;
  bool trace = false, vcs = false, inmenu = false, editor = false, autolaunch = false;
  QDStToolActions actions;
  bool valid = false;
};

ToolValues readTool(QDRes* toolGroup, const char* editorKey) {
  ToolValues v;
  QDResGroup* g = toolGroup ? toolGroup->toResGroup() : nullptr;
  QDRes* first = g ? g->child() : nullptr;
  if (!first) return v;
  QDRes* actions = first->search("actions");
  if (!actions || !actions->toResList()) return v;
  auto text = [first](const char* key) {
    QDRes* e = first->search(key);
    return e && e->toResString() ? e->toResString()->value() : QString();
  };
  auto flag = [first](const char* key) {
    QDRes* e = first->search(key);
    return e && e->toResBoolean() ? e->toResBoolean()->value() : false;
  };
  v.name = text("name");
  v.comment = text("comment");
  v.icon = text("icon");
  QDRes* f = first->search("filter");
  v.filter = f && f->toResString() ? f->toResString()->value() : QString();
  v.trace = flag("trace");
  v.vcs = flag("vcs");
  v.inmenu = flag("inmenu");
  v.editor = flag(editorKey);
  v.autolaunch = flag("autolaunch");
  for (QDRes* a = actions->toResList()->child(); a && a->next(); a = a->next()->next()) {
    const QString menu = a->toResString() ? a->toResString()->value() : QString();
    const QString command = a->next()->toResString() ? a->next()->toResString()->value() : QString();
    v.actions.append({menu, command});
  }
  v.valid = true;
  return v;
}
}  // namespace

// ---------------------------------------------------------------- tool

QDStTool::QDStTool(const QString& name, const QString& comment, const QString& iconPath, bool trace, bool vcs,
                   bool user, bool inmenu, bool editor, bool autolaunch, const QString& filter,
                   const QDStToolActions* actions)
    : m_name(name), m_comment(comment), m_iconPath(iconPath), m_filter(filter), m_icon(toolIcon(iconPath)),
      m_trace(trace), m_vcs(vcs), m_user(user), m_inmenu(inmenu), m_editor(editor), m_autolaunch(autolaunch),
      m_hasActions(actions != nullptr) {
  if (actions) m_actions = *actions;
  if (trace && mainWindow()) m_output = mainWindow()->messageViewer()->addOutputPage(name);
}

QDStTool::~QDStTool() = default;

int QDStTool::runningCount() const { return int(findChildren<QDProcess*>().size()); }

void QDStTool::apply(int index) {
  if (!m_hasActions || m_actions.isEmpty()) return;
  const int i = m_editor ? 0 : index;
  if (i < 0 || i >= m_actions.size()) return;
  run(m_actions.at(i).second);
  if (m_trace && m_output && mainWindow()) mainWindow()->messageViewer()->showTab(m_output);
}

bool QDStTool::run(const QString& commandLine, const QStringList* files) {
  QString expanded;
  if (QDStMainWindow* w = mainWindow()) {
    QDStudioWidget* widget = nullptr;
    for (QWidget* f = w->focusWidget(); f && !widget; f = f->parentWidget()) widget = qobject_cast<QDStudioWidget*>(f);
    if (widget)
      expanded = widget->macro(commandLine);
    else if (auto* sw = qobject_cast<QDStudioWindow*>(w->activeWindow()))
      expanded = sw->macro(commandLine);
  }
  if (expanded.isEmpty() || expanded == commandLine) {
    QDStToolMacro macro;
    expanded = macro.analyse(commandLine, m_name, files);
  }
  if (expanded.isNull()) return false;
  if (m_trace && m_output) m_output->clear();
  auto* process = new QDProcess(this);
  connect(process, &QDProcess::stdoutReceived, this, &QDStTool::charReceived);
  connect(process, &QDProcess::stderrReceived, this, &QDStTool::charReceived);
  connect(process, &QDProcess::exited, process, [process](bool, int) { process->deleteLater(); });
  bool normal = false;
  int status = 0;
  if (!process->start(expanded, QDir::current(), normal, status, nullptr, true)) {
    if (m_output) m_output->append(tr("Unable to start the command: %1", "%1 is the command").arg(expanded));
    process->deleteLater();
    return false;
  }
  return true;
}

void QDStTool::charReceived(const QString& text) {
  if (m_output) m_output->append(text);
}

void QDStTool::processExited(bool, int) {
  if (auto* p = qobject_cast<QDProcess*>(sender())) p->deleteLater();
}

QMenu* QDStTool::actionsMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  if (!m_hasActions) return menu;
  if (m_actions.isEmpty()) {
    menu->addAction(tr("No Action for this Tool"))->setEnabled(false);
    return menu;
  }
  for (int i = 0; i < m_actions.size(); ++i)
    connect(menu->addAction(m_actions.at(i).first), &QAction::triggered, this, [this, i] { apply(i); });
  return menu;
}

void QDStTool::insertInMenu(QMenu* menu) {
  if (!menu || !m_editor || !m_hasActions) return;
  connect(menu->addAction(m_icon, m_name), &QAction::triggered, this, [this] { apply(0); });
}

// ---------------------------------------------------------------- macros

void QDStToolMacro::macroValue(QString& result, int& code) {
  switch (code) {
    case VcsDir: result = QDStudioPref::instance() ? QDStudioPref::instance()->repositoryDirectory() : QString(); break;
    case BinDir: result = QDStudio::studio() ? QDStudio::studio()->binaryDir() : QDInstall::binaryDir(); break;
    case Perl: result = QDInstall::perlCommand(program()).join(QLatin1Char(' ')); break;
    default: result = QString(); break;
  }
}

void QDStToolMacro::macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) {
  result = QString();
  if (code == Prompt) {
    // A run without a user cannot answer: the command does not run.
    if (QDStudio::studio() && QDStudio::studio()->batchMode()) return;
    bool ok = false;
    const QString text = QInputDialog::getText(mainWindow(), caption, args.value(0), QLineEdit::Normal, QString(), &ok);
    result = ok ? text : QString();
  } else if (code == Editor) {
    if (mainWindow())
      for (const QString& f : args) mainWindow()->openEditor(f, 0, 1, true);
  } else if (code == Open) {
    if (QDStudio::studio()) QDStudio::studio()->open(args);
  }
}

void QDStToolMacro::macroError(const QString& message) {
  if (QDStMainWindow* w = mainWindow()) {
    w->messageViewer()->showTab(w->messagesConsole());
    w->messagesConsole()->append(message);
  }
}

// ---------------------------------------------------------------- tool box

QDStToolBoxDialog* QDStToolBoxDialog::instance() { return g_box; }

void QDStToolBoxDialog::initialize(QDRes* tree) {
  if (g_box) return;
  g_box = new QDStToolBoxDialog(mainWindow());
  g_box->loadDefaultTools(QDInstall::toolsDir(program()));
  if (tree && tree->toResGroup() && tree->toResGroup()->child())
    if (QDRes* tools = tree->toResGroup()->child()->search("TOOLS")) g_box->readTools(tools);
  if (QDStudio::studio()) QDStudio::studio()->addResProducer(g_box);
}

void QDStToolBoxDialog::destroy() {
  delete g_box;
  g_box = nullptr;
}

QDStToolBoxDialog::QDStToolBoxDialog(QWidget* parent, const char* name) : QDialog(parent) {
  setObjectName(QLatin1String(name ? name : "Toolbox"));
  setWindowTitle(tr("Toolbox"));
  setWindowIcon(QDStudio::productIcon());
  setFixedSize(400, 280);
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("Tools:"), this));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("ListBox"));
  left->addWidget(m_list, 1);
  m_description = new QLabel(QStringLiteral("\n\n\n"), this);
  m_description->setWordWrap(true);
  left->addWidget(m_description);
  row->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto* close = new QPushButton(tr("&Close"), this);
  auto* add = new QPushButton(QIcon(GETPIX(QStringLiteral("new_xpm"))), tr("Add..."), this);
  m_copy = new QPushButton(QIcon(GETPIX(QStringLiteral("copy_xpm"))), tr("Copy"), this);
  m_edit = new QPushButton(QIcon(GETPIX(QStringLiteral("edit_xpm"))), tr("Edit..."), this);
  m_remove = new QPushButton(QIcon(GETPIX(QStringLiteral("delete_xpm"))), tr("Remove"), this);
  auto* help = new QPushButton(tr("&Help"), this);
  for (QPushButton* b : {close, add, m_copy, m_edit, m_remove}) right->addWidget(b);
  right->addStretch();
  right->addWidget(help);
  row->addLayout(right);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, [] {
    if (QDStudio::studio()) QDStudio::studio()->savePref();
  });
  connect(add, &QPushButton::clicked, this, &QDStToolBoxDialog::add);
  connect(m_copy, &QPushButton::clicked, this, &QDStToolBoxDialog::copyto);
  connect(m_edit, &QPushButton::clicked, this, &QDStToolBoxDialog::edit);
  connect(m_remove, &QPushButton::clicked, this, &QDStToolBoxDialog::remove);
  connect(help, &QPushButton::clicked, this, &QDStToolBoxDialog::help);
  connect(m_list, &QListWidget::currentRowChanged, this, &QDStToolBoxDialog::select);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDStToolBoxDialog::edit);
  updateButtons();
}

QDStToolBoxDialog::~QDStToolBoxDialog() { qDeleteAll(m_tools); }

QDStTool* QDStToolBoxDialog::find(const QString& name) const {
  for (QDStTool* t : m_tools)
    if (t->name() == name) return t;
  return nullptr;
}

QDStTool* QDStToolBoxDialog::current() const {
  const int row = m_list->currentRow();
  return row >= 0 && row < m_tools.size() ? m_tools.at(row) : nullptr;
}

void QDStToolBoxDialog::setCurrent(QDStTool* tool) {
  m_list->setCurrentRow(int(m_tools.indexOf(tool)));
  select();
}

void QDStToolBoxDialog::appendTool(QDStTool* tool) {
  m_tools.append(tool);
  new QListWidgetItem(tool->icon(), tool->name(), m_list);
  updateButtons();
}

void QDStToolBoxDialog::replaceTool(QDStTool* old, QDStTool* replacement) {
  const int i = int(m_tools.indexOf(old));
  if (i < 0) {
    appendTool(replacement);
    return;
  }
  m_tools[i] = replacement;
  m_list->item(i)->setText(replacement->name());
  m_list->item(i)->setIcon(replacement->icon());
  delete old;
}

void QDStToolBoxDialog::loadDefaultTools(const QString& directory) {
  const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : files) {
    const int dot = int(f.fileName().indexOf(u'.'));
    if (dot < 0 || f.fileName().mid(dot + 1) != QLatin1String("tls")) continue;
    std::unique_ptr<QDRes> res(QDRes::read(f.absoluteFilePath()));
    QDRes* group = res ? res->search("tool") : nullptr;
    const ToolValues v = readTool(group, "edit");
    // A file that is not a tool description is skipped; the others still load.
    if (!v.valid) continue;
    appendTool(new QDStTool(v.name, v.comment, QDInstall::pixmapDir(program()) + QStringLiteral("/tool_grey.xpm"), v.trace,
                            v.vcs, false, v.inmenu, v.editor, v.autolaunch, v.filter, &v.actions));
  }
}

int QDStToolBoxDialog::readTools(QDRes* toolsGroup) {
  int read = 0;
  QDResGroup* g = toolsGroup ? toolsGroup->toResGroup() : nullptr;
  for (QDRes* e = g ? g->child() : nullptr; e; e = e->next()) {
    // Each entry stands alone: one that cannot be read is skipped, and the tools after it still load.
    const ToolValues v = readTool(e->isTag("tool") ? e : nullptr, "editor");
    if (!v.valid || v.name.isEmpty() || contains(v.name)) continue;
    appendTool(new QDStTool(v.name, v.comment, v.icon, v.trace, v.vcs, true, v.inmenu, v.editor, v.autolaunch, v.filter,
                            &v.actions));
    ++read;
  }
  updateButtons();
  return read;
}

QDRes* QDStToolBoxDialog::toResources(const QByteArray&) {
  QList<QDRes*> tools;
  for (QDStTool* t : m_tools) {
    if (!t->user()) continue;
    QList<QDRes*> actions;
    if (t->actions())
      for (const auto& [menu, command] : *t->actions()) {
        actions.append(new QDResString(QByteArray(), menu));
        actions.append(new QDResString(QByteArray(), command));
      }
    tools.append(new QDResGroup(
        "tool", chain({new QDResString("name", t->name()), new QDResString("comment", t->comment()),
                       new QDResString("icon", t->iconPath()), new QDResBoolean("trace", t->trace()),
                       new QDResBoolean("vcs", t->vcs()), new QDResBoolean("inmenu", t->inmenu()),
                       new QDResBoolean("editor", t->editor()), new QDResBoolean("autolaunch", t->autolaunch()),
                       new QDResString("filter", t->filter()), new QDResList("actions", chain(actions))})));
  }
  return new QDResGroup("TOOLS", chain(tools));
}

QString QDStToolBoxDialog::description() const { return m_description->text(); }

void QDStToolBoxDialog::select() {
  QDStTool* t = current();
  if (!t) {
    m_description->clear();
    updateButtons();
    return;
  }
  QString text = t->kind() == QDStTool::Vcs ? tr(" Configuration tool\n")
                 : t->kind() == QDStTool::Editor ? tr(" Editor tool\n")
                                                 : QStringLiteral("\n");
  text += t->user() ? QStringLiteral("\n\n") : tr(" Default tool: to change options do a copy of it.\n\n");
  const QString comment = t->comment().size() >= 49 ? t->comment().left(45) + QStringLiteral("...") : t->comment();
  text += QLatin1Char(' ') + comment;
  m_description->setText(text);
  if (t->trace() && t->outputPage() && mainWindow()) mainWindow()->messageViewer()->showTab(t->outputPage());
  updateButtons();
}

void QDStToolBoxDialog::updateButtons() {
  QDStTool* t = current();
  m_remove->setEnabled(t && t->user());
  m_edit->setEnabled(t != nullptr);
  m_copy->setEnabled(t != nullptr);
}

void QDStToolBoxDialog::add() {
  auto* tool = new QDStTool(QString(), QString(), QDInstall::pixmapDir(program()) + QStringLiteral("/tool.xpm"), true,
                            false, true, true, false, false, QString(), nullptr);
  appendTool(tool);
  setCurrent(tool);
  edit();
  if (m_lastResult != QDialog::Accepted) {
    const int i = int(m_tools.indexOf(tool));
    if (i >= 0) {
      if (tool->outputPage() && mainWindow()) mainWindow()->messageViewer()->removeOutputPage(tool->outputPage());
      m_tools.removeAt(i);
      delete m_list->takeItem(i);
      delete tool;
    }
  }
  updateButtons();
}

void QDStToolBoxDialog::copyto() {
  QDStTool* t = current();
  if (!t) return;
  QString name = t->name();
  for (int n = 1; contains(name); ++n) name = t->name() + QStringLiteral(" copy %1").arg(n);
  const QString icon = t->user() ? t->iconPath() : QDInstall::pixmapDir(program()) + QStringLiteral("/tool.xpm");
  auto* copy = new QDStTool(name, t->comment(), icon, t->trace(), t->vcs(), true, t->inmenu(), t->editor(),
                            t->autolaunch(), t->filter(), t->actions());
  appendTool(copy);
  setCurrent(copy);
}

void QDStToolBoxDialog::edit() {
  QDStTool* t = current();
  if (!t) return;
  QDStToolCustomDialog dialog(this, "ToolBox");
  dialog.setTool(t);
  m_lastResult = dialog.exec();
}

void QDStToolBoxDialog::help() {
  if (QDStudio::studio()) QDStudio::studio()->openLink(QStringLiteral("help://#generaltools"), 0, true);
}

void QDStToolBoxDialog::remove() {
  QDStTool* t = current();
  if (!t || !t->user()) return;
  if (t->outputPage() && mainWindow()) mainWindow()->messageViewer()->removeOutputPage(t->outputPage());
  const int i = int(m_tools.indexOf(t));
  m_tools.removeAt(i);
  delete m_list->takeItem(i);
  delete t;
  if (!m_tools.isEmpty()) m_list->setCurrentRow(qMin(i, int(m_tools.size()) - 1));
  select();
}

// ---------------------------------------------------------------- configuration dialog

QDStToolCustomDialog::QDStToolCustomDialog(QDStToolBoxDialog* box, const char* name) : QDialog(box), m_box(box) {
  setObjectName(QLatin1String(name ? name : "ToolCustom"));
  setModal(true);
  setWindowTitle(tr("Tool Configuration"));
  setWindowIcon(QDStudio::productIcon());
  resize(480, 360);
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  auto* general = new QWidget(m_tabs);
  auto* grid = new QGridLayout(general);
  grid->addWidget(new QLabel(tr("Name:"), general), 0, 0);
  m_name = new QLineEdit(general);
  grid->addWidget(m_name, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Comment:"), general), 1, 0);
  m_comment = new QLineEdit(general);
  grid->addWidget(m_comment, 1, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Files filter:"), general), 2, 0);
  m_filter = new QLineEdit(general);
  grid->addWidget(m_filter, 2, 1, 1, 2);
  auto* typeBox = new QGroupBox(tr("Tool Type"), general);
  auto* tl = new QVBoxLayout(typeBox);
  m_type = new QButtonGroup(this);
  const QString types[] = {tr("Change Management System"), tr("External Editor"), tr("Other")};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(types[i], typeBox);
    m_type->addButton(r, i);
    tl->addWidget(r);
  }
  grid->addWidget(typeBox, 3, 0, 1, 2);
  m_editorBox = new QGroupBox(tr("External Editor"), general);
  auto* el = new QVBoxLayout(m_editorBox);
  m_auto = new QCheckBox(tr("Automatic Launch"), m_editorBox);
  el->addWidget(m_auto);
  grid->addWidget(m_editorBox, 3, 2);
  m_inmenu = new QCheckBox(tr("Add to \"Tools\" menu "), general);
  grid->addWidget(m_inmenu, 4, 0, 1, 3);
  m_trace = new QCheckBox(tr("Send messages to custom tab"), general);
  grid->addWidget(m_trace, 5, 0, 1, 3);
  m_iconLabel = new QLabel(general);
  m_iconLabel->setFixedSize(32, 32);
  grid->addWidget(m_iconLabel, 6, 0);
  m_iconButton = new QPushButton(tr("Icon..."), general);
  grid->addWidget(m_iconButton, 6, 1);
  m_tabs->addTab(general, tr("General"));
  auto* actionsPage = new QWidget(m_tabs);
  auto* al = new QVBoxLayout(actionsPage);
  al->addWidget(new QLabel(tr("Tool Commands:"), actionsPage));
  m_table = new QTableWidget(0, 2, actionsPage);
  m_table->setHorizontalHeaderLabels({tr("Menu Text"), tr("Command Line")});
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setColumnWidth(0, 100);
  al->addWidget(m_table);
  auto* ab = new QHBoxLayout;
  m_addRow = new QPushButton(QIcon(GETPIX(QStringLiteral("new_xpm"))), tr("Add"), actionsPage);
  m_removeRow = new QPushButton(QIcon(GETPIX(QStringLiteral("delete_xpm"))), tr("Remove"), actionsPage);
  ab->addWidget(m_addRow);
  ab->addWidget(m_removeRow);
  ab->addStretch();
  al->addLayout(ab);
  m_tabs->addTab(actionsPage, tr("Actions"));
  layout->addWidget(m_tabs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  auto* help = new QPushButton(tr("&Help"), this);
  for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDStToolCustomDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDStToolCustomDialog::reject);
  connect(help, &QPushButton::clicked, this, &QDStToolCustomDialog::help);
  connect(m_iconButton, &QPushButton::clicked, this, &QDStToolCustomDialog::searchIcon);
  connect(m_addRow, &QPushButton::clicked, this, &QDStToolCustomDialog::addCommand);
  connect(m_removeRow, &QPushButton::clicked, this, &QDStToolCustomDialog::removeCommand);
  connect(m_type, &QButtonGroup::idClicked, this, &QDStToolCustomDialog::toolTypeChange);
}

void QDStToolCustomDialog::setTool(QDStTool* tool) {
  m_tool = tool;
  const bool user = tool->user();
  for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_comment, m_filter, m_auto, m_inmenu, m_trace,
                                                    m_iconButton, m_table, m_addRow, m_removeRow})
    w->setEnabled(user);
  for (QAbstractButton* b : m_type->buttons()) b->setEnabled(user);
  m_name->setText(tool->name());
  m_comment->setText(tool->comment());
  m_iconPath = tool->iconPath();
  m_iconLabel->setPixmap(tool->icon().pixmap(22, 22));
  const int type = tool->kind();
  m_type->button(type)->setChecked(true);
  toolTypeChange(type);
  m_inmenu->setChecked(tool->inmenu());
  m_trace->setChecked(tool->trace());
  m_auto->setChecked(tool->autolaunch());
  m_filter->setText(tool->filter());
  m_table->setRowCount(0);
  if (tool->actions())
    for (const auto& [menu, command] : *tool->actions()) {
      const int row = m_table->rowCount();
      m_table->insertRow(row);
      m_table->setItem(row, 0, new QTableWidgetItem(menu));
      m_table->setItem(row, 1, new QTableWidgetItem(command));
    }
  m_removeRow->setEnabled(user && m_table->rowCount() > 0);
  m_tabs->setCurrentIndex(0);
}

void QDStToolCustomDialog::toolTypeChange(int type) {
  m_editorBox->setEnabled(type == 1);
  if (type == 0 && m_table->rowCount() == 0)
    for (const QString& text : {tr("Add to Source Control"), tr("Check Out"), tr("Check In")}) {
      const int row = m_table->rowCount();
      m_table->insertRow(row);
      m_table->setItem(row, 0, new QTableWidgetItem(text));
      m_table->setItem(row, 1, new QTableWidgetItem(QString()));
    }
}

void QDStToolCustomDialog::searchIcon() {
  const QString dir = QDInstall::pixmapDir(program());
  const QString file = QFileDialog::getOpenFileName(this, tr("Choose an Icon"), dir, QStringLiteral("*.xpm;;*.png"));
  m_iconPath = file.isEmpty() ? dir + QStringLiteral("/tool.xpm") : QDir::toNativeSeparators(file);
  m_iconLabel->setPixmap(toolIcon(m_iconPath).pixmap(22, 22));
}

void QDStToolCustomDialog::addCommand() {
  const int row = m_table->rowCount();
  m_table->insertRow(row);
  m_table->setItem(row, 0, new QTableWidgetItem);
  m_table->setItem(row, 1, new QTableWidgetItem);
  m_table->setCurrentCell(row, 0);
  m_removeRow->setEnabled(true);
}

void QDStToolCustomDialog::removeCommand() {
  if (m_table->currentRow() >= 0) m_table->removeRow(m_table->currentRow());
  m_removeRow->setEnabled(m_table->rowCount() > 0);
}

void QDStToolCustomDialog::help() {
  if (QDStudio::studio()) QDStudio::studio()->openLink(QStringLiteral("help://#customtools"), 0, true);
}

bool QDStToolCustomDialog::refuse(const QString& text) {
  m_warning = text;
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    QMessageBox::warning(this, QDStudio::productName(), text);
  return false;
}

void QDStToolCustomDialog::reject() { QDialog::reject(); }

void QDStToolCustomDialog::accept() {
  m_warning.clear();
  if (!m_tool || !m_tool->user()) {
    QDialog::accept();
    return;
  }
  const QString name = m_name->text();
  const int type = m_type->checkedId();
  if (name.isEmpty()) {
    refuse(tr("Please enter a name."));
    return;
  }
  if (m_auto->isChecked() && m_filter->text().isEmpty()) {
    refuse(tr("Please enter a file filter."));
    return;
  }
  if (type == 1)
    for (const QString& part : m_filter->text().split(u';'))
      if (!part.startsWith(QLatin1String("*."))) {
        refuse(tr("the files filter is not correct."));
        return;
      }
  if (m_table->rowCount() == 0) {
    refuse(tr("Please add an action command."));
    return;
  }
  for (QDStTool* other : m_box->tools())
    if (other != m_tool && other->name() == name) {
      refuse(tr("%1 already exists. \nPlease use a different name.", "%1 is the name of the tool").arg(name));
      return;
    }
  auto cell = [this](int row, int column) {
    QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
  };
  QDStToolActions actions;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    if (cell(row, 0).isEmpty()) {
      m_table->setCurrentCell(row, 0);
      m_tabs->setCurrentIndex(1);
      refuse(tr("Please enter a command name."));
      return;
    }
    if (cell(row, 1).isEmpty()) {
      m_tabs->setCurrentIndex(1);
      refuse(tr("%1: Please enter a command line.", "%1 is the command line").arg(cell(row, 0)));
      return;
    }
    for (int later = row + 1; later < m_table->rowCount(); ++later)
      if (cell(later, 0) == cell(row, 0)) {
        m_table->setCurrentCell(later, 0);
        m_tabs->setCurrentIndex(1);
        refuse(tr("%1 already exists. \nPlease use a different command name.", "%1 is the command name").arg(cell(row, 0)));
        return;
      }
    actions.append({cell(row, 0), cell(row, 1)});
  }
  if (m_tool->outputPage() && mainWindow()) mainWindow()->messageViewer()->removeOutputPage(m_tool->outputPage());
  auto* tool = new QDStTool(name, m_comment->text(), m_iconPath, m_trace->isChecked(), type == 0, true,
                            m_inmenu->isChecked(), type == 1, m_auto->isChecked(), m_filter->text(), &actions);
  m_box->replaceTool(m_tool, tool);
  m_tool = tool;
  m_box->select();
  QDialog::accept();
}
