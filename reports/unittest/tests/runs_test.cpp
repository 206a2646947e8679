// Runs over small descriptions and results: the verdicts pass 1 finds, and
// whole runs where the reports show a fault mended.
#include "reports/unittest/tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace postpro::test {
namespace {

std::string lines(std::initializer_list<const char*> list) {
  std::string out;
  for (const char* l : list) out += std::string(l) + "\n";
  return out;
}

class Runs : public ::testing::Test {
protected:
  RecordingSink sink;
  Scratch dir;
  std::unique_ptr<postpro::Run> run = make_run(sink);

  // Pass 1 over the given description and results.
  int pass1(const std::string& tdc, const std::string& rio, const std::string& ri2 = "") {
    write_file(dir / "t.tdc", tdc);
    write_file(dir / "t.rio", rio);
    if (!ri2.empty()) write_file(dir / "t.ri2", ri2);
    run->root = dir / "t";
    return status_of(sink, [&] { pass1_run(*run); });
  }
  std::vector<int> verdicts(std::size_t service = 0) {
    std::vector<int> out;
    for (const TestEntry& t : run->services.at(service).tests) out.push_back(t.verdict);
    return out;
  }
  // A whole run writing t.rod.
  int whole(const std::string& tdc, const std::string& rio, ReportSettings settings = {}) {
    write_file(dir / "t.tdc", tdc);
    write_file(dir / "t.rio", rio);
    return status_of(sink, [&] { postpro_run(settings, dir / "t", dir / "t", sink); });
  }
  std::vector<std::string> rod() { return read_lines(dir / "t.rod"); }
};

TEST_F(Runs, RepeatedTestsGiveOneEntryPerIteration) {
  EXPECT_EQ(pass1(lines({"E9 C++ C++", "O1 S", "T2 LOOP", "R3 2", "R4 3", "V5 x RA=FORM=CD32, INIT=0, VA=1,"}),
                  lines({"O1", "T2", "V5 1 RA=T", "T2", "V5 1 RA=T", "T2", "V5 2 RA=F", "T2", "V5 1 RA=T", "T2",
                         "V5 1 RA=T", "T2", "V5 1 RA=T"})),
            0);
  const std::vector<TestEntry>& tests = run->services.at(0).tests;
  ASSERT_EQ(tests.size(), 6u);
  EXPECT_EQ(tests[0].iteration_kind, 6);
  EXPECT_EQ(tests[0].repetition, "2,3,");
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(tests[i].iteration_kind, 0);
  EXPECT_EQ(verdicts(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(run->services[0].all_passed);
}

TEST_F(Runs, ARepetitionCountUnknownAtCompileTimeComesFromTheResults) {
  pass1(lines({"E9 C++ C++", "O1 S", "T2 LOOP", "R3 ?", "V4 x RA=FORM=CD32, INIT=0, VA=1,"}),
        lines({"O1", "T2", "R3 2", "V4 1 RA=T", "T2", "R3 2", "V4 1 RA=T"}));
  EXPECT_EQ(verdicts(), (std::vector<int>{0, 0}));
  EXPECT_EQ(run->services[0].tests[0].repetition, "2,");
}

TEST_F(Runs, AMissingRepetitionCountIsAnInitialisationProblem) {
  pass1(lines({"E9 C++ C++", "O1 S", "T2 LOOP", "R3 ?", "V4 x RA=FORM=CD32, INIT=0, VA=1,"}),
        lines({"O1", "T2", "V4 1 RA=T"}));
  EXPECT_EQ(verdicts(), (std::vector<int>{3}));
  EXPECT_FALSE(run->services[0].all_passed);
}

TEST_F(Runs, StubCallsMakeATestCorrectAndNothingMakesItEmpty) {
  pass1(lines({"E9 C++ C++", "O1 S", "T2 STUBBED", "T3 NOTHING", "T4 CHECKED",
               "V5 x RA=FORM=CD32, INIT=0, VA=1,"}),
        lines({"O1", "T2", "M7 1", "V1 4 RA=T", "M0", "T3", "T4", "V5 1 RA=T"}));
  EXPECT_EQ(verdicts(), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(run->stubs.at(7).param_count, 1);
}

TEST_F(Runs, DurationsAddUpWithTheLargestNumberOfDecimals) {
  pass1(lines({"E9 C++ C++", "O1 S", "T2 TIMED", "V3 x RA=FORM=CD32, INIT=0, VA=1,"}),
        lines({"O1", "T2", "D1 1.5", "V3 1 RA=T", "D1 2.25"}));
  const TestEntry& t = run->services.at(0).tests.at(0);
  EXPECT_DOUBLE_EQ(t.duration, 3.75);
  EXPECT_EQ(t.decimals, 2);
  EXPECT_EQ(t.duration_unit, 1);
}

TEST_F(Runs, RecordNumbersMayJumpButNeverGoBack) {
  EXPECT_EQ(pass1(lines({"E9 C++ C++", "O1 S", "T2 A", "V5 x RA=FORM=C, INIT=0, VA=1,", "M0", "R0 1",
                         "V6 y RA=FORM=C, INIT=0, VA=1,"}),
                  lines({"O1", "T2", "V5 1 RA=T", "V6 1 RA=T"})),
            0);
  RecordingSink other;
  auto again = make_run(other);
  write_file(dir / "u.tdc", lines({"O1 S", "T2 A", "T2 B"}));
  write_file(dir / "u.rio", lines({"O1", "T2"}));
  again->root = dir / "u";
  EXPECT_EQ(status_of(other, [&] { pass1_run(*again); }), 7);
  EXPECT_EQ(other.codes(), (std::vector<std::string>{"STXERRTDC"}));
  EXPECT_EQ(other.messages[0].argument, "T2 B");
}

TEST_F(Runs, ResultsThatEndBeforeATestStopPassOne) {
  pass1(lines({"E9 C++ C++", "O1 S", "T2 A", "V3 x RA=FORM=C, INIT=0, VA=1,", "T4 B"}), lines({"O1", "T2"}));
  EXPECT_TRUE(pass1_stopped(*run));
  EXPECT_EQ(verdicts(), (std::vector<int>{1}));
}

TEST_F(Runs, StrictComparisonFailsDifferentValuesAndNamesArraysOnce) {
  run->settings.compare_mode = run->settings.compare_strict = true;
  pass1(lines({"E9 C++ C++", "O1 S", "T2 A", "V3 x RA=FORM=C, INIT=0, VA=1,", "A4 t RA=FORM=C, INIT=0, VA=1",
               "A5 u RA=FORM=C, INIT=0, VA=1"}),
        lines({"O1", "T2", "V3 1 RA=T", "A4 OK RA=T", "A5 OK RA=T"}),
        lines({"O1", "T2", "V3 2 RA=T", "A4 OK RA=T", "A5 OK RA=T"}));
  EXPECT_EQ(verdicts(), (std::vector<int>{1}));
  EXPECT_EQ(sink.codes(), (std::vector<std::string>{"CMPSTRINCTAB"}));
}

// The check lines of a report data file: name, initial, expected, obtained, verdict.
std::vector<std::string> checks_of(const std::vector<std::string>& rod) {
  auto value = [&](std::size_t i) { return rod[i].size() > 3 ? rod[i].substr(3) : std::string(); };
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 4 < rod.size(); ++i)
    if (rod[i].rfind("NV ", 0) == 0)
      out.push_back(value(i) + " | " + value(i + 1) + " | " + value(i + 2) + " | " + value(i + 3) + " | " +
                    value(i + 4));
  return out;
}

TEST_F(Runs, TableChecksCompareTheResultWithTheExpectedRows) {
  // Numbers compare by value; a changed field, a missing and an extra row
  // are one line each, and count as incorrect fields.
  write_file(dir / "price.exp", "id\tname\tqty\n1\tnut\t1.50\n2\tbolt\t3\n3\tscrew\t\\N\n");
  write_file(dir / "same.dat", "id\tname\tqty\n1\tnut\t1.5\n2\tbolt\t3.0\n3\tscrew\t\\N\n");
  write_file(dir / "other.dat", "qty\tid\tname\n1.5\t1\tnut\n4\t2\tbolt\n0\t4\twasher\n");
  const std::string exp = (dir / "price.exp");
  const std::string g3 = "G3 price,FORM=C,INIT=price.ini,VA=" + exp + ",VO=p.dat";
  const std::string g5 = "G5 price,FORM=C,INIT=price.ini,VA=" + exp + ",VO=p.dat";
  std::string tdc = lines({"E9 C E", "E20 sqlite", "O1 S", "T2 SAME", g3.c_str(), "T4 OTHER", g5.c_str()});
  const std::string same = "G3 " + (dir / "same.dat"), other = "G5 " + (dir / "other.dat");
  EXPECT_EQ(whole(tdc, lines({"O1", "T2", same.c_str(), "T4", other.c_str()})), 3);
  const std::vector<std::string> r = rod();
  const std::vector<std::string> expected = {
      "price | INIT=price.ini | " + exp + " | TABLE OK | CORRECT",
      "price | INIT=price.ini | " + exp + " | BAD TABLE | INCORRECT",
      "price[2].qty | CHANGED ROW | 3 | 4 | INCORRECT",
      "price[3] | MISSING ROW | 3, screw, NULL |  | INCORRECT",
      "price[3] | EXTRA ROW |  | 4, washer, 0 | INCORRECT"};
  EXPECT_EQ(checks_of(r), expected);
  EXPECT_EQ(std::count(r.begin(), r.end(), "IC 0"), 1);
  EXPECT_EQ(std::count(r.begin(), r.end(), "IC 3"), 1);
  EXPECT_TRUE(sink.has("TEST_ERRO"));
}

TEST_F(Runs, TableChecksCompareTheColumnsTheLimitationKeeps) {
  write_file(dir / "t.exp", "id\tname\tstamp\n1\tann\t10\n");
  const std::string exp = (dir / "t.exp"), out = "G3 " + (dir / "t.out");
  for (const char* limitation : {",INCLUS=[id,NAME]", ",EXCLUS=[stamp]", ""}) {
    // The result files of a run in its results folder are deleted at its end.
    write_file(dir / "t.out", "id\tname\tstamp\n1\tann\t99\n");
    const std::string g = "G3 t,FORM=C,INIT=t.ini,VA=" + exp + ",VO=o" + limitation;
    whole(lines({"E9 C E", "E20 sqlite", "O1 S", "T2 A", g.c_str()}), lines({"O1", "T2", out.c_str()}));
    const std::vector<std::string> r = rod();
    EXPECT_EQ(std::count(r.begin(), r.end(), "RT CORRECT"), *limitation ? 1 : 0) << limitation;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "t.out"));
}

TEST_F(Runs, ATableWithoutItsResultOrExpectedFileIsIncorrect) {
  const std::string g3 = "G3 t,FORM=C,INIT=t.ini,VA=" + (dir / "none.exp") + ",VO=o";
  whole(lines({"E9 C E", "E20 sqlite", "O1 S", "T2 A", g3.c_str(), "T4 B", "G5 t,FORM=C,INIT=t.ini,VA==,VO=o"}),
        lines({"O1", "T2", "G3 gone.dat", "T4", "G5 gone.dat"}));
  const std::vector<std::string> c = checks_of(rod());
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], "t | INIT=t.ini | " + (dir / "none.exp") + " | BAD TABLE | INCORRECT");
  EXPECT_EQ(c[1], "t | FILE NOT READ | " + (dir / "none.exp") + " |  | INCORRECT");
  EXPECT_EQ(c[2], "t | FILE NOT READ |  | gone.dat | INCORRECT");
  // Nothing expected of the table (VA ==): nothing to compare.
  EXPECT_EQ(c[3], "t | INIT=t.ini | VA== | TABLE OK | CORRECT");
}

