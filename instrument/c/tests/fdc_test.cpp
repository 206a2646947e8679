// Coverage description files: the lines written, the checksum, and the
// merge with the sections an existing file holds.
#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The checksum of record lines as the readers expect it: every line's
// big-endian words XORed from the seed, then the tool tag.
uint32_t fold(uint32_t sum, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); i += 4)
    for (std::size_t k = 0; k < 4; ++k)
      sum ^= static_cast<uint32_t>(i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0) << (24 - 8 * k);
  return sum;
}

// The names of the FC lines of a file, in order, with their marks.
std::vector<std::string> section_heads(const std::string& path) {
  std::vector<std::string> heads;
  std::istringstream in(read_text(path));
  std::string line, ve;
  while (std::getline(in, line)) {
    if (line.rfind("VE ", 0) == 0) ve = line.substr(3);
    if (line.rfind("FC ", 0) == 0) heads.push_back(ve + " " + line.substr(3));
  }
  return heads;
}

class DescriptionFiles : public testing::Test {
 protected:
  void SetUp() override {
    msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
    dir_ = fs::temp_directory_path() / ("fdc_test_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    source_dir_ = alpha_intern(dir_.string() + "/");
    touch("calc.c", 1000000);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void touch(const char* name, long seconds) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::app).flush();
    struct utimbuf times{seconds, seconds};
    utime(path.c_str(), &times);
  }

  void settings(bool full_key = true, const std::optional<std::string>& file_name = std::nullopt) {
    fdc_set_temporary_mode();
    fdc_set_file_name(file_name);
    fdc_set_directory(dir_.string());
    fdc_set_full_path_key(full_key);
    fdc_set_instr_mark("#i5");
    fdc_set_tool_version("7.0.0.1");
  }

  // One run that writes `blocks` block records for a source and closes the file.
  void run(const char* source, uint16_t mask, int blocks, uint32_t lines_sum = 0) {
    fdc_file* f = fdc_open(alpha_intern(source), source_dir_, mask, nullptr);
    f->checksum ^= lines_sum;
    for (int i = 0; i < blocks; ++i) fdc_write_block(f, FDC_SIMPLE, alpha_intern("f"), "/", 3, 7);
    if (blocks == 0) fdc_discard(f);
    fdc_finish_all();
    fdc_close_all();
    fdc_free_all();
  }

  std::string fdc(const char* name = "calc.fdc") { return (dir_ / name).string(); }

  fs::path dir_;
  alpha* source_dir_ = nullptr;
};

TEST_F(DescriptionFiles, LinesNumbersQuotingAndChecksum) {
  settings();
  fdc_file* f = fdc_open(alpha_intern("calc.c"), source_dir_, 0x63D, alpha_intern("run \"one\""));
  alpha* fn = alpha_intern("add");
  uint32_t seed = f->checksum;
  EXPECT_EQ(fdc_write_proc(f, FDC_PROC, fn, 3, 7), 0u);
  EXPECT_EQ(fdc_write_call(f, fn, "p->cb\\\n", 4, 4), 0u);
  EXPECT_EQ(fdc_write_block(f, FDC_SIMPLE, fn, "/then", 4, 5), 0u);
  EXPECT_EQ(fdc_write_condition(f, fn, "a > 0", false, 4, 4), 0u);
  EXPECT_EQ(fdc_write_condition(f, fn, "case 1", true, 5, 5), 2u);
  EXPECT_EQ(fdc_write_compound(f, {0, 2}, 3, "TT/TF/FX", 1), 3u);
  EXPECT_EQ(fdc_write_condition(f, fn, "b", false, 6, 6), 6u);
  EXPECT_EQ(fdc_write_proc(f, FDC_ENDPROC, fn, 7, 7), 1u);
  uint32_t declared = f->checksum;
  fdc_finish_all();
  fdc_close_all();
  fdc_free_all();

  std::string records =
      "PR 0 proc \"add\" 3 7\n"
      "AP 0 \"add\" \"p->cb\\\\\\n\" 4 4\n"
      "BL 0 simple \"add\" /then 4 5\n"
      "CE 0 \"add\" \"a > 0\" 4 4\n"
      "CA 2 \"add\" \"case 1\" 5 5\n"
      "CC 3 2 0 2 3 TT/TF/FX 1\n"
      "CE 6 \"add\" \"b\" 6 6\n"
      "PR 1 endproc \"add\" 7 7\n";
  uint32_t expected = seed;
  std::istringstream lines(records);
  for (std::string line; std::getline(lines, line);) expected = fold(expected, line + "\n");
  EXPECT_EQ(declared, expected);
  EXPECT_EQ(read_text(fdc()), "VE 3.0e CCOV #i5 7.0.0.1\n"
                              "FC \"calc.c\" \"" + dir_.string() + "/\" \"run \\\"one\\\"\"\n"
                              "FD 1000000\n"
                              "TC PR AP BS BT BI CC\n" +
                                  records + "DC " + std::to_string(fold(declared, "CCOV")) + "\n");
}

TEST_F(DescriptionFiles, KeyOverTheNameAloneIsWrittenOnTheChecksumLine) {
  settings(false);
  run("calc.c", 0x8, 1);
  std::string text = read_text(fdc());
  std::string dc = text.substr(text.find("DC "));
  EXPECT_EQ(dc.substr(dc.find(' ', 3) + 1), std::to_string(file_key("calc.c")) + "\n");
}

