// One process compiling script after script: with the run state put back
// between them, a compilation writes what it writes in a process of its own,
// whatever ran before it (C and C++ flavours, good scripts and bad ones).
#include "foundation/syscalls.h"
#include "scripts/c/c_flavour.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Output {
  int status = -1;
  std::map<std::string, std::string> files;  // name: text, the run's date replaced
};

std::string source(const std::string& relative)
{
  const char* root = std::getenv("DV_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/" + relative;
}

// Compiles `script` in a fresh folder and gives the status and every file written.
Output compile(const PtuFlavour& flavour, const std::string& script, const fs::path& folder)
{
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  std::vector<std::string> words = {"dravoprepro", source(script), (folder / "out").string()};
  std::vector<char*> argv;
  for (std::string& w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  Output out;
  ptu_reset_run_state();
  const CstExitHandler previous = cst_set_exit_handler(cst_throw_on_exit);
  try {
    ptu_main(static_cast<int>(words.size()), argv.data(), flavour);
  } catch (const CstRunEnded& end) {
    out.status = end.status;
  }
  cst_set_exit_handler(previous);
  fs::current_path(here);
  const std::string date = ptu_settings().date_text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string t = text.str();
    for (std::size_t at; !date.empty() && (at = t.find(date)) != std::string::npos;)
      t.replace(at, date.size(), "@DATE@");
    out.files[entry.path().filename().string()] = t;
  }
  return out;
}

class RunState : public ::testing::Test {
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/ptu_run_state.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    ::setenv("DVUTGT", (std::string(std::getenv("DV_STAGE") ? std::getenv("DV_STAGE") : "") +
                        "/targets/linux-gcc").c_str(), 1);
    ::setenv("DRAVO_SUPPRESS_COPYRIGHT", "1", 1);
    ::setenv("DVW_NO_USR_INCLUDE", "1", 1);
    for (const char* name : {"DVLTGT", "DRAVOLAN", "DRAVOCINC", "DRAVOCPPINC", "DRAVOTDC", "DRAVORIO",
                             "DRAVOPTU", "DRAVOLIS", "DRAVODEF", "TEMP"})
      ::unsetenv(name);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(RunState, ACompilationWritesTheSameAfterOthersRanInTheProcess)
{
  const struct {
    const PtuFlavour& flavour;
    const char* script;
  } runs[] = {
      {ptuc_flavour(), "scripts/c/tests/cases/environments/env.ptu"},
      {ptu_cxx_flavour(), "scripts/engine/tests/cases/environments/good.ptu"},
      {ptuc_flavour(), "scripts/c/tests/cases/analysis/decls.ptu"},
      {ptu_cxx_flavour(), "scripts/engine/tests/cases/declarations/errors.ptu"},
      {ptu_cxx_flavour(), "scripts/engine/tests/cases/environments/bad.ptu"},
      {ptuc_flavour(), "samples/heating/heating.ptu"},
  };
  std::vector<Output> first;
  for (const auto& run : runs)
    first.push_back(compile(run.flavour, run.script, m_dir / "run"));
  // Again, in the reverse order: each one now follows other compilations.
  for (std::size_t i = std::size(runs); i-- > 0;) {
    const Output again = compile(runs[i].flavour, runs[i].script, m_dir / "run");
    EXPECT_EQ(again.status, first[i].status) << runs[i].script;
    EXPECT_EQ(again.files, first[i].files) << runs[i].script;
    EXPECT_FALSE(again.files.empty()) << runs[i].script;
  }
}

}  // namespace
