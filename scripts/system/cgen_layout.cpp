// The virtual-tester source file: header and preamble, the declarations of
// message types, communication types and timers, the tester class DRAVO,
// its constructor and state reset, the functions and the entry point.
#include "scripts/system/cgen_internal.h"

#include "scripts/system/bridge.h"
#include "scripts/system/cgen.h"
#include "scripts/system/cmdppro.h"
#include "scripts/system/messages.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <set>

#include <unistd.h>

CgenState g_cgen;

std::string strf(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? std::size_t(n) : 0, '\0');
  if (n > 0)
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

void cgen_failure_exit(int k)
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line(strf("dvl_debug_state = %d;", k));
  gec_emit_else();
  cgen_line(strf("return ( %d );", k));
  gec_emit_endif();
}

void cgen_debug_frame_begin()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("DVL_T_INT dvl_debug_state = 0;");
  gec_emit_endif();
}

void cgen_debug_frame_end()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("return ( dvl_debug_state );");
  gec_emit_else();
  cgen_line("return ( 0 );");
  gec_emit_endif();
}

void cgen_dynamic_follow(const std::string& call, bool empty_line)
{
  cgen_line("#if DVS_DYNFLW");
  cgen_line(call);
  cgen_line("#endif /* DVS_DYNFLW */");
  if (empty_line)
    cgen_line("");
}

bool cgen_has_trace_buffer() { return g_cgen.o->trace_level > 0 && g_cgen.o->buffer_size > 0; }

void cgen_add_handler(std::vector<CgenHandler>& list, const SemEntry* catch_entry)
{
  const std::string type = catch_entry->has_name ? catch_entry->name : std::string();
  const SemEntry* proc = catch_entry->descriptor ? catch_entry->descriptor->proc : nullptr;
  for (CgenHandler& h : list)
    if (h.first == type) {
      h.second = proc;
      return;
    }
  list.emplace_back(type, proc);
}

std::string cgen_handler_type(const SemEntry* handler)
{
  const SemDescriptor* d = handler->descriptor;
  if (!d->is_virtual || !d->commtype)
    return d->message_type ? d->message_type->name : std::string();
  // The name is the type text, "_ON_" and the communication type (and "_for_procsend").
  const std::size_t on = handler->name.rfind("_ON_" + d->commtype->name);
  return on == std::string::npos ? handler->name : handler->name.substr(0, on);
}

const SemEntry* cgen_root_scenario()
{
  const SemEntry* last = g_cgen.root->last;
  if (!last || last->kind != SE_SCENARIO)
    err_display_positioned_c(MSG_INTERNAL, "ENTCODUNK", std::to_string(last ? last->kind : -1).c_str(),
                             last ? last->file_name : "", last ? last->line : 0);
  return last;
}

namespace {

const char* kRuntime = "dvl_dravo->dvl_runtime.dvl_";

bool used(const SemEntry* e) { return e->descriptor && e->descriptor->used; }

bool has_instances()
{
  bool any = false;
  cgen_each(g_cgen.root, [&](SemEntry* e) { any = any || e->kind == SE_DECLARE_INSTANCE; });
  return any;
}

// Message types whose handlers identify the received message by its dynamic type.
bool needs_rtti()
{
  bool any = false;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    any = any || ((e->kind == SE_CALLBACK || e->kind == SE_PROCSEND) && e->descriptor &&
                  e->descriptor->is_virtual);
  });
  return any;
}

void file_header()
{
  const DvsWriterOptions& o = *g_cgen.o;
  cgen_line("");
  cgen_line("//");
  cgen_line(strf("// DRAVO Gravenel %s, preprocessor C++", "v2.6a"));
  cgen_line("// file name: " + o.source_path);
  cgen_line("// date: " + o.date_text);
  cgen_line("//");
  cgen_line("");
  cgen_line("");
}

}  // namespace

std::vector<BridgeStaticVariable> cgen_unshared_variables()
{
  std::set<std::string> shared;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (e->kind == SE_SHARE)
      shared.insert(e->name);
  });
  std::vector<BridgeStaticVariable> out;
  for (const ScriptFile* f : dvs_files_by_number(*g_cgen.o->files))
    for (const BridgeStaticVariable& v : bridge_file_static_variables(f->name))
      if (v.variable && !shared.count(v.name))
        out.push_back(v);
  return out;
}

