// The coverage model and the description reader: loading sections, lookups,
// the marking of hits.
#include "reports/coverage/tests/support.h"

#include "instrument/c/alpha.h"
#include "instrument/c/paths.h"

#include <gtest/gtest.h>

namespace {

const char kHeader[] = "VE 3.0e CCOV #i5 7.0.0.1\nFC \"t.c\" \"/nowhere/\"\nFD 0\nTC PR RE AP BS BI\n";

class ModelTest : public testing::Test {
 protected:
  void SetUp() override { cov_files_free(); }
  void TearDown() override { cov_files_free(); }
  ScratchDir dir;
};

TEST_F(ModelTest, MarksAHitOncePerTestAndOnceForTheRunAndCapsTheCounts) {
  cov_part part;
  cov_branch b;
  cov_branch_mark(&part, &b, COV_BS, 3, true);
  cov_branch_mark(&part, &b, COV_BS, 4, true);
  EXPECT_EQ(part.test_hits[CNT_SIMPLE], 1u);
  EXPECT_EQ(part.all_hits[CNT_SIMPLE], 1u);
  EXPECT_EQ(b.test_count, 7u);
  EXPECT_EQ(b.flags, NEW_HIT | EVER_HIT);

  // A later test: counted for the test, not again for the run.
  part.test_hits = {};
  b.test_count = 0;
  cov_branch_mark(&part, &b, COV_BS, 1, false);
  EXPECT_EQ(part.test_hits[CNT_SIMPLE], 1u);
  EXPECT_EQ(part.all_hits[CNT_SIMPLE], 1u);
  EXPECT_EQ(b.test_count, 1u);
  EXPECT_EQ(b.total_count, 1u);  // without add the counts are replaced

  b.test_count = b.total_count = 2147483640;
  cov_branch_mark(&part, &b, COV_BS, 100, true);
  EXPECT_EQ(b.test_count, COV_COUNT_MAX);
  EXPECT_EQ(b.total_count, COV_COUNT_MAX);

  // The entry counts as the function entered and as one of its inputs and exits.
  cov_branch entry;
  cov_branch_mark(&part, &entry, COV_PR, 1, false);
  EXPECT_EQ(part.test_hits[CNT_PROC], 1u);
  EXPECT_EQ(part.test_hits[CNT_PROC_EXITS], 1u);

  // A count of zero reaches nothing, so a later hit still counts once.
  cov_branch zero;
  cov_branch_mark(&part, &zero, COV_AP, 0, true);
  cov_branch_mark(&part, &zero, COV_AP, 0, true);
  cov_branch_mark(&part, &zero, COV_AP, 2, true);
  EXPECT_EQ(part.test_hits[CNT_CALLS], 1u);
}

TEST_F(ModelTest, LoadsSectionsWithTheirPartsCountsAndKeys) {
  load_description(dir, std::string(kHeader) +
                            "PR 0 return \"f\" 3 3\n"
                            "BL 0 simple \"f\" /then 3 3\n"
                            "PR 1 proc \"f\" 1 5\n"
                            "AP 0 \"g\" \"f\" 8 8\n"
                            "BL 1 implicit \"g\" /else 7 9\n"
                            "PR 2 proc \"g\" 7 10\n"
                            "DC 1234\n");
  ASSERT_EQ(cov_files().size(), 1u);
  const cov_file& u = *cov_files()[0];
  EXPECT_EQ(u.key, file_key("/nowhere/t.c"));
  uint32_t checksum = 1234;
  checksum_add_text(&checksum, "CCOV");  // the identity ends at the mark "#i5"
  EXPECT_EQ(u.checksum, checksum);
  ASSERT_EQ(u.parts.size(), 2u);
  const cov_part& f = u.parts[0];
  EXPECT_EQ(alpha_view(f.name), "f");
  EXPECT_EQ(f.totals[CNT_PROC], 1u);
  EXPECT_EQ(f.totals[CNT_PROC_EXITS], 2u);
  EXPECT_EQ(f.first_line, 1u);
  EXPECT_EQ(f.last_line, 5u);
  EXPECT_EQ(u.parts[1].totals[CNT_CALLS], 1u);
  EXPECT_EQ(u.parts[1].totals[CNT_IMPLICIT], 1u);
  EXPECT_EQ(u.n_tp, 3u);
  EXPECT_EQ(u.n_tb, 2u);
}

TEST_F(ModelTest, FindsBranchesFromTheCurrentPartOnAndRound) {
  load_description(dir, std::string(kHeader) +
                            "PR 0 proc \"f\" 1 2\nBL 0 simple \"f\" / 1 2\n"
                            "PR 1 proc \"g\" 3 4\nBL 1 simple \"g\" / 3 4\nDC 1\n");
  cov_file* u = cov_files()[0].get();
  auto b = cov_find_branch(u, TRACE_TB, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(alpha_view(b->part->name), "g");
  EXPECT_EQ(u->current_part, b->part);
  b = cov_find_branch(u, TRACE_TB, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(alpha_view(b->part->name), "f");
  EXPECT_FALSE(cov_find_branch(u, TRACE_TA, 0));
  EXPECT_FALSE(cov_find_branch(u, TRACE_TB, 2));
}

TEST_F(ModelTest, ReportsTheEntryBeforeAnExitOfTheSameIdent) {
  load_description(dir, std::string(kHeader) +
                            "PR 0 return \"f\" 2 2\nPR 0 proc \"f\" 1 3\nPR 1 proc \"g\" 4 5\nDC 1\n");
  cov_file* u = cov_files()[0].get();
  cov_find_branch(u, TRACE_TP, 1);  // makes g current: the search wraps round to f
  auto b = cov_find_branch(u, TRACE_TP, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->type, COV_PR);
}

TEST_F(ModelTest, FindsAUnitByKeyAndChecksumAndTellsAKeySeenWithAnotherChecksum) {
  load_description(dir, std::string(kHeader) + "PR 0 proc \"f\" 1 2\nDC 10 77\nVE 3.0d CCOV\n" +
                            std::string(kHeader).substr(std::string(kHeader).find('\n') + 1) +
                            "PR 0 proc \"f\" 1 2\nDC 20 77\n");
  ASSERT_EQ(cov_files().size(), 2u);
  uint32_t first = 10, second = 20;
  checksum_add_text(&first, "CCOV");
  checksum_add_text(&second, "CCOV");
  // The last section of a file comes first in the model.
  EXPECT_EQ(cov_files()[0]->checksum, second);
  bool key_seen = false;
  EXPECT_EQ(cov_file_find(77, first, &key_seen), cov_files()[1].get());
  EXPECT_TRUE(key_seen);
  EXPECT_EQ(cov_file_find(77, 5, &key_seen), nullptr);
  EXPECT_TRUE(key_seen);
  EXPECT_EQ(cov_file_find(78, first, &key_seen), nullptr);
  EXPECT_FALSE(key_seen);
}

TEST_F(ModelTest, SkipsStructurePartsAndFindsTheSectionsThatFollowThem) {
  const std::string body = "PR 0 proc \"f\" 1 2\n";
  std::string file = std::string(kHeader) + body + "DC 1\n" +
                     // A structure part: '@@' is a plain at sign, "/RIK" after an even count ends nothing.
                     "@RIK\n  TOKEN=\"CCOV\"\nNODE TYPE=FILE NAME=\"t.c\"@ x @@/RIK@@ VE 3.0e\nVE not a section\n"
                     "@/NODE /RIK@\n" +
                     std::string(kHeader) + body + "DC 2\n" +
                     // A section written without its structure part.
                     std::string(kHeader) + body + "DC 3\n";
  load_description(dir, file);
  ASSERT_EQ(cov_files().size(), 3u);
  std::vector<uint32_t> checksums;
  for (const auto& u : cov_files()) {
    uint32_t c = u->checksum;
    checksum_add_text(&c, "CCOV");  // folds the identity back out
    checksums.push_back(c);
  }
  EXPECT_EQ(checksums, (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_EQ(cov_files()[0]->fdc_path, "");
  EXPECT_NE(cov_files()[2]->fdc_path, "");
}

TEST_F(ModelTest, SortsFilesIntoDescriptionsAndTracesAndDropsRepeatedSections) {
  std::vector<std::string> rejected;
  std::string description = std::string(kHeader) + "PR 0 proc \"f\" 1 2\nDC 1\n";
  load_description(dir, description, &rejected);
  load_description(dir, "NT\nDT a1\n", &rejected);
  load_description(dir, "", &rejected);
  load_description(dir, "\n", &rejected);
  testing::internal::CaptureStderr();
  load_description(dir, description, &rejected);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("contains redundant static information; it is ignored"),
            std::string::npos);
  EXPECT_EQ(cov_files().size(), 1u);
  EXPECT_EQ(rejected.size(), 2u);
}

}  // namespace
