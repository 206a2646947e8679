// Fuzz target: the analyser's C/C++ preprocessor over a text given as the
// main file; includes are searched in the work folder only.
#include "analysis/cxx/cxxpp.h"
#include "foundation/messages.h"
#include "fuzz/support.h"

#include <QString>
#include <cstdlib>

namespace {

struct FatalEnd {};

// The tools end the run on a fatal message; an internal one is a fault.
void on_message(unsigned severity, const char*, const QString*, const char*, int) {
  if (severity == 0) std::abort();
  if (severity == 1) throw FatalEnd{};
}

PpMacro* g_table[CXXPP_MACRO_BUCKETS];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_set_environment();
  msg_load_modbas_catalogue();
  msg_load_anaccpp_catalogue();
  cxx_set_message_callback(on_message);
  // Text that doubles at each nested call reaches the tools' 64 MiB in some
  // seconds under the sanitizers: one MiB reaches the same end at once.
  cxxpp_set_expansion_limit(std::size_t(1) << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string dir = fuzz_work_dir();
  const char* dirs[] = {dir.c_str(), nullptr};
  const char* defs[] = {"FUZZ=1", nullptr};
  fuzz_run_tool([&] {
    try {
      cxxpp_set_preprocess_only(size % 2);
      cxxpp_run_file(1, 0, 6, defs, dirs, nullptr, g_table, 1);
      std::string output;
      cxxpp_preprocess_string(text.c_str(), 1, "t.c", 1, output, g_table, on_message);
    } catch (const FatalEnd&) {
    }
    try {
      cxxpp_finish(g_table, 1);
    } catch (const FatalEnd&) {
    }
    cxxpp_macro_table_clear(g_table);
    return 0;
  });
  return 0;
}
