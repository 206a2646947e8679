// projtool: a project handled without the studio, the way the studio
// handles it, over the installation KOLVANEDIR names.
//
//   projtool dump FILE                 the node tree, configurations and file tree
//   projtool save FILE [NEWFILE]       loads and saves (under a new name when given)
//   projtool env FILE NODE [OUT]       the environment file of a node ("A.B" path
//                                      below the project; "." for the project)
//   projtool ports [DIR...]            the target packages found (the install's by default)
//   projtool configure FILE NAME PORT  adds a configuration taking a target package
//   projtool tags FILE                 tags every file of the project with the
//                                      installation's tagging script
//   projtool add FILE PATH...          adds files to the project's file tree
//   projtool node FILE PARENT KIND NAME  adds a node of a kind ("group",
//                                      "unit_testing" ...) under a node
//   projtool refs FILE NODE PATH...    adds files to a node, as its reference nodes
//   projtool subproject FILE SUBFILE   adds the project of SUBFILE as a sub-project
//
// Exit status: 0 done, 1 bad command line, 2 the project or a port could not
// be read, 3 a file could not be written.
#include "headless_studio.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdata.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdsttargetpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}

int usage() {
  std::fprintf(stderr,
               "usage: projtool dump FILE | save FILE [NEWFILE] | env FILE NODE [OUT] | ports [DIR...]"
               " | configure FILE NAME PORT | tags FILE | add FILE PATH... | node FILE PARENT KIND NAME"
               " | refs FILE NODE PATH... | subproject FILE SUBFILE\n");
  return 1;
}

void dumpItem(QDStData* item, int level) {
  const QString indent(level * 2, u' ');
  out() << indent << item->metaObject()->className() << ' ' << item->name();
  if (auto* tag = qobject_cast<QDStATag*>(item)) {
    if (!tag->inherits("QDStFile")) out() << " line " << tag->line() << " qualifier " << tag->qualifier();
    if (!tag->signature().isEmpty()) out() << " signature " << tag->signature();
    if (auto* f = qobject_cast<QDStFile*>(item)) {
      out() << " key " << f->fileKey();
      if (!f->dependencies().isEmpty()) out() << " dependencies " << f->dependencies().join(u',');
    }
  }
  if (QDStNode* node = QDStNode::toNode(item)) {
    out() << " [" << node->configurations().join(u',') << ']';
    if (!node->currentConfigurationName().isEmpty()) out() << " current " << node->currentConfigurationName();
  }
  out() << '\n';
  for (QDStData* c = item->child(); c; c = c->next()) dumpItem(c, level + 1);
}

QDStProject* load(const QString& file) {
  if (!QFile::exists(file)) {
    std::fprintf(stderr, "projtool: %s: no such project file\n", qPrintable(file));
    return nullptr;
  }
  auto* project = new QDStProject(file);
  if (!project->isOpen()) {
    delete project;
    return nullptr;
  }
  return project;
}

int dump(const QString& file) {
  QDStProject* project = load(file);
  if (!project) return 2;
  dumpItem(project, 0);
  for (const QString& n : project->initialConfigurationNames()) {
    QDStConfiguration* c = project->initialConfiguration(n);
    out() << "configuration " << n << ": targetPath " << c->property(QStringLiteral("targetPath")).toString()
          << " language " << c->property(QStringLiteral("sourceLanguage")).toString() << '\n';
  }
  if (project->rootFolder()) dumpItem(project->rootFolder(), 0);
  delete project;
  return 0;
}

int save(const QString& file, const QString& newFile) {
  QDStProject* project = load(file);
  if (!project) return 2;
  bool ok;
  if (newFile.isEmpty()) {
    ok = project->saveProject();
  } else {
    project->saveAs(newFile);
    ok = !project->isModified();
  }
  delete project;
  return ok ? 0 : 3;
}

int env(const QString& file, const QString& nodePath, const QString& output) {
  QDStProject* project = load(file);
  if (!project) return 2;
  QDStData* item = nodePath == QLatin1String(".") ? project : project->findNode(nodePath);
  if (!item) {
    std::fprintf(stderr, "projtool: %s: no node %s\n", qPrintable(file), qPrintable(nodePath));
    delete project;
    return 1;
  }
  QString text;
  {
    QTextStream s(&text);
    item->generateEnv(s);
    s << "\n1;\n";
  }
  int status = 0;
  if (output.isEmpty()) {
    out() << text;
  } else {
    QSaveFile f(output);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
      std::fprintf(stderr, "projtool: %s: cannot write\n", qPrintable(output));
      status = 3;
    }
  }
  if (QDStPerlGen::lastGenerationFailed()) status = status ? status : 2;
  delete project;
  return status;
}

