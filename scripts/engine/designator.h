// Designators with literal index ranges ("T[1..10]", "M['a'..'z'][i]"):
// the parser that turns them into a name template and its ranges, and the
// simplification of redundant parentheses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Ribbon;
struct RibbonEntry;

// One index place of a designator.
struct IndexRange {
  int low = 0;
  int high = 0;
  bool known = false;      // both bounds are constants
  bool character = false;  // the bounds are character codes
  RibbonEntry* text = nullptr;  // the index text when it is not a constant
};

// A designator: its name template (literal indices removed, brackets and
// commas kept) and its index places, in order.
struct IndexedName {
  RibbonEntry* name_template = nullptr;
  std::vector<IndexRange> ranges;
};

// The same result with plain texts, before interning.
struct ParsedDesignator {
  std::string name_template;
  struct Range {
    int low = 0;
    int high = 0;
    bool known = false;
    bool character = false;
    bool has_text = false;
    std::string text;
  };
  std::vector<Range> ranges;
};

// Parses a designator into texts (never fails: what cannot be followed is ignored).
ParsedDesignator ptu_parse_designator_text(std::string_view designator);
// Parses a designator and interns its texts in `ribbon`.
IndexedName ptu_parse_designator(std::string_view designator, Ribbon*& ribbon);
// Removes redundant parentheses: "((a))" gives "a", "(*p).x" gives "p->x",
// "(p).x" gives "p.x", "*(q)" gives "*q".
std::string gen_simplify_designator(std::string_view source);
