// The script preprocessor of a run and the native text of the script.
#include "scripts/engine/preprocessor.h"
#include "scripts/engine/run_state.h"

#include "analysis/cxx/cxxpp.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"

#include <QString>

#include <algorithm>

namespace {

PpMacro* macro_table[CXXPP_MACRO_BUCKETS];
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    cxxpp_finish(macro_table, 1);
    cxxpp_macro_table_clear(macro_table);
  });
  return 0;
}();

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

// ptu_flatten_cpp_text(text) is empty: nothing but line ends, blanks and
// line markers.
bool flattens_to_nothing(const std::string& text)
{
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#' && text.compare(i + 1, 4, "line") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos)
        return true;
    } else if (c != '\n' && c != ' ' && c != '\t') {
      return false;
    }
  }
  return true;
}

// Runs `text` through the preprocessor as lines of `name` from `line` on.
int preprocess(const std::string& text, int line, const std::string& name, std::string& out)
{
  out.clear();
  // The output names its first line; the preprocessor numbers it from where
  // its previous output ended otherwise.
  const int errors =
    name.empty() ? cxxpp_preprocess_string(text.c_str(), 1, "", std::max(line - 1, 0), out,
                                           macro_table, analyser_message)
                 : cxxpp_preprocess_located(text.c_str(), name.c_str(), line, out, macro_table,
                                            analyser_message);
  if (flattens_to_nothing(out))
    out.clear();
  return errors;
}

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
[[maybe_unused]] const int native_state = ptu_run_state(native);

void native_prepare()
{
  std::string out;
  preprocess(native.raw, native.first_line, native.file, out);
  native.prepared += out;
  native.raw.clear();
  native.first_line = -1;
}

}  // namespace

// --- The preprocessor. ---

std::string ptu_preprocessor_start(bool ansi, bool kr, int standard,
                                   const std::vector<std::string>& definitions)
{
  PtuSettings& s = ptu_settings();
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
  // that cannot be found is a warning (FILNOTANA), not the end of the run.
  cxxpp_set_preprocess_only(1);
  cxx_set_message_callback(analyser_message);
  cxxpp_run_file(ansi ? 1 : 0, kr ? 1 : 0, standard, defs.data(), dirs.data(), nullptr,
                 macro_table, 1);
  ptu_state().declarations_to_analyse = true;
  std::string out;
  if (!s.std_define.empty())
    preprocess("#include \"" + s.std_define + "\"", 0, "", out);
  return out;
}

int ptu_preprocess_text(const std::string& text, int line, bool located, std::string& out)
{
  return preprocess(text, line, located ? current_file_or_empty() : "", out);
}

std::string ptu_flatten_cpp_text(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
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

std::string ptu_preprocessed_text(const std::string& text)
{
  std::string out;
  ptu_preprocess_text(text, ptu_current_line(), true, out);
  return ptu_flatten_cpp_text(out);
}

std::string ptu_expand_script_text(const std::string& text)
{
  if (text.empty())
    return text;
  const std::string expanded = ptu_preprocessed_text(text);
  return expanded.empty() ? text : expanded;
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

void ptu_undefine_macro(const std::string& name)
{
  std::string out;
  ptu_preprocess_text("#undef " + name, ptu_current_line(), true, out);
}

void ptu_preprocess_end() { cxxpp_finish(macro_table, 1); }

AnaMessageCallback ptu_analyser_callback() { return analyser_message; }

// --- The native text. ---

void ptu_native_line(const std::string& line)
{
  if (!ptu_settings().analysed || !ptu_generation_active() || line.empty() || line[0] == '@')
    return;
  ptu_native_add(line.substr(1), ptu_current_line());
}

void ptu_native_add(const std::string& text, int line)
{
  if (native.first_line >= 0 && (native.file != ptu_current_file() || line <= native.last_line)) {
    if (ptu_state().declarations_to_analyse)
      native_prepare();
    native.raw.clear();
    native.first_line = -1;
  }
  if (native.first_line < 0) {
    native.first_line = line;
    native.file = ptu_current_file();
    native.raw = text;
  } else {
    for (; native.last_line < line - 1; ++native.last_line)
      native.raw += '\n';
    native.raw += '\n';
    native.raw += text;
  }
  native.last_line = line;
}

void ptu_native_append_prepared(const std::string& text) { native.prepared += text; }

void ptu_native_close_raw()
{
  if (native.first_line < 0)
    return;
  if (native.file == ptu_current_file())
    for (; native.last_line < ptu_current_line(); ++native.last_line)
      native.raw += '\n';
  native_prepare();
}

const std::string& ptu_native_prepared() { return native.prepared; }

void ptu_native_reset() { native = NativeText{}; }

std::string ptu_native_take()
{
  ptu_native_close_raw();
  std::string text = std::move(native.prepared);
  native = NativeText{};
  return text;
}
