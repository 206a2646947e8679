// The lexer of the declaration grammar (names classified through the
// symbol table and the scope stack, template bodies cut out as text), the
// analysis entry points, and the saving of the whole analysis state around
// a nested analysis.
#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cppana_value.h"
#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxpp.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/ribbon.h"

#include "cppana.hpp"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

void cppana_actions_reset();
void* cppana_actions_save();
void cppana_actions_restore(void* saved);

namespace {

enum LexerMode { Normal, TemplateKeyword, TemplateParams, TemplateBody };

struct LexerState {
  const char* pos = nullptr;
  const char* line_start = nullptr;
  int last_token = 0;
  int after_scope = 0;
  int template_pending = 0;
  CxxTypeDesc* qualifier = nullptr;
  CxxTypeDesc* found_class = nullptr;
  int angle_depth = 0;
  int mode = Normal;
  std::string lexeme;
  bool eof_reported = false;   // UNEXP_EOF is reported once per text
};

struct AnalysisGlobals {
  CxxSymbolTable* table = nullptr;
  const char* context_name = nullptr;
  const char* file_name = nullptr;
  int stub_flag = 0;
  int direction_flag = 0;
};

struct SavedAnalysis {
  CxxSavedState* shared;
  LexerState lexer;
  AnalysisGlobals globals;
  void* actions;
};

LexerState g_lex;
AnalysisGlobals g_ana;
std::vector<SavedAnalysis> g_saved;
int g_unnamed_count = 0;
int g_depth = 0;

const struct Keyword {
  const char* word;
  int token;
} keywords[] = {
  {"asm", KW_ASM},
  {"auto", KW_AUTO},
  {"bool", KW_BOOL},
  {"break", KW_BREAK},
  {"case", KW_CASE},
  {"catch", KW_CATCH},
  {"char", KW_CHAR},
  {"class", KW_CLASS},
  {"const", KW_CONST},
  {"const_cast", KW_CONST_CAST},
  {"continue", KW_CONTINUE},
  {"default", KW_DEFAULT},
  {"delete", KW_DELETE},
  {"do", KW_DO},
  {"double", KW_DOUBLE},
  {"dynamic_cast", KW_DYNAMIC_CAST},
  {"else", KW_ELSE},
  {"enum", KW_ENUM},
  {"explicit", KW_EXPLICIT},
  {"export", KW_EXPORT},
  {"extern", KW_EXTERN},
  {"false", KW_FALSE},
  {"float", KW_FLOAT},
  {"for", KW_FOR},
  {"friend", KW_FRIEND},
  {"goto", KW_GOTO},
  {"if", KW_IF},
  {"inline", KW_INLINE},
  {"int", KW_INT},
  {"long", KW_LONG},
  {"mutable", KW_MUTABLE},
  {"namespace", KW_NAMESPACE},
  {"new", KW_NEW},
  {"operator", KW_OPERATOR},
  {"overload", KW_OVERLOAD},
  {"private", KW_PRIVATE},
  {"protected", KW_PROTECTED},
  {"public", KW_PUBLIC},
  {"register", KW_REGISTER},
  {"reinterpret_cast", KW_REINTERPRET_CAST},
  {"return", KW_RETURN},
  {"short", KW_SHORT},
  {"signed", KW_SIGNED},
  {"sizeof", KW_SIZEOF},
  {"static", KW_STATIC},
  {"static_cast", KW_STATIC_CAST},
  {"struct", KW_STRUCT},
  {"switch", KW_SWITCH},
  {"template", KW_TEMPLATE},
  {"this", KW_THIS},
  {"throw", KW_THROW},
  {"true", KW_TRUE},
  {"try", KW_TRY},
  {"typedef", KW_TYPEDEF},
  {"typeid", KW_TYPEID},
  {"typename", KW_TYPENAME},
  {"union", KW_UNION},
  {"unsigned", KW_UNSIGNED},
  {"using", KW_USING},
  {"virtual", KW_VIRTUAL},
  {"void", KW_VOID},
  {"volatile", KW_VOLATILE},
  {"while", KW_WHILE},
  {"wchar_t", KW_WCHAR_T},
};

// Multi-character operators, longest first.
const struct Operator {
  const char* text;
  int token;
} operators[] = {
  {"->*", ARROWSTAR}, {"<<=", SHL_ASSIGN}, {">>=", SHR_ASSIGN}, {"...", ELLIPSIS},
  {"->", ARROW},      {"++", INCR},        {"--", DECR},        {"<<", SHL},
  {"<=", LE},         {">=", GE},          {"==", EQ},          {"!=", NE},
  {"&&", ANDAND},     {"||", OROR},        {"*=", MUL_ASSIGN},  {"/=", DIV_ASSIGN},
  {"%=", MOD_ASSIGN}, {"+=", ADD_ASSIGN},  {"-=", SUB_ASSIGN},  {"&=", AND_ASSIGN},
  {"^=", XOR_ASSIGN}, {"|=", OR_ASSIGN},   {"=>", DARROW},      {"..", DOTDOT},
  {".*", DOTSTAR},    {"::", SCOPE},       {">>", SHR},
};

// The keyword spelt `word`, or null.
const Keyword* find_keyword(std::string_view word)
{
  static const std::unordered_map<std::string_view, const Keyword*> index = [] {
    std::unordered_map<std::string_view, const Keyword*> m;
    for (const Keyword& k : keywords)
      m.emplace(k.word, &k);
    return m;
  }();
  const auto it = index.find(word);
  return it == index.end() ? nullptr : it->second;
}

bool ident_start(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool ident_char(char c)
{
  return ident_start(c) || (c >= '0' && c <= '9');
}

bool digit(char c)
{
  return c >= '0' && c <= '9';
}

bool hex_digit(char c)
{
  return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* intern(const char* begin, const char* end)
{
  return strid_get(std::string(begin, end).c_str());
}

// Length of a floating literal at p, 0 when there is none.
size_t float_length(const char* p)
{
  const char* q = p;
  bool digits = false, point = false, exponent = false;
  while (digit(*q)) {
    ++q;
    digits = true;
  }
  if (*q == '.') {
    ++q;
    point = true;
    while (digit(*q)) {
      ++q;
      digits = true;
    }
  }
  if (!digits)
    return 0;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-')
      ++e;
    if (digit(*e)) {
      while (digit(*e))
        ++e;
      q = e;
      exponent = true;
    }
  }
  if (!point && !exponent)
    return 0;
  if (*q == 'f' || *q == 'F' || *q == 'l' || *q == 'L')
    ++q;
  return static_cast<size_t>(q - p);
}

// Length of an integer literal at p with its kind, 0 when there is none.
size_t integer_length(const char* p, int* token)
{
  const char* q = p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2])) {
    q = p + 2;
    while (hex_digit(*q))
      ++q;
    *token = HEX_LITERAL;
  } else if (p[0] == '0') {
    q = p + 1;
    while (*q >= '0' && *q <= '7')
      ++q;
    *token = OCTAL_LITERAL;
  } else if (digit(p[0])) {
    while (digit(*q))
      ++q;
    *token = DECIMAL_LITERAL;
  } else {
    return 0;
  }
  if (*q == 'u' || *q == 'U')
    ++q;
  if (*q == 'l' || *q == 'L')
    ++q;
  return static_cast<size_t>(q - p);
}

