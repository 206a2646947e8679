// shortpath <path>: prints the path a script may hand to any tool. Paths here
// have no short forms, so the path is printed as given, without a line end.
#include <cstdio>
#include <cstring>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane shortpath 7.0.0.1";
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("Usage: shortpath <path>\n", stderr);
    return 1;
  }
  std::size_t size = std::strlen(argv[1]);
  if (std::fwrite(argv[1], 1, size, stdout) != size || std::fflush(stdout) != 0) return 1;
  return 0;
}
