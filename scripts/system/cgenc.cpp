// The C virtual tester: the statement code is the shared generator's,
// turned into C line by line (the runtime object's calls become calls that
// take the run context "&(dvl_ctx->dvl_ctxrun)" first, the tester class's
// functions become static functions of the context pointer with heads that
// K&R and ANSI compilers read); the file around it (prologue, context
// structure, its macros, initialisers and the entry function) is written
// here.
#include "scripts/system/cgenc.h"
#include "scripts/system/cgenc_internal.h"

#include "foundation/syscalls.h"

#include "scripts/system/bridge.h"
#include "scripts/system/cgen.h"
#include "scripts/system/cgen_internal.h"
#include "scripts/system/cgenc_internal.h"
#include "scripts/system/messages.h"
#include "scripts/system/outfile.h"
#include "scripts/system/syntax.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr char kRun[] = "&(dvl_ctx->dvl_ctxrun)";
// The arrays of the entry function filled from the tester's arguments.
constexpr int kArgumentArray = 255;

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

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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

// ---- the file around the functions ----

const DvsWriterOptions& options() { return *g_cgen.o; }
bool has_buffer() { return cgen_has_trace_buffer(); }
void line(const std::string& text) { gec_emit_line(text); }
void define(const std::string& name, const std::string& value) { gec_emit_define(name, value); }

bool any_of_kind(int kind)
{
  bool any = false;
  cgen_each(g_cgen.root, [&](SemEntry* e) { any = any || e->kind == kind; });
  return any;
}

int count_kind(int kind)
{
  int n = 0;
  cgen_each(g_cgen.root, [&](SemEntry* e) { n += e->kind == kind; });
  return n;
}

void prologue()
{
  const DvsWriterOptions& o = options();
  line("");
  line("/*");
  line(strf(" * DRAVO Gravenel %s, preprocessor C", "v2.6a"));
  line(" * file name: " + o.source_path);
  line(" * date: " + o.date_text);
  line(" */");
  line("");
  line("");
  if (o.probe_kind == 0) {
    line("#ifdef USE_DVS");
    line("#undef USE_DVS");
    line("#endif");
    line("#define USE_DVS 1");
    line("#include \"TP.h\"");
  }
  for (const std::string& header : o.interface_files) {
    line("#include \"" + gec_escape_backslashes(header) + "\"");
    line("");
  }
}

// A top-level INSTANCE block of another instance, in instance mode 1: its
// entries up to its end are left out.
const SemEntry* skipped_instance_block(const SemEntry* begin)
{
  if (options().instance_mode != 1)
    return begin;
  bool mine = false;
  const SemEntry* e = begin->next;
  for (; e && e->kind == SE_BLOCK_INSTANCE; e = e->next)
    mine = mine || e->name == options().instance.value_or("");
  if (mine)
    return begin;
  while (e && e->kind != SE_INSTANCE_DECL_END && e->kind != SE_NATIVE_SECTION_END)
    e = e->next;
  return e ? e : g_cgen.root->last;
}

void native_lines()
{
  for (const SemEntry* e = g_cgen.root->first; e; e = e->next) {
    if (e->kind == SE_INSTANCE_DECL_BEGIN || e->kind == SE_NATIVE_SECTION_BEGIN)
      e = skipped_instance_block(e);
    else if (e->kind == SE_HASH_LINE || e->kind == SE_AT_LINE)
      line(e->name);
    else if (e->kind == SE_TIMER_DECL)
      line(strf("int %s=%d;", e->name.c_str(), e->descriptor->index));
  }
}

