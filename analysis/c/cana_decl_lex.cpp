// Front of the declaration parser: the entry point, the lexer that tells
// typedef names and modifier words from identifiers, directive lines (line
// markers and type-size pragmas), raw-text captures and error reports.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/c/cana_decl_grammar.h"
#include "analysis/c/cana_keywords.h"
#include "analysis/cxx/cmodif.h"
#include "cana_decl_parser.hpp"

// ---------------------------------------------------------------------------
// Keywords.

namespace {
const CanaKeyword kKeywords[] = {
    {"sizeof", KW_SIZEOF}, {"typedef", KW_TYPEDEF}, {"extern", KW_EXTERN}, {"static", KW_STATIC},
    {"auto", KW_AUTO}, {"register", KW_REGISTER}, {"asm", KW_ASM}, {"__asm", KW_ASM}, {"__asm__", KW_ASM},
    {"__attribute", KW_ATTRIBUTE}, {"__attribute__", KW_ATTRIBUTE}, {"typeof", KW_TYPEOF},
    {"__typeof", KW_TYPEOF}, {"__typeof__", KW_TYPEOF}, {"__alignof", KW_ALIGNOF}, {"__alignof__", KW_ALIGNOF},
    {"inline", KW_INLINE}, {"__inline", KW_INLINE}, {"__inline__", KW_INLINE}, {"char", KW_CHAR},
    {"short", KW_SHORT}, {"int", KW_INT}, {"long", KW_LONG}, {"signed", KW_SIGNED}, {"__signed", KW_SIGNED},
    {"__signed__", KW_SIGNED}, {"unsigned", KW_UNSIGNED}, {"float", KW_FLOAT}, {"double", KW_DOUBLE},
    {"const", KW_CONST}, {"__const", KW_CONST}, {"__const__", KW_CONST}, {"volatile", KW_VOLATILE},
    {"__volatile", KW_VOLATILE}, {"__volatile__", KW_VOLATILE}, {"void", KW_VOID}, {"struct", KW_STRUCT},
    {"union", KW_UNION}, {"enum", KW_ENUM}, {"case", 323}, {"default", 324}, {"if", 325}, {"else", 326},
    {"switch", 327}, {"while", 328}, {"do", 329}, {"for", 330}, {"goto", 331}, {"continue", 332},
    {"break", 333}, {"return", 334},
};
}  // namespace

