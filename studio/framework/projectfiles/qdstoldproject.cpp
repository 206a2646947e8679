// Old resource-format projects and workspaces.
#include "projectfiles/qdstoldproject.h"

#include "project/qdsttrace.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstnodegroup.h"
#include "project/qdstproject.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdstsubproject.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const bool g_registered = [] {
  auto group = [](QDRes* g, QDStData* p, QDStData* a) -> QDStData* { return new QDStNodeGroup(g, p, a); };
  QDStDataFactory::registerResourceCreator(QStringLiteral("Group"), group);
  QDStDataFactory::registerResourceCreator(QStringLiteral("QDStNodeGroup"), group);
  auto folder = [](QDRes* g, QDStData* p, QDStData* a) -> QDStData* { return new QDStFolder(g, p, a); };
  QDStDataFactory::registerResourceCreator(QStringLiteral("QDStFolder"), folder);
  auto file = [](QDRes* g, QDStData* p, QDStData* a) -> QDStData* { return new QDStFile(g, p, a); };
  QDStDataFactory::registerResourceCreator(QStringLiteral("QDStFile"), file);
  return true;
}();

// Old names of the node kinds: each reads as the kind of its new name.
const QMap<QString, QString>& aliases() {
  static const QMap<QString, QString> map = {{"Hexorin", "QDStNodeObjectTesting"},
                                             {"Tracer", "QDStNodeApplication"},
                                             {"Source", "QDStNodeSource"},
                                             {"TestScript", "QDStNodeTestScript"},
                                             {"User", "QDStNodeUser"}};
  return map;
}

QDRes* find(QDRes* first, const char* path) { return first ? first->search(path, '.') : nullptr; }

QString stringOf(QDRes* first, const char* path) {
  QDRes* e = find(first, path);
  return e && e->toResString() ? e->toResString()->value() : QString();
}

std::unique_ptr<QDRes> parse(const QString& file) {
  QDRes::setErrorHandler([](const QString&, int, int, const QString&) {});
  std::unique_ptr<QDRes> tree(QDRes::read(file, false));
  QDRes::setErrorHandler(nullptr);
  return tree;
}

}  // namespace

void QDStOldProjectReader::read(QDRes* tree) {
  if (QDRes* p = find(tree, "PROJECT"); p && p->toResGroup())
    initWithProject(p);
  else if (QDRes* w = find(tree, "WORKSPACE"); w && w->toResGroup())
    initWithWorkspace(w);
}

bool QDStOldProjectReader::readInitialConfigurations(QDRes* projectGroup) {
  QDRes* confs = find(projectGroup->toResGroup()->child(), "ROOT.configurations");
  if (!confs || !confs->toResGroup()) return false;
  for (QDRes* c = confs->toResGroup()->child(); c; c = c->next()) {
    if (!c->toResGroup()) continue;
    auto* conf = new QDStConfiguration(QString(), m_project);
    conf->init();
    conf->init(c);
    m_project->setInitialConfiguration(conf->name(), conf);
  }
  return true;
}

void QDStOldProjectReader::initWithProject(QDRes* group) {
  m_project->QDStData::init(group);
  m_project->QDStNode::init(group);
  m_project->setRenameable(true);
  m_project->setName(QFileInfo(m_project->filename()).completeBaseName());
  m_project->setRenameable(false);
  readInitialConfigurations(group);
  const QStringList names = m_project->initialConfigurationNames();
  if (!names.isEmpty()) m_project->setCurrentConfiguration(names.first());
  const QDir dir(m_project->directory());
  for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    const QString candidate = dir.filePath(e + u'/' + e + QStringLiteral(".kvw"));
    if (!QFileInfo(candidate).isReadable() || !isAWorkspaceForThisProject(candidate)) continue;
    auto* sub = new QDStSubProject(candidate, m_project, nullptr);
    m_project->addChild(sub, nullptr);
    for (const QString& n : names)
      if (QDStConfiguration* theirs = sub->initialConfiguration(n))
        *theirs = *m_project->initialConfiguration(n);
  }
}

bool QDStOldProjectReader::isAWorkspaceForThisProject(const QString& workspace) const {
  std::unique_ptr<QDRes> tree = parse(workspace);
  QDRes* w = find(tree.get(), "WORKSPACE");
  if (!w || !w->toResGroup()) return false;
  QString project = stringOf(w->toResGroup()->child(), "project");
  project.replace(u'\\', u'/');
  return !project.isNull() && project.section(u'/', -1) == m_project->filename();
}

void QDStOldProjectReader::initWithWorkspace(QDRes* group) {
  QDRes* first = group->toResGroup()->child();
  QStringList files;
  if (QDRes* f = find(first, "files"); f && f->toResGroup())
    for (QDRes* e = f->toResGroup()->child(); e; e = e->next())
      if (e->toResString()) files.append(e->toResString()->value());
  const QString fileBase = m_project->name();
  m_project->QDStData::init(group);
  m_project->QDStNode::init(group);
  m_project->setRenameable(true);
  m_project->setName(fileBase);
  m_project->setRenameable(false);
  QString projectFile = stringOf(first, "project");
  projectFile.replace(u'\\', u'/');
  std::unique_ptr<QDRes> tree = projectFile.isEmpty() ? nullptr : parse(m_project->directory() + u'/' + projectFile);
  QDRes* p = find(tree.get(), "PROJECT");
  if (!p || !p->toResGroup() || !readInitialConfigurations(p))
    for (const QString& n : m_project->configurations())
      m_project->setInitialConfiguration(n, m_project->newInitialConfiguration(n));
  initChilds(m_project, group);
  if (QDStRootFolder* root = m_project->createObjectView()) root->addFiles(files, true);
}

void QDStOldProjectReader::initChilds(QDStData* parent, QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  QDStData* after = nullptr;
  for (QDRes* e = g ? g->child() : nullptr; e; e = e->next()) {
    if (!e->isTag("node") || !e->toResGroup()) continue;
    QDRes* inner = e->toResGroup()->child();
    QDRes* type = find(inner, "type");
    QDRes* name = find(inner, "name");
    if (!type || !type->toResString() || !name || !name->toResString()) return;
    QString kind = type->toResString()->value();
    kind = aliases().value(kind, kind);
    QDStData* item = nullptr;
    QDStRootFolder* root = m_project->createObjectView();
    if (kind == QLatin1String("QDStGlobalFolder"))
      item = root;
    else if (kind == QLatin1String("QDStSourceFolder"))
      item = root->sourceFolder();
    else if (kind == QLatin1String("QDStScriptFolder"))
      item = root->scriptFolder();
    else
      item = QDStDataFactory::createFromResource(kind, e, kind == QLatin1String("QDStFolder") ||
                                                                  kind == QLatin1String("QDStFile")
                                                              ? (parent->inherits("QDStFolder") ? parent : root)
                                                              : parent,
                                                 after);
    if (!item) {
      qCWarning(lcModelTrace, "UNKNOWN NODE %s (type = %s) in resource file", qPrintable(name->toResString()->value()),
               qPrintable(type->toResString()->value()));
      continue;
    }
    if (item->parent() == parent) after = item;
    initChilds(item, e);
  }
}
