// The semantic analysis of statement lists and instructions, and the
// entries of expanded values.
#include "scripts/system/sem_internal.h"

#include "foundation/textlib.h"
#include "scripts/system/messages.h"

#include <algorithm>
#include <cstring>

namespace {

std::string trim(const std::string& s)
{
  std::string out;
  return str_trim(s, out);
}

bool is_match_call(int kind)
{
  return kind == SN_MATCHING || kind == SN_MATCHED || kind == SN_NOTMATCHING ||
         kind == SN_NOTMATCHED;
}

const char* match_keyword(int kind)
{
  switch (kind) {
    case SN_MATCHING: return "MATCHING";
    case SN_MATCHED: return "MATCHED";
    case SN_NOTMATCHING: return "NOTMATCHING";
    default: return "NOTMATCHED";
  }
}

bool is_empty_expression(const SyntaxNode* n)
{
  for (const SyntaxNode* e = n; e; e = e->child2)
    if (e->child1 && e->child1->kind != SN_EMPTY)
      return false;
  return true;
}

SemEntry* add(SemContext& c, SemScope* scope, int kind, const std::string* name,
              const SyntaxNode* n, const std::string* filter, int code = 0)
{
  SemEntry* e = pts_add_entry(c.model, scope, kind, name, origin_of(n, filter));
  if (code)
    pts_attach_descriptor(c.model, e, code);
  return e;
}

// A match call rendered in its script and generated forms; marks its message used.
bool render_match(SemContext& c, const SyntaxNode* call, std::string& script,
                  std::string& generated, SemEntry** message_out, SemEntry** channel_out,
                  bool quiet = false)
{
  const std::string msg = ident(call->child1);
  const std::string chan = call->child2 ? ident(call->child2) : std::string();
  SemEntry* m = pts_find_message(c.model, msg);
  SemEntry* ch = nullptr;
  if (!m) {
    if (!quiet)
      report(MSG_ERROR, "UNKMSGNAM", msg, call);
    return false;
  }
  m->descriptor->used = true;
  if (!chan.empty()) {
    ch = pts_find_channel(c.model, chan);
    if (!ch) {
      if (!quiet)
        report(MSG_ERROR, "UNKCHANAM", chan, call);
      return false;
    }
  }
  const char* kw = match_keyword(call->kind);
  script = std::string(kw) + "(" + msg + (chan.empty() || c.trigger_comm ? "" : "," + chan) + ")";
  const std::string msg_ref = "dvl_msg_" + m->descriptor->message_type->name + "[" +
                              std::to_string(m->descriptor->index) + "]";
  generated = std::string("DVL_") + kw + "_" + (ch ? "2" : "1") + "(" + msg_ref;
  if (ch)
    generated += ",dvl_state_channel[0][" + std::to_string(ch->descriptor->index) + "]";
  generated += ")";
  if (message_out)
    *message_out = m;
  if (channel_out)
    *channel_out = ch;
  return true;
}

// The pieces of an expression joined: native text as written, each match
// call as `match_text` gives it.
template <class F> std::string join_pieces(const SyntaxNode* expr, F match_text)
{
  std::string out;
  for (const SyntaxNode* e = expr; e; e = e->child2) {
    const SyntaxNode* p = e->child1;
    if (p && p->kind == SN_NATIVE_EXPR)
      out += p->text;
    else if (p && is_match_call(p->kind))
      out += match_text(p);
  }
  return out;
}

// A condition rendered: native pieces as written, match calls rendered.
std::string render_condition(SemContext& c, const SyntaxNode* expr, bool generated_form)
{
  return join_pieces(expr, [&](const SyntaxNode* p) {
    std::string script, generated;
    // The match items of the statement report what cannot be rendered.
    if (!render_match(c, p, script, generated, nullptr, nullptr, true))
      return std::string();
    return generated_form ? generated : script;
  });
}

// The handler (CALLBACK or PROCSEND) of a message's type on a communication
// type (null: any): exact type first, else the nearest VIRTUAL base.
SemEntry* choose_handler(SemContext& c, int kind, SemEntry* message, SemEntry* comm,
                         const SyntaxNode* at, const char* ambiguous, bool* found_ambiguous)
{
  SemEntry* type = message->descriptor->message_type;
  SemEntry* best = nullptr;
  int best_distance = -1;
  bool tie = false;
  for (SemEntry* e = c.model.root->first; e; e = e->next) {
    if (e->kind != kind || !e->descriptor || (comm && e->descriptor->commtype != comm))
      continue;
    if (e->descriptor->message_type == type && !e->descriptor->is_virtual)
      return e;
    if (!e->descriptor->is_virtual || !e->descriptor->message_type || !type)
      continue;
    const int d = bridge_class_distance(type->name, e->descriptor->message_type->name);
    if (d < 0)
      continue;
    if (!best || d < best_distance) {
      best = e;
      best_distance = d;
      tie = false;
    } else if (d == best_distance) {
      tie = true;
    }
  }
  if (tie) {
    report(MSG_ERROR, ambiguous, message->name, at);
    *found_ambiguous = true;
  }
  return best;
}

// Turns value items into entries under `scope`, from items[i] on; stops at the end of a level.
void build_items(SemContext& c, const std::vector<ValueItem>& items, std::size_t& i,
                 SemScope* scope, int code, const SyntaxNode* at, long low_bound, long high_bound);

void build_one(SemContext& c, const std::vector<ValueItem>& items, std::size_t& i, SemScope* scope,
               int code, const SyntaxNode* at, long low_bound, long high_bound)
{
  const ValueItem& it = items[i++];
  const SemOrigin o = origin_of(at);
  switch (it.kind) {
    case ValueItem::ARRAY_BEGIN: case ValueItem::STRUCT_BEGIN: case ValueItem::UNION_BEGIN: {
      const int kind = it.kind == ValueItem::ARRAY_BEGIN  ? SE_ARRAY_LEVEL
                     : it.kind == ValueItem::STRUCT_BEGIN ? SE_STRUCT_LEVEL
                                                          : SE_UNION_LEVEL;
      SemEntry* e = pts_add_entry(c.model, scope, kind, it.field.empty() ? nullptr : &it.field, o);
      SemDescriptor* d = pts_attach_descriptor(c.model, e, code);
      d->low = it.low;
      d->high = it.high;
      build_items(c, items, i, pts_new_scope(c.model, d, scope), code, at, it.low, it.high);
      break;
    }
    case ValueItem::RANGE_BEGIN: {
      // The element's items, up to the matching RANGE_END.
      const std::size_t first = i;
      int depth = 0;
      std::size_t end = i;
      for (; end < items.size(); ++end) {
        const auto k = items[end].kind;
        if (k == ValueItem::RANGE_BEGIN)
          ++depth;
        if (k == ValueItem::RANGE_END && depth-- == 0)
          break;
      }
      std::vector<std::pair<long, long>> ranges;
      if (!it.others) {
        ranges.push_back({it.low, it.high});
        if (high_bound >= 0 && (it.low < low_bound || it.high > high_bound))
          report(MSG_ERROR, "BNDOUTARR",
                 "(" + std::to_string(it.low) + ".." + std::to_string(it.high) + ")", at);
      } else {
        // The gaps between the ranges designated in the same level.
        std::vector<std::pair<long, long>> used;
        for (SemEntry* e = scope->first; e; e = e->next)
          if (e->kind == SE_ELEMENT)
            used.push_back({e->descriptor->low, e->descriptor->high});
        std::sort(used.begin(), used.end());
        long next = low_bound;
        for (const auto& [lo, hi] : used) {
          if (lo > next)
            ranges.push_back({next, lo - 1});
          next = std::max(next, hi + 1);
        }
        if (high_bound >= next)
          ranges.push_back({next, high_bound});
        if (ranges.empty()) {
          report(MSG_WARNING, "OTHERSEMP", "", at);
          ranges.push_back({high_bound + 1, high_bound + 1});
        }
      }
      for (const auto& [lo, hi] : ranges) {
        SemEntry* e = pts_insert_entry_ordered(c.model, scope, SE_ELEMENT, lo, o);
        SemDescriptor* d = pts_attach_descriptor(c.model, e, code);
        d->low = lo;
        d->high = hi;
        d->others = it.others;
        std::size_t j = first;
        build_items(c, items, j, pts_new_scope(c.model, d, scope), code, at, -1, -1);
      }
      i = end + 1;
      break;
    }
    case ValueItem::LEAF: {
      const int kind = it.interval ? SE_LEAF_RANGE : it.cls == TC_NONIL ? SE_LEAF_OTHER
                                                                         : SE_LEAF_VALUE;
      SemEntry* e = pts_add_entry(c.model, scope, kind, it.field.empty() ? nullptr : &it.field, o);
      SemDescriptor* d = pts_attach_descriptor(c.model, e, code);
      d->value_text = it.value;
      d->value_max = it.value_max;
      d->type_class = it.cls;
      d->target_class = it.target;
      d->format = it.format;
      break;
    }
    default:
      break;
  }
}

void build_items(SemContext& c, const std::vector<ValueItem>& items, std::size_t& i,
                 SemScope* scope, int code, const SyntaxNode* at, long low_bound, long high_bound)
{
  while (i < items.size()) {
    const auto k = items[i].kind;
    if (k == ValueItem::ARRAY_END || k == ValueItem::STRUCT_END || k == ValueItem::UNION_END ||
        k == ValueItem::RANGE_END) {
      ++i;
      return;
    }
    build_one(c, items, i, scope, code, at, low_bound, high_bound);
  }
}

// A value check entry (kind 23) of `expression` with `value`, in `scope`.
SemEntry* value_check(SemContext& c, SemScope* scope, const std::string& expression,
                      const std::string& value, int code, const SyntaxNode* at,
                      const std::string* filter)
{
  SemEntry* e = add(c, scope, SE_VALUE_CHECK, &expression, at, filter, code);
  std::vector<ValueItem> items;
  bool reception = false;
  if (bridge_expand_value(expression, value, place_of(c, at), items, &reception)) {
    e->descriptor->message_reception = reception;
    std::size_t i = 0;
    build_items(c, items, i, pts_new_scope(c.model, e->descriptor, scope), code, at, -1, -1);
  }
  return e;
}

void check_filter(const SyntaxNode* f)
{
  const std::string& t = f->text;
  const bool bad = (!t.empty() && (t.front() == '+' || t.back() == '~' || t.back() == '+')) ||
                   t.find("~~") != std::string::npos || t.find("~+") != std::string::npos ||
                   t.find("++") != std::string::npos;
  if (bad)
    report(MSG_ERROR, "BADFLTSTX", t, f);
}

bool in_message_body(const SemContext& c)
{
  return c.body_kind == SE_PROC || c.body_kind == SE_CALLBACK;
}

// The type text of a parameter entry.
void analyse_call(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter);
void analyse_waittil(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter);
void analyse_send(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter);
void analyse_case(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter);

}  // namespace

