// Annotated-structure items placed by the probe inserter: functions and
// their names, branches, popups, shortcuts at jumps, and the decisions whose
// following block is known only once the next sequence block exists.
#include "instrument/c/probes_rik.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/probes.h"
#include "instrument/c/tree.h"

#include <algorithm>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor annotated-structure items 7.0.0.1";

ModifPos at(const SrcPos& p) {
  return ModifPos{p.phys_line, p.column};
}

bool earlier(const SrcPos& a, const SrcPos& b) {
  return a.phys_line < b.phys_line || (a.phys_line == b.phys_line && a.column < b.column);
}

// A decision waiting for its following block.
struct Pending {
  const CNode* statement;
  int32_t key;
  long block;
  std::vector<uint32_t> case_blocks;
  bool is_switch;
};
std::vector<Pending> g_pending;
[[maybe_unused]] const int run_state_kept = run_state(g_pending);

bool is_loop(int kind) {
  return kind == FOR || kind == DO || kind == WHILE;
}

bool is_exit_call(const CNode* n) {
  if (n->kind != CALL) return false;
  const CNode* c = n->child;
  while (c && c->kind == PAREN) c = c->child;
  return c && c->kind == IDENTIFIER && c->text && (c->text->marks & MARK_EXIT_INSTR);
}

void shortcut(const CNode* n, long block) {
  RikItem item;
  item.kind = RIK_SHORTCUT;
  item.shortcut = static_cast<uint32_t>(block);
  rik_item(std::move(item), 1, n->end.phys_line ? n->end : n->start, nullptr);
}

const CNode* function_identifier(const CNode* fd) {
  std::vector<const CNode*> pending;
  if (fd->child) pending.push_back(fd->child);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (n->kind == IDENTIFIER && n->text == fd->text) return n;
    for (const CNode* c = n->child; c; c = c->next) pending.push_back(c);
  }
  return nullptr;
}

bool is_statement(int kind) {
  switch (kind) {
    case BREAK: case CASE: case RETURN: case CONTINUE: case DEFAULT: case GOTO: case LABEL: case EXPR_STMT:
    case SWITCH: case FOR: case DO: case IF: case WHILE: case TRY: case EXCEPT: case FINALLY:
      return true;
    default:
      return false;
  }
}

bool is_nesting(int kind) {
  switch (kind) {
    case SWITCH: case FOR: case DO: case IF: case WHILE: case TRY: case EXCEPT: case FINALLY: case QUESTION:
      return true;
    default:
      return false;
  }
}

// The cyclomatic number, the statements and the deepest nesting level of a function.
void function_metrics(const CNode* fd, RikItem* item) {
  long statements = 0, deepest = 0;
  struct Visit {
    const CNode* node;
    long level;
  };
  std::vector<Visit> pending;
  for (const CNode* c = fd->child; c; c = c->next) pending.push_back({c, c->kind == BLOCK ? 1 : 0});
  while (!pending.empty()) {
    Visit v = pending.back();
    pending.pop_back();
    int kind = v.node->kind;
    if (is_statement(kind)) ++statements;
    if (v.level > 0 && (is_statement(kind) || is_nesting(kind))) deepest = std::max(deepest, v.level);
    long inner = v.level + (v.level > 0 && is_nesting(kind) ? 1 : 0);
    for (const CNode* c = v.node->child; c; c = c->next) pending.push_back({c, inner});
  }
  item->vg = c_count_decisions(fd);
  item->inst[0] = statements;
  item->inst[1] = statements ? deepest : 0;
}

// Walks the jumps of a statement that leave it; loop: breaks and continues of a
// loop body, else breaks of a switch body.
template <typename F>
void for_each_leaving_jump(const CNode* body, bool loop, F f) {
  struct Visit {
    const CNode* node;
    bool in_loop, in_switch;
  };
  std::vector<Visit> pending;
  if (body) pending.push_back({body, false, false});
  while (!pending.empty()) {
    Visit v = pending.back();
    pending.pop_back();
    int kind = v.node->kind;
    if (kind == BREAK && !v.in_loop && !v.in_switch) f(v.node);
    if (kind == CONTINUE && loop && !v.in_loop) f(v.node);
    bool in_loop = v.in_loop || is_loop(kind);
    bool in_switch = v.in_switch || kind == SWITCH;
    // The children go on the stack last first, so that the first is visited first.
    std::size_t mark = pending.size();
    for (const CNode* c = v.node->child; c; c = c->next) pending.push_back({c, in_loop, in_switch});
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
  }
}

}  // namespace

bool rik_wanted() {
  return probe_state().options->duv != 0;
}

void rik_item(RikItem item, int32_t order, const SrcPos& start, const SrcPos* end) {
  fdc_file* f = probe_state().fdc;
  if (!f || !rik_wanted()) return;
  item.first_line = start.line;
  item.start = at(start);
  item.last_line = end ? end->line : 0;
  item.end = end ? at(*end) : item.start;
  rik_add_item(f, std::move(item), order);
}

void rik_branch_item(int kind, uint32_t id, int sum, int32_t order, const SrcPos& start, const SrcPos& end) {
  RikItem item;
  item.kind = kind;
  item.branch = rik_branch_new(id, sum);
  rik_item(std::move(item), order, start, kind == RIK_BRANCH_START ? nullptr : &end);
}

