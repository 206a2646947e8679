// The install layout and the path and file utilities.
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      if (value)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& s : m_saved) {
      if (s.set)
        qputenv(s.name, s.value);
      else
        qunsetenv(s.name);
    }
  }

private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  std::vector<Saved> m_saved;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(InstallLayout, RootComesFromKolvanedirAndBinariesFromDravohome) {
  ScopedEnv env{{"KOLVANEDIR", "/k"}, {"DRAVOHOME", "/d"}};
  EXPECT_EQ(QDInstall::installDir(), "/k");
  EXPECT_EQ(QDInstall::binaryDir(), "/d/bin");
  EXPECT_EQ(QDInstall::scriptsDir(), "/k/lib/scripts");
  EXPECT_EQ(QDInstall::perlDir(), "/k/lib/perl");
  EXPECT_EQ(QDInstall::targetDir(), "/k/targets");
  EXPECT_EQ(QDInstall::pluginsDir(), "/k/plugins");
  EXPECT_EQ(QDInstall::helpDir(), "/k/doc");
  EXPECT_EQ(QDInstall::pixmapDir(), "/k/lib/pixmap");
  EXPECT_EQ(QDInstall::binarySubDir(), "bin");
  const QStringList perl = QDInstall::perlCommand();
  ASSERT_EQ(perl.size(), 2);
  EXPECT_EQ(perl[1], "-I/k/lib/perl");
}

TEST(InstallLayout, WithoutARootTheDirectoriesHangOnAnEmptyOne) {
  ScopedEnv env{{"KOLVANEDIR", nullptr}, {"DRAVOHOME", nullptr}};
  EXPECT_TRUE(QDInstall::installDir().isNull());
  EXPECT_TRUE(QDInstall::binaryDir().isNull());
  EXPECT_EQ(QDInstall::scriptsDir(), "/lib/scripts");
}

TEST(InstallLayout, PerlIsTheInstallationsOwnWhenItHasOne) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("bin");
  QDir(root.path()).mkpath("plugins/b");
  QDir(root.path()).mkpath("plugins/a");
  const QString own = root.filePath("bin/Kolvaneperl");
  writeFile(own, "#!/bin/sh\n");
  ScopedEnv env{{"KOLVANEDIR", root.path().toLocal8Bit().constData()}, {"DRAVOHOME", nullptr}};
  EXPECT_NE(QDInstall::perlCommand().first(), own);  // not executable yet
  QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(QDInstall::perlCommand().first(), own);
  EXPECT_EQ(QDInstall::pluginsDirList(), (QStringList{root.filePath("plugins/a"), root.filePath("plugins/b")}));
}

TEST(FileUtilities, NamesAndPathsConvertAsDescribed) {
  EXPECT_EQ(QDFileUtil::generateFilename(QStringLiteral("a: b/c")), "a__b_c");
  EXPECT_EQ(QDFileUtil::generateFilename(QStringLiteral("x+*?~|,\"'`y\\")), "x_________y\\");
  const struct {
    const char* base;
    const char* path;
    const char* relative;
  } cases[] = {{"/a/b", "/a/b/c", "./c"}, {"/a/b", "/a/d", "../d"}, {"/a/b", "/a", ".."},
               {"/a/b", "/x/y", "/x/y"},  {"/a/b", "/a/b", "."},    {"/a/b/c", "/a/x/y", "../../x/y"}};
  for (const auto& c : cases)
    EXPECT_EQ(QDFileUtil::absPathToRelative(c.base, c.path), c.relative) << c.base << " " << c.path;
  QStringList parts;
  QDFileUtil::pathToStringList(QStringLiteral("/a//b/"), parts);
  EXPECT_EQ(parts, (QStringList{"a", "b"}));
  EXPECT_EQ(QDFileUtil::cleanDirPath(QStringLiteral("/a/./b/../c//d")), "/a/c/d");
  EXPECT_EQ(QDFileUtil::perlDirPath(QStringLiteral("C:\\x\\y")), "C:\\\\x\\\\y");
  EXPECT_EQ(QDFileUtil::longPath(QStringLiteral("/a/./b")), "/a/b");
}

TEST(FileUtilities, SplittingWithEscapesKeepsEscapedSeparators) {
  const struct {
    const char* text;
    QStringList fields;
  } cases[] = {{"a;b;c", {"a", "b", "c"}},   {"a\\;b;c", {"a;b", "c"}}, {"a;;b", {"a", "", "b"}},
               {"a;b;", {"a", "b"}},         {"", {}},                  {"x\\;;y", {"x;;y"}},
               {";a", {"", "a"}}};
  for (const auto& c : cases)
    EXPECT_EQ(splitWithEscapes(QStringLiteral(";"), QString::fromLatin1(c.text)), c.fields) << c.text;
}

TEST(FileUtilities, MkdirCreatesMissingParentsOnly) {
  QTemporaryDir root;
  const QString deep = root.filePath("x/y/z");
  EXPECT_TRUE(QDFileUtil::mkdir(deep));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(QDFileUtil::mkdir(deep));
  writeFile(root.filePath("file"), "x");
  EXPECT_FALSE(QDFileUtil::mkdir(root.filePath("file/sub")));
}

