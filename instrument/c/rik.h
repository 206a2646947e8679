// The annotated-structure section of a coverage description: the coverage
// items of a source file, gathered while it is instrumented, and the markup
// written after the DC line (the source shown with its items, or a list).
#pragma once

#include "instrument/c/modif.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct alpha;
struct fdc_file;

// Kinds of items.
enum RikKind : int {
  RIK_CLASS = 1,
  RIK_FUNCTION = 2,
  RIK_BRANCH = 3,
  RIK_BRANCH_START = 4,
  RIK_NO_BRANCH = 5,
  RIK_DECISION = 6,
  RIK_POPUP = 7,
  RIK_BITCOND = 8,
  RIK_JUMP = 9,
  RIK_LINK = 17,
  RIK_UNREACHABLE = 18,
  RIK_SHORTCUT = 19,
};

// Sum codes: the coverage type of a branch.
enum RikSum : int {
  SUM_ENTRY = 0, SUM_EXIT = 1, SUM_CALL = 10, SUM_BLOCK = 20, SUM_IMPLICIT = 21, SUM_LOOP = 22,
  SUM_BASIC = 30, SUM_MODIFIED = 31, SUM_MULTIPLE = 32,
};

// A branch: one id, or the couples of vectors that prove a condition's effect.
struct RikBranch {
  uint32_t id = 0;
  int sum = 0;
  std::vector<std::pair<uint32_t, uint32_t>> couples;
};
using RikBranchRef = std::shared_ptr<RikBranch>;

// One element of a popup: a text, linked to a branch or not.
struct RikPopupElt {
  std::string text;
  RikBranchRef branch;
};

// The popup of a compound condition under forced evaluation.
struct RikBitCond {
  std::array<std::string, 6> texts;  // title, line prefix, "needs", "or", other conditions, line end
  std::string vectors;               // the operator text
  uint32_t number = 0;               // first branch of the compound record
  std::vector<std::string> operands;
};

// One item of the annotated structure.
struct RikItem {
  int kind = 0;
  int32_t key = 0;          // minus the caller's order
  uint32_t first_line = 0;  // logical lines; last 0: no extent, no closing marker
  uint32_t last_line = 0;
  ModifPos start{0, 0};     // physical positions in the input
  ModifPos end{0, 0};
  std::string name;                   // function, called function
  unsigned long vg = 0;               // function: cyclomatic number (0: not written)
  long inst[2] = {-1, -1};            // function: statements and deepest nesting
  RikBranchRef branch;                // branch items
  std::vector<uint32_t> decision;     // decision: block numbers
  long extra = -1;                    // decision: the block that follows, -1 none
  std::vector<RikPopupElt> popup;     // popup
  std::shared_ptr<RikBitCond> bitcond;
  uint32_t shortcut = 0;
};

// A branch of one id.
RikBranchRef rik_branch_new(uint32_t id, int sum);
// Adds a couple of vector ids to a branch.
void rik_branch_add_couple(RikBranch* branch, uint32_t a, uint32_t b);

// Adds an item to a description's list in source order; the key is minus `order`.
// Lines that go backwards switch the file to the list form, with a warning.
void rik_add_item(fdc_file* file, RikItem item, int32_t order);
// The items of a description, in list order.
std::vector<const RikItem*> rik_items(const fdc_file* file);
// Writes the section after the DC line of a description that received records.
void rik_write_section(fdc_file* file, const char* input_path, uint16_t mask, bool metrics, alpha* comment);
// Forgets every item of every description.
void rik_free_all();
