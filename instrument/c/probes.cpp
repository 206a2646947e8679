// The probe inserter's walking engine: selection of files, directories and
// functions, the statement and expression walks, control-flow predicates,
// extents and the shared helpers of the probe kinds.
#include "instrument/c/probes.h"
#include "foundation/run_state.h"

#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/cond_vectors.h"
#include "instrument/c/fdc.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/paths.h"
#include "instrument/c/probes_cond.h"
#include "instrument/c/probes_rik.h"
#include "instrument/c/probes_trace.h"
#include "instrument/c/tree.h"

#include <QString>

#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor probe insertion 7.0.0.1";

ProbeState g_state;
[[maybe_unused]] const int run_state_kept = run_state(g_state);

// One nesting level deeper for the lifetime of the object.
struct Deeper {
  Deeper() { ++g_state.depth; }
  ~Deeper() { --g_state.depth; }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;
};

// Hides the end node of the current switch while a nested loop, branch or
// handler is walked.
struct HideSwitchEnd {
  SwitchRecord* record = g_state.current_switch;
  CNode* saved = record ? record->end : nullptr;
  HideSwitchEnd() {
    if (record) record->end = nullptr;
  }
  ~HideSwitchEnd() {
    if (record) record->end = saved;
  }
  HideSwitchEnd(const HideSwitchEnd&) = delete;
  HideSwitchEnd& operator=(const HideSwitchEnd&) = delete;
};

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

bool pos_earlier(const SrcPos& a, const SrcPos& b) {
  return a.phys_line < b.phys_line || (a.phys_line == b.phys_line && a.column < b.column);
}

// The identifier a call calls, looking through parentheses; null for another callee.
const CNode* called_identifier(const CNode* call) {
  const CNode* c = call->child;
  while (c && c->kind == PAREN) c = c->child;
  return c && c->kind == IDENTIFIER && c->text ? c : nullptr;
}

bool is_exit_call(const CNode* n) {
  if (n->kind != CALL) return false;
  const CNode* id = called_identifier(n);
  return id && (id->text->marks & MARK_EXIT_INSTR);
}

bool is_loop(int kind) {
  return kind == FOR || kind == DO || kind == WHILE;
}

// The statement of a label: LABEL [name, statement], CASE [expression, statement], DEFAULT [statement].
CNode* label_statement(const CNode* label) {
  if (label->kind == DEFAULT) return label->child;
  return label->child ? label->child->next : nullptr;
}

// A depth-first search for a break of the items, entering no loop.
bool contains_break(const CNode* first) {
  std::vector<const CNode*> pending;
  for (const CNode* n = first; n; n = n->next) pending.push_back(n);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (n->kind == BREAK) return true;
    // A loop owns the breaks inside it; the statements after it are searched still.
    if (is_loop(n->kind)) continue;
    for (const CNode* c = n->child; c; c = c->next) pending.push_back(c);
  }
  return false;
}

// Scan of the items of a switch body for NeverCompletes.
struct SwitchScan {
  bool in_group = false;
  bool terminated = false;
  bool default_seen = false;

  // False as soon as a break ends an open group that was not terminated.
  bool item(const CNode* n) {
    switch (n->kind) {
      case BREAK:
        if (in_group && !terminated) return false;
        in_group = terminated = false;
        return true;
      case CASE:
      case DEFAULT:
        in_group = true;
        terminated = false;
        if (n->kind == DEFAULT) default_seen = true;
        return !label_statement(n) || item(label_statement(n));
      case LABEL:
        in_group = true;
        return !label_statement(n) || item(label_statement(n));
      default:
        if (NeverCompletes(n)) terminated = true;
        return true;
    }
  }
};

bool switch_never_completes(const CNode* s) {
  const CNode* body = s->child ? s->child->next : nullptr;
  if (!body) return false;
  const CNode* first = body;
  if (body->kind == BLOCK) {
    first = body->child;
    if (!first) return false;
  }
  if (first->kind != CASE && first->kind != DEFAULT && first->kind != LABEL && first->kind != LOCAL_STATICS &&
      !(first->kind == FOR && first->child && first->child->kind == EMPTY) && first->start.file)
    msg_warning(tr_text("User Warning", "Code never reached : %1")
                    .arg(qs(location_format(alpha_view(first->start.file), first->start.line))));
  SwitchScan scan;
  for (const CNode* n = first; n; n = body->kind == BLOCK ? n->next : nullptr)
    if (!scan.item(n)) return false;
  return scan.default_seen && (scan.terminated || !scan.in_group) && !contains_break(first == body ? body : first);
}

