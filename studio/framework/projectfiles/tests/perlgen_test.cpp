// The Perl environment file, read back by Perl: its rows, its one escaper
// under hostile values, the configuration's own variables and prompts in
// unattended runs.
#include "files_fixture.h"

#include "project/qdstnodegroup.h"
#include "project/qdstperlgen.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdstsettingsloader.h"

#include <QRandomGenerator>

using PerlEnvironment = FilesTest;

namespace {

QString environment(QDStData* item) {
  QString text;
  QTextStream s(&text);
  QDStPerlGen::generateEnv(s, item);
  s.flush();
  return text;
}

}  // namespace

class PerlRead : public PerlEnvironment {
protected:
  // Perl's value of each expression after loading the text (hex of its bytes, one a line).
  QStringList perlValues(const QString& text, const QStringList& expressions, const QString& canary = QString()) {
    write(path("env.pl"), text + QStringLiteral("\n1;\n"));
    QString script = QStringLiteral("do './env.pl' or die \"load: $@\\n\";\n");
    for (const QString& e : expressions) script += QStringLiteral("print unpack('H*', %1), \"\\n\";\n").arg(e);
    write(path("read.pl"), script);
    int status = -1;
    const QString output = run(QStringLiteral("perl"), {path("read.pl")}, &status, dir.path());
    EXPECT_EQ(status, 0) << qPrintable(text);
    if (!canary.isEmpty()) EXPECT_FALSE(QFileInfo::exists(path(canary))) << "a value ran code";
    return output.split(u'\n', Qt::SkipEmptyParts);
  }
  static QString hex(const QString& value) { return QString::fromLatin1(value.toUtf8().toHex()); }
};

TEST_F(PerlEnvironment, SafeStrAndSafePathEscapeBackslashesAndApostrophes) {
  EXPECT_EQ(QDStPerlGen::safeStr("it's"), "it\\'s");
  EXPECT_EQ(QDStPerlGen::safePath("C:\\dir\\it's"), "C:\\\\dir\\\\it\\'s");
  EXPECT_EQ(QDStPerlGen::safeStr("a\\b"), "a\\\\b");
  EXPECT_EQ(QDStPerlGen::safePath("/plain/path"), "/plain/path");
  EXPECT_FALSE(QDStPerlGen::safeStr(QString()).isNull());
  EXPECT_FALSE(QDStPerlGen::isVariableName("A; system('x')"));
  EXPECT_TRUE(QDStPerlGen::isVariableName("_Ok9"));
}

TEST_F(PerlEnvironment, ItemsWithoutANodeOrConfigurationStopEarly) {
  EXPECT_EQ(environment(nullptr).count(u'\n'), 6);
  auto project = newProject();
  const QString folder = environment(project->rootFolder()->scriptFolder());
  EXPECT_EQ(folder.count(u'\n'), 13);
  EXPECT_TRUE(folder.contains("$DRAVO_TPM_ROOT=")) << qPrintable(folder);
  QDStFolder loose(QStringLiteral("loose"), nullptr, nullptr);
  const QString alone = environment(&loose);
  EXPECT_EQ(alone.count(u'\n'), 12);
  EXPECT_TRUE(alone.contains("$PROJECT_NAME='';"));
}

TEST_F(PerlEnvironment, ExecutionFlagsStagesAndModesOfCAndAda) {
  auto project = newProject();
  QDStConfiguration* c = project->configuration("Host");
  c->setProperty(QStringLiteral("executionFlag"), 0x2A05);
  c->setProperty(QStringLiteral("tcflags"), QStringLiteral(" A, B\\,C "));
  QString env = environment(project.get());
  for (const char* line : {"$STAGE='ct';", "$EXECMODE='NORMAL';", "$DVCMODE=1;", "$DVPMODE=1;", "$DVKMODE=1;",
                           "$DVTMODE=0;", "@GENERATION_CONDITION=('A', 'B,C');", "$TEST_NAME='dvlout';",
                           "$DVT_SPLIT_PREFIX='dvt';", "$DVO_PREPRO_NODLINE=0;", "$DVO_PRINT_BUFFER_SIZE=0;"})
    EXPECT_TRUE(env.contains(QString::fromLatin1(line) + u'\n')) << line << qPrintable(env);
  EXPECT_FALSE(env.contains("$USER_ALK_FILE"));
  EXPECT_FALSE(env.contains("@DVG_SELECTIVE_FILES"));
  c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ada95"));
  c->setProperty(QStringLiteral("tsf_selective_file"), QStringList({"a", "b"}));
  env = environment(project.get());
  for (const char* line : {"$DVPMODE=0;", "$DVKMODE=0;", "$DVCMODE=1;", "@DVG_SELECTIVE_FILES=('a','b');"})
    EXPECT_TRUE(env.contains(QString::fromLatin1(line) + u'\n')) << line;
}

