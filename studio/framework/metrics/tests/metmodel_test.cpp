// The metrics model, reader and query: the statistics of the tree, the
// complete-class figures, testing times, value parsing, and the query's
// lookups of files and lines.
#include "metrics/qmetreader.h"
#include "project/qdstdata.h"
#include "project/qdstnullstudio.h"
#include "toolkit/qdlogmonitor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One metrics file: items given as XML text below ITEMS, file metrics as key/value pairs.
QString writeMet(const QString& dir, const QString& name, const QString& items,
                 const QList<QPair<QString, QString>>& fileMetrics = {}, const QString& sourceDir = QString()) {
  QDir().mkpath(dir);
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Metrics Writer V1.0 -->\n");
  text += QStringLiteral("<FILE Name=\"%1\" Dir=\"%2\">\n").arg(name, sourceDir.isEmpty() ? dir : sourceDir);
  if (!items.isEmpty()) text += QStringLiteral("<ITEMS>\n") + items + QStringLiteral("</ITEMS>\n");
  text += QStringLiteral("<METRICS>\n");
  for (const auto& [key, value] : fileMetrics)
    text += QStringLiteral("<METRIC Key=\"%1\" Value=\"%2\"/>\n").arg(key, value);
  text += QStringLiteral("</METRICS>\n<OUTPUT Error=\"0\">\n</OUTPUT>\n</FILE>\n");
  const QString path = dir + u'/' + name + QStringLiteral(".met");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text.toUtf8());
  return path;
}

QString item(const QString& kind, const QString& name, int line, const QList<QPair<QString, int>>& metrics,
             const QString& children = QString(), const QString& cls = QString()) {
  QString text = QStringLiteral("<%1 Name=\"%2\" Line=\"%3\" ").arg(kind, name).arg(line);
  if (!cls.isNull()) text += QStringLiteral(" Class=\"%1\"").arg(cls);
  text += QStringLiteral(">\n");
  if (!metrics.isEmpty()) {
    text += QStringLiteral("<METRICS>\n");
    for (const auto& [key, value] : metrics) text += QStringLiteral("<METRIC Key=\"%1\" Value=\"%2\"/>\n").arg(key).arg(value);
    text += QStringLiteral("</METRICS>\n");
  }
  if (!children.isEmpty()) text += QStringLiteral("<ITEMS>\n") + children + QStringLiteral("</ITEMS>\n");
  return text + QStringLiteral("</%1>\n").arg(kind);
}

QString fn(const QString& name, int line, int vg) { return item(QStringLiteral("FUNCTION"), name, line, {{"VG", vg}}); }

float val(QMetElement* e, const QString& key) {
  QMetMetric* m = e ? e->metric(key) : nullptr;
  return m ? m->value() : NAN;
}

float val2(QMetElement* e, const QString& key) {
  QMetMetric* m = e ? e->metric2(key) : nullptr;
  return m ? m->value() : NAN;
}

class MetricsModel : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  QString dir(const char* sub) const { return tmp.path() + u'/' + QLatin1String(sub); }
};

TEST_F(MetricsModel, AggregatesOneFileOfThreeFunctionsOnTheFileAndTheRoot) {
  QMetTree tree(writeMet(dir("a"), QStringLiteral("calc.c"), fn("f", 1, 1) + fn("g", 5, 2) + fn("h", 9, 6)));
  QMetElement* root = tree.root();
  ASSERT_EQ(root->childElements().size(), 1);
  QMetElement* file = root->firstChild();
  EXPECT_EQ(file->type(), QLatin1String("FILE"));
  EXPECT_EQ(file->childElements().size(), 3);
  for (QMetElement* e : {file, root}) {
    EXPECT_FLOAT_EQ(val(e, "VG_SUM"), 9);
    EXPECT_FLOAT_EQ(val(e, "VG_MAX"), 6);
    EXPECT_FLOAT_EQ(val(e, "VG_MEAN"), 3);
    EXPECT_NEAR(val(e, "VG_STD"), std::sqrt(14.0 / 3), 1e-5);
    EXPECT_EQ(e->counterMap(QStringLiteral("VG")), 3);
  }
  EXPECT_EQ(file->metric(QStringLiteral("VG_SUM"))->name(), QLatin1String("Sum of VG"));
  EXPECT_EQ(file->childElements()[2]->fileName(), QLatin1String("calc.c"));
}

