// Project files: the round trip of a whole project, loading failures,
// sub-projects, old-format projects and workspaces, folders and file items.
#include "files_fixture.h"

#include "project/qdstnodegroup.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdstsubproject.h"

using ProjectFile = FilesTest;
using OldProjects = FilesTest;
using Folders = FilesTest;
using FileItems = FilesTest;

namespace {
bool wellFormed(const QString& file) {
  int status = -1;
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  p.waitForFinished(30000);
  status = p.exitCode();
  return p.exitStatus() == QProcess::NormalExit && status == 0;
}
}  // namespace

TEST_F(ProjectFile, AWholeProjectComesBackByteForByte) {
  auto project = newProject();
  auto* group = new QDStNodeGroup(QStringLiteral("Tests & <more>"), project.get(), nullptr);
  project->addChild(group, nullptr);
  group->configuration("Host")->setProperty(QStringLiteral("cflags"), QStringLiteral("-DX='a,b' \\n"));
  QDir().mkpath(path("sub"));
  project->addSubProject(path("sub/child.kvp"));
  QDStRootFolder* root = project->rootFolder();
  auto* mine = new QDStFolder(QStringLiteral("Mine"), root->sourceFolder(), nullptr);
  mine->setFilters(QStringLiteral("*.h;x<y>&z"));
  write(path("src/calc.c"), "int add(int a, int b) { return a + b; }\n");
  QDStFile* calc = static_cast<QDStFile*>(project->addFile(path("src/calc.c")));
  QDStFile* header = static_cast<QDStFile*>(project->addFile(QStringLiteral("src/calc.h")));
  ASSERT_TRUE(calc && header);
  calc->addDependency(path("src/calc.h"));
  calc->setTimeStamp();
  auto* fn = new QDStAFunctionTag(QStringLiteral("add"), calc->fileKey(), 1, calc, nullptr);
  fn->setQualifier(QDStATag::QualBody);
  fn->setSignature(QStringLiteral("(int a, int b)"));
  auto* cls = new QDStAClassTag(QStringLiteral("Acc"), calc->fileKey(), 3, calc, fn);
  new QDStAMethodTag(QStringLiteral("run"), QStringLiteral("Acc"), calc->fileKey(), 4, cls, nullptr);
  auto* ns = new QDStAPackageTag(QStringLiteral("ns"), header->fileKey(), 2, header, nullptr);
  ns->setQualifier(QDStATag::QualNamespace);
  ns->setQualifiedName(QStringLiteral("outer::ns"));
  (new QDStATag(QStringLiteral("T1"), QString(), header->fileKey(), 9, ns, nullptr))->setIconByFileName("dvu_test.xpm");
  ASSERT_TRUE(project->saveProject());
  const QString first = read(path("demo.kvp")), firstObjects = read(path("demo.inf"));
  EXPECT_TRUE(wellFormed(path("demo.kvp")));
  EXPECT_TRUE(wellFormed(path("demo.inf")));
  EXPECT_TRUE(wellFormed(path("sub/child.kvp")));
  EXPECT_TRUE(first.contains("<project_file>./sub/child.kvp</project_file>"))
      << first.mid(first.indexOf("<project_file>"), 80).toStdString();
  project.reset();

  QDStProject again(path("demo.kvp"));
  ASSERT_TRUE(again.isOpen());
  EXPECT_FALSE(again.isModified());
  ASSERT_TRUE(again.saveProject());
  EXPECT_EQ(read(path("demo.kvp")), first);
  EXPECT_EQ(read(path("demo.inf")), firstObjects);
  // What came back.
  EXPECT_EQ(again.findNode("Tests & <more>")->name(), "Tests & <more>");
  EXPECT_EQ(QDStNode::toNode(again.findNode("Tests & <more>"))->configuration("Host")->property("cflags").toString(),
            "-DX='a,b' \\n");
  ASSERT_TRUE(again.findNode("child"));
  EXPECT_TRUE(again.findNode("child")->inherits("QDStSubProject"));
  QDStFile* back = again.file(QStringLiteral("src/calc.c"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->dependencies(), QStringList({"./src/calc.h"}));
  EXPECT_FALSE(back->needUpdate());
  EXPECT_EQ(back->functions(true).size(), 2);
  QDStATag* method = back->functions(true).last();
  EXPECT_EQ(method->qualifiedName(), "Acc::run");
  EXPECT_EQ(static_cast<QDStAMethodTag*>(method)->classPrefix(), "Acc");
  EXPECT_EQ(again.rootFolder()->folderNamed("Mine")->filters(), "*.h;x<y>&z");
  EXPECT_EQ(again.initialConfiguration("Host")->property("targetName").toString(), "linux-gcc");
}

TEST_F(ProjectFile, LoadingFailuresLeaveTheProjectClosedWithTheirMessage) {
  const struct {
    const char* text;
    const char* message;
  } table[] = {{"", "This file content is not a valid project file"},
               {"<?xml version=\"1.0\"?>\n<!DOCTYPE project SYSTEM \"x\" >\n<project><group>\n", "Unable to read the project :"},
               {"<?xml version=\"1.0\"?>\n<!-- no marker here -->\n<!DOCTYPE project SYSTEM \"x\" >\n<project><group><node><data><name>x</name></data></node>"
                "<group_child><nosuchkind/></group_child></group><version_file>1</version_file></project>\n",
                "It is a bad project file."}};
  for (const auto& row : table) {
    write(path("bad.kvp"), QString::fromLatin1(row.text));
    ui.messages.clear();
    QDStProject p(path("bad.kvp"));
    EXPECT_FALSE(p.isOpen()) << row.message;
    ASSERT_EQ(ui.messages.size(), 1) << row.message;
    EXPECT_TRUE(ui.messages[0].contains(QString::fromLatin1(row.message))) << ui.messages[0].toStdString();
  }
  write(path("old.kvp"), "// header\n\n\n\nPROJECT = { };\n");
  EXPECT_EQ(QDStProject::detectFormat(path("old.kvp")), QDStProject::ResourceProject);
  EXPECT_EQ(QDStProject::detectFormat(path("none.kvp")), QDStProject::NoReadAccess);
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  auto project = newProject();
  ASSERT_TRUE(project->saveProject());
  const QString before = read(path("demo.kvp"));
  project->addChild(new QDStNodeGroup(QStringLiteral("G"), project.get(), nullptr), nullptr);
  ASSERT_TRUE(project->isModified());
  // The objects file cannot be written: the project file is, but nothing counts as saved.
  QFile::remove(path("demo.inf"));
  QDir().mkpath(path("demo.inf"));
  EXPECT_FALSE(project->saveProject());
  EXPECT_TRUE(project->isModified());
  // The project file cannot be written: the old one stays.
  QDir().rmdir(path("demo.inf"));
  QFile::remove(path("demo.kvp"));
  write(path("demo.kvp"), before);
  project->setFilename(QStringLiteral("nodir/demo.kvp"));
  EXPECT_FALSE(project->saveProject());
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(read(path("demo.kvp")), before);
}

TEST_F(ProjectFile, SaveAsAppendsTheExtensionOnlyWhenTheLastOneIsNotKvp) {
  const struct {
    const char* given;
    const char* written;
  } table[] = {{"a.xml", "a.xml.kvp"}, {"b.kvp", "b.kvp"}, {"c.KVP", "c.KVP.kvp"}, {"d.e.kvp", "d.e.kvp"}};
  QDir().mkpath(path("as"));
  for (const auto& row : table) {
    auto project = newProject();
    project->saveAs(path(QStringLiteral("as/") + QString::fromLatin1(row.given)));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("as/") + QString::fromLatin1(row.written)))) << row.given;
  }
}

