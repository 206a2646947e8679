// The preprocessor's macros: the table, #define and #undef, built-ins, and
// the expansion of calls (arguments, stringizing, pasting, variadics).
#include "analysis/cxx/pp_internal.h"

#include "foundation/messages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Entries unlinked while an input may still point at them.
std::vector<PpMacro*> g_removed;

const char* const k_builtin_names[] = {"__LINE__", "__DATE__", "__FILE__", "__BASE_FILE__",
                                       "__INCLUDE_LEVEL__", "__TIME__", "__STDC__"};
const int k_builtin_types[] = {PP_LINE, PP_DATE, PP_FILE, PP_BASE_FILE,
                               PP_INCLUDE_LEVEL, PP_TIME, PP_STDC};

int leading_ident_length(const char* name)
{
  int n = 0;
  while (pp_is_ident(name[n]))
    ++n;
  return n;
}

QString warning_parameter(const char* text, const char* comment)
{
  return i18n_translate("Warning Parameter", text, comment);
}

const char* const k_badpardef_comment = "Used as a parameter for 'BADPARDEF' warning message";

}  // namespace

// --- The table. ---

int cxxpp_macro_hash(const char* name, int length, int buckets)
{
  uint32_t h = 0;
  for (int i = 0; i < length; ++i)
    h = h * 4 + static_cast<unsigned char>(name[i]);
  return static_cast<int>((h & 0x7FFFFFFFu) % static_cast<uint32_t>(buckets));
}

namespace {

// Every name ever entered in a macro table, as bits of a filter: most names
// that a scan looks up are no macro, and the filter says so without walking
// a bucket. Names are never taken out (a removed macro only costs a walk).
constexpr uint32_t k_filter_bits = 1u << 20;
std::vector<uint64_t> g_name_filter(k_filter_bits / 64);

uint32_t filter_bit(const char* name, int length)
{
  uint32_t h = 2166136261u;
  for (int i = 0; i < length; ++i)
    h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  return (h ^ (h >> 20)) & (k_filter_bits - 1);
}

}  // namespace

PpMacro* cxxpp_macro_insert(const char* name, int length, int type,
                            std::shared_ptr<const PpMacroDef> def, int bucket)
{
  if (length < 0)
    length = leading_ident_length(name);
  const uint32_t bit = filter_bit(name, length);
  g_name_filter[bit / 64] |= 1ull << (bit % 64);
  if (bucket < 0)
    bucket = cxxpp_macro_hash(name, length, CXXPP_MACRO_BUCKETS);
  auto* m = new PpMacro;
  m->type = type;
  m->name.assign(name, static_cast<size_t>(length));
  m->def = std::move(def);
  m->head = &pp.table[bucket];
  m->next = *m->head;
  if (m->next)
    m->next->prev = m;
  *m->head = m;
  return m;
}

PpMacro* cxxpp_macro_lookup(const char* name, int length, int bucket)
{
  if (!pp.table)
    return nullptr;
  if (length < 0)
    length = leading_ident_length(name);
  const uint32_t bit = filter_bit(name, length);
  if (!(g_name_filter[bit / 64] & (1ull << (bit % 64))))
    return nullptr;
  if (bucket < 0)
    bucket = cxxpp_macro_hash(name, length, CXXPP_MACRO_BUCKETS);
  for (PpMacro* m = pp.table[bucket]; m; m = m->next)
    if (static_cast<int>(m->name.size()) == length &&
        std::memcmp(m->name.data(), name, static_cast<size_t>(length)) == 0)
      return m;
  return nullptr;
}

void cxxpp_macro_remove(PpMacro* m)
{
  if (m->prev)
    m->prev->next = m->next;
  else
    *m->head = m->next;
  if (m->next)
    m->next->prev = m->prev;
  m->next = m->prev = nullptr;
  if (pp.frames.empty())
    delete m;
  else
    g_removed.push_back(m);
}

void cxxpp_release_removed_macros()
{
  for (PpMacro* m : g_removed)
    delete m;
  g_removed.clear();
}

void cxxpp_register_builtins()
{
  for (size_t i = 0; i < std::size(k_builtin_names); ++i) {
    if (k_builtin_types[i] == PP_STDC && pp.traditional)
      continue;
    if (!cxxpp_macro_lookup(k_builtin_names[i], -1, -1))
      cxxpp_macro_insert(k_builtin_names[i], -1, k_builtin_types[i], nullptr, -1);
  }
}

