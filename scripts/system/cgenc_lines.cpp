// The C form of the shared statement code, line by line: a call of the
// runtime object takes the run context first, a member of the run context
// is reached through the context, a function of the tester class becomes a
// static function of the context pointer (its prototype gathered by a first
// pass with no output open), its calls take the context pointer first, a
// local reference a macro until the next function.
#include "scripts/system/cgenc_internal.h"

#include "scripts/system/cgen_internal.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace {


constexpr char kRun[] = "&(dvl_ctx->dvl_ctxrun)";

// The prototypes of the static functions, gathered by a first pass over the
// functions with no output open.
std::vector<std::string> g_prototypes;
bool g_gathering = false;
std::set<std::string> g_handlers;   // callback and procsend functions
// The positions of the reference parameters of each function (the caller
// passes the object's address), and the names a body binds by reference,
// defined as macros until the next function.
std::map<std::string, std::vector<bool>> g_references;
std::vector<std::string> g_bound;

bool ident_char(char c) { return cgenc_ident_char(c); }

std::string trim(const std::string& s)
{
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos)
    return std::string();
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool all_digits(const std::string& s, std::size_t from)
{
  if (from >= s.size())
    return false;
  for (std::size_t i = from; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i])))
      return false;
  return true;
}

bool ends_with(const std::string& s, const char* tail)
{
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether `id` names a function of the tester (scenario, procedure, block,
// condition, message function, handler), which takes the context first.
bool tester_function(const std::string& id)
{
  if (id.compare(0, 4, "dvl_") != 0)
    return false;
  if (id.size() > 5 && std::strchr("SPite", id[4]) && all_digits(id, 5))
    return true;
  if (id.compare(0, 9, "dvl_WAIT_") == 0 && all_digits(id, 9))
    return true;
  if (id == "dvl_initstates" || ends_with(id, "_ref_msg") || ends_with(id, "_cmp_msg") ||
      ends_with(id, "_dump_msg"))
    return true;
  return g_handlers.count(id) != 0;
}

// Skips blanks from `i`; the position of the first other character.
std::size_t skip_blanks(const std::string& t, std::size_t i)
{
  while (i < t.size() && t[i] == ' ')
    ++i;
  return i;
}

std::vector<std::string> split_parameters(const std::string& list);

// The position of the parenthesis that closes the one at `open`, or npos.
std::size_t matching_parenthesis(const std::string& t, std::size_t open)
{
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open; i < t.size(); ++i) {
    if (quoted) {
      if (t[i] == '\\')
        ++i;
      else if (t[i] == '"')
        quoted = false;
    } else if (t[i] == '"') {
      quoted = true;
    } else if (t[i] == '(') {
      ++depth;
    } else if (t[i] == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

// A line of the shared generator in C: runtime calls with the run context,
// run-context members through the context, tester functions with the
// context pointer.
std::string translate(const std::string& t)
{
  static const std::string runtime = "dvl_runtime.";
  std::string out;
  std::size_t i = 0;
  bool quoted = false;
  while (i < t.size()) {
    const char c = t[i];
    if (quoted) {
      out += c;
      if (c == '\\' && i + 1 < t.size())
        out += t[++i];
      else if (c == '"')
        quoted = false;
      ++i;
      continue;
    }
    if (c == '"') {
      quoted = true;
      out += c;
      ++i;
      continue;
    }
    if (!(ident_char(c) && (i == 0 || !ident_char(t[i - 1])))) {
      out += c;
      ++i;
      continue;
    }
    std::size_t k = i;
    while (k < t.size() && ident_char(t[k]))
      ++k;
    std::string id = t.substr(i, k - i);
    bool runtime_member = false;
    if (id == "dvl_runtime" && t.compare(i, runtime.size(), runtime) == 0) {
      std::size_t j = i + runtime.size();
      k = j;
      while (k < t.size() && ident_char(t[k]))
        ++k;
      id = t.substr(j, k - j);
      runtime_member = true;
    }
    const std::size_t m = skip_blanks(t, k);
    const bool call = m < t.size() && t[m] == '(';
    if (call && (runtime_member || tester_function(id))) {
      const std::size_t a = skip_blanks(t, m + 1);
      const bool empty = a < t.size() && t[a] == ')';
      if (runtime_member && id == "dvl_pause") {
        // The pause of the runtime takes no context.
        out += id + " (";
        i = a;
        continue;
      }
      out += id + " (" + (runtime_member ? std::string(kRun) : std::string("dvl_ctx")) + (empty ? "" : ", ");
      i = a;
      const auto references = g_references.find(id);
      if (!empty && references != g_references.end()) {
        // Arguments bound to references are passed by address.
        const std::size_t close = matching_parenthesis(t, m);
        if (close != std::string::npos) {
          const std::vector<std::string> arguments = split_parameters(t.substr(a, close - a));
          for (std::size_t k2 = 0; k2 < arguments.size(); ++k2) {
            const bool by_address = k2 < references->second.size() && references->second[k2];
            out += (k2 ? ", " : "") + (by_address ? "&(" + translate(arguments[k2]) + ")" : translate(arguments[k2]));
          }
          i = close;
        }
      }
      continue;
    }
    out += runtime_member ? "dvl_ctx->dvl_ctxrun." + id : id;
    i = k;
  }
  return out;
}

// Splits a parameter list at its top-level commas.
std::vector<std::string> split_parameters(const std::string& list)
{
  std::vector<std::string> out;
  int depth = 0;
  std::string current;
  for (const char c : list) {
    if (c == '(' || c == '[')
      ++depth;
    else if (c == ')' || c == ']')
      --depth;
    if (c == ',' && depth == 0) {
      out.push_back(trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!trim(current).empty())
    out.push_back(trim(current));
  if (out.size() == 1 && out[0] == "void")
    out.clear();
  return out;
}

// A parameter "T name" as its type and name; a C++ reference becomes a pointer.
std::pair<std::string, std::string> parameter_parts(const std::string& p, bool* reference)
{
  std::size_t end = p.size();
  while (end > 0 && !ident_char(p[end - 1]))
    --end;
  std::size_t begin = end;
  while (begin > 0 && ident_char(p[begin - 1]))
    --begin;
  std::string type = trim(p.substr(0, begin));
  *reference = !type.empty() && type.back() == '&';
  if (*reference)
    type = trim(type.substr(0, type.size() - 1)) + " *";
  return {type, p.substr(begin, end - begin)};
}

// A name bound by reference in a body: a macro until the next function.
void bind_name(const std::string& name, const std::string& value)
{
  gec_emit_undef(name);
  gec_emit_define(name, value);
  g_bound.push_back(name);
}

void release_bound_names()
{
  for (const std::string& name : g_bound)
    gec_emit_undef(name);
  g_bound.clear();
}

// A local reference "T &name = expression;" of the shared generator; false
// for any other line.
bool reference_line(const std::string& t)
{
  const std::size_t amp = t.find(" &");
  const std::size_t eq = t.find(" = ");
  if (amp == std::string::npos || eq == std::string::npos || amp > eq || t.back() != ';')
    return false;
  const std::string type = trim(t.substr(0, amp));
  const std::string name = trim(t.substr(amp + 2, eq - amp - 2));
  if (type.empty() || name.empty() || type.find('(') != std::string::npos)
    return false;
  for (const char c : name)
    if (!ident_char(c))
      return false;
  if (!g_gathering)
    bind_name(name, "(" + translate(trim(t.substr(eq + 3, t.size() - eq - 4))) + ")");
  return true;
}

// The identifier table of a multiplexed callback, "dvl_tabid_C name(&channel);":
// the name stands for the channel's array of identifiers.
bool identifier_table(const std::string& t)
{
  if (t.compare(0, 10, "dvl_tabid_") != 0)
    return false;
  const std::size_t blank = t.find(' '), open = t.find("(&"), close = t.rfind(");");
  if (blank == std::string::npos || open == std::string::npos || close == std::string::npos || open < blank)
    return false;
  if (!g_gathering)
    bind_name(trim(t.substr(blank + 1, open - blank - 1)),
              "(" + translate(t.substr(open + 2, close - open - 2)) + ".dvl_connexionId)");
  return true;
}

// A function head of the tester class, "R DRAVO::name (T a, ...)", as a
// static C function of the context pointer.
void function_head(const std::string& t, std::size_t scope)
{
  const std::string result = trim(t.substr(0, scope));
  const std::size_t open = t.find('(', scope);
  const std::size_t close = t.rfind(')');
  const std::string name = trim(t.substr(scope + 7, open - scope - 7));
  const std::vector<std::string> parameters =
      split_parameters(open == std::string::npos || close == std::string::npos || close < open
                           ? std::string()
                           : t.substr(open + 1, close - open - 1));
  std::string names = "dvl_ctx", prototype = "DVL_PT_CTX dvl_ctx";
  std::vector<std::pair<std::string, std::string>> parts;
  std::vector<std::string> references;
  std::vector<bool>& positions = g_references[name];
  positions.clear();
  for (const std::string& p : parameters) {
    bool reference = false;
    auto part = parameter_parts(p, &reference);
    positions.push_back(reference);
    if (reference) {
      // The body names the referred object: the pointer takes another name.
      references.push_back(part.second);
      part.second = "dvl_ref_" + part.second;
    }
    names += ", " + part.second;
    prototype += ", " + part.first + " " + part.second;
    parts.push_back(part);
  }
  if (g_gathering) {
    g_prototypes.push_back("static " + result + " " + name + " DVL_PP ((" + prototype + ")) DVL_UNUSED;");
    return;
  }
  release_bound_names();
  for (const std::string& r : references)
    bind_name(r, "(*dvl_ref_" + r + ")");
  gec_emit_line("static " + result + " " + name + " DVL_DP (( " + names + " )) DVL_BP");
  gec_emit_line(std::string("DVL_PT_CTX dvl_ctx ") + (parts.empty() ? "DVL_EP" : "DVL_SP"));
  for (std::size_t i = 0; i < parts.size(); ++i)
    gec_emit_line(parts[i].first + " " + parts[i].second + (i + 1 == parts.size() ? " DVL_EP" : " DVL_SP"));
}

void c_line(const std::string& text)
{
  if (!text.empty() && text[0] == '#') {
    // Comments after directives in the C form.
    const std::size_t slashes = text.find("//");
    gec_emit_line(slashes == std::string::npos
                      ? text
                      : trim(text.substr(0, slashes)) + " /*" + text.substr(slashes + 2) + " */");
    return;
  }
  const std::size_t scope = text.find("DRAVO::");
  if (scope != std::string::npos && text.find('(') != std::string::npos) {
    function_head(text, scope);
    return;
  }
  if (reference_line(text) || identifier_table(text))
    return;
  if (text.compare(0, 2, "//") == 0) {
    gec_emit_line("/*" + text.substr(2) + " */");
    return;
  }
  // The poll of an event-API callback tests an assignment: parenthesised for -Wall.
  static const std::string poll = "if (fd=dvl_pollevt(dvl_ids, dvl_n))";
  const std::size_t at = text.find(poll);
  if (at != std::string::npos) {
    gec_emit_line(translate(text.substr(0, at) + "if ((fd=dvl_pollevt(dvl_ids, dvl_n)) != 0)" +
                            text.substr(at + poll.size())));
    return;
  }
  gec_emit_line(translate(text));
}

}  // namespace

void cgenc_lines_begin(const SemModel& model)
{
  g_handlers.clear();
  g_references.clear();
  g_bound.clear();
  g_prototypes.clear();
  g_gathering = false;
  cgen_each(model.root, [](SemEntry* e) {
    if ((e->kind == SE_CALLBACK || e->kind == SE_PROCSEND) && e->descriptor && e->descriptor->used)
      g_handlers.insert("dvl_" + e->name);
  });
}

void cgenc_line(const std::string& text) { c_line(text); }
void cgenc_set_gathering(bool gathering) { g_gathering = gathering; }
const std::vector<std::string>& cgenc_prototypes() { return g_prototypes; }
void cgenc_release_bound_names() { release_bound_names(); }
