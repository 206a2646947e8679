// Trees of declared names, index-range algebra, slicing of list values and
// designator texts of indexed names.
#include "scripts/engine/name_trees.h"

#include "foundation/files_lists.h"
#include "foundation/textlib.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/texts.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Names compare with "(" equal to "[" and ")" equal to "]".
std::string bracket_blind(std::string text)
{
  for (char& c : text) {
    if (c == '(')
      c = '[';
    else if (c == ')')
      c = ']';
  }
  return text;
}

const std::string& range_text(const IndexRange& r)
{
  static const std::string empty;
  return r.has_text ? r.text : empty;
}

}  // namespace

// --- Trees. ---

void ptu_chain_insert_ordered(std::vector<NameEntry>& chain, const std::string& key,
                              NameEntry entry)
{
  const std::vector<IndexRange>& mine = entry.name.ranges;
  for (auto member = chain.begin(); member != chain.end(); ++member) {
    const std::vector<IndexRange>& theirs = member->name.ranges;
    bool before = false;
    for (std::size_t i = 0; i < theirs.size() && i < mine.size(); ++i) {
      if (!theirs[i].known || !mine[i].known) {
        ptu_warning("ARRINDENV", key);
        before = true;
        break;
      }
      if (theirs[i].low > mine[i].high) {
        before = true;
        break;
      }
      if (theirs[i].low != mine[i].low || theirs[i].high != mine[i].high)
        break;
    }
    if (before) {
      chain.insert(member, std::move(entry));
      return;
    }
  }
  chain.push_back(std::move(entry));
}

void NameTree::insert(const std::string& key, IndexedName name, const std::string& label,
                      bool ordered)
{
  name.name_template = key;
  std::vector<NameEntry>& chain = m_chains[bracket_blind(key)];
  NameEntry entry{std::move(name), label};
  if (chain.empty())
    chain.push_back(std::move(entry));
  else if (ordered)
    ptu_chain_insert_ordered(chain, key, std::move(entry));
  else
    chain.insert(chain.begin() + 1, std::move(entry));
}

const std::vector<NameEntry>* NameTree::chain(const std::string& key) const
{
  const auto found = m_chains.find(bracket_blind(key));
  return found == m_chains.end() ? nullptr : &found->second;
}

std::vector<NameEntry>* NameTree::chain(const std::string& key)
{
  const auto found = m_chains.find(bracket_blind(key));
  return found == m_chains.end() ? nullptr : &found->second;
}

const NameEntry* NameTree::find(const IndexedName& name, const std::string& key, bool match) const
{
  const std::vector<NameEntry>* members = chain(key);
  if (members == nullptr || members->empty())
    return nullptr;
  if (!match)
    return &members->front();
  for (const NameEntry& member : *members)
    if (ptu_range_intersect(name, key, member.name, nullptr))
      return &member;
  return nullptr;
}

// --- Range algebra. ---

bool ptu_range_intersect(const IndexedName& a, const std::string& key, const IndexedName& b,
                         std::vector<IndexedName>* outside)
{
  IndexedName work = a;
  std::vector<NameEntry> parts;
  auto collect = [&] {
    if (outside != nullptr)
      ptu_chain_insert_ordered(parts, key, NameEntry{work, ""});
  };
  bool result = true;
  const std::size_t n = std::min(a.ranges.size(), b.ranges.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& ta = range_text(a.ranges[i]);
    const std::string& tb = range_text(b.ranges[i]);
    const bool same_text = bracket_blind(ta) == bracket_blind(tb);
    const std::string both = ta + tb;
    if (!same_text && both.find('[') != std::string::npos && both.find('(') != std::string::npos)
      ptu_warning("INDTABDIF", "\"" + tb + "\" et \"" + ta + "\"");
    const IndexRange& ra = a.ranges[i];
    const IndexRange& rb = b.ranges[i];
    if (!ra.known || !rb.known) {
      if (same_text)
        continue;
      parts.clear();
      ptu_warning("ARRINDENV", key);
      result = true;
      break;
    }
    const int lo_a = std::min(ra.low, ra.high), hi_a = std::max(ra.low, ra.high);
    const int lo_b = std::min(rb.low, rb.high), hi_b = std::max(rb.low, rb.high);
    IndexRange& w = work.ranges[i];
    if (lo_a < lo_b) {
      w.low = lo_a;
      w.high = hi_a < lo_b ? hi_a : lo_b - 1;
      collect();
    }
    if (hi_a > hi_b) {
      w.low = lo_a > hi_b ? lo_a : hi_b + 1;
      w.high = hi_a;
      collect();
    }
    if (lo_a <= hi_b && hi_a >= lo_b) {
      w.low = std::max(lo_a, lo_b);
      w.high = std::min(hi_a, hi_b);
      continue;
    }
    parts.clear();
    result = false;
    break;
  }
  if (outside != nullptr) {
    outside->clear();
    for (NameEntry& p : parts)
      outside->push_back(std::move(p.name));
  }
  return result;
}