// Length of a character or string literal (optional L) at p, 0 when unterminated.
size_t quoted_length(const char* p, char quote)
{
  const char* q = p;
  if (*q == 'L')
    ++q;
  if (*q != quote)
    return 0;
  ++q;
  size_t inside = 0;
  while (*q && *q != quote) {
    if (*q == '\n')
      return 0;
    if (*q == '\\') {
      if (!q[1])
        return 0;
      ++q;
    }
    ++q;
    ++inside;
  }
  if (*q != quote || (quote == '\'' && inside == 0))
    return 0;
  return static_cast<size_t>(q + 1 - p);
}

void set_text(CppanaValue* value, const char* text)
{
  value->w[0].text = text;
  value->w[1].ptr = nullptr;
  value->w[2].num = 0;
  value->w[3].ptr = nullptr;
}

// A token that ends a template keyword's expectation of "<".
void leave_template_keyword()
{
  if (g_lex.mode == TemplateKeyword)
    g_lex.mode = Normal;
}

int finish(int token)
{
  g_lex.last_token = token;
  return token;
}

// Cuts out a brace block, a constructor body or an initialiser of a
// template declaration; null (and UNEXP_EOF) when the input ends first.
const char* cut_body(int* token)
{
  int* line = cppana_line_counter();
  const char* text = nullptr;
  if (*token == SKIPPED_BODY) {
    text = cxx_extract_text(&g_lex.pos, "}", 1, line, "{", 0);
  } else if (*token == SKIPPED_CTOR_BODY) {
    const char* start = g_lex.pos;
    const char* brace = std::strchr(start, '{');
    if (brace)
      ++brace;
    for (const char* p = start; brace && p < brace; ++p)
      if (*p == '\n')
        ++*line;
    if (!brace || !*brace) {
      g_lex.pos = start + std::strlen(start);
      return nullptr;
    }
    const std::string prefix = g_lex.lexeme + std::string(start, brace);
    g_lex.pos = brace;
    text = cxx_extract_text(&g_lex.pos, "}", 1, line, prefix.c_str(), 0);
  } else {
    text = cxx_extract_text(&g_lex.pos, ";", 0, line, "=", 0);
  }
  if (!g_lex.pos)
    cppana_error(nullptr);
  return text;
}

