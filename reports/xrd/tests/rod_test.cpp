// The report-data reader: header lines and versions, where records attach,
// locations, verdicts and counts, and the unescaping of values.
#include "reports/xrd/rod.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char* const HEADER = "DRAVO Brenvik ROD:1.1.0\n";

struct Read {
  std::unique_ptr<RodReport> report;
  std::vector<std::string> messages;
};

Read read_text(const std::string& text) {
  // Each test runs in a process of its own, side by side with the others: a file of its own.
  const std::string path =
      ::testing::TempDir() + "rod_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rod";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  Read r;
  r.report = rod_read(path, [&](const QString& m) {
    r.messages.push_back(m.toStdString().replace(m.toStdString().find(path), path.size(), "F"));
  });
  return r;
}

TEST(RodReader, AcceptsItsVersionsAndRefusesOthers) {
  struct Case {
    const char* text;
    bool tree;
    const char* message;
  } cases[] = {
      {"DRAVO Brenvik ROD:1.1.0\nMO m\n", true, nullptr},
      {"DRAVO Brenvik ROD: 1.2.0\nMO m\n", true, "dvwrod: Warning, invalid version for \"F\".\n"},
      {"DRAVO Brenvik ROD:2.1.0\n", false, "dvwrod: Error, invalid version for \"F\".\n"},
      {"DRAVO Brenvik ROD:1.1\n", false, "dvwrod: File \"F\" not recognized.\n"},
      {"MO m\nPT p\n", true, "dvwrod: Warning, invalid version for \"F\".\n"},
      {"", false, "dvwrod: File \"F\" not recognized.\n"},
      {"hello\n", false, "dvwrod: File \"F\" not recognized.\n"},
  };
  for (const Case& c : cases) {
    Read r = read_text(c.text);
    EXPECT_EQ(r.report != nullptr, c.tree) << c.text;
    EXPECT_EQ(r.messages.empty() ? std::string() : r.messages[0], c.message ? c.message : "") << c.text;
  }
  // Without a header line the MO line is the first record.
  EXPECT_EQ(*read_text("MO m\nPT p\n").report->text("MO"), "m");
}

TEST(RodReader, ReportsUnknownRecordsWithTheirLineAndGoesOn) {
  Read r = read_text(std::string(HEADER) + "MO m\nZZ what\n\nX\r\nPT p\n");
  ASSERT_TRUE(r.report);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0], "dvwrod: \"F\", line 2: Invalid token 'ZZ'.\n");
  EXPECT_EQ(r.messages[1], "dvwrod: \"F\", line 4: Invalid token 'X'.\n");
  EXPECT_EQ(*r.report->text("PT"), "p");
}

TEST(RodReader, MissingFileGivesNoTree) {
  Read r;
  r.report = rod_read("/nonexistent/x.rod", [&](const QString& m) { r.messages.push_back(m.toStdString()); });
  EXPECT_FALSE(r.report);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "dvwrod: Unable to open file \"/nonexistent/x.rod\".\n");
}

TEST(RodReader, AttachesRecordsToTheirObjects) {
  Read r = read_text(std::string(HEADER) +
                     "NT orphan\nNB orphan\nCO report comment\nKL report coverage\n"
                     "NS S\nCO   service comment\nTS type\nNT T1\nNV loose\nIN 1\nVA 2\nV1 3\nRV INCORRECT\n"
                     "NB E\nNV DVLCOV_x\nCO variable comment\nEN env\nNV e1\nMN stub\nVA 1\nV1 2\nRV CORRECT\n"
                     "MC call\nMP p\nVA 5\nV1 6\nRV INCORRECT\n"
                     "NS S\nNT T2\nAT\nBG\nNS other\nNT L\nBD t init exp\nFB 1\nLI a\nLI\nLI b\nFI inc\nNI 3\nFA f\n");
  ASSERT_TRUE(r.report);
  const RodReport& rep = *r.report;
  ASSERT_EQ(rep.services.size(), 2u);
  EXPECT_EQ(rep.comments.size(), 1u);
  EXPECT_EQ(rep.coverage.size(), 1u);
  const RodService& s = rep.services[0];
  EXPECT_EQ(*s.comments[0], "  service comment");
  EXPECT_EQ(*s.type, "type");
  // The second NS of the same name goes on with the first service.
  ASSERT_EQ(s.tests.size(), 2u);
  const RodTest& t1 = s.tests[0];
  ASSERT_EQ(t1.elements.size(), 2u);
  EXPECT_EQ(*t1.elements[0].name, "Exception");
  const RodVariable& loose = t1.elements[0].variables[0];
  EXPECT_EQ(*loose.initial + *loose.expected + *loose.obtained, "123");
  EXPECT_FALSE(rod_passed(loose));
  const RodElement& e = t1.elements[1];
  EXPECT_EQ(*e.variables[0].name, "Coverage x");
  EXPECT_TRUE(e.variables[0].coverage);
  EXPECT_EQ(*e.variables[0].comments[0], "variable comment");
  ASSERT_EQ(e.environments.size(), 1u);
  EXPECT_EQ(*e.environments[0].variables[0].name, "e1");
  ASSERT_EQ(e.stubs.size(), 1u);
  const RodStub& stub = e.stubs[0];
  EXPECT_EQ(*stub.expected + *stub.obtained + *stub.verdict, "12CORRECT");
  ASSERT_EQ(stub.calls.size(), 1u);
  EXPECT_EQ(*stub.calls[0].parameters[0].expected, "5");
  EXPECT_FALSE(rod_passed(stub));
  // A test abort without a cause: a comment naming a warning, and a failed test.
  const RodTest& t2 = s.tests[1];
  EXPECT_EQ(*t2.comments[0], "Warning: *** TEST EXECUTION ABORTED ***");
  EXPECT_EQ(*t2.test_abort, "");
  EXPECT_FALSE(rod_passed(t2));
  EXPECT_EQ(rod_test_count(rep), 3);
  EXPECT_EQ(rod_failed_count(rep), 2);
  EXPECT_EQ(rod_passed_count(rep), 1);
  // A table without an element makes one.
  const RodTest& l = rep.services[1].tests[0];
  EXPECT_EQ(*l.elements[0].name, "sql table");
  EXPECT_EQ(*l.elements[0].variables[0].name + *l.elements[0].variables[0].initial, "tinit");
  EXPECT_TRUE(l.elements[0].variables[1].table_end);
  EXPECT_EQ(*rep.services[1].li, "a, b");
  EXPECT_EQ(*rep.includes[0].name + *rep.includes[0].ni + *rep.includes[0].fa, "inc3f");
  EXPECT_TRUE(r.messages.empty());
}

