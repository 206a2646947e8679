// Message exchange statements of the tester: SEND through the procsend bound
// to the message, WAITTIL polling the callbacks of its channels with its
// condition function, and INTERSEND and INTERRECV between testers.
#include "scripts/system/cgen_internal.h"

#include "scripts/system/bridge.h"

#include <set>

namespace {

const SemDescriptor* type_of(const SemEntry* message)
{
  return message && message->descriptor && message->descriptor->message_type
             ? message->descriptor->message_type->descriptor
             : nullptr;
}

const std::string& type_name(const SemEntry* message) { return message->descriptor->message_type->name; }

// The debug-state group that ends a WAITTIL early: continue in debug, else fail.
void waittil_exit()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_continue_debug = 1;");
  gec_emit_else();
  cgen_line("return ( 1 );");
  gec_emit_endif();
}

void callback_failure_exit()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_continue_debug = 1;");
  cgen_line("break;");
  gec_emit_else();
  cgen_line("return ( 1 );");
  gec_emit_endif();
}

// The items of a WAITTIL polled on one channel, for one message type.
void message_type_block(const SemEntry* w, const SemEntry* type, const SemEntry* channel,
                        const std::vector<const SemEntry*>& bindings)
{
  const SemDescriptor* d = w->descriptor;
  const SemEntry* comm = channel->descriptor->commtype;
  const char *c = comm->name.c_str(), *t = type->name.c_str();
  const int i = channel->descriptor->index, x = d->trace_text, f = w->file_number;
  const SemEntry* callback = nullptr;
  for (const SemEntry* b : bindings)
    if (b->descriptor->channel == channel && b->descriptor->callback &&
        type_of(b->descriptor->message) == type->descriptor)
      callback = b->descriptor->callback;
  if (!callback)
    return;
  const bool mux = comm->descriptor->multiplexing;
  const bool dynamic = callback->descriptor->is_virtual;
  const std::string received = cgen_handler_type(callback);
  const char* b = received.c_str();
  cgen_line(strf("/* Type message %s */", t));
  if (!mux) {
    cgen_line("for (dvl_i=0;");
    gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
    cgen_line("!dvl_continue_debug&&");
    gec_emit_endif();
    cgen_line(strf("!dvl_end_waittil_debug && dvl_i<dvl_channel_%s[%d].dvl_numberofId;dvl_i++)", c, i));
    cgen_open();
  }
  cgen_line("dvl_ret = 0;");
  cgen_line("dvl_runtime.dvl_rio_off();");
  if (mux)
    cgen_line(strf("dvl_cbret=dvl_%s_ON_%s(%d);", b, c, i));
  else
    cgen_line(strf("dvl_cbret=dvl_%s_ON_%s(%d,dvl_i);", b, c, i));
  cgen_line("dvl_runtime.dvl_rio_on();");
  cgen_line("if (dvl_cbret== 1)");
  cgen_open();
  cgen_dynamic_follow(strf("dvl_runtime.dvl_end_waittil_tsf ( %d, %d, 2);", x + 1, f));
  cgen_line(strf("dvl_runtime.dvl_endwaittil(2, %d, \"%s\");", d->closing_number, t));
  callback_failure_exit();
  cgen_close();
  cgen_line("if (dvl_cbret==DVL_MESSAGE_READ)");
  cgen_open();
  cgen_line("char dvl_str_type_rcv[1024];");
  cgen_line("dvl_strcpy(dvl_str_type_rcv,\"< !!! Unknown type !!! >\");");
  cgen_dynamic_follow(strf("dvl_runtime.dvl_waittil_tsf ( \"%s\", %d, %d);", t, x, f));
  if (dynamic) {
    cgen_line(strf("%s *tmp_rcv = dynamic_cast<%s *>(dvl_%s_rcv);", t, t, b));
    cgen_line("if (tmp_rcv)");
    cgen_line(strf("dvl_%s_rcv=*tmp_rcv;", t));
    cgen_line(strf("if (dvl_%s_rcv)", b));
    cgen_open();
    cgen_each(g_cgen.root, [&](SemEntry* t2) {
      if (t2->kind != SE_MESSAGE_TYPE)
        return;
      cgen_line(strf("if(typeid(*dvl_%s_rcv)==typeid(%s))", b, t2->name.c_str()));
      cgen_line(strf("dvl_strcpy(dvl_str_type_rcv,\"%s\");", t2->name.c_str()));
      cgen_line("else");
    });
    cgen_open();
    cgen_close();
    cgen_close();
  }
  cgen_line("dvl_rcv |= 1;");
  const int event = type->number, channel_record = channel->number;
  if (dynamic)
    cgen_line(strf("dvl_runtime.dvl_evt (%d,%d,1,dvl_str_type_rcv);", event, channel_record));
  else
    cgen_line(strf("dvl_runtime.dvl_evt (%d,%d,0,\" \");", event, channel_record));
  if (dynamic)
    cgen_line("if (tmp_rcv)");
  cgen_line(strf("dvl_%s_dump_msg (dvl_%s_rcv);", t, t));
  cgen_line(strf("dvl_runtime.dvl_endevt (%d);", type->descriptor->closing_number));
  for (const SemEntry* bnd : bindings) {
    const SemEntry* m = bnd->descriptor->message;
    if (bnd->descriptor->channel != channel || type_of(m) != type->descriptor)
      continue;
    const int j = m->descriptor->index;
    if (dynamic) {
      cgen_line("if (!tmp_rcv)");
      cgen_open();
      cgen_line(strf("dvl_msg_%s[%d].dvl_state=DVL_EVTKO;", t, j));
      cgen_line(strf("dvl_msg_%s[%d].dvl_stateko=1;", t, j));
      cgen_line(strf("dvl_msg_%s[%d].dvl_state_channel[%d][%d]|=DVL_EVTKO;", t, j, 0, i));
      cgen_close();
      cgen_line("else");
    }
    cgen_line(strf("if (dvl_%s_cmp_msg(&(dvl_msg_%s[%d]),dvl_%s_rcv))", t, t, j, t));
    cgen_open();
    const SemEntry* definition = m->descriptor->value_entry;
    if (definition)
      cgen_line(strf("dvl_runtime.dvl_def_msg(%d);", definition->number));
    cgen_line("dvl_ret=1;");
    cgen_line(strf("dvl_msg_%s[%d].dvl_state_channel[%d][%d]|=DVL_EVTOK;", t, j, 0, i));
    cgen_close();
    cgen_line("else");
    cgen_open();
    cgen_line(strf("dvl_msg_%s[%d].dvl_state_channel[%d][%d]|=DVL_EVTKO;", t, j, 0, i));
    cgen_close();
  }
  cgen_close();
  cgen_line("if (dvl_ret)");
  cgen_open();
  cgen_line("dvl_wtime_0 = dvl_runtime.dvl_logdate / dvl_gran;");
  cgen_close();
  cgen_line("else");
  cgen_open();
  cgen_line("dvl_wtime_0 = dvl_runtime.dvl_getwtime();");
  cgen_close();
  cgen_line(strf("if (dvl_WAIT_%d(&dvl_exprOK, &dvl_exprKO, dvl_wtime_0))", d->waittil_number));
  cgen_open();
  cgen_line("dvl_end_waittil_debug = 1;");
  cgen_line("break;");
  cgen_close();
  if (!mux)
    cgen_close();
}

