// C expressions of test values: the tree, its parser with constant
// folding, its typing, and the checks of values against declared types.
#pragma once

#include <string>
#include <vector>

#include "analysis/c/cana_symtab.h"

// Kinds of CanaExprNode.
enum CanaExprKind : int {
  CANA_EXPR_INVALID = -1,
  CANA_EXPR_INT = 0,
  CANA_EXPR_FLOAT = 1,
  CANA_EXPR_NAME = 2,
  CANA_EXPR_PAREN = 3,
  CANA_EXPR_INDEX = 4,
  CANA_EXPR_SLICE = 5,
  CANA_EXPR_CALL = 6,
  CANA_EXPR_MEMBER = 7,
  CANA_EXPR_UNARY = 8,
  CANA_EXPR_BINARY = 9,
  CANA_EXPR_DESIGNATED = 10,
  CANA_EXPR_LIST = 11,
  CANA_EXPR_EMPTY = 12,
  CANA_EXPR_COND = 13,
  CANA_EXPR_ADDRESS = 14,
  CANA_EXPR_DEREF = 15,
  CANA_EXPR_STRING = 16,
  CANA_EXPR_CAST = 17,
  CANA_EXPR_ARG = 18,
  CANA_EXPR_RANGE = 26,
};

// Operator codes of unary (op) and binary nodes.
enum CanaExprOp : int {
  CANA_OP_ADD = 0, CANA_OP_SUB = 1, CANA_OP_MUL = 2, CANA_OP_DIV = 3, CANA_OP_MOD = 4, CANA_OP_LT = 5,
  CANA_OP_GT = 6, CANA_OP_LE = 7, CANA_OP_GE = 8, CANA_OP_NE = 9, CANA_OP_EQ = 10, CANA_OP_AND = 11,
  CANA_OP_OR = 12, CANA_OP_BITOR = 14, CANA_OP_BITAND = 15, CANA_OP_XOR = 16, CANA_OP_CONCAT = 18,
  CANA_OP_SHL = 19, CANA_OP_SHR = 20,
  CANA_OP_NEG = 1, CANA_OP_NOT = 13, CANA_OP_COMPL = 17, CANA_OP_SIZEOF = 44, CANA_OP_ALIGNOF = 305,
};

// One node of an expression tree; a node owns the nodes it points to.
//  0 integer: ival, typeWidth (bits, negative when signed), charFlag, longMarker (0, 1 "l", 2 "ll")
//  1 floating: fval             2 name or type text: text     3 parentheses: a
//  4 subscript: a[b]            5 sub-array: a[b..c]          6 call: a(items: argument nodes)
//  7 member: a.b or a->b (op 1) 8 unary: op a                 9 binary: a op b
// 10 designated: a[..b] => c    11 brace list: items          13 conditional: a ? b : c
// 14 address: &a                15 indirection: *a            16 string: text, op 1 when wide
// 17 cast: (a) b                18 argument: a                26 range: [a..b]
struct CanaExprNode {
  int kind = CANA_EXPR_EMPTY;
  Pint ival{};
  int typeWidth = 0;
  int charFlag = 0;
  int longMarker = 0;
  Pfloat fval{};
  const char* text = nullptr;
  int op = 0;
  CanaExprNode* a = nullptr;
  CanaExprNode* b = nullptr;
  CanaExprNode* c = nullptr;
  std::vector<CanaExprNode*> items;
  // What a name designates, set by the typing: a symbol-table node or a member.
  const CanaLink* link = nullptr;
  const CanaMember* member = nullptr;
  // Levels of the tree under and including this node, as the parser built it.
  int depth = 1;
};

// The deepest tree a test value may give; deeper values are refused.
constexpr int CANA_EXPR_MAX_DEPTH = 1000;

CanaExprNode* cana_expr_new(int kind);
// An integer constant of a type width (bits, negative when signed).
CanaExprNode* cana_expr_int(const Pint& value, int width, int charFlag, int longMarker);
// The C text of a binary operator code (string concatenation as "," in comma mode).
const char* cana_operator_text(int op);
// Frees a tree and clears the slot.
void cana_expr_free(CanaExprNode** slot);
// A deep copy (null for null).
CanaExprNode* cana_expr_clone(const CanaExprNode* node);
// Appends the C text of a tree (no blanks between operands and operators).
void cana_print_expression(const CanaExprNode* node, std::string& out);
// In comma mode string concatenation is written ",".
void cana_set_comma_mode(bool on);
bool cana_comma_mode();

// With the range mode on (the C system-test compiler's), a bracketed range
// written as a value, [low..high], is a range node instead of an error.
void cana_expr_set_range_mode(bool on);

// The owner (function) whose local declarations expressions see.
void cana_expr_set_owner(const char* owner);
const char* cana_expr_owner();

// Parses a test value (expression or initialiser) against the current
// symbol table; null for an empty text.
CanaExprNode* cana_parse_expression(const char* text, const char* file, int line, AnaMessageCallback callback);
// Rewrites a value text in its canonical form with lists written with ",".
void cana_normalize_value_text(std::string& text, const char* file, int line);

// The type of an expression, or null; new types go to deferred list 1.
CanaTypeDesc* cana_expression_type(CanaExprNode* node, const char* file, int line, const char* owner,
                                   AnaMessageCallback callback);
CanaTypeDesc* cana_type_of_expr(CanaExprNode* node, CanaTypeDesc* structContext, const char* file, int line,
                                const char* owner);

// One dimension of a tested array: its bounds and the next inner dimension.
struct CanaExprDimension {
  CanaExprNode* low;
  CanaExprNode* high;
  CanaExprDimension* next;
};

// Checks an array value against the dimensions and expands it into one
// selecting expression over the index variables I1, I2, ...
void cana_array_initializer(CanaExprNode** value, const CanaExprDimension* dimension, int* level, int word,
                            const char* file, int line, int flag);
// Rebuilds a value as a brace list with one element per struct member.
void cana_struct_initializer(CanaExprNode** value, CanaTypeDesc* structType, const char* file, int line);
// The same operation under the name the C script compiler uses.
void cana_align_list_on_struct(CanaExprNode** value, CanaTypeDesc* structType, const char* file, int line);
// Reports constant indices outside the bounds of the arrays they subscript.
void cana_check_indices(CanaExprNode* node, const char* file, int line, const char* owner,
                        AnaMessageCallback callback);
void cana_check_index(CanaExprNode* index, CanaTypeDesc* arrayType, const char* file, int line,
                      AnaMessageCallback callback);
// A new tree with enumerators replaced by their values and constants folded.
CanaExprNode* cana_fold_constant(CanaExprNode* node, const char* owner, const char* file, int line);

// Number of array elements a brace list covers (see the value-list rules).
int cana_list_covered_count(const CanaExprNode* list);
// high - low + 1 when both bounds are constants, else 0 (both outputs 0).
int cana_dimension_bounds(const CanaExprNode* low, const CanaExprNode* high, int* lowOut, int* highOut);
// The selecting-expression text of an array value over the dimensions.
void cana_list_expand_text(const CanaExprNode* value, const CanaExprDimension* dimension, std::string& out,
                           int* level, const char* file, int line);
// Checks and shapes a value for a declared type: an array value over the
// type's own dimensions (each from 0), a structure value member by member.
void cana_check_initializer(CanaExprNode** value, CanaTypeDesc* type, const char* file, int line);