// Warns about the statement after one that cannot complete.
void unreachable_check(const CNode* s) {
  const CNode* n = s->next;
  if (!n) return;
  if (n->kind == LABEL || n->kind == CASE || n->kind == DEFAULT || n->kind == ELSE) return;
  if (n->kind == FOR && n->child && n->child->kind == EMPTY) return;
  if (n->kind == BLOCK && n->child && n->child->kind == LABEL) return;
  if (s->kind != CONTINUE && s->kind != BREAK && !NeverCompletes(s)) return;
  if (!UseFileFdc(n->start)) return;
  msg_warning(tr_text("User Warning", "Code never reached : %1")
                  .arg(qs(location_format(alpha_view(n->start.file), n->start.line))));
  const CNode* first = SubtreeExtent(n).first;
  if (!first) return;
  RikItem item;
  item.kind = RIK_UNREACHABLE;
  rik_item(std::move(item), PROBE_KEY - g_state.depth, first->start, nullptr);
}

bool stopped(const CNode* n) {
  return n->start.stopped || n->end.stopped;
}

// Walks the statement of a loop, branch or handler one level deeper, with the
// current switch's end hidden, and gives it its block; true when it jumps.
bool walk_branch(CNode* statement, CNode* block_of, long* block = nullptr) {
  bool jumps;
  {
    HideSwitchEnd hide;
    jumps = statement ? InstrStatement(statement) : false;
  }
  long b = InstrBlock(block_of);
  if (block) *block = b;
  return jumps;
}

bool walk_loop_epilogue(CNode* s, CNode* body, long block) {
  rik_jump_shortcuts(body, block, true);
  bool result = ContainsJump(body, 2);
  if (result && may_follow_jump(s->next)) {
    InstrSequenceBlock(s->next);
    result = false;
  } else if (result) {
    rik_pending_add(s, PROBE_KEY - g_state.depth, block, {}, false);
  }
  rik_pending_drop_inside(s);
  return result;
}

bool walk_switch(CNode* s) {
  CNode* expr = s->child;
  CNode* body = expr ? expr->next : nullptr;
  if (!body) return false;
  {
    Deeper deeper;
    InstrExpression(expr, false);
  }
  SwitchRecord record;
  record.node = s;
  record.end = body->kind == BLOCK ? body : const_cast<CNode*>(SubtreeExtent(s).last);
  SwitchRecord* saved = g_state.current_switch;
  g_state.current_switch = &record;
  {
    Deeper deeper;
    InstrStatement(body);
  }
  InstrSwitchEnd(&record);
  if (!record.entries.empty()) rik_jump_shortcuts(body, record.entries.front().block, false);
  bool result = ContainsJump(body, 1);
  long following = -1;
  if (result && may_follow_jump(s->next)) {
    following = InstrSequenceBlock(s->next);
    record.entries.push_back(SwitchEntry{false, nullptr, following});
    result = false;
  }
  std::vector<uint32_t> cases = rik_case_blocks(record);
  if (result)
    rik_pending_add(s, PROBE_KEY - g_state.depth, -1, cases, true);
  else if (cases.size() >= 2)
    rik_decision(s, cases, following, PROBE_KEY - g_state.depth);
  g_state.current_switch = saved;
  rik_pending_drop_inside(s);
  return result;
}

bool walk_label(CNode* s) {
  path_push(s->kind == CASE ? "case" : "default");
  bool has_condition = false;
  long block = InstrCaseBlock(s, g_state.current_switch ? g_state.current_switch->end : nullptr, &has_condition);
  path_pop();
  if (g_state.current_switch) {
    g_state.current_switch->entries.push_back(SwitchEntry{has_condition, s, block});
  } else {
    msg_error(tr_text("User Error", "case or default outside of any switch statement : %1")
                  .arg(qs(location_format_dir(alpha_view(s->start.dir), alpha_view(s->start.file), s->start.line))));
  }
  Deeper deeper;
  CNode* statement = label_statement(s);
  return statement ? InstrStatement(statement) : false;
}