// The time-out text TO: what follows "WTIME" and its comparison sign, else "0".
std::string timeout_limit(const SemDescriptor* d)
{
  return d->timeout_limit.empty() ? std::string("0") : d->timeout_limit;
}

}  // namespace

void cgen_send(const SemEntry* e)
{
  const SemDescriptor* d = e->descriptor;
  const SemEntry* procsend = d->callback;
  if (!procsend || !d->message || !d->channel)
    return;
  const char* m = d->message->name.c_str();
  const std::string sent = cgen_handler_type(procsend);
  const char* u = sent.c_str();
  const char* t = type_name(d->message).c_str();
  const char* c = d->channel->descriptor->commtype->name.c_str();
  cgen_line(strf("dvl_runtime.dvl_send( %d, \"%s\");", e->number, m));
  cgen_line(strf("dvl_%s_send = &%s;", u, m));
  cgen_dynamic_follow(strf("dvl_runtime.dvl_send_tsf ( %d, %d);", d->trace_text, e->file_number));
  cgen_open();
  cgen_line("DVL_T_INT dvl_i, dvl_psret=0;");
  cgen_line("dvl_runtime.dvl_rio_on();");
  cgen_line(strf("for (dvl_i=0;dvl_i<dvl_channel_%s[%d].dvl_numberofId;dvl_i++)", c, d->channel->descriptor->index));
  cgen_open();
  cgen_line("dvl_runtime.dvl_rio_off();");
  cgen_line(strf("dvl_psret = dvl_%s (%d,dvl_i);", procsend->name.c_str(), d->channel->descriptor->index));
  cgen_line("dvl_runtime.dvl_rio_on();");
  cgen_line("if (dvl_psret==1)");
  cgen_open();
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_debug_state=1;");
  gec_emit_endif();
  cgen_line("break;");
  cgen_close();
  cgen_close();
  cgen_line(strf("dvl_%s_dump_msg ( %s );", t, m));
  cgen_line(strf("dvl_runtime.dvl_endsend( dvl_psret,%d);", d->closing_number));
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  gec_emit_else();
  cgen_line("if (dvl_psret)");
  cgen_line("return ( 1 );");
  gec_emit_endif();
  cgen_close();
}