TEST_F(ProjectFile, ConfigurationsAcrossTheTreeAndFromASubProject) {
  auto project = newProject();
  auto* group = new QDStNodeGroup(QStringLiteral("G"), project.get(), nullptr);
  project->addChild(group, nullptr);
  EXPECT_TRUE(group->configuration("Host"));
  EXPECT_EQ(group->configuration("Host")->property("targetName").toString(), "linux-gcc");
  EXPECT_EQ(project->addConfiguration("Host"), project->configuration("Host"));
  ASSERT_TRUE(project->dupConfiguration("Host", "Copy"));
  EXPECT_EQ(project->initialConfiguration("Copy")->property("targetName").toString(), "linux-gcc");
  EXPECT_TRUE(group->configuration("Copy"));
  project->removeConfiguration("Copy");
  EXPECT_FALSE(project->initialConfiguration("Copy"));
  EXPECT_FALSE(group->configuration("Copy"));
  // A sub-project brings the configurations its parent lacks, with its values.
  QDir().mkpath(path("s"));
  {
    QDStProject sub(path("s/s.kvp"));
    sub.addConfiguration("Host");
    sub.addConfiguration("Target");
    sub.initialConfiguration("Target")->setProperty(QStringLiteral("cflags"), QStringLiteral("-Os"));
    ASSERT_TRUE(sub.saveProject());
  }
  project->addSubProject(path("s/s.kvp"));
  ASSERT_TRUE(project->initialConfiguration("Target"));
  EXPECT_EQ(project->initialConfiguration("Target")->property("cflags").toString(), "-Os");
  EXPECT_TRUE(group->configuration("Target"));
  auto* sub = static_cast<QDStSubProject*>(project->findNode("s"));
  ASSERT_TRUE(sub);
  // The sub-project's unset values come from its parent.
  EXPECT_EQ(sub->configuration("Host")->property("targetName").toString(), "linux-gcc");
  EXPECT_EQ(sub->currentConfigurationName(), "Host");
}

