// The console adapter: the test-tool functions of the host, the selection
// dialog over a project's tree, and the reader of project files.
#include "kolvaneconsoleadapter.h"

#include "consoleadapter.h"

#include "../common/nodepath.h"

#include "toolkit/qdmessagebox.h"
#include "toolkit/qdres.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <cerrno>

extern char** environ;

QString kolvaneAdapterString(int id) {
  switch (id) {
    case 1001: return QStringLiteral("shelladapter.bmp");
    case 1002: return QStringLiteral(".");
    case 1003: return QStringLiteral("studio");
    case 2001: return QStringLiteral("Script properties are not required for Kolvane scripts.");
    case 2002: return QStringLiteral("The initial directory may not be specified using UNC format.");
    case 2003: return QStringLiteral("Unable to read the specified project file.");
    case 2004: return QStringLiteral("You must specify a Kolvane project.");
  }
  return QString();
}

namespace {

// Message boxes wait for an answer only where someone can see them.
bool interactive() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void message(QWidget* parent, int id) {
  QDMessageBox::information(parent, interactive(), QStringLiteral("Halcyra Kolvane"), kolvaneAdapterString(id));
}

// The host is a plain program: the adapter brings the Qt application its dialogs need.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "KolvaneConsoleAdapter";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void copyOut(char* buffer, const QString& text) {
  if (!buffer) return;
  std::snprintf(buffer, TT_BUFFER_SIZE, "%s", text.toLocal8Bit().constData());
}

QString decoded(QString text) {
  return text.replace(QLatin1String("#comma#"), QLatin1String(","))
      .replace(QLatin1String("&lt;"), QLatin1String("<"))
      .replace(QLatin1String("&gt;"), QLatin1String(">"));
}

// The name in the first "data" element found down the first children.
QString nodeName(const QDomElement& element) {
  QDomElement e = element;
  while (!e.isNull() && e.tagName() != QLatin1String("data")) e = e.firstChildElement();
  if (e.isNull()) return QString();
  return decoded(e.firstChildElement(QStringLiteral("name")).text());
}

std::unique_ptr<KolvaneTreeNode> makeNode(int kind, const QString& name) {
  auto node = std::make_unique<KolvaneTreeNode>();
  node->kind = kind;
  node->name = name;
  return node;
}

void addXmlChildren(KolvaneTreeNode& parent, const QDomElement& element, const QString& projectDir,
                    std::set<QString>* read) {
  const QDomElement children = element.elementsByTagName(QStringLiteral("group_child")).item(0).toElement();
  for (QDomElement e = children.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString name = nodeName(e);
    if (name.isEmpty()) break;
    const QString tag = e.tagName();
    if (tag == QLatin1String("sub_project")) {
      if (e.firstChildElement(QStringLiteral("unload")).text() == QLatin1String("true")) continue;
      QString file = decoded(e.firstChildElement(QStringLiteral("project_file")).text());
      if (QFileInfo(file).isRelative()) file = projectDir + u'/' + file;
      KolvaneProjectReader reader(file, read);
      if (std::unique_ptr<KolvaneTreeNode> sub = reader.load()) {
        sub->kind = KolvaneTreeNode::SubProject;
        parent.children.push_back(std::move(sub));
      }
    } else if (tag == QLatin1String("group")) {
      auto group = makeNode(KolvaneTreeNode::Group, name);
      addXmlChildren(*group, e, projectDir, read);
      parent.children.push_back(std::move(group));
    } else {
      static const struct {
        const char* tag;
        int kind;
      } kinds[] = {{"unit_testing", KolvaneTreeNode::UnitTesting},
                   {"object_testing", KolvaneTreeNode::ObjectTesting},
                   {"system_testing", KolvaneTreeNode::SystemTesting},
                   {"java_testing", KolvaneTreeNode::JavaTesting},
                   {"application", KolvaneTreeNode::Application}};
      for (const auto& k : kinds)
        if (tag == QLatin1String(k.tag)) parent.children.push_back(makeNode(k.kind, name));
    }
  }
}

