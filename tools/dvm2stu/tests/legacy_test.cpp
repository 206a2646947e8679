// Tests of the legacy reader: line handling, the key rules and the lists
// that span the run.
#include "legacy.h"
#include "projectwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LegacyReaderTest : public ::testing::Test {
 protected:
  QString file(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }
  QTemporaryDir dir;
  LegacyReader reader;
};

TEST_F(LegacyReaderTest, TrailingBlanksAndLineEndsAreDroppedAndShortLinesSkipped) {
  const LegacyRecord* r = reader.parseLegacyFile(
      file("p.prj", "junk before the marker\r\n$$$IHM DRAVO$$$PROJET \t\r\nNC A \t\r\nOE o\nLA\nVE 2.0\xc3\xa9 \r\n"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, LegacyRecord::Project);
  ASSERT_EQ(r->configurations.size(), 1u);
  EXPECT_EQ(r->configurations[0].name, QString("A"));
  EXPECT_EQ(r->configurations[0].objectExt, QString("o"));
  EXPECT_FALSE(r->configurations[0].sourceLanguage);
  // A value ending in a letter outside ASCII keeps it.
  EXPECT_EQ(r->configurations[0].version, QString::fromUtf8("2.0\xc3\xa9"));
}

TEST_F(LegacyReaderTest, ConfigurationsAreNewestFirstAndKeysBeforeTheFirstAreIgnored) {
  const LegacyRecord* r = reader.parseLegacyFile(
      file("p.prj", "$$$IHM DRAVO$$$PROJET\nPA early/x.tgt\nNC one\nIN inc\nNC two\nPA dir\\sub\\arm.tgt\nEX O\n"));
  ASSERT_EQ(r->configurations.size(), 2u);
  EXPECT_EQ(r->configurations[0].name, QString("two"));
  EXPECT_EQ(r->configurations[0].targetName, QString("arm"));
  EXPECT_EQ(r->configurations[0].targetPath, QString("arm"));
  EXPECT_EQ(r->configurations[0].exception, QString("true"));
  EXPECT_TRUE(r->configurations[0].seesIncludes);
  EXPECT_FALSE(r->configurations[1].targetName);
  EXPECT_FALSE(r->configurations[1].seesIncludes);
  EXPECT_EQ(reader.includeDirectories, QStringList({"inc"}));
}

TEST_F(LegacyReaderTest, SessionPathsAreResolvedAndListedOnceNewestFirst) {
  const LegacyRecord* a = reader.parseLegacyFile(
      file("a.ses", "$$$IHM DRAVO$$$SESSION\nFP t/A.ptu\nFS C:src/a.c\nDB O\nSI yes\nOC first\nOC second\n"));
  reader.parseLegacyFile(file("b.ses", "$$$IHM DRAVO$$$SESSION\nFP t/a.PTU\nFS /abs/b.c\n"));
  const QString d = dir.path() + u'/';
  EXPECT_EQ(a->scriptFile, d + "t/A.ptu");
  // A drive letter does not make a path absolute here.
  EXPECT_EQ(a->sourceFile, d + "C:src/a.c");
  EXPECT_EQ(a->debug, QString("true"));
  EXPECT_EQ(a->simulation, QString("false"));
  EXPECT_EQ(a->cflags, QString("second"));
  EXPECT_EQ(reader.scriptFiles, QStringList({d + "t/A.ptu"}));
  EXPECT_EQ(reader.sourceFiles, QStringList({"/abs/b.c", d + "C:src/a.c"}));
}

TEST_F(LegacyReaderTest, CampaignsReadTheirFilesLastFirstAndLeaveOutCycles) {
  file("s.ses", "$$$IHM DRAVO$$$SESSION\nCX H\n");
  file("b.cmp", "$$$IHM DRAVO$$$CAMPAGNE\nFI ../" + dir.path().section(u'/', -1).toUtf8() + "/a.cmp\n");
  QStringList cycles;
  reader.cycle = [&](const QString& c, const QString& e) { cycles << legacyFileName(c) + " > " + legacyFileName(e); };
  const LegacyRecord* a =
      reader.parseLegacyFile(file("a.cmp", "$$$IHM DRAVO$$$CAMPAGNE\nFI s.ses\nFI a.cmp\nFI b.cmp\nFI none.ses\n"));
  ASSERT_TRUE(a);
  ASSERT_EQ(a->files.size(), 2u);
  EXPECT_EQ(legacyFileName(a->files[0]->path), QString("b.cmp"));
  EXPECT_TRUE(a->files[0]->files.empty());
  EXPECT_EQ(legacyFileName(a->files[1]->path), QString("s.ses"));
  EXPECT_EQ(cycles, QStringList({"a.cmp > a.cmp", "b.cmp > a.cmp"}));
  // Once read, the campaign may be named again.
  file("c.cmp", "$$$IHM DRAVO$$$CAMPAGNE\nFI a.cmp\n");
  EXPECT_EQ(reader.parseLegacyFile(dir.filePath("c.cmp"))->files.size(), 1u);
}

TEST_F(LegacyReaderTest, LongLinesGoOnAsTheNextLine) {
  const QByteArray longValue(5200, 'x');
  const LegacyRecord* r =
      reader.parseLegacyFile(file("p.prj", "$$$IHM DRAVO$$$PROJET\nNC " + longValue + "\nCL k\n"));
  ASSERT_EQ(r->configurations.size(), 1u);
  EXPECT_EQ(r->configurations[0].name->size(), 5119 - 3);
  EXPECT_EQ(r->configurations[0].className, QString("k"));
}

TEST(LegacyNames, BaseAndDirNamesSplitAtEverySeparator) {
  const struct {
    const char *path, *base, *dir, *file;
  } table[] = {{"a/b.c.prj", "b.c", "a/", "b.c.prj"}, {"C:x", "x", "C:", "x"}, {"d\\e", "e", "d\\", "e"},
               {"plain", "plain", "", "plain"},        {"dir.x/f", "f", "dir.x/", "f"}};
  for (const auto& row : table) {
    EXPECT_EQ(legacyBaseName(row.path), QString(row.base)) << row.path;
    EXPECT_EQ(legacyDirName(row.path), QString(row.dir)) << row.path;
    EXPECT_EQ(legacyFileName(row.path), QString(row.file)) << row.path;
  }
}

}  // namespace
