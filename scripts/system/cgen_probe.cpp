// The probe library written instead of a tester with -PROBE: the second
// pass of the probe header (runtime include, trace macros, declarations)
// and the probe functions that replay what the system under test recorded
// through the same runtime as a tester.
#include "scripts/system/cgen_internal.h"

#include "scripts/system/messages.h"

namespace {

constexpr char kCtx[] = "dvl_ctx->dvl_dravo.dvl_runtime.dvl_";

void header(const std::string& text) { probe_header_append(text); }

std::string index_line()
{
  std::string out = "DVL_T_INT ";
  for (int i = 0; i < 20; ++i)
    out += strf("I%d,", i);
  return out + "I20;";
}

}  // namespace

std::vector<const SemEntry*> cgen_probe_replayed()
{
  std::vector<const SemEntry*> out;
  const SemEntry* root = nullptr;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (!root && e->kind == SE_SCENARIO)
      root = e;
  });
  const SemEntry* first = nullptr;
  if (root)
    cgen_each(root->descriptor->subscope, [&](SemEntry* e) {
      if (!first && e->kind == SE_SCENARIO)
        first = e;
    });
  const SemScope* scope = first ? first->descriptor->subscope : root ? root->descriptor->subscope : nullptr;
  cgen_each(scope, [&](SemEntry* e) {
    if ((e->kind == SE_SEND && e->descriptor->message && e->descriptor->channel) ||
        (e->kind == SE_WAITTIL && e->descriptor->bindings && e->descriptor->bindings->first))
      out.push_back(e);
  });
  return out;
}

void cgen_probe_names(const SemEntry* e, std::string& message, std::string& channel, std::string& type)
{
  const SemDescriptor* d = e->descriptor;
  const SemEntry* m = d->message;
  const SemEntry* c = d->channel;
  if (e->kind == SE_WAITTIL) {
    m = d->bindings->first->descriptor->message;
    c = d->bindings->first->descriptor->channel;
  }
  message = m->name;
  channel = c->name;
  type = m->descriptor->message_type->name;
}

std::vector<CgenDumpGroup> cgen_probe_dump_groups(const std::vector<const SemEntry*>& replayed)
{
  std::vector<CgenDumpGroup> groups;
  std::vector<bool> done(replayed.size(), false);
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    if (done[i])
      continue;
    CgenDumpGroup group;
    std::string m, c;
    cgen_probe_names(replayed[i], m, c, group.type);
    for (std::size_t j = i; j < replayed.size(); ++j) {
      std::string m2, c2, t2;
      cgen_probe_names(replayed[j], m2, c2, t2);
      if (done[j] || t2 != group.type)
        continue;
      done[j] = true;
      group.labels.push_back(strf(replayed[j]->kind == SE_SEND ? "case DVL_TDC_SEND_%s_%s:" : "case DVL_TDC_RECV_%s_%s:",
                                  m2.c_str(), c2.c_str()));
    }
    groups.push_back(group);
  }
  return groups;
}

void cgen_probe_macros(bool custom)
{
  header("#define dravo_concat(a,b) a##b\n");
  header("#define dravo_concat_3(a,b,c) a##b##c\n");
  header("#define dravo_concat_4(a,b,c,d) a##b##c##d\n");
  header("#define dravo_concat_6(a,b,c,d,e,f) a##b##c##d##e##f\n");
  header("\n/************* Definition of macros for dumping messages *********/ \n");
  header("#define dvl_start_trace(ctx,path,instance,p1) ctx=dvl_create_probe(path,#instance,p1)\n");
  header(custom ? "#define dvl_end_trace(ctx) dvl_end_probe(ctx)\n" : "#define dvl_end_trace(ctx) dvl_stop_probe(ctx)\n");
  // The step identifiers are named by message and channel (DVL_TDC_SEND_<message>_<channel>).
  header("#define dvl_send_trace(ctx,dist,msg,type,reportmsgname) "
         "dvl_write_probe(ctx,dravo_concat_4(DVL_TDC_SEND_,reportmsgname,_,dist),0,msg,sizeof(type))\n");
  header("#define dvl_recv_trace(ctx,dist,msg,type,reportmsgname) "
         "dvl_write_probe(ctx,dravo_concat_4(DVL_TDC_RECV_,reportmsgname,_,dist),0,msg,sizeof(type))\n");
  header("#define dvl_format_trace(file_format) \n");
  header(custom ? "#define dvl_select_trace(ctx,code,value) dvl_write_key(ctx,code,value)\n"
                : "#define dvl_select_trace(ctx,code,value) dvl_set_selector(ctx,code,value)\n");
  header(custom ? "#define dvl_dump_trace() dvl_dump_all_inst()\n" : "#define dvl_dump_trace() \n");
  header("\n/************* Enf of macros definition *********/ \n");
}

