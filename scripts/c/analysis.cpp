// The script preprocessor, the symbol table of the code under test, the
// parsing of C texts at the script position and the native text.
#include "scripts/c/analysis.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/cxx/cxxpp.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"

#include <QString>

namespace {

PpMacro* macro_table[CXXPP_MACRO_BUCKETS];
CanaSymbolTable symbols;

// Reports of the analysers at their own position; the script position,
// which the reader counts lines with, is put back afterwards.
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

// The native text since the last statement: raw lines, padded so that line
// k of the text is script line first_line + k, and text already preprocessed.
struct NativeText {
  std::string raw;
  std::string file;
  int first_line = -1;
  int last_line = -1;
  std::string prepared;
};
NativeText native;

// Runs `text` through the preprocessor as lines of `name` from `line` on.
int preprocess(const std::string& text, int line, const std::string& name, std::string& out);

// The raw native lines preprocessed into the prepared text.
void native_prepare()
{
  std::string out;
  preprocess(native.raw, native.first_line, native.file, out);
  native.prepared += out;
  native.raw.clear();
  native.first_line = -1;
}

}  // namespace

void ptuc_pp_init(bool ansi, bool kr, const std::vector<std::string>& definitions,
                  const std::vector<std::string>& include_dirs)
{
  std::vector<const char*> defs, dirs;
  for (const std::string& d : definitions)
    defs.push_back(d.c_str());
  for (const std::string& d : include_dirs)
    dirs.push_back(d.c_str());
  defs.push_back(nullptr);
  dirs.push_back(nullptr);
  // Line for line output, so that diagnostics name script lines; a header
  // that cannot be found is a warning (FILNOTANA), not the end of the run.
  cxxpp_set_preprocess_only(1);
  cxx_set_message_callback(analyser_message);
  cxxpp_run_file(ansi ? 1 : 0, kr ? 1 : 0, 0, defs.data(), dirs.data(), nullptr, macro_table, 1);
}

int ptuc_preprocess_text(const std::string& text, int line, bool located, std::string& out)
{
  return preprocess(text, line, located ? current_file_or_empty() : "", out);
}

namespace {

int preprocess(const std::string& text, int line, const std::string& name, std::string& out)
{
  out.clear();
  std::string input = text;
  // The output names its first line: the preprocessor numbers it from
  // where its previous output ended otherwise.
  if (!name.empty()) {
    std::string quoted;
    for (const char c : name)
      quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    input = "#line " + std::to_string(line < 1 ? 1 : line) + " \"" + quoted + "\"\n" + text;
  }
  const int errors = cxxpp_preprocess_string(input.c_str(), 1, name.c_str(), line < 1 ? 0 : line - 1,
                                             out, macro_table, analyser_message);
  if (ptuc_flatten_cpp_text(out).empty())
    out.clear();
  return errors;
}

}  // namespace

std::string ptuc_flatten_cpp_text(const std::string& text)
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

std::string ptuc_preprocessed(const std::string& text)
{
  std::string out;
  ptuc_preprocess_text(text, ptu_current_line(), true, out);
  return ptuc_flatten_cpp_text(out);
}

void ptuc_define_macro(const std::string& name, const std::string& value)
{
  std::string out;
  ptuc_preprocess_text("#define " + name + " " + value, ptu_current_line(), true, out);
}

void ptuc_undefine_macro(const std::string& name)
{
  std::string out;
  ptuc_preprocess_text("#undef " + name, ptu_current_line(), true, out);
}

void ptuc_preprocess_end() { cxxpp_finish(macro_table, 1); }

bool ptuc_is_macro_defined(const std::string& name)
{
  if (name.empty())
    return false;
  std::string out;
  ptuc_preprocess_text("#ifdef " + name + "\n1\n#else\n0\n#endif", 0, false, out);
  return !out.empty() && ptuc_flatten_cpp_text(out) == "1";
}

AnaMessageCallback ptuc_message_callback() { return analyser_message; }

CanaSymbolTable& ptuc_symbols() { return symbols; }
void ptuc_clear_symbols() { cana_symtab_clear(&symbols); }

