// The parsing frame: script files and their kinds, the file levels of
// driver and contract scripts, INCLUDE, and the conventions every construct
// routine follows (look-ahead, required tokens, bodies, signatures, clauses).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scripts/object/parse_internal.h"
#include "scripts/object/parser.h"
#include "scripts/object/utils.h"

int driver_script_count = 0;

namespace {

// Blocks nested deeper than this are passed over with one message, so that
// no script can exhaust the stack of the recursive descent.
constexpr int kMaxNesting = 1000;
// Includes open at once, beyond which a file is refused (message 52).
constexpr size_t kMaxOpenScripts = 100;

// The canonical paths of the script files being read, outermost first.
std::vector<std::string>& open_scripts() {
  static std::vector<std::string> paths;
  return paths;
}

std::string canonical_path(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// Passes over a block too deep to read: its tokens up to the matching "}".
int skip_block(ParseFile& f) {
  long open = 1;
  for (;;) {
    Tok t = read_token(f);
    if (t.rc == SCAN_EOF) {
      report_here(f, 14, "}", "EOF");
      return -1;
    }
    if (t.is(TK_LBRACE)) ++open;
    if (t.is(TK_RBRACE) && --open == 0) return 0;
  }
}

bool driver_item(ParseFile& f, const Tok& t, int depth, FiNode* root) {
  switch (t.code) {
    case TK_INCLUDE: parse_include(f, depth, root); return true;
    case TK_TEST_CLASS: parse_test_class(f, depth, root); return true;
    case TK_TEST_SUITE: parse_test_suite(f, depth, root); return true;
    case TK_RUN: parse_run(f, depth, root, t.text); return true;
    case TK_ON_ERROR: parse_on_error(f, depth, root, t.text); return true;
    case TK_STUB: parse_stub(f, depth, root); return true;
    default:
      if (!is_native_code(t.code)) return false;
      parse_native(f, depth, root, t.code, t.text);
      return true;
  }
}

bool contract_item(ParseFile& f, const Tok& t, int depth, FiNode* root) {
  if (t.code != TK_CLASS && t.code != TK_SINGLE_CLASS) return false;
  parse_class(f, depth, root, t.code);
  return true;
}

// Reads one script file at file level with `items`.
int read_script(FiText where, FiText dir, FiText name, FiNode* root, BodyItem items,
                const char* description) {
  if (open_scripts().size() >= kMaxOpenScripts) {
    ot_report(52, nullptr, 0, *name);
    return -1;
  }
  ParseFile f;
  if (!script_open(*dir, *name, f.stream)) {
    ot_report(42, nullptr, 0, *name);
    return -1;
  }
  f.where = where;
  f.dir = dir;
  f.baseName = name;
  const int32_t noted_file = fi_current_file;
  FiCompilation* context = fi_compilation;
  const int32_t number = context ? context->fileCount + 1 : fi_current_file;
  if (context) {
    FiSourceFile* files = fi_add_source_file(context->files, number, dir, name, f.stream.stamp);
    if (!files) {
      ot_report(47, nullptr, 0, *name);
      return -1;
    }
    context->files = files;
    context->fileCount = number;
  }
  fi_current_file = number;
  open_scripts().push_back(canonical_path(*dir + *name));
  for (;;) {
    Tok t = read_token(f);
    if (t.rc == SCAN_EOF) break;
    if (!t.ok()) continue;
    if (!items(f, t, 0, root))
      report_here(f, 23, *t.text, ot_tr("DVO Error Parameter", description));
  }
  open_scripts().pop_back();
  fi_current_file = noted_file;
  return 0;
}

}  // namespace

// --- Script files. ---

int parse_source_file(std::string_view name, FiNode* root, bool included, FiText base_dir) {
  const std::string written(name);
  FiText base = base_dir ? base_dir : current_dir_pooled(written.c_str(), 0);
  if (!base) {
    ot_report(42, nullptr, 0, written);
    return -1;
  }
  FiText dir = nullptr, file = nullptr;
  if (split_script_path(*base, written, dir, file) != 0) return -1;
  if (included) {
    FiNode* include = root->lastChild;
    for (FiNode* node = include; node; node = node->prev)
      if (node->dir == dir && node->baseName == file) {
        ot_report(35, include->where ? include->where->c_str() : nullptr, include->line, *file);
        return -1;
      }
    // A file reached again through another spelling of its path (a link)
    // while it is still being read would be read without end.
    const std::string canonical = canonical_path(*dir + *file);
    if (!canonical.empty())
      for (const std::string& open : open_scripts())
        if (open == canonical) {
          ot_report(35, include && include->where ? include->where->c_str() : nullptr,
                    include ? include->line : 0, *file);
          return -1;
        }
  }
  FiText where = display_path(dir, file);
  const int kind = script_kind(*file);
  if (kind == SCRIPT_NONE) {
    ot_report(54, nullptr, 0, *file);
    return -1;
  }
  if (kind == SCRIPT_DRIVER && !included && ++driver_script_count > 1) {
    ot_report(55, nullptr, 0, *file);
    return -1;
  }
  return kind == SCRIPT_DRIVER ? parse_driver_script(where, dir, file, root)
                               : parse_contract_script(where, dir, file, root);
}

int parse_driver_script(FiText where, FiText dir, FiText name, FiNode* root) {
  return read_script(where, dir, name, root, driver_item, "an `OTD script'");
}

int parse_contract_script(FiText where, FiText dir, FiText name, FiNode* root) {
  return read_script(where, dir, name, root, contract_item, "an `OTC script'");
}

int parse_include(ParseFile& f, int depth, FiNode* parent) {
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  Tok t = read_token(f);
  if (t.rc == -1) return -1;
  if (!t.is(TK_STRING)) {
    report_here(f, 14, "\" ... \"", t.shown());
    return -1;
  }
  std::string unescaped;
  for (size_t i = 0; i < t.text->size(); ++i) {
    if ((*t.text)[i] == '\\') {
      if (++i == t.text->size()) break;
    }
    unescaped.push_back((*t.text)[i]);
  }
  FiText file_name = text_pool_intern(unescaped);
  if (end_statement(f, depth, parent, first_line, first_column, "INCLUDE", unescaped,
                    [&](const FiPlace& at) { return fi_new_plain(at, TK_INCLUDE, file_name); }) != 0)
    return -1;
  return parse_source_file(unescaped, fi_root(parent), true, f.dir);
}

// --- Tokens. ---

Tok read_token(ParseFile& f) {
  f.token_offset = f.stream.pos;
  f.token_line = f.line;
  f.token_column = f.column;
  Tok t;
  t.rc = scan_next_token(f.stream, f.file(), t.text, t.code, f.loc, f.line, f.column);
  return t;
}

void give_back_token(ParseFile& f) {
  f.stream.pos = f.token_offset;
  f.line = f.token_line;
  f.column = f.token_column;
}

int look_ahead(ParseFile& f, Tok& t, int c1, int c2) {
  ot_hold_messages();
  t = read_token(f);
  if (t.rc == -1 || (t.ok() && (t.code == c1 || t.code == c2))) {
    ot_release_held(true);
    return t.rc == -1 ? -1 : 1;
  }
  // The token given back is read again, and reports its messages then.
  ot_release_held(false);
  give_back_token(f);
  return 0;
}

int require_token(ParseFile& f, Tok& t, int code, std::string_view shown) {
  t = read_token(f);
  if (t.rc == -1) return -1;
  if (t.is(code)) return 0;
  report_here(f, 14, shown, t.shown());
  return -1;
}

int require_name(ParseFile& f, Tok& t, std::string_view shown) {
  t = read_token(f);
  if (t.rc == -1) return -1;
  if (t.is(TK_IDENT)) return 0;
  report_here(f, 18, shown, t.shown());
  return -1;
}

int require_expression(ParseFile& f, Tok& t, std::string_view shown) {
  t = read_token(f);
  if (t.rc == -1) return -1;
  if (t.is(TK_NATIVE_EXPR)) return 0;
  report_here(f, 21, shown, t.shown());
  return -1;
}

int optional_list(ParseFile& f, bool arguments, FiWord*& list) {
  list = nullptr;
  Tok t;
  const int found = look_ahead(f, t, TK_NATIVE_EXPR);
  if (found <= 0) return found;
  list = arguments ? fi_split_arguments(*t.text) : fi_split_words(*t.text);
  if (list) return 1;
  report_here(f, 26, *t.text);
  return -1;
}

// --- Nodes and spans. ---

FiPlace place_here(const ParseFile& f, int depth, FiNode* parent) {
  FiPlace at;
  at.parent = parent;
  at.dir = f.dir;
  at.baseName = f.baseName;
  at.firstLine = f.loc.first_line;
  at.lastLine = f.loc.last_line;
  at.firstColumn = f.loc.first_column;
  at.lastColumn = f.loc.last_column;
  at.line = f.line;
  at.depth = depth;
  return at;
}

void finish_span(const ParseFile& f, FiNode* node, uint32_t first_line, uint32_t first_column) {
  if (!node) return;
  node->firstLine = first_line;
  node->firstColumn = first_column;
  node->lastLine = f.line;
  node->lastColumn = f.column - 1;
}

FiSpan token_span(const ParseFile& f) {
  return FiSpan{f.loc.first_line, f.loc.last_line, f.loc.first_column, f.loc.last_column};
}

void report_node_failure(const ParseFile& f, std::string_view construct, std::string_view name) {
  report_here(f, 46, construct, name);
}

// --- Bodies. ---

int read_body(ParseFile& f, int depth, FiNode* node, BodyItem items, const char* description,
              const char* comment, uint32_t first_line, uint32_t first_column) {
  if (depth >= kMaxNesting) {
    report_here(f, 0, "blocks nested too deep");
    const int rc = skip_block(f);
    finish_span(f, node, first_line, first_column);
    return rc;
  }
  for (;;) {
    Tok t = read_token(f);
    if (t.rc == SCAN_EOF) {
      report_here(f, 14, "}", "EOF");
      return -1;
    }
    if (t.rc == -1 || t.code == TK_RBRACE) {
      finish_span(f, node, first_line, first_column);
      return 0;
    }
    if (!items(f, t, depth + 1, node))
      report_here(f, 23, *t.text, ot_tr("DVO Error Parameter", description, comment));
  }
}

// --- Signatures. ---

namespace {

struct CaptureRule {
  const char* terminators;  // bytes at which a terminating token may start
  int codes[2];             // terminating tokens
  int eof_message;
  const char* eof_args[2];
};

const CaptureRule& capture_rule(int construct) {
  static const CaptureRule stub{"rR{", {TK_REQUIRE, TK_LBRACE}, 15, {"REQUIRE", "{"}};
  static const CaptureRule method{";", {TK_SEMICOLON, TK_SEMICOLON}, 14, {";", nullptr}};
  static const CaptureRule klass{"{", {TK_LBRACE, TK_LBRACE}, 14, {"{", nullptr}};
  static const CaptureRule wrap{"rReE", {TK_REQUIRE, TK_ENSURE}, 15, {"REQUIRE", "ENSURE"}};
  switch (construct) {
    case TK_STUB: return stub;
    case TK_CHECK_METHOD: return method;
    case TK_WRAP: return wrap;
    default: return klass;
  }
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_cpp_word(int c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Counts one byte of raw text on the file's counters.
void count_byte(ParseFile& f, unsigned char c) {
  if (c == '\n') {
    ++f.line;
    f.column = 1;
  } else {
    ++f.column;
  }
}

// Passes over a string or character literal whose opening quote was just
// read and counted (a raw string when `raw`); it ends at its closing quote,
// or for an ordinary literal at the end of its line.
void skip_literal(ParseFile& f, unsigned char quote, bool raw) {
  ScriptStream& s = f.stream;
  unsigned char c;
  if (raw) {
    std::string delimiter;
    while (scan_getc(s, c) == 0) {
      count_byte(f, c);
      if (c == '(') break;
      if (c == '\n' || delimiter.size() > 16) return;
      delimiter.push_back(char(c));
    }
    const std::string close = ")" + delimiter + "\"";
    const size_t end = s.bytes.find(close, s.pos);
    const size_t stop = end == std::string::npos ? s.bytes.size() : end + close.size();
    while (s.pos < stop && scan_getc(s, c) == 0) count_byte(f, c);
    return;
  }
  bool escape = false;
  for (;;) {
    const size_t offset = s.pos;
    if (scan_getc(s, c) != 0) return;
    if (c == '\n') {
      s.pos = offset;
      return;
    }
    count_byte(f, c);
    if (escape)
      escape = false;
    else if (c == '\\')
      escape = true;
    else if (c == quote)
      return;
  }
}

}  // namespace

int capture_signature(ParseFile& f, int construct, FiText& signature) {
  const CaptureRule& rule = capture_rule(construct);
  ScriptStream& s = f.stream;
  const size_t start_offset = s.pos;
  const uint32_t start_line = f.line;
  size_t end_offset = 0;
  uint32_t end_line = 0, end_column = 0;
  int before = -1;          // the byte before, -1 after a comment or a token
  bool in_number = false;   // inside a number, where a quote separates digits
  for (;;) {
    const size_t offset = s.pos;
    const uint32_t line = f.line, column = f.column;
    unsigned char c;
    if (scan_getc(s, c) != 0) {
      if (rule.eof_message == 15)
        report_here(f, 15, rule.eof_args[0], rule.eof_args[1], "EOF");
      else
        report_here(f, 14, rule.eof_args[0], "EOF");
      return -1;
    }
    if (before == '/' && (c == '*' || c == '/')) {
      s.pos = offset;
      FiText text = nullptr;
      int code = 0;
      TokenLocation scratch;
      if (scan_comment(s, f.file(), f.line, text, code, scratch, f.column) != 0) return -1;
      before = -1;
      in_number = false;
      continue;
    }
    // A terminator that is a letter counts only where a word starts, so a
    // parameter named prequire does not end the signature at its "r".
    const bool word_inside = is_letter(c) && before >= 0 && scan_is_word_char(before);
    if (c != 0 && std::strchr(rule.terminators, c) && !word_inside) {
      s.pos = offset;
      TokenLocation scratch;
      FiText text = nullptr;
      int code = 0;
      const int rc = scan_next_token(s, f.file(), text, code, scratch, f.line, f.column);
      if (rc == 0 && (code == rule.codes[0] || code == rule.codes[1])) {
        end_offset = offset;
        end_line = line;
        end_column = column;
        break;
      }
      before = s.pos > 0 ? static_cast<unsigned char>(s.bytes[s.pos - 1]) : -1;
      in_number = false;
      continue;
    }
    count_byte(f, c);
    if (c == '\'' && in_number) {
      before = c;
      continue;
    }
    // String and character literals are passed over whole, so that a
    // terminator inside one does not end the signature.
    if (c == '"' || c == '\'') {
      skip_literal(f, c, c == '"' && before == 'R');
      before = c;
      in_number = false;
      continue;
    }
    const bool word = is_cpp_word(c);
    const bool continuing = before >= 0 && (is_cpp_word(before) || before == '\'' || before == '.');
    if (word && !continuing)
      in_number = c >= '0' && c <= '9';
    else if (!word && c != '.')
      in_number = false;
    before = c;
  }
  Tok captured;
  if (scan_signature(s, f.file(), captured.text, f.loc, f.line, f.column, start_offset, start_line,
                     end_offset, end_line) != 0)
    return -1;
  s.pos = end_offset;
  f.line = end_line;
  f.column = end_column;
  signature = captured.text;
  return 0;
}

// --- Clauses and leaves. ---

int parse_condition_clause(ParseFile& f, int keyword, int depth, FiNode* node) {
  Tok t;
  const int found = look_ahead(f, t, keyword);
  if (found <= 0) return found;
  const uint32_t first_line = f.loc.first_line, first_column = f.loc.first_column;
  const char* word = keyword == TK_REQUIRE ? "REQUIRE" : "ENSURE";
  Tok expression;
  if (require_expression(f, expression, word) != 0) return -1;
  const FiSpan span = token_span(f);
  FiNode* clause = fi_new_condition(place_here(f, depth + 1, node), keyword, expression.text, span);
  if (!clause) {
    report_node_failure(f, keyword == TK_REQUIRE ? "REQUIRE EXPRESSION" : "ENSURE EXPRESSION",
                        *expression.text);
    return 1;
  }
  clause->firstLine = first_line;
  clause->firstColumn = first_column;
  clause->lastLine = span.lastLine;
  clause->lastColumn = span.lastColumn;
  return 1;
}

bool is_native_code(int code) { return code >= TK_NATIVE_LINE && code <= TK_JAVA_BLOCK; }

bool is_comment_code(int code) { return code == TK_COMMENT_LINE || code == TK_COMMENT_BLOCK; }

namespace {

int parse_leaf(ParseFile& f, int depth, FiNode* parent, int kind, FiText text,
               std::string_view construct) {
  if (!fi_new_plain(place_here(f, depth, parent), kind, text)) {
    report_node_failure(f, construct, text ? *text : std::string());
    return -1;
  }
  return 0;
}

}  // namespace

int parse_comment(ParseFile& f, int depth, FiNode* parent, int code, FiText text) {
  return parse_leaf(f, depth, parent, code, text, "COMMENT");
}

int parse_native(ParseFile& f, int depth, FiNode* parent, int code, FiText text) {
  return parse_leaf(f, depth, parent, code, text, "NATIVE");
}

int parse_ellipsis(ParseFile& f, int depth, FiNode* parent, FiText text) {
  return parse_leaf(f, depth, parent, TK_ELLIPSIS, text, "THREE POINTS");
}

bool parse_comment_or_native(ParseFile& f, const Tok& t, int depth, FiNode* parent) {
  if (is_comment_code(t.code)) {
    parse_comment(f, depth, parent, t.code, t.text);
    return true;
  }
  if (is_native_code(t.code)) {
    parse_native(f, depth, parent, t.code, t.text);
    return true;
  }
  return false;
}