namespace {

void counts(int& comm_types, int& max_channel, int& message_types)
{
  comm_types = 0;
  max_channel = -1;
  message_types = 0;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (e->kind == SE_COMMTYPE)
      ++comm_types;
    else if (e->kind == SE_CHANNEL)
      max_channel = std::max(max_channel, e->descriptor->index);
    else if (e->kind == SE_MESSAGE_TYPE)
      ++message_types;
  });
}

void declarations()
{
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind == SE_HASH_LINE || e->kind == SE_AT_LINE)
      cgen_line(e->name);
  });
  int comm_types, max_channel, message_types;
  counts(comm_types, max_channel, message_types);
  gec_emit_define("DVL_K_MAX_COMT", strf("%d", comm_types + 1));
  gec_emit_define("DVL_K_MAX_CHAN", strf("%d", max_channel + 1));
  gec_emit_define("DVL_K_MAX_MSGT", strf("%d", message_types));
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE_TYPE) {
      gec_emit_define(strf("DVL_K_MSG_%s", n), strf("%d", e->descriptor->count));
      cgen_line(strf("typedef struct dvl_s_T_MSG_%s", n));
      cgen_open();
      cgen_line("DVL_T_INT dvl_defNumber;");
      cgen_line(strf("%s dvl_MsgRef;", n));
      cgen_line(strf("%s dvl_MsgMin;", n));
      cgen_line(strf("%s dvl_MsgMax;", n));
      cgen_line("DVL_T_INT dvl_state;");
      cgen_line("DVL_T_INT dvl_stateok;");
      cgen_line("DVL_T_INT dvl_stateko;");
      cgen_line("DVL_T_INT dvl_state_channel[DVL_K_MAX_COMT][DVL_K_MAX_CHAN];");
      cgen_close();
      cgen_line(strf("DVL_T_%s, *DVL_PT_%s;", n, n));
      cgen_line(strf("typedef DVL_T_%s DVL_T_MSG_%s[DVL_K_MSG_%s];", n, n, n));
    } else if (e->kind == SE_COMMTYPE) {
      gec_emit_define(strf("DVL_K_CHAN_%s", n), strf("%d", e->descriptor->count));
      cgen_line(strf("typedef struct dvl_s_T_CHAN_%s", n));
      cgen_open();
      cgen_line(strf("%s *dvl_connexionId[DVL_K_ID_SIZE];", e->descriptor->id_type.c_str()));
      cgen_line("DVL_T_INT dvl_numberofId;");
      cgen_line("DVL_T_INT dvl_msg[DVL_K_MAX_MSGT];");
      cgen_close();
      cgen_line(strf("DVL_T_CHAN_%s, *DVL_PT_CHAN_%s;", n, n));
      cgen_line(strf("typedef DVL_T_CHAN_%s DVL_T_COMM_%s[DVL_K_CHAN_%s];", n, n, n));
    } else if (e->kind == SE_TIMER_DECL) {
      cgen_line(strf("int %s=%d;", n, e->descriptor->index));
    }
  });
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind != SE_COMMTYPE || !used(e))
      return;
    const char* n = e->name.c_str();
    cgen_line(strf("class dvl_tabid_%s", n));
    cgen_open();
    cgen_line(strf("DVL_PT_CHAN_%s dvl_pchannel;", n));
    cgen_line("public:");
    cgen_line(strf("dvl_tabid_%s(DVL_PT_CHAN_%s c) { dvl_pchannel = c; };", n, n));
    cgen_line(strf("%s &operator[] (int i) { return(*(dvl_pchannel->dvl_connexionId[i])); };",
                   e->descriptor->id_type.c_str()));
    cgen_close();
    cgen_line(";");
  });
}

std::string parameter_types(const SemEntry* proc)
{
  std::string out;
  cgen_each(proc->descriptor->parameters, [&](SemEntry* p) {
    if (!p->has_name)
      return;
    out += (out.empty() ? "" : ", ") + p->descriptor->type_text;
  });
  return out;
}

