// Array masks as piecewise functions: each index level is a list of
// disjoint intervals, each with its sub-mask, and the sub-mask of the
// others; subtraction walks the intervals of both operands together, and
// the result is kept canonical (touching intervals with equal sub-masks
// joined, intervals equal to the others dropped), so that equal coverage
// has equal text.
#include "scripts/ada/ada_masks.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <vector>

namespace {

// Deeper masks are refused.
constexpr int max_levels = 100;

struct Mask;
using MaskPtr = std::shared_ptr<const Mask>;

struct Interval {
  long long low;
  long long high;
  MaskPtr sub;
};

// A leaf (value) or an index level (intervals, sorted and disjoint, and others).
struct Mask {
  bool leaf = true;
  int value = 0;
  std::vector<Interval> cells;
  MaskPtr others;
};

MaskPtr leaf_of(int value)
{
  auto m = std::make_shared<Mask>();
  m->value = value;
  return m;
}

bool same(const MaskPtr& a, const MaskPtr& b)
{
  if (a == b)
    return true;
  if (a->leaf != b->leaf)
    return false;
  if (a->leaf)
    return a->value == b->value;
  if (a->cells.size() != b->cells.size() || !same(a->others, b->others))
    return false;
  for (std::size_t i = 0; i < a->cells.size(); ++i)
    if (a->cells[i].low != b->cells[i].low || a->cells[i].high != b->cells[i].high ||
        !same(a->cells[i].sub, b->cells[i].sub))
      return false;
  return true;
}

// Joins touching intervals with equal sub-masks, drops those equal to the
// others, and makes a level of others only a leaf when its others is one.
MaskPtr canonical(std::vector<Interval> cells, MaskPtr others)
{
  std::sort(cells.begin(), cells.end(), [](const Interval& a, const Interval& b) { return a.low < b.low; });
  std::vector<Interval> kept;
  for (Interval& c : cells) {
    if (same(c.sub, others))
      continue;
    if (!kept.empty() && kept.back().high != LLONG_MAX && kept.back().high + 1 == c.low && same(kept.back().sub, c.sub))
      kept.back().high = c.high;
    else
      kept.push_back(std::move(c));
  }
  if (kept.empty() && others->leaf)
    return others;
  auto m = std::make_shared<Mask>();
  m->leaf = false;
  m->cells = std::move(kept);
  m->others = std::move(others);
  return m;
}

// --- Reading. ---

class Reader {
public:
  Reader(const std::string& text, std::size_t at) : m_text(text), m_at(at) {}
  std::size_t position() const { return m_at; }
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }

  MaskPtr mask(int depth)
  {
    if (depth >= max_levels)
      return fail("too many dimension");
    if (at_end())
      return fail("build_string_tree : incoherent string");
    if (m_text[m_at] == ':') {
      ++m_at;
      bool others = false;
      const long long v = value(others);
      if (failed())
        return nullptr;
      if (v < 0 || v > INT_MAX)
        return fail("extract_val_from_mask : incoherent string");
      return leaf_of(static_cast<int>(v));
    }
    if (m_text[m_at] != '(')
      return fail("build_string_tree : incoherent string");
    ++m_at;
    // Intervals as written: the first that names an index wins.
    std::vector<Interval> written;
    MaskPtr others;
    while (!at_end() && m_text[m_at] != ')') {
      std::vector<std::pair<long long, long long>> group;
      bool group_others = false;
      for (;;) {
        bool o = false;
        long long low = value(o);
        if (failed())
          return nullptr;
        long long high = low;
        if (!o && !at_end() && m_text[m_at] == '.') {
          ++m_at;
          high = value(o);
          if (failed())
            return nullptr;
        }
        if (o)
          group_others = true;
        else
          group.emplace_back(low, high);
        if (!at_end() && m_text[m_at] == '|') {
          ++m_at;
          continue;
        }
        break;
      }
      MaskPtr sub = mask(depth + 1);
      if (failed())
        return nullptr;
      for (const auto& [low, high] : group)
        if (low <= high)
          written.push_back({low, high, sub});
      if (group_others && !others)
        others = sub;
      if (!at_end() && m_text[m_at] == ',')
        ++m_at;
    }
    if (at_end())
      return fail("build_string_tree : incoherent string");
    ++m_at;
    if (!others)
      others = leaf_of(0);
    return canonical(first_wins(written), others);
  }

private:
  bool at_end() const { return m_at >= m_text.size(); }

  MaskPtr fail(const std::string& message)
  {
    if (m_error.empty())
      m_error = message;
    return nullptr;
  }

