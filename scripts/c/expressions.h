// Expression and type helpers of the C compiler: the integer constant
// evaluator, bound lists, initial-value checks, predicates and zero
// initialisers on C types, stub variables, the column tree of database
// tests, the bounds of complementary variables and a bracket remover.
#pragma once

#include <string>
#include <vector>

struct CanaExprNode;
struct CanaTypeDesc;
struct Ribbon;
struct RibbonEntry;
struct RangePart;

// The value of an integer constant expression. The arithmetic is done in
// 64 bits and each result must fit an int: a result that does not gives
// the warning OVERFLOW and 0, a division by zero the warning DIVBYZERO and
// 0, a name or an operator that is not constant the warning CONSTINIT and 0.
int ptuc_eval_const_expr(const CanaExprNode* tree);

// The texts of one pair of bounds, and the pair parsed.
struct PtucBoundTexts {
  std::string min, max;
};
struct PtucBoundPair {
  CanaExprNode* min = nullptr;
  CanaExprNode* max = nullptr;
};
// Parses the pairs whose texts are not both empty (an empty text gives no tree).
std::vector<PtucBoundPair> ptuc_parse_bounds_list(const std::vector<PtucBoundTexts>& bounds);
// Frees the trees of the pairs and empties the list.
void ptuc_free_bounds_list(std::vector<PtucBoundPair>& pairs);

// Checks a value (absent: nothing) against a C type at the script position.
void ptuc_check_initializer(CanaExprNode** value, CanaTypeDesc* type);
// The kind of a designator's node (name, subscript, slice, member access,
// indirection), looking through parentheses and casts; -1 otherwise.
int ptuc_expr_kind(const CanaExprNode* tree);

// A variable of a stub, in the run's list in order of creation.
struct PtucStubVar {
  std::string stub, name;
  int size = 0;               // the size text's value when it is constant, else 0
  int counters[4] = {};
  int mode = 0;
  int flag = 0;
  std::string declaration;
  int second_flag = 0;
};
void ptuc_stub_var_add(const std::string& stub, const std::string& name, const std::string& size,
                       int mode, int flag, const std::string& declaration, int second_flag);
std::vector<PtucStubVar>& ptuc_stub_vars();

// The type under its typedef and qualifier layers (null for null).
CanaTypeDesc* ctype_strip(CanaTypeDesc* type);
// A pointer to a signed character type.
bool ctype_is_char_pointer(CanaTypeDesc* type);
bool ctype_is_pointer(CanaTypeDesc* type);
bool ctype_is_void(CanaTypeDesc* type);
bool ctype_is_void_pointer(CanaTypeDesc* type);
bool ctype_is_struct_or_union(CanaTypeDesc* type);
// Appends the zero initialiser of a type ("0", "0.0", "{...}").
void ctype_zero_initializer(CanaTypeDesc* type, std::string& out);

// The column tree of database tests: names ordered with "(" equal to "["
// and ")" equal to "]", equal names chained after the first.
struct PtucColumn {
  RibbonEntry* name = nullptr;
  int values[4] = {};
};
struct PtucColumnNode {
  PtucColumn entry;
  PtucColumnNode* left = nullptr;
  PtucColumnNode* equal = nullptr;
  PtucColumnNode* right = nullptr;
};
void ptuc_table_insert(PtucColumnNode*& root, Ribbon*& ribbon, const int values[4],
                       const std::string& name);
// The entry of the first node of that name, or null.
const PtucColumn* ptuc_table_find(const std::string& name, const PtucColumnNode* root,
                                  const Ribbon* ribbon);
// Frees the tree.
void ptuc_table_free(PtucColumnNode*& root);

// The expected value of a complementary variable: the elements of the
// origin's list text (`value`) that the complementary variable's ranges
// select, walked part by part; false after an internal error report.
bool ptuc_expected_bounds_visit(const std::vector<RangePart>& origin,
                                const std::vector<RangePart>& complementary,
                                const std::string& value, std::string& out);

// The text without its "[" and "]" characters.
std::string ptuc_strip_brackets(const std::string& text);

// The first word of a statement's operand (up to a blank or a tab) and the
// rest of it, trimmed (empty when there is none).
struct PtucWordAndRest {
  std::string word;
  std::string rest;
};
PtucWordAndRest ptuc_first_word(const std::string& text);
