// The tag output reader and the file analysis through a tagging script.
#include "files_fixture.h"

#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfileanalyse.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdsttagreader.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

using TagReader = FilesTest;
using Tagging = FilesTest;

TEST_F(TagReader, LinesFieldsAndSyntaxErrors) {
  const QByteArray text =
      "!_TAG_FILE_FORMAT\t2\n"
      "\n"
      "add\tsrc/a.c\t3;\"\tfunction\tsignature:(int a, char b)\taccess:public\n"
      "only\tsrc/a.c\t4\n"
      "zero\tsrc/a.c\t0\n"
      "Outer\tsrc/a.c\t5;\"\tclass\tkind:c\tfile:\n"
      "run\tC:\\dir\\a.c\t6;\"\tmethod\tclass:Outer\tns::x:y\n"
      "quoted\t\"a file\twith tab\"\t7;\"\tfunction\r\n"
      "broken\tsrc/a.c\t8;\"\tfunction\tnamespace:\n"
      "\x01";
  QDStTagReader reader(text);
  const QList<QDStTagRecord>& r = reader.records();
  ASSERT_EQ(r.size(), 6);
  EXPECT_EQ(r[0].name, "add");
  EXPECT_EQ(r[0].kind, "function");
  ASSERT_EQ(r[0].fields.size(), 2);
  EXPECT_EQ(r[0].fields[0].second, "(int a, char b)");
  EXPECT_EQ(r[0].fields[1], qMakePair(QStringLiteral("access:"), QStringLiteral("public")));
  EXPECT_TRUE(r[1].kind.isEmpty());
  EXPECT_EQ(r[2].fields, (QList<QPair<QString, QString>>{{"kind:", "c"}}));
  EXPECT_EQ(r[3].file, "C:\\dir\\a.c");
  EXPECT_EQ(r[3].fields[0], qMakePair(QStringLiteral("class:"), QStringLiteral("Outer")));
  EXPECT_EQ(r[4].file, "a file\twith tab");
  EXPECT_EQ(r[5].name, "broken");
  ASSERT_EQ(reader.errors().size(), 2);
  EXPECT_EQ(reader.errors()[0], "Syntax error: expecting a line number in file ./ctags: line 5");
  EXPECT_EQ(reader.errors()[1], "Syntax error: expecting an implementation name in file ./ctags: line 9");
  EXPECT_EQ(reader.warnings().size(), 2);
}

class TaggingRun : public Tagging {
protected:
  // A tagging script that writes `tags` into the file the environment names, and ends with `status`.
  void tagsScript(const QString& tags, int status = 0) {
    write(path("scripts/tags.pl"), QStringLiteral("do $ARGV[0] or die;\nopen my $o, '>', $TAGFILE or die;\n"
                                                  "print $o <<'END';\n%1END\nclose $o;\nexit %2;\n")
                                       .arg(tags)
                                       .arg(status));
    studio().scripts = path("scripts");
  }
  // Tags the file and waits for its end.
  bool tag(QDStFile* file) {
    QEventLoop loop;
    QObject::connect(file, &QDStFile::taggingTerminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QSignalSpy ended(file, &QDStFile::taggingTerminated);
    file->taggingInformation(true);
    if (ended.isEmpty()) loop.exec();
    return !ended.isEmpty();
  }
};

TEST_F(TaggingRun, TheScriptsOutputBecomesTagsAndDependencies) {
  auto project = newProject();
  write(path("src/calc.c"), "int add(int, int);\n");
  write(path("src/calc.h"), "int add(int, int);\n");
  auto* calc = static_cast<QDStFile*>(project->addFile(path("src/calc.c")));
  tagsScript("Acc\tsrc/calc.c\t2;\"\tclass\n"
             "run\tsrc/calc.c\t3;\"\tfunction\tclass:Acc\taccess:private\n"
             "add\tsrc/calc.c\t5;\"\tfunction\tsignature:(int a, int b)\n"
             "add\tsrc/calc.h\t1;\"\tprototype\n"
             "bad\tsrc/calc.c\t0\n");
  ASSERT_TRUE(tag(calc));
  EXPECT_FALSE(calc->isTagging());
  EXPECT_FALSE(calc->needUpdate());
  ASSERT_EQ(calc->functions(true).size(), 2);
  QDStATag* run = calc->functions(true).first();
  EXPECT_EQ(run->qualifiedName(), "Acc::run");
  EXPECT_EQ(run->parent()->name(), "Acc");
  EXPECT_EQ(run->qualifier(), QDStATag::QualPrivate | QDStATag::QualBody);
  EXPECT_EQ(calc->functions(false).first()->signature(), "(int a, int b)");
  EXPECT_EQ(calc->dependencies(), QStringList({"./src/calc.h"}));
  QDStFile* header = project->file(QStringLiteral("src/calc.h"));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->parent()->name(), "Dependencies");
  EXPECT_EQ(header->functions(true).size(), 1);
  EXPECT_TRUE(studio().messages.join(u'\n').contains("expecting a line number"));
  // No output of this run outlives it.
  EXPECT_TRUE(QDir(dir.path()).entryList({"tags*", "environment_node*"}).isEmpty());
}

TEST_F(TaggingRun, AFailedRunIsReportedAndTriedAgain) {
  auto project = newProject();
  write(path("a.c"), "int a;\n");
  auto* file = static_cast<QDStFile*>(project->addFile(path("a.c")));
  tagsScript("a\ta.c\t1;\"\tfunction\n", 3);
  ASSERT_TRUE(tag(file));
  EXPECT_TRUE(studio().messages.join(u'\n').contains("a.c: file analysing failed.")) << qPrintable(studio().messages.join(u'\n'));
  EXPECT_TRUE(file->needUpdate());
  EXPECT_EQ(file->child(), nullptr);
}

TEST_F(Tagging, AWalkEndsWhenAFileCannotStart) {
  QDStFile loose(QStringLiteral("nowhere.c"), nullptr, nullptr);
  QDStFileAnalyse walk({&loose}, false, false, true);
  QSignalSpy finished(&walk, &QDStFileAnalyse::analyseFinished);
  walk.start();
  EXPECT_TRUE(finished.wait(5000) || !finished.isEmpty());
  QDStFileAnalyse empty;
  QSignalSpy emptyFinished(&empty, &QDStFileAnalyse::analyseFinished);
  empty.start();
  EXPECT_EQ(emptyFinished.size(), 1);
}
