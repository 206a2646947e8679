// The probe source and the second part of the probe header that dvspreproC
// writes with -PROBE instead of a tester: the context of a probe, the dump
// functions of the recorded message types, the union selectors, the probe
// functions (DEFAULT) or the replay of a user's probe layer (CUSTOM) and
// the decoder that replays each record into the probe's result file.
#include "scripts/system/cgenc_internal.h"

#include "scripts/system/cgen_internal.h"

namespace {

constexpr char kRun[] = "&(dvl_ctx->dvl_ctxrun)";

void header(const std::string& text) { probe_header_append(text); }
void line(const std::string& text) { gec_emit_line(text); }
void open() { gec_open_brace(); }
void close() { gec_close_brace(); }

void context_structure()
{
  line("struct DVL_T_CTX");
  open();
  line("DVL_T_RUNCTX dvl_ctxrun;");
  line("DVL_T_INT dvl_ctxflagrt;");
  cgenc_index_members();
  cgen_each(g_cgen.root, [](SemEntry* t) {
    if (t->kind == SE_MESSAGE_TYPE)
      cgenc_selector_member(t);
  });
  close();
  line(";");
}

// The selector functions: the selector paths were gathered by the dump functions.
void selectors()
{
  line("void dvl_set_selector DVL_DP ((dvl_ctx,dvl_code,dvl_value)) DVL_BP ");
  line("DVL_PT_CTX dvl_ctx DVL_SP");
  line("DVL_T_UINT dvl_code DVL_SP ");
  line(" DVL_T_UINT dvl_value DVL_EP");
  open();
  line("switch(dvl_code)");
  open();
  int k = 0;
  for (const std::string& path : g_cgen.selectors) {
    std::string id = path;
    for (char& ch : id)
      if (ch == '.')
        ch = '_';
    header(strf("#define %s %d+DVL_TDC_LAST_ID\n", id.c_str(), ++k));
    line(strf("case (%s):", id.c_str()));
    line(path + "=dvl_value;");
    line("break;");
  }
  line("default:");
  line("break;");
  close();
  close();
  line("void dvl_init_selector DVL_DP ((dvl_ctx)) DVL_BP ");
  line("DVL_PT_CTX dvl_ctx DVL_EP");
  open();
  line("(void) dvl_ctx;");
  for (const std::string& path : g_cgen.selectors)
    line(path + "=0;");
  close();
}

void default_probe_functions()
{
  line("DVL_PT_CTX dvl_create_probe DVL_DP ((path,instance,p1)) DVL_BP");
  line("DVL_PT_CAR path DVL_SP");
  line("DVL_PT_CAR instance DVL_SP");
  line("DVL_T_INT p1 DVL_EP");
  open();
  // The result file's name is as long as it needs; a probe beyond the table is refused.
  line("DVL_PT_CAR name;");
  line("static int i_ctx=0;");
  line("DVL_PT_CTX dvl_ctx;");
  line("(void) p1;");
  line("if (i_ctx >= NB_INSTANCES)");
  open();
  line("dvl_probe_refused(instance, NB_INSTANCES);");
  line("return (DVL_PT_CTX)0;");
  close();
  line("dvl_ctx=tab_global_ctx+i_ctx++;");
  line("name = (DVL_PT_CAR) dvl_malloc(strlen(path)+strlen(instance)+sizeof(\".rio\"));");
  line("dvl_sprintf(name,\"%s%s.rio\",path,instance);");
  line("dvl_strt_probe(dvl_ctx,name,instance);");
  line("dvl_free(name);");
  line("return dvl_ctx;");
  close();
  line("void dvl_write_probe DVL_DP ((ctx,code,key,msg,lenmsg)) DVL_BP");
  line("DVL_PT_CTX ctx DVL_SP");
  line("DVL_T_UINT code DVL_SP");
  line("DVL_T_UINT key DVL_SP");
  line("void *msg DVL_SP");
  line("DVL_T_UINT lenmsg DVL_EP");
  open();
  line("(void) lenmsg;");
  line("if (ctx)");
  line("dvl_decode(ctx,code,key,msg);");
  close();
}

void start_stop(bool custom)
{
  line("void dvl_strt_probe DVL_DP ((dvl_ctx,rioFilename,codeName)) DVL_BP");
  line("DVL_PT_CTX dvl_ctx DVL_SP");
  line("DVL_PT_CAR rioFilename DVL_SP");
  line("DVL_PT_CAR codeName DVL_EP");
  open();
  // The run context starts afresh; the date a replay set is kept.
  line("DVL_T_DATE dvl_usrdate = dvl_ctx->dvl_ctxrun.dvl_ctxusrdate;");
  line("dvl_initrun ( &(dvl_ctx->dvl_ctxrun) );");
  line("dvl_ctx->dvl_ctxrun.dvl_ctxusrdate = dvl_usrdate;");
  line("dvl_ctx->dvl_ctxrun.dvl_ctxtracepriority = 0;");
  line(custom ? "dvl_ctx->dvl_ctxrun.dvl_ctxflagprobe=1;" : "dvl_ctx->dvl_ctxrun.dvl_ctxflagprobe=0;");
  line("dvl_set_trace_functions ( &(dvl_ctx->dvl_ctxrun) );");
  line("dvl_ctx->dvl_ctxrun.dvl_ctxoccid=0;");
  line("dvl_ctx->dvl_ctxrun.dvl_logdate=(DVL_T_ULONG)0;");
  line("dvl_initrio ( &(dvl_ctx->dvl_ctxrun),rioFilename ,0, 1, 0, codeName, 0,DVL_TDC_gen,\"\");");
  line("dvl_startchronomarkloop ( &(dvl_ctx->dvl_ctxrun),DVL_TDC_Epts, DVL_TDC_Spts , 0, 1,\"\",0,0);");
  line("dvl_startchronomarkloop ( &(dvl_ctx->dvl_ctxrun),DVL_TDC_Escn, DVL_TDC_Sscn ,1, 1,\"\",0,0);");
  close();
  line("void dvl_stop_probe DVL_DP ((dvl_ctx)) DVL_BP");
  line("DVL_PT_CTX dvl_ctx DVL_EP");
  open();
  line("if (!dvl_ctx)");
  line("return;");
  line("dvl_stopchronomarkloop (&(dvl_ctx->dvl_ctxrun),0,DVL_TDC_Escn,1,1,\"\",0,0);");
  line("dvl_stopchronomarkloop (&(dvl_ctx->dvl_ctxrun),0, DVL_TDC_Epts, 0, 1,\"\",0,0);");
  line("dvl_end (&(dvl_ctx->dvl_ctxrun));");
  close();
}

void decoder(bool custom)
{
  const std::vector<const SemEntry*> replayed = cgen_probe_replayed();
  if (custom) {
    line("void dvl_decode DVL_DP ((dvl_ctx,dvl_time,dvl_code,dvl_key,dvl_msg)) DVL_BP");
    line("DVL_PT_CTX dvl_ctx DVL_SP");
    line("DVL_T_DATE dvl_time DVL_SP ");
  } else {
    line("void dvl_decode DVL_DP ((dvl_ctx,dvl_code,dvl_key,dvl_msg)) DVL_BP");
    line("DVL_PT_CTX dvl_ctx DVL_SP");
  }
  line("DVL_T_UINT dvl_code DVL_SP ");
  line("DVL_T_UINT dvl_key DVL_SP");
  line("void *dvl_msg DVL_EP");
  open();
  line("DVL_T_INT eevt=0,defmsg=0;");
  line("(void) dvl_key;");
  line("if (dvl_code > DVL_TDC_LAST_ID)");
  line("dvl_set_selector(dvl_ctx,dvl_code,*((DVL_PT_UINT) dvl_msg));");
  line("else");
  open();
  if (custom)
    line("dvl_set_time(dvl_ctx,dvl_time);");
  line("if (dvl_code <= DVL_TDC_LAST_SEND)");
  line("dvl_send(&(dvl_ctx->dvl_ctxrun),dvl_code,\"\");");
  line("else");
  open();
  line("dvl_waittil(&(dvl_ctx->dvl_ctxrun),dvl_code);");
  line("switch(dvl_code)");
  open();
  for (const SemEntry* e : replayed) {
    if (e->kind != SE_WAITTIL)
      continue;
    std::string m, c, t;
    cgen_probe_names(e, m, c, t);
    line(strf("case DVL_TDC_RECV_%s_%s:", m.c_str(), c.c_str()));
    line(strf("eevt=DVL_TDC_EEVT_%s;", t.c_str()));
    line(strf("defmsg=DVL_TDC_DEFM_%s;", m.c_str()));
    line(strf("dvl_evt(&(dvl_ctx->dvl_ctxrun),DVL_TDC_EVT_%s,DVL_TDC_CH_%s,0,\" \");", t.c_str(), c.c_str()));
    line("break;");
  }
  line("default:");
  line("break;");
  close();
  close();
  line("switch(dvl_code)");
  open();
  for (const CgenDumpGroup& group : cgen_probe_dump_groups(replayed)) {
    for (const std::string& label : group.labels)
      line(label);
    line(strf("dvl_%s_dump_msg(dvl_ctx,(%s *)dvl_msg);", group.type.c_str(), group.type.c_str()));
    line("break;");
  }
  line("default:");
  line("break;");
  close();
  line("if (dvl_code <= DVL_TDC_LAST_SEND)");
  line("dvl_end_send(&(dvl_ctx->dvl_ctxrun),0,dvl_code+DVL_TDC_END_SEND);");
  line("else");
  open();
  line("dvl_endevt(&(dvl_ctx->dvl_ctxrun),eevt);");
  line("dvl_def_msg(&(dvl_ctx->dvl_ctxrun),defmsg);");
  line("dvl_endwaittil(&(dvl_ctx->dvl_ctxrun), 0, dvl_code+DVL_TDC_END_RECV,\"\");");
  close();
  close();
  close();
}

void custom_replay()
{
  line("void dvl_dump_inst DVL_DP ((prb_ctx, path,riofile,instName,other)) DVL_BP");
  line("DVL_CTX_PRB prb_ctx DVL_SP");
  line("DVL_PT_CAR path DVL_SP");
  line("DVL_PT_CAR riofile DVL_SP");
  line("DVL_PT_CAR instName DVL_SP");
  line("DVL_T_UINT other DVL_EP");
  open();
  line("struct DVL_T_CTX dvl_ctx;");
  line("DVL_T_DATE time;");
  line("DVL_T_UINT code,key;");
  line("void *msg;");
  line("dvl_memset(&dvl_ctx,0,sizeof dvl_ctx);");
  line("prb_ctx=dvl_open_probe(prb_ctx,path,riofile,instName,other);");
  line("dvl_init_selector(&dvl_ctx);");
  line("if(dvl_read_probe(prb_ctx,&time,&code,&key,&msg))");
  open();
  line("dvl_set_time((&dvl_ctx),time);");
  line("dvl_strt_probe(&dvl_ctx,riofile,instName);");
  line("do");
  open();
  line("dvl_decode(&dvl_ctx,time,code,key,msg);");
  close();
  line("while(dvl_read_probe(prb_ctx,&time,&code,&key,&msg));");
  line("dvl_stop_probe(&dvl_ctx);");
  close();
  line("dvl_close_probe(prb_ctx);");
  close();
}

}  // namespace

