// Static trace files: the block written, its identifiers and checksum, and
// the merge with the blocks an existing file holds.
#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/tsf.h"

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

// A record's text folded into a checksum: its big-endian words XORed, the last one padded with zeros.
uint32_t fold(uint32_t sum, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); i += 4)
    for (std::size_t k = 0; k < 4; ++k)
      sum ^= static_cast<uint32_t>(i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0) << (24 - 8 * k);
  return sum;
}

// The first line of each block with, for ours, the source named by its SO line.
std::vector<std::string> block_heads(const std::string& path) {
  std::vector<std::string> heads;
  std::istringstream in(read_text(path));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("DB", 0) == 0 || line.rfind("tsf", 0) == 0) heads.push_back(line);
    if (line.rfind("SO ", 0) == 0) heads.back().append(" ").append(line.substr(3, line.find('"', 4) - 2));
  }
  return heads;
}

class StaticTraceFiles : public testing::Test {
 protected:
  void SetUp() override {
    msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
    dir_ = fs::temp_directory_path() / ("tsf_test_" + std::to_string(getpid()));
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

  void settings(const std::optional<std::string>& file_name = std::nullopt, unsigned features = 14) {
    tsf_set_temporary_mode();
    tsf_set_file_name(file_name);
    tsf_set_directory(dir_.string());
    tsf_set_provider(features, "DVT", "C");
  }

  // One run that writes `routines` routine records for a source and closes the file.
  void run(const char* source, int routines) {
    tsf_file* f = tsf_open(alpha_intern(source), source_dir_);
    for (int i = 0; i < routines; ++i) tsf_write_routine(f, std::string("f").append(std::to_string(i)), 3, 0, false);
    if (routines == 0) tsf_discard(f);
    tsf_finish_all();
    tsf_close_all();
    tsf_free_all();
  }

  std::string tsf(const char* name = "calc.tsf") { return (dir_ / name).string(); }

  // The block heads of our own blocks, as block_heads gives them.
  std::string ours(const char* source) {
    return "DB \"Hexorin-Tracer\" \"" + dir_.string() + "/" + source + "\"";
  }

  fs::path dir_;
  alpha* source_dir_ = nullptr;
};

TEST_F(StaticTraceFiles, BlockLinesIdentifiersQuotingAndChecksum) {
  settings();
  tsf_file* f = tsf_open(alpha_intern("calc.c"), source_dir_);
  EXPECT_EQ(f->checksum, TSF_SEED);
  std::string records;
  std::vector<uint32_t> ids;
  for (int i = 1; i <= 33; ++i) {
    std::string name = i == 2 ? "say \"hi\"\\" : std::string("r").append(std::to_string(i));
    ids.push_back(tsf_write_routine(f, name, 10u + i, 0, false));
    std::string quoted = i == 2 ? "\"say \\\"hi\\\"\\\\\"" : "\"" + name + "\"";
    records += "LK " + std::to_string(10 + i) + "\nMS " + std::to_string(ids.back()) + " " + quoted + "\n";
  }
  EXPECT_EQ(ids[0], 1u);
  EXPECT_EQ(ids[30], 31u);
  EXPECT_EQ(ids[31], 64u);
  EXPECT_EQ(ids[32], 65u);
  EXPECT_EQ(tsf_write_text(f, "[/inc/a.h,4]\nx", 0, 0), 34u);
  records += "LK 0\nTX 34 \"[/inc/a.h,4]\\nx\"\n";
  EXPECT_EQ(tsf_write_routine(f, "as text", 9, TSF_STATE_TEXT_ID, false), 35u);
  records += "LK 9\nST 202\nMS 35 \"as text\"\n";
  uint32_t before = f->checksum;
  EXPECT_EQ(tsf_write_routine(f, "unsummed", 9, 0, true), 66u);
  EXPECT_EQ(f->checksum, before);
  uint32_t key = f->key;
  uint32_t checksum = f->checksum;
  tsf_finish_all();
  tsf_close_all();
  tsf_free_all();

  // The checksum folds each record's whole text.
  uint32_t expected = TSF_SEED;
  std::istringstream lines(records);
  for (std::string lk, body; std::getline(lines, lk) && std::getline(lines, body);) {
    std::string record = lk + "\n" + body + "\n";
    if (body.rfind("ST ", 0) == 0) {
      std::string ms;
      std::getline(lines, ms);
      record += ms + "\n";
    }
    expected = fold(expected, record);
  }
  EXPECT_EQ(checksum, expected);
  std::string source = dir_.string() + "/calc.c";
  EXPECT_EQ(key, file_key(source.c_str()));
  EXPECT_EQ(read_text(tsf()), "DB \"Hexorin-Tracer\"\nUS DVT 14 3.0e\nSO \"" + source + "\" 1000000 \"txt\"\n"
                              "LK 1\nIN \"File\" 33 \"calc.c\"\n" + records + "LK 9\nMS 66 \"unsummed\"\n" +
                              "ID " + std::to_string(key) + " " + std::to_string(checksum) + "\nED\n");
}

TEST_F(StaticTraceFiles, MergeKeepsVariantsOtherSourcesAndForeignBlocks) {
  // Blocks of another tracer, tool and version, one that never says who wrote
  // it, and two of the older form (a "tsf" block runs to the next one).
  std::string foreign = "DB \"Other-Tracer\"\nUS DVT 14 3.0e\nSO \"/o.c\" 1 \"txt\"\nID 1 2\nED\n"
                        "DB \"Hexorin-Tracer\"\nUS DVO 14 3.0e\nSO \"/t.cpp\" 1 \"txt\"\nID 1 2\nED\n"
                        "DB \"Hexorin-Tracer\"\nUS DVT 14 2.5\nSO \"/v.c\" 1 \"txt\"\nID 1 2\nED\n"
                        "DB \"Hexorin-Tracer\"\nID 1 2\nED\n"
                        "tsf 1\nSO \"x.cpp\" 1 \"txt\"\nDB \"Hexorin-Tracer\"\ntsf 2\nID 1 2\n";
  std::ofstream(tsf("all.tsf")) << foreign;
  settings(tsf("all.tsf"));
  run("calc.c", 1);
  settings(tsf("all.tsf"));
  run("calc.c", 2);  // other records, same time: another variant
  settings(tsf("all.tsf"));
  run("calc.c", 2);  // the same block again replaces its twin
  settings(tsf("all.tsf"));
  run("other.c", 1);
  std::vector<std::string> heads = block_heads(tsf("all.tsf"));
  ASSERT_GE(heads.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + 3),
            (std::vector<std::string>{ours("other.c"), ours("calc.c"), ours("calc.c")}));
  std::string text = read_text(tsf("all.tsf"));
  EXPECT_EQ(text.substr(text.size() - foreign.size()), foreign);
  std::vector<tsf_block> blocks = tsf_read_blocks(tsf("all.tsf").c_str());
  // The block that never says who wrote it runs to the DB line inside the "tsf" one.
  ASSERT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[1].name, "calc.c");
  EXPECT_EQ(blocks[1].mtime, 1000000);
  EXPECT_NE(blocks[1].checksum, blocks[2].checksum);
  for (std::size_t i = 3; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].kind, tsf_block::FOREIGN) << i;
}