SemOrigin origin_of(const SyntaxNode* n, const std::string* filter)
{
  SemOrigin o;
  if (n) {
    o.file_name = n->file_name ? n->file_name : "";
    o.file_number = n->file_number;
    o.line = n->line;
  }
  o.filter = filter;
  return o;
}

BridgePlace place_of(const SemContext& c, const SyntaxNode* n)
{
  BridgePlace p;
  p.file = n && n->file_name ? n->file_name : "";
  p.line = n ? n->line : 0;
  p.context = c.context;
  return p;
}

void report(unsigned kind, const char* code, const std::string& arg, const SyntaxNode* n)
{
  err_display_positioned_dvs(kind, code, arg, n && n->file_name ? n->file_name : "",
                             n ? n->line : 0);
}

std::string ident(const SyntaxNode* n) { return n ? trim(n->text) : std::string(); }

std::string expression_text(const SemContext&, const SyntaxNode* n)
{
  return join_pieces(n, [](const SyntaxNode* p) {
    return std::string(match_keyword(p->kind)) + "(" + ident(p->child1) +
           (p->child2 ? "," + ident(p->child2) : "") + ")";
  });
}

void add_native_line(SemContext& c, SemScope* scope, const SyntaxNode* line)
{
  pts_add_entry(c.model, scope, SE_HASH_LINE, &line->text, origin_of(line));
  if (c.pending.empty())
    c.pending_line = line->line;
  else
    c.pending += '\n';
  c.pending += line->text;
  c.pending_file = line->file_name;
}

