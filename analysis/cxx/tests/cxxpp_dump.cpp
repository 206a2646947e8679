// Development program: preprocesses a file as the analysing tools do and
// prints the text with its line markers; diagnostics go through the
// message layer.
//
//   cxxpp_dump [-E] [-traditional] [-Idir]... [-Dname[=value]]... [-S setup-file] file
//
// -E is the preprocess-only mode (exact line synchronisation with newlines).
#include "dump_preprocess.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage()
{
  std::fputs("usage: cxxpp_dump [-E] [-traditional] [-Idir]... [-Dname[=value]]... "
             "[-S setup-file] file\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> dirs, defs;
  const char* setup = nullptr;
  const char* file = nullptr;
  bool prepro_only = false;
  bool traditional = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char* option) -> const char* {
      if (a[std::strlen(option)])
        return a + std::strlen(option);
      return i + 1 < argc ? argv[++i] : nullptr;
    };
    if (std::strcmp(a, "-E") == 0)
      prepro_only = true;
    else if (std::strcmp(a, "-traditional") == 0)
      traditional = true;
    else if (std::strncmp(a, "-I", 2) == 0 && value("-I"))
      dirs.push_back(a[2] ? a + 2 : argv[i]);
    else if (std::strncmp(a, "-D", 2) == 0 && value("-D"))
      defs.push_back(a[2] ? a + 2 : argv[i]);
    else if (std::strcmp(a, "-S") == 0 && i + 1 < argc)
      setup = argv[++i];
    else if (a[0] != '-' && !file)
      file = a;
    else
      return usage();
  }
  if (!file)
    return usage();

  cxxpp_set_preprocess_only(prepro_only);
  const std::string output = dump_preprocess(file, dirs, defs, setup, traditional, "cxxpp_dump");
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
  err_finish();
}
