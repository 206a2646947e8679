// The Ada metrics pass over a table of units: each walk/<file> beside
// walk/<file>.expect (one line an item, children indented, newest first as
// written); the scanner's language; an unreadable file; the written file.
#include "templates/adametrics/ada_metrics.h"

#include "analysis/ada/fe.h"
#include "instrument/ada/metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void print_items(std::ostringstream& out, const std::vector<std::unique_ptr<SourceItem>>& items, int level) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const SourceItem& i = **it;
    out << std::string(2 * level, ' ') << metrics_kind_name(i.kind) << ' ' << i.name << ' ' << i.line
        << " VG=" << metrics_item_get(i, "VG") << " Statements=" << metrics_item_get(i, "Statements")
        << " NestedLevel=" << metrics_item_get(i, "NestedLevel") << '\n';
    print_items(out, i.children, level + 1);
  }
}

// Parses a source of walk/ (copied into a work folder) with the predefined
// environment; the first unit of the file.
fe_node* parse(const fs::path& source) {
  static const bool started = [] {
    link_file_add(ADA95_ALK, 4);
    link_file_add(WALK_CASES "/walk.alk", 4);
    fe_init(2, 0);
    return true;
  }();
  (void)started;
  return fe_parse_file(source.string(), false);
}

class AdaMetricsWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::path(WALK_WORK) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work);
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(WALK_CASES)) fs::copy(e.path(), work / e.path().filename());
  }
  fs::path work;
};

}  // namespace

TEST_F(AdaMetricsWalk, UnitsGetTheirDecisionsStatementsAndNesting) {
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(work))
    if (fs::exists(e.path().string() + ".expect")) sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  ASSERT_GE(sources.size(), 10u);
  for (const fs::path& source : sources) {
    fs::current_path(work);
    fe_node* unit = parse(source.filename());
    ASSERT_NE(unit, nullptr) << source;
    std::string notes;
    AdaMetricsRun run;
    run.note = [&](const std::string& n) { notes += n; };
    auto file = ada_metrics_measure(unit, run);
    std::ostringstream items;
    print_items(items, file->items, 0);
    EXPECT_EQ(items.str(), read_file(source.string() + ".expect")) << source.filename();
    EXPECT_EQ(notes, "") << source.filename();
    EXPECT_EQ(file->output_count, 0) << source.filename();
  }
}

// Every unit of the table is legal Ada for gnat.
TEST_F(AdaMetricsWalk, TheUnitsOfTheTableCompileWithGnat) {
  const std::string command = "cd '" + work.string() +
                              "' && for f in *.adb *.ads; do gcc -c -gnatc -gnat95 $f || exit 1; done >gnat.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file(work / "gnat.log");
}

// The scanner runs in the run's language: "tagged" and "protected" are
// reserved words (operators) in Ada 95, identifiers (operands) in Ada 83.
TEST_F(AdaMetricsWalk, TheFileIsScannedInTheRunsLanguage) {
  std::ofstream(work / "shapes.ads") << "package Shapes is\n   type Shape is tagged null record;\n"
                                        "   protected type Lock is\n      procedure Seize;\n   end Lock;\nend Shapes;\n";
  fs::current_path(work);
  fe_node* unit = parse("shapes.ads");
  ASSERT_NE(unit, nullptr);
  MetricsCounts ada95, ada83;
  ASSERT_TRUE(metrics_count_file("shapes.ads", false, &ada95));
  ASSERT_TRUE(metrics_count_file("shapes.ads", true, &ada83));
  ASSERT_NE(ada95.n2, ada83.n2);
  AdaMetricsRun run;
  for (bool language : {false, true}) {
    run.ada83 = language;
    const MetricsCounts& m = language ? ada83 : ada95;
    auto file = ada_metrics_measure(unit, run);
    EXPECT_EQ(metrics_get(*file, "n1"), m.n1);
    EXPECT_EQ(metrics_get(*file, "n2"), m.n2);
    EXPECT_EQ(metrics_get(*file, "N1"), m.N1);
    EXPECT_EQ(metrics_get(*file, "N2"), m.N2);
  }
}

TEST_F(AdaMetricsWalk, LineCountsComeFromTheScanner) {
  std::ofstream(work / "mixed.adb") << "-- header\n\nprocedure Mixed is -- trailing\nbegin\n   null;\nend Mixed;\n";
  fs::current_path(work);
  auto file = ada_metrics_measure(parse("mixed.adb"), AdaMetricsRun());
  EXPECT_EQ(metrics_get(*file, "Total"), 6);
  EXPECT_EQ(metrics_get(*file, "Src1"), 3);
  EXPECT_EQ(metrics_get(*file, "Src2"), 1);
  EXPECT_EQ(metrics_get(*file, "Comment1"), 1);
  EXPECT_EQ(metrics_get(*file, "Comment2"), 2);
  EXPECT_EQ(metrics_get(*file, "Empty"), 1);
}

// A file the scanner cannot read keeps its items, gets the error text and no
// line or Halstead figure.
TEST_F(AdaMetricsWalk, AFileTheScannerCannotReadGetsTheErrorAndNoFigures) {
  fs::current_path(work);
  fe_node* unit = parse("null_proc.adb");
  fs::remove(work / "null_proc.adb");
  auto file = ada_metrics_measure(unit, AdaMetricsRun());
  const std::string text = metrics_file_text(*file);
  EXPECT_NE(text.find("<PROCEDURE Name=\"NULL_PROC\"") == std::string::npos &&
                text.find("<PROCEDURE Name=\"Null_Proc\"") == std::string::npos,
            true);
  EXPECT_NE(text.find("<METRICS>\n</METRICS>\n<OUTPUT Error=\"1\">\n"
                      "Error while processing halstead and line metrics\n</OUTPUT>\n"),
            std::string::npos)
      << text;
}

TEST_F(AdaMetricsWalk, TheRunWritesTheFileAndTellsTheStudio) {
  fs::current_path(work);
  fe_node* unit = parse("pkg_two.adb");
  fs::create_directories(work / "met");
  AdaMetricsRun run;
  run.studio_log = (work / "studio.log").string();
  std::string written;
  ASSERT_EQ(ada_metrics_run(unit, (work / "met").string(), run, &written), 0);
  EXPECT_EQ(written, (work / "met" / "pkg_two.adb.met").string());
  EXPECT_EQ(read_file(work / "studio.log"), "MET " + written + "\n");
  EXPECT_EQ(std::system(("xmllint --noout '" + written + "'").c_str()), 0);
  const std::string text = read_file(written);
  EXPECT_NE(text.find("<FILE Name=\"pkg_two.adb\" Dir=\"" + work.string() + "\">"), std::string::npos);

  // A metrics directory that does not exist: status 1 and no line for the studio.
  metrics_set_diagnostic_sink([](const std::string&) {});
  EXPECT_EQ(ada_metrics_run(unit, (work / "absent").string(), run, &written), 1);
  metrics_set_diagnostic_sink(nullptr);
  EXPECT_EQ(read_file(work / "studio.log"), "MET " + (work / "met" / "pkg_two.adb.met").string() + "\n");
}