int lex(CppanaValue* value)
{
  for (;;) {
    const char* p = g_lex.pos;
    if (!p || !*p)
      return 0;
    const char c = *p;
    // The two using-declarations of the host's standard headers.
    if (c == 'u' && (std::strncmp(p, "using ::exception;", 18) == 0 ||
                     std::strncmp(p, "using ::type_info;", 18) == 0)) {
      g_lex.pos = p + 18;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++g_lex.pos;
      continue;
    }
    if (c == '\n') {
      ++g_lex.pos;
      ++*cppana_line_counter();
      g_lex.line_start = g_lex.pos;
      continue;
    }
    if (c == '#') {
      const char* end = std::strchr(p, '\n');
      end = end ? end + 1 : p + std::strlen(p);
      g_lex.pos = end;
      g_lex.line_start = end;
      // A directive that sets no line still ends one: its newline counts, or
      // every line after a pragma would be reported one line early.
      if (!cppana_directive_line(p, end) && end > p && end[-1] == '\n')
        ++*cppana_line_counter();
      g_lex.last_token = '#';
      g_lex.after_scope = 0;
      leave_template_keyword();
      continue;
    }
    // Literals (an optional L before a quote belongs to them).
    const bool wide = c == 'L' && (p[1] == '\'' || p[1] == '"');
    if (c == '\'' || c == '"' || wide) {
      const char quote = wide ? p[1] : c;
      const size_t n = quoted_length(p, quote);
      if (n) {
        g_lex.lexeme.assign(p, n);
        g_lex.pos = p + n;
        set_text(value, intern(p, p + n));
        g_lex.after_scope = 0;
        leave_template_keyword();
        return finish(quote == '"' ? STRING_LITERAL : CHAR_LITERAL);
      }
      if (!wide) {
        ++g_lex.pos;
        continue;
      }
    }
    if (ident_start(c)) {
      const char* q = p;
      while (ident_char(*q))
        ++q;
      g_lex.lexeme.assign(p, q);
      g_lex.pos = q;
      if (const Keyword* kw = find_keyword(g_lex.lexeme)) {
        const Keyword& k = *kw;
        set_text(value, strid_get(k.word));
        if (k.token != KW_OPERATOR)
          g_lex.after_scope = 0;
        if (k.token == KW_PRIVATE || k.token == KW_PROTECTED || k.token == KW_PUBLIC)
          g_lex.qualifier = nullptr;
        if (k.token == KW_TEMPLATE) {
          g_lex.template_pending = 1;
          g_lex.mode = TemplateKeyword;
        }
        return finish(k.token);
      }
      const int token = cppana_classify_name(g_lex.lexeme.c_str(), value);
      g_lex.after_scope = 0;
      if (token == TEMPLATE_NAME && g_lex.mode == Normal)
        g_lex.mode = TemplateKeyword;
      return finish(token);
    }
    if (digit(c) || (c == '.' && digit(p[1]))) {
      int token = 0;
      const size_t fl = float_length(p);
      const size_t il = integer_length(p, &token);
      size_t n = il;
      if (fl > il) {
        n = fl;
        token = FLOAT_LITERAL;
      }
      g_lex.lexeme.assign(p, n);
      g_lex.pos = p + n;
      set_text(value, intern(p, p + n));
      g_lex.after_scope = 0;
      leave_template_keyword();
      return finish(token);
    }
    // Punctuators. In a template parameter list ">>" is two closers.
    int token = 0;
    size_t n = 0;
    for (const Operator& o : operators) {
      if (o.text[0] != c)
        continue;
      const size_t len = std::strlen(o.text);
      if (std::strncmp(p, o.text, len) != 0)
        continue;
      if (g_lex.mode == TemplateParams && (o.token == SHR || o.token == SHR_ASSIGN))
        continue;
      token = o.token;
      n = len;
      break;
    }
    if (!token && std::strchr("(),[].&*+-~!/%^|?{}<>:;=@", c)) {
      token = c;
      n = 1;
    }
    if (!token) {
      ++g_lex.pos;
      continue;
    }
    g_lex.lexeme.assign(p, n);
    g_lex.pos = p + n;
    const int mode = g_lex.mode;
    if (token != '~' && token != SCOPE)
      g_lex.after_scope = 0;
    switch (token) {
    case SCOPE:
      g_lex.after_scope = 1;
      leave_template_keyword();
      return finish(token);
    case '{':
      if (mode == TemplateBody) {
        int t = SKIPPED_BODY;
        set_text(value, cut_body(&t));
        g_lex.template_pending = 0;
        g_lex.mode = Normal;
        return finish(SKIPPED_BODY);
      }
      leave_template_keyword();
      return finish(token);
    case '}':
      if (mode == TemplateBody)
        continue;
      leave_template_keyword();
      return finish(token);
    case '<':
      if (mode == TemplateKeyword) {
        g_lex.mode = TemplateParams;
        return finish(TEMPLATE_OPEN);
      }
      if (mode == TemplateParams) {
        ++g_lex.angle_depth;
        return finish(TEMPLATE_OPEN);
      }
      if (mode == TemplateBody)
        return finish(TEMPLATE_OPEN);
      return finish(token);
    case '>':
      if (mode == TemplateParams) {
        if (g_lex.angle_depth > 0)
          --g_lex.angle_depth;
        else
          g_lex.mode = g_lex.template_pending ? TemplateBody : Normal;
        return finish(TEMPLATE_CLOSE);
      }
      if (mode == TemplateBody)
        return finish(TEMPLATE_CLOSE);
      leave_template_keyword();
      return finish(token);
    case ':':
      if (mode == TemplateBody) {
        // The colon and the character after it open a constructor body.
        if (*g_lex.pos) {
          g_lex.lexeme.assign(p, 2);
          ++g_lex.pos;
        }
        int t = SKIPPED_CTOR_BODY;
        set_text(value, cut_body(&t));
        g_lex.template_pending = 0;
        g_lex.after_scope = 0;
        g_lex.mode = Normal;
        return finish(SKIPPED_CTOR_BODY);
      }
      leave_template_keyword();
      return finish(token);
    case ';':
      g_lex.template_pending = 0;
      if (mode != TemplateParams)
        g_lex.mode = Normal;
      return finish(token);
    case '=':
      if (mode == TemplateBody) {
        g_lex.template_pending = 0;
        g_lex.after_scope = 0;
        if (g_lex.last_token == KW_OPERATOR)
          return finish(token);
        int t = SKIPPED_INITIALISER;
        set_text(value, cut_body(&t));
        g_lex.mode = Normal;
        return finish(SKIPPED_INITIALISER);
      }
      leave_template_keyword();
      return finish(token);
    default:
      leave_template_keyword();
      return finish(token);
    }
  }
}

}  // namespace