void flush_native(SemContext& c)
{
  if (c.pending.empty())
    return;
  BridgePlace p;
  p.file = c.pending_file;
  p.line = c.pending_line;
  p.context = c.context;
  bridge_declare(c.pending, p);
  c.pending.clear();
}

void mark_used(SemContext& c, SemEntry* proc)
{
  std::vector<SemEntry*> work{proc};
  while (!work.empty()) {
    SemEntry* p = work.back();
    work.pop_back();
    if (!p || p->descriptor->used)
      continue;
    p->descriptor->used = true;
    for (SemEntry* q : c.proc_calls[p])
      work.push_back(q);
  }
}

void build_reception_check(SemContext& c, SemEntry* type, const SyntaxNode* at)
{
  SemDescriptor* d = type->descriptor;
  if (!d || d->checks)
    return;
  if (c.declared_receivers.insert("dvl_msgrcv").second)
    pts_analyse_code("int dvl_msgrcv;", BridgePlace());
  d->checks = pts_new_scope(c.model, nullptr, c.model.root);
  const std::string name = "dvl_msgrcv";
  SemEntry* e = pts_add_entry(c.model, d->checks, SE_VALUE_CHECK, &name, origin_of(at));
  SemDescriptor* ed = pts_attach_descriptor(c.model, e, SD_VALUE_CHECK);
  ed->message_reception = true;
  // The dump of a received message: every member of its type.
  std::vector<ValueItem> items;
  if (bridge_expand_reception(type->name, name, items)) {
    std::size_t i = 0;
    build_items(c, items, i, pts_new_scope(c.model, ed, d->checks), SD_VALUE_CHECK, at, -1, -1);
  }
}

void check_proc_arguments(SemContext& c, SemEntry* proc, SyntaxNode* args, SemEntry* call,
                          const SyntaxNode* at)
{
  std::vector<SemEntry*> params;
  for (SemEntry* p = proc->descriptor->parameters ? proc->descriptor->parameters->first : nullptr;
       p; p = p->next)
    params.push_back(p);
  const bool no_params = params.size() == 1 && !params[0]->has_name;
  SemScope* scope = call->descriptor->subscope
                        ? call->descriptor->subscope
                        : pts_new_scope(c.model, call->descriptor, call->scope);
  std::size_t position = 0;
  for (SyntaxNode* el = args; el; el = el->child2, ++position) {
    SyntaxNode* arg = el->child1;
    SyntaxNode* value = arg->child1;
    const bool empty = is_empty_expression(value->child1);
    if (no_params) {
      if (!empty || el->child2)
        report(MSG_ERROR, "NOMOREARG", std::to_string(position + 1) + " (" + proc->name + ")", arg);
      return;
    }
    if (position >= params.size()) {
      report(MSG_ERROR, "NOMOREARG", std::to_string(position + 1) + " (" + proc->name + ")", arg);
      return;
    }
    if (arg->kind == SN_REF_ARG)
      report(MSG_ERROR, "NOREFPROC", proc->name, arg);
    if (empty)
      report(MSG_ERROR, "CALLARGWT", proc->name, arg);
    if (value->child2 || value->child3)
      report(MSG_ERROR, "NOTERPROC", proc->name, arg);
    const std::string text = expression_text(c, value->child1);
    const int cls = empty ? TC_UNKNOWN : bridge_expression_class(text, place_of(c, arg));
    if (!bridge_compatible(cls, params[position]->descriptor->type_class))
      report(MSG_WARNING, "INCOMPTYP", text, arg);
    SemEntry* e = pts_add_entry(c.model, scope, SE_CALL_ARG, nullptr, origin_of(arg));
    SemDescriptor* d = pts_attach_descriptor(c.model, e, SD_CALL_ARG);
    d->expected = text;
    d->argument_text = text;
    d->value_class = cls;
    d->parameter = params[position];
  }
  if (!no_params && position < params.size())
    report(MSG_ERROR, "TOOFEWARG", proc->name, at);
}