void cgen_waittil(const SemEntry* w)
{
  const SemDescriptor* d = w->descriptor;
  const int n = w->number, c = d->closing_number, x = d->trace_text, f = w->file_number;
  std::vector<const SemEntry*> bindings;
  cgen_each(d->bindings, [&](SemEntry* b) {
    if (b->descriptor->message && b->descriptor->channel)
      bindings.push_back(b);
  });
  cgen_open();
  cgen_line("DVL_T_INT dvl_end_waittil_debug=0;");
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("DVL_T_INT dvl_continue_debug=0;");
  gec_emit_endif();
  std::string test = "if (0";
  for (const SemEntry* b : bindings) {
    const SemEntry* m = b->descriptor->message;
    test += strf("||(!dvl_msg_%s[%d].dvl_defNumber)", type_name(m).c_str(), m->descriptor->index);
  }
  cgen_line(test + ")");
  cgen_open();
  cgen_line(strf("dvl_runtime.dvl_nodefmsg(%d);", n));
  waittil_exit();
  cgen_line("");
  cgen_close();
  test = "else if (!(0";
  for (const SemEntry* b : bindings) {
    const SemEntry* ch = b->descriptor->channel;
    test += strf("||(dvl_channel_%s[%d].dvl_numberofId)", ch->descriptor->commtype->name.c_str(),
                 ch->descriptor->index);
  }
  cgen_line(test + "))");
  cgen_open();
  cgen_line(strf("dvl_runtime.dvl_noaddid(%d);", n));
  waittil_exit();
  cgen_close();
  cgen_line("else");
  cgen_open();
  cgen_line("DVL_T_INT dvl_i, dvl_ret, dvl_cbret, dvl_rcv;");
  cgen_line("DVL_T_INT dvl_exprOK=0, dvl_exprKO=0;");
  cgen_line("DVL_T_ULONG dvl_wtime_0, dvl_t0, dvl_tn, dvl_tn1, dvl_tnow;");
  cgen_line("dvl_initstates ();");
  cgen_dynamic_follow(strf("dvl_runtime.dvl_begin_waittil_tsf ( %d, %d);", x - 1, f));
  cgen_line(strf("dvl_runtime.dvl_waittil (%d);", n));
  cgen_line("WTIME = 0;");
  cgen_line("dvl_t0 = dvl_runtime.dvl_getevtdate ();");
  cgen_line("dvl_tn = dvl_t0 ;");
  cgen_line("dvl_tn1=dvl_tn+dvl_gran;");
  cgen_line("for (;");
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("!dvl_continue_debug &&");
  gec_emit_endif();
  cgen_line("!dvl_end_waittil_debug;)");
  cgen_open();
  cgen_line("dvl_rcv = 0;");
  cgen_line("dvl_tnow = dvl_runtime.dvl_getevtdate ();");
  cgen_line("while (dvl_tnow >= dvl_tn1)");
  cgen_open();
  cgen_line("dvl_tn = dvl_tn1 ;");
  cgen_line("dvl_tn1=dvl_tn+dvl_gran;");
  cgen_close();
  const std::string to = timeout_limit(d);
  cgen_line(strf("DVL_TIMEOUT = ( (((dvl_tnow - dvl_t0)/DVL_WTIME_TO_TIME) < %s) ? (%s - (dvl_tnow - "
                 "dvl_t0)/DVL_WTIME_TO_TIME) : 0);",
                 to.c_str(), to.c_str()));
  cgen_each(g_cgen.root, [&](SemEntry* comm) {
    if (comm->kind != SE_COMMTYPE)
      return;
    bool used = false;
    for (const SemEntry* b : bindings)
      used = used || b->descriptor->channel->descriptor->commtype == comm;
    if (!used)
      return;
    cgen_line(strf("/* CommType %s */", comm->name.c_str()));
    cgen_each(g_cgen.root, [&](SemEntry* ch) {
      if (ch->kind != SE_CHANNEL || ch->descriptor->commtype != comm)
        return;
      bool carries = false;
      for (const SemEntry* b : bindings)
        carries = carries || b->descriptor->channel == ch;
      if (!carries)
        return;
      cgen_line(strf("if (dvl_channel_%s[%d].dvl_numberofId)", comm->name.c_str(), ch->descriptor->index));
      cgen_open();
      cgen_line(strf("/* Channel %s */", ch->name.c_str()));
      cgen_each(g_cgen.root, [&](SemEntry* type) {
        if (type->kind != SE_MESSAGE_TYPE)
          return;
        bool expected = false;
        for (const SemEntry* b : bindings)
          expected = expected || (b->descriptor->channel == ch && type_of(b->descriptor->message) == type->descriptor);
        if (expected)
          message_type_block(w, type, ch, bindings);
      });
      cgen_close();
    });
  });
  cgen_line("if (!dvl_end_waittil_debug");
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("&& !dvl_continue_debug");
  gec_emit_endif();
  cgen_line(")");
  cgen_open();
  cgen_line("dvl_wtime_0 = dvl_runtime.dvl_getwtime();");
  cgen_line(strf("if (dvl_WAIT_%d(&dvl_exprOK, &dvl_exprKO, dvl_wtime_0))", d->waittil_number));
  cgen_open();
  cgen_line("dvl_end_waittil_debug = 1;");
  cgen_line("break;");
  cgen_close();
  cgen_line("if (!dvl_rcv)");
  cgen_open();
  cgen_line("dvl_tnow = dvl_runtime.dvl_getevtdate ();");
  cgen_line("while (dvl_tnow < dvl_tn1)");
  cgen_open();
  cgen_line("dvl_sleep(dvl_tn1-dvl_tnow);");
  cgen_line("dvl_tnow = dvl_runtime.dvl_getevtdate ();");
  cgen_close();
  cgen_close();
  cgen_close();
  cgen_close();
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("if (!dvl_continue_debug)");
  cgen_open();
  gec_emit_endif();
  std::string first_type;
  cgen_each(d->subscope, [&](SemEntry* y) {
    if (y->kind != SE_MATCH_ITEM || !y->descriptor->message)
      return;
    const SemEntry* m = y->descriptor->message;
    if (first_type.empty())
      first_type = type_name(m);
    cgen_line(strf("dvl_runtime.dvl_state ((%s), %d);", y->descriptor->generated_form.c_str(), y->number));
    cgen_line(strf("dvl_%s_ref_msg (&(dvl_msg_%s[%d]));", type_name(m).c_str(), type_name(m).c_str(),
                   m->descriptor->index));
  });
  cgen_line("if (dvl_exprKO)");
  cgen_open();
  cgen_dynamic_follow(strf("dvl_runtime.dvl_end_waittil_tsf ( %d, %d, 1);", x + 1, f));
  cgen_line(strf("dvl_runtime.dvl_endwaittil(1, %d, \"%s\");", c, first_type.c_str()));
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_continue_debug = 1;");
  gec_emit_else();
  cgen_line("return ( 1 );");
  gec_emit_endif();
  cgen_close();
  cgen_line("else if (dvl_exprOK)");
  cgen_open();
  cgen_dynamic_follow(strf("dvl_runtime.dvl_end_waittil_tsf ( %d, %d, 0);", x + 1, f));
  cgen_line(strf("dvl_runtime.dvl_endwaittil(0, %d, \"%s\");", c, first_type.c_str()));
  cgen_close();
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_close();
  gec_emit_endif();
  cgen_close();
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_debug_state |= dvl_continue_debug;");
  gec_emit_endif();
  cgen_close();
}