void cxxpp_macro_table_clear(PpMacro** table)
{
  if (!table)
    return;
  for (int b = 0; b < CXXPP_MACRO_BUCKETS; ++b)
    while (table[b])
      cxxpp_macro_remove(table[b]);
}

// --- #define. ---

namespace {

// Compiles a body into literal parts and parameter references.
class BodyCompiler {
public:
  BodyCompiler(PpMacroDef& def, const std::vector<std::string>& params)
    : m_def(def), m_params(params) {}

  void compile(const char* start, const char* end)
  {
    const char* tail = end;
    while (tail > start && pp_is_white(tail[-1]))
      --tail;
    std::string& b = m_def.body;
    const char* p = start;
    // The leading markers belong to the first literal part.
    m_part_start = b.size();
    while (p < tail && pp_is_white(*p)) {
      b += '\n';
      b += *p++;
    }
    if (pp.traditional)
      compile_traditional(p, tail);
    else
      compile_standard(p, tail);
    if (tail < end) {
      for (const char* q = tail; q < end; ++q) {
        b += '\n';
        b += *q;
      }
    } else if (!pp.traditional) {
      // An expansion never runs into the text that follows it.
      if (std::string_view(start, static_cast<size_t>(end - start)).find("//") != std::string_view::npos)
        b += ' ';
      else
        b += "\n ";
    }
  }

private:
  // Parameter index of [s, e): -1 for __VA_ARGS__, -2 when none.
  int find_param(const char* s, const char* e) const
  {
    const std::string_view name(s, static_cast<size_t>(e - s));
    if (m_def.param_count <= 0)
      return -2;
    if (m_def.variadic == 2 && name == "__VA_ARGS__")
      return -1;
    for (size_t i = 0; i < m_params.size(); ++i)
      if (!m_params[i].empty() && m_params[i] == name)
        return static_cast<int>(i);
    return -2;
  }

  void add_ref(int index, char quote, bool pasted_before)
  {
    PpParamRef r;
    r.quote = quote;
    r.pasted_before = pasted_before;
    r.index = index;
    r.literal_length = static_cast<int>(m_def.body.size() - m_part_start);
    m_def.refs.push_back(r);
    m_part_start = m_def.body.size();
  }

  static const char* number_end(const char* p, const char* end)
  {
    while (p < end) {
      if (pp_is_ident(*p)) {
        const char c = *p++;
        if ((c == 'e' || c == 'E') && p < end && (*p == '+' || *p == '-'))
          ++p;
      } else if (*p == '.' && !(p + 1 < end && p[1] == '.')) {
        ++p;
      } else {
        break;
      }
    }
    return p;
  }

  void compile_standard(const char* p, const char* end)
  {
    std::string& b = m_def.body;
    bool paste_next = false;
    while (p < end) {
      const char c = *p;
      if (c == '"' || c == '\'') {
        const char* q = p + 1;
        while (q < end && *q != c)
          q += (*q == '\\' && q + 1 < end) ? 2 : 1;
        if (q < end)
          ++q;
        b.append(p, q);
        p = q;
        paste_next = false;
      } else if (c == '#' && p + 1 < end && p[1] == '#') {
        while (b.size() > m_part_start && pp_is_blank(b.back()))
          b.pop_back();
        if (b.size() == m_part_start && !m_def.refs.empty())
          m_def.refs.back().pasted_after = true;
        p += 2;
        while (p < end && pp_is_blank(*p))
          ++p;
        paste_next = true;
      } else if (c == '#') {
        p = stringize_operator(p, end);
        paste_next = false;
      } else if (c == '\\') {
        if (p + 1 < end && p[1] == '#') {
          b += '#';
          p += 2;
        } else {
          b += c;
          if (p + 1 < end)
            b += p[1];
          p += p + 1 < end ? 2 : 1;
        }
        paste_next = false;
      } else if (pp_is_ident_start(c)) {
        const char* e = p;
        while (e < end && pp_is_ident(*e))
          ++e;
        const int index = find_param(p, e);
        if (index != -2)
          add_ref(index, 0, paste_next);
        else
          b.append(p, e);
        p = e;
        paste_next = false;
      } else if (pp_is_digit(c)) {
        const char* e = number_end(p, end);
        b.append(p, e);
        p = e;
        paste_next = false;
      } else {
        b += c;
        ++p;
        if (!pp_is_blank(c))
          paste_next = false;
      }
    }
  }