// The scenario that owns a block (the owner of the block's scope).
const SemEntry* owning_scenario(const SemEntry* block)
{
  const SemDescriptor* owner = block->scope ? block->scope->owner : nullptr;
  return owner ? owner->owner : nullptr;
}

bool block_generated(const SemEntry* block)
{
  const SemEntry* s = owning_scenario(block);
  return !block->descriptor->proc && s && s->descriptor->selected;
}

const char* block_letter(int kind)
{
  return kind == SE_INITIALIZATION ? "i" : kind == SE_TERMINATION ? "t" : "e";
}

void member_declarations()
{
  for (const SemEntry* e = g_cgen.root->numbered; e; e = e->chain) {
    if (e->kind == SE_SCENARIO && e->descriptor->selected)
      cgen_line(strf("DVL_T_INT dvl_S%d ();", e->number));
    else if ((e->kind == SE_INITIALIZATION || e->kind == SE_TERMINATION || e->kind == SE_EXCEPTION) &&
             block_generated(e))
      cgen_line(strf("DVL_T_INT dvl_%s%d ();", block_letter(e->kind), owning_scenario(e)->number));
    else if (e->kind == SE_WAIT_CONDITION)
      cgen_line(strf("DVL_T_INT dvl_WAIT_%d (DVL_T_INT *dvl_exprOK,DVL_T_INT *dvl_expr_KO,DVL_T_ULONG "
                     "dvl_wtime_0 );",
                     e->descriptor->waittil_number));
  }
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (!used(e))
      return;
    if (e->kind == SE_PROC)
      cgen_line(strf("DVL_T_INT dvl_P%d (%s);", e->number, parameter_types(e).c_str()));
    else if (e->kind == SE_CALLBACK && e->descriptor->multiplexing)
      cgen_line(strf("DVL_T_INT dvl_%s (DVL_T_INT dvl_RegId);", e->name.c_str()));
    else if (e->kind == SE_CALLBACK || e->kind == SE_PROCSEND)
      cgen_line(strf("DVL_T_INT dvl_%s (DVL_T_INT dvl_RegId, DVL_T_INT dvl_index);", e->name.c_str()));
  });
}

std::string index_line(char letter)
{
  std::string out = "DVL_T_INT ";
  for (int i = 0; i < 20; ++i)
    out += strf("%c%d,", letter, i);
  return out + strf("%c%d;", letter, 20);
}

void tester_class()
{
  const DvsWriterOptions& o = *g_cgen.o;
  cgen_line("class DRAVO");
  cgen_open();
  cgen_line("public:");
  cgen_line("DRAVO ();");
  if (o.timers)
    cgen_line("DVL_T_ULONG TIME (DVL_T_INT x);");
  cgen_line("void dvl_initstates ();");
  member_declarations();
  cgen_line("DVL_T_INT dvl_flagrt;");
  cgen_line("DVL_T_ULONG WTIME;");
  cgen_line(index_line('I'));
  cgen_line(index_line('J'));
  cgen_line("DVL_C_RUNTIME dvl_runtime;");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const SemDescriptor* d = e->descriptor;
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE && d->used && d->message_type) {
      const char* t = d->message_type->name.c_str();
      cgen_line(strf("%s &%s;", t, n));
      cgen_line(strf("%s &dvl_Min_%s;", t, n));
      cgen_line(strf("%s &dvl_Max_%s;", t, n));
    } else if (e->kind == SE_MESSAGE_TYPE) {
      cgen_line(strf("void dvl_%s_ref_msg (DVL_PT_%s dvl_msg_ref);", n, n));
      cgen_line(strf("DVL_T_INT dvl_%s_cmp_msg (DVL_PT_%s dvl__msg_ref,%s &dvl_msg_rcv);", n, n, n));
      cgen_line(strf("void dvl_%s_dump_msg (%s &dvl_msgrcv);", n, n));
      cgen_line(strf("DVL_T_MSG_%s dvl_msg_%s;", n, n));
      cgen_line(strf("%s dvl_%s_rcv;", n, n));
      cgen_line(strf("%s *dvl_%s_send;", n, n));
      const std::string selectors = d->declaration.empty() ? cgen_selector_declaration(e) : d->declaration;
      if (!selectors.empty())
        cgen_line(selectors);
    } else if (e->kind == SE_CHANNEL && d->used) {
      cgen_line(strf("// %s => dvl_state_channel[%d][%d]", n, 0, d->index));
    } else if (e->kind == SE_COMMTYPE && d->used) {
      cgen_line(strf("DVL_T_COMM_%s dvl_channel_%s;", n, n));
    } else if ((e->kind == SE_CALLBACK || e->kind == SE_PROCSEND) && d->is_virtual && d->used) {
      // A handler that identifies messages by their dynamic type holds a class pointer.
      const std::string t = cgen_handler_type(e);
      cgen_line(strf("%s dvl_%s_%s;", t.c_str(), t.c_str(), e->kind == SE_CALLBACK ? "rcv" : "send"));
    }
  });
  if (o.timers)
    cgen_line(strf("DVL_T_TIMER dvl_timer[%d];", o.timers));
  if (o.not_shared)
    for (const BridgeStaticVariable& v : cgen_unshared_variables())
      cgen_line(v.declaration.empty() ? "internal error;" : v.declaration);
  cgen_close();
  cgen_line(";");
}