TEST_F(MetricsModel, AggregatesOverTwoFilesOnTheRoot) {
  QMetTree tree(QStringList{writeMet(dir("a"), QStringLiteral("a.c"), fn("f", 1, 1) + fn("g", 5, 3)),
                            writeMet(dir("b"), QStringLiteral("b.c"), fn("h", 1, 5))});
  QMetElement* root = tree.root();
  EXPECT_FLOAT_EQ(val(root, "VG_SUM"), 9);
  EXPECT_EQ(root->counterMap(QStringLiteral("VG")), 3);
  EXPECT_FLOAT_EQ(val(root, "VG_MEAN"), 3);
  EXPECT_FLOAT_EQ(val(root, "VG_MAX"), 5);
}

// Ada declare blocks inside a subprogram carry V(g) themselves: the deviation
// runs over the same three values as the mean and the count.
TEST_F(MetricsModel, DeviationCountsNestedCarriersLikeTheMean) {
  const QString blocks = item(QStringLiteral("DECLARE"), QStringLiteral("b1"), 3, {{"VG", 2}}) +
                         item(QStringLiteral("DECLARE"), QStringLiteral("b2"), 6, {{"VG", 6}});
  QMetTree tree(writeMet(dir("a"), QStringLiteral("p.adb"),
                         item(QStringLiteral("PROCEDURE"), QStringLiteral("run"), 1, {{"VG", 4}}, blocks)));
  QMetElement* file = tree.root()->firstChild();
  EXPECT_EQ(file->counterMap(QStringLiteral("VG")), 3);
  EXPECT_FLOAT_EQ(val(file, "VG_MEAN"), 4);
  EXPECT_NEAR(val(file, "VG_STD"), std::sqrt(8.0 / 3), 1e-5);
  QMetElement* run = file->firstChild();
  EXPECT_FLOAT_EQ(val(run, "VG_SUM"), 8);
  EXPECT_NEAR(val(run, "VG_STD"), 2, 1e-5);
}

TEST_F(MetricsModel, TestingTimeFollowsTheStroudNumber) {
  QMetTree tree(writeMet(dir("a"), QStringLiteral("a.c"), fn("f", 1, 1), {{"Effort", "1800"}}));
  QStroudNumber stroud(&tree, 18.0f);
  QMetElement* file = tree.root()->firstChild();
  EXPECT_FLOAT_EQ(val(file, "TestingTime"), 100);
  EXPECT_FLOAT_EQ(val(tree.root(), "TestingTime_SUM"), 100);
  stroud.setValue(0);
  EXPECT_FLOAT_EQ(val(file, "TestingTime"), 100);
  stroud.setValue(36);
  EXPECT_FLOAT_EQ(val(file, "TestingTime"), 50);
  EXPECT_FLOAT_EQ(val(tree.root(), "TestingTime_SUM"), 50);
}

TEST_F(MetricsModel, MethodsOutsideTheirClassCountForTheCompleteClass) {
  const QString inner = item(QStringLiteral("METHOD"), QStringLiteral("area"), 2, {{"VG", 3}}, {}, QStringLiteral("C"));
  const QString items = item(QStringLiteral("CLASS"), QStringLiteral("C"), 1, {}, inner) +
                        item(QStringLiteral("METHOD"), QStringLiteral("draw"), 20, {{"VG", 5}}, {}, QStringLiteral("C"));
  QMetTree tree(writeMet(dir("a"), QStringLiteral("shape.cpp"), items));
  QMetElement* cls = tree.root()->classElements().value(QStringLiteral("C"));
  ASSERT_TRUE(cls);
  ASSERT_EQ(cls->childElements2().size(), 1);
  EXPECT_EQ(cls->childElements2()[0]->name(), QLatin1String("draw"));
  EXPECT_FLOAT_EQ(val2(cls, "VG_SUM2"), 8);
  EXPECT_FLOAT_EQ(val2(cls, "VG_MAX2"), 5);
  EXPECT_FLOAT_EQ(val2(cls, "VG_MEAN2"), 4);
  EXPECT_NEAR(val2(cls, "VG_STD2"), 1, 1e-5);
  EXPECT_EQ(cls->metric2(QStringLiteral("VG_SUM2"))->name(), QLatin1String("Sum of VG for complete Class"));
  tree.completeTree();
  EXPECT_EQ(cls->childElements2().size(), 1);
  EXPECT_FLOAT_EQ(val2(cls, "VG_SUM2"), 8);
}

