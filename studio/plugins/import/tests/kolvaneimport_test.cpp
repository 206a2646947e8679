// The import plug-in in process, offscreen: the environment file of each
// import read back by Perl with hostile values, the project the script made
// opened, failed and refused imports opening nothing and leaving no
// environment file, and the plug-in found by the loader.
#include "importdialogs.h"
#include "kolvaneimport.h"
#include "projectfiles/tests/headless_studio.h"

#include "plugins/qdstpluginmanager.h"
#include "project/qdstdata.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdpathbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Texts that end a Perl literal, run code or interpolate when written carelessly.
const QString kHostile = QStringLiteral("it's \\ $HOME @ARGV \"q\" ';system(\"touch PWNED\");$x='\nnext line\\");

class Studio : public HeadlessStudio {
public:
  Studio() : HeadlessStudio(true) {}
  QString scriptsDir() override { return scripts; }
  QStringList perlCommand() override { return perl; }
  void openFiles(const QStringList& files) override { opened += files; }
  void showOutputPage(QWidget*) override { ++consoleShown; }
  QStringList featureList(const QUuid& id) override {
    return projects && id == QDStInterfaceId::project ? projects->featureList() : QStringList();
  }
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override {
    *result = nullptr;
    if (projects && id == QDStInterfaceId::project) projects->queryInterface(feature, result);
  }
  QString scripts;
  QStringList perl{QStringLiteral("perl")};
  QStringList opened;
  int consoleShown = 0;
  QDStPluginManager* projects = nullptr;
};

struct Box {
  int kind;
  QString text;
};

class KolvaneImportTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    studio.scripts = work.filePath(QStringLiteral("scripts"));
    QDir().mkpath(studio.scripts);
    for (const char* name : {"ImportMVS60Project.pl", "ImportMVSNETProject.pl", "ImportMakefile.pl", "Import.pl",
                             "ImportToSuperProject.pl"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(DV_TEST_DIR "/fake-import.pl"),
                              QDir(studio.scripts).filePath(QLatin1String(name))));
    record = work.filePath(QStringLiteral("record"));
    qputenv("FAKE_IMPORT_RECORD", record.toLocal8Bit());
    qputenv("FAKE_IMPORT_STATUS", "0");
    previous = QDMessageBox::setAnswerer([this](int kind, const QString&, const QString& text, int, int, int) {
      boxes.append({kind, text});
      return answer;
    });
  }
  void TearDown() override {
    QDMessageBox::setAnswerer(previous);
    QDStKolvaneImportPlugin::setFileChooser(nullptr);
  }
  // A directory in the work area with a hostile name, and a file in it.
  QString hostileDir() {
    const QString dir = work.filePath(QStringLiteral("it's $HOME @ARGV \\ dir"));
    QDir().mkpath(dir);
    return dir;
  }
  QString touch(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\n");
    return path;
  }
  // What the fake script recorded: each variable's name and value(s), in file order.
  QList<QPair<QString, QStringList>> recorded() const {
    QList<QPair<QString, QStringList>> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (QByteArray line : f.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      if (eq < 0) continue;
      QString name = QString::fromLatin1(line.left(eq));
      QStringList values;
      for (const QByteArray& hex : line.mid(eq + 1).split(','))
        values.append(QString::fromLocal8Bit(QByteArray::fromHex(hex)));
      if (name.endsWith(QLatin1String("[]"))) {
        name.chop(2);
        if (line.size() == eq + 1) values.clear();
      }
      out.append({name, values});
    }
    return out;
  }
  QString value(const QString& name) const {
    for (const auto& r : recorded())
      if (r.first == name) return r.second.value(0);
    return QStringLiteral("<none>");
  }
  QStringList names() const {
    QStringList list;
    for (const auto& r : recorded()) list.append(r.first);
    return list;
  }
  // The environment file as the script got it.
  QByteArray environmentText() const {
    QFile f(record + QStringLiteral(".pl"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // No environment file anywhere in the work area, and nothing the hostile values could have run.
  void expectNothingLeft() {
    QDirIterator it(work.path(), {QStringLiteral("environment_import.pl"), QStringLiteral("PWNED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
  }
  void expectHead() {
    const QStringList head{QStringLiteral("SCRIPT"), QStringLiteral("OSNAME"), QStringLiteral("PATH_SEPARATOR"),
                           QStringLiteral("DRAVOHOME"), QStringLiteral("BINDIR"), QStringLiteral("SCRIPTDIR")};
    EXPECT_EQ(names().mid(0, 6), head);
    EXPECT_EQ(value(QStringLiteral("OSNAME")), QStringLiteral("win32"));
    EXPECT_EQ(value(QStringLiteral("PATH_SEPARATOR")), QStringLiteral("\\"));
    EXPECT_EQ(value(QStringLiteral("DRAVOHOME")), studio.installDir());
    EXPECT_EQ(value(QStringLiteral("BINDIR")), studio.binaryDir());
    EXPECT_EQ(value(QStringLiteral("SCRIPTDIR")), studio.scripts + QLatin1Char('/'));
    EXPECT_TRUE(environmentText().endsWith(";\n\n1;\n")) << environmentText().toStdString();
  }
  // Runs the IDE-project import of `feature` on `file`.
  void importIde(const QString& file, const QString& feature = QStringLiteral("KolvaneImport1")) {
    QDStKolvaneImportPlugin::setFileChooser([file](QWidget*, const QString&, const QString&, const QString&) { return file; });
    plugin.import(feature, &studio, nullptr);
  }

  QTemporaryDir work;
  Studio studio;
  QDStKolvaneImportPlugin plugin;
  QString record;
  QList<Box> boxes;
  int answer = QMessageBox::Yes;
  QDMessageBox::Answerer previous;
};

TEST(KolvaneImportLoading, TheLoaderFindsTheFiveImports) {
  QDStPluginManager manager(QDStInterfaceId::import, {QDInstall::pluginsDir()});
  EXPECT_EQ(manager.featureList(),
            QStringList({"KolvaneImport1", "KolvaneImport2", "KolvaneImport3", "KolvaneImport4", "KolvaneSuperProject"}))
      << manager.errors().join(u'\n').toStdString();
  QUnknownInterface* iface = nullptr;
  manager.queryInterface(QStringLiteral("KolvaneImport3"), &iface);
  auto* run = dynamic_cast<QDStFeatureRunInterface*>(iface);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->title(QStringLiteral("KolvaneImport3")), QStringLiteral("Import from a Makefile"));
  EXPECT_EQ(run->logo(QStringLiteral("KolvaneImport1")), QStringLiteral("observation.xpm"));
  EXPECT_EQ(run->title(QStringLiteral("Other")), QString());
  iface->release();
}

TEST_F(KolvaneImportTest, WithoutAStudioTheImportOnlyWarns) {
  plugin.import(QStringLiteral("KolvaneImport1"), nullptr, nullptr);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Import not connected to Studio."));
}

TEST_F(KolvaneImportTest, AVisualStudioProjectIsImportedAndOpened) {
  const QString dir = hostileDir();
  // Both versions, the extension in either case.
  for (const char* name : {"proj.DSP", "net.vcproj"}) {
    const QString file = touch(QDir(dir).filePath(QLatin1String(name)));
    importIde(file, name[0] == 'p' ? QStringLiteral("KolvaneImport1") : QStringLiteral("KolvaneImport2"));
    EXPECT_EQ(value(QStringLiteral("SCRIPT")),
              name[0] == 'p' ? QStringLiteral("ImportMVS60Project.pl") : QStringLiteral("ImportMVSNETProject.pl"));
    expectHead();
    EXPECT_EQ(names().mid(6), QStringList({QStringLiteral("IMPORTFILE")}));
    EXPECT_EQ(value(QStringLiteral("IMPORTFILE")), file);
  }
  EXPECT_EQ(studio.opened, QStringList({QDir(dir).filePath(QStringLiteral("proj.kvp")),
                                        QDir(dir).filePath(QStringLiteral("net.kvp"))}));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(studio.messages.contains(QStringLiteral("fake import: ImportMVS60Project.pl")));
  expectNothingLeft();
}

TEST_F(KolvaneImportTest, ThePlainEnvironmentFileIsOneAssignmentALineThenOne) {
  const QString dir = work.filePath(QStringLiteral("plain"));
  QDir().mkpath(dir);
  const QString file = touch(dir + QStringLiteral("/app.vcproj"));
  importIde(file, QStringLiteral("KolvaneImport2"));
  EXPECT_EQ(QString::fromLocal8Bit(environmentText()),
            QStringLiteral("$OSNAME='win32';\n$PATH_SEPARATOR='\\\\';\n$DRAVOHOME='%1';\n$BINDIR='%2';\n"
                           "$SCRIPTDIR='%3/';\n$IMPORTFILE='%4';\n\n1;\n")
                .arg(studio.installDir(), studio.binaryDir(), studio.scripts, file));
}

TEST_F(KolvaneImportTest, AFailedScriptOpensNothingNotEvenAnOlderProject) {
  const QString dir = hostileDir();
  const QString file = touch(QDir(dir).filePath(QStringLiteral("proj.dsp")));
  qputenv("FAKE_IMPORT_STATUS", "4");
  importIde(file);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].text, QDir(dir).filePath(QStringLiteral("proj.kvp")) +
                               QStringLiteral("\n\nNo project file generated, the import process failed."));
  // Over a project of that name, confirmed.
  touch(QDir(dir).filePath(QStringLiteral("proj.kvp")));
  importIde(file);
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("A project already exists with the name\n")));
  EXPECT_TRUE(boxes[2].text.endsWith(QStringLiteral("the import process failed.")));
  EXPECT_TRUE(studio.opened.isEmpty());
  EXPECT_EQ(studio.consoleShown, 2);
  // Not confirmed: no script runs.
  QFile::remove(record);
  answer = QMessageBox::No;
  importIde(file);
  EXPECT_FALSE(QFile::exists(record));
  expectNothingLeft();
}