void access_macros()
{
  gec_emit_define("DVL_NUMINSTANCE", "dvl_runtime.dvl_ctxnuminstance");
  gec_emit_define("DVL_OCCID", "dvl_runtime.dvl_ctxoccid");
  gec_emit_define("DVL_TIMEOUT", "dvl_runtime.dvl_ctxtimeout");
  cgen_line("");
  if (!g_cgen.o->timers)
    return;
  cgen_line("DVL_T_ULONG DRAVO :: TIME (DVL_T_INT dvl_num)");
  cgen_open();
  cgen_line("return(dvl_runtime.dvl_time(&(dvl_timer[dvl_num].timer)));");
  cgen_close();
  cgen_line(";");
}

void constructor()
{
  cgen_line("DRAVO :: DRAVO () : WTIME(0)");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const SemDescriptor* d = e->descriptor;
    if (e->kind != SE_MESSAGE || !d->used || !d->message_type)
      return;
    const char *n = e->name.c_str(), *t = d->message_type->name.c_str();
    cgen_line(strf(",%s(dvl_msg_%s[%d].dvl_MsgRef)", n, t, d->index));
    cgen_line(strf(",dvl_Min_%s(dvl_msg_%s[%d].dvl_MsgMin)", n, t, d->index));
    cgen_line(strf(",dvl_Max_%s(dvl_msg_%s[%d].dvl_MsgMax)", n, t, d->index));
  });
  cgen_open();
  cgen_line("DVL_T_INT dvl_i;");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    const char* n = e->name.c_str();
    if (e->kind == SE_MESSAGE_TYPE) {
      cgen_line(strf("for (dvl_i=0;dvl_i<DVL_K_MSG_%s;dvl_i++)", n));
      cgen_open();
      cgen_line(strf("dvl_msg_%s[dvl_i].dvl_defNumber=0;", n));
      cgen_close();
    } else if (e->kind == SE_COMMTYPE) {
      cgen_line(strf("for (dvl_i=0;dvl_i<DVL_K_CHAN_%s;dvl_i++)", n));
      cgen_open();
      cgen_line(strf("dvl_channel_%s[dvl_i].dvl_numberofId = 0;", n));
      cgen_close();
    } else if (e->kind == SE_TIMER_START) {
      cgen_line(strf("dvl_get_date(&(dvl_timer[%s].timer));", n));
    }
  });
  cgen_close();
}

