// The code of scenarios, blocks, procedures, callbacks and procsends, and of
// the statements in their bodies. Every function returns its state: 0
// passed, 1 failed, 2 a child failed, 3 EXIT, 4 EXIT of the enclosing ones.
#include "scripts/system/cgen_internal.h"

#include "scripts/system/bridge.h"
#include "scripts/system/messages.h"

namespace {

bool is_block(int kind)
{
  return kind == SE_INITIALIZATION || kind == SE_TERMINATION || kind == SE_EXCEPTION;
}

const char* block_letter(int kind)
{
  return kind == SE_INITIALIZATION ? "i" : kind == SE_TERMINATION ? "t" : "e";
}

void internal(const char* code, const SemEntry* e, const std::string& arg)
{
  err_display_positioned_c(MSG_INTERNAL, code, arg.c_str(), e ? e->file_name : "", e ? e->line : 0);
}

void instance_mode_needed(const SemEntry* e)
{
  const int mode = g_cgen.o->instance_mode;
  if (mode < 1 || mode > 3)
    internal("BADPARAMS", e, "");
}

// The arguments of a call as one text: the variable that receives an
// output, else the argument as written; "&" for a reference.
std::string argument_list(const SemEntry* call)
{
  std::string out;
  cgen_each(call->descriptor->subscope, [&](SemEntry* a) {
    if (a->kind != SE_CALL_ARG)
      return;
    const SemDescriptor* d = a->descriptor;
    const std::string variable = dvs_argument_variable(a);
    std::string text = !variable.empty() ? variable : d->argument_text;
    if (text.find_first_not_of(" \t") == std::string::npos)
      text = d->expected;
    out += (out.empty() ? "" : ", ") + std::string(d->pass_mode == 1 ? "&" : "") + text;
  });
  return out;
}

// The function a block runs: the procedure it calls, or its own.
std::string block_function(const SemEntry* block, const SemEntry* scenario)
{
  if (block->descriptor->proc)
    return strf("dvl_P%d", block->descriptor->proc->number);
  return strf("dvl_%s%d", block_letter(block->kind), scenario->number);
}

void flush_line()
{
  if (cgen_has_trace_buffer() && g_cgen.o->trace_level != 50)
    cgen_line("dvl_runtime.dvl_flush_circular_buffer(K_TRACECTX_MAX_PRIORITY);");
}

void level_flush_line()
{
  if (cgen_has_trace_buffer() && g_cgen.o->trace_level != 50)
    cgen_line(strf("dvl_runtime.dvl_flush_circular_buffer(%d);", g_cgen.o->trace_level));
}

void block_failure_tail()
{
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line("dvl_global_state = 2;");
  cgen_line("if (( dvl_local_state == 3) || ( dvl_local_state == 4) )");
  cgen_open();
  cgen_line("return ( 4 );");
  cgen_close();
  gec_emit_else();
  cgen_line("if (dvl_local_state & 1)");
  cgen_open();
  cgen_line("++dvl_local_state;");
  cgen_close();
  cgen_line("return ( dvl_local_state );");
  gec_emit_endif();
}

// One run of a block around a child scenario; `kind_number` 1 INITIALIZATION,
// 2 TERMINATION, 3 EXCEPTION.
void block_run(const SemEntry* block, const SemEntry* parent, int kind_number)
{
  const SemDescriptor* d = block->descriptor;
  const int d_ = g_cgen.depth, y = d->trace_text, f = block->file_number;
  const int e = d->closing_number, b = block->number;
  static const char* const before[] = {"", "binit", "bterm", "bexcep"};
  static const char* const after[] = {"", "ainit", "aterm", "aexcep"};
  cgen_dynamic_follow(strf("dvl_runtime.dvl_special_block_tsf ( %d, %d, %d, 1);", y, f, kind_number));
  cgen_line(strf("dvl_runtime.dvl_%s(%d,%d,%d,J%d);", before[kind_number], e, b, d_, d_));
  if (d->proc)
    cgen_line(strf("dvl_runtime.dvl_bproc(%d);", d->proc->number));
  cgen_line("dvl_local_state = " + block_function(block, parent) + " (" +
            (d->proc ? argument_list(block) : std::string()) + ");");
  if (d->proc)
    cgen_line(strf("dvl_runtime.dvl_aproc(%d);", d->proc->descriptor->closing_number));
  cgen_line("if (dvl_local_state)");
  cgen_open();
  cgen_dynamic_follow(strf("dvl_runtime.dvl_special_block_tsf ( %d, %d, %d, 0);", y + 1, f, kind_number));
  cgen_line(strf("dvl_runtime.dvl_%s(1,%d,%d,J%d);", after[kind_number], e, d_, d_));
  flush_line();
  block_failure_tail();
  cgen_close();
  // Braced, so that the dynamic-follow call does not leave the success report outside the else.
  cgen_line("else");
  cgen_open();
  cgen_dynamic_follow(strf("dvl_runtime.dvl_special_block_tsf ( %d, %d, %d, 0);", y + 1, f, kind_number),
                      kind_number != 3);
  cgen_line(strf("dvl_runtime.dvl_%s(0,%d,%d,J%d);", after[kind_number], e, d_, d_));
  cgen_close();
}

// The run of a child scenario inside its parent's function.
void child_run(const SemEntry* child, const SemEntry* parent, const SemEntry* init,
               const SemEntry* term, const SemEntry* excep)
{
  const SemDescriptor* d = child->descriptor;
  const int dep = g_cgen.depth, n = child->number, c = d->closing_number;
  const int x = d->trace_text, f = child->file_number;
  const char* path = d->path.c_str();
  if (d->loop_count > 1) {
    cgen_line(strf("for(J%d=1; J%d<=%ld; ++J%d)", dep, dep, d->loop_count, dep));
    cgen_open();
  }
  if (init)
    block_run(init, parent, 1);
  level_flush_line();
  cgen_line(strf("dvl_runtime.dvl_startchronomarkloop (%d, %d ,%d, J%d, \"%s\", %d, %d);", c, n, dep, dep,
                 path, x, f));
  cgen_line(strf("dvl_local_state = dvl_S%d ();", n));
  cgen_line(strf("dvl_runtime.dvl_stopchronomarkloop(dvl_local_state,%d,%d,J%d,\"%s\",%d,%d);", c, dep, dep,
                 path, x + 1, f));
  cgen_line("if ( dvl_local_state )");
  cgen_open();
  cgen_line("dvl_global_state = 2;");
  flush_line();
  cgen_line("if (( dvl_local_state == 3) || ( dvl_local_state == 4) )");
  cgen_open();
  cgen_line("return ( 4 );");
  cgen_close();
  if (excep)
    block_run(excep, parent, 3);
  cgen_close();
  if (term) {
    cgen_line("else");
    cgen_open();
    block_run(term, parent, 2);
    cgen_close();
  }
  level_flush_line();
  if (d->loop_count > 1)
    cgen_close();
}

void block_definition(SemEntry* block, const SemEntry* scenario)
{
  if (!block->descriptor->proc) {
    cgen_line(strf("DVL_T_INT DRAVO::dvl_%s%d ()", block_letter(block->kind), scenario->number));
    cgen_open();
    cgen_debug_frame_begin();
    cgen_body(block->descriptor->subscope);
    cgen_debug_frame_end();
    cgen_close();
  }
  g_cgen.local_handlers.clear();
}

// The catch blocks after a native call whose closing record is c.
void exception_frame(int c)
{
  cgen_line("#ifdef DVL_HANDLE_EXCEPTION");
  auto handler = [c](const std::string& type, const SemEntry* proc) {
    if (type.empty())
      cgen_line("catch(...)");
    else
      cgen_line(strf("catch(%s &dvl_exception)", type.c_str()));
    cgen_open();
    cgen_line(strf("dvl_flagrt = dvl_runtime.dvl_cf (%d);", c));
    cgen_line(strf("dvl_runtime.dvl_bproc (%d);", proc ? proc->number : 0));
    cgen_line(strf(type.empty() ? "dvl_flagrt = dvl_P%d();" : "dvl_flagrt = dvl_P%d(dvl_exception);",
                   proc ? proc->number : 0));
    cgen_line(strf("dvl_runtime.dvl_aproc (%d);", proc ? proc->descriptor->closing_number : 0));
    gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
    gec_emit_else();
    cgen_line("if (dvl_flagrt) throw;");
    gec_emit_endif();
    cgen_close();
  };
  const auto local = [](const std::string& type) -> const SemEntry* {
    for (const CgenHandler& h : g_cgen.local_handlers)
      if (h.first == type)
        return h.second;
    return nullptr;
  };
  const SemEntry* catch_all = local("");
  bool root_catch_all = false;
  for (const CgenHandler& h : g_cgen.root_handlers) {
    if (h.first.empty()) {
      root_catch_all = true;
      if (!catch_all)
        catch_all = h.second;
      continue;
    }
    const SemEntry* mine = local(h.first);
    handler(h.first, mine ? mine : h.second);
  }
  for (const CgenHandler& h : g_cgen.local_handlers) {
    if (h.first.empty())
      continue;
    bool in_root = false;
    for (const CgenHandler& r : g_cgen.root_handlers)
      in_root = in_root || r.first == h.first;
    if (!in_root)
      handler(h.first, h.second);
  }
  if (catch_all || root_catch_all) {
    handler("", catch_all);
  } else {
    cgen_line("catch(...)");
    cgen_open();
    cgen_line("dvl_runtime.dvl_catch ();");
    cgen_line(strf("dvl_flagrt = dvl_runtime.dvl_cf (%d);", c));
    gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
    gec_emit_else();
    cgen_line("throw;");
    gec_emit_endif();
    cgen_close();
  }
  cgen_line("#endif // DVL_HANDLE_EXCEPTION");
}

void call_procedure(const SemEntry* call)
{
  const SemEntry* proc = call->descriptor->proc;
  cgen_open();
  cgen_line("DVL_T_INT dvl_ret;");
  cgen_line(strf("dvl_runtime.dvl_bproc(%d);", proc->number));
  cgen_line(strf("dvl_ret=dvl_P%d (", proc->number) + argument_list(call) + " );");
  cgen_line(strf("dvl_runtime.dvl_aproc(%d);", proc->descriptor->closing_number));
  cgen_line("if (dvl_ret)");
  cgen_open();
  cgen_line("if (dvl_ret==1)");
  cgen_open();
  cgen_failure_exit(1);
  cgen_close();
  cgen_line("else");
  cgen_open();
  cgen_line("return ( dvl_ret );");
  cgen_close();
  cgen_close();
  cgen_close();
}

void call_function(const SemEntry* call)
{
  const SemDescriptor* d = call->descriptor;
  const int n = call->number, c = d->closing_number;
  cgen_line(strf("dvl_runtime.dvl_bcf (%d);", n));
  cgen_each(d->subscope, [](SemEntry* a) {
    if (a->kind != SE_CALL_ARG)
      return;
    const std::string variable = dvs_argument_variable(a);
    const std::string& value = a->descriptor->argument_text;
    if (variable.empty() || value.find_first_not_of(" \t") == std::string::npos)
      return;
    if (a->descriptor->expected_class == TC_CHAR_ARRAY || a->descriptor->value_class == TC_CHAR_ARRAY)
      cgen_line("dvl_strcpy(" + variable + "," + value + ");");
    else
      cgen_line(variable + " = " + value + ";");
  });
  cgen_line("DVL_TRY");
  std::string line;
  if (!d->receiver.empty()) {
    if (d->holder_generated) {
      const bool unknown = d->value_class == TC_UNKNOWN || d->value_class < 0 || d->type_text.empty();
      line = (unknown ? std::string("auto") : d->type_text) + " " + d->receiver + " = ";
    } else {
      line = d->receiver + " = ";
    }
    line += call->name + " (" + argument_list(call) + " );";
  } else {
    line = call->name + " ( " + argument_list(call) + " );";
  }
  cgen_line(line);
  cgen_param_checks(call);
  if (!d->receiver.empty() && !d->expected.empty()) {
    int code = d->value_class;
    if (code < 0 || code == TC_UNKNOWN || code == TC_VOID)
      code = d->expected_class < 0 ? TC_INT : d->expected_class;
    const bool address = code == TC_CLASS || code == TC_UNION;
    cgen_line(strf("dvl_runtime.dvl_%s (", cgen_call_check(code)) + "1, " + cgen_cast(code) + cgen_neutral(code) +
              cgen_cast(code) + d->expected + ", " + cgen_cast(code) + (address ? "&" : "") + d->receiver +
              ", " + strf("%d );", c - 1));
  }
  cgen_line(strf("dvl_flagrt = dvl_runtime.dvl_cf (%d);", c));
  cgen_line("DVL_END_TRY");
  exception_frame(c);
  cgen_line("if (dvl_flagrt != 0)");
  cgen_open();
  cgen_failure_exit(1);
  cgen_close();
}

// An instruction section for some instances: the instances' numbers tested.
const SemEntry* instance_section(const SemEntry* begin)
{
  instance_mode_needed(begin);
  std::string test;
  const SemEntry* e = begin->next;
  for (; e && e->kind == SE_BLOCK_INSTANCE; e = e->next) {
    const SemEntry* decl = e->descriptor ? e->descriptor->declaration_entry : nullptr;
    const int number = decl ? decl->descriptor->index + 2 : -1;
    test += (test.empty() ? "" : " || ") + strf("(dvl_runtime.dvl_ctxnuminstance==%d)", number);
  }
  cgen_line("if (" + test + ")");
  cgen_open();
  return e ? e->previous : begin;
}

void statement(const SemEntry* e);

}  // namespace

