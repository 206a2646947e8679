// Output files completed by a rename.
#include "reports/coverage/output.h"

#include "instrument/c/messages.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage report outputs 7.0.0.1";

mode_t creation_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}
}  // namespace

OutputFile::~OutputFile() {
  discard();
}

std::unique_ptr<char[]> stream_large_buffer(FILE* stream) {
  constexpr std::size_t kSize = std::size_t{1} << 20;
  if (!stream) return nullptr;
  auto buffer = std::make_unique_for_overwrite<char[]>(kSize);
  if (std::setvbuf(stream, buffer.get(), _IOFBF, kSize) != 0) return nullptr;
  return buffer;
}

bool OutputFile::open(const std::string& path) {
  discard();
  path_ = path;
  // A device or pipe (/dev/stdout) is written directly.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    stream_ = std::fopen(path.c_str(), "w");
    return stream_ != nullptr;
  }
  std::size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  temp_ = dir + "." + base + ".XXXXXX";
  int fd = mkstemp(temp_.data());
  if (fd < 0) return false;
  fchmod(fd, creation_mode());
  msg_track_temp(temp_);
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    close(fd);
    discard();
    return false;
  }
  buffer_ = stream_large_buffer(stream_);
  return true;
}

bool OutputFile::commit() {
  if (!stream_) return false;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  if (temp_.empty()) return ok;
  if (ok) ok = std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) unlink(temp_.c_str());
  msg_untrack_temp(temp_);
  temp_.clear();
  return ok;
}

void OutputFile::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    msg_untrack_temp(temp_);
    temp_.clear();
  }
}
