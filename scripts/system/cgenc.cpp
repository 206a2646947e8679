// The C virtual tester: the statement code is the shared generator's,
// turned into C line by line (the runtime object's calls become calls that
// take the run context "&(dvl_ctx->dvl_ctxrun)" first, the tester class's
// functions become static functions of the context pointer with heads that
// K&R and ANSI compilers read); the file around it (prologue, context
// structure, its macros, initialisers and the entry function) is written
// here.
#include "scripts/system/cgenc.h"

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

namespace {

constexpr char kRun[] = "&(dvl_ctx->dvl_ctxrun)";

const DvsWriterOptions& options() { return *g_cgen.o; }
bool has_buffer() { return cgen_has_trace_buffer(); }
void line(const std::string& text) { gec_emit_line(text); }
void define(const std::string& name, const std::string& value) { gec_emit_define(name, value); }
bool any_of_kind(int kind) { return cgenc_count_kind(kind) > 0; }
int count_kind(int kind) { return cgenc_count_kind(kind); }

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
    const bool starts = at == 0 || !cgenc_ident_char(d[at - 1]);
    const bool ends = at + v.name.size() >= d.size() || !cgenc_ident_char(d[at + v.name.size()]);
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

int cgenc_count_kind(int kind)
{
  int n = 0;
  cgen_each(g_cgen.root, [&](SemEntry* e) { n += e->kind == kind; });
  return n;
}

void cgenc_generate(const DvsWriterOptions& o, const SemModel& model)
{
  g_cgen = CgenState();
  g_cgen.o = &o;
  g_cgen.root = model.root;
  g_cgen.line_filter = cgenc_line;
  cgenc_lines_begin(model);
  if (o.probe_kind != 0) {
    gec_open_output(o.source_path);
    prologue();
    cgenc_probe_output();
    gec_close_output();
    g_cgen.line_filter = nullptr;
    return;
  }
  // First pass, no output open: the heads of the functions.
  cgenc_set_gathering(true);
  gec_close_output();
  functions();
  cgenc_set_gathering(false);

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
  for (const std::string& p : cgenc_prototypes())
    line(p);
  line("");
  functions();
  cgenc_release_bound_names();
  cgenc_entry_function();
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
  dvs_write_description(run_options(g), *g.model, log);
}

void write_static_trace(const DvsGeneration& g, void (*log)(const char*, const std::string&))
{
  dvs_write_static_trace(run_options(g), *g.model, log);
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