void analyse_statement_list(SemContext& c, SyntaxNode* list, SemScope* scope)
{
  pts_analyse_code(";", place_of(c, list));
  for (SyntaxNode* el = list; el; el = el->child3) {
    SyntaxNode* head = el->child1;
    if (head && head->kind == SN_SECTION_START) {
      const bool native = el->kind == SN_NATIVE_STMT_ELEMENT;
      if (native && c.instruction_seen) {
        report(MSG_ERROR, "BADIBSEQ", "", head);
        return;
      }
      // A section inside a block of another section: the script's error.
      if (c.instance_depth > 0)
        report(MSG_ERROR, "ISTBADLVL", "", head);
      if (c.instance_mode == 0) {
        report(MSG_ERROR, "NODCLISTN", "", head);
        return;
      }
      bool wanted = true;
      if (c.instance_mode == 1) {
        wanted = false;
        for (const SyntaxNode* id = head->child1; id; id = id->child2)
          wanted = wanted || ident(id->child1) == *c.options.instance;
      } else {
        pts_add_entry(c.model, scope, native ? SE_NATIVE_SECTION_BEGIN : SE_INSTR_SECTION_BEGIN,
                      nullptr, origin_of(head));
        for (const SyntaxNode* id = head->child1; id; id = id->child2) {
          const std::string name = ident(id->child1);
          SemEntry* e = pts_add_entry(c.model, scope, SE_BLOCK_INSTANCE, &name, origin_of(id->child1));
          SemEntry* decl = pts_find_instance(c.model, name);
          if (!decl)
            report(MSG_ERROR, "UNDECISTN", name, id->child1);
          pts_attach_descriptor(c.model, e, SD_BLOCK_INSTANCE)->declaration_entry = decl;
        }
      }
      ++c.instance_depth;
      if (wanted) {
        for (SyntaxNode* item = el->child2; item; item = item->child2) {
          if (native) {
            add_native_line(c, scope, item->child1);
          } else if (SyntaxNode* line = item->child1) {
            c.instruction_seen = true;
            const std::string* filter = line->child1 ? &line->child1->text : nullptr;
            if (line->child1)
              check_filter(line->child1);
            if (line->child2)
              analyse_instruction(c, line->child2, scope, filter);
          }
        }
        flush_native(c);
      }
      --c.instance_depth;
      if (c.instance_mode != 1)
        pts_add_entry(c.model, scope, native ? SE_NATIVE_SECTION_END : SE_INSTR_SECTION_END,
                      nullptr, origin_of(head));
      continue;
    }
    if (el->kind == SN_NATIVE_STMT_ELEMENT) {
      for (SyntaxNode* item = head; item; item = item->child2) {
        add_native_line(c, scope, item->child1);
      }
      flush_native(c);
      continue;
    }
    if (!head)
      continue;
    c.instruction_seen = true;
    const std::string* filter = head->child1 ? &head->child1->text : nullptr;
    if (head->child1)
      check_filter(head->child1);
    if (head->child2)
      analyse_instruction(c, head->child2, scope, filter);
    SemEntry* before_last = scope->last ? scope->last->previous : nullptr;
    if (before_last && (before_last->kind == SE_ERROR || before_last->kind == SE_EXIT))
      err_display_positioned_dvs(MSG_WARNING, "NOEXEINST", "", before_last->file_name,
                                 before_last->line);
  }
}