TEST_F(PerlRead, TheEnvironmentOfANodeOfTheHostPortReadsBackInPerl) {
  auto project = newProject();
  auto* group = new QDStNodeGroup(QStringLiteral("UT1"), project.get(), nullptr);
  project->addChild(group, nullptr);
  project->configuration("Host")->setProperty(QStringLiteral("sourceFile"), QStringLiteral("<default>"));
  const QStringList values =
      perlValues(environment(group), {"$TARGETDIR", "$LP_TARGETDIR", "$TDP_LANGUAGE", "$OBJEXT", "$INTDIR", "$STAGE",
                                      "$SRCFILE", "$CONFIGURATION", "$PROJECT_PATH", "$MIME_NAME", "$DVL_OUT_FILE"});
  const QString port = linuxGcc()->fullPath();
  EXPECT_EQ(values, QStringList({hex(port), hex(port), hex("C"), hex("o"), hex("linux-gcc"), hex("cptler"),
                                 hex("UT1.c"), hex("Host"), hex(dir.path()), hex("UTF-8"),
                                 hex("linux-gcc/dvlout.spt")}));
  // A port that is not installed is named in the message that takes its place.
  project->configuration("Host")->setProperty(QStringLiteral("targetPath"), QStringLiteral("gone"));
  EXPECT_TRUE(environment(group).contains("cannot be found in the installation")) << "no message";
  EXPECT_TRUE(environment(group).contains("[gone]"));
}

TEST_F(PerlRead, HostileSettingValuesComeBackUnchangedAndRunNothing) {
  auto project = newProject();
  auto* group = new QDStNodeGroup(QStringLiteral("G"), project.get(), nullptr);
  project->addChild(group, nullptr);
  QDStConfiguration* c = group->configuration("Host");
  const QStringList pieces = {"'", "\\", "\\'", "'\\", "$", "@", "\n", "\r", "\"", ";", "{", "}", "`", "#", " ",
                              "a", "x1", "é", "'; system('touch CANARY'); '", "@{[ `touch CANARY` ]}", "${\\ `touch CANARY`}",
                              "\\\\'", "1;", "__END__\n"};
  QRandomGenerator random(31);
  for (int round = 0; round < 20; ++round) {
    QStringList values;
    for (int v = 0; v < 4; ++v) {
      QString value;
      const int n = 1 + int(random.bounded(12));
      for (int i = 0; i < n; ++i) value += pieces[int(random.bounded(pieces.size()))];
      // "$$", "@@" and "$(" start the studio's macros: not hostile text but macro calls.
      while (value.contains("$$") || value.contains("@@") || value.contains("$(")) value.replace("$$", "$").replace("@@", "@").replace("$(", "$ (");
      // Perl reads a carriage return before a line feed in its source as a line end.
      value.replace("\r\n", "\r \n");
      values << value;
    }
    c->setProperty(QStringLiteral("arguments"), values[0]);
    c->setProperty(QStringLiteral("ldflags"), values[1]);
    c->setProperty(QStringLiteral("sourceDirectories"), QStringList({values[2], values[3]}));
    c->setProperty(QStringLiteral("envVariables"), QMap<QString, QVariant>({{values[3], values[0]}}));
    c->setProperty(QStringLiteral("tcflags"), QStringLiteral("K,") + QString(values[1]).remove(u',').remove(u'\\'));
    c->setProperty(QStringLiteral("tsf_selective_file"), QStringList({values[2]}));
    const QStringList got = perlValues(environment(group),
                                       {"$ARGUMENTS", "$LDFLAGS", "$SOURCES_DIR_LIST[0]", "$SOURCES_DIR_LIST[1]",
                                        "$ENV{" + QDStPerlGen::quote(values[3]) + "}", "$DVG_SELECTIVE_FILES[0]"},
                                       QStringLiteral("CANARY"));
    EXPECT_EQ(got, QStringList({hex(values[0]), hex(values[1]), hex(values[2]), hex(values[3]), hex(values[0]),
                                hex(values[2])}))
        << qPrintable(values.join(u'|'));
  }
}

