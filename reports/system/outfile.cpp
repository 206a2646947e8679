// Output files written beside their name and renamed when complete.
#include "reports/system/outfile.h"

#include "reports/system/diag.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace dvspost {

std::FILE* open_output(const std::string& name, std::string& temp) {
  temp = name + ".part" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) fatal("FICERROPN", QString::fromLocal8Bit(name.c_str()));
  return f;
}

void commit_output(std::FILE*& f, const std::string& temp, const std::string& name) {
  if (!f) return;
  const bool written = std::fflush(f) == 0 && !std::ferror(f);
  const bool closed = std::fclose(f) == 0;
  f = nullptr;
  if (!written || !closed || std::rename(temp.c_str(), name.c_str()) != 0) {
    std::remove(temp.c_str());
    fatal("FICERROPN", QString::fromLocal8Bit(name.c_str()));
  }
}

void drop_output(std::FILE*& f, const std::string& temp) {
  if (!f) return;
  std::fclose(f);
  f = nullptr;
  std::remove(temp.c_str());
}

bool same_file_as_any(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat o;
  if (::stat(output.c_str(), &o) != 0) return false;
  for (const std::string& in : inputs) {
    struct stat i;
    if (::stat(in.c_str(), &i) == 0 && i.st_dev == o.st_dev && i.st_ino == o.st_ino) return true;
  }
  return false;
}

}  // namespace dvspost