  // `#` or `#@` before a parameter: a stringized reference.
  const char* stringize_operator(const char* p, const char* end)
  {
    std::string& b = m_def.body;
    if (m_def.param_count <= 0) {
      cxxpp_diag(MSG_WARNING, nullptr, "OPERMACRO");
      return p + 1;
    }
    const char* q = p + 1;
    char quote = '"';
    if (q < end && *q == '@') {
      quote = '\'';
      ++q;
    }
    const char* name = q;
    while (name < end && pp_is_blank(*name))
      ++name;
    if (name >= end || !pp_is_ident_start(*name)) {
      cxxpp_diag(MSG_WARNING, nullptr, "OPERMACRO");
      if (quote == '\'')
        b += ' ';
      return q;
    }
    const char* e = name;
    while (e < end && pp_is_ident(*e))
      ++e;
    const int index = find_param(name, e);
    if (index == -2) {
      cxxpp_diag(MSG_WARNING, nullptr, "OPERMACRO");
      b.append(name, e);
    } else {
      add_ref(index, quote, false);
    }
    return e;
  }

  void compile_traditional(const char* p, const char* end)
  {
    std::string& b = m_def.body;
    char in_quote = 0;
    bool after_comment = false;
    while (p < end) {
      const char c = *p;
      if (!in_quote && c == '/' && p + 1 < end && p[1] == '*') {
        const char* q = p + 2;
        while (q < end && !(*q == '*' && q + 1 < end && q[1] == '/'))
          ++q;
        p = q < end ? q + 2 : end;
        after_comment = true;
        continue;
      }
      if (c == '"' || c == '\'') {
        if (!in_quote)
          in_quote = c;
        else if (in_quote == c)
          in_quote = 0;
        b += c;
        ++p;
      } else if (c == '\\' && in_quote) {
        b += c;
        ++p;
        if (p < end && (*p == '"' || *p == '\'' || *p == '\\'))
          b += *p++;
      } else if (pp_is_ident_start(c)) {
        const char* e = p;
        while (e < end && pp_is_ident(*e))
          ++e;
        const int index = find_param(p, e);
        if (index != -2)
          add_ref(index, in_quote, after_comment);
        else
          b.append(p, e);
        p = e;
      } else if (pp_is_digit(c)) {
        const char* e = number_end(p, end);
        b.append(p, e);
        p = e;
      } else {
        b += c;
        ++p;
      }
      after_comment = false;
    }
  }

  PpMacroDef& m_def;
  const std::vector<std::string>& m_params;
  size_t m_part_start = 0;
};

bool is_space_run_char(char c)
{
  return pp_is_white(c);
}

}  // namespace

// Two texts are the same when they agree except that a run of white space
// on one side matches a run of any length on the other.
bool cxxpp_same_text(bool trim_start, const char* a, size_t alen, const char* b, size_t blen,
                     bool trim_end)
{
  size_t i = 0, j = 0;
  auto skip = [](const char* t, size_t n, size_t k) {
    for (;;) {
      if (k < n && is_space_run_char(t[k]))
        ++k;
      else if (k + 1 < n && t[k] == '\\' && t[k + 1] == '\n')
        k += 2;
      else
        return k;
    }
  };
  if (trim_start) {
    i = skip(a, alen, 0);
    j = skip(b, blen, 0);
  }
  for (;;) {
    const size_t ni = skip(a, alen, i);
    const size_t nj = skip(b, blen, j);
    const bool run_a = ni != i, run_b = nj != j;
    if (run_a || run_b) {
      const bool a_ends = ni >= alen, b_ends = nj >= blen;
      if (trim_end && a_ends && b_ends)
        return true;
      if (run_a != run_b)
        return false;
      i = ni;
      j = nj;
      continue;
    }
    if (i >= alen || j >= blen)
      return i >= alen && j >= blen;
    if (a[i] != b[j])
      return false;
    ++i;
    ++j;
  }
}