TEST_F(KolvaneImportTest, RefusedAndUnstartedImportsLeaveNoEnvironmentFile) {
  const QString dir = hostileDir();
  // The complete extension counts: MAIN.VCPROJ is not a project format.
  importIde(touch(QDir(dir).filePath(QStringLiteral("App.Main.vcproj"))));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].kind, 3);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to import this file extension"));
  expectNothingLeft();
  studio.perl = {work.filePath(QStringLiteral("no-such-perl"))};
  importIde(touch(QDir(dir).filePath(QStringLiteral("proj.dsp"))));
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].text.endsWith(QStringLiteral("\n\nUnable to run command"))) << boxes[1].text.toStdString();
  EXPECT_TRUE(studio.opened.isEmpty());
  expectNothingLeft();
  // A cancelled file dialog does nothing.
  importIde(QString());
  EXPECT_EQ(boxes.size(), 2);
}

TEST_F(KolvaneImportTest, AnOldProjectListsItsFilesThenTheProject) {
  const QString dir = hostileDir();
  const QString old = touch(QDir(dir).filePath(QStringLiteral("old.prj")));
  const QStringList sessions{touch(QDir(dir).filePath(QStringLiteral("a'b.ses"))),
                             touch(QDir(dir).filePath(QStringLiteral("c\\d.cmp")))};
  QPointer<ImportTMDialog> dialog = new ImportTMDialog(nullptr, "Import TM");
  dialog->setStudioInterface(&studio);
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  dialog->projectEditor()->setPath(old);
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  dialog->filesEditor()->setList(sessions);
  dialog->enableOk();
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  dialog->accept();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(value(QStringLiteral("SCRIPT")), QStringLiteral("Import.pl"));
  expectHead();
  EXPECT_EQ(names().mid(6), QStringList({QStringLiteral("IMPORTFILES"), QStringLiteral("PROJECT_FILEPATH")}));
  EXPECT_EQ(recorded().value(6).second, sessions + QStringList{old});
  EXPECT_EQ(value(QStringLiteral("PROJECT_FILEPATH")), QDir(dir).filePath(QStringLiteral("old.kvp")));
  EXPECT_EQ(studio.opened, QStringList({QDir(dir).filePath(QStringLiteral("old.kvp"))}));
  EXPECT_TRUE(boxes.isEmpty());
  expectNothingLeft();
}

