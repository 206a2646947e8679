// Decision and condition probes: each basic condition records its value,
// each case label that it was taken; a compound decision synchronises the
// values of its conditions and records the vector that occurred, which the
// runtime finds in a constant table of the instrumented file (or, under
// forced evaluation, computes from the values with every operand evaluated).
#include "instrument/c/probes_cond.h"
#include "foundation/run_state.h"

#include "instrument/c/cond_vectors.h"
#include "instrument/c/fdc.h"
#include "instrument/c/instr_file.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/probes.h"
#include "instrument/c/probes_rik.h"
#include "instrument/c/tree.h"

#include <cstdio>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor condition probes 7.0.0.1";

// A constant table: the vectors of one compound decision.
struct CondTable {
  uint32_t vectors;
  uint32_t number;
  int width;
  std::string text;
};
std::vector<CondTable> g_tables;
[[maybe_unused]] const int run_state_kept = run_state(g_tables);

ProbeState& st() {
  return probe_state();
}

int32_t probe_key() {
  return PROBE_KEY - st().depth;
}

std::string cc(const char* text) {
  return tr_text("Code Coverage", text).toLocal8Bit().toStdString();
}

std::string args(std::initializer_list<unsigned long> numbers) {
  std::string text;
  for (unsigned long n : numbers) {
    if (!text.empty()) text += ',';
    text += std::to_string(n);
  }
  return text;
}

bool placeable(const Extent& e) {
  return e.first && e.last && !e.first->start.stopped && !e.last->end.stopped;
}

// Hides each && and || of a forced decision in a comment, leaving & and |.
void hide_operators(const CNode* e, int depth) {
  if (!e) return;
  if (e->kind == AND_OP || e->kind == OR_OP) {
    insert_before(e->start, PROBE_KEY - depth, "/*");
    insert_after(e->start, PROBE_KEY - depth, "*/");
  } else if (e->kind != NOT && e->kind != PAREN) {
    return;
  }
  for (const CNode* c = e->child; c; c = c->next) hide_operators(c, depth + 1);
}

// The closing text of an end probe: its opening text with "(" and the final "("
// turned into ")" and _DVC_COND_END_1 into _DVC_COND_END_2.
std::string end_closing(std::string opening) {
  opening.front() = ')';
  opening.back() = ')';
  opening.replace(opening.find("_DVC_COND_END_1"), 15, "_DVC_COND_END_2");
  return opening;
}

}  // namespace

void InstrBasicCondition(CNode* node, CompoundCollector* compound) {
  if (!node || node->kind == EMPTY || !coverage_has(COV_CO)) return;
  Extent e = SubtreeExtent(node);
  if (!placeable(e) || !UseFileFdc(e.first->start)) return;
  std::string text = tree_print_expr(node, 32);
  uint32_t c = fdc_write_condition(st().fdc, st().function_name, text, false, e.first->start.line, e.last->end.line);
  int f = fdc_number();
  insert_before(e.first->start, probe_key(), "(_DVC_COND_ELEM_1()(");
  insert_after(e.last->end, probe_key(), ")_DVC_COND_ELEM_2(" + args({static_cast<unsigned long>(f), c}) + "))");
  if (rik_wanted()) {
    std::vector<RikPopupElt> popup;
    popup.push_back({cc("basic boolean conditions:\n  "), nullptr});
    popup.push_back({cc("True"), rik_branch_new(c, SUM_BASIC)});
    popup.push_back({"\n  ", nullptr});
    popup.push_back({cc("False"), rik_branch_new(c + 1, SUM_BASIC)});
    RikItem item;
    item.kind = RIK_POPUP;
    item.popup = std::move(popup);
    rik_item(std::move(item), probe_key(), e.first->start, &e.last->end);
  }
  if (compound && coverage_has(COV_CC)) compound->conditions.push_back({node, e.first, e.last, c});
}

void InstrCompoundCondition(CompoundCollector* compound) {
  if (!compound || compound->conditions.empty() || !coverage_has(COV_CC)) return;
  if (!UseFileFdc(compound->conditions.front().first->start)) return;
  bool forced = coverage_has(COV_CF);
  std::string text;
  long nt = 0;
  uint32_t nv = compose_decision(*compound, forced, &text, &nt);
  if (nv == 0) return;
  Extent e = SubtreeExtent(compound->decision);
  if (!placeable(e)) return;
  fdc_file* fdc = st().fdc;
  auto n = static_cast<unsigned long>(compound->conditions.size());
  unsigned long k = fdc->compound_count;
  std::vector<uint32_t> numbers;
  for (const CompoundCondition& c : compound->conditions) numbers.push_back(c.number);
  auto f = static_cast<unsigned long>(fdc_number());
  uint32_t d = fdc_write_compound(fdc, numbers, nv, text, forced ? -1 : nt);
  if (forced) hide_operators(compound->decision, st().depth);
  for (unsigned long i = 0; i < n; ++i) {
    const CompoundCondition& c = compound->conditions[i];
    std::string closing = forced ? ")_DVC_COND_SYNC_2(" + args({f, k, i}) + "))"
                                 : ")_DVC_COND_SYNC_2(" + args({f, k}) + "+" + std::to_string(i) + "))";
    insert_before(c.first->start, probe_key(), "(_DVC_COND_SYNC_1()(");
    insert_after(c.last->end, probe_key(), closing);
  }
  std::string opening;
  if (forced) {
    opening = "(_DVC_COND_END_1(" + args({f, d, k}) + ")(";
  } else {
    uint32_t t = static_cast<uint32_t>(g_tables.size());
    g_tables.push_back(CondTable{nv, t, static_cast<int>(n), text});
    opening = "(_DVC_COND_END_1(" + args({f, d, k, n, t, static_cast<unsigned long>(nt)}) + ")(";
  }
  insert_before(e.first->start, probe_key(), opening);
  insert_after(e.last->end, probe_key(), end_closing(opening));
  if (rik_wanted()) {
    RikItem item;
    if (forced) {
      item.kind = RIK_BITCOND;
      item.bitcond = compose_forced_popup(*compound, d, text, cc("forced modified and multiple conditions:"),
                                          {"\n  ", cc(" needs\n      "), cc("\n   or "),
                                           cc("\nother multiple conditions:"), "\n"});
    } else {
      item.kind = RIK_POPUP;
      item.popup.push_back({cc("modified and multiple conditions:"), nullptr});
      compose_popup(&item.popup, *compound, d, text, nv, static_cast<uint32_t>(nt), cc(" needs\n      "),
                    cc("\n   or "), cc("\nother multiple conditions:"));
    }
    rik_item(std::move(item), probe_key(), e.first->start, &e.last->end);
  }
  // Under forced evaluation a decision keeps all its values in one slot.
  fdc->compound_count = forced ? static_cast<uint32_t>(k + 1) : static_cast<uint32_t>((k + n + 7) / 8 * 8);
}