void state_reset()
{
  cgen_line("void DRAVO::dvl_initstates ()");
  cgen_open();
  cgen_line("DVL_T_INT dvl_i,dvl_j,dvl_k;");
  cgen_each(g_cgen.root, [](SemEntry* e) {
    if (e->kind != SE_MESSAGE_TYPE)
      return;
    const char* n = e->name.c_str();
    cgen_line(strf("for (dvl_i=0; dvl_i<DVL_K_MSG_%s; dvl_i++)", n));
    cgen_open();
    cgen_line(strf("dvl_msg_%s[dvl_i].dvl_state=DVL_NOEVT;", n));
    cgen_line(strf("dvl_msg_%s[dvl_i].dvl_stateok=0;", n));
    cgen_line(strf("dvl_msg_%s[dvl_i].dvl_stateko=0;", n));
    cgen_line("for (dvl_j=0; dvl_j<DVL_K_MAX_COMT; dvl_j++)");
    cgen_open();
    cgen_line("for (dvl_k=0; dvl_k<DVL_K_MAX_CHAN; dvl_k++)");
    cgen_open();
    cgen_line(strf("dvl_msg_%s[dvl_i].dvl_state_channel[dvl_j][dvl_k]=DVL_NOEVT;", n));
    cgen_close();
    cgen_close();
    cgen_close();
  });
  cgen_close();
}

// A top-level INSTANCE block for another instance: its entries up to its end are skipped.
const SemEntry* skip_instance_block(const SemEntry* begin)
{
  const int mode = g_cgen.o->instance_mode;
  if (mode == 0)
    err_internal_c("BADPARAMS", "", "");
  if (mode != 1)
    return begin;
  bool mine = false;
  const SemEntry* e = begin->next;
  for (; e && e->kind == SE_BLOCK_INSTANCE; e = e->next)
    mine = mine || e->name == g_cgen.o->instance.value_or("");
  if (mine)
    return begin;
  while (e && e->kind != SE_INSTANCE_DECL_END)
    e = e->next;
  return e ? e : g_cgen.root->last;
}

void functions()
{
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
      case SE_CATCH: cgen_add_handler(g_cgen.root_handlers, e); break;
      case SE_INSTANCE_DECL_BEGIN: e = skip_instance_block(e); break;
      default: break;
    }
    if (e->kind == SE_SCENARIO || e->kind == SE_PROC || e->kind == SE_CALLBACK ||
        e->kind == SE_PROCSEND)
      g_cgen.local_handlers.clear();
  }
}

void instance_table(const std::string& entry)
{
  std::string names;
  int count = 0;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (e->kind != SE_DECLARE_INSTANCE)
      return;
    names += (count++ ? "," : "") + std::string("\"") + e->name + "\"";
  });
  cgen_line("");
  // The names are string literals: the table holds pointers to constant characters.
  cgen_line(strf("const char * %s_Table[] = {", entry.c_str()) + names + "};");
  cgen_line(strf("int %s_TableLen = %d;", entry.c_str(), count));
  cgen_line("");
}

