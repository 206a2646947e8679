// Code-coverage probes of functions, blocks, loops and calls: each writes
// its record into the coverage description of its file and queues the
// probe texts around the construct.
#include "instrument/c/probes.h"

#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/probes_cond.h"
#include "instrument/c/probes_rik.h"
#include "instrument/c/probes_trace.h"
#include "instrument/c/tree.h"

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor coverage probes 7.0.0.1";

ProbeState& st() {
  return probe_state();
}

int32_t depth_key(int32_t key) {
  return key - st().depth;
}

alpha* function_name() {
  return st().function_name;
}

// A position-less subtree, or one read while instrumentation was stopped, takes no probe.
bool placeable(const Extent& e) {
  return e.first && e.last && !e.first->start.stopped && !e.last->end.stopped;
}

// Writes a block record with the current path and one path step.
uint32_t write_block_step(FdcBlockKind kind, const char* step, uint32_t first, uint32_t last) {
  path_push(step);
  uint32_t b = fdc_write_block(st().fdc, kind, function_name(), st().path, first, last);
  path_pop();
  return b;
}

bool is_declaration_specifier(int kind) {
  switch (kind) {
    case VOID: case CHAR: case SHORT: case INT: case LONG: case FLOAT: case DOUBLE: case SIGNED:
    case UNSIGNED: case CONST: case VOLATILE: case STRUCT: case UNION: case TYPE_NAME:
      return true;
    default:
      return false;
  }
}

// The expression of a declaration's initializer that can carry a block probe, or null.
CNode* initialised_expression(CNode* declarator) {
  CNode* init = nullptr;
  for (CNode* c = declarator->child; c; c = c->next)
    if (c->kind == INITIALIZER) init = c;
  CNode* e = init ? init->child : nullptr;
  if (e && e->kind == BRACE_INIT) {
    CNode* element = e->child;
    while (element && element->kind == BRACE_INIT) element = element->next;
    e = element;
  }
  // An array initialised from a string literal cannot take an expression around it.
  if (e && (e->kind == STRING_LITERAL || e->kind == STRING_CONCAT)) return nullptr;
  return e;
}

void loop_probes(CNode* s, CNode* body, const char* before, const char* in) {
  if (!coverage_has(COV_BL) || !UseFileFdc(s->start)) return;
  Extent e = SubtreeExtent(body);
  if (!placeable(e)) return;
  uint32_t last = e.last->end.line;
  uint32_t b = write_block_step(FDC_LOGICAL, "0", s->start.line, last);
  write_block_step(FDC_LOGICAL, "1", s->start.line, last);
  write_block_step(FDC_LOGICAL, "2+", s->start.line, last);
  insert_before(statement_start(s), depth_key(PROBE_KEY), probe_text(before, b, ";"));
  insert_before(statement_start(e.first), depth_key(PROBE_KEY), probe_text(in, b, ";"));
  insert_after(e.last->end, depth_key(PROBE_KEY), "}}");
  rik_loop_popup(s, b, depth_key(PROBE_KEY));
}

}  // namespace

long InstrFunctionStart(CNode* fd) {
  CNode* body = fd->child->next;
  rik_function_items(fd);
  TraceEntryDumps(fd);
  path_push("");
  if (coverage_has(COV_PR) && UseFileFdc(body->start)) {
    uint32_t n = fdc_write_proc(st().fdc, FDC_PROC, function_name(), body->start.line, body->end.line);
    insert_before(body->start, depth_key(PROBE_KEY), probe_text("{_DVC_PROC", n, ";"));
    insert_after(body->end, depth_key(PROBE_KEY), "}");
    rik_entry_item(fd, n, depth_key(PROBE_KEY));
  }
  TraceEntryProbes(fd);
  long b = -1;
  if (coverage_has(COV_BS) && UseFileFdc(body->start)) {
    b = fdc_write_block(st().fdc, FDC_SIMPLE, function_name(), st().path, body->start.line, body->end.line);
    insert_before(body->start, depth_key(INNER_KEY), probe_text("{_DVC_BLOC", b, ";"));
    insert_after(body->end, depth_key(INNER_KEY), "}");
    rik_branch_item(RIK_BRANCH, static_cast<uint32_t>(b), SUM_BLOCK, depth_key(PROBE_KEY), body->start, body->end);
  }
  path_pop();
  return b;
}

