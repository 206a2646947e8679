// Condition vectors of compound decisions: the combinations of basic
// condition values (T, F, or X when short-circuit evaluation skips the
// condition) that can decide a && / || decision, their composition over the
// tree, the independence pairs of each condition, and the encoding of the
// vectors in the constant tables of the instrumented file.
#pragma once

#include "instrument/c/rik.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CNode;

// A set of vectors of one width, one after another in `text`.
struct cvec {
  int width = 0;
  uint32_t count = 0;
  std::string text;
};

cvec cvec_new(int width, uint32_t count, std::string_view text);
// a's vectors followed by b's (same widths).
cvec cvec_concat(const cvec* a, const cvec* b);
// Every vector of a followed by every vector of b; vector j + i * b.count is a[i] b[j].
cvec cvec_product(const cvec* a, const cvec* b);
// The vectors that make the expression true, false, and the one that skips it.
cvec cvec_true_set(const CNode* e);
cvec cvec_false_set(const CNode* e);
cvec cvec_skip_set(const CNode* e);
// The decision in prefix form: A &&, O ||, N !, . a basic condition.
std::string compose_operator_text(const CNode* e);

// One basic condition of a decision being collected.
struct CompoundCondition {
  CNode* node;
  const CNode* first;
  const CNode* last;
  uint32_t number;  // its CE record: the branch of the value true
};

// The basic conditions of one decision, in left-to-right order.
struct CompoundCollector {
  CNode* decision = nullptr;  // the outermost && or ||
  std::vector<CompoundCondition> conditions;
};

// The most basic conditions a decision may have to be composed.
constexpr std::size_t COMPOSE_MAX_CONDITIONS = 30;

// Composes a decision: the vectors (true ones first; *nt their number) or,
// under forced evaluation, the operator text (*nt -1). Returns the number of
// vectors, 0 when the composition is refused (with a warning).
uint32_t compose_decision(const CompoundCollector& collector, bool forced, std::string* text, long* nt);
// u and v differ at c, neither being X there, and agree elsewhere unless one is X.
bool compose_pair_differs_at(std::string_view u, std::string_view v, int c, int n);
// The independence pairs of each condition: (true vector, false vector) indexes, in the order
// true vectors, then false vectors.
std::vector<std::vector<std::pair<uint32_t, uint32_t>>> compose_pairs(std::string_view vectors, int width,
                                                                      uint32_t nv, uint32_t nt);
// Adds to a popup the conditions with the pairs that prove them, then the vectors left over.
void compose_popup(std::vector<RikPopupElt>* popup, const CompoundCollector& collector, uint32_t d,
                   std::string_view vectors, uint32_t nv, uint32_t nt, const std::string& needs,
                   const std::string& alternative, const std::string& others);
// The popup record of a forced decision.
std::shared_ptr<RikBitCond> compose_forced_popup(const CompoundCollector& collector, uint32_t d,
                                                 const std::string& operators, const std::string& heading,
                                                 const std::array<std::string, 5>& separators);

// One vector as groups of eight 2-bit values (T 2, F 1, X 0), each ",0x%04lx".
std::string cond_vector_encode(std::string_view vector, int width);