TEST(FileUtilities, TemporaryNamesAreNeverHandedOutTwice) {
  QTemporaryDir root;
  const QString prefix = root.filePath("t");
  writeFile(prefix + "3", "taken");
  QStringList names;
  for (int i = 0; i < 12; ++i) names << QDFileUtil::generateTempFilename(prefix);
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_FALSE(names.contains(prefix + "3"));
  EXPECT_EQ(readFile(prefix + "3"), "taken");
  for (const QString& n : names) EXPECT_TRUE(QFileInfo(n).isFile()) << qPrintable(n);
  EXPECT_TRUE(QDFileUtil::generateTempFilename(root.filePath("missing/t")).isNull());
}

TEST(FileUtilities, CopyFileSucceedsOnlyWhenTheWholeCopyWasWritten) {
  QTemporaryDir root;
  const QString src = root.filePath("src.txt");
  const QString dst = root.filePath("dst.txt");
  writeFile(src, "one\ntwo");
  ASSERT_TRUE(QDFileUtil::copyFile(src, dst));
  EXPECT_EQ(readFile(dst), "one\ntwo\n");
  // A failed copy leaves the earlier destination as it was.
  writeFile(dst, "precious\n");
  EXPECT_FALSE(QDFileUtil::copyFile(root.filePath("missing"), dst));
  EXPECT_EQ(readFile(dst), "precious\n");
  EXPECT_FALSE(QDFileUtil::copyFile(src, root.filePath("nodir/dst.txt")));
  EXPECT_FALSE(QDFileUtil::copyFile(root.path(), dst));  // a directory is no text file
  EXPECT_EQ(readFile(dst), "precious\n");
}

TEST(FileUtilities, PerlReadsBackTheValuesWritten) {
  QTemporaryDir root;
  const QString script = root.filePath("env.pl");
  const QStringList values{"plain", "it's", "back\\slash", "", "both \\' and '\\", QString::fromUtf8("caf\xc3\xa9")};
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QTextStream out(&f);
    for (int i = 0; i < values.size(); ++i) QDFileUtil::perlString(out, QStringLiteral("V%1").arg(i), values[i]);
    QDFileUtil::perlPath(out, QStringLiteral("P"), QStringLiteral("C:\\dir\\"));
    out << "print join(\"\\n\", $V0, $V1, $V2, $V3, $V4, $V5, $P), \"\\n\";\n";
  }
  QProcess perl;
  perl.start(QStringLiteral("perl"), {script});
  ASSERT_TRUE(perl.waitForFinished(10000));
  EXPECT_EQ(QString::fromUtf8(perl.readAllStandardOutput()), (values + QStringList{"C:\\dir\\"}).join('\n') + '\n');
}

TEST(FileUtilities, WildcardsListRegularFilesOrThePatternItself) {
  QTemporaryDir root;
  writeFile(root.filePath("a.c"), "");
  writeFile(root.filePath("b.c"), "");
  writeFile(root.filePath("c.h"), "");
  QDir(root.path()).mkdir("d.c");
  EXPECT_EQ(QDFileUtil::matchWildcard(root.filePath("*.c")), (QStringList{root.filePath("a.c"), root.filePath("b.c")}));
  EXPECT_EQ(QDFileUtil::matchWildcard(root.filePath("*.x")), QStringList{root.filePath("*.x")});
}

TEST(FileUtilities, LocalisedVariantsAreTriedFromTheWholeLocaleDown) {
  QTemporaryDir root;
  writeFile(root.filePath("help_fr.html"), "");
  writeFile(root.filePath("help.html"), "");
  writeFile(root.filePath("only.txt"), "");
  ScopedEnv env{{"LC_ALL", "fr_FR.UTF-8@euro"}};
  EXPECT_EQ(QDFileUtil::fileExistsForLocale(QStringLiteral("help.html"), root.path()),
            root.path() + "/./help_fr.html");
  EXPECT_EQ(QDFileUtil::fileExistsForLocale(root.filePath("only.txt")), root.filePath("only.txt"));
  EXPECT_TRUE(QDFileUtil::fileExistsForLocale(QStringLiteral("none.txt"), root.path()).isNull());
}

TEST(FileUtilities, RemoveDirectoryRemovesTheTree) {
  QTemporaryDir root;
  const QString top = root.filePath("top");
  QDir(root.path()).mkpath("top/a/b");
  writeFile(top + "/a/b/f", "x");
  writeFile(top + "/g", "y");
  EXPECT_TRUE(QDFileUtil::removeDirectory(top));
  EXPECT_FALSE(QFileInfo::exists(top));
  EXPECT_FALSE(QDFileUtil::removeDirectory(root.filePath("missing")));
}

TEST(FileUtilities, FindInPathFindsTheDirectoryOfAProgram) {
  EXPECT_EQ(QDFileUtil::findInPath(QStringLiteral("/bin/sh")), "/bin");
  ScopedEnv env{{"PATH", "/nonexistent:/usr/bin"}};
  EXPECT_EQ(QDFileUtil::findInPath(QStringLiteral("env")), "/usr/bin");
  EXPECT_TRUE(QDFileUtil::findInPath(QStringLiteral("no-such-program-here")).isNull());
  ScopedEnv none{{"PATH", nullptr}};
  EXPECT_TRUE(QDFileUtil::findInPath(QStringLiteral("env")).isNull());
}

}  // namespace