void entry_point()
{
  const DvsWriterOptions& o = *g_cgen.o;
  const bool thread = o.entry_name != "<main>";
  const bool buffer = cgen_has_trace_buffer();
  const int mode = o.instance_mode;
  const std::string R = kRuntime;
  if (thread) {
    if (has_instances())
      instance_table(o.entry_name);
    cgen_line(strf("DVL_T_THREAD_RETURN  %s(DVL_PT_ARG arg)", o.entry_name.c_str()));
  } else {
    cgen_line("DVL_T_INT main(DVL_T_INT argc,DVL_PT_CAR *argv)");
  }
  cgen_open();
  cgen_line("DVL_T_INT dvl_local_state = 0;");
  // A string literal binds to a pointer to constant characters.
  cgen_line(strf("const DVL_T_CAR *rio_file_name = \"%s\";", gec_escape_backslashes(o.result_path).c_str()));
  if (mode == 1)
    cgen_line(strf("char fixed_instance[255] = \"%s\";", o.instance.value_or("").c_str()));
  cgen_line("#if DVS_DYNFLW");
  cgen_line("char tstnaming[255];");
  cgen_line("#endif /* DVS_DYNFLW */");
  if (o.allocation == 1) {
    cgen_line("DRAVO dvl_dravo_static;");
    if (buffer)
      cgen_line(strf("DVL_T_CAR dvl_ctxbuffertrace_static[%d];", o.buffer_size));
  } else if (o.allocation == 2) {
    cgen_line("DRAVO *dvl_dravo = new DRAVO;");
    if (buffer)
      cgen_line(strf("%sctxbuffertrace = new DVL_T_CAR [%d] ;", R.c_str(), o.buffer_size));
  }
  if (o.allocation == 0 || o.allocation == 1) {
    cgen_line("DRAVO *dvl_dravo = &dvl_dravo_static;");
    if (buffer)
      cgen_line(strf("%sctxbuffertrace =dvl_ctxbuffertrace_static;", R.c_str()));
  }
  if (buffer) {
    cgen_line(strf("%sctxbuffersize=%d;", R.c_str(), o.buffer_size));
    cgen_line(strf("%sctxbuffersizeleft=%d;", R.c_str(), o.buffer_size));
    cgen_line(strf("%sctxtracepriority=%d;", R.c_str(), o.trace_level));
    cgen_line(strf("%sctxcurrentline=%sctxbuffertrace;", R.c_str(), R.c_str()));
    cgen_line(strf("%sctxlinetoerase=%sctxbuffertrace;", R.c_str(), R.c_str()));
    cgen_line(strf("%sctxlastline=%sctxbuffertrace;", R.c_str(), R.c_str()));
  } else {
    cgen_line(R + "ctxtracepriority = 0;");
  }
  cgen_line(R + "set_trace_functions();");
  cgen_line(R + "ctxnuminstance = 1;");
  cgen_line(R + "instancename[0] = '\\0';");
  cgen_line(R + "ctxtesternaming[0] = '\\0';");
  if (thread) {
    cgen_line("if ( arg->dvl_filters )");
    cgen_open();
    if (!o.filters.empty()) {
      cgen_line("DVL_T_CAR dvl_l_lstflt[30];");
      cgen_line("dvl_strcpy (dvl_l_lstflt,arg->dvl_filters);");
      cgen_line(strf("dvl_strcat (dvl_l_lstflt, \"%s\" );", o.filters.c_str()));
      cgen_line(R + "set_lstflt(0,(char **)0,dvl_l_lstflt);");
    } else {
      cgen_line(R + "set_lstflt(0,(char **)0,arg->dvl_filters);");
    }
    cgen_close();
    cgen_line("if ( arg->dvl_riofilename )");
    cgen_line(R + "set_riofilename(0,(char **)0,arg->dvl_riofilename);");
    cgen_line("else");
    cgen_line(R + "set_riofilename(0,(char **)0,rio_file_name);");
    cgen_line("if ( arg->dvl_instance )");
    cgen_line(R + "set_instancename(0,(char **)0,arg->dvl_instance);");
    cgen_line("else");
    cgen_line(R + "set_instancename(0,(char **)0," + R + "instancename);");
    cgen_line(R + "ctxoccid = ( arg->dvl_occid );");
  } else {
    cgen_line(R + "set_lstflt(argc,argv,\"\");");
    cgen_line(R + "set_riofilename(argc,argv,rio_file_name);");
    if (mode == 1)
      cgen_line("dvl_strcpy(" + R + "instancename,fixed_instance);");
    else if (mode == 2 || mode == 3)
      cgen_line(R + "set_instancename(argc,argv,0);");
    else if (mode != 0)
      err_internal_c("BADPARAMS", "", "");
    cgen_line(R + "set_occid(argc,argv,0);");
  }
  if (mode == 2 || mode == 3) {
    cgen_line("if (" + R + "instancename)");
    cgen_open();
    cgen_line("/* Computing index of executed instance */");
    int k = 0;
    cgen_each(g_cgen.root, [&](SemEntry* e) {
      if (e->kind != SE_DECLARE_INSTANCE)
        return;
      cgen_line(strf("if (dvl_strcmp (\"%s\",%sinstancename) == 0)", e->name.c_str(), R.c_str()));
      cgen_open();
      cgen_line(strf("%sctxnuminstance = %d;", R.c_str(), k + 2));
      cgen_close();
      ++k;
    });
    cgen_close();
  }
  cgen_line("#if DVS_DYNFLW");
  cgen_line(R + "set_testernaming ();");
  cgen_line("#endif /* DVS_DYNFLW */");
  if (mode == 2 || mode == 3) {
    const std::string c = "(" + R + "ctxnuminstance == -1)";
    cgen_line(R + "set_instancevalid(!" + c + ");");
    cgen_line(R + "set_instancerequired(" + c + ");");
    cgen_line(thread ? R + "set_instancerequired(0);" : R + "set_instancerequired(" + c + ");");
  } else {
    cgen_line(R + "set_instancevalid(1);");
    cgen_line(R + "set_instancerequired(0);");
  }
  cgen_line(R + "ctxflagprobe = 0;");
  const std::string id = strf("\"%s %d\",", o.date_text.c_str(), o.process_id);
  cgen_line("#if DVS_DYNFLW");
  cgen_line(R + "initrio_with_dynamicfollowing (" + id);
  cgen_line("#else");
  cgen_line(R + "initrio_no_dynamicfollowing (" + id);
  cgen_line("#endif /* DVS_DYNFLW */");
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("\"D\");");
  gec_emit_else();
  cgen_line("\"\");");
  gec_emit_endif();
  const SemEntry* root = cgen_root_scenario();
  if (!root)
    return;
  cgen_line(strf("dvl_dravo->J%d = 1;", 0));
  cgen_line("#if DVS_DYNFLW");
  cgen_open();
  cgen_line(strf("dvl_sprintf (tstnaming, \"\\\"%%s\\\"\", %sctxtesternaming);", R.c_str()));
  cgen_line(strf("if ( priv_boot_tagtlk( &(%sctxtagtsocket), %sinstancename, tstnaming, "
                 "&(%sctxtagttimeout), &(%sctxtagtcommactivated)) )",
                 R.c_str(), R.c_str(), R.c_str(), R.c_str()));
  cgen_open();
  cgen_line("priv_exit (1);");
  cgen_close();
  cgen_line("else");
  cgen_open();
  for (const ScriptFile* f : dvs_files_by_number(*o.files)) {
    cgen_line(strf("%snotify_tsf (%d, %ld, %ld);", R.c_str(), f->number, f->identity,
                   dvs_trace_check_number(o, *f)));
    cgen_line(strf("/* To_spv: %d -> (%ld,%d) - %s -*/", f->number, f->size, int(f->crc), f->name.c_str()));
  }
  cgen_close();
  cgen_close();
  cgen_line("");
  cgen_line(strf("%sdeclare_ni_tsf (%d);", R.c_str(), root->file_number));
  cgen_line("#endif /* DVS_DYNFLW */");
  cgen_line("");
  const int c = root->descriptor->closing_number, n = root->number;
  cgen_line(strf("%sstartchronomarkloop ( %d, %d , %d, dvl_dravo->J%d, \"\", 0, 0);", R.c_str(), c, n, 0, 0));
  cgen_line(strf("dvl_local_state = dvl_dravo->dvl_S%d ();", n));
  cgen_line(strf("%sstopchronomarkloop (dvl_local_state, %d, %d, dvl_dravo->J%d, \"\", 0, 0);", R.c_str(), c, 0, 0));
  if (buffer)
    cgen_line(R + "flush_circular_buffer (K_TRACECTX_MAX_PRIORITY);");
  cgen_line(R + "end ();");
  cgen_line("#if DVS_DYNFLW");
  cgen_line(R + "endoftester_tagtlk ();");
  cgen_line("priv_close_tagtlk ( &(" + R + "ctxtagtsocket) );");
  cgen_line("#endif /* DVS_DYNFLW */");
  cgen_line("");
  if (o.allocation == 2) {
    // The buffer was made with new[].
    if (buffer)
      cgen_line("delete [] " + R + "ctxbuffertrace;");
    cgen_line("delete dvl_dravo;");
  }
  if (thread) {
    cgen_line("dvl_thr_exit ((dvl_local_state != 0));");
  } else {
    cgen_line("priv_exit ((dvl_local_state != 0));");
    cgen_line("return ( 0 );");
  }
  cgen_close();
}

}  // namespace