bool cgen_is_declaration(const SemEntry* e)
{
  switch (e->kind) {
    case SE_HASH_LINE: case SE_TEMPORARY: case SE_TIMER_DECL: case SE_DECLARE_INSTANCE:
    case SE_BLOCK_INSTANCE: case SE_NATIVE_SECTION_BEGIN: case SE_NATIVE_SECTION_END:
      return true;
    default:
      return false;
  }
}

std::string cgen_declared_type(const SemEntry* e)
{
  // A temporary takes the parameter's type; for a reference, the type it points to.
  const SemEntry* argument = e->descriptor ? e->descriptor->parameter : nullptr;
  const SemDescriptor* a = argument ? argument->descriptor : nullptr;
  if (!a)
    return "DVL_T_INT";
  std::string type = a->type_text;
  if (a->pass_mode == 1) {
    const std::size_t star = type.rfind('*');
    type = star == std::string::npos ? std::string() : type.substr(0, star);
  }
  while (!type.empty() && type.back() == ' ')
    type.pop_back();
  if (!type.empty() && type.find("...") == std::string::npos)
    return type;
  int code = a->expected_class >= 0 ? a->expected_class : a->value_class;
  if (a->pass_mode == 1 && code == TC_POINTER)
    code = TC_INT;
  return cgen_type_name(code < 0 || code > 9 ? TC_INT : code);
}

