// The outputs of a run: each written under an exclusive temporary name in
// the directory of its final name, renamed when the whole run succeeded, so
// a failed run leaves the earlier outputs as they were.
#include "reports/sysconv/dvsuml.h"

#include <QString>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Output {
  std::string path, temporary;
  FILE* file = nullptr;
  bool closed = false;
  bool scratch = false;
};

std::vector<Output>& outputs() {
  static std::vector<Output> list;
  return list;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An exclusive new file named after `path` in its directory.
FILE* exclusive(const std::string& path, const char* suffix, std::string& name) {
  std::string pattern = directory_of(path) + "/." + base_of(path) + suffix + "XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return nullptr;
  // Like a file made by fopen: the permissions the user's mask leaves.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* file = fdopen(fd, "w+");
  if (!file) {
    close(fd);
    unlink(pattern.c_str());
    return nullptr;
  }
  name = pattern;
  return file;
}

}  // namespace

FILE* dvs_create_output(const std::string& path) {
  std::string temporary;
  FILE* file = exclusive(path, ".", temporary);
  if (!file) {
    dvs_report(DVS_OPEN, "", QString::fromLocal8Bit(path.c_str()));
    return nullptr;
  }
  outputs().push_back({path, temporary, file, false});
  return file;
}

bool dvs_close_output(FILE* file) {
  for (Output& o : outputs()) {
    if (o.file != file || o.closed) continue;
    const bool failed = std::ferror(file) != 0;
    o.closed = true;
    o.file = nullptr;
    if (std::fclose(file) != 0 || failed) {
      dvs_report(DVS_WRITE, "", QString::fromLocal8Bit(o.path.c_str()));
      return false;
    }
    return true;
  }
  return false;
}

bool dvs_commit_outputs() {
  bool ok = true;
  for (Output& o : outputs()) {
    if (!o.closed || o.scratch || o.temporary.empty()) continue;
    if (std::rename(o.temporary.c_str(), o.path.c_str()) != 0) {
      dvs_report(DVS_WRITE, "", QString::fromLocal8Bit(o.path.c_str()));
      ok = false;
      continue;
    }
    o.temporary.clear();
  }
  dvs_discard_outputs();
  return ok;
}

void dvs_discard_outputs() {
  for (Output& o : outputs()) {
    if (o.file) std::fclose(o.file);
    if (!o.temporary.empty()) unlink(o.temporary.c_str());
  }
  outputs().clear();
}

FILE* dvs_create_scratch(const std::string& beside, std::string& name) {
  FILE* file = exclusive(beside, ".block.", name);
  if (file) outputs().push_back({std::string(), name, file, false, true});
  return file;
}

void dvs_close_scratch(FILE* file) {
  for (Output& o : outputs()) {
    if (o.file != file) continue;
    std::fclose(file);
    unlink(o.temporary.c_str());
    o.file = nullptr;
    o.temporary.clear();
  }
}