bool cxxpp_same_definition(const PpMacroDef& a, const PpMacroDef& b)
{
  if (a.param_count != b.param_count || a.params != b.params || a.refs.size() != b.refs.size())
    return false;
  size_t pa = 0, pb = 0;
  for (size_t k = 0; k < a.refs.size(); ++k) {
    const PpParamRef& ra = a.refs[k];
    const PpParamRef& rb = b.refs[k];
    if (ra.index != rb.index || ra.quote != rb.quote || ra.pasted_before != rb.pasted_before ||
        ra.pasted_after != rb.pasted_after)
      return false;
    const size_t la = static_cast<size_t>(ra.literal_length);
    const size_t lb = static_cast<size_t>(rb.literal_length);
    const bool exact = la == lb && a.body.compare(pa, la, b.body, pb, lb) == 0;
    if (!exact && !cxxpp_same_text(k == 0, a.body.data() + pa, la, b.body.data() + pb, lb, false))
      return false;
    pa += la;
    pb += lb;
  }
  return cxxpp_same_text(a.refs.empty(), a.body.data() + pa, a.body.size() - pa,
                         b.body.data() + pb, b.body.size() - pb, true);
}

// The macro name that starts a #define or #undef operand (after blanks);
// `p` moves past it.
static std::string_view operand_name(const char*& p, const char* end)
{
  while (p < end && pp_is_blank(*p))
    ++p;
  const char* name = p;
  while (p < end && pp_is_ident(*p))
    ++p;
  return std::string_view(name, static_cast<size_t>(p - name));
}

void cxxpp_define(const char* text, const char* end, PpInputFrame&, PpOutput&, const PpDirective&)
{
  const char* p = text;
  const std::string_view macro_name = operand_name(p, end);
  const char* name = macro_name.data();
  if (macro_name.empty() || pp_is_digit(macro_name[0]))
    cxxpp_diag(MSG_WARNING, nullptr, "INVAMACRO", macro_name);
  if (macro_name == "defined") {
    cxxpp_diag(MSG_WARNING, nullptr, "INVDEFINE");
    return;
  }

  auto def = std::make_shared<PpMacroDef>();
  std::vector<std::string> params;
  if (p < end && (*p == '(' || *p == '[')) {
    const char closer = *p == '(' ? ')' : ']';
    def->bracket = *p == '[';
    ++p;
    while (p < end && pp_is_blank(*p))
      ++p;
    if (p < end && *p == closer) {
      ++p;
    } else {
      bool after_dots = false;
      for (;;) {
        if (after_dots) {
          cxxpp_diag(MSG_WARNING, nullptr, "BADPARDEF",
                     warning_parameter("another parameter follow \"...\"", k_badpardef_comment));
          return;
        }
        if (p < end && !pp_is_ident_start(*p) && *p != '.')
          cxxpp_diag(MSG_WARNING, nullptr, "PARASTART", std::string_view(p, static_cast<size_t>(end - p)));
        const char* s = p;
        while (p < end && pp_is_ident(*p))
          ++p;
        std::string param(s, p);
        int dots = 0;
        while (p < end && *p == '.') {
          ++dots;
          ++p;
        }
        if (dots > 0 && dots != 3)
          cxxpp_diag(MSG_WARNING, nullptr, "BADPARDEF",
                     warning_parameter("\"...\" expected", k_badpardef_comment));
        if (dots == 3) {
          def->variadic = param.empty() ? 2 : 1;
          after_dots = true;
        }
        while (p < end && pp_is_blank(*p))
          ++p;
        if (param.empty() && dots == 0) {
          cxxpp_diag(MSG_WARNING, nullptr, "BADPARDEF", std::string_view(p, static_cast<size_t>(end - p)));
          return;
        }
        params.push_back(std::move(param));
        if (p >= end) {
          cxxpp_diag(MSG_WARNING, nullptr, "UNTPARDEF");
          return;
        }
        if (*p == ',') {
          ++p;
          while (p < end && pp_is_blank(*p))
            ++p;
          if (p >= end) {
            cxxpp_diag(MSG_WARNING, nullptr, "UNTPARDEF");
            return;
          }
          continue;
        }
        if (*p == closer) {
          ++p;
          break;
        }
        cxxpp_diag(MSG_WARNING, nullptr, "BADPARDEF", std::string_view(p, static_cast<size_t>(end - p)));
        return;
      }
    }
    def->param_count = static_cast<int>(params.size());
    for (auto it = params.rbegin(); it != params.rend(); ++it) {
      if (!def->params.empty())
        def->params += ", ";
      def->params += *it;
    }
    if (p < end && (*p == ' ' || *p == '\t'))
      ++p;
  } else if (p < end && pp_is_blank(*p)) {
    ++p;
  }
  BodyCompiler(*def, params).compile(p, end);

  PpMacro* old = cxxpp_macro_lookup(name, static_cast<int>(macro_name.size()), -1);
  if (!old) {
    cxxpp_macro_insert(name, static_cast<int>(macro_name.size()), PP_USER, std::move(def), -1);
    return;
  }
  const bool user = old->type == PP_USER || old->type == PP_DISABLED;
  if (!(user && old->def && cxxpp_same_definition(*old->def, *def)) && old->type != PP_STDC)
    cxxpp_diag(MSG_WARNING, nullptr, "IDENREDEF", macro_name);
  if (old->type != PP_DISABLED)
    old->type = PP_USER;
  old->def = std::move(def);
}