void message_type_declarations()
{
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE_TYPE) {
      define(strf("DVL_K_MSG_%s", n), std::to_string(e->descriptor->count));
      line(strf("typedef struct dvl_s_T_MSG_%s", n));
      gec_open_brace();
      line("DVL_T_INT dvl_defNumber;");
      line(strf("%s dvl_MsgRef;", n));
      line(strf("%s dvl_MsgMin;", n));
      line(strf("%s dvl_MsgMax;", n));
      line("DVL_T_INT dvl_state;");
      line("DVL_T_INT dvl_stateok;");
      line("DVL_T_INT dvl_stateko;");
      line("DVL_T_INT dvl_state_channel[DVL_K_MAX_COMT][DVL_K_MAX_CHAN];");
      gec_close_brace();
      line(strf("DVL_T_%s, *DVL_PT_%s;", n, n));
      line(strf("typedef DVL_T_%s DVL_T_MSG_%s[DVL_K_MSG_%s];", n, n, n));
    } else if (e->kind == SE_COMMTYPE) {
      define(strf("DVL_K_CHAN_%s", n), std::to_string(e->descriptor->count));
      line(strf("typedef struct dvl_s_T_CHAN_%s", n));
      gec_open_brace();
      line(strf("%s *dvl_connexionId[DVL_K_ID_SIZE];", e->descriptor->id_type.c_str()));
      line("DVL_T_INT dvl_numberofId;");
      line("DVL_T_INT dvl_msg[DVL_K_MAX_MSGT];");
      gec_close_brace();
      line(strf("DVL_T_CHAN_%s, *DVL_PT_CHAN_%s;", n, n));
      line(strf("typedef DVL_T_CHAN_%s DVL_T_COMM_%s[DVL_K_CHAN_%s];", n, n, n));
    }
  });
}

std::string run_member(const char* member) { return strf("(dvl_ctx->dvl_ctxrun.dvl_ctx%s)", member); }

void context_macros()
{
  static const char* const run[][2] = {
      {"dvl_filter", "filter"},          {"DVL_NUMINSTANCE", "numinstance"},
      {"dvl_numinstance", "numinstance"}, {"dvl_tagtsocket", "tagtsocket"},
      {"dvl_testernaming", "testernaming"}, {"dvl_tagttimeout", "tagttimeout"},
      {"dvl_tagtcommactivated", "tagtcommactivated"}, {"DVL_OCCID", "occid"},
      {"dvl_wtime", "wtime"},            {"WTIME", "wtime"},
      {"dvl_lwait", "lwait"},            {"DVL_TIMEOUT", "timeout"},
      {"dvl_rcvtime", "rcvtime"},
  };
  for (const auto& m : run)
    define(m[0], run_member(m[1]));
  define("dvl_timer", "(dvl_ctx->timer)");
  cgenc_shared_macros();
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const SemDescriptor* d = e->descriptor;
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE && d && d->used && d->message_type) {
      const char* t = d->message_type->name.c_str();
      define(n, strf("dvl_msg_%s[%d].dvl_MsgRef", t, d->index));
      define(strf("dvl_Min_%s", n), strf("dvl_msg_%s[%d].dvl_MsgMin", t, d->index));
      define(strf("dvl_Max_%s", n), strf("dvl_msg_%s[%d].dvl_MsgMax", t, d->index));
    } else if (e->kind == SE_MESSAGE_TYPE) {
      define(strf("dvl_msg_%s", n), strf("(dvl_ctx->dvl_ctx%s)", n));
      define(strf("dvl_%s_rcv", n), strf("(dvl_ctx->dvl_ctx%s_rcv)", n));
      define(strf("dvl_%s_send", n), strf("(dvl_ctx->dvl_ctx%s_send)", n));
    } else if (e->kind == SE_COMMTYPE) {
      define(strf("dvl_channel_%s", n), strf("(dvl_ctx->dvl_ctx%s)", n));
    }
  });
}

// The declaration of a script's static variable as a context member: its
// name becomes dvl_ctx<name>.
std::string member_declaration(const BridgeStaticVariable& v)
{
  const std::string& d = v.declaration;
  for (std::size_t at = d.find(v.name); at != std::string::npos; at = d.find(v.name, at + 1)) {
    const bool starts = at == 0 || !ident_char(d[at - 1]);
    const bool ends = at + v.name.size() >= d.size() || !ident_char(d[at + v.name.size()]);
    if (starts && ends)
      return d.substr(0, at) + "dvl_ctx" + d.substr(at);
  }
  return "int dvl_ctx" + v.name + ";";
}

