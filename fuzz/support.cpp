// Helpers of the fuzz targets.
#include "fuzz/support.h"

#include "foundation/syscalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// The inline coverage counters of a libFuzzer build (absent elsewhere).
extern "C" __attribute__((weak)) std::uint8_t __start___sancov_cntrs[];
extern "C" __attribute__((weak)) std::uint8_t __stop___sancov_cntrs[];
// The leak checker's switches (absent without AddressSanitizer).
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {

std::string make_work_dir() {
  // Memory first: runs rename their outputs over earlier ones thousands of
  // times, which a disk file system turns into writes.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/dvfuzz.XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("fuzz: mkdtemp");
    std::abort();
  }
  return pattern;
}

std::string g_dir;

void remove_work_dir() {
  std::error_code ec;
  if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

const std::string& fuzz_work_dir() {
  if (g_dir.empty()) {
    g_dir = make_work_dir();
    std::atexit(remove_work_dir);
  }
  return g_dir;
}

std::string fuzz_write_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_work_dir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

std::string fuzz_source_text(const std::string& relative) {
  const std::string from = std::string(DV_FUZZ_SOURCE_DIR) + "/" + relative;
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read %s\n", from.c_str());
    std::abort();
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int fuzz_run_tool(const std::function<int()>& run) {
  const CstExitHandler previous = cst_set_exit_handler(cst_throw_on_exit);
  int status;
  try {
    status = run();
  } catch (const CstRunEnded& end) {
    status = end.status;
  }
  cst_set_exit_handler(previous);
  return status;
}

int fuzz_run_tool_unchecked(const std::function<int()>& run) {
  if (__lsan_disable) __lsan_disable();
  const int status = fuzz_run_tool(run);
  if (__lsan_enable) __lsan_enable();
  return status;
}

int fuzz_run_tool_forked(const std::function<int()>& run, unsigned seconds) {
  std::uint8_t* counters = __start___sancov_cntrs;
  const std::size_t count = counters ? std::size_t(__stop___sancov_cntrs - counters) : 0;
  static std::uint8_t* shared = nullptr;
  if (count && !shared) {
    void* map = ::mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) std::abort();
    shared = static_cast<std::uint8_t*>(map);
  }
  std::fflush(nullptr);
  // _Fork skips the fork handlers: the sanitizers lock their whole stack
  // store around fork(), which costs more than the run of a small input. The
  // child uses none of what the other threads of the fuzzer could hold.
  const pid_t child = ::_Fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::alarm(seconds);
    const int status = fuzz_run_tool(run);
    if (count) std::memcpy(shared, counters, count);
    ::_exit(status == 9 ? 99 : status & 0x7f);
  }
  int wstatus = 0;
  while (::waitpid(child, &wstatus, 0) < 0)
    if (errno != EINTR) std::abort();
  if (WIFSIGNALED(wstatus)) {
    std::fprintf(stderr, "fuzz: the run ended on signal %d%s\n", WTERMSIG(wstatus),
                 WTERMSIG(wstatus) == SIGALRM ? " (a hang)" : "");
    std::abort();
  }
  if (WEXITSTATUS(wstatus) == 99) {
    std::fprintf(stderr, "fuzz: the run ended with an internal error (status 9)\n");
    std::abort();
  }
  if (count) std::memcpy(counters, shared, count);
  return WEXITSTATUS(wstatus);
}

void fuzz_set_environment() {
  ::setenv("KOLVANEDIR", DV_FUZZ_STAGE_DIR, 0);
  ::setenv("DVUTGT", DV_FUZZ_SOURCE_DIR "/ports/linux-gcc", 0);
  ::setenv("DRAVO_SUPPRESS_COPYRIGHT", "1", 1);
  ::setenv("DVW_NO_USR_INCLUDE", "1", 1);
  ::setenv("LC_ALL", "C", 1);
  for (const char* name : {"DVLTGT", "DRAVOLAN", "DRAVOCPPINC", "DRAVOCINC", "DRAVOTDC", "DRAVORIO", "DRAVOPTU",
                           "DRAVOLIS", "DRAVODEF", "DRAVO_OPTION_RO", "DRAVO_NOVIEWER", "TEMP"})
    ::unsetenv(name);
  // Outputs a tool names after its inputs land in the work folder.
  if (::chdir(fuzz_work_dir().c_str()) != 0) std::abort();
}

FuzzArgs::FuzzArgs(std::initializer_list<std::string> words) : m_words(words) {
  for (std::string& w : m_words) m_pointers.push_back(w.data());
  m_pointers.push_back(nullptr);
}

// The tools install crash handlers of their own, which end the run with
// status 9 before AddressSanitizer can say what went wrong: in a sanitized
// target the sanitizer keeps the segmentation-fault signal.
// A smaller quarantine keeps the leak checks of the first runs short.
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=0:quarantine_size_mb=64"; }