std::string cgen_filter_guard(const std::string& filter)
{
  std::string text = filter;
  const bool any_mode = !text.empty() && text[0] == '%';
  if (any_mode)
    text.erase(0, 1);
  const bool alternatives = text.find('+') != std::string::npos;
  std::string line = alternatives ? "if ( ( " : "if ( ";
  bool first_in_group = true, negate = false;
  for (const char ch : text) {
    if (ch == '+') {
      line += any_mode ? ") && (" : ") || (";
      first_in_group = true;
    } else if (ch == '~') {
      negate = true;
    } else {
      if (!first_in_group)
        line += any_mode ? " || " : " && ";
      line += strf("%sdvl_runtime.dvl_ctxfilter[%d]", negate ? "!" : "", ch - 'A');
      first_in_group = false;
      negate = false;
    }
  }
  line += ")";
  if (alternatives)
    line += " )";
  return line;
}

void cgen_scenario(SemEntry* s)
{
  SemDescriptor* d = s->descriptor;
  if (!d->selected)
    return;
  ++g_cgen.depth;
  if (d->leaf) {
    cgen_line(strf("DVL_T_INT DRAVO::dvl_S%d()", s->number));
    cgen_open();
    cgen_debug_frame_begin();
    cgen_body(d->subscope);
    cgen_debug_frame_end();
    cgen_close();
  } else {
    // The children first: sub-scenario and block functions.
    cgen_each(d->subscope, [&](SemEntry* child) {
      if (child->kind == SE_SCENARIO) {
        cgen_scenario(child);
        g_cgen.local_handlers.clear();
      } else if (is_block(child->kind)) {
        block_definition(child, s);
      }
    });
    cgen_line(strf("DVL_T_INT DRAVO::dvl_S%d()", s->number));
    cgen_open();
    cgen_line("DVL_T_INT dvl_local_state = 0;");
    cgen_line("DVL_T_INT dvl_global_state = 0;");
    cgen_line(strf("J%d = 1;", g_cgen.depth));
    const SemEntry *init = nullptr, *term = nullptr, *excep = nullptr;
    cgen_each(d->subscope, [&](SemEntry* child) {
      if (child->kind == SE_INITIALIZATION)
        init = child;
      else if (child->kind == SE_TERMINATION)
        term = child;
      else if (child->kind == SE_EXCEPTION)
        excep = child;
      else if (child->kind == SE_SCENARIO && child->descriptor->selected)
        child_run(child, s, init, term, excep);
    });
    cgen_line("return ( dvl_global_state );");
    cgen_close();
  }
  --g_cgen.depth;
}