void analyse_instruction(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter)
{
  const BridgePlace place = place_of(c, n);
  switch (n->kind) {
    case SN_CALL: analyse_call(c, n, scope, filter); break;
    case SN_SEND: analyse_send(c, n, scope, filter); break;
    case SN_WAITTIL: analyse_waittil(c, n, scope, filter); break;
    case SN_CASE: analyse_case(c, n, scope, filter); break;
    case SN_VAR: {
      const std::string expression = expression_text(c, n->child1);
      std::string value = n->child2->kind == SN_EV_SELF ? "EV=(" + expression + ")" : n->child2->text;
      if (SemEntry* m = pts_find_message(c.model, trim(expression)))
        m->descriptor->used = true;
      value_check(c, scope, expression, value,
                  n->child2->kind == SN_INIT_VALUE ? SD_VALUE_INIT : SD_VALUE_CHECK, n, filter);
      break;
    }
    case SN_DEF_MESSAGE: {
      const std::string name = trim(expression_text(c, n->child1));
      SemEntry* m = pts_find_message(c.model, name);
      if (!m) {
        report(MSG_ERROR, "UNDECTRGV", name, n);
        break;
      }
      m->descriptor->used = true;
      SemEntry* e = add(c, scope, SE_DEF_MESSAGE, &name, n, filter, SD_DEF_MESSAGE);
      e->descriptor->message = m;
      e->descriptor->def_number = c.def_messages;
      SemScope* init = pts_new_scope(c.model, e->descriptor, scope);
      value_check(c, init, name, "INIT=" + n->child2->text.substr(n->child2->text.find('=') + 1),
                  SD_VALUE_INIT, n, filter);
      SemEntry* type = m->descriptor->message_type;
      build_reception_check(c, type, n);
      SemEntry* v = pts_add_entry(c.model, type->descriptor->checks, SE_MESSAGE_VALUE, nullptr,
                                  origin_of(n));
      SemDescriptor* vd = pts_attach_descriptor(c.model, v, SD_MESSAGE_VALUE);
      vd->checks = pts_new_scope(c.model, nullptr, type->descriptor->checks);
      vd->def_number = c.def_messages;
      vd->message = m;
      vd->outside_proc = c.body_kind != SE_PROC;
      value_check(c, vd->checks, name, n->child2->text, SD_VALUE_MESSAGE, n, filter);
      e->descriptor->value_entry = v;
      m->descriptor->value_entry = v;
      bridge_end_level(2);
      ++c.def_messages;
      break;
    }
    case SN_IF: {
      const std::string cond = expression_text(c, n->child1);
      bridge_expression_class(cond, place);
      SemEntry* e = add(c, scope, SE_IF, &cond, n, filter, SD_IF);
      analyse_statement_list(c, n->child2, pts_new_scope(c.model, e->descriptor, scope));
      if (n->child3 && n->child3->kind == SN_ELSE) {
        e->descriptor->else_scope = pts_new_scope(c.model, nullptr, scope);
        analyse_statement_list(c, n->child3->child1, e->descriptor->else_scope);
      }
      break;
    }
    case SN_WHILE: {
      const std::string cond = expression_text(c, n->child1);
      bridge_expression_class(cond, place);
      SemEntry* e = add(c, scope, SE_WHILE, &cond, n, filter, SD_WHILE);
      analyse_statement_list(c, n->child2, pts_new_scope(c.model, e->descriptor, scope));
      break;
    }
    case SN_TIMER: {
      const std::string name = ident(n->child1);
      if (bridge_name_declared(name, c.context) == (c.context.empty() ? 2 : 1))
        report(MSG_ERROR, "IDENREDEF", name, n);
      bridge_declare("int " + name + ";", place);
      SemEntry* e = add(c, scope, SE_TIMER_START, &name, n, filter, SD_TIMER);
      e->descriptor->index = c.timers;
      SemEntry* d = pts_hoist_entry(c.model, scope, SE_TIMER_DECL, &name, origin_of(n, filter));
      pts_attach_descriptor(c.model, d, SD_TIMER)->index = c.timers;
      ++c.timers;
      break;
    }
    case SN_RESET: {
      const std::string name = ident(n->child1);
      if (bridge_name_declared(name, c.context) < 0)
        report(MSG_ERROR, "IDENTINCO", name, n);
      add(c, scope, SE_RESET, &name, n, filter);
      break;
    }
    case SN_PAUSE: {
      const std::string text = expression_text(c, n->child1);
      if (trim(text).empty()) {
        report(MSG_ERROR, "TOOFEWARG", "PAUSE", n);
      } else {
        const int cls = bridge_expression_class(text, place);
        if (cls != TC_INT && cls != TC_LONG)
          report(MSG_WARNING, "INCOMPTYP", text, n);
      }
      add(c, scope, SE_PAUSE, &text, n, filter);
      break;
    }
    case SN_PRINT: {
      const std::string file = ident(n->child1), text = expression_text(c, n->child2);
      if (trim(text).empty()) {
        report(MSG_ERROR, "TOOFEWARG", "PRINT", n);
      } else {
        const int cls = bridge_expression_class(file, place);
        if (cls != TC_INT && cls != TC_LONG)
          report(MSG_WARNING, "INCOMPTYP", file, n);
      }
      add(c, scope, SE_PRINT, &file, n, filter, SD_PRINT)->descriptor->expression = text;
      break;
    }
    case SN_INTERSEND: {
      const std::string a = expression_text(c, n->child1->child1);
      const std::string b = expression_text(c, n->child1->child2);
      const int ca = bridge_expression_class(a, place), cb = bridge_expression_class(b, place);
      if (!(ca == TC_INT || ca == TC_LONG || ca == TC_STRING || ca == TC_CHAR_ARRAY))
        report(MSG_ERROR, "INCOMPTYP", a, n);
      if (!(cb == TC_STRING || cb == TC_CHAR_ARRAY))
        report(MSG_ERROR, "INCOMPTYP", b, n);
      SemEntry* e = add(c, scope, SE_INTERSEND, nullptr, n, filter, SD_INTERSEND);
      e->descriptor->expected = a;
      e->descriptor->second = b;
      e->descriptor->expected_class = ca;
      pts_chain_entry(c.model, e);
      break;
    }
    case SN_INTERRECV: {
      const std::string a = expression_text(c, n->child1->child1);
      const bool two = n->child1->child2 != nullptr;
      const std::string b = two ? expression_text(c, n->child1->child2) : std::string();
      const int ca = bridge_expression_class(a, place);
      const bool string_a = ca == TC_STRING || ca == TC_CHAR_ARRAY;
      if (!two && string_a)
        report(MSG_ERROR, "INCOMPTYP", a, n);
      if (two) {
        const int cb = bridge_expression_class(b, place);
        if (!string_a)
          report(MSG_ERROR, "INCOMPTYP", a, n);
        if (cb != TC_INT && cb != TC_LONG)
          report(MSG_ERROR, "INCOMPTYP", b, n);
      }
      SemEntry* e = add(c, scope, SE_INTERRECV, nullptr, n, filter, SD_INTERRECV);
      e->descriptor->expected = a;
      e->descriptor->second = b;
      e->descriptor->expected_class = ca;
      pts_chain_entry(c.model, e);
      break;
    }
    case SN_ADD_ID: case SN_CLEAR_ID: {
      const std::string chan = trim(expression_text(c, n->child1));
      SemEntry* ch = pts_find_channel(c.model, chan);
      if (!ch)
        report(MSG_ERROR, "UNKCHANAM", chan, n);
      const bool add_id = n->kind == SN_ADD_ID;
      std::string id;
      if (add_id) {
        id = expression_text(c, n->child2);
        std::string type_text;
        bridge_expression_class(id, place, &type_text);
        if (ch && trim(type_text) != ch->descriptor->commtype->descriptor->id_type)
          report(MSG_ERROR, "TYPIDCOKO", id, n);
        if (bridge_is_constant(id))
          report(MSG_ERROR, "NOIDCONST", id, n);
      }
      SemEntry* e = add(c, scope, add_id ? SE_ADD_ID : SE_CLEAR_ID, add_id ? &id : &chan, n,
                        filter, add_id ? SD_ADD_ID : SD_CLEAR_ID);
      e->descriptor->channel = ch;
      break;
    }
    case SN_NO_MESSAGE: case SN_MESSAGE_DATE: {
      const bool no_message = n->kind == SN_NO_MESSAGE;
      if (!in_message_body(c))
        report(MSG_ERROR, no_message ? "NOMSINBBL" : "MSGDINBBL",
               no_message ? "NO_MESSAGE" : "MESSAGE_DATE", n);
      add(c, scope, no_message ? SE_NO_MESSAGE : SE_MESSAGE_DATE, nullptr, n, filter);
      break;
    }
    case SN_SET: case SN_UNSET: {
      std::string letters = n->child1->text;
      if (letters.size() >= 2)
        letters = letters.substr(1, letters.size() - 2);
      for (const char ch : letters)
        if (ch < 'A' || ch > 'Z')
          report(MSG_ERROR, "BADLETFLT", std::string(1, ch), n);
      add(c, scope, n->kind == SN_SET ? SE_SET : SE_UNSET, &letters, n, filter);
      break;
    }
    case SN_TRACE_ON: case SN_TRACE_OFF: case SN_FLUSH_TRACE: {
      if (c.options.trace_level != 50) {
        ++(n->kind == SN_TRACE_ON    ? c.ignored_trace_on
           : n->kind == SN_TRACE_OFF ? c.ignored_trace_off
                                     : c.ignored_flush);
        break;
      }
      if (n->kind == SN_FLUSH_TRACE && scope->owner && scope->owner->owner &&
          (scope->owner->owner->kind == SE_CALLBACK || scope->owner->owner->kind == SE_PROCSEND))
        report(MSG_ERROR, "FTINCBPS", "", n);
      add(c, scope, n->kind == SN_TRACE_ON ? SE_TRACE_ON : n->kind == SN_TRACE_OFF ? SE_TRACE_OFF
                                                                                 : SE_FLUSH_TRACE,
          nullptr, n, filter);
      break;
    }
    case SN_RENDEZVOUS: {
      const std::string name = ident(n->child1);
      add(c, scope, SE_RENDEZVOUS, &name, n, filter, SD_RENDEZVOUS);
      break;
    }
    case SN_COMMENT: add(c, scope, SE_COMMENT, &n->text, n, filter); break;
    case SN_ERROR: add(c, scope, SE_ERROR, nullptr, n, filter); break;
    case SN_EXIT: add(c, scope, SE_EXIT, nullptr, n, filter); break;
    case SN_AT_LINE: add(c, scope, SE_AT_LINE, &n->text, n, filter); break;
    case SN_FORMAT:
      bridge_record_format(n->child1->text, expression_text(c, n->child2), place);
      break;
    case SN_CATCH: {
      const std::string type = n->child1 ? ident(n->child1) : std::string();
      const std::string pname = ident(n->child2);
      if (n->child1 && !bridge_type_known(type, place))
        report(MSG_ERROR, "UKNNATTYP", type, n);
      SemEntry* proc = pts_find_procedure(c.model, pname);
      if (!proc) {
        report(MSG_ERROR, "UNKCLPROC", pname, n);
      } else {
        SemEntry* first = proc->descriptor->parameters->first;
        const std::string ptype = first && first->descriptor ? first->descriptor->type_text : "";
        // The analyser writes a class type with its key ("class PlantError").
        auto bare = [](std::string t) {
          t = trim(t);
          for (const char* key : {"class ", "struct ", "union "})
            if (t.rfind(key, 0) == 0)
              return trim(t.substr(std::strlen(key)));
          return t;
        };
        const bool matches = n->child1 ? bare(ptype) == bare(type)
                                       : first && first->descriptor->type_class == TC_VOID;
        if (!matches)
          report(MSG_ERROR, "INCOMPTYP", (n->child1 ? type : std::string("void")) + "," + ptype, n);
        mark_used(c, proc);
      }
      SemEntry* e = add(c, scope, SE_CATCH, n->child1 ? &type : nullptr, n, filter, SD_CATCH);
      e->descriptor->proc = proc;
      break;
    }
    // Statements the language reads but this compiler does not run.
    case SN_DEF_TRIGGER: report(MSG_ERROR, "UNEXPDFTR", "", n); break;
    case SN_DISABLE_CLEANUP: report(MSG_ERROR, "UNEXPDISC", "", n); break;
    case SN_ENABLE_CLEANUP: report(MSG_ERROR, "UNEXPENAC", "", n); break;
    case SN_FD_ADD: report(MSG_ERROR, "UNEXPFDAD", "", n); break;
    case SN_FD_DEL: report(MSG_ERROR, "UNEXPFDDE", "", n); break;
    default:
      report(MSG_INTERNAL, "STXNODNWT", std::to_string(n->kind), n);
  }
}