void InstrCaseCondition(CNode* label, bool* has_condition) {
  if (!coverage_has(COV_CO)) return;
  *has_condition = true;
  std::string text = tree_print_expr(label, 32);
  uint32_t c = fdc_write_condition(st().fdc, st().function_name, text, true, label->start.line, label->end.line);
  CNode* statement = label->kind == DEFAULT ? label->child : label->child ? label->child->next : nullptr;
  Extent e = SubtreeExtent(statement);
  const SrcPos& last = placeable(e) ? e.last->end : label->end;
  insert_after(label->end, probe_key(), "{_DVC_COND_CASE(" + args({static_cast<unsigned long>(fdc_number()), c}) + ");");
  insert_after(last, probe_key(), "}");
  if (!rik_wanted()) return;
  if (coverage_has(COV_BS)) {
    RikItem none;
    none.kind = RIK_NO_BRANCH;
    rik_item(std::move(none), probe_key(), label->start, &label->end);
  }
  rik_branch_item(RIK_BRANCH, c, SUM_BASIC, INNER_KEY - st().depth, label->start, label->end);
}

void InstrImplicitDefaultCondition(SwitchRecord* record, uint32_t last_line, std::string* text,
                                   std::vector<RikPopupElt>* popup) {
  if (!coverage_has(COV_CO)) return;
  record->has_condition = true;
  CNode* s = record->node;
  uint32_t c = fdc_write_condition(st().fdc, st().function_name, "implicit default", true, s->start.line, last_line);
  *text += "_DVC_COND_CASE(" + args({static_cast<unsigned long>(fdc_number()), c}) + ");";
  if (!popup->empty()) {
    popup->push_back({cc(" and "), nullptr});
    popup->push_back({cc("basic condition"), rik_branch_new(c, SUM_BASIC)});
  } else {
    popup->push_back({cc("implicit default"), rik_branch_new(c, SUM_BASIC)});
  }
}

void InstrSwitchBracket(SwitchRecord* record, const CNode* end) {
  if (!coverage_has(COV_CO)) return;
  bool any = record->has_condition;
  for (const SwitchEntry& entry : record->entries) any = any || entry.has_condition;
  if (!any) return;
  insert_before(record->node->start, probe_key(), "{_DVC_SWITCH;");
  insert_after(end->end, probe_key(), "}");
}

void WriteCondConstTables(FILE* out) {
  if (g_tables.empty()) {
    HeaderPut(out, "#define _DVC_INIT_CONST_COMPOUND_STUFF\n\n");
    return;
  }
  HeaderPut(out, "_DVC_INIT_CONST_COMPOUND_DECLARE\n");
  HeaderPut(out, "#define _DVC_INIT_CONST_COMPOUND_STUFF _DVC_INIT_CONST_COMPOUND_STUFF_OK\n\n");
  for (const CondTable& t : g_tables)
    HeaderPut(out, ("_DVC_DECLARE_COND_CONST(" + args({t.number, t.vectors, static_cast<unsigned long>(t.width)}) +
                    ")\n").c_str());
  HeaderPut(out, "\n_DVC_START_COND_CONST\n");
  for (const CondTable& t : g_tables) {
    std::string g = std::to_string((t.width + 7) / 8);
    auto w = static_cast<std::size_t>(t.width);
    std::string head = args({t.number, t.vectors, static_cast<unsigned long>(t.width)});
    for (uint32_t i = 0; i < t.vectors; ++i) {
      std::string encoded = cond_vector_encode(std::string_view(t.text).substr(i * w, w), t.width);
      std::string line = i == 0 ? "  _DVC_SET_COND_CONST_FIRST" + g + "(" + head
                                : "  _DVC_SET_COND_CONST_MIDDLE" + g + "(" + head + "," + std::to_string(i);
      HeaderPut(out, (line + encoded + ")\n").c_str());
    }
    HeaderPut(out, ("  _DVC_SET_COND_CONST_LAST(" + args({t.number, t.vectors}) + ")\n").c_str());
  }
  HeaderPut(out, "_DVC_END_COND_CONST\n\n");
}

void cond_tables_start() {
  g_tables.clear();
}

void cond_tables_free() {
  g_tables.clear();
  g_tables.shrink_to_fit();
}