void cxxpp_undef(const char* text, const char* end, PpInputFrame&, PpOutput&, const PpDirective&)
{
  const char* p = text;
  const std::string_view macro_name = operand_name(p, end);
  const char* name = macro_name.data();
  if (macro_name == "defined")
    cxxpp_diag(MSG_WARNING, nullptr, "UNDEFININ", "defined");
  while (PpMacro* m = cxxpp_macro_lookup(name, static_cast<int>(macro_name.size()), -1)) {
    if (m->type != PP_USER && m->type != PP_DISABLED && m->type != PP_STDC)
      cxxpp_diag(MSG_WARNING, nullptr, "UNDEFININ", macro_name);
    cxxpp_macro_remove(m);
  }
}

// --- Expansion. ---

namespace {

// One collected argument: its text as written and pre-expanded.
struct PpArg {
  std::string raw;
  std::string expanded;
};

// Length of the unit at t[i]: markers (a newline and the next character) are one unit.
size_t unit_length(const std::string& t, size_t i)
{
  return t[i] == '\n' && i + 1 < t.size() ? 2 : 1;
}

bool unit_is_white(const std::string& t, size_t i)
{
  return t[i] == '\n' ? (i + 1 >= t.size() || pp_is_white(t[i + 1])) : pp_is_white(t[i]);
}

bool unit_is_nomacro(const std::string& t, size_t i)
{
  return t[i] == '\n' && i + 1 < t.size() && t[i + 1] == '-';
}

bool only_white(const std::string& t)
{
  for (size_t i = 0; i < t.size(); i += unit_length(t, i))
    if (!unit_is_white(t, i))
      return false;
  return true;
}

// Writes `raw` as a string (or character) literal.
void stringize(const std::string& raw, char quote, std::string& out)
{
  size_t begin = 0, end = 0;
  bool seen = false;
  for (size_t i = 0; i < raw.size(); i += unit_length(raw, i)) {
    if (unit_is_white(raw, i) || unit_is_nomacro(raw, i))
      continue;
    if (!seen)
      begin = i;
    seen = true;
    end = i + unit_length(raw, i);
  }
  if (!pp.traditional)
    out += quote;
  char literal = 0;
  bool space = false;
  for (size_t i = begin; seen && i < end;) {
    const size_t n = unit_length(raw, i);
    if (unit_is_nomacro(raw, i)) {
      i += n;
      continue;
    }
    if (unit_is_white(raw, i)) {
      // Blanks inside a literal of the argument are part of its value.
      if (literal) {
        const char w = raw[i] == '\n' ? (n == 2 ? raw[i + 1] : ' ') : raw[i];
        out += w == '\n' ? ' ' : w;
      } else {
        space = true;
      }
      i += n;
      continue;
    }
    if (space) {
      out += ' ';
      space = false;
    }
    const char c = raw[i++];
    if (c == '"') {
      out += "\\\"";
      if (!literal)
        literal = c;
      else if (literal == c)
        literal = 0;
    } else if (c == '\'') {
      out += c;
      if (!literal)
        literal = c;
      else if (literal == c)
        literal = 0;
    } else if (c == '\\' && literal) {
      out += "\\\\";
      if (i < end) {
        const char d = raw[i++];
        if (d == '"')
          out += "\\\"";
        else if (d == '\\')
          out += "\\\\";
        else
          out += d;
      }
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
      out += octal;
    } else {
      out += c;
    }
  }
  if (!pp.traditional)
    out += quote;
}

// Writes the raw argument of an occurrence next to ##.
void paste_form(const std::string& raw, bool before, bool after, std::string& out)
{
  std::string t;
  size_t i = 0;
  if (before) {
    while (i < raw.size() && unit_is_white(raw, i))
      i += unit_length(raw, i);
    size_t e = i;
    while (e < raw.size() && pp_is_ident(raw[e]))
      ++e;
    t.assign(raw, i, e - i);
    i = e;
    if (i < raw.size() && unit_is_nomacro(raw, i))
      i += 2;
  }
  t.append(raw, i, std::string::npos);
  if (after) {
    size_t keep = 0;
    for (size_t k = 0; k < t.size(); k += unit_length(t, k))
      if (!unit_is_white(t, k) && !unit_is_nomacro(t, k))
        keep = k + unit_length(t, k);
    t.resize(keep);
  }
  out += t;
}

}  // namespace