void ptuc_parse_declarations(const std::string& text, const std::string& owner)
{
  const int line = ptu_current_line() >= 0 ? ptu_current_line() : 0;
  cana_parse_declarations(text.c_str(), &symbols, owner.c_str(), current_file_or_empty(), line,
                          analyser_message, 0);
}

CanaExprNode* ptuc_parse_c_expr(const std::string& text)
{
  const StatementState& st = ptu_state();
  cana_set_current_table(&symbols);
  cana_expr_set_owner(st.service_open ? st.service_name.c_str() : nullptr);
  if (text.empty())
    return nullptr;
  return cana_parse_expression(text.c_str(), current_file_or_empty(),
                               ptu_current_line() >= 0 ? ptu_current_line() : 0, analyser_message);
}

bool ptuc_normal_form(std::string& text)
{
  CanaExprNode* tree = ptuc_parse_c_expr(text);
  if (tree == nullptr || tree->kind == CANA_EXPR_EMPTY || tree->kind == CANA_EXPR_INVALID) {
    cana_expr_free(&tree);
    return false;
  }
  text.clear();
  cana_print_expression(tree, text);
  cana_expr_free(&tree);
  return true;
}

std::string ptuc_canonical_expr_text(const std::string& text)
{
  cana_set_current_table(&symbols);
  cana_set_comma_mode(true);
  CanaExprNode* tree = cana_parse_expression(text.c_str(), "", 0, cxx_message_callback());
  std::string out;
  if (tree != nullptr && tree->kind != CANA_EXPR_EMPTY)
    cana_print_expression(tree, out);
  cana_set_comma_mode(false);
  cana_expr_free(&tree);
  return out;
}

int ptuc_expr_value_class(const CanaExprNode* tree)
{
  if (tree == nullptr)
    return 18;
  switch (tree->kind) {
    case CANA_EXPR_INT: return tree->charFlag ? 4 : 2;
    case CANA_EXPR_FLOAT: return 3;
    case CANA_EXPR_NAME: return 1;
    case CANA_EXPR_STRING: return 4;
    case CANA_EXPR_PAREN:
    case CANA_EXPR_UNARY: return ptuc_expr_value_class(tree->a);
    case CANA_EXPR_CAST: return ptuc_expr_value_class(tree->b);
    case CANA_EXPR_BINARY: {
      const int left = ptuc_expr_value_class(tree->a);
      return left == 2 || left == 3 ? ptuc_expr_value_class(tree->b) : left;
    }
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE:
    case CANA_EXPR_CALL:
    case CANA_EXPR_DESIGNATED:
    case CANA_EXPR_LIST:
    case CANA_EXPR_COND:
    case CANA_EXPR_DEREF:
    case CANA_EXPR_RANGE: return 5;
    case CANA_EXPR_MEMBER: return 10;
    case CANA_EXPR_ADDRESS: return 12;
    default: return 18;
  }
}

void ptuc_native_append(const std::string& text, int line)
{
  // Lines of another script (INCLUDE PTU) start a text of their own.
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

void ptuc_native_append_prepared(const std::string& text) { native.prepared += text; }

void ptuc_native_flush()
{
  const StatementState& st = ptu_state();
  if (st.declarations_to_analyse && native.first_line >= 0) {
    // Padded to the statement's line, as the script reads.
    if (native.file == ptu_current_file())
      for (; native.last_line < ptu_current_line(); ++native.last_line)
        native.raw += '\n';
    native_prepare();
  }
  if (st.stub_open)
    return;
  if (st.declarations_to_analyse && !native.prepared.empty())
    ptuc_parse_declarations(native.prepared, st.service_open ? st.service_name : std::string());
  native = NativeText{};
}

std::string ptuc_native_take()
{
  if (native.first_line >= 0) {
    if (native.file == ptu_current_file())
      for (; native.last_line < ptu_current_line(); ++native.last_line)
        native.raw += '\n';
    native_prepare();
  }
  std::string text = std::move(native.prepared);
  native = NativeText{};
  return text;
}