namespace {

void probe_class(bool custom)
{
  cgen_line("class DRAVO");
  cgen_open();
  cgen_line("public:");
  cgen_line("DVL_C_RUNTIME dvl_runtime;");
  cgen_each(g_cgen.root, [](SemEntry* t) {
    if (t->kind != SE_MESSAGE_TYPE)
      return;
    cgen_line(strf("void dvl_%s_dump_msg (%s &dvl_msgrcv);", t->name.c_str(), t->name.c_str()));
    const std::string selectors =
        t->descriptor->declaration.empty() ? cgen_selector_declaration(t) : t->descriptor->declaration;
    if (!selectors.empty())
      cgen_line(selectors);
  });
  cgen_line(index_line());
  cgen_close();
  cgen_line(";");
  cgen_line("struct DVL_T_CTX");
  cgen_open();
  cgen_line("DRAVO dvl_dravo;\n");
  cgen_close();
  cgen_line(";");
  if (custom) {
    cgen_line("\nvoid dvl_decode (DVL_PT_CTX dvl_ctx,DVL_T_DATE time,DVL_T_UINT code,DVL_T_UINT dvl_key,void *msg);\n");
  } else {
    cgen_line("DVL_T_CTX tab_global_ctx[NB_INSTANCES];");
    cgen_line("dvl_declar;");
    cgen_line("\nvoid dvl_decode (DVL_PT_CTX dvl_ctx,DVL_T_UINT code,DVL_T_UINT dvl_key,void *msg);\n");
  }
  cgen_line("void dvl_strt_probe (DVL_PT_CTX dvl_ctx,DVL_PT_CAR rioFilename,DVL_PT_CAR codeName);");
}

// The selectors are members of the tester class, where the dump functions read them.
void selectors()
{
  const std::string s = "dvl_ctx->dvl_dravo.";
  cgen_line("void dvl_set_selector (DVL_PT_CTX dvl_ctx,DVL_T_UINT dvl_code,DVL_T_UINT dvl_value)");
  cgen_open();
  cgen_line("switch(dvl_code)");
  cgen_open();
  int k = 0;
  for (const std::string& path : g_cgen.selectors) {
    std::string id = path;
    for (char& ch : id)
      if (ch == '.')
        ch = '_';
    header(strf("#define %s %d+DVL_TDC_LAST_ID\n", id.c_str(), ++k));
    cgen_line(strf("case (%s):", id.c_str()));
    cgen_line(s + path + "=dvl_value;");
    cgen_line("break;");
  }
  cgen_close();
  cgen_close();
  cgen_line("void dvl_init_selector (DVL_PT_CTX dvl_ctx) ");
  cgen_open();
  for (const std::string& path : g_cgen.selectors)
    cgen_line(s + path + "=0;");
  cgen_close();
}

void default_probe_functions()
{
  cgen_line("DVL_PT_CTX dvl_create_probe (DVL_PT_CAR path,DVL_PT_CAR instance,DVL_T_INT p1)");
  cgen_open();
  cgen_line("char name[100];");
  cgen_line("static int i_ctx=0;");
  // A probe beyond the table is refused: the system under test gets no context.
  cgen_line("if (i_ctx >= NB_INSTANCES)");
  cgen_open();
  cgen_line("dvl_probe_refused(instance, NB_INSTANCES);");
  cgen_line("return (DVL_PT_CTX)0;");
  cgen_close();
  cgen_line("DVL_PT_CTX dvl_ctx=tab_global_ctx+i_ctx++;");
  cgen_line("dvl_sprintf(name,\"%s%s.rio\",path,instance);");
  cgen_line("dvl_strt_probe(dvl_ctx,name,instance);");
  cgen_line("return dvl_ctx;");
  cgen_close();
  cgen_line("void dvl_write_probe (DVL_PT_CTX ctx,DVL_T_UINT code,DVL_T_UINT key, void *msg,DVL_T_UINT lenmsg)");
  cgen_open();
  cgen_line("if (ctx)");
  cgen_line("dvl_decode(ctx,code,key,msg);");
  cgen_close();
}

void start_stop(bool custom)
{
  const std::string s = kCtx;
  cgen_line("void dvl_strt_probe (DVL_PT_CTX dvl_ctx,DVL_PT_CAR rioFilename,DVL_PT_CAR codeName)");
  cgen_open();
  cgen_line(s + "ctxtracepriority = 0;");
  cgen_line(s + (custom ? "ctxflagprobe=1;" : "ctxflagprobe=0;"));
  cgen_line(s + "set_occid(0,(char **)0,0);");
  cgen_line(s + "logdate=(DVL_T_ULONG)0;");
  cgen_line(s + "set_trace_functions ();");
  cgen_line(s + "set_riofilename(0,(char **)0,rioFilename);");
  cgen_line(s + "set_instancevalid(1);");
  cgen_line(s + "set_instancename(0,(char **)0,codeName);");
  cgen_line(s + "set_lstflt(0,(char **)0,\"\");");
  cgen_line(s + "initrio (DVL_TDC_gen,\"\");");
  cgen_line(s + "startchronomarkloop (DVL_TDC_Epts, DVL_TDC_Spts , 0, 1,\"\",0,0);");
  cgen_line(s + "startchronomarkloop (DVL_TDC_Escn, DVL_TDC_Sscn ,1, 1,\"\",0,0);");
  cgen_close();
  cgen_line("void dvl_stop_probe (DVL_PT_CTX  dvl_ctx)");
  cgen_open();
  cgen_line("if (!dvl_ctx)");
  cgen_line("return;");
  cgen_line(s + "stopchronomarkloop (0,DVL_TDC_Escn,1,1,\"\",0,0);");
  cgen_line(s + "stopchronomarkloop (0, DVL_TDC_Epts, 0, 1,\"\",0,0);");
  cgen_line(s + "end ();");
  cgen_close();
}

void decoder(bool custom)
{
  const std::string s = kCtx;
  const std::vector<const SemEntry*> replayed = cgen_probe_replayed();
  if (custom)
    cgen_line("void dvl_decode (DVL_PT_CTX dvl_ctx,DVL_T_DATE dvl_time,DVL_T_UINT dvl_code,DVL_T_UINT "
              "dvl_key,void * dvl_msg)");
  else
    cgen_line("void dvl_decode (DVL_PT_CTX dvl_ctx,DVL_T_UINT dvl_code,DVL_T_UINT dvl_key,void * dvl_msg)");
  cgen_open();
  cgen_line("DVL_T_INT eevt,defmsg;");
  cgen_line("if (dvl_code > DVL_TDC_LAST_ID)");
  cgen_line("dvl_set_selector(dvl_ctx,dvl_code,*((DVL_PT_UINT) dvl_msg));");
  cgen_line("else");
  cgen_open();
  if (custom)
    cgen_line("dvl_set_time(dvl_ctx,dvl_time);");
  cgen_line("if (dvl_code <= DVL_TDC_LAST_SEND)");
  cgen_line(s + "send(dvl_code,\"\");");
  cgen_line("else");
  cgen_open();
  cgen_line(s + "waittil(dvl_code);");
  cgen_line("switch(dvl_code)");
  cgen_open();
  for (const SemEntry* e : replayed) {
    if (e->kind != SE_WAITTIL)
      continue;
    std::string m, c, t;
    cgen_probe_names(e, m, c, t);
    cgen_line(strf("case DVL_TDC_RECV_%s_%s:", m.c_str(), c.c_str()));
    cgen_line(strf("eevt=DVL_TDC_EEVT_%s;", t.c_str()));
    cgen_line(strf("defmsg=DVL_TDC_DEFM_%s;", m.c_str()));
    cgen_line(strf("%sevt(DVL_TDC_EVT_%s,DVL_TDC_CH_%s,0,\" \");", s.c_str(), t.c_str(), c.c_str()));
    cgen_line("break;");
  }
  cgen_close();
  cgen_close();
  cgen_line("switch(dvl_code)");
  cgen_open();
  for (const CgenDumpGroup& group : cgen_probe_dump_groups(replayed)) {
    for (const std::string& label : group.labels)
      cgen_line(label);
    const char* t = group.type.c_str();
    cgen_line(strf("dvl_ctx->dvl_dravo.dvl_%s_dump_msg(*((%s *)dvl_msg));", t, t));
    cgen_line("break;");
  }
  cgen_close();
  cgen_line("if (dvl_code <= DVL_TDC_LAST_SEND)");
  cgen_line(s + "endsend(0,dvl_code+DVL_TDC_END_SEND);");
  cgen_line("else");
  cgen_open();
  cgen_line(s + "endevt(eevt);");
  cgen_line(s + "def_msg(defmsg);");
  cgen_line(s + "endwaittil(0, dvl_code+DVL_TDC_END_RECV,\"\");");
  cgen_close();
  cgen_close();
  cgen_close();
}

void custom_replay()
{
  cgen_line("void dvl_dump_inst (DVL_CTX_PRB prb_ctx,DVL_PT_CAR path,DVL_PT_CAR riofile,DVL_PT_CAR instName,"
            "DVL_T_UINT other)");
  cgen_open();
  cgen_line("DVL_T_CTX dvl_ctx;");
  cgen_line("DVL_T_DATE time;");
  cgen_line("DVL_T_UINT code,key;");
  cgen_line("void *msg;");
  cgen_line("prb_ctx=dvl_open_probe(prb_ctx,path,riofile,instName,other);");
  cgen_line("dvl_init_selector(&dvl_ctx);");
  cgen_line("if(dvl_read_probe(prb_ctx,&time,&code,&key,&msg))");
  cgen_open();
  cgen_line("dvl_set_time((&dvl_ctx),time);");
  cgen_line("dvl_strt_probe(&dvl_ctx,riofile,instName);");
  cgen_line("do");
  cgen_open();
  cgen_line("dvl_decode(&dvl_ctx,time,code,key,msg);");
  cgen_close();
  cgen_line("while(dvl_read_probe(prb_ctx,&time,&code,&key,&msg));");
  cgen_line("dvl_stop_probe(&dvl_ctx);");
  cgen_close();
  cgen_line("dvl_close_probe(prb_ctx);");
  cgen_close();
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_HASH_LINE)
      cgen_line(e->name);
  });
}

}  // namespace