const CanaKeyword* cana_keyword_lookup(const char* text, size_t length) {
  if (length < 2 || length > 13) return nullptr;
  static const std::unordered_map<std::string_view, const CanaKeyword*> table = [] {
    std::unordered_map<std::string_view, const CanaKeyword*> t;
    for (const CanaKeyword& k : kKeywords) t.emplace(k.spelling, &k);
    return t;
  }();
  auto it = table.find(std::string_view(text, length));
  return it == table.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Parse state.

namespace {
CanaDeclParse*& current_parse() {
  static CanaDeclParse* parse = nullptr;
  return parse;
}

}  // namespace

// Set once an '@' has been met while DV_EXT is defined, for the whole run.
bool& cana_placement_suffixes() {
  static bool on = false;
  return on;
}

CanaDeclParse& cana_decl_state() {
  static CanaDeclParse idle;
  return current_parse() ? *current_parse() : idle;
}

CanaInputContext& cana_decl_context() {
  static CanaInputContext none{0, std::string()};
  CanaDeclParse& s = cana_decl_state();
  if (s.contexts.empty()) {
    none = CanaInputContext{0, std::string()};
    return none;
  }
  return s.contexts.back();
}

static void report(unsigned severity, const char* code, const std::string& argument) {
  CanaInputContext& c = cana_decl_context();
  cana_emit(severity, code, argument, c.name.c_str(), c.line);
}

// ---------------------------------------------------------------------------
// Characters.

namespace {

int get(CanaDeclParse& s) {
  if (!s.cursor || !*s.cursor) return 0;
  return static_cast<unsigned char>(*s.cursor++);
}

int peek(const CanaDeclParse& s, size_t ahead = 0) {
  if (!s.cursor) return 0;
  for (size_t i = 0; i < ahead; i++)
    if (!s.cursor[i]) return 0;
  return static_cast<unsigned char>(s.cursor[ahead]);
}

bool is_blank(int c) {
  return c == ' ' || c == '\b' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool is_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void skip_line(CanaDeclParse& s) {
  while (peek(s) && peek(s) != '\n') s.cursor++;
}

// "# <digits> ["name"]": sets the line and the source name of what follows.
void line_marker(CanaDeclParse& s) {
  while (peek(s) == ' ' || peek(s) == '\t') s.cursor++;
  if (peek(s) == '\n' || !peek(s)) return;
  if (peek(s) >= '0' && peek(s) <= '9') {
    long value = 0;
    while (peek(s) >= '0' && peek(s) <= '9') value = value * 10 + (get(s) - '0');
    cana_decl_context().line = static_cast<int>(value) - 1;
    while (peek(s) == ' ' || peek(s) == '\t') s.cursor++;
    if (peek(s) == '"') {
      s.cursor++;
      std::string name;
      while (peek(s) && peek(s) != '"' && peek(s) != '\n') {
        if (peek(s) == '\\' && peek(s, 1) && peek(s, 1) != '\n') name += static_cast<char>(get(s));
        name += static_cast<char>(get(s));
      }
      if (peek(s) == '"') {
        s.cursor++;
        cana_decl_context().name = name;
        cana_set_current_unit(cana_intern(name));
      }
    }
  } else {
    report(3, "DIESELINE", "");
  }
}

// The type-size pragmas; any other pragma is ignored.
void pragma_line(CanaDeclParse& s) {
  auto blank = [&]() { return peek(s) == ' ' || peek(s) == '\t'; };
  while (blank()) s.cursor++;
  if (std::strncmp(s.cursor, "dravo", 5) != 0) return;
  int after = peek(s, 5);
  if (after != ' ' && after != '\t' && after != '\n') return;
  s.cursor += 5;
  while (blank()) s.cursor++;
  const char* end = s.cursor;
  while (*end && *end != '\n') end++;
  if (std::strncmp(s.cursor, "sizeof", 6) == 0) cana_pragma_sizeof(s.cursor + 6, end);
  else if (std::strncmp(s.cursor, "signof", 6) == 0) cana_pragma_signof(s.cursor + 6, end);
}

// Reads a directive at the start of a line; returns the first significant
// character of an ordinary line, or the newline that ends the directive.
int directive(CanaDeclParse& s) {
  int c = get(s);
  while (c == ' ' || c == '\t') c = get(s);
  if (c != '#') return c;
  while (peek(s) == ' ' || peek(s) == '\t') s.cursor++;
  int first = peek(s);
  if (is_letter(first)) {
    if (first == 'p' || first == 'l') {
      const char* word = first == 'p' ? "pragma" : "line";
      size_t i = 0;
      while (word[i] && peek(s) == word[i]) {
        s.cursor++;
        i++;
      }
      int next = peek(s);
      bool whole = !word[i] && (next == ' ' || next == '\t' || next == '\n' || !next);
      if (whole && first == 'p') pragma_line(s);
      else line_marker(s);
    }
  } else {
    line_marker(s);
  }
  skip_line(s);
  return get(s);
}

// Skips blanks, line ends (with their directives) and line continuations;
// returns the next significant character.
int skip_blanks(CanaDeclParse& s, int c) {
  for (;;) {
    if (is_blank(c)) {
      c = get(s);
    } else if (c == '\n') {
      cana_decl_context().line++;
      s.lineStart = s.cursor;
      c = directive(s);
    } else if (c == '\\') {
      int n = get(s);
      if (n == '\n') cana_decl_context().line++;
      else report(3, "CHAINUTIL", "'\\'");
      c = get(s);
    } else {
      return c;
    }
  }
}

bool is_type_start(const std::string& word) {
  const CanaKeyword* k = cana_keyword_lookup(word.data(), word.size());
  if (k) {
    switch (k->code) {
      case KW_CHAR: case KW_SHORT: case KW_INT: case KW_LONG: case KW_SIGNED: case KW_UNSIGNED: case KW_FLOAT:
      case KW_DOUBLE: case KW_VOID: case KW_CONST: case KW_VOLATILE: case KW_STRUCT: case KW_UNION:
      case KW_ENUM: case KW_INLINE: case KW_TYPEOF:
        return true;
      default:
        return false;
    }
  }
  if (cmodif_find(word.c_str(), &cmodif_first, &cmodif_last)) return true;
  CanaLink* l = cana_lookup_symbol(word.c_str(), cana_decl_state().table, "");
  return l && l->decl->type && l->decl->type->kind == CANA_TYPEDEF;
}

// typeof with an expression operand is skipped whole; with a type name it
// is parsed as one.
int typeof_token(CanaDeclParse& s) {
  const char* p = s.cursor;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
  if (*p != '(') return TYPEOF;
  const char* q = p + 1;
  while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r') q++;
  const char* w = q;
  while (cana_is_ident_char(static_cast<unsigned char>(*q))) q++;
  if (q > w && is_type_start(std::string(w, q))) return TYPEOF;
  for (const char* c = s.cursor; c < p; c++)
    if (*c == '\n') cana_decl_context().line++;
  s.cursor = p + 1;
  bool empty;
  if (!cana_decl_capture(")", &empty)) return 0;
  s.cursor++;
  return TYPEOF_EXPR;
}

int keyword_token(int code, CanaDeclParse& s) {
  switch (code) {
    case KW_TYPEDEF: return TYPEDEF;
    case KW_EXTERN: return EXTERN;
    case KW_STATIC: return STATIC;
    case KW_AUTO: return AUTO;
    case KW_REGISTER: return REGISTER;
    case KW_ASM: return ASM;
    case KW_ATTRIBUTE: return ATTRIBUTE;
    case KW_TYPEOF: return typeof_token(s);
    case KW_ALIGNOF: return ALIGNOF;
    case KW_INLINE: return INLINE;
    case KW_CHAR: return CHAR;
    case KW_SHORT: return SHORT;
    case KW_INT: return INT;
    case KW_LONG: return LONG;
    case KW_SIGNED: return SIGNED;
    case KW_UNSIGNED: return UNSIGNED;
    case KW_FLOAT: return FLOAT;
    case KW_DOUBLE: return DOUBLE;
    case KW_CONST: return CONST;
    case KW_VOLATILE: return VOLATILE;
    case KW_VOID: return VOID;
    case KW_STRUCT: return STRUCT;
    case KW_UNION: return UNION;
    case KW_ENUM: return ENUM;
    case KW_SIZEOF: return SIZEOF;
    default: return STATEMENT_WORD;
  }
}

// Inside a struct or union body, outside parentheses, a typedef name that
// is directly followed by ";", "," or "[" names a member.
bool member_name_position(const CanaDeclParse& s) {
  if (s.braces.empty() || s.braces.back() != CANA_BRACE_BODY || s.parens.back() != 0) return false;
  if (s.lastToken == STRUCT || s.lastToken == UNION || s.lastToken == ENUM) return false;
  const char* p = s.cursor;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
  return *p == ';' || *p == ',' || *p == '[';
}

int word_token(CanaDeclParse& s, CANA_DECL_YYSTYPE* value) {
  if (const CanaKeyword* k = cana_keyword_lookup(s.token.data(), s.token.size())) return keyword_token(k->code, s);
  CanaLink* l = cana_lookup_symbol(s.token.c_str(), s.table, "");
  if (l && l->decl->type && l->decl->type->kind == CANA_TYPEDEF && l->decl->type->data &&
      l->decl->type->typedefData()->name == l->decl->name) {
    value->typedefNode = l;
    return member_name_position(s) ? MEMBER_TYPE_NAME : TYPE_NAME;
  }
  value->text = cana_intern(s.token);
  return cmodif_find(s.token.c_str(), &cmodif_first, &cmodif_last) ? MODIFIER_WORD : IDENTIFIER;
}

int lex(CanaDeclParse& s, CANA_DECL_YYSTYPE* value) {
  s.token.clear();
  if (!s.cursor) {
    s.end = true;
    return 0;
  }
  int c = get(s);
  for (;;) {
    c = skip_blanks(s, c);
    if (c == '@' && (cana_placement_suffixes() || std::getenv("DV_EXT"))) {
      cana_placement_suffixes() = true;
      while (peek(s) && peek(s) != ';') s.cursor++;
      c = get(s);
      continue;
    }
    break;
  }
  if (c == 0) {
    s.end = true;
    return 0;
  }
  s.token += static_cast<char>(c);
  if (is_letter(c) || c == '_' || c == '$') {
    while (cana_is_ident_char(peek(s))) s.token += static_cast<char>(get(s));
    return word_token(s, value);
  }
  if (c >= '0' && c <= '9') {
    while (peek(s) >= '0' && peek(s) <= '9') s.token += static_cast<char>(get(s));
    return DIGITS;
  }
  if (c == '"') {
    s.token.clear();
    while (peek(s) && peek(s) != '"') {
      if (peek(s) == '\\' && peek(s, 1)) s.token += static_cast<char>(get(s));
      if (peek(s) == '\n') cana_decl_context().line++;
      s.token += static_cast<char>(get(s));
    }
    if (!peek(s)) {
      s.end = true;
      return 0;
    }
    s.cursor++;
    return STRING_LITERAL;
  }
  if (c == '.' && peek(s) == '.' && peek(s, 1) == '.') {
    s.cursor += 2;
    s.token = "...";
    return ELLIPSIS;
  }
  return c;
}

// Bracket nesting seen by the lexer, for the member-name rule.
void track(CanaDeclParse& s, int token) {
  if (token == '{') {
    bool body = s.lastToken == STRUCT || s.lastToken == UNION ||
                ((s.beforeLastToken == STRUCT || s.beforeLastToken == UNION) &&
                 (s.lastToken == IDENTIFIER || s.lastToken == TYPE_NAME));
    s.braces.push_back(body ? CANA_BRACE_BODY : CANA_BRACE_OTHER);
    s.parens.push_back(0);
  } else if (token == '}') {
    if (!s.braces.empty()) {
      s.braces.pop_back();
      s.parens.pop_back();
    }
  } else if (token == '(' && !s.parens.empty()) {
    s.parens.back()++;
  } else if (token == ')' && !s.parens.empty() && s.parens.back() > 0) {
    s.parens.back()--;
  }
  s.beforeLastToken = s.lastToken;
  s.lastToken = token;
}

}  // namespace

int cana_decl_yylex(CANA_DECL_YYSTYPE* value) {
  CanaDeclParse& s = cana_decl_state();
  int token = lex(s, value);
  track(s, token);
  return token;
}

// ---------------------------------------------------------------------------
// Raw texts and errors.

const char* cana_decl_capture(const char* stops, bool* empty) {
  CanaDeclParse& s = cana_decl_state();
  *empty = true;
  if (!s.cursor) return nullptr;
  const char* start = s.cursor;
  int line = cana_decl_context().line;
  const char* stop = cana_scan_balanced(start, stops, false, &line);
  cana_decl_context().line = line;
  const char* endOfText = stop ? stop : start + std::strlen(start);
  for (const char* p = start; p < endOfText; p++)
    if (*p == '\n') s.lineStart = p + 1;
  if (!stop) {
    s.cursor = nullptr;
    s.end = true;
    cana_decl_error("unexpected end");
    return nullptr;
  }
  std::string_view text(start, static_cast<size_t>(stop - start));
  *empty = text.empty();
  s.cursor = stop;
  const char* interned = cana_intern(text);
  return interned ? interned : "";
}

void cana_decl_error(const char* /*message*/) {
  CanaDeclParse& s = cana_decl_state();
  if (!s.lineStart) {
    report(3, "SYNTAXERR", "");
    return;
  }
  if (s.cursor && !s.end && s.cursor >= s.lineStart) {
    std::string text(s.lineStart, s.cursor);
    if (text.size() > 59) text = text.substr(text.size() - 59);
    report(3, "SYNTAXERR", text);
    return;
  }
  if (s.eofReported) return;
  s.eofReported = true;
  CanaInputContext& c = cana_decl_context();
  cana_emit_message(2, "UNEXP_EOF", "", c.name.c_str(), s.initLine ? s.initLine : c.line);
}

// ---------------------------------------------------------------------------
// Entry point.

static void input_open(CanaDeclParse& s, const char* source, int line) {
  s.contexts.push_back(CanaInputContext{line, source ? source : ""});
  while (s.cursor && *s.cursor == '#') {
    int c = directive(s);
    cana_decl_context().line++;
    s.lineStart = s.cursor;
    if (c == 0) break;
  }
}

static void input_close(CanaDeclParse& s) {
  s.contexts.pop_back();
  cana_defer_release(0, true, s.table);
}

int cana_decl_parse() {
  return cana_decl_yyparse() == 0 ? 0 : 1;
}

void cana_parse_declarations(const char* text, CanaSymbolTable* table, const char* owner, const char* source,
                             int line, AnaMessageCallback callback, int mode) {
  cxx_set_message_callback(callback);
  cana_set_current_unit(source && *source ? cana_intern(source) : nullptr);
  cana_set_current_table(table);
  cana_set_current_owner(owner && *owner ? cana_intern(owner) : nullptr);
  if (!text || !*text) return;
  CanaDeclParse parse;
  parse.text = parse.cursor = parse.lineStart = text;
  parse.table = table;
  parse.owner = cana_current_owner();
  parse.mode = mode;
  CanaDeclParse* outer = current_parse();
  current_parse() = &parse;
  input_open(parse, source, line);
  cana_decl_parse();
  input_close(parse);
  current_parse() = outer;
}
