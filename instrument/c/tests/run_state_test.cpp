// One process instrumenting file after file: with the run state put back
// between runs, a run writes what dravocc1 writes in a process of its own,
// whatever ran before it (good and bad sources, other options, a bad
// command line).
#include "foundation/syscalls.h"
#include "instrument/c/driver.h"
#include "instrument/c/grammar.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Output {
  int status = -1;
  std::string messages;                      // what the run wrote on stderr
  std::map<std::string, std::string> files;  // every file of the folder: name, text
};

struct Cc1Run {
  const char* source;  // a file of the instrumentor's cases, or null
  std::string text;    // the source's text when `source` is null
  std::vector<std::string> options;
};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class RunState : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/cc1_run_state.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    ::setenv("DVLTGT", (environment("DV_SOURCE_DIR") + "/ports/linux-gcc").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path folder() const { return m_dir / "run"; }
  fs::path messages() const { return m_dir / "messages.txt"; }

  // A fresh folder holding the run's source as t.i, with a date that does
  // not change from run to run (the descriptions record it).
  void prepare(const Cc1Run& run) {
    fs::remove_all(folder());
    fs::create_directories(folder());
    const fs::path input = folder() / "t.i";
    if (run.source) {
      fs::copy_file(environment("DV_SOURCE_DIR") + "/instrument/c/tests/cases/" + run.source, input);
    } else {
      std::ofstream(input, std::ios::binary) << run.text;
    }
    fs::last_write_time(input, fs::file_time_type(std::chrono::hours(24 * 365 * 50)));
  }

  std::vector<std::string> words(const Cc1Run& run) const {
    std::vector<std::string> w = {"dravocc1", "t.i", "t.c", "dvct.def"};
    w.insert(w.end(), run.options.begin(), run.options.end());
    return w;
  }

  Output collect(int status) const {
    Output out;
    out.status = status;
    out.messages = read_file(messages());
    for (const auto& entry : fs::directory_iterator(folder()))
      out.files[entry.path().filename().string()] = read_file(entry.path());
    return out;
  }

  // dravocc1 itself, in a process of its own.
  Output run_program(const Cc1Run& run) {
    prepare(run);
    const std::vector<std::string> all = words(run);
    std::string command = "cd " + quoted(folder().string()) + " && " + quoted(environment("DV_STAGE") + "/bin/dravocc1");
    for (std::size_t i = 1; i < all.size(); ++i) command += " " + quoted(all[i]);
    command += " 2>" + quoted(messages().string());
    const int result = std::system(command.c_str());
    return collect(WIFEXITED(result) ? WEXITSTATUS(result) : -1);
  }

  // cc1_main in this process, after the run state is put back.
  Output run_in_process(const Cc1Run& run) {
    prepare(run);
    std::vector<std::string> all = words(run);
    std::vector<char*> argv;
    for (std::string& w : all) argv.push_back(w.data());
    argv.push_back(nullptr);
    const fs::path here = fs::current_path();
    fs::current_path(folder());
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int to = ::open(messages().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(to, 2);
    ::close(to);
    cc1_reset_run_state();
    const CstExitHandler previous = cst_set_exit_handler(cst_throw_on_exit);
    int status;
    try {
      status = cc1_main(static_cast<int>(all.size()), argv.data());
    } catch (const CstRunEnded& end) {
      status = end.status;
    }
    cst_set_exit_handler(previous);
    m_stacks_left = gram_stack_blocks();
    // What the end of the process would remove goes now.
    cc1_reset_run_state();
    m_stacks_after_reset = gram_stack_blocks();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    fs::current_path(here);
    return collect(status);
  }

  fs::path m_dir;
  std::size_t m_stacks_left = 0;         // grown parser stacks the last run left
  std::size_t m_stacks_after_reset = 0;  // and those still there after the reset
};

TEST_F(RunState, ARunWritesWhatItsOwnProcessWritesAfterOthersRanInTheProcess) {
  static const char kNulPragma[] = "int x;\n#pragma dravo reduce \"ab\0cd\"\nint f(void) { return x; }\n";
  const Cc1Run runs[] = {
      {"probes/walk.i", "", {"-NOINFO", "-PROC=RET", "-BLOCK=LOGICAL", "-CALL", "-FDCNAME=t.fdc"}},
      {"conditions/cond.i", "", {"-NOINFO", "-BLOCK", "-COND=MODIFIED", "-METRICS", "-COMMENT=one @ comment"}},
      {nullptr, "int f(void) { return 1 +; }\n", {"-NOINFO", "-PROC", "-FDCNAME=t.fdc"}},
      {"pragma-forms/pragmas.i", "", {"-TRACE", "-MEMPRO", "-PERFPRO", "-FDCNAME=t.fdc"}},
      {nullptr, std::string(kNulPragma, sizeof kNulPragma - 1), {"-NOINFO", "-FDCNAME=t.fdc"}},
      {"probes/walk.i", "", {"-FDCNAME=t.fdc", "-FDCDIR=."}},
      {nullptr, "void f(void) " + std::string(6000, '{') + std::string(6000, '}') + "\n", {"-NOINFO", "-BLOCK"}},
      {"conditions/mac.i", "", {"-NOINFO", "-NOFULLPATHKEY", "-PROC", "-COND=COMPOUND", "-COUNT", "-FDCNAME=t.fdc"}},
      {"probes/dropped.i", "", {"-NOINFO", "-KEEP", "-BLOCK", "-FDCNAME=t.fdc"}},
  };
  std::vector<Output> alone;
  for (const Cc1Run& run : runs) {
    alone.push_back(run_program(run));
    ASSERT_FALSE(alone.back().files.empty());
  }
  int good = 0, refused = 0;
  for (const Output& out : alone) (out.status == 0 ? good : refused) += 1;
  EXPECT_GE(good, 4);
  EXPECT_GE(refused, 3);
  // In this process, in order and then in the reverse order: each run
  // follows others, and must write what it wrote alone.
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    const Output in_process = run_in_process(runs[i]);
    EXPECT_EQ(in_process.status, alone[i].status) << "run " << i;
    EXPECT_EQ(in_process.messages, alone[i].messages) << "run " << i;
    EXPECT_EQ(in_process.files, alone[i].files) << "run " << i;
  }
  for (std::size_t i = std::size(runs); i-- > 0;) {
    const Output in_process = run_in_process(runs[i]);
    EXPECT_EQ(in_process.status, alone[i].status) << "run " << i << ", reverse order";
    EXPECT_EQ(in_process.messages, alone[i].messages) << "run " << i << ", reverse order";
    EXPECT_EQ(in_process.files, alone[i].files) << "run " << i << ", reverse order";
  }
}

// A fatal error deep inside a function ends the run with the parser's
// grown stack still in use: the reset frees it (in a process of its own the
// end of the process did).
TEST_F(RunState, ARunEndedInTheMiddleOfADeepParseLeavesNoParserStack) {
  static const char kNulPragma[] = "\n#pragma dravo reduce \"ab\0cd\"\n";
  const Cc1Run run = {nullptr,
                      "void f(void) " + std::string(400, '{') + std::string(kNulPragma, sizeof kNulPragma - 1) +
                          std::string(400, '}') + "\n",
                      {"-NOINFO", "-BLOCK", "-FDCNAME=t.fdc"}};
  const Output alone = run_program(run);
  EXPECT_EQ(alone.status, 7);
  const Output in_process = run_in_process(run);
  EXPECT_EQ(in_process.status, 7);
  EXPECT_EQ(in_process.messages, alone.messages);
  EXPECT_GE(m_stacks_left, 1u);
  EXPECT_EQ(m_stacks_after_reset, 0u);
}

}  // namespace