void InstrFunctionEnd(CNode* body) {
  TraceEndDumps(body);
  if (coverage_has(COV_RE) && UseFileFdc(body->end)) {
    uint32_t n = fdc_write_proc(st().fdc, FDC_ENDPROC, function_name(), body->end.line, body->end.line);
    insert_before(body->end, depth_key(PROBE_KEY), probe_text(" _DVC_PROC", n, ";"));
    // Over the closing brace alone, so that its marker closes like any other.
    rik_branch_item(RIK_BRANCH, n, SUM_EXIT, depth_key(PROBE_KEY), body->end, body->end);
  }
  TraceEndProbes(body);
  if (instrumenting() && in_main_function()) insert_before(body->end, CLOSEST_KEY, " _DVL_END_EXEC;");
}

void InstrReturn(CNode* s) {
  TraceReturnDumps(s);
  if (coverage_has(COV_RE) && UseFileFdc(s->start)) {
    uint32_t n = fdc_write_proc(st().fdc, FDC_RETURN, function_name(), s->start.line, s->end.line);
    insert_before(s->start, depth_key(PROBE_KEY), probe_text("{_DVC_PROC", n, ";"));
    insert_after(s->end, depth_key(PROBE_KEY), "}");
    rik_branch_item(RIK_BRANCH, n, SUM_EXIT, depth_key(PROBE_KEY), s->start, s->end);
  }
  TraceReturnProbes(s);
  if (instrumenting() && in_main_function()) {
    insert_before(s->start, CLOSEST_KEY, "{_DVL_END_EXEC;");
    insert_after(s->end, CLOSEST_KEY, "}");
  }
}

void InstrCall(CNode* call) {
  CNode* callee = call->child;
  if (!callee) msg_internal_error(tr_text("Assertion", "No name for function call"));
  const CNode* id = callee;
  while (id && id->kind == PAREN) id = id->child;
  if (id && (id->kind != IDENTIFIER || !id->text)) id = nullptr;

  if (instrumenting() && callee->kind == IDENTIFIER) {
    auto& prefixes = prefix_call_map();
    auto found = prefixes.find(callee->text);
    if (found != prefixes.end() && found->second) insert_before(callee->start, CLOSEST_KEY, alpha_view(found->second));
  }
  Extent e = SubtreeExtent(call);
  if (!placeable(e)) return;
  TraceCallDumps(call, e.first, call);
  bool counted = coverage_has(COV_AP) && !(id && (id->text->marks & MARK_EXCLUDED_CALL));
  if (counted && UseFileFdc(e.first->start)) {
    std::string called = id ? std::string(alpha_view(id->text)) : tree_print_expr(callee, 32);
    uint32_t n = fdc_write_call(st().fdc, function_name(), called, e.first->start.line, e.last->end.line);
    insert_before(e.first->start, depth_key(PROBE_KEY), probe_text("(_DVC_CALL", n, ","));
    insert_after(call->end, depth_key(PROBE_KEY), ")");
    rik_branch_item(RIK_BRANCH, n, SUM_CALL, depth_key(PROBE_KEY), e.first->start, call->end);
  }
  if (id && rik_wanted() && UseFileFdc(id->start)) {
    RikItem jump;
    jump.kind = RIK_JUMP;
    jump.name = std::string(alpha_view(id->text));
    rik_item(std::move(jump), 1, id->start, &id->end);
  }
  TraceCallLineOffset(e.first, call);
  bool exits = id && (id->text->marks & MARK_EXIT_INSTR) && instrumenting();
  // An observable function reports its exit and the end of the execution itself.
  if (exits && trace_observable()) TraceExitCall(e.first, call);
  if (exits && coverage_has(COV_RE) && UseFileFdc(e.first->start)) {
    if (!trace_observable()) insert_before(e.first->start, CLOSEST_KEY, "_DVL_END_EXEC,");
    uint32_t n = fdc_write_proc(st().fdc, FDC_TERM, function_name(), e.first->start.line, e.last->end.line);
    insert_before(e.first->start, depth_key(INNER_KEY), probe_text("(_DVC_PROC_exp", n, ","));
    insert_after(e.last->end, depth_key(INNER_KEY), ")");
    rik_branch_item(RIK_BRANCH, n, SUM_EXIT, 2, e.first->start, e.last->end);
  }
}