TEST_F(Runs, OnlyPlainNamesInTheResultsFolderAreDeleted) {
  std::filesystem::create_directory(dir / "res");
  write_file(dir / "res/t1.dat", "x");
  write_file(dir / "outside.dat", "x");
  write_file(dir / "keep.dat", "x");
  std::string tdc = lines({"E9 C E", "E20 base", "O1 S", "T2 A", "G3 a,FORM=C,INIT=3,VA=4,VO=a",
                           "G4 b,FORM=C,INIT=3,VA=4,VO=b", "G5 c,FORM=C,INIT=3,VA=4,VO=c",
                           "G6 d,FORM=C,INIT=3,VA=4,VO=d"});
  write_file(dir / "res/t.tdc", tdc);
  write_file(dir / "res/t.rio",
             lines({"O1", "T2", "G3 t1.dat", "G4 ../outside.dat", ("G5 " + (dir / "keep.dat")).c_str(), "G6 gone.dat"}));
  ReportSettings settings;
  status_of(sink, [&] { postpro_run(settings, dir / "res/t", dir / "res/t", sink); });
  EXPECT_FALSE(std::filesystem::exists(dir / "res/t1.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "outside.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.dat"));
  std::vector<std::string> missing;
  for (const Message& m : sink.messages)
    if (m.code == "INCLINCON") missing.push_back(m.argument);
  EXPECT_EQ(missing, (std::vector<std::string>{"gone.dat"}));
}

TEST_F(Runs, ExtendedArrayRowsAreKeptOnlyForRecordsThatExist) {
  // A huge element number once sized a table of rows by itself.
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
#if !defined(__SANITIZE_ADDRESS__)
  struct rlimit small = limit;
  small.rlim_cur = 1ull << 31;
  setrlimit(RLIMIT_AS, &small);
#endif
  int status = whole(lines({"E9 C++ C++", "O1 S", "T2 A", "A3 T RA=FORM=CD32, INIT=0, VA=1",
                            "K1 T[..][..] RA=FORM=CD32, INIT=0, VA=1", "K2000000000 U[..] RA=FORM=CD32, INIT=0, VA=1"}),
                     lines({"O1", "T2", "K1 2,3!7 RA=F", "K2000000000 4!9 RA=F", "A3 BAD RA=F"}));
  setrlimit(RLIMIT_AS, &limit);
  EXPECT_EQ(status, 3);
  std::vector<std::string> r = rod();
  auto bad = std::find(r.begin(), r.end(), "V1 BAD ARRAY");
  ASSERT_NE(bad, r.end());
  EXPECT_NE(std::find(bad, r.end(), "NV T[2][3]"), r.end());
  EXPECT_NE(std::find(bad, r.end(), "NV U[4]"), r.end());
}

}  // namespace
}  // namespace postpro::test

