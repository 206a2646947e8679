// What the development programs share: a file preprocessed as the
// analysing tools do, its text with line markers returned.
#pragma once

#include "analysis/cxx/cxxpp.h"
#include "foundation/messages.h"

#include <string>
#include <vector>

// Loads the catalogues, preprocesses `file` with the include directories
// and definitions given (and the setup file, when one is named), and returns
// the text; diagnostics go through the message layer.
inline std::string dump_preprocess(const char* file, const std::vector<std::string>& dirs,
                                   const std::vector<std::string>& defs, const char* setup,
                                   int traditional, const char* pseudo_name)
{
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
  cxxpp_run_file(1, traditional, 6, def_list.data(), dir_list.data(), setup, table, 1);
  std::string output;
  const std::string main_text = std::string("#include \"") + file + "\"\n";
  cxxpp_preprocess_string(main_text.c_str(), 1, pseudo_name, 1, output, table, cxx_default_message);
  cxxpp_finish(table, 1);
  return output;
}