// --- Slicing of values. ---

namespace {

const char* const kDifferentCounts =
    "Proc VALEUR_ATTENDUE : nombre de bornes de la variable complementaire et de la variable "
    "origine different";
const char* const kDifferentKinds =
    "Proc VALEUR ATTENDUE : bornes de la variable complementaire et de la variable origine de "
    "caracteristiques differentes";
const char* const kNotIncluded =
    "Proc VALEUR ATTENDUE : bornes de la variable complementaire non includes dans celles de la "
    "variable origine";

// A brace list of C values, which lists of values are written as when the
// code under test is analysed.
bool is_brace_list(const std::string& value)
{
  return ptu_settings().analysed && value.size() > 2 && value.front() == '{' && value.back() == '}';
}

bool is_list(const std::string& value)
{
  return (value.size() > 2 && value.front() == '[' && value.back() == ']') || is_brace_list(value);
}

// Element `k` (from 1) of a bracketed list. A C list gives the element
// that holds position k (index associations and OTHERS included; with
// `prefix` an OTHERS element reads "others=>value" and `others` is set).
bool list_element(const std::string& list, int k, std::string& element, bool prefix = false,
                  bool* others = nullptr)
{
  if (is_brace_list(list)) {
    CxxExprNode* tree = ptu_parse_script_expr(list);
    element = "\x01";
    const int through = ptu_list_element_text(k - 1, tree, element, prefix);
    ptu_expr_release(tree);
    if (others != nullptr)
      *others = through != 0;
    return element != "\x01";
  }
  std::unique_ptr<ListValue, void (*)(ListValue*)> parsed(
      list_parse(list, ptu_settings().language_index), [](ListValue* l) { list_free(l); });
  return list_item(parsed.get(), k, element) != 0;
}

bool slice_list(const std::vector<IndexRange>& origin, const std::vector<IndexRange>& part,
                std::size_t at, const std::string& value, std::string& out)
{
  if (at >= origin.size() && at >= part.size()) {
    out = value;
    return true;
  }
  if (at >= origin.size() || at >= part.size())
    ptu_internal_error("ERRINTERN", kDifferentCounts);
  const IndexRange& o = origin[at];
  const IndexRange& p = part[at];
  if (range_text(o) != range_text(p) || o.known != p.known || o.character != p.character)
    ptu_internal_error("ERRINTERN", kDifferentKinds);
  if (o.low == o.high) {
    if (p.low != o.low || p.high != o.high)
      ptu_internal_error("ERRINTERN", kNotIncluded);
    return slice_list(origin, part, at + 1, value, out);
  }
  std::string trimmed;
  str_trim(value, trimmed);
  if (!is_list(trimmed))
    return slice_list(origin, part, at + 1, value, out);

  const bool o_up = o.low <= o.high;
  const int o_lo = std::min(o.low, o.high), o_hi = std::max(o.low, o.high);
  const int p_lo = std::min(p.low, p.high), p_hi = std::max(p.low, p.high);
  if (p_lo < o_lo || p_hi > o_hi)
    ptu_internal_error("ERRINTERN", kNotIncluded);
  // Element k of an ascending origin list belongs to index low+k-1, of a
  // descending one to index high-k+1 (high being the first index written).
  auto position = [&](long long index) { return o_up ? index - o.low + 1 : o.low - index + 1; };
  // A position beyond an int (a range over most of the int values) has no
  // element in any list.
  if (std::max(position(p.low), position(p.high)) > INT_MAX) {
    out.clear();
    return false;
  }
  const int first = static_cast<int>(position(p.low));
  const int last = static_cast<int>(position(p.high));
  if (first == last) {
    std::string element;
    if (!list_element(trimmed, first, element)) {
      out.clear();
      return false;
    }
    return slice_list(origin, part, at + 1, element, out);
  }
  const bool braces = is_brace_list(trimmed);
  std::string accumulated = braces ? "{" : "[";
  const int step = first <= last ? 1 : -1;
  for (int k = first;; k += step) {
    std::string element, sliced;
    bool others = false;
    if (!list_element(trimmed, k, element, braces, &others) ||
        !slice_list(origin, part, at + 1, element, sliced)) {
      out.clear();
      return false;
    }
    accumulated += sliced + ",";
    // OTHERS stands for every element that follows.
    if (k == last || others)
      break;
  }
  accumulated.back() = braces ? '}' : ']';
  out = accumulated;
  return true;
}

}  // namespace