TEST_F(ProjectFile, AnUnloadedSubProjectStaysUnloaded) {
  auto project = newProject();
  QDir().mkpath(path("s"));
  project->addSubProject(path("s/s.kvp"));
  auto* sub = static_cast<QDStSubProject*>(project->findNode("s"));
  ui.answer = QDStUserInterface::Yes;
  sub->unload();
  EXPECT_FALSE(sub->isOpen());
  EXPECT_TRUE(QFileInfo::exists(path("s/s.kvp")));
  ASSERT_TRUE(project->saveProject());
  project.reset();
  QDStProject again(path("demo.kvp"));
  auto* back = static_cast<QDStSubProject*>(again.findNode("s"));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->isOpen());
  back->load();
  EXPECT_TRUE(back->isOpen());
}

TEST_F(OldProjects, AProjectTakesItsWorkspacesAsSubProjectsAndKeepsABackup) {
  write(path("old/demo.kvp"), "PROJECT = { name = \"demo\"; ROOT = { configurations = {"
                              " Debug = { name = \"Debug\"; cflags = \"-g\"; }; }; };\n"
                              "  configurations = { Debug = { name = \"Debug\"; }; }; activate_configuration = \"Debug\"; };\n");
  for (const char* w : {"A", "B"})
    write(path(QStringLiteral("old/%1/%1.kvw").arg(QLatin1String(w))),
          QStringLiteral("WORKSPACE = { name = \"%1\"; project = \"..\\\\demo.kvp\";\n"
                         " configurations = { Debug = { name = \"Debug\"; }; };\n"
                         " files = { f = \"main.c\"; g = \"t.ptu\"; };\n"
                         " node = { type = \"Group\"; name = \"G\"; node = { type = \"QDStDependenciesFolder\"; name = \"D\"; }; };\n"
                         " node = { name = \"no type\"; };\n node = { type = \"Group\"; name = \"never\"; }; };\n")
              .arg(QLatin1String(w)));
  write(path("old/C/C.kvw"), "WORKSPACE = { name = \"C\"; project = \"Demo.kvp\"; };\n");
  QDStProject project(path("old/demo.kvp"));
  ASSERT_TRUE(project.isOpen());
  QStringList subs;
  for (QDStData* c = project.child(); c; c = c->next()) subs << c->name();
  EXPECT_EQ(subs.join(u','), "B,A");
  auto* a = static_cast<QDStProject*>(project.findNode("A"));
  EXPECT_EQ(a->initialConfiguration("Debug")->property("cflags").toString(), "-g");
  EXPECT_TRUE(a->findNode("G"));
  EXPECT_FALSE(a->findNode("never"));
  EXPECT_TRUE(a->file(QStringLiteral("main.c")));
  EXPECT_EQ(a->file(QStringLiteral("t.ptu"))->parent()->name(), "Scripts");
  const QString old = read(path("old/demo.kvp"));
  ASSERT_TRUE(project.saveProject());
  EXPECT_EQ(read(path("old/demo.kvp.old")), old);
  EXPECT_TRUE(read(path("old/demo.kvp")).startsWith("<?xml"));
  EXPECT_TRUE(QFileInfo::exists(path("old/demo.inf")));
}