void cgen_procedure(SemEntry* p)
{
  SemDescriptor* d = p->descriptor;
  if (!d->used)
    return;
  cgen_line("");
  cgen_line(strf("/* procedure %s */", p->name.c_str()));
  std::string params;
  cgen_each(d->parameters, [&](SemEntry* param) {
    if (param->has_name)
      params += (params.empty() ? "" : ", ") + strf("%s %s", param->descriptor->type_text.c_str(),
                                                   param->name.c_str());
  });
  cgen_line(strf("DVL_T_INT DRAVO::dvl_P%d (", p->number) + params + ")");
  cgen_open();
  cgen_debug_frame_begin();
  cgen_body(d->subscope);
  cgen_debug_frame_end();
  cgen_close();
}

namespace {

// The leading native lines and declarations of a handler body; returns the first other entry.
const SemEntry* handler_declarations(const SemScope* body)
{
  const SemEntry* e = body ? body->first : nullptr;
  for (; e && cgen_is_declaration(e); e = e->next) {
    if (e->kind == SE_HASH_LINE)
      cgen_line(e->name);
    else if (e->kind == SE_TEMPORARY)
      cgen_line(cgen_declared_type(e) + " " + e->name + ";");
    else if (e->kind == SE_TIMER_DECL)
      cgen_line(strf("int %s=%d;", e->name.c_str(), e->descriptor->index));
  }
  return e;
}

void handler(SemEntry* h, bool callback)
{
  SemDescriptor* d = h->descriptor;
  if (!d->used || !d->commtype || !d->message_type)
    return;
  const char *name = h->name.c_str(), *comm = d->commtype->name.c_str();
  const std::string type_text = cgen_handler_type(h);
  const char* type = type_text.c_str();
  const bool mux = callback && d->multiplexing;
  cgen_line("");
  cgen_line(strf(callback ? "/* callback %s */" : "/* procsend %s */", name));
  if (mux)
    cgen_line(strf("DVL_T_INT DRAVO::dvl_%s(DVL_T_INT dvl_RegId)", name));
  else
    cgen_line(strf("DVL_T_INT DRAVO::dvl_%s(DVL_T_INT dvl_RegId,DVL_T_INT dvl_index)", name));
  cgen_open();
  if (callback)
    cgen_line(strf("%s &%s = %s;", type, d->message_variable.c_str(), strf("(dvl_%s_rcv)", type).c_str()));
  else
    cgen_line(strf("%s &%s = %s;", type, d->message_variable.c_str(), strf("*(dvl_%s_send)", type).c_str()));
  if (mux) {
    cgen_line(strf("DVL_T_INT &%s = dvl_channel_%s[dvl_RegId].dvl_numberofId;", d->count_variable.c_str(), comm));
    cgen_line(strf("dvl_tabid_%s %s(&dvl_channel_%s[dvl_RegId]);", comm, d->connection_variable.c_str(), comm));
    cgen_line("");
  } else {
    cgen_line(strf("%s &%s = *(dvl_channel_%s[dvl_RegId].dvl_connexionId[dvl_index]);",
                   d->commtype->descriptor->id_type.c_str(), d->connection_variable.c_str(), comm));
  }
  const SemEntry* rest = handler_declarations(d->subscope);
  cgen_line("");
  cgen_debug_frame_begin();
  cgen_body(d->subscope, rest);
  const char* result = callback ? "DVL_MESSAGE_READ" : "DVL_MESSAGE_SENT";
  gec_emit_ifdef("DVL_GRAVENEL_DEBUG");
  cgen_line(strf("return (dvl_debug_state ? 1 : %s);", result));
  gec_emit_else();
  cgen_line(strf("return ( %s );", result));
  gec_emit_endif();
  cgen_close();
}

}  // namespace

