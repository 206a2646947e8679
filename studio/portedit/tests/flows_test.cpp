// The file commands, the version flow, the port scripts, binary files,
// window settings and the start-up checks, against the fake scripts.
#include "fixture.h"
#include "startup.h"
#include "xdpfile.h"

#include <QAction>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

struct VersionCase {
  const char* name;
  QByteArray rootStart;
  QList<int> answers;
  bool loads;
  QString message;    // expected among the messages ("" none)
  QString updateRun;  // the recorded update run, "%1" for the file
};

TEST_F(PortEditTest, VersionFlowAgainstTheVersionScript) {
  const VersionCase cases[] = {
      {"older, updated", R"(<TDP Name="Sample" type="CCPP" Version="Brunel")", {0}, true,
       "This xdp file does not correspond to the current version. It requires an update to be edited.",
       "tdpver.pl\t-update\t%1\t-fromver\tBrunel\t-tover\tTarvel"},
      {"no version, updated", R"(<TDP Name="Sample" type="CCPP")", {0}, true, "",
       "tdpver.pl\t-update\t%1\t-tover\tTarvel"},
      {"older, not edited", R"(<TDP Name="Sample" type="CCPP" Version="Ashby")", {1}, false, "", ""},
      {"newer", R"(<TDP Name="Sample" type="CCPP" Version="Zenith")", {}, false,
       "TDP file is newer than editor, please update your editor", ""},
      {"unknown", R"(<TDP Name="Sample" type="CCPP" Version="Qwerty")", {}, false,
       "Unknown version for TDP file, can't edit", ""},
  };
  auto w = window();
  EXPECT_EQ(runsOf("tdpver.pl"), QStringList{"tdpver.pl\t-list"});
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(root + "/calls.log");
    ui.messages.clear();
    ui.answers = c.answers;
    const QString path = sampleWithRoot("v.xdp", c.rootStart);
    EXPECT_EQ(w->loadFile(path, false), c.loads);
    if (!c.message.isEmpty()) EXPECT_TRUE(ui.messages.contains(c.message)) << ui.messages.join('|').toStdString();
    EXPECT_EQ(runsOf("tdpver.pl"), c.updateRun.isEmpty() ? QStringList() : QStringList{c.updateRun.arg(path)});
    if (c.loads) {
      EXPECT_EQ(w->rootElement().attribute("Version"), "Tarvel");
      EXPECT_EQ(w->editor()->tree()->topLevelItemCount(), 1);
    } else {
      EXPECT_EQ(w->statusText(), "ERROR: cannot load the file.");
      EXPECT_FALSE(w->action("fileSaveAction")->isEnabled());
      EXPECT_EQ(w->windowTitle(), portEditTitle());
    }
  }
}

TEST_F(PortEditTest, AListWithoutTheEditorsVersionRefusesEveryVersionedFile) {
  qputenv("PORTEDIT_FAKE_VERSIONS", "Ashby\nBrunel");
  auto w = window({sample()});
  EXPECT_TRUE(ui.messages.contains("Editor XDP version not supported by script"));
  EXPECT_TRUE(w->rootElement().isNull());
}

TEST_F(PortEditTest, AFailingVersionListIsReported) {
  qputenv("PORTEDIT_FAKE_FAIL", "tdpver.pl");
  auto w = window();
  ASSERT_EQ(ui.errors.size(), 1);
  EXPECT_TRUE(ui.errors[0].startsWith("Get Version List failed :\n last reason of tdpver.pl"));
}

