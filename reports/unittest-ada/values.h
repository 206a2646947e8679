// Result value trees of the Ada report generator: the value a variable or a
// stub parameter reported, shaped like its type in the test-data
// description. Arrays are sparse: an element exists only for the index
// vectors the results name, in ascending order.
#pragma once

#include "reports/unittest-ada/ddt.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace postproada {

enum ResultKind : int {
  RIO_COMMENT = 0,     // a comment (text), or a family entry (text and count)
  RIO_TERMINAL = 1,    // a scalar: what each results file said of it
  RIO_RECORD = 2,      // a record: variant part and components
  RIO_ARRAY_DESC = 3,  // an array: its sparse element list
  RIO_ARRAY_ELEM = 4,  // one element of an array and its index vector
  RIO_OPT = 5,         // an optional component the results never name
  RIO_FREED = 6,       // a node handed back
  RIO_REPEAT = 7,      // an iteration value of a test run (key, value)
  RIO_EXCEPTION = 8    // an exception reported
};

// Flag bits of a terminal's run half.
constexpr unsigned kResultCorrect = 2;  // the check passed
constexpr unsigned kResultPresent = 4;  // a value was reported

struct ResultNode;

struct ResultNode {
  // What one results file (first or second) said of a terminal.
  struct Run {
    unsigned flags = 0;                  // kResultCorrect, kResultPresent
    fe_name* expected = nullptr;         // MI=: expected value or lower bound
    fe_name* expected_max = nullptr;     // MA=: upper bound
    fe_name* obtained = nullptr;         // the value obtained (before " RA=")
    fe_name* init = nullptr;             // the N record: initial value computed at run time
    std::vector<ResultNode*> attached;   // comments and exceptions reported after the value
    bool correct() const { return (flags & kResultCorrect) != 0; }
    bool present() const { return (flags & kResultPresent) != 0; }
  };

  ResultKind kind = RIO_COMMENT;
  ResultNode* parent = nullptr;
  ResultNode* down = nullptr;          // set by the image along a name path
  const DdtNode* type = nullptr;       // the type the node stands for (a DDT_COMPONENT for a component)
  int number = 0;                      // parameter number of a stub parameter's tree; count of a family entry
  // RIO_COMMENT, RIO_EXCEPTION: the text (an exception's own text, or null).
  fe_name* text = nullptr;
  // RIO_TERMINAL: run[0] the first results, run[1] the second.
  Run run[2];
  // RIO_RECORD.
  ResultNode* variant_part = nullptr;
  std::vector<ResultNode*> components;
  // RIO_ARRAY_DESC: the elements in ascending index order; the first is
  // the element node made with the array, reused by the first result.
  std::vector<ResultNode*> elements;
  int dimension_count = 0;
  bool whole_ok[2] = {false, false};   // A OK record of the first and second results
  bool show_indices = true;
  // RIO_ARRAY_ELEM.
  ResultNode* element_value = nullptr;
  bool present = false;
  std::vector<int> indices;            // one index a dimension
  // RIO_REPEAT.
  int loop_key = 0, loop_value = 0;
  // RIO_EXCEPTION: the exception kind, and the kind each results file reported (-1 none).
  int code = -1, code1 = -1, code2 = -1;
};

// Owns every result node and recycles handed-back ones.
class ResultPool {
public:
  // `max_dimensions`: the room of every index vector (the largest
  // dimension count of the test-data description, at least 1).
  void set_max_dimensions(int n) { m_max_dimensions = n < 1 ? 1 : n; }
  int max_dimensions() const { return m_max_dimensions; }
  ResultNode* make(ResultKind kind);
  // Hands a node back; false when it already was.
  bool release(ResultNode* node);
  std::size_t live() const { return m_pool.size() - m_free.size(); }

private:
  std::deque<ResultNode> m_pool;
  std::vector<ResultNode*> m_free;
  int m_max_dimensions = 1;
};

// Cache of the last element found, so that results given in index order
// are matched without walking the element list again.
struct ElementSearch {
  int dimensions = 0;
  std::vector<int> wanted;
  const ResultNode* array = nullptr;  // the array of the last element found
  std::size_t position = 0;           // where that element stands in its list
  void forget() { array = nullptr; position = 0; }
};

// Where a warning of the value trees goes: its code and argument.
using ValueWarn = std::function<void(const char* code, const std::string& argument)>;

// The value tree of a type (null for none or a kind that cannot hold a value).
ResultNode* copy_tdc_tree_into_rio(ResultPool& pool, const DdtDescription& ddt, const DdtNode* type,
                                   const ValueWarn& warn, int depth = 0);
// A fresh copy of an element's tree: same shape and types, no values.
ResultNode* copy_rio_tree_into_rio(ResultPool& pool, const ResultNode* node, const ValueWarn& warn);
// One step of an index path: moves `cursor` by `index`.
void search_current_rio_instance(ResultPool& pool, ElementSearch& search, ResultNode*& cursor, int index,
                                 const ValueWarn& warn);
// True when index vector `a` is not after `b` over `dimensions`.
bool instance_not_after(const std::vector<int>& a, const std::vector<int>& b, int dimensions);

}  // namespace postproada