QString stringEntry(QDRes* group, const char* tag) {
  QDRes* e = group ? group->search(tag) : nullptr;
  return e && e->toResString() ? e->toResString()->value() : QString();
}

// The "node" entries of a workspace group, read until one lacks its type or name.
void addWorkspaceNodes(KolvaneTreeNode& parent, QDResGroup* group) {
  for (QDRes* e = group->child(); e; e = e->next()) {
    if (!e->isTag("node")) continue;
    QDResGroup* node = e->toResGroup();
    if (!node || !node->child()) break;
    const QString type = stringEntry(node->child(), "type");
    const QString name = stringEntry(node->child(), "name");
    if (type.isNull() || name.isNull()) break;
    if (type == QLatin1String("QDStNodeGroup")) {
      auto g = makeNode(KolvaneTreeNode::Group, name);
      addWorkspaceNodes(*g, node);
      parent.children.push_back(std::move(g));
    } else if (type == QLatin1String("QDStNodeUnitTesting")) {
      parent.children.push_back(makeNode(KolvaneTreeNode::UnitTesting, name));
    } else if (type == QLatin1String("QDStNodeObjectTesting")) {
      parent.children.push_back(makeNode(KolvaneTreeNode::ObjectTesting, name));
    } else if (type == QLatin1String("QDStNodeSystemTesting")) {
      parent.children.push_back(makeNode(KolvaneTreeNode::SystemTesting, name));
    }
  }
}

}  // namespace

QString KolvaneTreeNode::dump() const {
  QString out = QString::number(kind) + u':' + name;
  if (children.empty()) return out;
  QStringList parts;
  for (const auto& c : children) parts.append(c->dump());
  return out + u'(' + parts.join(u',') + u')';
}

KolvaneProjectReader::KolvaneProjectReader(const QString& path, std::set<QString>* read)
    : m_path(path), m_read(read ? read : &m_ownSet) {}

std::unique_ptr<KolvaneTreeNode> KolvaneProjectReader::load() {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    m_error = Unreadable;
    return nullptr;
  }
  // A project met again through its sub-projects is not read twice.
  const QString key = QFileInfo(m_path).canonicalFilePath();
  if (!m_read->insert(key).second) return nullptr;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.contains(QLatin1String("<!DOCTYPE project"))) {
      file.close();
      return loadXml();
    }
    if (line.contains(QLatin1String("PROJECT = ")) || line.contains(QLatin1String("WORKSPACE = "))) {
      file.close();
      return loadResourceForm();
    }
  }
  m_error = NotAProject;
  return nullptr;
}

std::unique_ptr<KolvaneTreeNode> KolvaneProjectReader::loadXml() {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_error = Unreadable;
    return nullptr;
  }
  QDomDocument doc;
  if (!doc.setContent(&file)) {
    m_error = NotAProject;
    return nullptr;
  }
  const QDomElement top = doc.documentElement();
  const QString name = nodeName(top);
  if (name.isEmpty()) {
    m_error = NotAProject;
    return nullptr;
  }
  auto root = makeNode(KolvaneTreeNode::Project, name);
  addXmlChildren(*root, top.firstChildElement(), QFileInfo(m_path).absolutePath(), m_read);
  return root;
}

