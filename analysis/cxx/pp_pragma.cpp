// What the preprocessor does for the test tools rather than for C: the
// "#pragma dravo" words and pragma aliases, analysis on and off, the type
// pragmas, #line, -D options, and trigraph and digraph rewriting.
#include "analysis/cxx/pp_internal.h"

#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"

#include <climits>
#include <cstring>

namespace {

struct PpPragmaAlias {
  std::string pattern;
  std::string replacement;
};

std::vector<PpPragmaAlias> g_aliases;

const char* skip_blanks(const char* p, const char* end)
{
  while (p < end && pp_is_blank(*p))
    ++p;
  return p;
}

const char* ident_end(const char* p, const char* end)
{
  while (p < end && pp_is_ident(*p))
    ++p;
  return p;
}

// `word` is a non-empty leading part of `name`.
bool abbreviates(std::string_view word, std::string_view name)
{
  return !word.empty() && name.starts_with(word);
}

const PpDirective& directive(const char* name)
{
  return *cxxpp_find_directive(name, std::strlen(name));
}

// Runs a directive handler on `text` inside a pseudo-input called `name`.
void apply_in_pseudo_input(const char* name, const std::string& text, const char* handler_name)
{
  PpInputFrame& f = cxxpp_push_input(PP_IN_SCRATCH, name, 1, std::string(text));
  PpOutput scratch;
  const PpDirective& d = directive(handler_name);
  d.handler(f.text, f.end, f, scratch, d);
  cxxpp_pop_input();
}

// Where the text of "#pragma" begins after `#`: its word matches "pragma"
// over its own length; null otherwise.
const char* after_pragma_word(const char* p, const char* end)
{
  p = skip_blanks(p, end);
  const char* e = ident_end(p, end);
  if (!abbreviates(std::string_view(p, static_cast<size_t>(e - p)), "pragma"))
    return nullptr;
  return e;
}

// The operand [p, end) reads "dravo start_analyse" (the last word abbreviated).
bool is_start_operand(const char* p, const char* end)
{
  p = skip_blanks(p, end);
  const char* e = ident_end(p, end);
  if (std::string_view(p, static_cast<size_t>(e - p)) != "dravo")
    return false;
  p = skip_blanks(e, end);
  e = ident_end(p, end);
  return abbreviates(std::string_view(p, static_cast<size_t>(e - p)), "start_analyse");
}

// `text` is a "#pragma dravo start_analyse" line.
bool is_start_pragma(const char* p, const char* end)
{
  p = skip_blanks(p, end);
  if (p >= end || *p != '#')
    return false;
  const char* operand = after_pragma_word(p + 1, end);
  return operand && is_start_operand(operand, end);
}

// Blanks put back before a line end (before the backslash of a
// continuation, so that it still continues the line).
void put_blanks_before_line_end(std::string& r, size_t count)
{
  if (count == 0)
    return;
  size_t at = r.size();
  if (at > 0 && r[at - 1] == '\r')
    --at;
  if (at > 0 && r[at - 1] == '\\')
    --at;
  r.insert(at, count, ' ');
}

char trigraph_char(char c)
{
  switch (c) {
  case '\'': return '^';
  case '(': return '[';
  case ')': return ']';
  case '-': return '~';
  case '<': return '{';
  case '=': return '#';
  case '>': return '}';
  case '!': return '|';
  case '/': return '\\';
  default: return 0;
  }
}

bool at_line_end(const std::string& t, size_t i)
{
  return t[i] == '\n' || (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n');
}

}  // namespace

// --- #pragma. ---

void cxxpp_add_include_dir(const std::string& dir)
{
  pp.dirs.push_back({dir, true});
  cxx_record_include_dir(dir.c_str());
}

size_t cxxpp_parse_name_value(const char* text, const char* end, std::string* name,
                              std::string* value, bool quoted)
{
  const char* p = skip_blanks(text, end);
  std::string n, v;
  if (quoted) {
    if (p < end && *p == '"') {
      const char* s = ++p;
      while (p < end && !(*p == '"' && p[-1] != '\\'))
        ++p;
      n.assign(s, p);
      if (p < end)
        ++p;
    } else {
      const char* s = p;
      while (p < end && *p != '=')
        ++p;
      n.assign(s, p);
    }
    if (p >= end) {
      return n.size();
    }
    while (p < end && (pp_is_blank(*p) || *p == '='))
      ++p;
    if (p < end && *p == '"') {
      const char* s = ++p;
      while (p < end && !(*p == '"' && p[-1] != '\\'))
        ++p;
      v.assign(s, p);
    } else {
      v.assign(p, end);
    }
  } else {
    if (p < end && *p == '(')
      p = skip_blanks(p + 1, end);
    const char* s = p;
    p = ident_end(p, end);
    n.assign(s, p);
    p = skip_blanks(p, end);
    if (p < end && *p == ')')
      p = skip_blanks(p + 1, end);
    if (p < end && *p == '=')
      p = skip_blanks(p + 1, end);
    s = p;
    p = ident_end(p, end);
    v.assign(s, p);
  }
  if (name && !n.empty())
    *name = n;
  if (value && !v.empty())
    *value = v;
  return v.empty() ? n.size() : v.size();
}

int cxxpp_pragma_alias_find(const char* text, const char* end)
{
  const char* stop = text;
  while (stop < end && *stop != '\n')
    ++stop;
  for (size_t k = 0; k < g_aliases.size(); ++k) {
    const std::string& pattern = g_aliases[k].pattern;
    const char* p = text;
    size_t j = 0;
    for (;;) {
      p = skip_blanks(p, stop);
      while (j < pattern.size() && pp_is_blank(pattern[j]))
        ++j;
      if (j >= pattern.size() || p >= stop || *p != pattern[j])
        break;
      ++p;
      ++j;
    }
    if (j >= pattern.size() && skip_blanks(p, stop) == stop)
      return static_cast<int>(k);
  }
  return -1;
}

void cxxpp_pragma_aliases_clear()
{
  g_aliases.clear();
}

void cxxpp_pragma(const char* text, const char* end, PpInputFrame&, PpOutput&, const PpDirective&)
{
  const char* p = skip_blanks(text, end);
  const char* e = ident_end(p, end);
  if (std::string_view(p, static_cast<size_t>(e - p)) != "dravo") {
    const int k = cxxpp_pragma_alias_find(text, end);
    if (k >= 0) {
      const std::string replacement = g_aliases[static_cast<size_t>(k)].replacement;
      cxxpp_scan_text(replacement.data(), replacement.data() + replacement.size(), false, 3, true);
    }
    return;
  }
  p = skip_blanks(e, end);
  e = ident_end(p, end);
  const std::string_view word(p, static_cast<size_t>(e - p));
  if (word.empty()) {
    if (!cxxpp_template_mode)
      cxxpp_diag(MSG_WARNING, nullptr, "PRAGMAINC", std::string_view(p, p < end ? 1 : 0));
    return;
  }
  static const char* const words[] = {"incl_std", "stop_analyse", "start_analyse", "sizeof",
                                      "signof",   "pragma",       "type_modifier"};
  int chosen = -1;
  for (int i = 0; i < 7 && chosen < 0; ++i)
    if (abbreviates(word, words[i]))
      chosen = i;
  const char* rest = e;
  switch (chosen) {
  case 0: {
    p = skip_blanks(rest, end);
    if (p >= end) {
      cxxpp_diag(MSG_WARNING, nullptr, "SYNTAXERR", "empty pragma dravo incl_std");
      break;
    }
    while (p < end) {
      std::string dir;
      bool quoted = false;
      for (; p < end; ++p) {
        if (*p == '"')
          quoted = !quoted;
        else if (!quoted && (*p == ',' || pp_is_blank(*p)))
          break;
        else
          dir += *p;
      }
      if (!dir.empty())
        cxxpp_add_include_dir(dir);
      p = skip_blanks(p, end);
      if (p < end && *p == ',')
        ++p;
      p = skip_blanks(p, end);
    }
    break;
  }
  case 1:
    pp.analysis = false;
    break;
  case 2:
    pp.analysis = true;
    break;
  case 3:
  case 4:
    break;
  case 5: {
    std::string pattern, replacement;
    if (cxxpp_parse_name_value(rest, end, &pattern, &replacement, true) == 0 || pattern.empty())
      break;
    const int k = cxxpp_pragma_alias_find(pattern.data(), pattern.data() + pattern.size());
    if (k < 0)
      g_aliases.push_back({pattern, replacement});
    else if (g_aliases[static_cast<size_t>(k)].replacement != replacement)
      g_aliases[static_cast<size_t>(k)].replacement = replacement;
    break;
  }
  case 6: {
    p = skip_blanks(rest, end);
    if (p >= end || *p != '=') {
      cxxpp_diag(MSG_WARNING, nullptr, "TYPMODINC");
      break;
    }
    p = skip_blanks(p + 1, end);
    e = ident_end(p, end);
    if (e == p) {
      cxxpp_diag(MSG_WARNING, nullptr, "TYPMODINC");
      break;
    }
    const std::string modifier(p, e);
    if (!cmodif_find(modifier.c_str(), &cmodif_first, &cmodif_last))
      cmodif_add(modifier.c_str(), 0, &cmodif_first, &cmodif_last);
    break;
  }
  default:
    cxxpp_diag(MSG_WARNING, nullptr, "PRAGMAINC", word);
    break;
  }
}

void cxxpp_skip_to_start(PpInputFrame& f)
{
  char* p = f.cur;
  while (!pp.analysis && !pp.analyse_all && p < f.end) {
    if (*p == '\n') {
      ++f.line;
      ++p;
      continue;
    }
    if (*p != '#') {
      ++p;
      continue;
    }
    char* line_end = p;
    while (line_end < f.end && *line_end != '\n')
      ++line_end;
    bool start = is_start_pragma(p, line_end);
    if (!start) {
      const char* operand = after_pragma_word(p + 1, line_end);
      const int k = operand ? cxxpp_pragma_alias_find(operand, line_end) : -1;
      if (k >= 0) {
        const std::string& r = g_aliases[static_cast<size_t>(k)].replacement;
        start = is_start_pragma(r.data(), r.data() + r.size());
      }
    }
    if (start) {
      pp.analysis = true;
      p = line_end;
      break;
    }
    ++p;
  }
  f.cur = p;
}

// --- The type pragmas, applied by the analyser. ---

namespace {

// The value word is a decimal number.
bool read_bits(const std::string& value, int& bits)
{
  if (value.empty() || value.size() > 9)
    return false;
  for (char c : value)
    if (!pp_is_digit(c))
      return false;
  bits = std::stoi(value);
  return true;
}

// The text after "long long" (in parentheses or not) when the operand names
// that type, else null.
const char* long_long_operand(const char* p, const char* end)
{
  auto blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t'))
      ++p;
  };
  blanks();
  if (p < end && *p == '(')
    ++p;
  for (int i = 0; i < 2; ++i) {
    blanks();
    if (end - p < 4 || std::strncmp(p, "long", 4) != 0 || (end - p > 4 && pp_is_ident(p[4])))
      return nullptr;
    p += 4;
  }
  blanks();
  if (p < end && *p == ')')
    ++p;
  blanks();
  if (p < end && *p == '=')
    ++p;
  return p;
}

// The integral type a typedef-name of the analysed code leads to, or null.
CxxIntData* typedef_integral(const std::string& name)
{
  const char* unique = strid_find(name.c_str());
  CxxSymbolEntry* e = unique ? cxx_lookup_symbol(unique, cxx_symtab_current(), nullptr) : nullptr;
  CxxTypeDesc* t = e && e->decl ? e->decl->type : nullptr;
  if (!t || t->kind != CXX_TYPEDEF)
    return nullptr;
  t = cxx_type_resolve_typedefs(t);
  return t && t->kind == CXX_INTEGRAL ? t->int_data() : nullptr;
}

}  // namespace

