// dravocc1: instruments one preprocessed C source file.
#include "instrument/c/driver.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// A large source makes a tree, items and texts of a hundred megabytes and
// more, and reads and writes texts of tens of megabytes. The heap takes them
// all (texts included, up to 32 MiB each), grows in steps of 256 MiB and
// never gives memory back before the end, and asks for huge pages where the
// system grants them: so it is not faulted in 4 KiB at a time.
void prepare_heap() {
  constexpr int kBigText = 32 << 20;
  constexpr int kStep = 256 << 20;
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  mallopt(M_MMAP_THRESHOLD, kBigText);
  mallopt(M_TRIM_THRESHOLD, kStep);
  mallopt(M_TOP_PAD, kStep);
#ifdef MADV_HUGEPAGE
  void* first = std::malloc(1);
  if (!first) return;
  auto from = (reinterpret_cast<uintptr_t>(first) + kHuge - 1) & ~(kHuge - 1);
  std::free(first);
  auto to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  prepare_heap();
  return cc1_main(argc, argv);
}