void context_type()
{
  const DvsWriterOptions& o = options();
  line("typedef struct");
  gec_open_brace();
  line("DVL_T_RUNCTX dvl_ctxrun;");
  line("DVL_T_INT dvl_ctxflagrt;");
  cgenc_index_members();
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE_TYPE) {
      line(strf("DVL_T_MSG_%s dvl_ctx%s;", n, n));
      line(strf("%s dvl_ctx%s_rcv;", n, n));
      cgenc_selector_member(e);
      line(strf("%s *dvl_ctx%s_send;", n, n));
    } else if (e->kind == SE_COMMTYPE) {
      line(strf("DVL_T_COMM_%s dvl_ctx%s;", n, n));
    }
  });
  if (o.timers)
    line(strf("DVL_T_TIMER timer[%d];", o.timers));
  if (o.not_shared)
    for (const BridgeStaticVariable& v : cgen_unshared_variables())
      line(member_declaration(v));
  gec_close_brace();
  line("DVL_T_CTX, *DVL_PT_CTX ;");
  line("#undef TIME");
  line("#define TIME(X) (dvl_time(&(dvl_ctx->timer[(X)].timer)))");
}

// A static function of the context pointer without other parameters.
void context_function_head(const char* result, const char* name)
{
  line(strf("static %s %s DVL_PP ((DVL_PT_CTX dvl_ctx)) DVL_UNUSED;", result, name));
  line(strf("static %s %s DVL_DP (( dvl_ctx )) DVL_BP", result, name));
  line("DVL_PT_CTX dvl_ctx DVL_EP");
  gec_open_brace();
}

void initialisers()
{
  line("");
  context_function_head("void", "dvl_initstates");
  const bool messages = any_of_kind(SE_MESSAGE_TYPE);
  if (messages)
    line("DVL_T_INT dvl_i,dvl_j,dvl_k;");
  else
    line("(void) dvl_ctx;");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind != SE_MESSAGE_TYPE)
      return;
    const char* n = e->name.c_str();
    line(strf("for (dvl_i=0; dvl_i<DVL_K_MSG_%s; dvl_i++)", n));
    gec_open_brace();
    line(strf("dvl_msg_%s[dvl_i].dvl_state=DVL_NOEVT;", n));
    line(strf("dvl_msg_%s[dvl_i].dvl_stateok=0;", n));
    line(strf("dvl_msg_%s[dvl_i].dvl_stateko=0;", n));
    line("for (dvl_j=0; dvl_j<DVL_K_MAX_COMT; dvl_j++)");
    gec_open_brace();
    line("for (dvl_k=0; dvl_k<DVL_K_MAX_CHAN; dvl_k++)");
    gec_open_brace();
    line(strf("dvl_msg_%s[dvl_i].dvl_state_channel[dvl_j][dvl_k]=DVL_NOEVT;", n));
    gec_close_brace();
    gec_close_brace();
    gec_close_brace();
  });
  gec_close_brace();
  line("");
  context_function_head("void", "dvl_initctx");
  if (messages || any_of_kind(SE_COMMTYPE))
    line("DVL_T_INT dvl_i;");
  line("(void) dvl_ctx;");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE_TYPE) {
      line(strf("for (dvl_i=0;dvl_i<DVL_K_MSG_%s;dvl_i++)", n));
      gec_open_brace();
      line(strf("dvl_msg_%s[dvl_i].dvl_defNumber=0;", n));
      gec_close_brace();
    } else if (e->kind == SE_COMMTYPE) {
      line(strf("for (dvl_i=0;dvl_i<DVL_K_CHAN_%s;dvl_i++)", n));
      gec_open_brace();
      line(strf("dvl_channel_%s[dvl_i].dvl_numberofId = 0;", n));
      gec_close_brace();
    } else if (e->kind == SE_TIMER_START) {
      line(strf("dvl_get_date(&(dvl_ctx->timer[%s].timer));", n));
    }
  });
  gec_close_brace();
  if (options().allocation == 0) {
    line("static DVL_T_CTX dvl_ctxst;");
    if (has_buffer())
      line(strf("static DVL_T_CAR dvl_ctxbuffertracest[%d];", options().buffer_size));
  }
}