void cxxpp_apply_sizeof_pragma(const char* text, const char* end)
{
  std::string name, value;
  if (const char* rest = long_long_operand(text, end)) {
    // "long long" has a size of its own; its name is two words.
    cxxpp_parse_name_value(rest, end, &name, &value, false);
    int bits;
    if (!name.empty() && read_bits(name, bits)) {
      cxx_type_size_push("long long", bits / 8);
      cxx_target.long_long_bits = bits;
    }
    return;
  }
  cxxpp_parse_name_value(text, end, &name, &value, false);
  int bits;
  if (name.empty() || !read_bits(value, bits))
    return;
  cxx_type_size_push(name, bits / 8);
  if (name == "int")
    cxx_target.int_bits = bits;
  else if (name == "short")
    cxx_target.short_bits = bits;
  else if (name == "long")
    cxx_target.long_bits = bits;
  else if (name == "char")
    cxx_target.char_bits = bits;
  else if (CxxIntData* d = typedef_integral(name))
    d->signed_size = d->signed_size < 0 ? -bits : bits;
}

void cxxpp_apply_signof_pragma(const char* text, const char* end)
{
  std::string name, value;
  cxxpp_parse_name_value(text, end, &name, &value, false);
  if (value != "signed" && value != "unsigned")
    return;
  if (name == "char") {
    cxx_target.char_unsigned = value == "unsigned";
  } else if (name != "int" && name != "short" && name != "long") {
    if (CxxIntData* d = typedef_integral(name)) {
      const int size = d->signed_size < 0 ? -d->signed_size : d->signed_size;
      d->signed_size = value == "signed" ? -size : size;
    }
  }
}