TEST_F(KolvaneImportTest, AMakefileTakesThePortsSettingsUnchanged) {
  // A port whose settings file holds every character a Perl literal fears.
  const QString install = work.filePath(QStringLiteral("install"));
  QDir().mkpath(install + QStringLiteral("/targets/hostile"));
  QFile ini(install + QStringLiteral("/targets/hostile/tp.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("NAME = \"host'ile\"\nLANGUAGE = \"c\"\nOBJEXT = \"o\"\nEXEEXT = \"\"\nSRCEXT = \"c\"\n"
            "DEFAULT_CPPFLAGS = \"-DQ='1' $HOME\"\nDEFAULT_CFLAGS = \"-I\\\\srv\\inc\\\\ @INC ';system('touch PWNED');'\"\n"
            "DEFAULT_DEFINES = \"A=$x\"\nDEFAULT_LDFLAGS = \"-L'\\\\'\"\nDEFAULT_LIBS = \"C:\\lib\\\"\n"
            "DEFAULT_INCLUDE_PATHS = \"a\\b,c'd\"\nDEFAULT_LIBRARY_PATHS = \"l1,l2\\\"\n");
  ini.close();
  const QByteArray kolvanedir = qgetenv("KOLVANEDIR");
  qputenv("KOLVANEDIR", install.toLocal8Bit());
  const QString dir = hostileDir();
  const QString makefile = touch(QDir(dir).filePath(QStringLiteral("Makefile")));
  {
    ImportMKDialog dialog(nullptr, "Import Makefile");
    dialog.setStudioInterface(&studio);
    ASSERT_EQ(dialog.portBox()->count(), 1);
    QDStTargetPackage* package = dialog.selectedTDP();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->cFlags(), QStringLiteral("-I\\\\srv\\inc\\\\ @INC ';system('touch PWNED');'"));
    dialog.nameEditor()->setText(kHostile);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.makefileEditor()->setPath(makefile);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(value(QStringLiteral("SCRIPT")), QStringLiteral("ImportMakefile.pl"));
    expectHead();
    const QStringList lines{"IMPORTFILE", "PROJECTNAME", "TDPNAME", "TARGETPATH", "TARGETDIR", "LP_TARGETDIR",
                            "INIFILE", "OBJEXT", "EXEEXT", "SRCEXT", "CPPFLAGS", "CFLAGS", "TCFLAGS", "LDFLAGS",
                            "LIBRARIES", "TDP_LANGUAGE", "INTDIR", "OUTDIR", "INCLUDE_DIR_LIST", "LIBRARY_DIR_LIST",
                            "JAVA_BOOTCLASSPATH", "J2ME_RESTRICTION"};
    EXPECT_EQ(names().mid(6), lines);
    const QString fullPath = install + QStringLiteral("/targets/hostile");
    const QList<QPair<const char*, QString>> expected = {
        {"IMPORTFILE", makefile}, {"PROJECTNAME", kHostile}, {"TDPNAME", QStringLiteral("host'ile")},
        {"TARGETPATH", QStringLiteral("hostile")}, {"TARGETDIR", fullPath}, {"LP_TARGETDIR", fullPath},
        {"INIFILE", QStringLiteral("tp.ini")}, {"EXEEXT", QString()}, {"CPPFLAGS", package->cppFlags()},
        {"CFLAGS", package->cFlags()}, {"TCFLAGS", QStringLiteral("A=$x")}, {"LDFLAGS", package->ldFlags()},
        {"LIBRARIES", QStringLiteral("C:\\lib\\")}, {"TDP_LANGUAGE", QStringLiteral("C")},
        {"INTDIR", QStringLiteral("hostile")}, {"OUTDIR", QStringLiteral("hostile")},
        {"INCLUDE_DIR_LIST", QStringLiteral("a\\b,c'd")}, {"LIBRARY_DIR_LIST", QStringLiteral("l1,l2\\")},
        {"JAVA_BOOTCLASSPATH", QString()}, {"J2ME_RESTRICTION", QStringLiteral("false")}};
    for (const auto& e : expected) EXPECT_EQ(value(QLatin1String(e.first)), e.second) << e.first;
  }
  qputenv("KOLVANEDIR", kolvanedir);
  EXPECT_EQ(studio.opened, QStringList({QDir(dir).filePath(kHostile + QStringLiteral(".kvp"))}));
  EXPECT_TRUE(boxes.isEmpty());
  expectNothingLeft();
}