// The functions of the tester in the order of the global scope.
void functions()
{
  g_cgen.depth = 0;
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE)
      cgen_message_functions(e);
  });
  for (const SemEntry* e = g_cgen.root->first; e; e = e->next) {
    switch (e->kind) {
      case SE_SCENARIO: cgen_scenario(const_cast<SemEntry*>(e)); break;
      case SE_PROC: cgen_procedure(const_cast<SemEntry*>(e)); break;
      case SE_CALLBACK: cgen_callback(const_cast<SemEntry*>(e)); break;
      case SE_PROCSEND: cgen_procsend(const_cast<SemEntry*>(e)); break;
      case SE_WAIT_CONDITION: cgen_wait_function(e); break;
      case SE_INSTANCE_DECL_BEGIN: case SE_NATIVE_SECTION_BEGIN: e = skipped_instance_block(e); break;
      default: break;
    }
    g_cgen.local_handlers.clear();
  }
}

// ---- the entry function ----

// The scan of the tester's argument at position i for the option `o`.
void argument_scan(int i, const char* option, const char* lower, const char* assignment, bool filters)
{
  const int m = int(std::strlen(option));
  line(strf("if ( argc > %d )", i));
  gec_open_brace();
  line(strf("if ((dvl_strncmp(argv[%d], \"%s\", %d) == 0) || (dvl_strncmp(argv[%d], \"%s\", %d) == 0))", i,
            option, m, i, lower, m));
  gec_open_brace();
  line(strf(assignment, i, m));
  gec_close_brace();
  if (filters) {
    line("else");
    gec_open_brace();
    line(strf("if (!(argv[%d][0]=='-'))", i));
    gec_open_brace();
    line(strf("dvl_argument_copy ( lstflt, sizeof lstflt, argv[%d], \"filter list\" );", i));
    gec_close_brace();
    gec_close_brace();
  }
  gec_close_brace();
  line("");
}

void instance_number()
{
  line("if (instance_name)");
  gec_open_brace();
  line("/* Computing index of executed instance */");
  int k = 2;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (e->kind != SE_DECLARE_INSTANCE)
      return;
    line(strf("if (dvl_strcmp (\"%s\", instance_name) == 0)", e->name.c_str()));
    gec_open_brace();
    line(strf("dvl_numinstance = %d;", k++));
    gec_close_brace();
  });
  gec_close_brace();
}

void tester_naming()
{
  line("if (instance_name)");
  gec_open_brace();
  line(strf("dvl_name_tester (%s, instance_name, DVL_OCCID);", kRun));
  gec_close_brace();
  line("else");
  gec_open_brace();
  line(strf("dvl_name_tester (%s, rio_file_name, DVL_OCCID);", kRun));
  gec_close_brace();
}

void debug_tail()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  line("\"D\");");
  gec_emit_else();
  line("\"\");");
  gec_emit_endif();
}

void initrio(const std::string& result, const std::string& flags)
{
  const std::string id = strf("\"%s %d\",", options().date_text.c_str(), options().process_id);
  line("#if DVS_DYNFLW");
  line(strf("dvl_initrio_with_dynamicfollowing ( %s, %s, lstflt, %s, instance_name, DVL_OCCID, %s", kRun,
            result.c_str(), flags.c_str(), id.c_str()));
  line("#else /* DVS_DYNFLW */");
  line(strf("dvl_initrio_no_dynamicfollowing ( %s, %s, lstflt, %s, instance_name, DVL_OCCID, %s", kRun,
            result.c_str(), flags.c_str(), id.c_str()));
  line("#endif /* DVS_DYNFLW */");
  debug_tail();
}

