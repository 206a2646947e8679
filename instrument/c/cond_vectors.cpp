// Condition vectors of compound decisions: sets of vectors composed over the
// && / || tree, the independence pairs of each basic condition, the popups
// that show them and the table encoding of a vector.
#include "instrument/c/cond_vectors.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/tree.h"

#include <QString>

#include <bit>
#include <cstdio>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor condition vectors 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

[[noreturn]] void bad_assertion(int n) {
  msg_internal_error(tr_text("Assertion", "Bad assertion #%1 while computing composition").arg(n));
}

bool is_connective(int kind) {
  return kind == AND_OP || kind == OR_OP || kind == NOT || kind == PAREN;
}

// The two operands of a binary node, the operand of a unary one.
const CNode* left_of(const CNode* e) {
  return e->child;
}
const CNode* right_of(const CNode* e) {
  return e->child ? e->child->next : nullptr;
}

int leaf_count(const CNode* e) {
  if (!e) return 0;
  if (!is_connective(e->kind)) return 1;
  int n = 0;
  for (const CNode* c = e->child; c; c = c->next) n += leaf_count(c);
  return n;
}

cvec skip_of(int width) {
  return cvec{width, 1, std::string(static_cast<std::size_t>(width), 'X')};
}

// T and F of an expression, computed together.
struct Sets {
  cvec t, f;
};

Sets sets_of(const CNode* e) {
  if (!e) bad_assertion(4);
  switch (e->kind) {
    case NOT: {
      Sets a = sets_of(left_of(e));
      return Sets{std::move(a.f), std::move(a.t)};
    }
    case PAREN:
      return sets_of(left_of(e));
    case AND_OP:
    case OR_OP: {
      Sets a = sets_of(left_of(e));
      Sets b = sets_of(right_of(e));
      cvec xa = skip_of(a.t.width), xb = skip_of(b.t.width);
      if (e->kind == AND_OP) {
        cvec t = cvec_product(&a.t, &b.t);
        cvec ff = cvec_product(&a.t, &b.f);
        cvec fx = cvec_product(&a.f, &xb);
        return Sets{std::move(t), cvec_concat(&ff, &fx)};
      }
      cvec tx = cvec_product(&a.t, &xb);
      cvec ft = cvec_product(&a.f, &b.t);
      return Sets{cvec_concat(&tx, &ft), cvec_product(&a.f, &b.f)};
    }
    default:
      return Sets{cvec{1, 1, "T"}, cvec{1, 1, "F"}};
  }
}

void operator_text(const CNode* e, std::string* out) {
  if (!e) return;
  switch (e->kind) {
    case AND_OP: *out += 'A'; break;
    case OR_OP: *out += 'O'; break;
    case NOT: *out += 'N'; break;
    case PAREN: break;
    default: *out += '.'; return;
  }
  for (const CNode* c = e->child; c; c = c->next) operator_text(c, out);
}

// A vector as two masks: the conditions it holds true and those it holds false.
struct Masks {
  uint32_t t = 0, f = 0;
};

Masks masks_of(std::string_view v) {
  Masks m;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == 'T') m.t |= 1u << i;
    if (v[i] == 'F') m.f |= 1u << i;
  }
  return m;
}

std::string reference_of(const CompoundCondition& c) {
  return location_format(alpha_view(c.first->start.file), c.first->start.line);
}

}  // namespace

cvec cvec_new(int width, uint32_t count, std::string_view text) {
  return cvec{width, count, std::string(text)};
}

cvec cvec_concat(const cvec* a, const cvec* b) {
  if (!a || !b || a->width != b->width) bad_assertion(1);
  return cvec{a->width, a->count + b->count, a->text + b->text};
}

cvec cvec_product(const cvec* a, const cvec* b) {
  if (!a || !b) bad_assertion(2);
  cvec p{a->width + b->width, a->count * b->count, std::string()};
  p.text.reserve(static_cast<std::size_t>(p.width) * p.count);
  auto wa = static_cast<std::size_t>(a->width), wb = static_cast<std::size_t>(b->width);
  for (uint32_t i = 0; i < a->count; ++i)
    for (uint32_t j = 0; j < b->count; ++j) {
      p.text.append(a->text, i * wa, wa);
      p.text.append(b->text, j * wb, wb);
    }
  return p;
}

cvec cvec_true_set(const CNode* e) {
  return sets_of(e).t;
}

cvec cvec_false_set(const CNode* e) {
  return sets_of(e).f;
}

cvec cvec_skip_set(const CNode* e) {
  return skip_of(leaf_count(e));
}

std::string compose_operator_text(const CNode* e) {
  std::string text;
  operator_text(e, &text);
  return text;
}

