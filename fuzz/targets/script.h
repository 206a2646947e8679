// A test-script compiler run over a script in the work folder, in a child
// process (the compilers keep their state in globals).
#pragma once

#include "fuzz/support.h"
#include "scripts/engine/engine.h"

namespace {

inline void fuzz_script(const PtuFlavour& flavour, const char* program, const std::uint8_t* data,
                        std::size_t size) {
  const std::string dir = fuzz_work_dir();
  fuzz_write_file("t.ptu", data, size);
  FuzzArgs args{program, dir + "/t.ptu", dir + "/t.out"};
  fuzz_run_tool_forked([&]() -> int { ptu_main(args.argc(), args.argv(), flavour); });
}

}  // namespace
