// Compound conditions: the case vectors of a `CC` line, the couples of
// vectors that show each basic condition's effect on the outcome, and the
// modified conditions reached.
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"

#include "reports/coverage/covmsg.h"

#include <optional>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage modified conditions 7.0.0.1";

// The expression form enumerates every combination of its basic conditions:
// beyond this many cases the vectors alone would take gigabytes.
constexpr uint32_t kMaxExpressionCases = 1u << 20;

[[noreturn]] void cc_fatal(const char* text, const QString& path) {
  msg_fatal_error(cov_tr("fdcL-Error", text, "%1 is a file name", path));
}

[[noreturn]] void bad_expression() {
  msg_internal_error(tr_text("fdcL-Assertion", "Bad expression in CalculVector()"));
}

// A prefix expression turned into postfix order, so that each case is
// evaluated without recursion: '.' pushes the next basic condition. None
// when the text is no complete expression.
std::optional<std::string> postfix_of(const std::string& expression) {
  struct Pending {
    char op;
    int operands_left;
  };
  std::vector<Pending> stack;
  std::string out;
  for (char c : expression) {
    if (c == '.') {
      out.push_back('.');
      while (!stack.empty() && --stack.back().operands_left == 0) {
        out.push_back(stack.back().op);
        stack.pop_back();
      }
      // The first complete expression is the decision; what follows is not read.
      if (stack.empty()) return out;
    } else if (c == 'N') {
      stack.push_back({'N', 1});
    } else if (c == 'A' || c == 'a' || c == 'O' || c == 'o' || c == 'X') {
      stack.push_back({static_cast<char>(c == 'a' ? 'A' : c == 'o' ? 'O' : c), 2});
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

char evaluate(const std::string& postfix, uint32_t combination) {
  std::vector<bool> values;
  int dot = 0;
  for (char op : postfix) {
    if (op == '.') {
      values.push_back(dot < 32 && ((combination >> dot) & 1u));
      ++dot;
    } else if (op == 'N') {
      values.back() = !values.back();
    } else {
      bool right = values.back();
      values.pop_back();
      bool left = values.back();
      values.back() = op == 'A' ? left && right : op == 'O' ? left || right : left != right;
    }
  }
  return values.back() ? 'T' : 'F';
}

const char* next_required(const QString& path) {
  const char* word = line_next_token();
  if (!word) cc_fatal("Bad cases or expression in a composition in file %1", path);
  return word;
}

// The condition `ident` of the part; a composition naming a condition its
// part lacks is a damaged description.
mc_condition mc_condition_new(cov_part* part, uint32_t ident, const QString& path) {
  mc_condition m;
  for (auto& cell : part->conds)
    if (cell.branch.ident == ident) {
      m.cond = &cell;
      return m;
    }
  cc_fatal("Bad composition in file %1", path);
}

void mc_add_couple(mc_condition& m, int c, cond_cell* a, cond_cell* b) {
  if (m.pairs_text.empty()) {
    m.pairs_text.append("#").append(std::to_string(c + 1)).append(" ");
  } else {
    m.pairs_text.append(", ");
  }
  m.pairs_text.append("(").append(*a->text).append("/").append(*b->text).append(")");
  m.couples.push_back({a, b});
}

void mc_compute_couples(cov_part* part, composition& comp, const QString& path) {
  if (comp.n_cases > 1000)
    msg_info(cov_tr("fdcL-Info", "Computing modified conditions from %1compound conditions, it can take a few minutes ...",
                    "%1 is a number", QString::number(comp.n_cases)));
  std::vector<mc_condition> conditions(static_cast<std::size_t>(comp.n_conds));
  for (int c = comp.n_conds - 1; c >= 0; --c) {
    mc_condition& m = conditions[static_cast<std::size_t>(c)];
    m = mc_condition_new(part, comp.cond_ids[static_cast<std::size_t>(c)], path);
    if (comp.frontier == 0xFFFFFFFF) {
      if (c >= 32) continue;
      uint64_t step = uint64_t{1} << c;
      for (uint64_t k = 0; k + step < comp.n_cases; ++k)
        if (!(k & step) && comp.results[k] != comp.results[k + step])
          mc_add_couple(m, c, comp.vectors[k], comp.vectors[k + step]);
    } else {
      const std::size_t n = static_cast<std::size_t>(comp.n_conds);
      uint32_t true_cases = comp.frontier < comp.n_cases ? comp.frontier : comp.n_cases;
      for (uint32_t i = 0; i < true_cases; ++i)
        for (uint32_t j = comp.frontier; j < comp.n_cases; ++j)
          if (vector_is_pair(comp.cases.data() + i * n, comp.cases.data() + j * n, c, comp.n_conds))
            mc_add_couple(m, c, comp.vectors[i], comp.vectors[j]);
    }
  }
  comp.mc_conditions = std::move(conditions);
}

}  // namespace

char calc_vector(const std::string& expression, uint32_t combination) {
  const std::optional<std::string> postfix = postfix_of(expression);
  if (!postfix) bad_expression();
  return evaluate(*postfix, combination);
}

bool vector_is_pair(const char* a, const char* b, int c, int n_conds) {
  if (a[c] == b[c] || a[c] == 'X' || b[c] == 'X') return false;
  for (int i = 0; i < n_conds; ++i)
    if (i != c && a[i] != b[i] && a[i] != 'X' && b[i] != 'X') return false;
  return true;
}

void fdc_read_cc(cov_file* unit, uint32_t ident, const QString& path) {
  composition comp;
  comp.n_conds = static_cast<int16_t>(read_decimal(line_next_token(), path));
  if (comp.n_conds < 1) cc_fatal("Bad number of basic condition in a composition in file %1", path);
  for (int i = 0; i < comp.n_conds; ++i) comp.cond_ids.push_back(read_decimal(line_next_token(), path));
  comp.n_cases = read_decimal(line_next_token(), path);
  if (comp.n_cases == 0) cc_fatal("Bad number of cases in a composition in file %1", path);
  std::string first = next_required(path);
  const char* second = line_next_token();
  const std::size_t n = static_cast<std::size_t>(comp.n_conds);
  std::string postfix;
  if (second) {
    comp.cases = std::move(first);
    comp.frontier = read_decimal(second, path);
    if (comp.frontier == 0xFFFFFFFF) cc_fatal("Bad frontier for a composition in file %1", path);
    // Every case is one group of n_conds characters of the text, each T, F or X.
    if (comp.cases.size() != n * comp.n_cases || comp.cases.find_first_not_of("TFX") != std::string::npos)
      cc_fatal("Bad cases or expression in a composition in file %1", path);
  } else {
    comp.cases = std::move(first);
    comp.frontier = 0xFFFFFFFF;
    // A case is a combination of the basic conditions: no more cases than combinations.
    if (comp.n_cases > kMaxExpressionCases || (n < 32 && comp.n_cases > (uint64_t{1} << n)))
      cc_fatal("Bad number of cases in a composition in file %1", path);
    // A description whose expression is damaged is refused like its cases.
    const std::optional<std::string> decision = postfix_of(comp.cases);
    if (!decision) cc_fatal("Bad cases or expression in a composition in file %1", path);
    postfix = *decision;
    comp.results.resize(comp.n_cases);
  }

  cov_part* part = unit->current_part;
  std::optional<BranchRef> first_cond, last_cond;
  if (part) {
    first_cond = cov_part_find_branch(part, TRACE_TE, comp.cond_ids.front());
    last_cond = cov_part_find_branch(part, TRACE_TE, comp.cond_ids.back());
  }
  if (!first_cond || !last_cond) cc_fatal("Bad composition in file %1", path);
  const uint32_t first_line = first_cond->branch->first_line;
  const uint32_t last_line = last_cond->branch->last_line;

  comp.vectors.reserve(comp.n_cases);
  for (uint32_t k = 0; k < comp.n_cases; ++k) {
    std::string vector;
    char outcome;
    if (comp.frontier == 0xFFFFFFFF) {
      vector.resize(n);
      for (std::size_t i = 0; i < n; ++i) vector[i] = i < 32 && ((k >> i) & 1u) ? 'T' : 'F';
      outcome = evaluate(postfix, k);
      comp.results[k] = outcome;
    } else {
      vector = comp.cases.substr(k * n, n);
      outcome = k < comp.frontier ? 'T' : 'F';
    }
    cond_cell& cell = part->conds.emplace_back();
    cell.branch.ident = ident + k;
    cell.branch.first_line = first_line;
    cell.branch.last_line = last_line;
    cell.kind = 2;
    cell.text = std::make_shared<const std::string>(vector + "=" + outcome);
    comp.vectors.push_back(&cell);
  }
  comp.first_vector = comp.vectors.front();
  part->totals[CNT_COMPOUND] += comp.n_cases;
  unit->n_te += comp.n_cases;
  composition& stored = part->compositions.emplace_back(std::move(comp));
  mc_compute_couples(part, stored, path);
  part->totals[CNT_MODIFIED] += static_cast<uint32_t>(stored.n_conds);
}

void mc_compute_coverage() {
  for (auto& unit : cov_files())
    for (auto& part : unit->parts)
      for (auto& comp : part.compositions)
        for (auto& m : comp.mc_conditions)
          for (auto couple = m.couples.rbegin(); couple != m.couples.rend(); ++couple) {
            if ((couple->first->branch.flags & (NEW_HIT | EVER_HIT)) &&
                (couple->second->branch.flags & (NEW_HIT | EVER_HIT))) {
              cov_branch_mark(&part, &m.branch, COV_CM, 1, false);
              break;
            }
          }
}
