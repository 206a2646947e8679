// The script preprocessor, the analysed unit, the native declarations of
// the script and the symbol file of the C++ compiler.
#include "scripts/engine/cxx_analysis.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxpp.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/files_settings.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"

#include <QString>

#include <algorithm>

namespace {

PpMacro* macro_table[CXXPP_MACRO_BUCKETS];
CxxSymbolTable symbols;

// Reports of the analyser at its own position; the script position is put
// back afterwards.
void analyser_message(unsigned int severity, const char* code, const QString* argument,
                      const char* file, int line)
{
  const std::string saved_file = ptu_current_file();
  const int saved_line = ptu_current_line();
  const QByteArray text = argument != nullptr ? argument->toLocal8Bit() : QByteArray();
  const bool located = file != nullptr && *file != '\0';
  ptu_analyser_message(static_cast<int>(severity), code, text.constData(),
                       located ? file : nullptr, located ? line : -1);
  ptu_set_current_file(saved_file);
  ptu_set_current_line(saved_line);
}

const char* current_file_or_empty()
{
  return ptu_current_line() >= 0 ? ptu_current_file().c_str() : "";
}

int current_line_or_zero() { return std::max(ptu_current_line(), 0); }

// Native lines met since the last statement, padded so that line k of the
// text is script line first_line + k, and text already preprocessed.
struct NativeText {
  std::string raw;
  std::string file;
  int first_line = -1;
  int last_line = -1;
  std::string prepared;
};
NativeText native;

int preprocess(const std::string& text, int line, const std::string& name, std::string& out)
{
  out.clear();
  std::string input = text;
  // The output names its first line; the preprocessor numbers it from where
  // its previous output ended otherwise.
  if (!name.empty()) {
    std::string quoted;
    for (const char c : name)
      quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    input = "#line " + std::to_string(std::max(line, 1)) + " \"" + quoted + "\"\n" + text;
  }
  const int errors = cxxpp_preprocess_string(input.c_str(), 1, name.c_str(), std::max(line - 1, 0),
                                             out, macro_table, analyser_message);
  if (ptu_flatten_cpp_text(out).empty())
    out.clear();
  return errors;
}

void native_prepare()
{
  std::string out;
  preprocess(native.raw, native.first_line, native.file, out);
  native.prepared += out;
  native.raw.clear();
  native.first_line = -1;
}

// Pads the raw lines up to the current statement's line and preprocesses them.
void native_close_raw()
{
  if (native.first_line < 0)
    return;
  if (native.file == ptu_current_file())
    for (; native.last_line < ptu_current_line(); ++native.last_line)
      native.raw += '\n';
  native_prepare();
}

}  // namespace

// --- Preprocessing. ---

void ptu_analysis_phase()
{
  PtuSettings& s = ptu_settings();
  cxx_symtab_reset(&symbols, "DRAVO");
  std::vector<std::string> definitions;
  // The code under test is C++: its headers test __cplusplus.
  definitions.push_back("__cplusplus=201402L");
  name_list_foreach(s.defines, [&definitions](const std::string& d) { definitions.push_back(d); });
  std::vector<const char*> defs, dirs;
  for (const std::string& d : definitions)
    defs.push_back(d.c_str());
  for (const std::string& d : s.include_dirs)
    dirs.push_back(d.c_str());
  defs.push_back(nullptr);
  dirs.push_back(nullptr);
  if (!s.std_define.empty()) {
    std::string directory, name;
    file_split_path(s.std_define, directory, name);
    if (name.find('.') == std::string::npos)
      s.std_define = directory + name + "." + file_kind_extension(8);
  }
  // Line for line output, so that diagnostics name script lines; a header
  // that cannot be found is a warning (FILNOTANA).
  cxxpp_set_preprocess_only(1);
  cxx_set_message_callback(analyser_message);
  cxxpp_run_file(1, 0, 6, defs.data(), dirs.data(), nullptr, macro_table, 1);
  ptu_state().declarations_to_analyse = true;
  if (!s.std_define.empty()) {
    std::string out;
    preprocess("#include \"" + s.std_define + "\"", 0, "", out);
    if (!out.empty())
      cxx_analyse_text(out.c_str(), &symbols, "", "", 0, analyser_message, 0, 0);
  }
}