void rik_popup_on(std::vector<RikPopupElt> popup, int32_t order, const SrcPos& keyword, int columns) {
  RikItem item;
  item.kind = RIK_POPUP;
  item.popup = std::move(popup);
  SrcPos end = keyword;
  end.column += static_cast<uint32_t>(columns - 1);
  rik_item(std::move(item), order, keyword, &end);
}

void rik_function_items(CNode* fd) {
  if (!rik_wanted()) return;
  const CNode* id = function_identifier(fd);
  if (!id) msg_internal_error(tr_text("Assertion", "No ident node for the function in InstrFunctionStart()"));
  if (!UseFileFdc(fd->start)) return;
  CNode* body = fd->child->next;
  RikItem function;
  function.kind = RIK_FUNCTION;
  function.name = std::string(alpha_view(fd->text));
  if (probe_state().options->metrics) function_metrics(fd, &function);
  rik_item(std::move(function), OUTER_KEY - probe_state().depth, fd->start, &body->end);
  RikItem link;
  link.kind = RIK_LINK;
  link.name = std::string(alpha_view(fd->text));
  rik_item(std::move(link), PROBE_KEY - probe_state().depth, id->start, nullptr);
}

void rik_entry_item(const CNode* fd, uint32_t id, int32_t order) {
  if (!rik_wanted()) return;
  const CNode* name = function_identifier(fd);
  if (name) rik_branch_item(RIK_BRANCH, id, SUM_ENTRY, order, name->start, name->end);
}

void rik_loop_popup(const CNode* loop, uint32_t b, int32_t order) {
  if (!rik_wanted()) return;
  auto cc = [](const char* text) { return tr_text("Code Coverage", text).toLocal8Bit().toStdString(); };
  std::vector<RikPopupElt> popup;
  popup.push_back({cc("loop branches:\n"), nullptr});
  bool runs_once = loop->kind == DO;
  if (!runs_once) {
    popup.push_back({cc("  0 loop"), rik_branch_new(b++, SUM_LOOP)});
    popup.push_back({"\n", nullptr});
  }
  popup.push_back({cc("  1 loop"), rik_branch_new(b++, SUM_LOOP)});
  popup.push_back({"\n", nullptr});
  popup.push_back({cc("  2 loops or more"), rik_branch_new(b, SUM_LOOP)});
  rik_popup_on(std::move(popup), order, loop->start, loop->kind == FOR ? 3 : loop->kind == WHILE ? 5 : 2);
}

void rik_popup_branch(const char* text, uint32_t id, int sum, int32_t order, const SrcPos& keyword, int columns) {
  if (!rik_wanted()) return;
  std::vector<RikPopupElt> popup;
  popup.push_back({tr_text("Code Coverage", text).toLocal8Bit().toStdString(), rik_branch_new(id, sum)});
  rik_popup_on(std::move(popup), order, keyword, columns);
}

void rik_return_shortcuts(const CNode* body, long block) {
  if (!rik_wanted() || block < 0) return;
  std::vector<const CNode*> pending;
  if (body) pending.push_back(body);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    if (n->kind == RETURN || is_exit_call(n)) {
      if (UseFileFdc(n->start)) shortcut(n, block);
    }
    for (const CNode* c = n->child; c; c = c->next) pending.push_back(c);
  }
}

void rik_jump_shortcuts(const CNode* body, long block, bool loop) {
  if (!rik_wanted() || block < 0) return;
  for_each_leaving_jump(body, loop, [&](const CNode* jump) {
    if (UseFileFdc(jump->start)) shortcut(jump, block);
  });
}

void rik_decision(const CNode* statement, const std::vector<uint32_t>& blocks, long following, int32_t key) {
  if (!rik_wanted() || !coverage_has(COV_BS) || blocks.empty()) return;
  Extent e = SubtreeExtent(statement);
  if (!e.first || !e.last || !UseFileFdc(e.first->start)) return;
  RikItem item;
  item.kind = RIK_DECISION;
  item.decision = blocks;
  item.extra = following;
  rik_item(std::move(item), key, e.first->start, &e.last->end);
}

std::vector<uint32_t> rik_case_blocks(const SwitchRecord& record) {
  std::vector<uint32_t> blocks;
  for (const SwitchEntry& entry : record.entries)
    if (entry.node && entry.block >= 0) blocks.push_back(static_cast<uint32_t>(entry.block));
  return blocks;
}

void rik_pending_add(const CNode* statement, int32_t key, long block, std::vector<uint32_t> case_blocks,
                     bool is_switch) {
  if (!rik_wanted()) return;
  g_pending.push_back(Pending{statement, key, block, std::move(case_blocks), is_switch});
}

void rik_pending_resolve(long block) {
  std::vector<Pending> pending;
  pending.swap(g_pending);
  if (block < 0) return;
  for (const Pending& p : pending) {
    if (p.is_switch) {
      if (p.case_blocks.size() >= 2) rik_decision(p.statement, p.case_blocks, block, p.key);
    } else if (p.block >= 0) {
      rik_decision(p.statement, {static_cast<uint32_t>(p.block)}, block, p.key);
    }
  }
}

void rik_pending_drop_inside(const CNode* statement) {
  Extent e = SubtreeExtent(statement);
  if (!e.first || !e.last) return;
  std::erase_if(g_pending, [&](const Pending& p) {
    const SrcPos& s = p.statement->start;
    return p.statement != statement && !earlier(s, e.first->start) && !earlier(e.last->end, s);
  });
}

void rik_pending_clear() {
  g_pending.clear();
}