TEST(RodReader, LocationsNeedANamedFile) {
  Read r = read_text(std::string(HEADER) +
                     "FX  3 dir/t.ptu\nFX  12345678901 far.ptu\nFP7 3 4\nNS S\nFP6 9 5\nNT T\nFP4 12345678901 8\n"
                     "NB E\nFP2 3 10\nNV a\nFP2 3 -1\nNV b\n");
  ASSERT_TRUE(r.report);
  const RodService& s = r.report->services[0];
  EXPECT_EQ(*s.location.file, "dir/t.ptu");
  EXPECT_EQ(s.location.line, 4);
  EXPECT_FALSE(s.tests[0].location.file);
  EXPECT_EQ(*s.tests[0].elements[0].location.file, "far.ptu");
  EXPECT_EQ(s.tests[0].elements[0].variables[0].location.line, 10);
  EXPECT_FALSE(s.tests[0].elements[0].variables[1].location.file);
  EXPECT_EQ(r.report->files.size(), 2u);
}

TEST(RodReader, LongLinesAreReadInPieces) {
  const std::string comment(60000, 'c');
  Read r = read_text(std::string(HEADER) + "CO " + comment + "\nPT p\n");
  ASSERT_TRUE(r.report);
  ASSERT_EQ(r.report->comments.size(), 1u);
  EXPECT_EQ(r.report->comments[0]->size(), 51199u - 3);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "dvwrod: \"F\", line 2: Invalid token 'cc'.\n");
}

TEST(RodVerdicts, AServiceFailsByItsVerdictOrATest) {
  Read r = read_text(std::string(HEADER) + "NS A\nRS INCORRECT\nNT t\nNS B\nNT u\nNB e\nNV v\nRV INCORRECT\n"
                                           "NS C\nNT w\nRT CORRECT\nAS cause\n");
  ASSERT_TRUE(r.report);
  const auto& s = r.report->services;
  EXPECT_FALSE(rod_passed(s[0]));
  EXPECT_EQ(rod_failed_count(s[0]), 0);
  EXPECT_FALSE(rod_passed(s[1]));
  EXPECT_EQ(rod_failed_count(s[1]), 1);
  EXPECT_EQ(*s[2].tests[0].service_abort, "cause");
  EXPECT_STREQ(rod_verdict(s[2].tests[0]), "INCORRECT");
  EXPECT_EQ(*s[2].tests[0].comments[0], "cause: *** SERVICE EXECUTION ABORTED ***");
  EXPECT_FALSE(rod_passed(*r.report));
}

TEST(RodValues, UnescapesOctalCodesOfPrintableCharacters) {
  struct Case {
    RodText in;
    const char* out;
  } cases[] = {
      {"a\\101b", "aAb"}, {"\\012", "\\012"}, {"\\\\101", "\\\\101"}, {"\\9", "\\9"}, {std::nullopt, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rod_unescape(c.in), c.out);
  const std::string big = std::string(5096, 'x') + "\\101";
  EXPECT_EQ(rod_unescape(big), big);
  EXPECT_EQ(rod_stub_count(std::nullopt), "0");
  EXPECT_EQ(rod_int(RodText("12x")), 12);
}

}  // namespace