void cgen_wait_function(const SemEntry* condition)
{
  const SemDescriptor* d = condition->descriptor;
  cgen_line(strf("DVL_T_INT DRAVO::dvl_WAIT_%d(DVL_T_INT * dvl_exprOK,DVL_T_INT * dvl_exprKO,DVL_T_ULONG "
                 "dvl_wtime_0)",
                 d->waittil_number));
  cgen_open();
  cgen_line("DVL_T_INT dvl_ret=0;");
  cgen_line("do");
  cgen_open();
  cgen_line(strf("if ((*dvl_exprKO = (%s)))", d->timeout_generated.c_str()));
  cgen_open();
  cgen_line("dvl_ret=1;");
  cgen_close();
  cgen_line(strf("if ((*dvl_exprOK = (%s)))", d->condition_generated.c_str()));
  cgen_open();
  cgen_line("dvl_ret=1;");
  cgen_close();
  cgen_line("if (WTIME <= dvl_wtime_0)");
  cgen_open();
  cgen_line("WTIME++;");
  cgen_close();
  cgen_close();
  cgen_line("while ((WTIME<=dvl_wtime_0)&&(!dvl_ret));");
  cgen_line("WTIME = dvl_wtime_0;");
  cgen_line("return dvl_ret;");
  cgen_close();
}