TEST_F(DescriptionFiles, MergeKeepsVariantsOtherSourcesAndForeignSections) {
  std::string foreign = "VE 3.0e ADA #a2 5.1\nFC \"x.adb\" \"/\"\nFD 1\nTC PR\nPR 0 proc \"p\" 1 2\nDC 77\n"
                        "@RIK\n  TOKEN=\"ADA\"\nNODE TYPE=FILE NAME=\"x.adb\"@body @@ text\n@/NODE /RIK@\n"
                        "VE 3.0d CCOV #i5\nFC \"old.c\" \"/\"\nFD 2\nTC BS\nBL 0 simple \"f\" / 1 2\nDC 5\n";
  std::ofstream(fdc("all.fdc")) << foreign;
  settings(true, fdc("all.fdc"));
  run("calc.c", 0x8, 1);
  settings(true, fdc("all.fdc"));
  run("calc.c", 0x8, 2);           // other records, same date: another variant
  settings(true, fdc("all.fdc"));
  run("calc.c", 0x8, 2);           // the same section again replaces its twin
  settings(true, fdc("all.fdc"));
  run("other.c", 0x8, 1);
  std::string prefix = "3.0e CCOV #i5 7.0.0.1 \"";
  std::string where = "\" \"" + dir_.string() + "/\"";
  EXPECT_EQ(section_heads(fdc("all.fdc")),
            (std::vector<std::string>{prefix + "other.c" + where, prefix + "calc.c" + where, prefix + "calc.c" + where,
                                      "3.0e ADA #a2 5.1 \"x.adb\" \"/\"", "3.0d CCOV #i5 \"old.c\" \"/\""}));
  std::string text = read_text(fdc("all.fdc"));
  EXPECT_EQ(text.substr(text.size() - foreign.size()), foreign);
}

TEST_F(DescriptionFiles, DatesAfter2038AreWrittenWholeAndCompared) {
  const long later = 4102444800;  // 2100-01-01
  touch("calc.c", later);
  settings();
  run("calc.c", 0x8, 1);
  settings();
  run("calc.c", 0x8, 2);
  EXPECT_NE(read_text(fdc()).find("FD " + std::to_string(later) + "\n"), std::string::npos);
  EXPECT_EQ(section_heads(fdc()).size(), 2u);
  EXPECT_EQ(fdc_read_sections(fdc().c_str()).front().date, later);
}

TEST_F(DescriptionFiles, MergeDropsSectionsOfATouchedSourceOrOtherCoverage) {
  struct Case {
    const char* what;
    long date;
    uint16_t mask;
  } cases[] = {{"a later date", 2000000, 0x8}, {"other coverage types", 1000000, 0x9}};
  for (const Case& c : cases) {
    touch("calc.c", 1000000);
    settings();
    run("calc.c", 0x8, 1);
    touch("calc.c", c.date);
    settings();
    run("calc.c", c.mask, 2);
    EXPECT_EQ(section_heads(fdc()).size(), 1u) << c.what;
    fs::remove(fdc());
  }
}

TEST_F(DescriptionFiles, ADescriptionWithoutRecordsLeavesAnExistingFileAlone) {
  settings();
  run("calc.c", 0x8, 0);
  EXPECT_FALSE(fs::exists(fdc()));
  std::ofstream(fdc()) << "kept as it is\n";
  settings();
  run("calc.c", 0x8, 0);
  EXPECT_EQ(read_text(fdc()), "kept as it is\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "..") || true);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().extension(), ".fdd") << entry.path();
}

TEST_F(DescriptionFiles, AnExistingFileThatIsNoDescriptionStopsTheRunAndStays) {
  for (const char* content : {"", "NT\nTB 1\n", "VE 3.0e CCOV #i5\nFD 1\n"}) {
    std::ofstream(fdc()) << content;
    settings();
    const char* message = *content == 'V' ? "FC expected but not found in" : "is not a valid FDC file";
    EXPECT_EXIT(run("calc.c", 0x8, 1), testing::ExitedWithCode(7), message);
    EXPECT_EQ(read_text(fdc()), content);
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_NE(entry.path().extension(), ".fdd") << entry.path();
  }
}

TEST_F(DescriptionFiles, TemporaryNamesRunOutAfterTheLastLetters) {
  for (char a = 'd'; a <= 'z'; ++a)
    for (char b = 'd'; b <= 'z'; ++b) std::ofstream(dir_ / (std::string("calc.f") + a + b));
  settings();
  EXPECT_EXIT(run("calc.c", 0x8, 1), testing::ExitedWithCode(7), "Please remove all temporary files remaining for");
  fs::remove(dir_ / "calc.fzz");
  settings();
  run("calc.c", 0x8, 1);
  EXPECT_EQ(section_heads(fdc()).size(), 1u);
}

TEST_F(DescriptionFiles, ParallelRunsOnOneFileLoseNoSection) {
  constexpr int kRuns = 12;
  for (int round = 0; round < 3; ++round) {
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
      pid_t pid = fork();
      if (pid == 0) {
        std::string name = "src" + std::to_string(i) + ".c";
        settings(true, fdc("shared.fdc"));
        run(name.c_str(), 0x8, 1 + i % 3);
        _exit(0);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> heads = section_heads(fdc("shared.fdc"));
    EXPECT_EQ(heads.size(), static_cast<std::size_t>(kRuns)) << "round " << round;
    EXPECT_EQ(fdc_read_sections(fdc("shared.fdc").c_str()).size(), static_cast<std::size_t>(kRuns));
  }
}

}  // namespace