TEST_F(MetricsModel, QualifiedNamesFollowTheLanguageOfTheFile) {
  const QString items = item(QStringLiteral("METHOD"), QStringLiteral("area"), 2, {{"VG", 1}}, {}, QStringLiteral("Shape")) +
                        fn("main", 9, 1);
  const struct {
    const char* file;
    const char* method;
  } table[] = {{"Shape.JAVA", "Shape.area"}, {"shape.adb", "Shape.area"}, {"shape.cpp", "Shape::area"}};
  for (const auto& row : table) {
    QMetTree tree(writeMet(dir(row.file), QString::fromLatin1(row.file), items));
    QMetElement* file = tree.root()->firstChild();
    ASSERT_TRUE(file) << row.file;
    EXPECT_EQ(file->childElements()[0]->qualifiedName(), QLatin1String(row.method)) << row.file;
    EXPECT_EQ(file->childElements()[1]->qualifiedName(), QLatin1String("main")) << row.file;
  }
}

TEST(MetricsValue, ParsesTheWayTheFilesWriteValues) {
  const struct {
    const char* text;
    float value;
  } table[] = {{"3,5", 3.5f}, {"-2.25", -2.25f}, {"1E3", 1000.0f}, {"12abc", 12.0f}, {"", 0.0f},
               {"+7", 7.0f},  {"2e-2", 0.02f},   {"abc", 0.0f},   {"195.34", 195.34f}};
  for (const auto& row : table)
    EXPECT_FLOAT_EQ(QMetMetric::stringToFloat(QString::fromLatin1(row.text)), row.value) << row.text;
}

// A file saying 1E999999999999 must not make the reader count for minutes.
TEST(MetricsValue, HugeExponentsEndAtOnce) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(std::isinf(QMetMetric::stringToFloat(QStringLiteral("1E999999999999999999"))));
  EXPECT_EQ(QMetMetric::stringToFloat(QStringLiteral("1e-999999999999999999")), 0.0f);
  EXPECT_FLOAT_EQ(QMetMetric::stringToFloat(QStringLiteral("5e0000000000000000001")), 50.0f);
  EXPECT_LT(timer.elapsed(), 100);
}

TEST_F(MetricsModel, ReaderReadsEachDistinctFileOnceAndSkipsBadOnes) {
  const QString a = writeMet(dir("a"), QStringLiteral("a.c"), fn("f", 1, 1));
  const QString b = writeMet(dir("b"), QStringLiteral("b.c"), fn("f", 1, 1));
  const QString bad = dir("bad.met");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<FILE Name=\"x.c\"><ITEMS>");
  file.close();
  QMetReader reader(QStringList{a, b, dir("missing.met"), bad, a});
  QStringList names;
  for (QDomElement e = reader.root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    names << e.attribute(QStringLiteral("Name"));
  EXPECT_EQ(names, (QStringList{QStringLiteral("b.c"), QStringLiteral("a.c")}));
}

// A studio whose message console records what it is told.
class ConsoleStudio : public NullStudio, public QDILogMonitor {
public:
  QDILogMonitor* messageConsole() override { return this; }
  void showConsole(int console) override { shown << console; }
  void log(const QString& text) override { lines << text; }
  void error(const QString& text) override { lines << text; }
  int errorCount() const override { return int(lines.size()); }
  void resetError() override { lines.clear(); }
  QStringList lines;
  QList<int> shown;
};

TEST_F(MetricsModel, AFileThatDoesNotParseIsReportedOnTheStudioConsole) {
  ConsoleStudio studio;
  QDStData::initialize(&studio, nullptr);
  const QString bad = dir("bad.met");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<FILE Name=\"x.c\"><ITEMS>");
  file.close();
  QMetTree tree(QStringList{bad, dir("missing.met"), writeMet(dir("a"), QStringLiteral("a.c"), fn("f", 1, 2))});
  QDStData::initialize(nullptr, nullptr);
  EXPECT_EQ(studio.lines, QStringList{QStringLiteral("Parsing error for file ") + bad});
  EXPECT_EQ(studio.shown.size(), 1);
  ASSERT_EQ(tree.root()->childElements().size(), 1);
  EXPECT_FLOAT_EQ(val(tree.root(), "VG_SUM"), 2);
}

class MetricsQuery : public MetricsModel {};

