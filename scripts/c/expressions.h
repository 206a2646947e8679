// Expression and type helpers of the C compiler: the integer constant
// evaluator, predicates and zero initialisers on C types, the column tree
// of database tests and a bracket remover.
#pragma once

#include <string>

struct CanaExprNode;
struct CanaTypeDesc;
struct Ribbon;
struct RibbonEntry;

// The value of an integer constant expression. The arithmetic is done in
// 64 bits and each result must fit an int: a result that does not gives
// the warning OVERFLOW and 0, a division by zero the warning DIVBYZERO and
// 0, a name or an operator that is not constant the warning CONSTINIT and 0.
int ptuc_eval_const_expr(const CanaExprNode* tree);

// The kind of a designator's node (name, subscript, slice, member access,
// indirection), looking through parentheses and casts; -1 otherwise.
int ptuc_expr_kind(const CanaExprNode* tree);

// The type under its typedef and qualifier layers (null for null).
CanaTypeDesc* ctype_strip(CanaTypeDesc* type);
// A pointer to a signed character type.
bool ctype_is_char_pointer(CanaTypeDesc* type);
bool ctype_is_pointer(CanaTypeDesc* type);
bool ctype_is_void(CanaTypeDesc* type);
bool ctype_is_void_pointer(CanaTypeDesc* type);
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

// The text without its "[" and "]" characters.
std::string ptuc_strip_brackets(const std::string& text);

// The first word of a statement's operand (up to a blank or a tab) and the
// rest of it, trimmed (empty when there is none).
struct PtucWordAndRest {
  std::string word;
  std::string rest;
};
PtucWordAndRest ptuc_first_word(const std::string& text);