long InstrBlock(CNode* x) {
  if (!coverage_has(COV_BS)) return -1;
  Extent e = SubtreeExtent(x->kind == ELSE ? x->child : x);
  if (!placeable(e) || !UseFileFdc(e.first->start)) return -1;
  uint32_t b = fdc_write_block(st().fdc, FDC_SIMPLE, function_name(), st().path, e.first->start.line,
                               e.last->end.line);
  insert_before(statement_start(e.first), depth_key(PROBE_KEY), probe_text("{_DVC_BLOC", b, ";"));
  insert_after(e.last->end, depth_key(PROBE_KEY), "}");
  rik_branch_item(RIK_BRANCH, b, SUM_BLOCK, depth_key(PROBE_KEY), x->kind == ELSE ? x->start : e.first->start,
                  e.last->end);
  return b;
}

void InstrTernaryBlock(CNode* branch) {
  if (!coverage_has(COV_BT)) return;
  Extent e = SubtreeExtent(branch);
  if (!placeable(e) || !UseFileFdc(e.first->start)) return;
  uint32_t b = fdc_write_block(st().fdc, FDC_SIMPLE, function_name(), st().path, e.first->start.line,
                               e.last->end.line);
  insert_before(e.first->start, depth_key(PROBE_KEY), probe_text("(_DVC_BLOC_exp", b, ","));
  insert_after(e.last->end, depth_key(PROBE_KEY), ")");
  rik_branch_item(RIK_BRANCH, b, SUM_BLOCK, depth_key(PROBE_KEY), e.first->start, e.last->end);
}

long InstrCaseBlock(CNode* label, CNode* end, bool* has_condition) {
  *has_condition = false;
  if (!coverage_has(COV_BS | COV_CO)) return -1;
  if (!UseFileFdc(label->start)) return -1;
  if (coverage_has(COV_BS) && !coverage_has(COV_CO)) {
    RikItem none;
    none.kind = RIK_NO_BRANCH;
    rik_item(std::move(none), depth_key(PROBE_KEY), label->start, &label->end);
  }
  InstrCaseCondition(label, has_condition);
  if (!coverage_has(COV_BS)) return -1;
  CNode* statement = label->kind == DEFAULT ? label->child : label->child ? label->child->next : nullptr;
  const CNode* inner = statement;
  while (inner && inner->kind == LABEL) inner = inner->child ? inner->child->next : nullptr;
  // Consecutive labels share the block of the last one.
  if (inner && (inner->kind == CASE || inner->kind == DEFAULT)) return -1;
  Extent e = SubtreeExtent(statement);
  const SrcPos& last = placeable(e) ? e.last->end : label->end;
  uint32_t b = fdc_write_block(st().fdc, FDC_SIMPLE, function_name(), st().path, label->start.line, last.line);
  insert_after(label->end, depth_key(PROBE_KEY), probe_text("{_DVC_BLOC", b, ";"));
  insert_after(last, depth_key(PROBE_KEY), "}");
  if (end)
    rik_branch_item(RIK_BRANCH, b, SUM_BLOCK, depth_key(PROBE_KEY), label->start, end->end);
  else
    rik_branch_item(RIK_BRANCH_START, b, SUM_BLOCK, depth_key(PROBE_KEY), label->start, label->start);
  return b;
}

long InstrImplicitElse(CNode* s) {
  if (!coverage_has(COV_BI)) return -1;
  Extent e = SubtreeExtent(s);
  if (!placeable(e) || !UseFileFdc(s->start)) return -1;
  uint32_t b = fdc_write_block(st().fdc, FDC_IMPLICIT, function_name(), st().path, e.first->start.line,
                               e.last->end.line);
  insert_after(e.last->end, depth_key(PROBE_KEY), probe_text("else _DVC_BLOC", b, ";"));
  rik_popup_branch("implicit else", b, SUM_IMPLICIT, depth_key(PROBE_KEY), s->start, 2);
  return b;
}

void InstrSwitchEnd(SwitchRecord* record) {
  CNode* s = record->node;
  CNode* body = s->child->next;
  bool implicit = coverage_has(COV_BI);
  bool conditions = coverage_has(COV_CO);
  CNode* end = record->end;
  if (!end || end->end.stopped) return;
  {
    ++st().depth;
    bool has_default = false;
    for (const SwitchEntry& entry : record->entries)
      if (entry.node && entry.node->kind == DEFAULT) has_default = true;
    if ((implicit || conditions) && !has_default && UseFileFdc(s->start)) {
      std::string text = "break;default:";
      std::vector<RikPopupElt> popup;
      if (implicit) {
        uint32_t b = write_block_step(FDC_IMPLICIT, "default", s->start.line, end->end.line);
        record->entries.push_back(SwitchEntry{conditions, s, b});
        text += probe_text("_DVC_BLOC", b, ";");
        popup.push_back({tr_text("Code Coverage", "implicit default").toLocal8Bit().toStdString(),
                         rik_branch_new(b, SUM_IMPLICIT)});
      }
      InstrImplicitDefaultCondition(record, end->end.line, &text, &popup);
      if (rik_wanted() && !popup.empty()) rik_popup_on(std::move(popup), depth_key(PROBE_KEY), s->start, 6);
      if (body->kind == BLOCK)
        insert_before(body->end, depth_key(PROBE_KEY), text);
      else
        insert_after(end->end, depth_key(PROBE_KEY), text);
    }
    --st().depth;
  }
  InstrSwitchBracket(record, end);
  if ((implicit || conditions) && body->kind != BLOCK) {
    insert_after(s->end, depth_key(PROBE_KEY), "{");
    insert_after(end->end, depth_key(PROBE_KEY), "}");
  }
}