void cgen_intersend(const SemEntry* e)
{
  const SemDescriptor* d = e->descriptor;
  const int n = e->number;
  const bool integer = d->expected_class == TC_INT || d->expected_class == TC_LONG;
  const char *v = d->expected.c_str(), *dest = d->second.c_str();
  cgen_line("");
  if (integer) {
    cgen_open();
    cgen_line("char dvl_local_int2string[DVS_TAGTBUF_SIZE];");
    // The value may be a long: it is converted as one.
    cgen_line(strf("dvl_sprintf (dvl_local_int2string, \"%%ld\", (long)(%s));", v));
  }
  cgen_dynamic_follow(strf("dvl_runtime.dvl_intersend_tsf ( %d, %d, %s);", d->trace_text, e->file_number, dest));
  if (integer)
    cgen_line(strf("if (dvl_runtime.dvl_intersend (dvl_local_int2string, %s))", dest));
  else
    cgen_line(strf("if (dvl_runtime.dvl_intersend (%s, %s))", v, dest));
  cgen_open();
  const std::string value = integer ? std::string("dvl_local_int2string") : d->expected;
  cgen_line(strf("dvl_runtime.dvl_isend (%d, 1, %s, %s);", n, value.c_str(), dest));
  cgen_failure_exit(1);
  cgen_close();
  cgen_line("else");
  cgen_open();
  cgen_line(strf("dvl_runtime.dvl_isend (%d, 0, %s, %s);", n, value.c_str(), dest));
  cgen_close();
  if (integer)
    cgen_close();
  cgen_line("");
}

void cgen_interrecv(const SemEntry* e)
{
  const SemDescriptor* d = e->descriptor;
  const int n = e->number, x = d->trace_text, f = e->file_number;
  const bool integer = d->second.empty();
  const char* v = d->expected.c_str();
  cgen_open();
  cgen_line("char *dvl_loc_tstemit = NULL;");
  cgen_line("char *dvl_loc_info = NULL;");
  if (integer)
    cgen_line("char dvl_local_interrecv_msg[DVS_TAGTBUF_SIZE];");
  cgen_line("");
  cgen_line(strf("dvl_runtime.dvl_irecv (%d);", n));
  if (integer)
    cgen_line("if (priv_interrecv ( &(dvl_runtime.dvl_ctxtagtsocket), dvl_runtime.dvl_ctxtagttimeout, "
              "dvl_local_interrecv_msg, DVS_TAGTBUF_SIZE, &dvl_loc_tstemit, &dvl_loc_info))");
  else
    cgen_line(strf("if (priv_interrecv ( &(dvl_runtime.dvl_ctxtagtsocket), dvl_runtime.dvl_ctxtagttimeout, "
                   "%s, %s, &dvl_loc_tstemit, &dvl_loc_info))",
                   v, d->second.c_str()));
  cgen_open();
  cgen_line(strf("dvl_runtime.dvl_end_irecv (%d, 2, NULL, NULL);", n));
  cgen_failure_exit(1);
  cgen_close();
  cgen_line("else");
  cgen_open();
  if (integer) {
    cgen_line(strf("*(%s) = atoi (dvl_loc_info);", v));
  } else {
    cgen_line(strf("if (%s[0]=='\\0')", v));
    cgen_open();
    cgen_line(strf("dvl_runtime.dvl_end_irecv (%d, 1, NULL, NULL);", n));
    cgen_failure_exit(1);
    cgen_close();
    cgen_line("else");
    cgen_open();
  }
  cgen_dynamic_follow(strf("dvl_runtime.dvl_interrecv_tsf ( %d, %d, dvl_loc_info, dvl_loc_tstemit);", x, f));
  cgen_line(strf("dvl_runtime.dvl_end_irecv (%d, 0, dvl_loc_tstemit, dvl_loc_info);", n));
  if (!integer)
    cgen_close();
  cgen_close();
  cgen_close();
  cgen_line("");
}