int ptu_preprocess_text(const std::string& text, int line, bool located, std::string& out)
{
  return preprocess(text, line, located ? current_file_or_empty() : "", out);
}

std::string ptu_flatten_cpp_text(const std::string& text)
{
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out += ' ';
    } else if (c == '#' && text.compare(i + 1, 4, "line") == 0) {
      const std::size_t end = text.find('\n', i);
      if (end == std::string::npos)
        break;
      i = end;
    } else if (c == '#') {
      out += c;
      if (i + 1 < text.size())
        out += text[i + 1] == '\n' ? ' ' : text[i + 1];
      ++i;
    } else if (c == '"' || c == '\'') {
      out += c;
      for (++i; i < text.size(); ++i) {
        out += text[i] == '\n' ? ' ' : text[i];
        if (text[i] == c && text[i - 1] != '\\')
          break;
      }
    } else {
      out += c;
    }
  }
  std::string trimmed;
  str_trim(out, trimmed);
  return trimmed;
}

std::string ptu_expand_script_text(const std::string& text)
{
  if (text.empty())
    return text;
  std::string out;
  ptu_preprocess_text(text, ptu_current_line(), true, out);
  return out.empty() ? text : ptu_flatten_cpp_text(out);
}

bool ptu_is_macro_defined(const std::string& name)
{
  if (name.empty())
    return false;
  std::string out;
  preprocess("#ifdef " + name + "\n1\n#else\n0\n#endif", 0, "", out);
  return !out.empty() && ptu_flatten_cpp_text(out) == "1";
}

void ptu_define_macro(const std::string& name, const std::string& value)
{
  std::string out;
  ptu_preprocess_text("#define " + name + " " + value, ptu_current_line(), true, out);
}

void ptu_preprocess_end() { cxxpp_finish(macro_table, 1); }

AnaMessageCallback ptu_cxx_message_callback() { return analyser_message; }

// --- The analysed unit and the native declarations. ---

CxxSymbolTable& ptu_cxx_symbols() { return symbols; }

void ptu_analyse_declarations(const std::string& text, const std::string& class_filter)
{
  const std::string file = current_file_or_empty();
  cxx_analyse_text(text.c_str(), &symbols, class_filter.c_str(), file.c_str(),
                   current_line_or_zero(), analyser_message, 0, 0);
  ptu_set_current_file(file);
}

void ptu_native_append_prepared(const std::string& text) { native.prepared += text; }

void ptu_cxx_native_line(const std::string& line)
{
  if (!ptu_settings().analysed || !ptu_generation_active() || line.empty() || line[0] == '@')
    return;
  const int number = ptu_current_line();
  // Lines of another script (INCLUDE PTU) start a text of their own.
  if (native.first_line >= 0 && (native.file != ptu_current_file() || number <= native.last_line)) {
    if (ptu_state().declarations_to_analyse)
      native_prepare();
    native.raw.clear();
    native.first_line = -1;
  }
  if (native.first_line < 0) {
    native.first_line = number;
    native.file = ptu_current_file();
    native.raw = line.substr(1);
  } else {
    for (; native.last_line < number - 1; ++native.last_line)
      native.raw += '\n';
    native.raw += '\n';
    native.raw += line.substr(1);
  }
  native.last_line = number;
}

void ptu_cxx_native_flush()
{
  const StatementState& st = ptu_state();
  if (st.declarations_to_analyse || st.stub_open)
    native_close_raw();
  if (st.stub_open)
    return;
  if (st.declarations_to_analyse && !native.prepared.empty())
    ptu_analyse_declarations(native.prepared, "");
  native = NativeText{};
}

std::string ptu_cxx_native_take()
{
  native_close_raw();
  std::string text = std::move(native.prepared);
  native = NativeText{};
  return text;
}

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