TEST_F(PortEditTest, GenerationAndExportRunWithTheirArgumentLists) {
  const QString path = sample();
  auto w = window({path});
  QSignalSpy done(w.get(), &QDMainWindowEditor::scriptDone);
  w->fileSave();
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(runsOf("tdpgen.pl"), QStringList{"tdpgen.pl\t" + path + "\t" + root + "/targets"});
  EXPECT_EQ(w->statusText(), "TDP Files saved.");

  ui.files << root + "/work/listing";  // no extension: ".txt" is added
  w->fileExportAs();
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(runsOf("tdpprint.pl"), QStringList{"tdpprint.pl\t" + path + "\t" + root + "/work/listing.txt"});
  EXPECT_EQ(w->statusText(), "xdp file exported.");

  ui.files << root + "/work/gen/";  // a trailing separator is dropped
  QDir().mkpath(root + "/work/gen");
  w->fileGenerateAs();
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(runsOf("tdpgen.pl").last(), "tdpgen.pl\t" + path + "\t" + root + "/work/gen");
  EXPECT_EQ(ui.errors, QStringList());
}

TEST_F(PortEditTest, AFailingGenerationShowsTheLastErrorLine) {
  auto w = window({sample()});
  qputenv("PORTEDIT_FAKE_FAIL", "tdpgen.pl");
  QSignalSpy done(w.get(), &QDMainWindowEditor::scriptDone);
  w->fileSave();
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(ui.errors, QStringList{"last reason of tdpgen.pl\n"});
  EXPECT_EQ(w->statusText(), "ERROR during saving file.");
}

TEST_F(PortEditTest, SaveAsRules) {
  const QString dir = root + "/work";
  // A blank in the name: refused, then the dialog proposes an underscore.
  {
    auto w = window({sample()});
    ui.files << dir + "/my port.xdp" << dir + "/my_port";
    w->fileSaveAs();
    EXPECT_TRUE(ui.messages.contains(xdp::invalidFileNameText()));
    EXPECT_EQ(ui.fileStarts.value(1), dir + "/my_port.xdp");
    EXPECT_TRUE(QFile::exists(dir + "/my_port.xdp"));
    EXPECT_FALSE(QFile::exists(dir + "/my port.xdp"));
    EXPECT_EQ(w->currentFile(), dir + "/my_port.xdp");
  }
  // A read-only target is never written over.
  {
    const QString ro = sampleWithRoot("ro.xdp", R"(<TDP Name="Sample" type="CCPP" Version="Tarvel" read_only="yes")");
    const QByteArray before = readFile(ro);
    auto w = window({sample()});
    ui.messages.clear();
    ui.files << ro;
    ui.answers = {0, 1};  // replace it? Yes; cannot be overwritten: Cancel
    w->fileSaveAs();
    EXPECT_TRUE(ui.messages.contains(ro + " cannot be overwritten.\n Please select another file."));
    EXPECT_EQ(readFile(ro), before);
  }
  // An overwrite answered No asks for another name.
  {
    const QString other = sample("other.xdp");
    const QByteArray before = readFile(other);
    auto w = window({sample()});
    ui.fileStarts.clear();
    ui.files << other;
    ui.answers = {1};
    w->fileSaveAs();
    EXPECT_EQ(ui.fileStarts.size(), 2);
    EXPECT_EQ(readFile(other), before);
  }
}

TEST_F(PortEditTest, ANameClashWithAnInstalledPortAsksBeforeSaving) {
  QDir().mkpath(root + "/targets/otherport");
  writeFile(root + "/targets/otherport/tp.ini", "NAME=\"C++ Sample\"\n");
  const QString path = sample();
  const QByteArray before = readFile(path);
  auto w = window({path});
  w->editor()->tree()->setModified(true);
  ui.answers = {1};
  EXPECT_FALSE(w->saveFile(path));
  EXPECT_TRUE(ui.messages.contains("Sample\nalready exists in your \"targets/\" directory.\n Do you want to save anyway?"));
  EXPECT_EQ(w->statusText(), "xdp file not saved.");
  EXPECT_EQ(readFile(path), before);
  ui.answers = {0};
  EXPECT_TRUE(w->saveFile(path));
  // The port's own directory is no clash.
  QDir().mkpath(root + "/targets/sample");
  writeFile(root + "/targets/otherport/tp.ini", "");
  writeFile(root + "/targets/sample/tp.ini", "NAME=\"C++ Sample\"\n");
  auto again = window({path});
  ui.messages.clear();
  EXPECT_TRUE(again->saveFile(path));
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(PortEditTest, TheScanSkipsTheTargetsDirectoryAndItsParent) {
  writeFile(root + "/parent.ini", "NAME=\"C++ Parent\"\n");
  writeFile(root + "/targets/own.ini", "NAME=\"C++ Own\"\n");
  QDir().mkpath(root + "/targets/p1");
  writeFile(root + "/targets/p1/tp.ini", "X=1\nNAME=\"C++ One\"\n");
  PortList list;
  list.scan(root + "/targets");
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0].directory, "p1");
  EXPECT_EQ(list.entries()[0].displayName, "C++ One");
}