// Two sources named util.c in two directories keep their own figures.
TEST_F(MetricsQuery, FilesOfTheSameNameAnswerFromTheirOwnDirectory) {
  const QString srcA = dir("src/a"), srcB = dir("src/b");
  const QString a = writeMet(dir("met/a"), QStringLiteral("util.c"), fn("f", 4, 2), {{"Src1", "40"}, {"Src2", "2"}}, srcA);
  const QString b = writeMet(dir("met/b"), QStringLiteral("util.c"), fn("f", 4, 7), {{"Src1", "10"}}, srcB);
  QMetQuery query(QStringList{a, b});
  EXPECT_EQ(query.getVgValue(srcA + QStringLiteral("/util.c"), 4), QLatin1String("         2"));
  EXPECT_EQ(query.getVgValue(srcB + QStringLiteral("/util.c"), 4), QLatin1String("         7"));
  EXPECT_EQ(query.getSourceLinesValue(srcA + QStringLiteral("/util.c")), QLatin1String("        42"));
  EXPECT_EQ(query.getSourceLinesValue(srcB + QStringLiteral("/./util.c")), QLatin1String("        10"));
  EXPECT_EQ(query.getVgSumValue(srcB + QStringLiteral("/util.c")), QLatin1String("         7"));
  EXPECT_EQ(query.getVgValue(srcA + QStringLiteral("/UTIL.C"), 4), QLatin1String("         -"));
  EXPECT_EQ(query.getVgValue(dir("src/c") + QStringLiteral("/util.c"), 4), QLatin1String("         -"));
}

TEST_F(MetricsQuery, LinesFindItemsAndClassesGiveTheirCompleteFigures) {
  const QString inner = item(QStringLiteral("METHOD"), QStringLiteral("area"), 12, {{"VG", 3}, {"Statements", 4}},
                             {}, QStringLiteral("C"));
  const QString items = item(QStringLiteral("CLASS"), QStringLiteral("C"), 10, {}, inner) +
                        item(QStringLiteral("METHOD"), QStringLiteral("draw"), 30, {{"VG", 1234567}}, {}, QStringLiteral("C"));
  const QString met = writeMet(dir("m"), QStringLiteral("shape.cpp"), items, {{"N1_N2", "50"}, {"Difficulty", "3.5"}},
                               dir("src"));
  QMetQuery query(met);
  QMetQuery copy = query;
  const QString source = dir("src") + QStringLiteral("/shape.cpp");
  EXPECT_EQ(copy.tree(), query.tree());
  EXPECT_EQ(query.getVgValue(source, 10), QLatin1String("1.23457e+06"));
  EXPECT_EQ(query.getVgValue(source, 12), QLatin1String("         3"));
  EXPECT_EQ(query.getStatementsValue(source, 10), QLatin1String("         4"));
  EXPECT_EQ(query.getNestedValue(source, 12), QLatin1String("         -"));
  EXPECT_EQ(query.getExtCompCallValue(source, 12), QLatin1String("         -"));
  EXPECT_EQ(query.getVgValue(source, 11), QLatin1String("         -"));
  EXPECT_EQ(query.getSizeValue(source), QLatin1String("        50"));
  EXPECT_EQ(query.getDifficultyValue(source), QLatin1String("       3.5"));
  EXPECT_EQ(query.getTotalStatementsValue(source), QLatin1String("         4"));
  EXPECT_EQ(query.getSourceLinesValue(source), QLatin1String("         0"));
}

// The statistics of every element of the tree built from `files` equal the
// plain computation of metstats.pl over the same files; gives the number of
// figures compared.
int expectPlainStatistics(const QStringList& files) {
  QProcess perl;
  perl.start(QStringLiteral("perl"), QStringList{QStringLiteral(METRICS_TESTS "/metstats.pl")} + files);
  if (!perl.waitForFinished(60000) || perl.exitCode() != 0) {
    ADD_FAILURE() << "metstats.pl: " << perl.readAllStandardError().toStdString();
    return 0;
  }
  const QList<QByteArray> lines = perl.readAllStandardOutput().split('\n');
  QMetTree tree(files);
  int checked = 0;
  auto near = [](double model, double plain) { return std::fabs(model - plain) <= 1e-4 * std::max(1.0, std::fabs(plain)); };
  for (const QByteArray& line : lines) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 7) continue;
    QMetElement* e = tree.root();
    for (const QByteArray& index : f[0].split('.').mid(1)) e = e ? e->childElements().value(index.toInt()) : nullptr;
    if (!e) {
      ADD_FAILURE() << "no element " << line.constData();
      continue;
    }
    const QString key = QString::fromLatin1(f[1]);
    EXPECT_TRUE(near(val(e, key + QStringLiteral("_SUM")), f[2].toDouble())) << line.constData();
    EXPECT_EQ(e->counterMap(key), f[3].toInt()) << line.constData();
    EXPECT_TRUE(near(val(e, key + QStringLiteral("_MEAN")), f[4].toDouble())) << line.constData();
    EXPECT_TRUE(near(val(e, key + QStringLiteral("_MAX")), f[5].toDouble())) << line.constData();
    EXPECT_TRUE(near(val(e, key + QStringLiteral("_STD")), f[6].toDouble())) << line.constData();
    ++checked;
  }
  return checked;
}