bool walk_for(CNode* s) {
  CNode* init = s->child;
  CNode* cond = init ? init->next : nullptr;
  CNode* step = cond ? cond->next : nullptr;
  CNode* body = step ? step->next : nullptr;
  if (!body) return false;
  long block = -1;
  path_push("for");
  {
    Deeper deeper;
    InstrExpression(init, false);
    InstrExpression(cond, true);
    InstrExpression(step, false);
    walk_branch(body, body, &block);
  }
  InstrForLoop(s);
  path_pop();
  return walk_loop_epilogue(s, body, block);
}

bool walk_while(CNode* s) {
  CNode* cond = s->child;
  CNode* body = cond ? cond->next : nullptr;
  if (!body) return false;
  long block = -1;
  path_push("while");
  {
    Deeper deeper;
    InstrExpression(cond, true);
    walk_branch(body, body, &block);
  }
  InstrWhileLoop(s);
  path_pop();
  return walk_loop_epilogue(s, body, block);
}

// DO [condition, body].
bool walk_do(CNode* s) {
  CNode* cond = s->child;
  CNode* body = cond ? cond->next : nullptr;
  if (!body) return false;
  long block = -1;
  path_push("do");
  {
    Deeper deeper;
    walk_branch(body, body, &block);
    InstrExpression(cond, true);
  }
  InstrDoLoop(s);
  path_pop();
  return walk_loop_epilogue(s, body, block);
}

bool walk_if(CNode* s) {
  CNode* cond = s->child;
  CNode* then = cond ? cond->next : nullptr;
  if (!then) return false;
  CNode* otherwise = then->next;
  {
    Deeper deeper;
    InstrExpression(cond, true);
  }
  bool then_jumps;
  long then_block = -1, else_block = -1;
  path_push("then");
  {
    Deeper deeper;
    then_jumps = walk_branch(then, then, &then_block);
  }
  path_pop();
  bool result;
  if (otherwise) {
    if (otherwise->kind != ELSE) msg_internal_error(tr_text("Assertion", "Third son in an if node is not an else"));
    bool else_jumps;
    path_push("else");
    {
      Deeper deeper;
      else_jumps = walk_branch(otherwise->child, otherwise, &else_block);
    }
    path_pop();
    result = else_jumps || then_jumps;
  } else {
    path_push("else");
    else_block = InstrImplicitElse(s);
    path_pop();
    result = then_jumps || ContainsJump(then, 0);
    if (else_block == -1 && result) rik_pending_add(s, PROBE_KEY - g_state.depth, then_block, {}, false);
  }
  if (result && may_follow_jump(s->next)) {
    InstrSequenceBlock(s->next);
    result = false;
  }
  if (then_block != -1 && else_block != -1)
    rik_decision(s, {static_cast<uint32_t>(then_block), static_cast<uint32_t>(else_block)}, -1,
                 PROBE_KEY - g_state.depth);
  return result;
}

bool walk_block(CNode* s) {
  Deeper deeper;
  TraceBlockStatics(s);
  CNode* item = s->child;
  if (item && item->kind == LOCAL_STATICS) item = item->next;
  bool result = false;
  for (; item; item = item->next) result = InstrStatement(item);
  return result;
}

// A handler ends its decision: the statement after it starts a sequence block.
bool walk_handler_epilogue(CNode* s, CNode* body, long block) {
  rik_jump_shortcuts(body, block, true);
  bool result = true;
  if (may_follow_jump(s->next)) {
    InstrSequenceBlock(s->next);
    result = false;
  } else {
    rik_pending_add(s, PROBE_KEY - g_state.depth, block, {}, false);
  }
  rik_pending_drop_inside(s);
  return result;
}

bool walk_try(CNode* s) {
  CNode* block = s->child;
  if (!block) return false;
  long protected_block = -1;
  path_push("try");
  {
    Deeper deeper;
    walk_branch(block, block, &protected_block);
  }
  path_pop();
  {
    Deeper deeper;
    for (CNode* handler = block->next; handler; handler = handler->next) InstrStatement(handler);
  }
  return walk_handler_epilogue(s, block, protected_block);
}

bool walk_handler(CNode* s) {
  CNode* block = s->child;
  if (!block) return false;
  long handler_block = -1;
  path_push(s->kind == EXCEPT ? "catch" : "finally");
  {
    Deeper deeper;
    walk_branch(block, block, &handler_block);
  }
  path_pop();
  return walk_handler_epilogue(s, block, handler_block);
}

