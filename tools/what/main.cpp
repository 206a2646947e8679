// what <file> {<file>}: prints the text behind each "@(#)" marker of the
// files, a tab before it. Status 0 when every file was read, else 1.
#include "tools/what/scanner.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool flush(std::string& out) {
  bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  out.clear();
  return ok;
}

// Scans one file; false when it could not be opened or read.
bool scan_file(const char* name, std::vector<char>& buffer, std::string& out, bool* written) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  struct stat st{};
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    std::fflush(stdout);
    std::fprintf(stderr, "could not open %s\n", name);
    return false;
  }
  WhatScanner scanner(&out);
  bool ok = true;
  while (true) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    scanner.feed(buffer.data(), std::size_t(n));
    if (out.size() >= buffer.size() && !flush(out)) *written = false;
  }
  ::close(fd);
  scanner.finish();
  if (!flush(out)) *written = false;
  if (!ok) {
    std::fflush(stdout);
    std::fprintf(stderr, "could not read %s\n", name);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char> buffer(1 << 16);
  std::string out;
  bool all_read = true;
  bool written = true;
  for (int i = 1; i < argc; ++i)
    if (!scan_file(argv[i], buffer, out, &written)) all_read = false;
  if (std::fflush(stdout) != 0 || !written) {
    std::fputs("could not write the standard output\n", stderr);
    return 1;
  }
  return all_read ? 0 : 1;
}
