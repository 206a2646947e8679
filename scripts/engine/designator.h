// Designators with literal index ranges ("T[1..10]", "M['a'..'z'][i]"):
// the parser that turns them into a name template and its ranges, and the
// simplification of redundant parentheses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One index place of a designator.
struct IndexRange {
  int low = 0;
  int high = 0;
  bool known = false;      // both bounds are constants
  bool character = false;  // the bounds are character codes
  bool has_text = false;   // the index is written as a text (not a constant)
  std::string text;        // that text; "[]" and the like hold the place of an inner index
};

// A designator: its name template (literal indices removed, brackets and
// commas kept) and its index places, in order; init_in to loop_level tell
// how a registered tested variable iterates its values.
struct IndexedName {
  std::string name_template;
  std::vector<IndexRange> ranges;
  bool init_in = false;   // the variable's INIT IN flag
  int value_count = 0;    // values of its INIT IN list
  int loop_counter = 0;   // the J loop that iterates them
  int loop_level = 0;     // one more than the iteration lists declared before it in the test
  bool bounds_fit = true; // every literal bound fits an int (a longer one keeps its last value)
};

// Parses a designator (never fails: what cannot be followed is ignored).
IndexedName ptu_parse_designator(std::string_view designator);
// Removes redundant parentheses: "((a))" gives "a", "(*p).x" gives "p->x",
// "(p).x" gives "p.x", "*(q)" gives "*q".
std::string gen_simplify_designator(std::string_view source);

// The designator of a member of an object; an object reached through a
// pointer ("*p") gives "p->member", never "*p.member".
std::string gen_member_designator(const std::string& object, const std::string& member);