TEST_F(KolvaneImportTest, ASuperProjectNeedsTheProjectPlugIn) {
  const QString dir = hostileDir();
  {
    MakeSuperProject dialog(nullptr, "Import");
    dialog.setStudioInterface(&studio);
    dialog.nameEditor()->setText(QStringLiteral("super"));
    dialog.directoryEditor()->setPath(dir);
    ASSERT_TRUE(dialog.okButton()->isEnabled());
    dialog.accept();
  }
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].text, QDir(dir).filePath(QStringLiteral("environment_import.pl")) +
                               QStringLiteral("\n\nUnable to find the project plugin.\nVerify your installation"));
  EXPECT_FALSE(QFile::exists(record));
  expectNothingLeft();

  QDStPluginManager projects(QDStInterfaceId::project, {QDInstall::pluginsDir()});
  studio.projects = &projects;
  // The port directories of the project preferences, named as badly as can be.
  QDStData::initialize(&studio, nullptr);
  QDStData::preferences()->setUseDefaultTdpDir(false);
  const QStringList ports{dir, kHostile};
  QDStData::preferences()->setTdpDirList(ports);
  {
    MakeSuperProject dialog(nullptr, "Import");
    dialog.setStudioInterface(&studio);
    dialog.nameEditor()->setText(kHostile);
    dialog.directoryEditor()->setPath(dir);
    dialog.accept();
  }
  EXPECT_EQ(value(QStringLiteral("SCRIPT")), QStringLiteral("ImportToSuperProject.pl"));
  expectHead();
  EXPECT_EQ(names().mid(6), QStringList({"IMPORTFILE", "PROJECTNAME", "TDPDIRS"}));
  EXPECT_EQ(value(QStringLiteral("IMPORTFILE")), dir);
  EXPECT_EQ(value(QStringLiteral("PROJECTNAME")), kHostile);
  EXPECT_EQ(recorded().value(8).second, ports);
  EXPECT_EQ(studio.opened, QStringList({QDir(dir).filePath(kHostile + QStringLiteral(".kvp"))}));
  // A failing script over the project it just made: nothing opened.
  qputenv("FAKE_IMPORT_STATUS", "1");
  {
    MakeSuperProject dialog(nullptr, "Import");
    dialog.setStudioInterface(&studio);
    dialog.nameEditor()->setText(kHostile);
    dialog.directoryEditor()->setPath(dir);
    dialog.accept();
  }
  EXPECT_EQ(studio.opened.size(), 1);
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_TRUE(boxes[2].text.endsWith(QStringLiteral("the import process failed.")));
  expectNothingLeft();
}

TEST_F(KolvaneImportTest, EachDialogFeatureOpensItsDialog) {
  const QList<QPair<const char*, const char*>> features = {
      {"KolvaneImport3", "Import Makefile"}, {"KolvaneImport4", "Import TM"}, {"KolvaneSuperProject", "Import"}};
  for (const auto& f : features) {
    QString seen;
    QTimer::singleShot(0, [&seen] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen = dialog->objectName();
        dialog->reject();
      }
    });
    plugin.import(QLatin1String(f.first), &studio, nullptr);
    EXPECT_EQ(seen, QLatin1String(f.second));
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