void walk_question(CNode* e) {
  CNode* cond = e->child;
  CNode* then = cond ? cond->next : nullptr;
  CNode* colon = then ? then->next : nullptr;
  CNode* otherwise = colon ? colon->child : nullptr;
  Deeper deeper;
  InstrExpression(cond, true);
  if (then && then->kind != EMPTY) {
    path_push("?T:");
    InstrExpression(then, false);
    InstrTernaryBlock(then);
    path_pop();
  }
  if (otherwise) {
    path_push("?:F");
    Deeper deeper_still;
    InstrExpression(otherwise, false);
    InstrTernaryBlock(otherwise);
    path_pop();
  }
}

}  // namespace

ProbeState& probe_state() {
  return g_state;
}

void probe_state_start(const Cc1Options* options, CNode* translation_unit) {
  modif_free(&g_state.modifs);
  g_state.options = options;
  g_state.fdc = nullptr;
  g_state.function = nullptr;
  g_state.function_name = nullptr;
  g_state.depth = 0;
  g_state.path.clear();
  g_state.current_switch = nullptr;
  g_state.features = (options->coverage ? 2u : 0u) | (options->trace ? 4u : 0u) | (options->mempro ? 8u : 0u) |
                     (options->perfpro ? 16u : 0u);
  g_state.main_name = options->main_name ? options->main_name : alpha_intern("main");
  g_state.main_file = nullptr;
  g_state.main_dir = nullptr;
  if (options->no_include && translation_unit) {
    g_state.main_file = translation_unit->end.file;
    g_state.main_dir = translation_unit->end.dir;
  }
}

void probe_state_free() {
  modif_free(&g_state.modifs);
  g_state.path.clear();
  g_state.path.shrink_to_fit();
  g_state.fdc = nullptr;
  g_state.current_switch = nullptr;
}

void InstrTopLevel(CNode* unit) {
  // The runtime's own dump routine is never a counted call.
  alpha_intern("_dvc_dump")->marks |= MARK_EXCLUDED_CALL;
  if (!unit) return;
  TraceTopLevelStart();
  for (CNode* fd = unit->child; fd; fd = fd->next)
    if (fd->kind == FUNCTION_DEF) InstrFunction(fd);
  TraceTopLevelEnd();
}

void InstrFunction(CNode* fd) {
  alpha* name = fd->text;
  CNode* body = fd->child ? fd->child->next : nullptr;
  if (!body || body->kind != BLOCK) return;
  TraceFunctionRename(fd);
  if (!UnitIsInstrumented(name)) return;
  // A function read while instrumentation was stopped gets no probe at all.
  if (stopped(body)) return;
  g_state.function = fd;
  g_state.function_name = name;
  g_state.path.clear();
  if (g_state.features)
    refp_activate(&g_state.modifs, modif_pos(body->start), modif_pos(body->end), g_state.features,
                  body->start.file, body->start.dir, body->start.line);
  TraceFunctionRoutine(fd);
  g_state.depth = 0;
  TraceBlockStatics(body);
  CNode* item = body->child;
  if (item && item->kind == LOCAL_STATICS) item = item->next;
  CNode* last = nullptr;
  for (; item; item = item->next) {
    InstrStatement(item);
    last = item;
  }
  rik_pending_clear();
  bool completes = !NeverCompletes(last);
  long body_block = InstrFunctionStart(fd);
  if (completes) {
    g_state.depth = 1;
    InstrFunctionEnd(body);
    g_state.depth = 0;
  }
  for (fdc_file* f : fdc_files()) {
    if (f->discarded || f->function != name) continue;
    std::string open = "{_DVC_LINK(" + std::to_string(f->number) + ");";
    if (f->compound_count != 0) {
      open = "{_DVC_DECLARE_COND_ELT(" + std::to_string(f->number) + "," + std::to_string(f->compound_count) +
             ");_DVC_LINK(" + std::to_string(f->number) + ");";
      f->compound_count = 0;
    }
    insert_before(body->start, LINK_KEY, open);
    insert_after(body->end, LINK_KEY, "}");
  }
  rik_return_shortcuts(body, body_block);
}