void entry_function()
{
  const DvsWriterOptions& o = options();
  const bool thread = o.entry_name != "<main>";
  const int mode = o.instance_mode;
  const bool buffer = has_buffer();
  line("");
  if (thread) {
    if (any_of_kind(SE_DECLARE_INSTANCE)) {
      std::string names;
      cgen_each(g_cgen.root, [&](SemEntry* e) {
        if (e->kind == SE_DECLARE_INSTANCE)
          names += (names.empty() ? "" : ",") + std::string("\"") + e->name + "\"";
      });
      line(strf("char * %s_Table[] = {", o.entry_name.c_str()) + names + "};");
      line(strf("int %s_TableLen = %d;", o.entry_name.c_str(), count_kind(SE_DECLARE_INSTANCE)));
      line("");
    }
    line(strf("DVL_T_THREAD_RETURN  %s DVL_DP ((arg)) DVL_BP", o.entry_name.c_str()));
    line("DVL_CONST DVL_PT_ARG arg DVL_EP");
  } else {
    line("DVL_T_INT main DVL_DP (( argc, argv )) DVL_BP");
    line("DVL_CONST DVL_T_INT argc DVL_SP");
    line("DVL_CONST DVL_PT_CAR * argv DVL_EP");
  }
  gec_open_brace();
  if (o.allocation == 1) {
    line("DVL_T_CTX dvl_ctxst;");
    if (buffer)
      line(strf("DVL_T_CAR dvl_ctxbuffertracest[%d];", o.buffer_size));
  }
  line("DVL_PT_CTX dvl_ctx;");
  line(strf("DVL_PT_CAR rio_file_name = \"%s\";", gec_escape_backslashes(o.result_path).c_str()));
  line(strf("char argRioFileName[%d];", kArgumentArray));
  line(strf("char lstflt[%d];", kArgumentArray));
  line("#if DVS_DYNFLW");
  // Room for the tester naming in quotes.
  line("char tstnaming[DVS_NAME_SIZE + 3];");
  line("#endif /* DVS_DYNFLW */");
  line("");
  line("DVL_T_INT dvl_local_state = 0;");
  line("DVL_PT_CAR instance_name = (DVL_PT_CAR) 0;");
  if (mode == 1) {
    // Sized by the name, which the compiler knows.
    const std::string name = o.instance.value_or("");
    line(strf("char fixed_instance[%d] = \"%s\";", std::max<int>(kArgumentArray, int(name.size()) + 1),
              name.c_str()));
  }
  if (o.allocation == 2) {
    line("dvl_ctx = (DVL_PT_CTX) dvl_malloc(sizeof(DVL_T_CTX));");
  } else {
    line("dvl_ctx = &dvl_ctxst;");
    line("dvl_memset (dvl_ctx, 0, sizeof(DVL_T_CTX));");
  }
  line(strf("dvl_initrun ( %s );", kRun));
  const std::string trace = "dvl_ctx->dvl_ctxrun.dvl_ctx";
  if (buffer) {
    if (o.allocation == 2)
      line(strf("%sbuffertrace = (DVL_PT_CAR) dvl_malloc(sizeof(DVL_T_CAR)*(%d)) ;", trace.c_str(), o.buffer_size));
    else
      line(trace + "buffertrace = dvl_ctxbuffertracest;");
    line(strf("%sbuffersize = %d;", trace.c_str(), o.buffer_size));
    line(strf("%sbuffersizeleft = %d;", trace.c_str(), o.buffer_size));
    line(strf("%stracepriority = %d;", trace.c_str(), o.trace_level));
    line(trace + "currentline = " + trace + "buffertrace;");
    line(trace + "linetoerase = " + trace + "buffertrace;");
    line(trace + "lastline = " + trace + "buffertrace;");
  } else {
    line(trace + "tracepriority = 0;");
  }
  line(strf("dvl_set_trace_functions ( %s );", kRun));
  line(trace + "flagprobe = 0;");
  line(strf("dvl_numinstance = %d;", mode == 1 ? o.instance_number : 1));
  line("dvl_testernaming[0] = '\\0';");
  const std::string filters = o.filters.empty()
                                  ? std::string()
                                  : strf("dvl_argument_append ( lstflt, sizeof lstflt, \"%s\", \"filter list\" );",
                                         o.filters.c_str());
  if (thread) {
    line("lstflt[0] = '\\0';");
    line("if ( arg->dvl_filters )");
    gec_open_brace();
    line("dvl_argument_copy ( lstflt, sizeof lstflt, arg->dvl_filters, \"filter list\" );");
    gec_close_brace();
    if (!filters.empty())
      line(filters);
    line("");
    line("if ( arg->dvl_instance )");
    gec_open_brace();
    line("instance_name =  arg->dvl_instance;");
    gec_close_brace();
    if (mode == 1)
      line("instance_name = fixed_instance;");
    else if (mode >= 2)
      instance_number();
    line("DVL_OCCID = arg->dvl_occid;");
    line("if ( arg->dvl_riofilename )");
    gec_open_brace();
    line("rio_file_name = arg->dvl_riofilename;");
    gec_close_brace();
    tester_naming();
    initrio("rio_file_name", strf("!(dvl_numinstance == 1), %s", mode >= 2 ? "(dvl_numinstance == 1)" : "0"));
  } else {
    if (mode == 1) {
      line("instance_name = fixed_instance;");
    } else if (mode >= 2) {
      for (int i = 1; i <= 3; ++i)
        argument_scan(i, "-INSTANCE=", "-instance=", "instance_name = &(argv[%d][%d]);", false);
      instance_number();
    }
    line("DVL_OCCID = 0;");
    for (int i = 1; i <= 3; ++i)
      argument_scan(i, "-OCCID=", "-occid=", "DVL_OCCID = atoi(&argv[%d][%d]);", false);
    line("lstflt[0] = '\\0';");
    for (int i = 1; i <= 3; ++i)
      argument_scan(i, "-RIO=", "-rio=", "rio_file_name = &(argv[%d][%d]);", true);
    line("if ((rio_file_name[0] != '\\0') && (dvl_strstr (rio_file_name, \".rio\") == NULL))");
    gec_open_brace();
    line("dvl_argument_copy (argRioFileName, sizeof argRioFileName, rio_file_name, \"-RIO=\");");
    line("dvl_argument_append (argRioFileName, sizeof argRioFileName, \".rio\", \"-RIO=\");");
    line("rio_file_name = argRioFileName;");
    gec_close_brace();
    tester_naming();
    if (!filters.empty())
      line(filters);
    line("");
    initrio("rio_file_name", mode >= 2 ? "!(dvl_numinstance == 1), (dvl_numinstance == 1)" : "1, 0");
  }
  line("dvl_initctx ( dvl_ctx );");
  const SemEntry* root = cgen_root_scenario();
  if (!root)
    return;
  line("J0 = 1;");
  line("#if DVS_DYNFLW");
  gec_open_brace();
  line("dvl_argument_copy (tstnaming, sizeof tstnaming, \"\\\"\", \"tester name\");");
  line("dvl_argument_append (tstnaming, sizeof tstnaming, dvl_testernaming, \"tester name\");");
  line("dvl_argument_append (tstnaming, sizeof tstnaming, \"\\\"\", \"tester name\");");
  line("if (priv_boot_tagtlk( &(dvl_tagtsocket), instance_name, tstnaming, &(dvl_tagttimeout), "
       "&(dvl_tagtcommactivated)) )");
  gec_open_brace();
  line("priv_exit (1);");
  gec_close_brace();
  line("else");
  gec_open_brace();
  for (const ScriptFile* f : dvs_files_by_number(*o.files)) {
    line(strf("dvl_notify_tsf (%s, %d, %ldL, %ldL);", kRun, f->number, f->identity, dvs_trace_check_number(o, *f)));
    line(strf("/* To_spv: %d -> (%ld,%d) - %s -*/", f->number, f->size, int(f->crc), f->name.c_str()));
  }
  gec_close_brace();
  gec_close_brace();
  line(strf("dvl_declare_ni_tsf (%s, %d);", kRun, root->file_number));
  line("#endif /* DVS_DYNFLW */");
  line("");
  const int c = root->descriptor->closing_number, n = root->number;
  line(strf("dvl_startchronomarkloop ( %s, %d, %d , %d, J0, \"\", 0, 0);", kRun, c, n, 0));
  line(strf("dvl_local_state = dvl_S%d (dvl_ctx);", n));
  line(strf("dvl_stopchronomarkloop ( %s, dvl_local_state, %d, %d, J0, \"\", 0, 0);", kRun, c, 0));
  if (buffer)
    line(strf("dvl_flush_circular_buffer (%s, K_TRACECTX_MAX_PRIORITY);", kRun));
  line(strf("dvl_end (%s);", kRun));
  line("#if DVS_DYNFLW");
  line(strf("dvl_endoftester_tagtlk ( %s );", kRun));
  line("priv_close_tagtlk ( &(dvl_tagtsocket) );");
  line("#endif /* DVS_DYNFLW */");
  line("");
  if (o.allocation == 2) {
    if (buffer)
      line("dvl_free( (DVL_PT_VOID) dvl_ctx->dvl_ctxrun.dvl_ctxbuffertrace );");
    line("dvl_free((DVL_PT_VOID) dvl_ctx);");
  }
  if (thread) {
    line("dvl_thr_exit ((dvl_local_state != 0));");
  } else {
    line("priv_exit ((dvl_local_state != 0));");
    line("return ( 0 );");
  }
  gec_close_brace();
}

}  // namespace