namespace {

// Skips a literal inside a macro argument; a newline ends a character
// constant (and, in an expansion, any literal).
char* skip_argument_literal(char* p, char* end, int& lines, bool expansion)
{
  const char quote = *p++;
  while (p < end) {
    const char c = *p;
    if (c == quote)
      return p + 1;
    if (c == '\\' && p + 1 < end) {
      if (p[1] == '\n')
        ++lines;
      p += 2;
      continue;
    }
    if (c == '\n') {
      if (quote == '\'' || expansion)
        return p;
      ++lines;
    }
    ++p;
  }
  return p;
}

// An argument copied from a named input: comments vanish (a line comment
// with its newline), newlines become markers, continuations are removed.
std::string normalize_argument(const char* p, const char* end)
{
  std::string r;
  while (p < end) {
    const char c = *p;
    if (c == '"' || c == '\'') {
      const char* q = p + 1;
      while (q < end && *q != c && !(c == '\'' && *q == '\n'))
        q += (*q == '\\' && q + 1 < end) ? 2 : 1;
      if (q < end && *q == c)
        ++q;
      r.append(p, q);
      p = q;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      const char* q = p + 2;
      while (q < end && !(*q == '*' && q + 1 < end && q[1] == '/'))
        ++q;
      p = q < end ? q + 2 : end;
    } else if (c == '/' && p + 1 < end && p[1] == '/') {
      while (p < end && *p != '\n')
        ++p;
      if (p < end)
        ++p;
    } else if (c == '\n') {
      r += "\n\n";
      ++p;
    } else if (c == '\\' && p + 1 < end && p[1] == '\n') {
      p += 2;
    } else if (c == '\\' && p + 2 < end && p[1] == '\r' && p[2] == '\n') {
      p += 3;
    } else {
      r += c;
      ++p;
    }
  }
  return r;
}

// Collects one argument from the cursor up to a ',' or the closer at depth
// 0, crossing the ends of macro expansions; false when an input that is no
// expansion ends first. The argument is then pre-expanded.
bool collect_argument(PpArg& arg, char closer)
{
  const char opener = closer == ')' ? '(' : '[';
  int depth = 0;
  for (;;) {
    PpInputFrame& f = pp.frames.back();
    const bool expansion = f.kind == PP_IN_MACRO;
    char* s = f.cur;
    char* p = s;
    int lines = 0;
    bool newline = false, comment = false, done = false;
    while (p < f.end) {
      const char c = *p;
      if (c == opener) {
        ++depth;
      } else if (c == closer) {
        if (depth == 0) {
          done = true;
          break;
        }
        --depth;
      } else if (c == ',' && depth == 0) {
        done = true;
        break;
      } else if (c == '"' || c == '\'') {
        p = skip_argument_literal(p, f.end, lines, expansion);
        continue;
      } else if (!expansion && c == '/' && (p[1] == '*' || p[1] == '/')) {
        comment = true;
        const bool block = p[1] == '*';
        p += 2;
        while (p < f.end && (block ? !(*p == '*' && p[1] == '/') : *p != '\n'))
          lines += *p++ == '\n';
        if (block && p < f.end)
          p += 2;
        continue;
      } else if (c == '\n') {
        if (expansion) {
          p += p + 1 < f.end ? 2 : 1;
          continue;
        }
        ++lines;
        newline = true;
      } else if (!expansion && c == '\\' && (p[1] == '\n' || (p[1] == '\r' && p[2] == '\n'))) {
        ++lines;
        newline = true;
        p += p[1] == '\n' ? 2 : 3;
        continue;
      }
      ++p;
    }
    f.line += lines;
    if (f.named && (newline || comment))
      arg.raw += normalize_argument(s, p);
    else
      arg.raw.append(s, p);
    f.cur = p;
    if (done || !expansion)
      break;
    cxxpp_pop_input();
  }
  // A call cut off by the end of its input still keeps what was collected.
  const bool complete = pp.frames.back().cur < pp.frames.back().end;
  // Inside the pre-expansion of a cut-off argument, a call cut off again is
  // written as it stands, so its own cut-off argument is never used: not
  // expanding it keeps nested cut-off calls (f(f(f(...) linear in the text.
  if (!complete && pp.partial_arguments > 0)
    return false;
  pp.partial_arguments += !complete;
  PpOutput expanded = cxxpp_scan_text(arg.raw.data(), arg.raw.data() + arg.raw.size(), true, 8);
  pp.partial_arguments -= !complete;
  arg.expanded = std::move(expanded.text);
  return complete;
}

// The local date and time, read once per process.
const std::tm& build_time()
{
  static const std::tm t = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }();
  return t;
}