TEST_F(PortEditTest, AFailedWriteLeavesTheOldFileIntact) {
  const QString path = sample();
  const QByteArray before = readFile(path);
  auto w = window({path});
  select<QDTdpViewer>(*w, "Sample");
  w->rootElement().setAttribute("Name", QString(4096, 'x'));
  // The file-size limit stands in for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = w->saveFile(path);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved);
  EXPECT_EQ(w->statusText(), "ERROR: cannot save the file.");
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(QDir(root + "/work").entryList(QDir::Files), QStringList{"sample.xdp"});
}

TEST_F(PortEditTest, ABinaryFileIsEmbeddedAtTheEndOfBuild) {
  const QString bin = root + "/work/sub/blob.bin";
  QDir().mkpath(root + "/work/sub");
  writeFile(bin, QByteArray("\x00\x01\xfe\xff", 4));
  auto w = window({sample()});
  QDPortEditTree* tree = w->editor()->tree();
  tree->setCurrentItem(node(*w, "Build"));
  QSignalSpy done(tree, &QDPortEditTree::encodingDone);
  ui.files << bin;
  tree->addChildBinaryFile();
  ASSERT_TRUE(done.wait(20000));
  const QDomElement last = w->rootElement().firstChildElement("BUILD").lastChildElement();
  EXPECT_EQ(last.tagName(), "NEWBINFILE");
  EXPECT_EQ(last.attribute("Name"), "blob.bin");
  EXPECT_EQ(last.firstChildElement().tagName(), "COMMENT");
  EXPECT_EQ(last.lastChildElement().tagName(), "ENCODED64");
  EXPECT_EQ(last.lastChildElement().text(), "AAH+/w==");
  EXPECT_EQ(childCaptions(node(*w, "Build")).last(), "blob.bin");
  EXPECT_TRUE(tree->isModified());
  const QStringList runs = runsOf("encode64.pl");
  ASSERT_EQ(runs.size(), 1);
  EXPECT_TRUE(runs[0].startsWith("encode64.pl\t" + bin + "\t"));
  EXPECT_FALSE(runs[0].contains("\ttmp.txt"));  // a private output, not the current directory
  // Deleting it removes the element with its content.
  w->editDelete();
  EXPECT_FALSE(xdp::serialize(w->rootElement()).contains("ENCODED64"));
}