std::unique_ptr<KolvaneTreeNode> KolvaneProjectReader::loadResourceForm() {
  std::unique_ptr<QDRes> tree(QDRes::read(m_path));
  if (!tree) {
    m_error = Unreadable;
    return nullptr;
  }
  QDResGroup* project = tree->search("PROJECT") ? tree->search("PROJECT")->toResGroup() : nullptr;
  const QString name = project ? stringEntry(project->child(), "name") : QString();
  if (name.isNull()) {
    m_error = NotAProject;
    return nullptr;
  }
  auto root = makeNode(KolvaneTreeNode::Project, name);
  const QFileInfo info(m_path);
  QDir dir = info.absoluteDir();
  if (!dir.isReadable()) {
    m_error = DirectoryUnlisted;
    return nullptr;
  }
  for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    std::unique_ptr<QDRes> ws(QDRes::read(dir.filePath(entry + u'/' + entry + QStringLiteral(".kvw"))));
    QDRes* found = ws ? ws->search("WORKSPACE") : nullptr;
    QDResGroup* group = found ? found->toResGroup() : nullptr;
    if (!group) continue;
    const QString owner = stringEntry(group->child(), "project");
    const QString wsName = stringEntry(group->child(), "name");
    if (owner.isNull() || wsName.isNull() || QFileInfo(owner).fileName() != info.fileName()) continue;
    auto workspace = makeNode(KolvaneTreeNode::Workspace, wsName);
    addWorkspaceNodes(*workspace, group);
    root->children.push_back(std::move(workspace));
  }
  return root;
}

// ---- the dialog

KolvaneSelectDialog::KolvaneSelectDialog(QWidget* parent, bool editable) : QDialog(parent) {
  setObjectName(QStringLiteral("KolvaneSelectDialog"));
  setWindowTitle(QStringLiteral("Halcyra Kolvane Test Selection"));
  auto* layout = new QGridLayout(this);
  auto* projectLabel = new QLabel(QStringLiteral("Select a Kolvane &Project:"), this);
  m_edit = new QLineEdit(this);
  m_edit->setMaxLength(256);
  m_edit->setReadOnly(!editable);
  projectLabel->setBuddy(m_edit);
  auto* browseButton = new QPushButton(QStringLiteral("Bro&wse..."), this);
  auto* openButton = new QPushButton(QStringLiteral("O&pen"), this);
  openButton->setObjectName(QStringLiteral("open"));
  auto* nodeLabel = new QLabel(QStringLiteral("Select a Test Node or Group Node:"), this);
  m_tree = new QTreeWidget(this);
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_tree->setItemsExpandable(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(projectLabel, 0, 0, 1, 3);
  layout->addWidget(m_edit, 1, 0);
  layout->addWidget(browseButton, 1, 1);
  layout->addWidget(openButton, 1, 2);
  layout->addWidget(nodeLabel, 2, 0, 1, 3);
  layout->addWidget(m_tree, 3, 0, 1, 3);
  layout->addWidget(buttons, 4, 0, 1, 3);
  connect(browseButton, &QPushButton::clicked, this, &KolvaneSelectDialog::browse);
  connect(openButton, &QPushButton::clicked, this, &KolvaneSelectDialog::openProject);
  connect(buttons, &QDialogButtonBox::accepted, this, &KolvaneSelectDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &KolvaneSelectDialog::reject);
  resize(460, 400);
}

KolvaneSelectDialog::~KolvaneSelectDialog() = default;

void KolvaneSelectDialog::browse() {
  QFileDialog dialog(this, QString(), QString(), QStringLiteral("Kolvane Projects (*.kvp);;All Files (*)"));
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    m_edit->setText(dialog.selectedFiles().first());
}

bool KolvaneSelectDialog::openProject() {
  if (m_edit->text().isEmpty()) return false;
  KolvaneProjectReader reader(m_edit->text());
  std::unique_ptr<KolvaneTreeNode> tree = reader.load();
  if (!tree) {
    message(this, 2003);
    return false;
  }
  auto* root = new QTreeWidgetItem(m_tree, QStringList{tree->name});
  for (const auto& child : tree->children) addNodes(root, *child);
  root->setExpanded(true);
  m_loaded.push_back(std::move(tree));
  return true;
}

void KolvaneSelectDialog::addNodes(QTreeWidgetItem* parent, const KolvaneTreeNode& node) {
  if (node.kind == KolvaneTreeNode::Application) return;
  auto* item = new QTreeWidgetItem(parent, QStringList{node.name});
  for (const auto& child : node.children) addNodes(item, *child);
  item->setExpanded(true);
}

void KolvaneSelectDialog::accept() {
  m_projectPath = m_edit->text();
  m_nodePath.clear();
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item && item->parent()) {
    QStringList names;
    for (QTreeWidgetItem* i = item; i->parent(); i = i->parent()) names.prepend(i->text(0));
    m_nodePath = QString::fromStdString(kolvane_quote_node_path(names.join(kolvaneAdapterString(1002)).toStdString()));
  }
  QDialog::accept();
}

