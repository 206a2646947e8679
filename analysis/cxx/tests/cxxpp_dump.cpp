// Development program: preprocesses a file as the analysing tools do and
// prints the text with its line markers; diagnostics go through the
// message layer.
//
//   cxxpp_dump [-E] [-traditional] [-Idir]... [-Dname[=value]]... [-S setup-file] file
//
// -E is the preprocess-only mode (exact line synchronisation with newlines).
#include "analysis/cxx/cxxpp.h"
#include "foundation/messages.h"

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

  msg_load_modbas_catalogue();
  msg_load_anaccpp_catalogue();
  std::vector<const char*> dir_list, def_list;
  for (const auto& d : dirs)
    dir_list.push_back(d.c_str());
  for (const auto& d : defs)
    def_list.push_back(d.c_str());
  dir_list.push_back(nullptr);
  def_list.push_back(nullptr);

  static PpMacro* table[CXXPP_MACRO_BUCKETS];
  cxxpp_set_preprocess_only(prepro_only);
  cxxpp_run_file(1, traditional, 6, def_list.data(), dir_list.data(), setup, table, 1);
  std::string output;
  const std::string main_text = std::string("#include \"") + file + "\"\n";
  cxxpp_preprocess_string(main_text.c_str(), 1, "cxxpp_dump", 1, output, table,
                          cxx_default_message);
  cxxpp_finish(table, 1);
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
  err_finish();
}
