// Runs a fuzz target once over given inputs, without libFuzzer: the test
// that keeps the seeds and the inputs that once failed passing. Arguments
// are files, folders (every file in them, in name order; a missing folder
// has none) and @LIST files naming one input a line.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Longest time one input may take before it counts as a hang, in seconds.
constexpr unsigned kHangSeconds = 20;

char g_current[4096];

extern "C" void on_alarm(int) {
  static const char text[] = "fuzzreplay: hang (more than 20 s) on ";
  [[maybe_unused]] ssize_t n = ::write(2, text, sizeof text - 1);
  n = ::write(2, g_current, std::strlen(g_current));
  n = ::write(2, "\n", 1);
  ::_exit(1);
}

void add_inputs(const std::string& arg, std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  if (!arg.empty() && arg[0] == '@') {
    std::ifstream list(arg.substr(1));
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) inputs.push_back(line);
    return;
  }
  std::error_code ec;
  if (fs::is_directory(arg, ec)) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(arg, ec))
      if (entry.is_regular_file()) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
  } else if (fs::exists(arg, ec)) {
    inputs.push_back(arg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Inputs are named before the target starts: it may change the current folder.
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) add_inputs(argv[i], inputs);
  for (std::string& path : inputs) path = std::filesystem::absolute(path).string();
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::signal(SIGALRM, on_alarm);
  for (const std::string& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzzreplay: cannot read %s\n", path.c_str());
      return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
    std::printf("input %s\n", path.c_str());
    std::fflush(stdout);
    ::alarm(kHangSeconds);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
  }
  std::printf("%zu inputs run\n", inputs.size());
  return 0;
}