// --- The lexer's interface. ---

const char** cppana_cursor()
{
  return &g_lex.pos;
}

int* cppana_line_counter()
{
  static int dummy = 0;
  CxxLexContext* c = cxx_current_context();
  return c ? &c->line : &dummy;
}

const char* cppana_token_text()
{
  return strid_get(g_lex.lexeme.c_str());
}

void cppana_set_name_type(CxxTypeDesc* type)
{
  g_lex.qualifier = type;
}

void cxx_lexer_set_input(const char* text)
{
  g_lex.pos = text;
  g_lex.line_start = text;
}

int cppana_next_token(CppanaValue* value)
{
  return lex(value);
}

int cppana_classify_name(const char* text, CppanaValue* value)
{
  const char* name = strid_get(text);
  set_text(value, name);
  CxxSymbolTable* table = g_ana.table;
  // 1. The scope the name is looked up from.
  CxxScopeRef scope{0, nullptr};
  bool plain = false;
  const bool qualified =
    (g_lex.qualifier && g_lex.last_token == SCOPE) ||
    ((g_lex.last_token == '~' || g_lex.last_token == KW_OPERATOR) && g_lex.after_scope);
  if (qualified && g_lex.qualifier) {
    CxxTypeDesc* q = cxx_type_resolve_typedefs(g_lex.qualifier);
    const char* open = nullptr;
    CxxTypeDesc* lookup = nullptr;
    if (cxx_scope_name_of_class(q, &open) && open) {
      lookup = q;
    } else {
      const char* qname =
        q && (q->kind == CXX_UNION || q->kind == CXX_CLASS || q->kind == CXX_TEMPLATE)
          ? cxx_tag_name(q)
          : nullptr;
      lookup = qname ? cxx_scope_find_by_name(qname, 1) : nullptr;
      if (!lookup && qname && cxx_bindings_active())
        lookup = cxx_frame_class_by_name(qname, nullptr);
      if (!lookup)
        lookup = q;
    }
    scope = {1, lookup};
  } else if (g_lex.last_token == SCOPE && !g_lex.qualifier) {
    scope = {0, nullptr};
  } else {
    scope = cxx_scope_ref();
    plain = true;
  }
  // 2. A parameter of the declarator being read.
  if (plain) {
    const char* found = nullptr;
    if (cxx_scope_find_param(name, &found)) {
      set_text(value, found);
      return IDENTIFIER;
    }
  }
  // 3. A declared type name, then one of the bases of the lookup class.
  CxxSymbolEntry* e = cxx_lookup_type_name(name, table, &scope);
  if (!e && scope.scope)
    e = cxx_lookup_in_bases(name, cxx_scope_bases_of(scope.scope), table);
  if (e) {
    CxxTypeDesc* t = e->decl ? e->decl->type : nullptr;
    int token = TYPE_NAME;
    const char* shown = name;
    if (t) {
      switch (t->kind) {
      case CXX_ENUM:
      case CXX_UNION:
      case CXX_TYPEDEF: shown = cxx_tag_name(t) ? cxx_tag_name(t) : name; break;
      case CXX_CLASS:
        token = CLASS_NAME;
        shown = cxx_tag_name(t) ? cxx_tag_name(t) : name;
        break;
      case CXX_TEMPLATE:
        token = t->data && t->template_data()->declaration ? FUNCTION_TEMPLATE_NAME : TEMPLATE_NAME;
        shown = cxx_tag_name(t) ? cxx_tag_name(t) : name;
        break;
      default: break;
      }
    }
    value->w[0].text = shown;
    value->w[1].type = t;
    value->w[2].num = 1;
    g_lex.qualifier = t;
    if (cxx_bindings_active()) {
      const char* found = nullptr;
      if (CxxTypeDesc* bound = cxx_frame_class_by_name(name, &found)) {
        value->w[0].text = found;
        value->w[1].type = bound;
        value->w[2].num = 0;
        g_lex.qualifier = bound;
        token = bound->kind == CXX_CLASS ? CLASS_NAME : TYPE_NAME;
      }
    }
    g_lex.found_class = nullptr;
    return token;
  }
  // 5. A modifier word.
  if (cmodif_find(name, &cmodif_first, &cmodif_last)) {
    g_lex.qualifier = nullptr;
    return MODIFIER_WORD;
  }
  // 6. The name of a class still being defined.
  if (CxxTypeDesc* cls = cxx_scope_find_by_name(name, 1)) {
    value->w[2].num = 0;
    g_lex.qualifier = cls;
    if (cls->scope && cls->scope->kind == CXX_TEMPLATE) {
      cxx_enclosing_template(cls);
      value->w[1].type = cls->scope;
      return TEMPLATE_NAME;
    }
    value->w[1].type = cls;
    return TYPE_NAME;
  }
  if (!cxx_bindings_active()) {
    g_lex.qualifier = nullptr;
    return IDENTIFIER;
  }
  // 8. A bound template parameter.
  const char* bound_text = nullptr;
  CxxTypeDesc* bound_type = nullptr;
  if (cxx_lookup_template_param(name, &bound_text, &bound_type)) {
    value->w[0].text = bound_text ? bound_text : name;
    value->w[2].num = 0;
    if (!bound_type) {
      g_lex.qualifier = nullptr;
      return IDENTIFIER;
    }
    value->w[1].type = bound_type;
    g_lex.qualifier = bound_type;
    return bound_type->kind == CXX_CLASS ? CLASS_NAME : TYPE_NAME;
  }
  // 9. A class of the binding frames.
  const char* found = nullptr;
  if (CxxTypeDesc* cls = cxx_frame_class_by_name(name, &found)) {
    value->w[0].text = found ? found : name;
    value->w[1].type = cls;
    value->w[2].num = 0;
    g_lex.qualifier = cls;
    return cls->kind == CXX_CLASS ? CLASS_NAME : TYPE_NAME;
  }
  return IDENTIFIER;
}