TEST_F(Folders, FiltersChooseTheFolderOfAFile) {
  auto project = newProject();
  QDStRootFolder* root = project->rootFolder();
  QStringList names;
  for (QDStData* c = root->child(); c; c = c->next()) names << c->name();
  EXPECT_EQ(names.join(u','), "Scripts,Sources,Dependencies");
  auto* headers = new QDStFolder(QStringLiteral("Headers"), root->sourceFolder(), nullptr);
  headers->setFilters(QStringLiteral("*.h"));
  EXPECT_EQ(project->addFile(QStringLiteral("src/main.c"))->parent()->name(), "Sources");
  EXPECT_EQ(project->addFile(QStringLiteral("test/check.ptu"))->parent()->name(), "Scripts");
  EXPECT_EQ(project->addFile(QStringLiteral("inc/a.h"))->parent()->name(), "Headers");
  const QList<QDStFile*> again = root->addFiles({QStringLiteral("src/main.c")}, false);
  ASSERT_EQ(again.size(), 1);
  EXPECT_EQ(project->files().size(), 3);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].contains("These files already exist")) << qPrintable(ui.messages[0]);
  QDStFolder c(QStringLiteral("c"), nullptr, nullptr);
  c.setFilters(QStringLiteral("*.c"));
  QDStFolder make(QStringLiteral("m"), nullptr, nullptr);
  make.setFilters(QStringLiteral("Makefile"));
  const struct {
    QDStFolder* folder;
    const char* name;
    bool accepted;
  } table[] = {{&c, "a.c", true},        {&c, "a.cpp", true},      {&c, "dir/a.c", true},
               {&make, "Makefile", true}, {&make, "Makefile.old", true}, {&make, "dir/Makefile", false}};
  for (const auto& row : table)
    EXPECT_EQ(row.folder->accept(QString::fromLatin1(row.name)) != nullptr, row.accepted) << row.name;
}

TEST_F(Folders, ObjectsFilesThatDoNotReadLeaveTheFixedFolders) {
  auto project = newProject();
  QDStRootFolder* root = project->rootFolder();
  write(path("nover.inf"), "<objects><folder/></objects>");
  EXPECT_TRUE(root->open(path("nover.inf")));
  EXPECT_EQ(root->child(), nullptr);  // read, but nothing in it
  write(path("broken.inf"), "<objects>");
  EXPECT_FALSE(root->open(path("broken.inf")));
  EXPECT_TRUE(root->dependencyFolder() && root->folderNamed("Scripts") && root->folderNamed("Sources"));
}