void cgenc_index_members()
{
  for (const char letter : {'I', 'J'}) {
    std::string members;
    for (int i = 0; i <= 20; ++i)
      members += strf("%sdvl_ctx%c%d", i ? "," : "", letter, i);
    line("DVL_T_INT " + members + ";");
  }
}

void cgenc_selector_member(const SemEntry* type)
{
  const std::string selectors = cgen_selector_declaration(type);
  if (selectors.empty())
    return;
  // The selector structure, under the context's name for it.
  const std::size_t named = selectors.rfind("DVL_" + type->name);
  line(named == std::string::npos ? selectors
                                  : selectors.substr(0, named) + "dvl_ctxsel_" + type->name +
                                        selectors.substr(named + 4 + type->name.size()));
}

void cgenc_shared_macros()
{
  define("dvl_flagrt", "(dvl_ctx->dvl_ctxflagrt)");
  // The index and repeat variables of the checks and scenario loops.
  for (const char letter : {'I', 'J'})
    for (int i = 0; i <= 20; ++i)
      define(strf("%c%d", letter, i), strf("(dvl_ctx->dvl_ctx%c%d)", letter, i));
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE && !cgen_selector_declaration(e).empty())
      define(strf("DVL_%s", e->name.c_str()), strf("(dvl_ctx->dvl_ctxsel_%s)", e->name.c_str()));
  });
}