// --- #line. ---

void cxxpp_line(const char* text, const char* end, PpInputFrame& f, PpOutput&, const PpDirective&)
{
  // Numbers are cut at half the int range, leaving room for the lines that
  // follow to be counted without overflow.
  constexpr long kMaxLine = INT_MAX / 2;
  const char* p = skip_blanks(text, end);
  long number = 0;
  for (; p < end && pp_is_digit(*p); ++p)
    number = number * 10 + (*p - '0') > kMaxLine ? kMaxLine : number * 10 + (*p - '0');
  p = skip_blanks(p, end);
  std::string word;
  for (; p < end && !pp_is_blank(*p); ++p)
    if (*p != '"')
      word += *p;
  if (number == 0 || word.empty())
    return;
  f.line = static_cast<int>(number) - 1;
  f.name = word;
  f.named = true;
  f.renamed = true;
}

// --- Options. ---

void cxxpp_define_option(const char* text)
{
  const char* p = text;
  while (pp_is_ident(*p))
    ++p;
  if (p == text || (*p && *p != '=')) {
    cxxpp_diag(MSG_WARNING, nullptr, "MALFOROPT", std::string("-D") + text);
    return;
  }
  std::string definition(text, p);
  if (*p == '=') {
    definition += ' ';
    for (++p; *p; ++p) {
      if (*p == '\\' && p[1] == '\n') {
        ++p;
        continue;
      }
      definition += *p;
    }
  } else {
    definition += " 1";
  }
  apply_in_pseudo_input("*Initialization*", definition, "define");
}

