// Names declared over index ranges: the trees of declared names (DECLARE,
// and the tested variables of an element), the intersection and
// subtraction of index ranges, the slicing of list values to a sub-range
// and the designator text of a name.
#pragma once

#include "scripts/engine/designator.h"

#include <map>
#include <string>
#include <vector>

// A name of a tree with its label (the declared type in the trees of
// DECLARE; empty for tested variables).
struct NameEntry {
  IndexedName name;
  std::string label;
};

// Declared names by name template ("(" counts as "[", ")" as "]"), each
// template with its chain of declarations.
class NameTree {
public:
  // Adds `name` under `key`: `ordered` keeps the chain sorted by index
  // ranges, otherwise it goes right after the chain's first member.
  void insert(const std::string& key, IndexedName name, const std::string& label, bool ordered);
  // The chain of `key`, or null.
  const std::vector<NameEntry>* chain(const std::string& key) const;
  std::vector<NameEntry>* chain(const std::string& key);
  // The first declaration of `key`; with `match`, the first whose ranges
  // intersect those of `name`. Null when there is none.
  const NameEntry* find(const IndexedName& name, const std::string& key, bool match) const;
  void clear() { m_chains.clear(); }
  bool empty() const { return m_chains.empty(); }

private:
  std::map<std::string, std::vector<NameEntry>> m_chains;
};

// Inserts `name` into a chain kept in ascending order of index ranges
// (ARRINDENV for an index that is not a constant).
void ptu_chain_insert_ordered(std::vector<NameEntry>& chain, const std::string& key,
                              NameEntry entry);

// True when the ranges of `a` and `b` (two names of the template `key`)
// have a common part; `outside`, when given, receives the parts of `a`
// outside `b` (disjoint boxes with ascending bounds, in range order).
bool ptu_range_intersect(const IndexedName& a, const std::string& key, const IndexedName& b,
                         std::vector<IndexedName>* outside);

// The part of `value` (the value text of `origin`) that belongs to the
// sub-range `part`: a list in "[" "]" is cut to the elements of the part,
// any other text stays whole. False after an internal error.
bool ptu_slice_expected_value(const IndexedName& origin, const IndexedName& part,
                              const std::string& value, std::string& result);

// The designator text of a name: its indices written back into the
// placeholders of its template. A name that cannot be written back is an
// internal error: names are checked with the next function when read.
std::string ptu_indexed_name_text(const IndexedName& name);
// True when every index of `name` has its place in the template (false for
// a designator that the parser gave up on inside an index, such as a bound
// with a character no designator holds).
bool ptu_indexed_name_complete(const IndexedName& name);

// True for the characters that end a word of a designator.
bool ptu_is_separator_char(char c);