// `defined NAME` or `defined ( NAME )` read from the current input.
std::string defined_value()
{
  PpInputFrame& f = pp.frames.back();
  char* p = f.cur;
  auto skip_white = [&] {
    while (p < f.end && pp_is_white(*p))
      ++p;
  };
  skip_white();
  bool paren = false;
  if (p < f.end && *p == '(') {
    paren = true;
    ++p;
    skip_white();
  }
  if (p >= f.end || !pp_is_ident_start(*p)) {
    f.cur = p;
    cxxpp_diag(MSG_WARNING, nullptr, "ERDEFINED");
    return " 0 ";
  }
  char* name = p;
  while (p < f.end && pp_is_ident(*p))
    ++p;
  const int length = static_cast<int>(p - name);
  if (paren) {
    skip_white();
    if (p >= f.end || *p != ')') {
      f.cur = p;
      cxxpp_diag(MSG_WARNING, nullptr, "ERDEFINED");
      return " 0 ";
    }
    ++p;
  }
  f.cur = p;
  return cxxpp_macro_lookup(name, length, -1) ? " 1 " : " 0 ";
}

}  // namespace

void cxxpp_expand_builtin(PpMacro* m, PpOutput& out)
{
  PpInputFrame* named = cxxpp_named_input();
  if (!named) {
    cxxpp_diag(MSG_WARNING, nullptr, "FICINCONN");
    return;
  }
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buffer[64];
  switch (m->type) {
  case PP_LINE:
    out.text += std::to_string(named->line);
    break;
  case PP_DATE: {
    const std::tm& t = build_time();
    std::snprintf(buffer, sizeof buffer, "\"%s %2d %4d\"", months[t.tm_mon % 12], t.tm_mday,
                  t.tm_year + 1900);
    out.text += buffer;
    break;
  }
  case PP_TIME: {
    const std::tm& t = build_time();
    std::snprintf(buffer, sizeof buffer, "\"%02d:%02d:%02d\"", t.tm_hour, t.tm_min, t.tm_sec);
    out.text += buffer;
    break;
  }
  case PP_FILE:
    out.text += '"' + named->name + '"';
    break;
  case PP_BASE_FILE:
    for (const PpInputFrame& f : pp.frames)
      if (f.named) {
        out.text += '"' + f.name + '"';
        break;
      }
    break;
  case PP_INCLUDE_LEVEL: {
    int level = -1;
    for (const PpInputFrame& f : pp.frames)
      level += f.named;
    out.text += std::to_string(level);
    break;
  }
  case PP_STDC:
    out.text += std::to_string(m->value);
    break;
  case PP_DEFINED:
    out.text += defined_value();
    break;
  default:
    cxxpp_diag(MSG_WARNING, nullptr, "INVHASTYP");
    break;
  }
}

// A setting, kept across runs.
static size_t g_max_expanded = PP_MAX_EXPANDED;

void cxxpp_set_expansion_limit(size_t bytes)
{
  g_max_expanded = bytes;
}

// Counts the bytes an expansion puts in; true, after a fatal message, once
// the outermost input's expansions exceed what any real source needs.
static bool expansion_too_large(size_t bytes)
{
  pp.expanded += bytes;
  if (pp.expanded <= g_max_expanded)
    return false;
  cxxpp_diag(MSG_FATAL, nullptr, "NBRECURSI");
  return true;
}