TEST_F(StaticTraceFiles, MergeDropsBlocksOfATouchedSourceOrOtherFeatures) {
  struct Case {
    const char* what;
    long time;
    unsigned features;
    std::size_t blocks;
  } cases[] = {
      {"a later time", 2000000, 14, 2},      // other.c stays
      {"other feature bits", 1000000, 8, 1},  // blocks of every source with other features go
  };
  for (const Case& c : cases) {
    touch("calc.c", 1000000);
    settings(tsf("all.tsf"));
    run("other.c", 1);
    settings(tsf("all.tsf"));
    run("calc.c", 1);
    touch("calc.c", c.time);
    settings(tsf("all.tsf"), c.features);
    run("calc.c", 2);
    std::vector<std::string> heads = block_heads(tsf("all.tsf"));
    EXPECT_EQ(heads.size(), c.blocks) << c.what;
    EXPECT_EQ(heads.front(), ours("calc.c")) << c.what;
    fs::remove(tsf("all.tsf"));
  }
}

TEST_F(StaticTraceFiles, ABlockWithoutRecordsLeavesAnExistingFileAlone) {
  settings();
  run("calc.c", 0);
  EXPECT_FALSE(fs::exists(tsf()));
  std::ofstream(tsf()) << "kept as it is\n";
  settings();
  run("calc.c", 0);
  EXPECT_EQ(read_text(tsf()), "kept as it is\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(StaticTraceFiles, AnExistingFileThatIsNoStaticTraceStopsTheRunAndStays) {
  const std::string db = "DB \"Hexorin-Tracer\"\n";
  struct Case {
    std::string content;
    const char* message;
  } cases[] = {
      {"\n", "is not a valid tsf file \\(#1\\)"},
      {"NT\nTB 1\n", "is not a valid tsf file \\(#2\\)"},
      {"DB\n", "is not a valid tsf file \\(#3\\)"},
      {db + "US \n", "is not a valid tsf file \\(#3\\)"},
      {db + "US DVT\n", "is not a valid tsf file \\(#4\\)"},
      {db + "US DVT 14\n", "is not a valid tsf file \\(#5\\)"},
      {db + "US DVT 14 3.0e\nLK 1\n", "SO expected but not found in"},
      {db + "US DVT 14 3.0e\nSO x\n", "is not a valid tsf file \\(#6\\)"},
      {db + "US DVT 14 3.0e\nSO \"x\"\n", "is not a valid tsf file \\(#7\\)"},
      {db + "US DVT 14 3.0e\nSO \"x\" 1\nED\n" + db, "ID expected but not found in"},
      {db + "US DVT 14 3.0e\nSO \"x\" 1\nID \n", "is not a valid tsf file \\(#8\\)"},
      {db + "US DVT 14 3.0e\nSO \"x\" 1\nID 1\n", "is not a valid tsf file \\(#9\\)"},
  };
  for (const Case& c : cases) {
    std::ofstream(tsf()) << c.content;
    settings();
    EXPECT_EXIT(run("calc.c", 1), testing::ExitedWithCode(7), c.message) << c.content;
    EXPECT_EQ(read_text(tsf()), c.content);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << c.content;
  }
}

TEST_F(StaticTraceFiles, TemporaryNamesAdvanceTheLastLetterThenStepBackTheOneBefore) {
  std::ofstream(tsf()) << "";
  std::ofstream(dir_ / "calc.tsg") << "";
  settings();
  tsf_file* f = tsf_open(alpha_intern("calc.c"), source_dir_);
  EXPECT_EQ(f->temp_path, (dir_ / "calc.tsh").string());
  tsf_discard(f);
  tsf_free_all();
  for (char a = 'a'; a <= 's'; ++a)
    for (char b = 'g'; b <= 'z'; ++b) std::ofstream(dir_ / (std::string("calc.t") + a + b));
  settings();
  EXPECT_EXIT(run("calc.c", 1), testing::ExitedWithCode(7), "Please remove all temporary files remaining for");
  fs::remove(dir_ / "calc.taz");
  settings();
  run("calc.c", 1);
  EXPECT_EQ(block_heads(tsf()), std::vector<std::string>{ours("calc.c")});
}

TEST_F(StaticTraceFiles, ParallelRunsOnOneFileLoseNoBlock) {
  constexpr int kRuns = 12;
  for (int round = 0; round < 3; ++round) {
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
      pid_t pid = fork();
      if (pid == 0) {
        std::string name = std::string("src").append(std::to_string(i)).append(".c");
        settings(tsf("shared.tsf"));
        run(name.c_str(), 1 + i % 3);
        _exit(0);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(block_heads(tsf("shared.tsf")).size(), static_cast<std::size_t>(kRuns)) << "round " << round;
    EXPECT_EQ(tsf_read_blocks(tsf("shared.tsf").c_str()).size(), static_cast<std::size_t>(kRuns));
  }
}

}  // namespace
