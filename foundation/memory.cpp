// Checked memory (exhaustion ends the run as an internal error) and the
// hash code of the string-id store.
#include "foundation/internal.h"
#include "foundation/messages.h"
#include "foundation/textlib.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

// Memory given back when the allocator fails, so that the fatal report
// itself can still allocate.
void* g_reserve = std::malloc(256 * 1024);

}  // namespace

void mem_report_exhausted() {
  static bool reporting = false;
  if (reporting) {
    // Exhausted again while reporting: leave with the plain line.
    err_remove_tracked_outputs();
    static const char line[] = "Kolvane-S-ERRINTFCT,  memory overflow\n";
    [[maybe_unused]] ssize_t n = ::write(2, line, sizeof line - 1);
    ::_exit(9);
  }
  reporting = true;
  std::free(g_reserve);
  g_reserve = nullptr;
  err_internal_here("ERRINTFCT",
                    i18n_translate("Error Parameter", "memory overflow",
                                   "Used as a parameter for 'ERRINTFCT' error message"));
}

namespace {

constexpr std::array<std::int32_t, 256> first_primes() {
  std::array<std::int32_t, 256> p{};
  int count = 0;
  for (std::int32_t n = 2; count < 256; ++n) {
    bool prime = true;
    for (int i = 0; i < count && p[i] * p[i] <= n; ++i)
      if (n % p[i] == 0) {
        prime = false;
        break;
      }
    if (prime) p[count++] = n;
  }
  return p;
}

constexpr std::array<std::int32_t, 256> kPrimes = first_primes();
static_assert(kPrimes[0] == 2 && kPrimes[255] == 1619);

}  // namespace

void* xmalloc(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) mem_report_exhausted();
  return p;
}

void* xrealloc(void* block, std::size_t size) {
  void* p = std::realloc(block, size ? size : 1);
  if (!p) mem_report_exhausted();
  return p;
}

void* xcalloc(std::size_t count, std::size_t size) {
  void* p = std::calloc(count ? count : 1, size ? size : 1);
  if (!p) mem_report_exhausted();
  return p;
}

void xfree(void* block) { std::free(block); }

void mem_zero(void* buffer, std::size_t count) { std::memset(buffer, 0, count); }

char* xstrdup(const char* text) {
  const std::size_t n = std::strlen(text);
  char* p = static_cast<char*>(xmalloc(n + 1));
  std::memcpy(p, text, n + 1);
  return p;
}

int hash_code(std::string_view text) {
  // Signed 32-bit arithmetic that wraps around, done in unsigned.
  std::uint32_t h = 128;
  for (char ch : text) {
    const auto c = static_cast<std::int32_t>(static_cast<signed char>(ch));
    h = h + static_cast<std::uint32_t>(kPrimes[h & 0xFF]) + static_cast<std::uint32_t>(c);
    h = h + static_cast<std::uint32_t>(kPrimes[h & 0xFF]);
  }
  const auto s = static_cast<std::int32_t>(h);
  const int r = s % HASH_BUCKETS;
  return r < 0 ? r + HASH_BUCKETS : r;
}