bool cppana_directive_line(const char* line, const char* end)
{
  const char* p = line;
  if (p < end && *p == '#')
    ++p;
  auto blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t'))
      ++p;
  };
  blanks();
  auto word = [&](const char* w) {
    const size_t n = std::strlen(w);
    if (static_cast<size_t>(end - p) >= n && std::strncmp(p, w, n) == 0) {
      p += n;
      return true;
    }
    return false;
  };
  if (word("line")) {
    blanks();
    const char* number = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
      ++p;
    if (p >= end || (*p != ' ' && *p != '\t'))
      return false;
    const int value = std::atoi(std::string(number, p).c_str());
    CxxLexContext* c = cxx_current_context();
    if (c)
      c->line = value;
    blanks();
    if (p < end && *p == '"') {
      const char* start = ++p;
      while (p < end && *p != '"' && *p != '\n')
        ++p;
      const std::string name(start, p);
      if (c)
        c->source_name = name;
      g_ana.file_name = name.empty() ? nullptr : strid_get(name.c_str());
    }
    return true;
  }
  if (word("pragma")) {
    blanks();
    if (!word("dravo"))
      return false;
    blanks();
    const char* stop = end;
    while (stop > p && (stop[-1] == '\n' || stop[-1] == '\r'))
      --stop;
    if (word("sizeof"))
      cxxpp_apply_sizeof_pragma(p, stop);
    else if (word("signof"))
      cxxpp_apply_signof_pragma(p, stop);
  }
  return false;
}