void cgen_generate(const DvsWriterOptions& o, const SemModel& model)
{
  g_cgen = CgenState();
  g_cgen.o = &o;
  g_cgen.root = model.root;
  gec_open_output(o.source_path);
  file_header();
  if (o.probe_kind == 0) {
    if (needs_rtti())
      cgen_line("#define KOLV_RTTI_NEEDED 1");
    cgen_line("#ifdef USE_DVS");
    cgen_line("#undef USE_DVS");
    cgen_line("#endif");
    cgen_line("#define USE_DVS 1");
    cgen_line("#include \"TP.h\"");
  }
  if (o.entry_name != "<main>")
    gec_emit_define("DRAVO", strf("%s_class", o.entry_name.c_str()));
  for (const std::string& header : o.interface_files) {
    cgen_line("#include \"" + gec_escape_backslashes(header) + "\"");
    cgen_line("");
  }
  if (o.probe_kind != 0) {
    cgen_line("#include \"" + o.probe_header_path + "\"");
    cgen_probe_output();
    gec_close_output();
    return;
  }
  declarations();
  tester_class();
  access_macros();
  constructor();
  state_reset();
  if (o.allocation == 0) {
    cgen_line("static DRAVO dvl_dravo_static;");
    if (cgen_has_trace_buffer())
      cgen_line(strf("static DVL_T_CAR dvl_ctxbuffertrace_static[%d];", o.buffer_size));
  }
  functions();
  entry_point();
  gec_close_output();
}