uint32_t compose_decision(const CompoundCollector& collector, bool forced, std::string* text, long* nt) {
  const std::vector<CompoundCondition>& conds = collector.conditions;
  if (conds.empty()) return 0;
  const SrcPos& first = conds.front().first->start;
  for (const CompoundCondition& c : conds)
    if (c.first->start.file != first.file || c.first->start.dir != first.dir) {
      msg_warning(tr_text("User Warning", "At least one basic condition is not in the same source file than others, "
                                          "the composition won't be computed : %1")
                      .arg(qs(reference_of(conds.front()))));
      return 0;
    }
  if (conds.size() > COMPOSE_MAX_CONDITIONS) {
    msg_warning(tr_text("User Warning", "Cannot compute compound conditions of more than 1073741824 cases : %1")
                    .arg(qs(reference_of(conds.front()))));
    return 0;
  }
  auto n = static_cast<int>(conds.size());
  if (leaf_count(collector.decision) != n) bad_assertion(4);
  if (forced) {
    *text = compose_operator_text(collector.decision);
    *nt = -1;
    return 1u << n;
  }
  Sets s = sets_of(collector.decision);
  if (s.t.width != n) bad_assertion(4);
  cvec all = cvec_concat(&s.t, &s.f);
  *text = std::move(all.text);
  *nt = s.t.count;
  return all.count;
}

bool compose_pair_differs_at(std::string_view u, std::string_view v, int c, int n) {
  auto at = static_cast<std::size_t>(c);
  if (u[at] == v[at] || u[at] == 'X' || v[at] == 'X') return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    if (i != at && u[i] != v[i] && u[i] != 'X' && v[i] != 'X') return false;
  return true;
}

std::vector<std::vector<std::pair<uint32_t, uint32_t>>> compose_pairs(std::string_view vectors, int width,
                                                                      uint32_t nv, uint32_t nt) {
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> pairs(static_cast<std::size_t>(width));
  auto w = static_cast<std::size_t>(width);
  std::vector<Masks> masks(nv);
  for (uint32_t r = 0; r < nv; ++r) masks[r] = masks_of(vectors.substr(r * w, w));
  // Two vectors form a pair for c exactly when c is the one condition on which
  // they hold opposite, evaluated values.
  for (uint32_t i = 0; i < nt; ++i)
    for (uint32_t j = nt; j < nv; ++j) {
      uint32_t conflict = (masks[i].t & masks[j].f) | (masks[i].f & masks[j].t);
      if (std::has_single_bit(conflict)) pairs[static_cast<std::size_t>(std::countr_zero(conflict))].push_back({i, j});
    }
  return pairs;
}

void compose_popup(std::vector<RikPopupElt>* popup, const CompoundCollector& collector, uint32_t d,
                   std::string_view vectors, uint32_t nv, uint32_t nt, const std::string& needs,
                   const std::string& alternative, const std::string& others) {
  auto width = static_cast<int>(collector.conditions.size());
  auto w = static_cast<std::size_t>(width);
  std::vector<RikBranchRef> branches(nv);
  std::vector<bool> listed(nv, false);
  for (uint32_t r = 0; r < nv; ++r) branches[r] = rik_branch_new(d + r, SUM_MULTIPLE);
  auto name = [&](uint32_t r) { return std::string(vectors.substr(r * w, w)); };
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> pairs = compose_pairs(vectors, width, nv, nt);
  for (std::size_t c = 0; c < w; ++c) {
    RikBranchRef condition = rik_branch_new(0, SUM_MODIFIED);
    popup->push_back({"\n  ", nullptr});
    popup->push_back({tree_print_expr(collector.conditions[c].node, 64), condition});
    bool first = true;
    for (auto [i, j] : pairs[c]) {
      popup->push_back({first ? needs : alternative, nullptr});
      first = false;
      popup->push_back({name(i), branches[i]});
      popup->push_back({"=T,", nullptr});
      popup->push_back({name(j), branches[j]});
      popup->push_back({"=F", nullptr});
      listed[i] = listed[j] = true;
      rik_branch_add_couple(condition.get(), d + i, d + j);
    }
  }
  bool heading = false;
  for (uint32_t r = 0; r < nv; ++r) {
    if (listed[r]) continue;
    if (!heading) popup->push_back({others, nullptr});
    heading = true;
    popup->push_back({"\n      ", nullptr});
    popup->push_back({name(r), branches[r]});
    popup->push_back({r < nt ? "=T" : "=F", nullptr});
  }
}

std::shared_ptr<RikBitCond> compose_forced_popup(const CompoundCollector& collector, uint32_t d,
                                                 const std::string& operators, const std::string& heading,
                                                 const std::array<std::string, 5>& separators) {
  auto popup = std::make_shared<RikBitCond>();
  popup->texts[0] = heading;
  for (std::size_t i = 0; i < separators.size(); ++i) popup->texts[i + 1] = separators[i];
  popup->vectors = operators;
  popup->number = d;
  for (const CompoundCondition& c : collector.conditions) popup->operands.push_back(tree_print_expr(c.node, 128));
  return popup;
}

std::string cond_vector_encode(std::string_view vector, int width) {
  std::string out;
  int groups = (width + 7) / 8;
  for (int g = 0; g < groups; ++g) {
    unsigned long value = 0;
    for (int j = 0; j < 8; ++j) {
      auto i = static_cast<std::size_t>(g * 8 + j);
      if (static_cast<int>(i) >= width || i >= vector.size()) continue;
      unsigned long code = vector[i] == 'T' ? 2 : vector[i] == 'F' ? 1 : 0;
      value |= code << (2 * j);
    }
    char word[16];
    std::snprintf(word, sizeof word, ",0x%04lx", value);
    out += word;
  }
  return out;
}