bool InstrStatement(CNode* s) {
  unreachable_check(s);
  if (stopped(s)) return false;
  bool result = false;
  switch (s->kind) {
    case SWITCH:
      return walk_switch(s);
    case CASE:
    case DEFAULT:
      result = walk_label(s);
      break;
    case LABEL: {
      Deeper deeper;
      CNode* statement = label_statement(s);
      result = statement ? InstrStatement(statement) : false;
      break;
    }
    case RETURN: {
      {
        Deeper deeper;
        InstrExpression(s->child, false);
      }
      InstrReturn(s);
      return false;
    }
    case FOR:
      return walk_for(s);
    case DO:
      return walk_do(s);
    case WHILE:
      return walk_while(s);
    case IF:
      return walk_if(s);
    case BLOCK:
      result = walk_block(s);
      break;
    case TRY:
      return walk_try(s);
    case EXCEPT:
    case FINALLY:
      return walk_handler(s);
    case INIT_DECLARATOR:
      for (CNode* c = s->child; c; c = c->next)
        if (c->kind == INITIALIZER) {
          InstrExpression(c, false);
          break;
        }
      return false;
    default:
      InstrExpression(s, false);
      return false;
  }
  if (result && may_follow_jump(s->next)) {
    InstrSequenceBlock(s->next);
    result = false;
  }
  return result;
}

void InstrExpression(CNode* e, bool is_condition, CompoundCollector* compound) {
  if (!e || e->start.stopped) return;
  switch (e->kind) {
    case STATIC_INITIALIZER:
      return;
    case QUESTION:
      walk_question(e);
      if (is_condition) InstrBasicCondition(e, compound);
      return;
    case AND_OP:
    case OR_OP: {
      // The outermost && or || is a decision whose basic conditions are collected.
      CompoundCollector decision;
      if (!compound && coverage_has(COV_CC)) {
        decision.decision = e;
        compound = &decision;
      }
      {
        Deeper deeper;
        for (CNode* c = e->child; c; c = c->next) InstrExpression(c, true, compound);
      }
      if (compound == &decision) InstrCompoundCondition(&decision);
      return;
    }
    case NOT:
    case PAREN: {
      Deeper deeper;
      InstrExpression(e->child, is_condition, compound);
      return;
    }
    default:
      break;
  }
  {
    Deeper deeper;
    for (CNode* c = e->child; c; c = c->next) InstrExpression(c, false);
  }
  if (is_condition) InstrBasicCondition(e, compound);
  if (e->kind == CALL) InstrCall(e);
}

bool FileIsInstrumented(alpha* dir, alpha* file) {
  if (!dir) msg_internal_error(tr_text("Assertion", "Attempt to test authorization for file with no path"));
  if (!file) msg_internal_error(tr_text("Assertion", "Attempt to test authorization for file with no name"));
  const Cc1Options* o = g_state.options;
  if (o->no_include && (file != g_state.main_file || dir != g_state.main_dir)) return false;
  if (!o->files && !o->exfiles) return true;
  alpha* path = alpha_intern(path_join(alpha_view(dir), alpha_view(file)));
  if (path->marks & MARK_SELECTED_FILE) return true;
  if (path->marks & MARK_EXCLUDED_FILE) return false;
  return o->files == nullptr;
}

bool FileNotExcluded(const SrcPos& pos) {
  if (!g_state.options->exfiles) return true;
  if (!pos.dir || !pos.file) return true;
  alpha* path = alpha_intern(path_join(alpha_view(pos.dir), alpha_view(pos.file)));
  return !(path->marks & MARK_EXCLUDED_FILE);
}

bool DirectoryIsInstrumented(alpha* dir) {
  if (!dir) return true;
  if (dir->marks & MARK_EXCLUDED) return false;
  for (counted_list* c = g_state.options->noinstr_dirs; c; c = c->next)
    if (path_dir_within(alpha_view(dir), alpha_view(static_cast<alpha*>(c->key)))) return false;
  return true;
}

bool UnitIsInstrumented(alpha* name) {
  if (!name) msg_internal_error(tr_text("Assertion", "Attempt to test authorization for service with no name"));
  if (name->marks & MARK_SELECTED_UNIT) return true;
  if (name->marks & MARK_EXCLUDED) return false;
  return g_state.options->units == nullptr;
}

bool UseFileFdc(const SrcPos& pos) {
  const Cc1Options* o = g_state.options;
  if (!o->coverage) return false;
  // A node without a position has no place for a probe.
  if (pos.phys_line == 0 || !pos.dir) return false;
  if (!FileIsInstrumented(pos.dir, pos.file) || !DirectoryIsInstrumented(pos.dir)) return false;
  fdc_file*& f = g_state.fdc;
  if (!f || f->name != pos.file || f->dir != pos.dir) {
    f = fdc_open(pos.file, pos.dir, o->coverage, o->comment);
    if (f->checksum == FDC_SEED) f->checksum ^= valid_lines_sum(pos.file, pos.dir);
  }
  f->function = g_state.function_name;
  if (!o->source) f->list_form = true;
  return true;
}