namespace postpro::test {
namespace {

// Long names and values everywhere: no line of the text report may pass
// the page width, and long service names continue on indented lines.
TEST_F(Runs, LongTextsStayInsideThePage) {
  const std::string service(100, 'S');
  const std::string test(70, 'T');
  const std::string value(90, '7');
  std::string tdc = lines({"E9 C++ C++", "E4  source_with_a_rather_long_name_that_goes_on_and_on_and_on_and_on_and_on",
                           "C0 dravoprepro a_script_with_a_long_name.ptu a_generated_file_with_a_long_name.cc "
                           "/LANGUAGE=C++ /TARGET=PC/NT /FAST /NOANALYZE /SOURCE=/a/very/long/path/to/the/source.c"});
  tdc += "I1 " + std::string(140, 'i') + " / " + std::string(60, 'p') + " / x.ptu\n";
  tdc += "O2 " + service + "\nT3 " + test + "\nF4 " + std::string(80, 'f') + ", other\nB5 1\nU6 " +
         std::string(60, 'e') + "\nV7 " + std::string(60, 'v') + " RA=FORM=C, INIT=[" + value + "], VA=" + value +
         ",\nC8 " + std::string(150, 'c') + "\nM9 " + std::string(90, 'm') + "\nT10 EMPTY_BUT_LONG_" + test + "\n";
  std::string rio = "O2\nT3\nV7 " + value + value + " RA=F MI=1 MA=" + value + "\nM9 1\nV1 2 RA=F\nM0\nL9 N 1\nT10\n";
  for (bool portrait : {true, false}) {
    ReportSettings settings;
    settings.write_ro = true;
    settings.option_ro_env = true;
    settings.portrait = portrait;
    EXPECT_EQ(whole(tdc, rio, settings), 3);
    const std::size_t width = portrait ? 80 : 132;
    bool continued = false;
    for (const std::string& line : read_lines(dir / "t.ro")) {
      EXPECT_LE(text_width(line), width) << line;
      if (line == std::string(portrait ? 32 : 38, ' ') + service.substr(portrait ? 42 : 87, 10)) continued = true;
      if (line.size() > 40 && line.compare(0, 4, "    ") == 0 && line.find("SSSSSSSSSS") != std::string::npos &&
          line.find_first_not_of(' ') == (portrait ? 32u : 38u))
        continued = true;
    }
    EXPECT_TRUE(continued) << (portrait ? "portrait" : "landscape");
  }
}

}  // namespace
}  // namespace postpro::test