void cgen_probe_output()
{
  const bool custom = g_cgen.o->probe_kind == 2;
  header("#ifdef USE_DVS\n#undef USE_DVS\n#endif\n#define USE_DVS 1\n#include \"TP.h\"\n");
  if (custom) {
    header("#include \"probecst.h\"\n");
    cgen_line("\ntypedef struct DVL_T_CTX *DVL_PT_CTX;\n");
  } else {
    header("\ntypedef struct DVL_T_CTX *DVL_PT_CTX;\n");
    header("\n#define DVL_CTX_PRB DVL_PT_CTX\n");
    header("\n#include \"dvldeclar.h\"\n");
  }
  cgen_probe_macros(custom);
  if (custom) {
    header("\nextern \"C\" void dvl_dump_all_inst ();\n");
    header("\nextern \"C\" void dvl_dump_inst (DVL_CTX_PRB prb_ctx,DVL_PT_CAR path,DVL_PT_CAR riofile,DVL_PT_CAR "
           "instName,DVL_T_UINT other); \n");
    cgen_line("#define dvl_set_time(dvl_ctx,time)\tdvl_memcpy(&(dvl_ctx->dvl_dravo.dvl_runtime.dvl_ctxusrdate),&time,"
              "sizeof(DVL_T_DATE))");
  } else {
    header("\nextern \"C\" DVL_PT_CTX dvl_create_probe (DVL_PT_CAR path,DVL_PT_CAR instance,DVL_T_INT p1);\n");
    header("\nextern \"C\" void dvl_write_probe(DVL_PT_CTX ctx,unsigned int code, unsigned int key, void *msg, "
           "unsigned int lenmsg);\n");
    header("\nextern \"C\" void dvl_stop_probe (DVL_PT_CTX dvl_ctx);\n");
    header("\nextern \"C\" void dvl_set_selector (DVL_PT_CTX dvl_ctx,DVL_T_UINT dvl_code,DVL_T_UINT dvl_value);\n");
  }
  probe_class(custom);
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE)
      cgen_dump_function(e);
  });
  selectors();
  if (!custom)
    default_probe_functions();
  start_stop(custom);
  decoder(custom);
  if (custom)
    custom_replay();
  header("\n#endif\n");
  probe_header_commit();
}