void cppana_error(const char* message)
{
  const QString empty;
  CxxLexContext* c = cxx_current_context();
  const char* file = c ? c->source_name.c_str() : "";
  const int line = c ? c->line : 0;
  if (message && std::strcmp(message, "memory exhausted") == 0) {
    // The parse stack is full: the rest of the text is not read, which the
    // run must not pass over as a warning.
    const QString arg = QStringLiteral("yacc stack overflow");
    cxx_emit_message(2, "SYNTAXERR", &arg, file, line);
    return;
  }
  if (!g_lex.line_start) {
    cxx_emit_message(3, "SYNTAXERR", &empty, file, line);
    return;
  }
  if (!g_lex.pos || g_lex.pos < g_lex.line_start) {
    if (!g_lex.eof_reported)
      cxx_emit_message(2, "UNEXP_EOF", &empty, file, line);
    g_lex.eof_reported = true;
    return;
  }
  std::string text(g_lex.line_start, g_lex.pos);
  if (text.size() > 59)
    text = text.substr(text.size() - 59);
  const QString arg = QString::fromUtf8(text.c_str());
  cxx_emit_message(3, "SYNTAXERR", &arg, file, line);
}

const char* cppana_unnamed_namespace_name()
{
  ++g_unnamed_count;
  const std::string name = "dravo_unnamed_namespace_" + std::to_string(g_unnamed_count);
  return strid_get(name.c_str());
}

// --- Analysis entry points. ---

const char* cxx_analysis_context_name()
{
  return g_ana.context_name;
}

const char* cxx_analysis_file_name()
{
  return g_ana.file_name;
}

int cxx_analysis_stub_flag()
{
  return g_ana.stub_flag;
}

int cxx_analysis_direction_flag()
{
  return g_ana.direction_flag;
}

int cxx_analysis_depth()
{
  return g_depth;
}

void cxx_analysis_abandon()
{
  while (cxx_scope_any())
    cxx_scope_pop();
  g_saved.clear();
  g_depth = 0;
}