TEST_F(FileItems, TypesOfFileNames) {
  const struct {
    const char* name;
    QDStFile::FileType type;
  } table[] = {{"Makefile.am", QDStFile::MakefileType}, {"makefile", QDStFile::MakefileType},
               {"x.MK", QDStFile::MakefileType},        {"a.CPP", QDStFile::CppFileType},
               {"a.C", QDStFile::CFileType},            {"a.H", QDStFile::HeaderFileType},
               {"a.h", QDStFile::HeaderFileType},       {"trace.tsf", QDStFile::TraceResultType},
               {"x.ptu", QDStFile::CAdaTestScriptType}, {"x.spv", QDStFile::SupervisionScriptType},
               {"src/a.c", QDStFile::CFileType},        {"readme.txt", QDStFile::UnknownFileType}};
  for (const auto& row : table) EXPECT_EQ(QDStFile::fileType(QString::fromLatin1(row.name)), row.type) << row.name;
  EXPECT_EQ(QDStFile::fileTypeFilter(QDStFile::WorkspaceFileType), QStringList({"Project (*.kvp)"}));
  EXPECT_EQ(QDStFile::fileTypeFilter(QDStFile::RuntimeAnalysisResultType), QStringList({"All Files (*)"}));
  EXPECT_EQ(QDStFile::fileTypeFilter(QDStFile::HeaderFileType), QStringList({"Header Files (*.h;*.hh;*.hpp;*.hxx;*.H)"}));
  EXPECT_EQ(QDStFile::languageType("a.h"), QDStFile::NoLanguage);
  // Keys name files as the file system does: exactly, after cleaning.
  EXPECT_TRUE(QDStFile::isEqualKeys("./src/../src/a.c", "src/a.c"));
  EXPECT_FALSE(QDStFile::isEqualKeys("src/A.c", "src/a.c"));
}

TEST_F(FileItems, ChangingAKeyRenamesTheItemAndHasItTaggedAgain) {
  auto project = newProject();
  write(path("a.c"), "int a;\n");
  auto* f = static_cast<QDStFile*>(project->addFile(path("a.c")));
  f->setTimeStamp();
  EXPECT_FALSE(f->needUpdate());
  f->setFileKey(QStringLiteral("lib/b.c"));
  EXPECT_EQ(f->name(), "b.c");
  EXPECT_EQ(f->absolutePath(), QDir::cleanPath(path("lib/b.c")));
  f->addDependency(path("inc/x.h"));
  f->addDependency(QStringLiteral("inc/x.h"));
  EXPECT_EQ(f->dependencies(), QStringList({"./inc/x.h"}));
}

TEST_F(ProjectFile, AnImportTakesTheProjectOfASuccessfulScriptOnly) {
  auto project = newProject();
  // The import script makes the project it was asked for, then ends with the status of the file "status".
  write(path("scripts/ImportMakefile.pl"),
        "do $ARGV[0] or die;\nopen my $o, '>', \"$PROJECTNAME.kvp\" or die;\nclose $o;\n"
        "open my $s, '<', 'status' or exit 0;\nmy $st = <$s>;\nexit $st;\n");
  studio().scripts = path("scripts");
  write(path("make/Makefile"), "all:\n");
  write(path("make/status"), "1");
  ui.chosen = {path("make/Makefile")};
  ui.texts = {QStringLiteral("it's")};
  project->importProject();
  EXPECT_FALSE(project->findNode("it's"));
  ASSERT_FALSE(ui.messages.isEmpty());
  EXPECT_TRUE(ui.messages.last().contains("Import process failed")) << ui.messages.last().toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("make/environment_import.pl")));
  QFile::remove(path("make/status"));
  ui.texts = {QStringLiteral("it's")};
  project->importProject();
  EXPECT_TRUE(project->findNode("it's"));
  EXPECT_FALSE(QFileInfo::exists(path("make/environment_import.pl")));
  ui.chosen = {path("make/APP.DSP")};
  project->importProject();
  EXPECT_TRUE(ui.messages.last().contains("Unable to import this kind of file.")) << ui.messages.last().toStdString();
}
