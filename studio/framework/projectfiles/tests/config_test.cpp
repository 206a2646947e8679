// Target packages, configurations and their defaults, the settings
// definitions of the installation, and the project preferences.
#include "files_fixture.h"

#include "projectfiles/qdstsettingsvocabulary.h"
#include "toolkit/qdres.h"

using TargetPackages = FilesTest;
using Configurations = FilesTest;
using ProjectPreferences = FilesTest;

TEST_F(TargetPackages, ScanReadsEverySettingsFileOfEachPortDirectory) {
  write(path("ports/alpha/tp.ini"),
        "NAME = \"Alpha\"\nLANGUAGE = \"CPP\"\nOBJEXT = \"obj\"\nDEFAULT_INCLUDE_PATHS = \"a,,b,\"\n"
        "DVPMODE = \"0\"\nDVQMODE = 0\nJ2ME_RESTRICTION = \"TRUE\"\nDEFAULT_dvt_split_size = \"12\"\n"
        "DEFAULT_ = \"empty key\"\n");
  write(path("ports/alpha/a-first.ini"), "NAME = \"First\"\n");
  write(path("ports/beta/tp.ini"), "NAME = \"Beta\"\nLANGUAGE = \"C\n");
  // A settings file in the scanned directory itself is no port.
  write(path("ports/tp.ini"), "NAME = \"Stray\"\n");
  QDStTargetPackageList list({path("ports"), path("missing")});
  QStringList names;
  for (QDStTargetPackage* p : list) names << p->path() + u'/' + p->name();
  // A file with a syntax error is reported and keeps what it read.
  EXPECT_EQ(names.join(u' '), "alpha/First alpha/Alpha beta/Beta");
  QDStTargetPackage* alpha = list.targetPackage(QStringLiteral("alpha"));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->name(), "First");  // the first file of the directory answers for it
  QDStTargetPackage* tp = list.at(1);
  EXPECT_EQ(tp->includePaths(), QStringList({"a", "b"}));
  EXPECT_EQ(tp->rtaMode(), 0x1600);  // only the text "0" switches a mode off
  EXPECT_FALSE(tp->j2meRestriction());
  EXPECT_EQ(tp->defaultValues().value("dvt_split_size"), "12");
  EXPECT_EQ(tp->defaultValues().value(""), "empty key");
  EXPECT_EQ(tp->fullPath(), QDir::toNativeSeparators(path("ports/alpha")));
  // The missing directory and the syntax error of beta are reported.
  ASSERT_EQ(list.errors().size(), 2) << qPrintable(list.errors().join(u'\n'));
  EXPECT_TRUE(list.errors()[0].contains("beta/tp.ini")) << qPrintable(list.errors()[0]);
  EXPECT_TRUE(list.errors()[1].contains("missing")) << qPrintable(list.errors()[1]);
}

TEST_F(TargetPackages, TheInstalledListHoldsTheLinuxGccPort) {
  QDStTargetPackage* p = linuxGcc();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name(), "linux-gcc");
  EXPECT_EQ(p->language(), "C");
  EXPECT_EQ(p->objExtension(), "o");
  EXPECT_TRUE(QFileInfo::exists(p->fullPath() + "/UnitTesting.pl"));
  EXPECT_EQ(QDStTargetPackageList::searchAssociated("linux-gcc", "C"), p);
  EXPECT_EQ(QDStTargetPackageList::searchAssociated("linux-gcc", "CPP"), nullptr);
}

TEST_F(Configurations, EverySettingOfTheVocabularyIsDefinedAndSavedByTheInstallation) {
  EXPECT_EQ(QDStSettingsVocabulary::settings().size(), 193);
  QDPropertyMapGroup* definitions = QDStConfiguration::settingsDefinitions();
  ASSERT_TRUE(definitions);
  QStringList tags;
  std::function<void(QDPropertyGroup*)> walk = [&](QDPropertyGroup* g) {
    for (QDProperty* p : g->children()) p->isGroup() ? walk(static_cast<QDPropertyGroup*>(p)) : void(tags << p->tag());
  };
  walk(definitions);
  for (const auto& s : QDStSettingsVocabulary::settings())
    EXPECT_TRUE(tags.contains(QString::fromLatin1(s.name))) << s.name;
  EXPECT_FALSE(tags.contains("name"));
}

TEST_F(Configurations, DefaultsThenAPortThenForgettingIt) {
  auto project = newProject();
  QDStConfiguration* root = project->initialConfiguration("Host");
  auto* fresh = new QDStConfiguration(QStringLiteral("My Conf"), project.get());
  fresh->init();
  EXPECT_EQ(fresh->property("executionFlag").toInt(), 63);
  EXPECT_EQ(fresh->property("computerPort").toInt(), 10000);
  EXPECT_EQ(fresh->property("st_dtrack_buf_size").toInt(), 4096);
  EXPECT_EQ(fresh->property("intdir").toString(), "My_Conf");
  EXPECT_TRUE(fresh->property("additionnalObjects").toString().isNull());
  delete fresh;
  // The linux-gcc port's settings.
  EXPECT_EQ(root->property("targetName").toString(), "linux-gcc");
  EXPECT_EQ(root->property("sourceLanguage").toString(), "C");
  EXPECT_EQ(root->property("objectExt").toString(), "o");
  EXPECT_EQ(root->property("intdir").toString(), "linux-gcc");
  EXPECT_EQ(root->property("targetFullPath").toString(), linuxGcc()->fullPath());
  EXPECT_EQ(root->languageType(), 1u);
  // A node's configuration inherits them; forgetting the port shows the inherited values again.
  QDStConfiguration* own = project->configuration("Host");
  EXPECT_EQ(own->property("intdir").toString(), "linux-gcc");
  own->init(linuxGcc());
  own->setProperty(QStringLiteral("intdir"), QStringLiteral("mine"));
  own->reset(linuxGcc());
  EXPECT_FALSE(own->hasProperty("intdir"));
  EXPECT_EQ(own->property("intdir").toString(), "linux-gcc");
}