void cgenc_release_bound_names() { release_bound_names(); }

void cgenc_generate(const DvsWriterOptions& o, const SemModel& model)
{
  g_cgen = CgenState();
  g_cgen.o = &o;
  g_cgen.root = model.root;
  g_cgen.line_filter = c_line;
  g_handlers.clear();
  g_references.clear();
  g_bound.clear();
  cgen_each(model.root, [](SemEntry* e) {
    if ((e->kind == SE_CALLBACK || e->kind == SE_PROCSEND) && e->descriptor && e->descriptor->used)
      g_handlers.insert("dvl_" + e->name);
  });
  if (o.probe_kind != 0) {
    gec_open_output(o.source_path);
    prologue();
    cgenc_probe_output();
    gec_close_output();
    g_cgen.line_filter = nullptr;
    return;
  }
  // First pass, no output open: the heads of the functions.
  g_prototypes.clear();
  g_gathering = true;
  gec_close_output();
  functions();
  g_gathering = false;

  gec_open_output(o.source_path);
  prologue();
  line("#undef TIME");
  line("#define TIME(x) 0");
  native_lines();
  if (o.not_shared)
    for (const BridgeStaticVariable& v : cgen_unshared_variables())
      define(v.name, "(dvl_ctx->dvl_ctx" + v.name + ")");
  define("DVL_K_MAX_COMT", std::to_string(count_kind(SE_COMMTYPE) + 1));
  define("DVL_K_MAX_CHAN", std::to_string(count_kind(SE_CHANNEL) + 1));
  define("DVL_K_MAX_MSGT", std::to_string(count_kind(SE_MESSAGE_TYPE)));
  message_type_declarations();
  context_macros();
  context_type();
  initialisers();
  line("");
  for (const std::string& p : g_prototypes)
    line(p);
  line("");
  functions();
  release_bound_names();
  entry_function();
  gec_close_output();
  g_cgen.line_filter = nullptr;
}