void cxxpp_expand_macro(PpMacro* m, PpOutput& out, char closer)
{
  if (cxxpp_stack_full())
    return;
  if (m->type != PP_USER) {
    cxxpp_expand_builtin(m, out);
    return;
  }
  std::shared_ptr<const PpMacroDef> def = m->def;
  if (def->param_count < 0) {
    if (expansion_too_large(def->body.size()))
      return;
    cxxpp_push_body(m, def);
    if (!pp.traditional)
      m->type = PP_DISABLED;
    return;
  }

  const PpInputFrame* named = cxxpp_named_input();
  const int call_line = named ? named->line : 0;
  std::vector<PpArg> args;
  args.reserve(static_cast<size_t>(def->param_count) + 1 + (def->variadic ? 21 : 0));
  bool failed = false;
  for (;;) {
    ++pp.frames.back().cur;
    PpArg& arg = args.emplace_back();
    if (!collect_argument(arg, closer)) {
      failed = true;
      break;
    }
    if (*pp.frames.back().cur == closer)
      break;
  }
  if (failed) {
    cxxpp_diag(MSG_WARNING, &call_line, "ERRINLINE", "unterminated macro call");
    // Expansions that end in another cut-off call could otherwise take
    // turns for ever at the end of the input, or grow without end inside
    // the cut-off arguments: from the second one on, and inside those
    // arguments, the call stays as it was written.
    PpInputFrame& at = pp.frames.back();
    if (at.call_cut || pp.partial_arguments > 0) {
      out.text += m->name;
      out.text += closer == ')' ? '(' : '[';
      for (size_t i = 0; i < args.size(); ++i) {
        if (i)
          out.text += ',';
        out.text += args[i].raw;
      }
      return;
    }
    at.call_cut = true;
  } else {
    ++pp.frames.back().cur;
  }

  int given = static_cast<int>(args.size());
  if (given == 1 && only_white(args[0].raw))
    given = 0;
  const int params = def->param_count;

  std::string variadic_text;
  if (def->variadic == 1) {
    for (int i = params; i < given; ++i) {
      variadic_text += ',';
      variadic_text += args[static_cast<size_t>(i)].raw;
    }
  } else if (def->variadic == 2) {
    for (int i = params - 1; i < given; ++i) {
      if (i > params - 1)
        variadic_text += ',';
      variadic_text += args[static_cast<size_t>(i)].raw;
    }
  }
  if (variadic_text.size() > 9999)
    cxxpp_diag(MSG_FATAL, nullptr, "TOMANYARG", m->name);

  if (params == 0 && given > 0)
    cxxpp_diag(MSG_WARNING, nullptr, "ARGTOMACR", m->name);
  else if (given < params) {
    if (!(params == 1 && given == 0 && pp.traditional))
      cxxpp_diag(MSG_WARNING, nullptr, given > 0 ? "NBARGMACR" : "NOARTOMAC", m->name);
  } else if (given > params && !def->variadic)
    cxxpp_diag(MSG_WARNING, nullptr, "TOMANYARG", m->name);

  if (params == 0) {
    if (expansion_too_large(def->body.size()))
      return;
    cxxpp_push_body(m, def);
  } else {
    static const PpArg none;
    std::string expansion;
    expansion.reserve(def->body.size() + 64);
    size_t pos = 0;
    for (size_t k = 0; k < def->refs.size(); ++k) {
      const PpParamRef& r = def->refs[k];
      expansion.append(def->body, pos, static_cast<size_t>(r.literal_length));
      pos += static_cast<size_t>(r.literal_length);
      if (r.index < 0) {
        if (r.quote)
          stringize(variadic_text, r.quote, expansion);
        else
          expansion += variadic_text;
      } else {
        const PpArg& a = r.index < given ? args[static_cast<size_t>(r.index)] : none;
        if (r.quote)
          stringize(a.raw, r.quote, expansion);
        else if (r.pasted_before || r.pasted_after)
          paste_form(a.raw, r.pasted_before, r.pasted_after, expansion);
        else
          expansion += a.expanded;
      }
      if (def->variadic == 1 && k + 1 == def->refs.size())
        expansion += variadic_text;
    }
    expansion.append(def->body, pos, std::string::npos);
    if (expansion_too_large(expansion.size()))
      return;
    PpInputFrame& f = cxxpp_push_input(PP_IN_MACRO, nullptr, 0, std::move(expansion));
    f.macro = m;
    f.bol = false;
  }
  if (!pp.traditional)
    m->type = PP_DISABLED;
}