void cgen_callback(SemEntry* c) { handler(c, true); }
void cgen_procsend(SemEntry* p) { handler(p, false); }

void cgen_body(const SemScope* scope, const SemEntry* from)
{
  const SemEntry* e = from ? from : scope ? scope->first : nullptr;
  if (!from)
    e = handler_declarations(scope);
  cgen_line("DVL_TRY");
  for (; e; e = e->next) {
    switch (e->kind) {
      case SE_SCENARIO: case SE_INITIALIZATION: case SE_TERMINATION: case SE_EXCEPTION:
      case SE_CALL_ARG:
        internal("ENTCODUNK", e, std::to_string(e->kind));
        break;
      case SE_CATCH:
        cgen_line("DVL_END_TRY");
        cgen_line("#ifdef DVL_HANDLE_EXCEPTION");
        cgen_line("catch(...)");
        cgen_open();
        cgen_line("return ( 1 );");
        cgen_close();
        cgen_line("#endif // DVL_HANDLE_EXCEPTION");
        cgen_line("DVL_TRY");
        cgen_add_handler(g_cgen.local_handlers, e);
        break;
      default:
        statement(e);
        // A section for some instances opened its own brace and skipped to its end.
        if (e->kind == SE_INSTR_SECTION_BEGIN && g_cgen.o->instance_mode >= 2)
          e = instance_section(e);
        break;
    }
  }
  cgen_line("DVL_END_TRY");
  cgen_line("#ifdef DVL_HANDLE_EXCEPTION");
  cgen_line("catch(...)");
  cgen_open();
  cgen_line("return ( 1 );");
  cgen_close();
  cgen_line("#endif // DVL_HANDLE_EXCEPTION");
}