namespace {

void analyse_call(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter)
{
  const BridgePlace place = place_of(c, n);
  const std::string name = pts_flatten_text(pts_preprocess_text(ident(n->child1), place));
  std::vector<SyntaxNode*> args;
  for (SyntaxNode* el = n->child2; el; el = el->child2)
    args.push_back(el->child1);
  std::string call_text = name + "(";
  std::string probe = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string text = expression_text(c, args[i]->child1->child1);
    call_text += (i ? "," : "") + text;
    if (!(i == 0 && trim(text).empty()))
      probe += i ? ",a" : "a";
  }
  call_text += ")";
  probe += ")";
  SemEntry* proc = pts_find_procedure(c.model, name);
  int return_class = TC_UNKNOWN;
  std::string return_text;
  const bool native = bridge_function_signature(call_text, place, 0, nullptr, &return_class,
                                                &return_text);
  bool unknown_types = false;
  if (!proc && !native) {
    if (pts_flatten_text(pts_preprocess_text(probe, place)) == probe)
      report(MSG_ERROR, "UKNFCTCLL", name, n);
    unknown_types = true;
    return_class = TC_UNKNOWN;
  }
  if (proc && native)
    report(MSG_ERROR, "SAMEFCTNM", name, n);
  if (proc && n->child3)
    report(MSG_ERROR, "NORETNFCT", name, n);
  SemEntry* e = add(c, scope, SE_CALL, &name, n, filter, SD_CALL);
  SemDescriptor* d = e->descriptor;
  d->proc = proc;
  d->value_class = return_class;
  d->type_text = return_text;
  d->expression = call_text;
  if (n->child3) {
    d->expected = expression_text(c, n->child3->child1);
    const int cls = bridge_expression_class(d->expected, place);
    d->expected_class = cls;
    if (cls == TC_CLASS || cls == TC_ARRAY || cls == TC_UNION)
      report(MSG_ERROR, "NOTSTRUCT", d->expected, n);
    else if (!bridge_compatible(cls, return_class))
      report(MSG_WARNING, "INCOMPTYP", d->expected, n);
    if (n->child3->child2) {
      d->receiver = expression_text(c, n->child3->child2);
      const int rcls = bridge_expression_class(d->receiver, place);
      d->receiver_class = rcls;
      if (!bridge_compatible(rcls, return_class))
        report(MSG_WARNING, "INCOMPTYP", d->receiver, n);
      if (bridge_is_constant(d->receiver))
        report(MSG_WARNING, "EXPRCONST", d->receiver, n);
      if (rcls == TC_ARRAY || rcls == TC_CHAR_ARRAY)
        report(MSG_ERROR, "NOTSTRUCT", d->receiver, n);
    }
  }
  const bool returns = !proc && ((return_class != TC_VOID && return_class != TC_NONE &&
                                  return_class != TC_UNKNOWN) ||
                                 (return_class == TC_UNKNOWN && n->child3));
  if (returns && d->receiver.empty()) {
    d->receiver = "dvl_return_" + std::to_string(c.generated_names++);
    d->holder_generated = true;
  }
  if (proc) {
    if (c.body_kind == SE_PROC) {
      SemEntry* owner = nullptr;
      for (SemScope* s = scope; s && !owner; s = s->parent)
        if (s->owner && s->owner->owner && s->owner->owner->kind == SE_PROC)
          owner = s->owner->owner;
      if (owner)
        c.proc_calls[owner].push_back(proc);
      if (owner && owner->descriptor->used)
        mark_used(c, proc);
    } else {
      mark_used(c, proc);
    }
    check_proc_arguments(c, proc, n->child2, e, n);
    return;
  }
  // Arguments of a native function.
  SemScope* arg_scope = pts_new_scope(c.model, d, scope);
  const int arity = unknown_types ? -1 : bridge_function_arity(call_text, place);
  const bool only_empty = args.size() == 1 && is_empty_expression(args[0]->child1->child1) &&
                          !args[0]->child1->child2;
  if (only_empty)
    args.clear();
  bool ellipsis = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    SyntaxNode* arg = args[i];
    SyntaxNode* value = arg->child1;
    int pcls = TC_UNKNOWN;
    std::string pname, ptext;
    if (!unknown_types && arity >= 0 && !ellipsis) {
      bridge_function_signature(call_text, place, int(i) + 1, &pname, &pcls, &ptext);
      if (pcls == TC_ELLIPSIS)
        ellipsis = true;
      else if (pcls == TC_NONE) {
        report(MSG_ERROR, "NOMOREARG", std::to_string(i + 1) + " (" + name + ")", arg);
        break;
      }
    }
    if (ellipsis)
      pcls = TC_ELLIPSIS;
    SemEntry* ae = pts_add_entry(c.model, arg_scope, SE_CALL_ARG, nullptr, origin_of(arg));
    SemDescriptor* ad = pts_attach_descriptor(c.model, ae, SD_CALL_ARG);
    ad->pass_mode = arg->kind == SN_REF_ARG ? 1 : 0;
    const std::string text = expression_text(c, value->child1);
    int cls = is_empty_expression(value->child1) ? TC_UNKNOWN
                                                 : bridge_expression_class(text, place);
    if (ad->pass_mode == 1)
      cls = TC_POINTER;
    ad->value_class = cls;
    ad->type_text = ptext;
    ad->argument_text = text;
    if (!bridge_compatible(cls, pcls))
      report(MSG_WARNING, "INCOMPTYP", text, arg);
    if (value->child2) {
      ad->expected = expression_text(c, value->child2);
      const int ecls = bridge_expression_class(ad->expected, place);
      ad->expected_class = ecls;
      if (ecls == TC_CLASS || ecls == TC_ARRAY || ecls == TC_UNION)
        report(MSG_ERROR, "NOTSTRUCT", ad->expected, arg);
      else if (!bridge_compatible(ecls, pcls == TC_POINTER ? TC_UNKNOWN : pcls))
        report(MSG_WARNING, "INCOMPTYP", ad->expected, arg);
    }
    if (value->child3) {
      ad->receiver = expression_text(c, value->child3);
      const int rcls = bridge_expression_class(ad->receiver, place);
      if (rcls == TC_CLASS || rcls == TC_ARRAY || rcls == TC_UNION)
        report(MSG_ERROR, "NOTSTRUCT", ad->receiver, arg);
    }
    if ((value->child2 && !value->child3) || (ad->pass_mode == 1 && !is_empty_expression(value->child1))) {
      const std::string tmp = "dvl_p_" + std::to_string(c.generated_names++);
      SemEntry* t = pts_hoist_entry(c.model, scope, SE_TEMPORARY, &tmp, origin_of(arg, filter));
      SemDescriptor* td = pts_attach_descriptor(c.model, t, SD_TEMPORARY);
      td->parameter = ae;
      ad->temporary = true;
      ad->declaration_entry = t;
    }
  }
  if (!unknown_types && arity > 0 && !ellipsis && int(args.size()) < arity) {
    int pcls = TC_NONE;
    bridge_function_signature(call_text, place, int(args.size()) + 1, nullptr, &pcls, nullptr);
    if (pcls != TC_ELLIPSIS)
      report(MSG_ERROR, "TOOFEWARG", name, n);
  }
}