  // ["-"] digits ["o"], or "o" alone.
  long long value(bool& others)
  {
    others = false;
    if (at_end())
      return fail("extract_val_from_mask : incoherent string"), 0;
    bool negative = false;
    if (m_text[m_at] == '-') {
      negative = true;
      ++m_at;
    }
    long long v = 0;
    bool digits = false;
    while (!at_end() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
      if (v > (LLONG_MAX - 9) / 10)
        return fail("extract_val_from_mask : incoherent string"), 0;
      v = v * 10 + (m_text[m_at++] - '0');
      digits = true;
    }
    if (!at_end() && m_text[m_at] == 'o') {
      others = true;
      ++m_at;
    } else if (!digits) {
      return fail("extract_val_from_mask : incoherent string"), 0;
    }
    if (at_end())
      return fail("extract_val_from_mask : incoherent string"), 0;
    return negative ? -v : v;
  }

  // The indices an earlier interval names are taken from the later ones.
  static std::vector<Interval> first_wins(const std::vector<Interval>& written)
  {
    std::vector<Interval> out;
    for (const Interval& c : written) {
      std::vector<std::pair<long long, long long>> pieces{{c.low, c.high}};
      for (const Interval& taken : out) {
        std::vector<std::pair<long long, long long>> next;
        for (const auto& [low, high] : pieces) {
          if (taken.high < low || taken.low > high) {
            next.emplace_back(low, high);
            continue;
          }
          if (low < taken.low)
            next.emplace_back(low, taken.low - 1);
          if (high > taken.high)
            next.emplace_back(taken.high + 1, high);
        }
        pieces = std::move(next);
      }
      for (const auto& [low, high] : pieces)
        out.push_back({low, high, c.sub});
    }
    return out;
  }

  const std::string& m_text;
  std::size_t m_at;
  std::string m_error;
};

// --- Subtraction. ---

struct Subtraction {
  const MaskLeafSubtract& leaf;
  std::string error;

  int leaf_minus(int a, int b)
  {
    if (a == 0 || b == 0)
      return a;
    if (b == 1 || a == b)
      return 0;
    if (leaf)
      return leaf(a, b);
    error = "substract_type_variant : strange case; unable to deal with it";
    return 0;
  }

  // The sub-mask a level gives an index interval that lies inside one of
  // its pieces.
  static MaskPtr at(const Mask& m, long long low)
  {
    for (const Interval& c : m.cells)
      if (c.low <= low && low <= c.high)
        return c.sub;
    return m.others;
  }

  // A leaf where an index level is expected covers every index alike.
  static MaskPtr as_level(const MaskPtr& m)
  {
    if (!m->leaf)
      return m;
    auto level = std::make_shared<Mask>();
    level->leaf = false;
    level->others = m;
    return level;
  }

  MaskPtr minus(const MaskPtr& a, const MaskPtr& b)
  {
    if (a->leaf && b->leaf)
      return leaf_of(leaf_minus(a->value, b->value));
    if (a->leaf && a->value == 0)
      return a;
    if (b->leaf && b->value == 0)
      return a;
    const MaskPtr la = as_level(a), lb = as_level(b);
    // Every bound of either operand cuts the index line into pieces on
    // which both are constant.
    std::set<long long> cuts;
    for (const MaskPtr& m : {la, lb})
      for (const Interval& c : m->cells) {
        cuts.insert(c.low);
        if (c.high != LLONG_MAX)
          cuts.insert(c.high + 1);
      }
    std::vector<Interval> cells;
    const std::vector<long long> bounds(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
      const long long low = bounds[i], high = bounds[i + 1] - 1;
      const MaskPtr sa = at(*la, low), sb = at(*lb, low);
      // Pieces outside both operands' intervals belong to the others.
      bool named = false;
      for (const MaskPtr& m : {la, lb})
        for (const Interval& c : m->cells)
          named = named || (c.low <= low && low <= c.high);
      if (named)
        cells.push_back({low, high, minus(sa, sb)});
    }
    return canonical(std::move(cells), minus(la->others, lb->others));
  }
};

// --- Writing. ---

void write(const MaskPtr& m, std::string& out)
{
  if (m->leaf) {
    out += ":" + std::to_string(m->value);
    return;
  }
  out += "(";
  // Cells with equal sub-masks form one group, in the order of their first cell.
  std::vector<bool> written(m->cells.size(), false);
  bool first_group = true;
  bool others_written = false;
  for (std::size_t i = 0; i < m->cells.size(); ++i) {
    if (written[i])
      continue;
    if (!first_group)
      out += ",";
    first_group = false;
    bool first = true;
    for (std::size_t j = i; j < m->cells.size(); ++j) {
      if (written[j] || !same(m->cells[j].sub, m->cells[i].sub))
        continue;
      written[j] = true;
      out += first ? "" : "|";
      first = false;
      const Interval& c = m->cells[j];
      out += std::to_string(c.low);
      if (c.high != c.low)
        out += "." + std::to_string(c.high);
    }
    if (same(m->others, m->cells[i].sub)) {
      out += "|o";
      others_written = true;
    }
    write(m->cells[i].sub, out);
  }
  if (!others_written) {
    if (!first_group)
      out += ",";
    out += "o";
    write(m->others, out);
  }
  out += ")";
}