void cgenc_probe_output()
{
  const DvsWriterOptions& o = *g_cgen.o;
  const bool custom = o.probe_kind == 2;
  line("#include \"" + o.probe_header_path + "\"");
  header("#ifdef USE_DVS\n#undef USE_DVS\n#endif\n#define USE_DVS 1\n#include \"TP.h\"\n");
  if (custom) {
    header("#include \"probecst.h\"\n");
    line("");
    line("typedef struct DVL_T_CTX *DVL_PT_CTX;");
    line("#define dvl_set_time(dvl_ctx,time) "
         "dvl_memcpy(&(dvl_ctx->dvl_ctxrun.dvl_ctxusrdate),&time,sizeof(DVL_T_DATE))");
  } else {
    header("\ntypedef struct DVL_T_CTX *DVL_PT_CTX;\n");
    header("\n#define DVL_CTX_PRB DVL_PT_CTX\n");
    header("\n#include \"dvldeclar.h\"\n");
  }
  cgen_probe_macros(custom);
  if (custom) {
    header("\nextern void dvl_dump_all_inst (void);\n");
    header("\nextern void dvl_dump_inst (DVL_CTX_PRB prb_ctx,DVL_PT_CAR path,DVL_PT_CAR riofile,DVL_PT_CAR "
           "instName,DVL_T_UINT other); \n");
  } else {
    header("\nextern DVL_PT_CTX dvl_create_probe (DVL_PT_CAR path,DVL_PT_CAR instance,DVL_T_INT p1);\n");
    header("\nextern void dvl_write_probe(DVL_PT_CTX ctx,unsigned int code, unsigned int key, void *msg, "
           "unsigned int lenmsg);\n");
    header("\nextern void dvl_stop_probe (DVL_PT_CTX dvl_ctx);\n");
    header("\nextern void dvl_set_selector (DVL_PT_CTX dvl_ctx,DVL_T_UINT dvl_code,DVL_T_UINT dvl_value);\n");
  }
  cgenc_shared_macros();
  context_structure();
  if (custom) {
    line("void dvl_decode DVL_PP ((DVL_PT_CTX dvl_ctx,DVL_T_DATE time,DVL_T_UINT code,DVL_T_UINT dvl_key,void *msg));");
  } else {
    line("struct DVL_T_CTX tab_global_ctx[NB_INSTANCES];");
    line("dvl_declar;");
    line("void dvl_decode DVL_PP ((DVL_PT_CTX dvl_ctx,DVL_T_UINT code,DVL_T_UINT dvl_key,void *msg));");
  }
  line("void dvl_strt_probe DVL_PP ((DVL_PT_CTX dvl_ctx,DVL_PT_CAR rioFilename,DVL_PT_CAR codeName));");
  line("void dvl_init_selector DVL_PP ((DVL_PT_CTX dvl_ctx));");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE)
      cgen_dump_function(e);
  });
  cgenc_release_bound_names();
  selectors();
  if (!custom)
    default_probe_functions();
  start_stop(custom);
  decoder(custom);
  if (custom)
    custom_replay();
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_HASH_LINE)
      line(e->name);
  });
  header("\n#endif\n");
  probe_header_commit();
}