TEST_F(PerlRead, TheConfigurationsOwnVariablesOfEveryKind) {
  QDPropertyMapGroup group(QStringLiteral("g"));
  auto add = [&group](QDProperty* p, const char* var) {
    p->setPerlVarName(QString::fromLatin1(var));
    group.addChild(p);
  };
  add(new QDPropertyMapLineEdit(QStringLiteral("s")), "S");
  add(new QDPropertyMapListBox(QStringLiteral("l")), "LIST");
  add(new QDPropertyMapListBox(QStringLiteral("e")), "EMPTY");
  add(new QDPropertyMapInt(QStringLiteral("i"), 0, 0, 0), "N");
  add(new QDPropertyMapBool(QStringLiteral("b")), "FLAG");
  add(new QDStPropertyMapKeyValue(QStringLiteral("m")), "MAP");
  add(new QDStPropertyMapKeyValue(QStringLiteral("notmap")), "NOTMAP");
  add(new QDPropertyMapLineEdit(QStringLiteral("bad")), "X=1;system('touch CANARY');$Y");
  QDStConfiguration conf(QStringLiteral("c"), nullptr);
  conf.setProperty(QStringLiteral("s"), QStringLiteral("it's"));
  conf.setProperty(QStringLiteral("l"), QStringList({"a", "b"}));
  conf.setProperty(QStringLiteral("i"), -4);
  conf.setProperty(QStringLiteral("b"), true);
  conf.setProperty(QStringLiteral("m"), QMap<QString, QVariant>({{"x", "1"}, {"a", "2"}}));
  conf.setProperty(QStringLiteral("notmap"), QStringLiteral("text"));
  conf.setProperty(QStringLiteral("bad"), QStringLiteral("v"));
  QList<QDProperty*> list(group.children().begin(), group.children().end());
  QString text;
  QTextStream s(&text);
  QDStPerlGen::generatePerlVariables(s, list, &conf, nullptr);
  s.flush();
  EXPECT_EQ(text, "$S='it\\'s';\n@LIST=('a','b');\n@EMPTY=();\n$N=-4;\n$FLAG=1;\n@MAP=({'a', '2'},{'x', '1'});\n");
  const QStringList values = perlValues(text, {"$S", "$LIST[1]", "$MAP[1]{'x'}"}, QStringLiteral("CANARY"));
  EXPECT_EQ(values, QStringList({hex("it's"), hex("b"), hex("1")}));
}

TEST_F(PerlEnvironment, APromptFailsAtOnceInBatchModeAndWhileTagging) {
  auto project = newProject();
  project->configuration("Host")->setProperty(QStringLiteral("arguments"), QStringLiteral("-n @@PROMPT('Count?')"));
  ui.texts = {QStringLiteral("7")};
  EXPECT_TRUE(environment(project.get()).contains("$ARGUMENTS='-n 7';"));
  EXPECT_FALSE(QDStPerlGen::lastGenerationFailed());
  QDStProject::setModeBatch(true);
  ui.texts = {QStringLiteral("8")};
  EXPECT_TRUE(environment(project.get()).contains("$ARGUMENTS='-n ';"));
  EXPECT_TRUE(QDStPerlGen::lastGenerationFailed());
  EXPECT_EQ(ui.texts.size(), 1);  // nobody was asked
  EXPECT_TRUE(studio().messages.join(u'\n').contains("unattended")) << qPrintable(studio().messages.join(u'\n'));
  QDStProject::setModeBatch(false);
  QDStNodeAnalyseMacro::setUnattended(true);
  environment(project.get());
  EXPECT_TRUE(QDStPerlGen::lastGenerationFailed());
  QDStNodeAnalyseMacro::setUnattended(false);
}