void analyse_send(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter)
{
  const std::string msg = ident(n->child1->child1), chan = ident(n->child1->child2);
  SemEntry* m = pts_find_message(c.model, msg);
  SemEntry* ch = pts_find_channel(c.model, chan);
  if (!m)
    report(MSG_ERROR, "UNKMSGNAM", msg, n);
  if (!ch)
    report(MSG_ERROR, "UNKCHANAM", chan, n);
  SemEntry* ps = nullptr;
  if (m && ch) {
    bool ambiguous = false;
    ps = choose_handler(c, SE_PROCSEND, m, ch->descriptor->commtype, n, "PSENDAMBIG", &ambiguous);
    if (!ps && !ambiguous)
      report(MSG_ERROR, "PSNOTDECL", "", n);
  }
  SemEntry* e = add(c, scope, SE_SEND, nullptr, n, filter, SD_SEND);
  e->descriptor->channel = ch;
  e->descriptor->message = m;
  e->descriptor->callback = ps;
  pts_chain_entry(c.model, e);
  if (ps)
    ps->descriptor->used = true;
  if (m) {
    m->descriptor->used = true;
    build_reception_check(c, m->descriptor->message_type, n);
  }
}

void analyse_waittil(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter)
{
  SemEntry* e = add(c, scope, SE_WAITTIL, nullptr, n, filter, SD_WAITTIL);
  SemDescriptor* d = e->descriptor;
  d->condition_text = expression_text(c, n->child1);
  d->timeout_text = expression_text(c, n->child2);
  d->condition_generated = render_condition(c, n->child1, true);
  d->timeout_generated = render_condition(c, n->child2, true);
  d->waittil_number = c.waittils++;
  // The time-out limit: what follows "WTIME" and ">" or ">=".
  d->timeout_limit = "0";
  const std::size_t w = d->timeout_text.find("WTIME");
  if (w != std::string::npos) {
    std::size_t p = d->timeout_text.find('>', w);
    if (p != std::string::npos) {
      p += d->timeout_text.compare(p, 2, ">=") == 0 ? 2 : 1;
      d->timeout_limit = trim(d->timeout_text.substr(p));
    }
  }
  SemScope* items = pts_new_scope(c.model, d, scope);
  d->bindings = pts_new_scope(c.model, nullptr, scope);
  std::map<SemEntry*, SemEntry*> polled;  // channel -> message type
  std::vector<std::pair<SemEntry*, SemEntry*>> bound;  // (message, channel)
  for (const SyntaxNode* expr : {n->child1, n->child2})
    for (const SyntaxNode* el = expr; el; el = el->child2) {
      const SyntaxNode* call = el->child1;
      if (!call || !is_match_call(call->kind))
        continue;
      std::string script, generated;
      SemEntry *m = nullptr, *ch = nullptr;
      if (!render_match(c, call, script, generated, &m, &ch))
        continue;
      SemEntry* type = m->descriptor->message_type;
      if (!ch && c.trigger_comm) {
        const std::string implicit =
            "dvl_v1_3_ch_" + std::to_string(type->descriptor->type_number);
        ch = pts_find_channel(c.model, implicit);
      }
      bool ambiguous = false;
      SemEntry* cb = choose_handler(c, SE_CALLBACK, m, ch ? ch->descriptor->commtype : nullptr,
                                    call, "CBALAMBIG", &ambiguous);
      if (!cb && !ambiguous)
        report(MSG_ERROR, "CBNOTDECL", script, call);
      if (cb)
        cb->descriptor->used = true;
      SemEntry* item = pts_add_entry(c.model, items, SE_MATCH_ITEM, nullptr, origin_of(call, filter));
      SemDescriptor* id = pts_attach_descriptor(c.model, item, SD_MATCH_ITEM);
      id->script_form = script;
      id->generated_form = generated;
      id->message = m;
      if (ch) {
        auto [it, fresh] = polled.insert({ch, type});
        if (!fresh && it->second != type)
          report(MSG_ERROR, "DBLMSGTYP",
                 "(" + it->second->name + "," + ch->name + ") (" + type->name + "," + ch->name + ")",
                 call);
      }
      std::vector<SemEntry*> channels;
      if (ch)
        channels.push_back(ch);
      else if (cb)
        for (SemEntry* x = c.model.root->first; x; x = x->next)
          if (x->kind == SE_CHANNEL && x->descriptor->commtype == cb->descriptor->commtype)
            channels.push_back(x);
      for (SemEntry* chan : channels) {
        bool known = false;
        for (const auto& [bm, bc] : bound) {
          known = known || (bm == m && bc == chan);
          if (bc == chan && bm->descriptor->message_type != type)
            report(MSG_ERROR, "DBLCOMTYP",
                   "(" + bm->descriptor->message_type->name + "," + chan->name + ") (" +
                       type->name + "," + chan->name + ")",
                   call);
        }
        if (known)
          continue;
        bound.push_back({m, chan});
        SemEntry* b = pts_add_entry(c.model, d->bindings, SE_WAIT_BINDING, nullptr, origin_of(call));
        SemDescriptor* bd = pts_attach_descriptor(c.model, b, SD_WAIT_BINDING);
        bd->message = m;
        bd->channel = chan;
        bd->callback = cb;
      }
    }
  SemEntry* cond = pts_prepend_entry(c.model, c.model.root, SE_WAIT_CONDITION, nullptr, origin_of(n));
  cond->descriptor = d;
  pts_chain_entry(c.model, cond);
}

