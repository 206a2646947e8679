// The metrics file writer: exact text of small trees, the Halstead measures,
// numbers under a French numeric locale, well-formedness and write failures.
#include "templates/metfile/metfile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file's METRICS part only, for the Halstead cases.
std::string file_metrics(const MetFile& file) {
  const std::string text = metrics_file_text(file);
  const auto begin = text.rfind("<METRICS>\n");
  const auto end = text.rfind("</METRICS>\n");
  return text.substr(begin + 10, end - begin - 10);
}

std::unique_ptr<MetFile> counted(int n1, int n2, int N1, int N2) {
  auto file = metrics_file_new("/src/p.adb");
  metrics_set(*file, "n1", n1);
  metrics_set(*file, "N1", N1);
  metrics_set(*file, "n2", n2);
  metrics_set(*file, "N2", N2);
  return file;
}

std::string halstead(int n, int N, const char* v, const char* d, const char* e, const char* err,
                     const char* t) {
  std::ostringstream s;
  s << "<METRIC Key=\"n1_n2\" Value=\"" << n << "\"/>\n"
    << "<METRIC Key=\"N1_N2\" Value=\"" << N << "\"/>\n"
    << "<METRIC Key=\"Volume\" Value=\"" << v << "\"/>\n"
    << "<METRIC Key=\"Difficulty\" Value=\"" << d << "\"/>\n"
    << "<METRIC Key=\"Effort\" Value=\"" << e << "\"/>\n"
    << "<METRIC Key=\"Errors\" Value=\"" << err << "\"/>\n"
    << "<METRIC Key=\"TestingTime\" Value=\"" << t << "\"/>\n";
  return s.str();
}

class MetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics_set_diagnostic_sink([this](const std::string& m) { diagnostics += m; });
    work = fs::path(METFILE_TEST_WORK) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override { metrics_set_diagnostic_sink(nullptr); }
  std::string diagnostics;
  fs::path work;
};

}  // namespace

