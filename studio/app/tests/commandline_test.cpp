// The command line: options, batch actions, node paths and files.
#include "qdstcommandline.h"

#include <gtest/gtest.h>

namespace {

// Names that exist as files in the tests' imaginary directory.
QStringList expand(const QString& name) {
  static const QStringList existing{"proj.kvp", "a.c", "b.c"};
  if (name == QLatin1String("*.c")) return {"a.c", "b.c"};
  return existing.contains(name) ? QStringList{name} : QStringList();
}

struct Case {
  const char* args;
  bool usage, batch;
  QDStCommandLine::Action action;
  const char* node;
  const char* files;
  const char* config;
};

class StudioCommandLine : public testing::TestWithParam<Case> {};

TEST_P(StudioCommandLine, DecodesOptionsNodePathAndFiles) {
  const Case& c = GetParam();
  const QDStCommandLine line =
      QDStCommandLine::decode(QString::fromLatin1(c.args).split(u' ', Qt::SkipEmptyParts), expand);
  EXPECT_EQ(line.usage, c.usage) << c.args;
  EXPECT_EQ(line.batch, c.batch) << c.args;
  EXPECT_EQ(line.action, c.action) << c.args;
  EXPECT_EQ(line.nodePath, QString::fromLatin1(c.node)) << c.args;
  EXPECT_EQ(line.files.join(u','), QString::fromLatin1(c.files)) << c.args;
  EXPECT_EQ(line.configuration, QString::fromLatin1(c.config)) << c.args;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StudioCommandLine,
    testing::Values(
        Case{"-r MyGroup.Test1 proj.kvp", false, true, QDStCommandLine::Rebuild, "MyGroup.Test1", "proj.kvp", ""},
        // A file named before the batch option is a file, and no node path is set.
        Case{"proj.kvp -r", false, true, QDStCommandLine::Rebuild, "", "proj.kvp", ""},
        Case{"-r proj.kvp Missing.Node", false, true, QDStCommandLine::Rebuild, "Missing.Node", "proj.kvp", ""},
        // Without a batch option an unknown name is only a file that matches nothing.
        Case{"Missing.Node proj.kvp", false, false, QDStCommandLine::None, "", "proj.kvp", ""},
        Case{"-config", true, false, QDStCommandLine::None, "", "", ""},
        Case{"-config -r", true, true, QDStCommandLine::Rebuild, "", "", ""},
        Case{"-config Debug -build proj.kvp", false, true, QDStCommandLine::Build, "", "proj.kvp", "Debug"},
        // The last batch option wins; the last node path wins.
        Case{"-build A -clean B proj.kvp", false, true, QDStCommandLine::Clean, "B", "proj.kvp", ""},
        Case{"-execute *.c", false, true, QDStCommandLine::Execute, "", "a.c,b.c", ""},
        Case{"-h", true, false, QDStCommandLine::None, "", "", ""},
        // Option words are compared exactly.
        Case{"-HELP -Build", false, false, QDStCommandLine::None, "", "", ""}));

TEST(CommandLineText, UsageListsEveryOption) {
  const QString usage = QDStCommandLine::usageText();
  EXPECT_TRUE(usage.startsWith(QLatin1String("Usage: studio [OPTION]... [FILE]...\n")));
  for (const char* option : {"-help", "-config <configuration name>", "-html <directory>", "-r[ebuild] [node]",
                             "-build [node]", "-execute [node]", "-clean [node]"})
    EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
}

TEST(CommandLineText, HtmlWithoutValueAsksForUsage) {
  const QDStCommandLine line = QDStCommandLine::decode({QStringLiteral("-html")}, expand);
  EXPECT_TRUE(line.usage);
  EXPECT_TRUE(line.badUsage);
}

}  // namespace