MaskPtr parse(const std::string& text, std::size_t& at, std::string& error)
{
  Reader reader(text, at);
  MaskPtr m = reader.mask(0);
  if (reader.failed()) {
    error = reader.error();
    return nullptr;
  }
  at = reader.position();
  return m;
}

}  // namespace

int mask_subtract_text(std::string& text, const MaskRegister& register_mask, std::string& error,
                       const MaskLeafSubtract& leaf)
{
  error.clear();
  if (text.empty())
    return 0;
  std::size_t at = 0;
  MaskPtr result = parse(text, at, error);
  if (!result)
    return -1;
  Subtraction subtraction{leaf, {}};
  while (at < text.size()) {
    if (text[at] != '!') {
      error = "build_string_tree : incoherent string";
      return -1;
    }
    ++at;
    MaskPtr b = parse(text, at, error);
    if (!b)
      return -1;
    result = subtraction.minus(result, b);
    if (!subtraction.error.empty()) {
      error = subtraction.error;
      return -1;
    }
  }
  if (result->leaf && (result->value == 0 || result->value == 1))
    return result->value;
  std::string out;
  write(result, out);
  text = out;
  return register_mask(out);
}

namespace {

std::string condition(const MaskPtr& m, const std::vector<std::string>& indices, std::size_t level)
{
  if (m->leaf || level >= indices.size())
    return m->leaf ? (m->value != 0 ? "True" : "False") : condition(m->others, indices, level);
  const std::string& i = indices[level];
  std::vector<std::string> terms;
  std::string named;
  for (const Interval& c : m->cells) {
    const std::string in = c.low == c.high ? "Standard.\"=\"(" + i + "," + std::to_string(c.low) + ")"
                                           : "(" + i + " In " + std::to_string(c.low) + " .. " + std::to_string(c.high) + ")";
    named += (named.empty() ? "" : " Or Else ") + in;
    const std::string sub = condition(c.sub, indices, level + 1);
    if (sub != "False")
      terms.push_back(sub == "True" ? in : "(" + in + " And Then " + sub + ")");
  }
  const std::string rest = condition(m->others, indices, level + 1);
  if (rest != "False") {
    const std::string outside = named.empty() ? std::string() : "Not (" + named + ")";
    if (outside.empty())
      terms.push_back(rest);
    else
      terms.push_back(rest == "True" ? outside : "(" + outside + " And Then " + rest + ")");
  }
  if (terms.empty())
    return "False";
  std::string out;
  for (const std::string& t : terms)
    out += (out.empty() ? "" : " Or Else ") + t;
  return terms.size() == 1 ? out : "(" + out + ")";
}

bool whole_number(const std::string& text, long long& value)
{
  std::string t;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '_')
      t += c;
  if (t.empty() || t.size() > 18)
    return false;
  std::size_t at = t[0] == '-' ? 1 : 0;
  if (at == t.size())
    return false;
  for (std::size_t k = at; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9')
      return false;
  value = std::stoll(t);
  return true;
}

}  // namespace

std::string mask_condition(const std::string& text, const std::vector<std::string>& indices)
{
  std::string error;
  std::size_t at = 0;
  MaskPtr m = parse(text, at, error);
  if (!m || at != text.size())
    return std::string();
  return condition(m, indices, 0);
}

bool mask_of_indices(const std::vector<std::string>& indices, std::string& mask)
{
  mask.clear();
  for (const std::string& index : indices) {
    long long low = 0, high = 0;
    const std::size_t dots = index.find("..");
    if (dots == std::string::npos) {
      if (!whole_number(index, low))
        return false;
      high = low;
    } else if (!whole_number(index.substr(0, dots), low) || !whole_number(index.substr(dots + 2), high)) {
      return false;
    }
    mask += "(" + std::to_string(low) + (high != low ? "." + std::to_string(high) : std::string());
  }
  mask += ":1" + std::string(indices.size(), ')');
  return true;
}

std::string mask_full_array(int dimensions)
{
  std::string text;
  for (int i = 0; i < dimensions; ++i)
    text += "(o";
  text += ":1";
  text += std::string(static_cast<std::size_t>(dimensions), ')');
  return text;
}