TEST_F(MetFileTest, WritesThePackageExampleExactly) {
  auto file = metrics_file_new("/src/ada/p.adb");
  SourceItem* p = metrics_item_new(file.get(), nullptr, MET_PACKAGE, 1, "P");
  metrics_item_set(*p, "VG", 2);
  metrics_item_set(*p, "Statements", 0);
  metrics_item_set(*p, "NestedLevel", 2);
  SourceItem* q = metrics_item_new(nullptr, p, MET_PROCEDURE, 2, "Q");
  metrics_item_set(*q, "VG", 1);
  metrics_item_set(*q, "Statements", 3);
  metrics_item_set(*q, "NestedLevel", 1);
  metrics_item_set(*q, "EXTCOMPCALL", 4);
  const char* names[] = {"n1", "N1", "n2", "N2", "Total", "Src1", "Src2", "Comment1", "Comment2", "Empty"};
  const int values[] = {10, 40, 5, 20, 12, 8, 1, 2, 3, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(metrics_set(*file, names[i], values[i]), 0);
  metrics_file_set_detail(*file, 0);
  EXPECT_EQ(metrics_file_text(*file),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- Metrics Writer V1.0 -->\n"
            "<FILE Name=\"p.adb\" Dir=\"/src/ada\">\n"
            "<ITEMS>\n"
            "<PACKAGE Name=\"P\" Line=\"1\" >\n"
            "<METRICS>\n"
            "<METRIC Key=\"VG\" Value=\"2\"/>\n"
            "<METRIC Key=\"Statements\" Value=\"0\"/>\n"
            "<METRIC Key=\"NestedLevel\" Value=\"2\"/>\n"
            "</METRICS>\n"
            "<ITEMS>\n"
            "<PROCEDURE Name=\"Q\" Line=\"2\" >\n"
            "<METRICS>\n"
            "<METRIC Key=\"VG\" Value=\"1\"/>\n"
            "<METRIC Key=\"Statements\" Value=\"3\"/>\n"
            "<METRIC Key=\"NestedLevel\" Value=\"1\"/>\n"
            "</METRICS>\n"
            "</PROCEDURE>\n"
            "</ITEMS>\n"
            "</PACKAGE>\n"
            "</ITEMS>\n"
            "<METRICS>\n" +
                halstead(15, 60, "234.41", "20.00", "4688.27", "0.08", "260.46") +
                "<METRIC Key=\"Total\" Value=\"12\"/>\n"
                "<METRIC Key=\"Src1\" Value=\"8\"/>\n"
                "<METRIC Key=\"Src2\" Value=\"1\"/>\n"
                "<METRIC Key=\"Comment1\" Value=\"2\"/>\n"
                "<METRIC Key=\"Comment2\" Value=\"3\"/>\n"
                "<METRIC Key=\"Empty\" Value=\"1\"/>\n"
                "</METRICS>\n"
                "<OUTPUT Error=\"0\">\n"
                "</OUTPUT>\n"
                "</FILE>\n");
  EXPECT_EQ(diagnostics, "");
}

TEST_F(MetFileTest, HalsteadMeasuresFollowTheCounts) {
  struct Case {
    int n1, n2, N1, N2;
    std::string expected;
  } cases[] = {
      {10, 5, 40, 20, halstead(15, 60, "234.41", "20.00", "4688.27", "0.08", "260.46")},
      {10, 5, 30, 20, halstead(15, 50, "195.34", "20.00", "3906.89", "0.07", "217.05")},
      {0, 0, 0, 0, halstead(0, 0, "0.00", "0.00", "0.00", "0.00", "0.00")},
      {3, 0, 7, 0, halstead(3, 7, "11.09", "0.00", "0.00", "0.00", "0.00")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_metrics(*counted(c.n1, c.n2, c.N1, c.N2)), c.expected) << c.n1 << " " << c.N1;
}

TEST_F(MetFileTest, AFileThatWasNotMeasuredGetsNoHalsteadLines) {
  auto file = metrics_file_new("p.adb");
  metrics_file_add_output(*file, "Error while processing halstead and line metrics");
  const std::string text = metrics_file_text(*file);
  EXPECT_EQ(file_metrics(*file), "");
  EXPECT_NE(text.find("<OUTPUT Error=\"1\">\nError while processing halstead and line metrics\n</OUTPUT>\n"),
            std::string::npos);
  // Partly set counts are not measured either.
  EXPECT_EQ(file_metrics(*counted(3, -1, 4, 5)), "");
}

TEST_F(MetFileTest, ItemsAreWrittenNewestFirstAndEmptyOnesAreLeftOut) {
  auto file = metrics_file_new("f.c");
  for (const char* name : {"f", "g", "h"})
    metrics_item_set(*metrics_item_new(file.get(), nullptr, MET_FUNCTION, 1, name), "VG", 1);
  metrics_item_new(file.get(), nullptr, MET_FUNCTION, 9, "empty");
  std::string text = metrics_file_text(*file);
  const auto h = text.find("Name=\"h\""), g = text.find("Name=\"g\""), f = text.find("Name=\"f\"");
  ASSERT_NE(f, std::string::npos);
  EXPECT_LT(h, g);
  EXPECT_LT(g, f);
  EXPECT_EQ(text.find("empty"), std::string::npos);

  auto only_empty = metrics_file_new("e.c");
  metrics_item_new(only_empty.get(), nullptr, MET_FUNCTION, 1, "e");
  EXPECT_NE(metrics_file_text(*only_empty).find("<ITEMS>\n</ITEMS>\n"), std::string::npos);
  EXPECT_EQ(metrics_file_text(*metrics_file_new("none.c")).find("<ITEMS>"), std::string::npos);
}

TEST_F(MetFileTest, ItemsWithoutMetricsAndOptionalMetricsFollowTheDetailFlag) {
  auto file = metrics_file_new("k.cpp");
  SourceItem* k = metrics_item_new(file.get(), nullptr, MET_CLASS, 3, "C");
  SourceItem* m = metrics_item_new(nullptr, k, MET_METHOD, 4, "m");
  metrics_item_set(*m, "EXTVARUSE", 2);
  SourceItem* top = metrics_item_new(file.get(), nullptr, MET_METHOD, 8, "t");
  metrics_item_set(*top, "VG", 1);
  SourceItem* own = metrics_item_new(nullptr, k, MET_CONSTRUCTOR, 5, "C");
  own->klass = "Own";
  metrics_item_set(*own, "VG", 1);
  metrics_item_set(*own, "EXTCOMPCALL", 3);

  metrics_file_set_detail(*file, 0);
  std::string text = metrics_file_text(*file);
  EXPECT_NE(text.find("<CLASS Name=\"C\" Line=\"3\" >\n<ITEMS>\n"), std::string::npos);
  EXPECT_NE(text.find("<METHOD Name=\"m\" Line=\"4\"  Class=\"C\">\n<METRICS>\n</METRICS>\n</METHOD>\n"),
            std::string::npos);
  EXPECT_NE(text.find("<METHOD Name=\"t\" Line=\"8\"  Class=\"\">"), std::string::npos);
  EXPECT_NE(text.find("<CONSTRUCTOR Name=\"C\" Line=\"5\"  Class=\"Own\">"), std::string::npos);
  EXPECT_EQ(text.find("EXTCOMPCALL"), std::string::npos);

  metrics_file_set_detail(*file, 1);
  text = metrics_file_text(*file);
  EXPECT_NE(text.find("<METRIC Key=\"VG\" Value=\"1\"/>\n<METRIC Key=\"EXTCOMPCALL\" Value=\"3\"/>\n"),
            std::string::npos);
}

TEST_F(MetFileTest, EscapesNamesAndOutput) {
  auto file = metrics_file_new("/tmp/a&b/x<y>.adb");
  metrics_item_set(*metrics_item_new(file.get(), nullptr, MET_FUNCTION, 2, "\"+\""), "VG", 1);
  metrics_item_set(*metrics_item_new(file.get(), nullptr, MET_FUNCTION, 3, "a&\"b"), "VG", 1);
  metrics_file_add_output(*file, "a");
  metrics_file_add_output(*file, "b <&>");
  const std::string text = metrics_file_text(*file);
  EXPECT_NE(text.find("<FILE Name=\"x&lt;y&gt;.adb\" Dir=\"/tmp/a&amp;b\">"), std::string::npos);
  EXPECT_NE(text.find("Name=\"&quot;+&quot;\""), std::string::npos);
  EXPECT_NE(text.find("Name=\"a&amp;&quot;b\""), std::string::npos);
  EXPECT_NE(text.find("<OUTPUT Error=\"1\">\na\nb &lt;&amp;&gt;\n</OUTPUT>\n"), std::string::npos);
  EXPECT_EQ(file->output_count, 2);
}

TEST_F(MetFileTest, UnknownNamesAndKindsAreReportedAndSkipped) {
  auto file = metrics_file_new("u.adb");
  EXPECT_EQ(metrics_set(*file, "VG", 3), 1);
  EXPECT_EQ(metrics_set(*file, "total", 3), 1);
  EXPECT_EQ(metrics_get(*file, "Total"), METRICS_UNSET);
  EXPECT_EQ(diagnostics, "Warning : unknown metric name [VG]\nWarning : unknown metric name [total]\n");
  diagnostics.clear();
  SourceItem* bad = metrics_item_new(file.get(), nullptr, 31, 1, "bad");
  metrics_item_set(*bad, "VG", 1);
  metrics_item_set(*metrics_item_new(nullptr, bad, MET_FUNCTION, 2, "child"), "VG", 1);
  const std::string text = metrics_file_text(*file);
  EXPECT_EQ(diagnostics, "Unknown item type : 31\n");
  EXPECT_EQ(text.find("child"), std::string::npos);
  EXPECT_NE(text.find("</FILE>\n"), std::string::npos);
}

TEST_F(MetFileTest, EqualityComparesWholeTrees) {
  auto build = [](int line) {
    auto file = metrics_file_new("e.adb");
    SourceItem* p = metrics_item_new(file.get(), nullptr, MET_PACKAGE, 1, "P");
    metrics_item_set(*metrics_item_new(nullptr, p, MET_PROCEDURE, line, "Q"), "VG", 1);
    return file;
  };
  EXPECT_TRUE(metrics_file_equal(*build(2), *build(2)));
  EXPECT_FALSE(metrics_file_equal(*build(2), *build(3)));
}

// The studio's application object sets the user's locale; a French
// LC_NUMERIC must not turn "234.41" into "234,41". The locale is generated
// into the build tree when the machine lacks it.
TEST_F(MetFileTest, NumbersKeepTheirDotUnderAFrenchLocaleAndTheFileIsWellFormed) {
  const char* french = "fr_FR.UTF-8";
  if (!std::setlocale(LC_ALL, french)) {
    const fs::path locales = fs::path(METFILE_TEST_WORK) / "locales";
    fs::create_directories(locales);
    const std::string make = "localedef -i fr_FR -f UTF-8 '" + (locales / french).string() + "' 2>/dev/null";
    if (!fs::exists(locales / french / "LC_NUMERIC")) std::system(make.c_str());
    ::setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, french), nullptr) << "cannot generate " << french;
  }
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.2f", 195.34);
  EXPECT_STREQ(probe, "195,34");

  auto file = counted(10, 5, 40, 20);
  SourceItem* p = metrics_item_new(file.get(), nullptr, MET_PACKAGE, 1234567, "P&Q");
  metrics_item_set(*p, "VG", 1000000);
  metrics_set(*file, "Total", 123456);
  const std::string target = (work / "p.adb.met").string();
  ASSERT_EQ(metrics_file_write(*file, target), 0);
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  const std::string text = read_file(target);
  EXPECT_NE(text.find("Value=\"234.41\""), std::string::npos);
  EXPECT_NE(text.find("Value=\"4688.27\""), std::string::npos);
  EXPECT_NE(text.find("Line=\"1234567\""), std::string::npos);
  EXPECT_NE(text.find("Value=\"123456\""), std::string::npos);
  EXPECT_EQ(text.find(','), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout '" + target + "'").c_str()), 0);
}

TEST_F(MetFileTest, AnUnwritableTargetIsReportedAndKeepsTheEarlierFile) {
  auto file = counted(1, 1, 1, 1);
  const fs::path dir = work / "locked";
  fs::create_directories(dir);
  const std::string target = (dir / "p.adb.met").string();
  std::ofstream(target) << "earlier";
  ::chmod(dir.c_str(), 0500);
  const bool root = ::geteuid() == 0;
  const int status = metrics_file_write(*file, target);
  ::chmod(dir.c_str(), 0700);
  if (!root) {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(diagnostics, "Cannot open the file " + target + " for writing\n");
    EXPECT_EQ(read_file(target), "earlier");
  }
  diagnostics.clear();
  // A target that is a directory cannot be replaced, even by root.
  fs::create_directories(work / "dir.met" / "inside");
  EXPECT_EQ(metrics_file_write(*file, (work / "dir.met").string()), 1);
  EXPECT_TRUE(fs::exists(work / "dir.met" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 2);
  EXPECT_EQ(metrics_file_write(*file, (work / "missing" / "p.met").string()), 1);
  EXPECT_NE(diagnostics.find("Cannot open the file"), std::string::npos);
  EXPECT_EQ(metrics_file_write(*file, target), 0);
  EXPECT_NE(read_file(target).find("<FILE Name=\"p.adb\""), std::string::npos);
  EXPECT_FALSE(fs::exists(work / "missing"));
}