void cxxpp_undef_name(const char* name)
{
  apply_in_pseudo_input("*undef*", name, "undef");
}

// --- Trigraphs and digraphs. ---

// The first trigraph of `t`, or npos.
static size_t first_trigraph(const std::string& t)
{
  for (size_t at = t.find("??"); at != std::string::npos; at = t.find("??", at + 1))
    if (at + 2 < t.size() && trigraph_char(t[at + 2]))
      return at;
  return std::string::npos;
}

void cxxpp_replace_trigraphs(std::string& t)
{
  if (first_trigraph(t) == std::string::npos)
    return;
  std::string r;
  r.reserve(t.size());
  size_t removed = 0;
  size_t i = 0;
  while (i < t.size()) {
    if (at_line_end(t, i)) {
      put_blanks_before_line_end(r, removed);
      removed = 0;
      r += t[i++];
      continue;
    }
    const char c = trigraph_char(i + 2 < t.size() && t[i] == '?' && t[i + 1] == '?' ? t[i + 2] : 0);
    if (!c) {
      r += t[i++];
      continue;
    }
    size_t j = i + 3;
    while (j < t.size() && t[j] == ' ')
      ++j;
    if (c == '\\' && j < t.size() && at_line_end(t, j)) {
      // "??/" before the line end: a line continuation, the line keeping its length.
      put_blanks_before_line_end(r, removed);
      removed = 0;
      r.append(j - i - 1, ' ');
      r += '\\';
      i = j;
      continue;
    }
    r += c;
    removed += 2;
    i += 3;
  }
  put_blanks_before_line_end(r, removed);
  t = std::move(r);
}