namespace {

long sequence_block(CNode* n) {
  if (!coverage_has(COV_BS)) return -1;
  for (CNode* previous = nullptr; n; previous = n, n = n->next) {
    if (n->kind == CASE || n->kind == DEFAULT) return -1;
    bool tag_name = previous && (previous->kind == STRUCT || previous->kind == UNION) &&
                    (n->kind == IDENTIFIER || n->kind == TYPE_NAME);
    if (is_declaration_specifier(n->kind) || tag_name) continue;
    if (n->kind == INIT_DECLARATOR) {
      CNode* e = initialised_expression(n);
      if (!e) continue;
      Extent x = SubtreeExtent(e);
      if (!placeable(x) || !UseFileFdc(x.first->start)) return -1;
      uint32_t b = write_block_step(FDC_SIMPLE, "seq", x.first->start.line, x.last->end.line);
      insert_before(x.first->start, depth_key(OUTER_KEY), probe_text("(_DVC_BLOC_exp", b, ",("));
      insert_after(x.last->end, depth_key(OUTER_KEY), "))");
      rik_branch_item(RIK_BRANCH, b, SUM_BLOCK, depth_key(OUTER_KEY), x.first->start, x.last->end);
      return b;
    }
    CNode* last = n;
    for (CNode* m = n->next; m && m->kind != CASE && m->kind != DEFAULT; m = m->next) last = m;
    Extent a = SubtreeExtent(n);
    Extent z = SubtreeExtent(last);
    if (!placeable(a) || !placeable(z) || !UseFileFdc(a.first->start)) return -1;
    uint32_t b = write_block_step(FDC_SIMPLE, "seq", a.first->start.line, z.last->end.line);
    insert_before(statement_start(a.first), depth_key(OUTER_KEY), probe_text("{_DVC_BLOC", b, ";"));
    insert_after(z.last->end, depth_key(OUTER_KEY), "}");
    rik_branch_item(RIK_BRANCH, b, SUM_BLOCK, depth_key(OUTER_KEY), a.first->start, z.last->end);
    return b;
  }
  return -1;
}

}  // namespace

long InstrSequenceBlock(CNode* n) {
  long b = sequence_block(n);
  // The decisions waiting for the block that follows them get this one.
  rik_pending_resolve(b);
  return b;
}

void InstrForLoop(CNode* s) {
  CNode* body = s->child;
  while (body && body->next) body = body->next;
  if (body) loop_probes(s, body, "{_DVC_LOOP_bef", "{_DVC_LOOP_in");
}

void InstrWhileLoop(CNode* s) {
  CNode* body = s->child ? s->child->next : nullptr;
  if (body) loop_probes(s, body, "{_DVC_LOOP_bef", "{_DVC_LOOP_in");
}

// DO [condition, body]: the body runs at least once.
void InstrDoLoop(CNode* s) {
  CNode* body = s->child ? s->child->next : nullptr;
  if (!body || !coverage_has(COV_BL) || !UseFileFdc(s->start)) return;
  Extent e = SubtreeExtent(body);
  if (!placeable(e)) return;
  uint32_t b = write_block_step(FDC_LOGICAL, "1", s->start.line, s->end.line);
  write_block_step(FDC_LOGICAL, "2+", s->start.line, s->end.line);
  insert_before(statement_start(s), depth_key(PROBE_KEY), probe_text("{_DVC_LOOP_bef1", b, ";"));
  insert_before(statement_start(e.first), depth_key(PROBE_KEY), probe_text("{_DVC_LOOP_in1", b, ";"));
  insert_after(e.last->end, depth_key(PROBE_KEY), "}");
  insert_after(s->end, depth_key(PROBE_KEY), "}");
  rik_loop_popup(s, b, depth_key(PROBE_KEY));
}