TEST_F(Configurations, PackageDefaultsAreConvertedByTheSettingsType) {
  write(path("ports/p/tp.ini"),
        "NAME = \"P\"\nDEFAULT_ansiMode = \"yes\"\nDEFAULT_exception = \"1\"\nDEFAULT_debug = \"TRUE\"\n"
        "DEFAULT_ge_incdir = \"x,,y\"\nDEFAULT_dvt_split_size = \"77\"\nDEFAULT_nosuchsetting = \"z\"\n");
  QDStTargetPackageList list({path("ports")});
  ASSERT_EQ(list.size(), 1);
  QDStConfiguration conf(QStringLiteral("C"), nullptr);
  conf.init(list.first());
  EXPECT_TRUE(conf.property("ansiMode").toBool());
  EXPECT_FALSE(conf.property("exception").toBool());
  EXPECT_TRUE(conf.property("debug").toBool());
  EXPECT_EQ(conf.property("dvt_split_size").toInt(), 77);
  EXPECT_FALSE(conf.hasProperty("nosuchsetting"));
  // The package's include paths are set before its default values.
  EXPECT_EQ(conf.property("ge_incdir").toStringList(), QStringList({"x", "y"}));
}

TEST_F(Configurations, LanguageTypeOfTheLanguageWord) {
  const struct {
    const char* word;
    unsigned type;
  } table[] = {{"cpp", 2}, {"Ada95", 4}, {"ADA83", 4}, {"ada", 4}, {"java", 8}, {"C", 1}, {"", 1}, {"Pascal", 1}};
  for (const auto& row : table) {
    QDStConfiguration conf(QStringLiteral("c"), nullptr);
    conf.setProperty(QStringLiteral("sourceLanguage"), QString::fromLatin1(row.word));
    EXPECT_EQ(conf.languageType(), row.type) << row.word;
  }
}

TEST_F(Configurations, ABrokenDefinitionsFileInstallsNothing) {
  QDStConfiguration::terminate();
  write(path("bad.properties"), "properties { property { path = \"S\"; type = \"Group\"; }\n"
                                "property { path = \"S/x\"; type = \"NoSuchKind\"; } }\n");
  EXPECT_FALSE(QDStConfiguration::initialize(&studio(), path("bad.properties")));
  EXPECT_EQ(QDStConfiguration::settingsDefinitions(), nullptr);
  EXPECT_FALSE(studio().errors.isEmpty());
  EXPECT_TRUE(QDStConfiguration::initialize(&studio(), nullptr));
  EXPECT_TRUE(QDStConfiguration::initialize(&studio(), path("bad.properties")));  // already there
}

TEST_F(ProjectPreferences, ResourcesRoundTripAndPortDirectories) {
  QDStProjectPref pref;
  pref.setAutoTag(false);
  pref.setVerbose(true);
  pref.setUseDefaultTdpDir(false);
  pref.setTdpDirList({"/a", "/b c"});
  pref.setFileTypes({{"*.foo;*.bar", "Foo files"}, {"*.x", "X"}});
  QDStProjectViewPref view;
  view.place = 2;
  view.geometry = QRect(10, 20, 300, 400);
  pref.setView(view);
  std::unique_ptr<QDRes> res(pref.toResources("anything"));
  const QByteArray text = QDRes::toText(res.get());
  EXPECT_TRUE(text.contains("tdpDirectories = \"/a ; /b c\"")) << text.constData();
  std::unique_ptr<QDRes> back(QDRes::readText(text, "pref"));
  QDStProjectPref read;
  read.fromResources(back.get());
  EXPECT_FALSE(read.autoTag());
  EXPECT_TRUE(read.verbose());
  EXPECT_EQ(read.tdpDirList(), QStringList({"/a", "/b c"}));
  EXPECT_EQ(read.fileTypes(), pref.fileTypes());
  EXPECT_EQ(read.view().place, 2);
  EXPECT_EQ(read.view().geometry, QRect(10, 20, 300, 400));
  EXPECT_EQ(read.tdpDirectories(), QStringList({"/a", "/b c"}));
  read.setUseDefaultTdpDir(true);
  read.setTdpDirList({});
  EXPECT_EQ(read.tdpDirectories(), QStringList({QDStData::targetDir()}));
  // Two separators in a row leave no empty directory.
  std::unique_ptr<QDRes> twice(QDRes::readText("kolvane_project { tdpDirectories = \"/x ;  ; /y\"; }", "p"));
  read.fromResources(twice.get());
  EXPECT_EQ(read.tdpDirList(), QStringList({"/x", "/y"}));
}