int dvs_buffer_limit_kb(int allocation)
{
  // The stack of a thread is a few megabytes; elsewhere a buffer stays far below int's range.
  return allocation == 1 ? 256 : 65536;
}

DvsWriterOptions dvs_writer_options(const DvsGeneration& g, const char* tool)
{
  DvsWriterOptions o;
  o.script_path = g.names.script;
  o.description_path = g.names.description;
  o.probe_header_path = g.names.probe_header;
  o.static_trace_path = g.names.static_trace;
  o.source_path = g.names.source;
  o.result_path = g.names.result;
  o.files = g.files;
  o.interface_files = cmdp_get_interface_files();
  o.command_text = g.command_text;
  o.date_text = g.date_text;
  o.process_id = int(::getpid());
  o.tool = tool;
  o.instance = g.instance;
  o.instance_mode = g.instance_mode;
  o.instance_number = g.instance_number;
  o.timers = g.timers;
  o.trace_level = cmdp_get_trace_level();
  o.probe_kind = cmdp_get_probe();
  o.allocation = cmdp_get_allocation();
  o.entry_name = g.thread_routine;
  o.not_shared = cmdp_get_not_shared() != 0;
  o.filters = cmdp_get_filters().value_or("");
  long kb = cmdp_get_buffer_size() & 0xFFFFFF;
  const int limit = dvs_buffer_limit_kb(o.allocation);
  if (o.trace_level > 0 && kb > limit) {
    dvs_report(MSG_WARNING, "BSZBOUNDD", QString::number(limit), "");
    kb = limit;
  }
  o.buffer_size = int(kb * 1024);
  return o;
}

void dvs_write_description(const DvsWriterOptions& o, const SemModel& model,
                           void (*log)(const char*, const std::string&))
{
  log("TDC", o.description_path);
  if (o.probe_kind)
    log("_H_", o.probe_header_path);
  tdc_generate(o, model);
}

void dvs_write_static_trace(const DvsWriterOptions& o, const SemModel& model,
                            void (*log)(const char*, const std::string&))
{
  log("TSF", o.static_trace_path);
  tsf_generate(o, model);
}

namespace {

const DvsWriterOptions& run_options(const DvsGeneration& g)
{
  static DvsWriterOptions options;
  static bool made = false;
  if (!made) {
    options = dvs_writer_options(g, "DVS_C++");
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
  cgen_generate(o, *g.model);
}

const DvsGenerator k_cpp_generator{write_description, write_static_trace, write_source};

}  // namespace

const DvsGenerator* dvs_cpp_generator() { return &k_cpp_generator; }