void cgen_statements(const SemScope* scope)
{
  for (const SemEntry* e = scope ? scope->first : nullptr; e; e = e->next) {
    statement(e);
    if (e->kind == SE_INSTR_SECTION_BEGIN && g_cgen.o->instance_mode >= 2)
      e = instance_section(e);
  }
}

namespace {

// A head line and a statement list in braces.
void braced(const std::string& head, const SemScope* body)
{
  cgen_line(head);
  cgen_open();
  cgen_statements(body);
  cgen_close();
}

void statement(const SemEntry* e)
{
  const SemDescriptor* d = e->descriptor;
  const bool guarded = e->has_filter && !e->filter.empty();
  if (guarded) {
    cgen_line(cgen_filter_guard(e->filter));
    cgen_open();
  }
  const int n = e->number;
  switch (e->kind) {
    case SE_HASH_LINE: case SE_AT_LINE: cgen_line(e->name); break;
    case SE_TEMPORARY: cgen_line(cgen_declared_type(e) + " " + e->name + ";"); break;
    case SE_TIMER_DECL: cgen_line(strf("int %s=%d;", e->name.c_str(), d->index)); break;
    case SE_COMMENT: cgen_line(strf("dvl_runtime.dvl_comment (%d);", n)); break;
    case SE_TRACE_ON: cgen_line(strf("dvl_runtime.dvl_trace_on ( %d );", n)); break;
    case SE_TRACE_OFF: cgen_line(strf("dvl_runtime.dvl_trace_off ( %d );", n)); break;
    case SE_FLUSH_TRACE:
      cgen_line(strf("dvl_runtime.dvl_flush_trace ( %d );", n));
      cgen_line("dvl_runtime.dvl_flush_circular_buffer (K_TRACECTX_MAX_PRIORITY);");
      break;
    case SE_SET: cgen_line(strf("dvl_runtime.dvl_setfilter (\"%s\", %d );", e->name.c_str(), n)); break;
    case SE_UNSET: cgen_line(strf("dvl_runtime.dvl_unsetfilter (\"%s\", %d );", e->name.c_str(), n)); break;
    case SE_ERROR:
      cgen_line(strf("dvl_runtime.dvl_error (%d);", n));
      cgen_failure_exit(1);
      break;
    case SE_EXIT:
      cgen_line(strf("dvl_runtime.dvl_rioexit (%d);", n));
      cgen_line("return ( 3 );");
      break;
    case SE_WHILE: braced("while ( " + e->name + " )", d->subscope); break;
    case SE_IF:
      braced("if ( " + e->name + " )", d->subscope);
      if (d->else_scope)
        braced("else", d->else_scope);
      break;
    case SE_CASE: braced("switch ( " + e->name + " )", d->subscope); break;
    case SE_WHEN_BRANCH: {
      const SemEntry* s = d->subscope ? d->subscope->first : nullptr;
      for (; s && s->kind == SE_WHEN_LABEL; s = s->next)
        cgen_line(s->name == "OTHERS" ? std::string("default :") : "case " + s->name + " :");
      cgen_open();
      for (; s; s = s->next)
        statement(s);
      cgen_line("break;");
      cgen_close();
      break;
    }
    case SE_RENDEZVOUS: {
      const char* name = e->name.c_str();
      cgen_line(strf("dvl_runtime.dvl_brdv(%d, \"%s\");", n, name));
      cgen_line(strf("if (dvl_rdv(\"%s\"))", name));
      cgen_open();
      cgen_dynamic_follow(strf("dvl_runtime.dvl_rdv_reached_tsf ( 1, %d, %d);", d->trace_text, e->file_number));
      cgen_line(strf("dvl_runtime.dvl_ardv(%d,1, \"%s\");", n, name));
      cgen_failure_exit(1);
      cgen_close();
      cgen_line("else");
      cgen_open();
      cgen_dynamic_follow(strf("dvl_runtime.dvl_rdv_reached_tsf ( 0, %d, %d);", d->trace_text, e->file_number));
      cgen_line(strf("dvl_runtime.dvl_ardv(%d,0, \"%s\");", n, name));
      cgen_close();
      break;
    }
    case SE_PAUSE: cgen_line("dvl_runtime.dvl_pause ((DVL_T_ULONG)(" + e->name + "));"); break;
    case SE_PRINT: cgen_line(strf("dvl_runtime.dvl_print(%d,(DVL_T_ULONG)(%s));", n, d->expression.c_str())); break;
    case SE_TIMER_START: case SE_RESET:
      cgen_line(strf("dvl_get_date(&(dvl_timer[%s].timer));", e->name.c_str()));
      break;
    case SE_MESSAGE_DATE: cgen_line(strf("dvl_runtime.dvl_msgdate (%d);", n)); break;
    case SE_NO_MESSAGE:
      cgen_line(strf("dvl_runtime.dvl_nomsg (%d);", n));
      cgen_line("return ( DVL_NO_MESSAGE );");
      break;
    case SE_ADD_ID: case SE_CLEAR_ID: {
      const SemEntry* ch = d->channel;
      if (!ch)
        break;
      const std::string k = strf("dvl_channel_%s[%d]", ch->descriptor->commtype->name.c_str(), ch->descriptor->index);
      if (e->kind == SE_CLEAR_ID) {
        cgen_line(k + ".dvl_numberofId=0;");
        break;
      }
      cgen_line("if (" + k + ".dvl_numberofId<DVL_K_ID_SIZE)");
      cgen_open();
      cgen_line("(" + k + ".dvl_connexionId[" + k + ".dvl_numberofId]) = &" + e->name + ";");
      cgen_line("++" + k + ".dvl_numberofId;");
      cgen_close();
      cgen_line("else");
      cgen_open();
      cgen_line(strf("dvl_runtime.dvl_numofid(%d);", n));
      cgen_failure_exit(1);
      cgen_close();
      break;
    }
    case SE_DEF_MESSAGE: {
      const SemEntry* m = d->message;
      if (!m || !m->descriptor->used || !m->descriptor->message_type)
        break;
      cgen_line(strf("dvl_msg_%s[%d].dvl_defNumber = %d;", m->descriptor->message_type->name.c_str(),
                     m->descriptor->index, d->def_number));
      cgen_statements(d->subscope);
      break;
    }
    case SE_VALUE_CHECK: cgen_var_statement(e, d->code); break;
    case SE_CALL:
      if (d->proc)
        call_procedure(e);
      else
        call_function(e);
      break;
    case SE_SEND: cgen_send(e); break;
    case SE_WAITTIL: cgen_waittil(e); break;
    case SE_INTERSEND: cgen_intersend(e); break;
    case SE_INTERRECV: cgen_interrecv(e); break;
    case SE_CATCH: cgen_add_handler(g_cgen.local_handlers, e); break;
    case SE_INSTR_SECTION_END:
      if (g_cgen.o->instance_mode >= 2)
        cgen_close();
      break;
    case SE_NATIVE_SECTION_BEGIN: case SE_INSTR_SECTION_BEGIN: case SE_NATIVE_SECTION_END:
    case SE_BLOCK_INSTANCE: case SE_DECLARE_INSTANCE:
      break;
    default:
      break;
  }
  if (guarded)
    cgen_close();
}

}  // namespace