void analyse_case(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter)
{
  const std::string expression = expression_text(c, n->child1);
  SemEntry* e = add(c, scope, SE_CASE, &expression, n, filter, SD_CASE);
  SemScope* branches = pts_new_scope(c.model, e->descriptor, scope);
  std::set<std::string> used;
  for (SyntaxNode* bl = n->child2; bl; bl = bl->child2) {
    SyntaxNode* branch = bl->child1;
    SemEntry* be = add(c, branches, SE_WHEN_BRANCH, nullptr, branch, filter, SD_WHEN_BRANCH);
    SemScope* body = pts_new_scope(c.model, be->descriptor, branches);
    for (SyntaxNode* ll = branch->child1; ll; ll = ll->child2) {
      SyntaxNode* label = ll->child1;
      std::string value;
      if (label->kind == SN_OTHERS) {
        value = "OTHERS";
      } else if (label->kind == SN_NUMBER) {
        value = label->text;
      } else {
        value = ident(label);
        const int cls = bridge_name_class(value, place_of(c, label));
        if (cls != TC_INT && cls != TC_CHAR && cls != TC_ENUM)
          report(MSG_ERROR, "WHWACONST", value, label);
      }
      if (!used.insert(value).second)
        report(MSG_ERROR, "ALRCASDEF", value, label);
      add(c, body, SE_WHEN_LABEL, &value, label, filter);
    }
    analyse_statement_list(c, branch->child2, body);
  }
}

}  // namespace