// ---- the host's functions

extern "C" {

int TTConnect(void*, void*, void*, void*, char* out) {
  const QUuid id = QUuid::createUuid();
  if (out)
    std::snprintf(out, TT_BUFFER_SIZE, "%08x-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", id.data1, id.data2, id.data3,
                  id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6],
                  id.data4[7]);
  return 0;
}

int TTDisconnect(void) { return 0; }
int TTEditGeneral(void) { return 0; }
int TTNew(void) { return 0; }
int TTRecord(void) { return 0; }

int TTGetName(void*, const char* scriptName, char* out) {
  if (scriptName && out) std::snprintf(out, TT_BUFFER_SIZE, "%s", scriptName);
  return 0;
}

int TTGetIsFunctionSupported(void*, void*, int function, int* flag) {
  if (flag) *flag = (function >= 1 && function <= 6) || function == 8 || function == 9 ? 1 : 0;
  return 0;
}

int TTGetIcon(void*, char* out) {
  Dl_info info{};
  QString dir;
  if (dladdr(reinterpret_cast<void*>(&TTGetIcon), &info) && info.dli_fname)
    dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/';
  copyOut(out, dir + kolvaneAdapterString(1001));
  return 0;
}

int TTShowProperties(void) {
  ensureApplication();
  message(nullptr, 2001);
  return 0;
}

int TTSelect(void*, char* scriptName, char* scriptName2, TTOptionRecord** records, int* count, void*, void* parent) {
  ensureApplication();
  KolvaneSelectDialog dialog(static_cast<QWidget*>(parent), true);
  if (dialog.exec() != QDialog::Accepted) return 0;
  const QString project = dialog.projectPath();
  if (project.isEmpty()) {
    message(&dialog, 2004);
    return 0;
  }
  const QString node = dialog.nodePath();
  auto* out = static_cast<TTOptionRecord*>(std::calloc(2, sizeof(TTOptionRecord)));
  if (!out || !records || !count) {
    std::free(out);
    return 0;
  }
  std::snprintf(out[0].name, TT_BUFFER_SIZE, "%s", "Project Name");
  copyOut(out[0].value, project);
  std::snprintf(out[1].name, TT_BUFFER_SIZE, "%s", "Test Node");
  copyOut(out[1].value, node);
  *records = out;
  *count = 2;
  const QString script = node.isEmpty() ? QFileInfo(project).completeBaseName() : node;
  copyOut(scriptName, script);
  copyOut(scriptName2, script);
  return 0;
}

int TTEdit(void*, void*, void*, TTOptionRecord** records, int* count) {
  if (!records || !*records || !count) return 5;
  const char* project = nullptr;
  for (int i = 0; i < *count && !project; ++i)
    if (std::strncmp((*records)[i].name, "Project Name", TT_BUFFER_SIZE) == 0) project = (*records)[i].value;
  if (!project) return 5;
  const char* install = std::getenv("KOLVANEDIR");
  if (!install || !*install) return 5;
  std::string studio = std::string(install);
  while (studio.size() > 1 && studio.back() == '/') studio.pop_back();
  studio += "/bin/" + kolvaneAdapterString(1003).toStdString();
  std::string projectArg(project, strnlen(project, TT_BUFFER_SIZE));
  char* argv[] = {studio.data(), projectArg.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 5;
  // The studio is not waited for; a thread of its own reaps it when it ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // extern "C"