bool NeverCompletes(const CNode* s) {
  if (!s) return false;
  switch (s->kind) {
    case RETURN:
    case GOTO:
      return true;
    case CALL:
      return is_exit_call(s);
    case EXPR_STMT:
      return NeverCompletes(s->child);
    case LABEL:
    case CASE:
    case DEFAULT:
      return NeverCompletes(label_statement(s));
    case ELSE:
      return NeverCompletes(s->child);
    case BLOCK: {
      const CNode* last = nullptr;
      for (const CNode* c = s->child; c; c = c->next) last = c;
      return last && last->kind != LOCAL_STATICS && NeverCompletes(last);
    }
    case IF: {
      const CNode* then = s->child ? s->child->next : nullptr;
      const CNode* otherwise = then ? then->next : nullptr;
      return otherwise && NeverCompletes(then) && NeverCompletes(otherwise);
    }
    case SWITCH:
      return switch_never_completes(s);
    default:
      return false;
  }
}

bool ContainsJump(const CNode* s, int context) {
  struct Item {
    const CNode* node;
    int context;
  };
  std::vector<Item> pending;
  if (s) pending.push_back({s, context});
  while (!pending.empty()) {
    Item it = pending.back();
    pending.pop_back();
    const CNode* n = it.node;
    switch (n->kind) {
      case RETURN:
      case GOTO:
      case TRY:
        return true;
      case BREAK:
        if (!(it.context & 3)) return true;
        break;
      case CONTINUE:
        if (!(it.context & 2)) return true;
        break;
      case CALL:
        if (is_exit_call(n)) return true;
        break;
      default:
        break;
    }
    int inner = it.context | (is_loop(n->kind) ? 2 : 0) | (n->kind == SWITCH ? 1 : 0);
    for (const CNode* c = n->child; c; c = c->next) pending.push_back({c, inner});
  }
  return false;
}

Extent SubtreeExtent(const CNode* node) {
  Extent extent{nullptr, nullptr};
  // Reused from call to call: extents are asked for at every probe.
  static std::vector<const CNode*> pending;
  pending.clear();
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (n->start.phys_line && (!extent.first || pos_earlier(n->start, extent.first->start))) extent.first = n;
    if (n->end.phys_line && (!extent.last || pos_earlier(extent.last->end, n->end))) extent.last = n;
    // A compound statement is bounded by its braces.
    if (n->kind == BLOCK) continue;
    for (const CNode* c = n->child; c; c = c->next) pending.push_back(c);
  }
  if (!extent.last) extent.last = extent.first;
  return extent;
}

bool coverage_has(uint16_t bits) {
  return (g_state.options->coverage & bits) != 0;
}

bool instrumenting() {
  return g_state.options->coverage || g_state.options->runtime;
}

bool in_main_function() {
  return g_state.function_name == g_state.main_name;
}

void insert_before(const SrcPos& pos, int32_t key, std::string_view text) {
  ModifPos at = modif_pos(pos);
  modif_add(&g_state.modifs, &at, key, false, true, std::string(text).c_str());
}

void insert_after(const SrcPos& pos, int32_t key, std::string_view text) {
  ModifPos at = modif_pos(pos);
  modif_add(&g_state.modifs, &at, key, true, true, std::string(text).c_str());
}

int fdc_number() {
  return g_state.fdc ? g_state.fdc->number : 0;
}

void path_push(const char* word) {
  g_state.path += '/';
  g_state.path += word;
}

void path_pop() {
  std::size_t cut = g_state.path.rfind('/');
  g_state.path.erase(cut == std::string::npos ? 0 : cut);
}

std::string probe_text(const char* prefix, long number, const char* suffix) {
  return std::string(prefix) + "(" + std::to_string(fdc_number()) + "," + std::to_string(number) + ")" + suffix;
}

bool may_follow_jump(const CNode* next) {
  return next && next->kind != ELSE && next->kind != CASE && next->kind != DEFAULT && next->kind != EXCEPT &&
         next->kind != FINALLY;
}

SrcPos statement_start(const CNode* first) {
  SrcPos lead;
  if (lex_leading_position(first->start, &lead)) return lead;
  return first->start;
}