void cxx_analysis_begin(CxxSymbolTable* table, const char* file_name, int first_line, int stub_flag,
                        int direction_flag)
{
  g_ana.table = table;
  cxx_symtab_set_current(table);
  g_ana.stub_flag = stub_flag;
  g_ana.direction_flag = direction_flag;
  cxx_symtab_set_directions(direction_flag);
  g_ana.file_name = file_name && *file_name ? strid_get(file_name) : nullptr;
  cxx_set_current_context(
    cxx_lex_context_new(cxx_current_context(), file_name ? file_name : "", first_line, 50, 50));
  g_lex.last_token = 0;
  g_lex.after_scope = 0;
  g_lex.qualifier = nullptr;
}

void cxx_analysis_end()
{
  cxx_set_current_context(cxx_lex_context_free(cxx_current_context()));
  cxx_defer_release(0, g_ana.table, 1);
}

int cxx_analyse_text(const char* text, CxxSymbolTable* table, const char* context_name,
                     const char* file_name, int first_line, AnaMessageCallback callback,
                     int stub_flag, int direction_flag)
{
  cxx_set_message_callback(callback);
  g_lex.pos = text;
  g_lex.line_start = text;
  g_lex.eof_reported = false;
  cxx_symtab_set_current(table);
  g_ana.table = table;
  if (context_name && *context_name) {
    g_ana.context_name = strid_get(context_name);
    cxx_scope_push(0, 1, g_ana.context_name, nullptr, CXX_CLASS);
  } else {
    g_ana.context_name = nullptr;
    cxx_scope_push(0, 0, nullptr, nullptr, 0);
  }
  int result = 0;
  if (text && *text) {
    ++g_depth;
    cxx_analysis_begin(table, file_name, first_line, stub_flag, direction_flag);
    cppana_actions_reset();
    result = cppana_parse() ? 1 : 0;
    cxx_analysis_end();
    --g_depth;
  }
  while (cxx_scope_any())
    cxx_scope_pop();
  return result;
}

void cxx_analysis_push_state()
{
  SavedAnalysis s{cxx_state_save(), g_lex, g_ana, cppana_actions_save()};
  g_saved.push_back(s);
  g_lex = LexerState{};
  g_ana.context_name = nullptr;
  g_ana.file_name = nullptr;
  cppana_actions_reset();
  ++g_depth;
}

void cxx_analysis_pop_state()
{
  if (g_saved.empty())
    return;
  SavedAnalysis s = g_saved.back();
  g_saved.pop_back();
  g_lex = s.lexer;
  g_ana = s.globals;
  cxx_symtab_set_current(g_ana.table);
  cxx_symtab_set_directions(g_ana.direction_flag);
  cppana_actions_restore(s.actions);
  cxx_state_restore(s.shared);
  --g_depth;
}

// --- Services under the names of the script compilers. ---

CxxSymbolEntry* cxx_symtab_entry_new(CxxDecl* decl, CxxSymbolEntry* next, CxxSymbolEntry* prev)
{
  return cxx_entry_new(decl, next, prev);
}

CxxSymbolEntry* cxx_declare(CxxSymbolEntry* entry, CxxSymbolTable* table, const char* file, int line,
                            int forward_ok)
{
  return cxx_enter_declarations(entry, table, file, line, forward_ok);
}

void cxx_symtab_remove(const char* name, CxxSymbolTable* table, const CxxScopeRef* scope)
{
  cxx_remove_symbol(name, table, scope);
}

CxxEnumerator* cxx_find_enumerator(const char* name, CxxSymbolTable* table, CxxTypeDesc** enum_type,
                                   CxxSymbolEntry** entry, const CxxScopeRef* scope, int climb)
{
  return cxx_lookup_enumerator(name, table, enum_type, entry, scope, climb);
}

void cxx_enum_values(CxxTypeDesc* enum_type, const char* scope_name, const char* file, int line)
{
  cxx_enum_evaluate(enum_type, scope_name, file, line);
}

CxxTypeDesc* cxx_parse_type_name(const char* text, CxxSymbolTable* table, const char* file, int line)
{
  return cxx_type_from_text(text, table, file, line);
}

int cxx_type_compatible(CxxTypeDesc* a, CxxTypeDesc* b)
{
  return cxx_type_compare(a, b);
}

int cxx_type_mode_word(CxxTypeDesc* type, int clear)
{
  return cxx_param_direction(type, clear);
}

void cxx_stub_mode_end()
{
  cxx_set_recording(0);
  cxx_record_reset();
}
