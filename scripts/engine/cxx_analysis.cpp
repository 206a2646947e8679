// The analysed unit, the native declarations of the script and the symbol
// file of the C++ compiler; the script preprocessor is the engine's.
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/run_state.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/files_settings.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"

#include <algorithm>

namespace {

CxxSymbolTable symbols;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add(cxx_analysis_abandon);
  return ptu_run_state(symbols);
}();

const char* current_file_or_empty()
{
  return ptu_current_line() >= 0 ? ptu_current_file().c_str() : "";
}

int current_line_or_zero() { return std::max(ptu_current_line(), 0); }

}  // namespace

// --- Preprocessing. ---

void ptu_analysis_phase()
{
  cxx_symtab_reset(&symbols, "DRAVO");
  std::vector<std::string> definitions;
  // The code under test is C++: its headers test __cplusplus.
  definitions.push_back("__cplusplus=201402L");
  name_list_foreach(ptu_settings().defines,
                    [&definitions](const std::string& d) { definitions.push_back(d); });
  const std::string std_define = ptu_preprocessor_start(true, false, 6, definitions);
  if (!std_define.empty())
    cxx_analyse_text(std_define.c_str(), &symbols, "", "", 0, ptu_analyser_callback(), 0, 0);
}

AnaMessageCallback ptu_cxx_message_callback() { return ptu_analyser_callback(); }

// --- The analysed unit and the native declarations. ---

CxxSymbolTable& ptu_cxx_symbols() { return symbols; }

void ptu_analyse_declarations(const std::string& text, const std::string& class_filter)
{
  const std::string file = current_file_or_empty();
  cxx_analyse_text(text.c_str(), &symbols, class_filter.c_str(), file.c_str(),
                   current_line_or_zero(), ptu_analyser_callback(), 0, 0);
  ptu_set_current_file(file);
}

void ptu_cxx_native_flush()
{
  const StatementState& st = ptu_state();
  if (st.declarations_to_analyse || st.stub_open)
    ptu_native_close_raw();
  if (st.stub_open)
    return;
  if (st.declarations_to_analyse && !ptu_native_prepared().empty()) {
    const std::string text = ptu_native_prepared();
    ptu_analyse_declarations(text, "");
  }
  ptu_native_reset();
}

std::string ptu_cxx_native_take() { return ptu_native_take(); }

// --- The symbol file. ---

void ptu_write_symbol_file(const std::string& source_text)
{
  std::string name = ptu_settings().symbtab;
  std::string directory, file;
  file_split_path(name, directory, file);
  if (file.find('.') == std::string::npos)
    name += std::string(".") + file_kind_extension(7);
  FILE* stream = nullptr;
  gio_create_output(name.c_str(), stream);
  std::string date;
  date_now_text(date);
  std::string services = "{";
  for (const std::string& s : ptu_state().generated_services)
    services += (services.size() > 1 ? "," : "") + s;
  services += "}";
  auto write = [&](const std::string& text) { gio_write_line(name.c_str(), stream, text); };
  write("// Deprecated C++ Test Script Compiler 7.0.0.1.031.001");
  write("// unit: " + std::string(cxx_unit_name() != nullptr ? cxx_unit_name() : "DRAVO"));
  write("// source: " + source_text);
  write("// date: " + date);
  write("// services: " + services);
  // Types, then the other declarations, in the order they were made, each
  // as one line of C++ text (functions as prototypes).
  for (int family : {CXX_FAMILY_TAGS, CXX_FAMILY_NAMES}) {
    std::vector<CxxSymbolEntry*> entries;
    cxx_symtab_each(&symbols, family, [&entries](CxxSymbolEntry* e) { entries.push_back(e); });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CxxSymbolEntry* a, const CxxSymbolEntry* b) {
                       return a->ordinal < b->ordinal;
                     });
    for (CxxSymbolEntry* e : entries) {
      CxxDecl* d = e->decl;
      if (d == nullptr || d->type == nullptr)
        continue;
      std::string text;
      const bool function = d->type->kind == CXX_FUNCTION;
      cxx_decl_to_text(d, text, d->name, function ? CXX_MODE_PROTOTYPE : CXX_MODE_PLAIN,
                       family == CXX_FAMILY_TAGS ? 1 : 0, 1, "", "");
      for (char& c : text)
        if (c == '\n' || c == '\t')
          c = ' ';
      std::string one_line;
      str_collapse_blanks(text, one_line, 0);
      str_trim(one_line, text);
      if (!text.empty())
        write(text);
    }
  }
  gio_close(name.c_str(), stream, 0);
}

// --- The repetition count of a TEST. ---

bool ptu_cxx_repeat_count(std::string& count, bool& constant)
{
  count = ptu_expand_script_text(count);
  CxxExprNode* tree = ptu_parse_script_expr(count);
  const bool accepted = ptu_repeat_count_verdict(
      ptu_expr_value_class(tree), true,
      [](const void* t) { return ptu_eval_const_expr(static_cast<const CxxExprNode*>(t)); }, tree,
      count, constant);
  ptu_expr_release(tree);
  return accepted;
}