// Two util.c in two directories and eight more files, with classes, methods
// outside their class and blocks carrying V(g) inside a procedure.
TEST_F(MetricsModel, StatisticsEqualAPlainComputationOverTheSameFiles) {
  const QString gen = dir("gen");
  QProcess perl;
  perl.start(QStringLiteral("perl"), {QStringLiteral(METRICS_TESTS "/metgen.pl"), gen, QStringLiteral("10"),
                                      QStringLiteral("12"), QStringLiteral("42")});
  ASSERT_TRUE(perl.waitForFinished(60000));
  ASSERT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
  QStringList files{gen + QStringLiteral("/a/util.c.met"), gen + QStringLiteral("/b/util.c.met")};
  for (int n = 2; n < 10; ++n) files << gen + QStringLiteral("/%1/f%2.c.met").arg(n % 10).arg(n);
  EXPECT_GT(expectPlainStatistics(files), 100);
  QMetTree tree(files);
  ASSERT_EQ(tree.root()->childElements().size(), 10);
  EXPECT_EQ(tree.root()->childElements()[0]->name(), tree.root()->childElements()[1]->name());
  EXPECT_NE(tree.root()->childElements()[0]->path(), tree.root()->childElements()[1]->path());
}

// The files the C and Ada metrics tools write (kept as their cases' expected
// files, their directory written @WORK@): two util.c, a header measured twice,
// an Ada procedure whose declare block and nested function carry V(g) too.
TEST_F(MetricsModel, ReadsWhatTheMetricsToolsWrite) {
  const struct {
    const char* from;
    const char* to;
  } table[] = {{"metrics/c/tests/cases/samples/expect/files/out/one/util.c.met", "one"},
               {"metrics/c/tests/cases/samples/expect/files/out/one/util.h.met", "one"},
               {"metrics/c/tests/cases/samples/expect/files/out/one/util.h#1.met", "one"},
               {"metrics/c/tests/cases/samples/expect/files/out/one/wide.c.met", "one"},
               {"metrics/c/tests/cases/samples/expect/files/out/two/util.c.met", "two"},
               {"metrics/ada/tests/cases/control/expect/files/met/control.adb.met", "ada"}};
  QStringList files;
  for (const auto& row : table) {
    QFile in(QStringLiteral(DV_SOURCE_DIR "/") + QLatin1String(row.from));
    if (!in.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the metrics tools' cases are not in this tree: " << row.from;
    const QString work = dir("work");
    const QString sourceDir = work + u'/' + QLatin1String(row.to);
    QDir().mkpath(sourceDir);
    const QString out = dir("met/") + QLatin1String(row.to) + u'/' + QFileInfo(in.fileName()).fileName();
    QDir().mkpath(QFileInfo(out).path());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(in.readAll().replace("@WORK@", work.toUtf8()));
    files << out;
  }
  EXPECT_GT(expectPlainStatistics(files), 20);
  QMetQuery query(files);
  const QString one = dir("work/one/util.c"), two = dir("work/two/util.c");
  EXPECT_EQ(query.getVgValue(one, 11), QLatin1String("         3"));
  EXPECT_EQ(query.getVgValue(two, 12), QLatin1String("         7"));
  EXPECT_EQ(query.getVgValue(one, 12), QLatin1String("         -"));
  EXPECT_EQ(query.getSourceLinesValue(one), QLatin1String("         8"));
  QMetElement* control = query.fileElement(dir("work/control.adb"));
  ASSERT_TRUE(control);
  // CONTROL (14), its block (4) and SIGN (3): one population of three.
  EXPECT_EQ(control->counterMap(QStringLiteral("VG")), 3);
  EXPECT_FLOAT_EQ(val(control, "VG_MEAN"), 7);
  EXPECT_NEAR(val(control, "VG_STD"), std::sqrt((49 + 9 + 16) / 3.0), 1e-4);
  EXPECT_EQ(query.itemElement(dir("work/control.adb"), 4)->qualifiedName(), QLatin1String("SIGN"));
}

}  // namespace