CompanionAge cgenc_companion_age(const std::string& fctri, const std::vector<std::string>& interface_files)
{
  struct stat own {};
  if (::stat(fctri.c_str(), &own) != 0) {
    if (errno == ENOENT)
      return CompanionAge::missing;
    // Said, and the file left as it is.
    cst_fatal_call(QStringLiteral("stat"));
    return CompanionAge::current;
  }
  for (const std::string& interface : interface_files) {
    struct stat other {};
    if (::stat(interface.c_str(), &other) != 0)
      return CompanionAge::missing;
    if (other.st_mtim.tv_sec > own.st_mtim.tv_sec ||
        (other.st_mtim.tv_sec == own.st_mtim.tv_sec && other.st_mtim.tv_nsec > own.st_mtim.tv_nsec))
      return CompanionAge::outdated;
  }
  return CompanionAge::current;
}

namespace {

void write_companion(const std::string& path, const std::string& text)
{
  DvsOutputFile out(path);
  out.write(text);
  out.commit();
}

std::string companion_head()
{
  return "#include \"ccst.h\"\n#include \"dravo_c.h\"\n\n";
}

}  // namespace

void cgenc_companions(const DvsWriterOptions& o, const SemModel& model)
{
  const std::string directory = path_directory(o.source_path);
  std::string source = o.source_path;
  const std::string extension = path_split_ext(source);
  const std::string suffix = extension.empty() ? std::string() : "." + extension;
  const std::string fctri = directory + "fctri_c" + suffix;
  const std::string fctfc = directory + "fctfc_c" + suffix;
  const std::string header = directory + "dravo_c.h";

  std::vector<const SemEntry*> types;
  cgen_each(model.root, [&](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE)
      types.push_back(e);
  });
  std::string h;
  for (const std::string& interface : o.interface_files)
    h += "#include \"" + interface + "\"\n";
  h += "typedef int T_ENTIER;\n#define CONST\n#define PP(ARGS) ()\n#define DP(ARGS) ARGS\n"
       "#define SP ;\n#define EP ;\n#define BP\n#define VOID\n";
  for (const SemEntry* t : types)
    h += strf("void %s%s PP ((%s *current,T_ENTIER id));\n\n", t->name.c_str(), "_Init", t->name.c_str());

  switch (cgenc_companion_age(fctri, o.interface_files)) {
    case CompanionAge::missing: {
      dvs_report(MSG_WARNING, "NEWFFCTRI", "", "");
      std::string text = companion_head();
      for (const SemEntry* t : types) {
        text += strf("void %s%s DP ((current,id)) BP\n", t->name.c_str(), "_Init");
        text += strf("   %s *current SP %s\n", t->name.c_str(), "/* structure to initialize */");
        text += strf("   T_ENTIER id EP %s\n", "/* id of connection */");
        text += "{\n /* call to the read event function */\n}\n";
      }
      write_companion(fctri, text);
      break;
    }
    case CompanionAge::outdated: dvs_report(MSG_WARNING, "OLDFFCTRI", "", ""); break;
    case CompanionAge::current: break;
  }
  write_companion(fctfc, companion_head());
  write_companion(header, h);
}

namespace {

const DvsWriterOptions& run_options(const DvsGeneration& g)
{
  static DvsWriterOptions options;
  static bool made = false;
  if (!made) {
    options = dvs_writer_options(g, "DVS_C");
    made = true;
  }
  return options;
}

void write_description(const DvsGeneration& g, void (*log)(const char*, const std::string&))
{
  const DvsWriterOptions& o = run_options(g);
  log("TDC", o.description_path);
  if (o.probe_kind)
    log("_H_", o.probe_header_path);
  tdc_generate(o, *g.model);
}

void write_static_trace(const DvsGeneration& g, void (*log)(const char*, const std::string&))
{
  const DvsWriterOptions& o = run_options(g);
  log("TSF", o.static_trace_path);
  tsf_generate(o, *g.model);
}

void write_source(const DvsGeneration& g, void (*log)(const char*, const std::string&))
{
  const DvsWriterOptions& o = run_options(g);
  log("SRC", o.source_path);
  cgenc_generate(o, *g.model);
  if (g.usage_flags == PTS_USES_TRIGGER)
    cgenc_companions(o, *g.model);
}

const DvsGenerator k_c_generator{write_description, write_static_trace, write_source, "c"};

}  // namespace

const DvsGenerator* dvs_c_generator() { return &k_c_generator; }