bool ptu_slice_expected_value(const IndexedName& origin, const IndexedName& part,
                              const std::string& value, std::string& result)
{
  if (value.empty()) {
    result.clear();
    return true;
  }
  std::string out;
  if (!slice_list(origin.ranges, part.ranges, 0, value, out))
    return false;
  result = out;
  return true;
}

// --- Designator texts. ---

namespace {

// The earliest placeholder ("[]", "()", "(,", ",)", "[,", ",]") of a text, or npos.
std::size_t first_placeholder(const std::string& text)
{
  static const char* const kPlaceholders[] = {"[]", "()", "(,", ",)", "[,", ",]"};
  std::size_t best = std::string::npos;
  for (const char* p : kPlaceholders) {
    const std::size_t at = text.find(p);
    if (at < best)
      best = at;
  }
  return best;
}

std::string character_text(int code)
{
  return std::string("'") + static_cast<char>(code) + "'";
}

}  // namespace

namespace {

// Writes the indices of `name` into the placeholders of its template; false
// when a position cannot be placed (the designator parser gave up inside
// an index), with `text` then incomplete. `report` warns of indices that
// are not constants.
bool write_indices(const IndexedName& name, std::string& text, bool report)
{
  text = name.name_template;
  for (const IndexRange& r : name.ranges) {
    std::string index;
    if (!r.known) {
      if (report)
        ptu_warning("ARRINDENV", text);
    } else if (r.character) {
      index = r.low == r.high ? character_text(r.low)
                              : character_text(r.low) + ".." + character_text(r.high);
    } else {
      index = r.low == r.high ? std::to_string(r.low)
                              : std::to_string(r.low) + ".." + std::to_string(r.high);
    }
    std::string position = range_text(r);
    const std::size_t inner = first_placeholder(position);
    if (inner != std::string::npos) {
      position.insert(inner + 1, index);
    } else if (position.empty()) {
      if (index.empty())
        return false;
      position = index;
    } else if (!index.empty()) {
      return false;
    }
    const std::size_t at = first_placeholder(text);
    if (at == std::string::npos)
      return false;
    text.insert(at + 1, position);
  }
  return true;
}

}  // namespace

std::string ptu_indexed_name_text(const IndexedName& name)
{
  std::string text;
  if (!write_indices(name, text, true))
    ptu_internal_error("ERRINTERN", "");
  return text;
}

bool ptu_indexed_name_complete(const IndexedName& name)
{
  std::string text;
  return write_indices(name, text, false);
}

bool ptu_is_separator_char(char c)
{
  switch (c) {
    case '\0': case '\t': case '\n': case ' ': case '(': case ')': case ',': case '[': case ']':
      return true;
    default:
      return false;
  }
}