int ports(const QStringList& dirs) {
  QDStTargetPackageList list(dirs);
  for (QDStTargetPackage* p : list)
    out() << p->path() << ' ' << p->iniFileName() << " name " << p->name() << " language " << p->language()
          << " modes 0x" << QString::number(p->rtaMode(), 16) << " in " << p->fullPath() << '\n';
  return list.isEmpty() || !list.errors().isEmpty() ? 2 : 0;
}

int configure(const QString& file, const QString& name, const QString& port) {
  QDStProject* project = QFile::exists(file) ? load(file) : new QDStProject(file);
  if (!project) return 2;
  QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
  QDStTargetPackage* package = installed ? installed->targetPackage(port) : nullptr;
  if (!package) {
    std::fprintf(stderr, "projtool: no installed target package %s\n", qPrintable(port));
    delete project;
    return 2;
  }
  project->addConfiguration(name);
  if (QDStConfiguration* root = project->initialConfiguration(name)) {
    root->init(package);
    root->setProperty(QStringLiteral("executionFlag"), root->languageType() == 4 ? 0x23F : 0x5E3F);
  }
  if (project->currentConfigurationName().isEmpty()) project->changeCurrentConfiguration(name);
  const bool ok = project->saveProject();
  delete project;
  return ok ? 0 : 3;
}

int tags(const QString& file) {
  QDStProject* project = load(file);
  if (!project) return 2;
  QEventLoop loop;
  QObject::connect(project->rootFolder(), &QDStFolder::taggingTerminated, &loop, &QEventLoop::quit);
  project->taggingInformation();
  if (QDStFolder::taggingInProgress()) loop.exec();
  const bool ok = project->saveProject();
  delete project;
  return ok ? 0 : 3;
}

// Loads the project, changes it and saves it.
template <typename Change>
int edit(const QString& file, Change change) {
  QDStProject* project = load(file);
  if (!project) return 2;
  const int status = change(project);
  const bool ok = status == 0 && project->saveProject();
  delete project;
  return status ? status : ok ? 0 : 3;
}

QDStData* nodeAt(QDStProject* project, const QString& path) {
  QDStData* item = path == QLatin1String(".") ? project : project->findNode(path);
  if (!item) std::fprintf(stderr, "projtool: no node %s\n", qPrintable(path));
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return usage();
  const QString command = args.takeFirst();
  HeadlessStudio studio;
  QDStProject::setModeBatch(true);
  QDStData::initialize(&studio, nullptr);
  // Batch runs analyse files only when asked.
  QDStData::preferences()->setAutoTag(false);
  if (command == QLatin1String("ports")) return ports(args);
  QDStTargetPackage::initialize(&studio, nullptr);
  if (!QDStConfiguration::initialize(&studio, nullptr)) {
    std::fprintf(stderr, "projtool: the settings definitions %s do not load\n",
                 qPrintable(QDStConfiguration::definitionsFile()));
    return 2;
  }
  if (command == QLatin1String("dump") && args.size() == 1) return dump(args[0]);
  if (command == QLatin1String("save") && (args.size() == 1 || args.size() == 2)) return save(args[0], args.value(1));
  if (command == QLatin1String("env") && (args.size() == 2 || args.size() == 3)) return env(args[0], args[1], args.value(2));
  if (command == QLatin1String("configure") && args.size() == 3) return configure(args[0], args[1], args[2]);
  if (command == QLatin1String("tags") && args.size() == 1) return tags(args[0]);
  if (command == QLatin1String("add") && args.size() >= 2)
    return edit(args[0], [&](QDStProject* p) { return p->addFiles(args.mid(1)).size() == args.size() - 1 ? 0 : 2; });
  if (command == QLatin1String("node") && args.size() == 4)
    return edit(args[0], [&](QDStProject* p) {
      QDStData* parent = nodeAt(p, args[1]);
      QDStDataFactory::NodeMaker make = QDStDataFactory::nodeMaker(args[2]);
      if (!parent || !make) return parent ? (std::fprintf(stderr, "projtool: no node kind %s\n", qPrintable(args[2])), 1) : 1;
      QDStData* node = make(args[3], parent, parent->last());
      parent->addChild(node, node->previous());
      return 0;
    });
  if (command == QLatin1String("refs") && args.size() >= 3)
    return edit(args[0], [&](QDStProject* p) {
      QDStNode* node = QDStNode::toNode(nodeAt(p, args[1]));
      if (!node) return 1;
      return node->addFiles(args.mid(2), node, nullptr).size() == args.size() - 2 ? 0 : 2;
    });
  if (command == QLatin1String("subproject") && args.size() == 2)
    return edit(args[0], [&](QDStProject* p) {
      p->addSubProject(QFileInfo(args[1]).absoluteFilePath());
      return 0;
    });
  return usage();
}