// `t` holds one of the digraph pairs somewhere (in code or not).
static bool has_digraph_pair(const std::string& t)
{
  // Every pair holds a ':' or a '%': only those are looked at.
  const char* s = t.data();
  const char* end = s + t.size();
  for (const char key : {':', '%'}) {
    for (auto* p = static_cast<const char*>(std::memchr(s, key, t.size())); p;
         p = static_cast<const char*>(std::memchr(p + 1, key, static_cast<size_t>(end - p - 1)))) {
      const char before = p > s ? p[-1] : '\0';
      const char after = p + 1 < end ? p[1] : '\0';
      if (key == ':' ? before == '<' || before == '%' || after == '>'
                     : before == '<' || after == '>' || after == ':')
        return true;
    }
  }
  return false;
}

// One pass of the digraph rewriting over `t`. Without `Write` it only tells
// whether code (not a literal or a comment) holds a digraph; with it, the
// rewritten text goes to `out`.
template <bool Write>
static bool digraph_pass(const std::string& t, std::string* out)
{
  std::string scratch;
  std::string& r = Write ? *out : scratch;
  auto put = [&r](const auto& text) {
    if constexpr (Write)
      r += text;
  };
  static const struct {
    char a, b, to;
  } pairs[] = {{'<', ':', '['}, {':', '>', ']'}, {'<', '%', '{'}, {'%', '>', '}'}, {'%', ':', '#'}};
  enum { CODE, LITERAL, LINE_COMMENT, BLOCK_COMMENT } state = CODE;
  char quote = 0;
  if (Write)
    r.reserve(t.size());
  size_t removed = 0;
  size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (at_line_end(t, i)) {
      // Until the first digraph the output is the text itself.
      const bool continued = Write ? !r.empty() && r.back() == '\\' : i > 0 && t[i - 1] == '\\';
      if (Write)
        put_blanks_before_line_end(r, removed);
      removed = 0;
      if (state == LITERAL && !continued)
        state = CODE;
      if (state == LINE_COMMENT && !continued)
        state = CODE;
      put(t[i++]);
      continue;
    }
    const char next = i + 1 < t.size() ? t[i + 1] : '\0';
    switch (state) {
    case LITERAL:
      if (c == '\\' && next && next != '\n' && next != '\r') {
        put(c);
        put(next);
        i += 2;
        continue;
      }
      if (c == quote)
        state = CODE;
      break;
    case LINE_COMMENT:
      break;
    case BLOCK_COMMENT:
      if (c == '*' && next == '/') {
        put("*/");
        i += 2;
        state = CODE;
        continue;
      }
      break;
    case CODE:
      if (c == '"' || c == '\'') {
        state = LITERAL;
        quote = c;
        break;
      }
      if (c == '/' && (next == '/' || next == '*')) {
        state = next == '/' ? LINE_COMMENT : BLOCK_COMMENT;
        put(c);
        put(next);
        i += 2;
        continue;
      }
      if (c != '<' && c != ':' && c != '%')
        break;
      for (const auto& d : pairs) {
        if (c != d.a || next != d.b)
          continue;
        // "<::" is "<" "::" unless ':' or '>' follows (so a<::b> keeps its meaning).
        if (c == '<' && next == ':' && i + 2 < t.size() && t[i + 2] == ':' &&
            !(i + 3 < t.size() && (t[i + 3] == ':' || t[i + 3] == '>')))
          break;
        if (!Write)
          return true;
        put(d.to);
        removed += 1;
        i += 2;
        goto next_char;
      }
      break;
    }
    put(c);
    ++i;
  next_char:;
  }
  if (Write)
    put_blanks_before_line_end(r, removed);
  return false;
}

void cxxpp_replace_digraphs(std::string& t)
{
  if (!has_digraph_pair(t) || !digraph_pass<false>(t, nullptr))
    return;
  std::string r;
  digraph_pass<true>(t, &r);
  t = std::move(r);
}