TEST_F(PortEditTest, BadEncoderOutputLeavesTheDocumentUnchanged) {
  const QString bin = root + "/work/blob.bin";
  writeFile(bin, "data");
  auto w = window({sample()});
  QDPortEditTree* tree = w->editor()->tree();
  const QByteArray before = xdp::serialize(w->rootElement());
  QSignalSpy done(tree, &QDPortEditTree::encodingDone);
  const struct {
    const char* env;
    const char* value;
    const char* message;
  } cases[] = {{"PORTEDIT_FAKE_ENCODE", "malformed", "Parsing error for file tmp.txt"},
               {"PORTEDIT_FAKE_FAIL", "encode64.pl", "last reason of encode64.pl\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    qputenv(c.env, c.value);
    ui.messages.clear();
    tree->setCurrentItem(node(*w, "Link"));
    ui.files << bin;
    tree->appendBinaryFile();
    ASSERT_TRUE(done.wait(20000));
    qunsetenv(c.env);
    EXPECT_TRUE(!ui.messages.filter(c.message).isEmpty()) << ui.messages.join('|').toStdString();
    EXPECT_EQ(xdp::serialize(w->rootElement()), before);
    EXPECT_FALSE(tree->isModified());
  }
  // Cancelling the file dialog starts nothing.
  QFile::remove(root + "/calls.log");
  tree->appendBinaryFile();
  EXPECT_TRUE(runsOf("encode64.pl").isEmpty());
}

TEST_F(PortEditTest, WindowStateAndRecentFileComeBackAtTheNextStart) {
  const QString path = sample();
  {
    auto w = window({path});
    w->resize(700, 520);
    ASSERT_TRUE(w->saveFile(path));
    EXPECT_EQ(w->webAddress(0), "http://home.example");
    w->tdpweb();
    EXPECT_EQ(ui.urls, QStringList{"http://ports.example"});
  }
  auto settings = QDMainWindowEditor::openSettings();
  EXPECT_EQ(settings->value("portedit/recentFile").toString(), path);
  auto w = window();
  EXPECT_EQ(w->currentFile(), path);
  EXPECT_EQ(w->width(), 700);
  EXPECT_EQ(w->height(), 520);
}

TEST_F(PortEditTest, ClosingAfterATreeChangeAsksAndCancelKeepsTheWindow) {
  auto w = window({sample()});
  w->show();
  w->editor()->tree()->setCurrentItem(node(*w, "notes.txt"));
  w->editDelete();
  ui.answers = {2};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(ui.messages.last(), "Save changes to sample.xdp?");
  ui.answers = {1};
  EXPECT_TRUE(w->close());
}

TEST_F(PortEditTest, NewFromATemplateWorksOnDocumentXdp) {
  QFile::copy(dataFile("sample.xdp"), root + "/targets/xml/templatec.xdp");
  auto w = window();
  ui.templateFile = "templatec.xdp";
  w->fileNew();
  EXPECT_EQ(w->currentFile(), root + "/targets/xml/document.xdp");
  w->runExport(w->currentFile(), root + "/work/t.txt");
  QSignalSpy done(w.get(), &QDMainWindowEditor::scriptDone);
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(runsOf("tdpprint.pl"), QStringList{"tdpprint.pl\t" + root + "/targets/xml/document.xdp\t" + root + "/work/t.txt"});
}

TEST(PorteditStartup, RefusesBadCommandLinesAndMissingInstallation) {
  const QByteArray saved = qgetenv("KOLVANEDIR");
  char prog[] = "portedit", a[] = "a.xdp", b[] = "b.xdp";
  char* two[] = {prog, a, b};
  char* one[] = {prog, a};
  QString error;
  EXPECT_EQ(porteditStartupCheck(3, two, &error), 1);
  EXPECT_EQ(error, "Usage: portedit [file]\n");
  qputenv("KOLVANEDIR", "");
  EXPECT_EQ(porteditStartupCheck(2, one, &error), 1);
  EXPECT_EQ(error, "(portedit) Fatal Error: please setup KOLVANEDIR environment variable.\n");
  qputenv("KOLVANEDIR", "/nonexistent-install");
  EXPECT_EQ(porteditStartupCheck(2, one, &error), 1);
  EXPECT_EQ(error, "(portedit) Fatal Error: directory doesn't exist '/nonexistent-install/lib/locale'\n");
  qputenv("KOLVANEDIR", saved);
  // The program itself: status 1 and the usage text, no window.
  QProcess p;
  p.start(qEnvironmentVariable("DV_STAGE") + "/bin/portedit", {"a", "b"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardError().startsWith("Usage: "));
}
