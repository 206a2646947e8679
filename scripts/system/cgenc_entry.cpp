// The entry function of a C tester: main (or the -THREAD routine) that sets
// the context and its trace up, reads the tester's arguments into arrays
// it bounds, connects to the agent under DVS_DYNFLW, opens the result file
// and runs the root scenario.
#include "scripts/system/cgenc_internal.h"

#include "scripts/system/cgen_internal.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kRun[] = "&(dvl_ctx->dvl_ctxrun)";
// The arrays of the entry function filled from the tester's arguments.
constexpr int kArgumentArray = 255;

const DvsWriterOptions& options() { return *g_cgen.o; }
void line(const std::string& text) { gec_emit_line(text); }
bool any_of_kind(int kind) { return cgenc_count_kind(kind) > 0; }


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
  // An instance the script does not declare stays at -1: the runtime refuses it.
  line("dvl_numinstance = -1;");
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

}  // namespace

void cgenc_entry_function()
{
  const DvsWriterOptions& o = options();
  const bool thread = o.entry_name != "<main>";
  const int mode = o.instance_mode;
  const bool buffer = cgen_has_trace_buffer();
  line("");
  if (thread) {
    if (any_of_kind(SE_DECLARE_INSTANCE)) {
      std::string names;
      cgen_each(g_cgen.root, [&](SemEntry* e) {
        if (e->kind == SE_DECLARE_INSTANCE)
          names += (names.empty() ? "" : ",") + std::string("\"") + e->name + "\"";
      });
      line(strf("char * %s_Table[] = {", o.entry_name.c_str()) + names + "};");
      line(strf("int %s_TableLen = %d;", o.entry_name.c_str(), cgenc_count_kind(SE_DECLARE_INSTANCE)));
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
  // An instance is numbered by its place among the declared ones, the first 2.
  line(strf("dvl_numinstance = %d;", mode == 1 ? o.instance_number + 1 : 1));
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

