// Single C/C++ expressions of the test scripts (values, indexes,
// conditions): parsing against the symbol tables into trees, typing,
// printing, evaluation, index checks, and the value lists of structures and
// arrays.
#pragma once

#include "analysis/cxx/cerror.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypes.h"
#include "foundation/pint.h"

#include <cstdint>
#include <string>

// Kinds of CxxExprNode.
enum CxxExprKind : int32_t {
  CXX_EXPR_INVALID = -1,        // rejected (a message was given)
  CXX_EXPR_INT = 0,             // integer constant
  CXX_EXPR_FLOAT = 1,           // floating constant
  CXX_EXPR_NAME = 2,            // identifier, operator name or type text
  CXX_EXPR_PAREN = 3,           // (operand)
  CXX_EXPR_INDEX = 4,           // base[index]
  CXX_EXPR_SLICE = 5,           // base[low..high]
  CXX_EXPR_CALL = 6,            // callee(args)
  CXX_EXPR_MEMBER = 7,          // object.member, object->member
  CXX_EXPR_UNARY = 8,           // op operand
  CXX_EXPR_BINARY = 9,          // left op right
  CXX_EXPR_ASSOC = 10,          // low => value, low..high => value
  CXX_EXPR_LIST = 11,           // {elements}
  CXX_EXPR_EMPTY = 12,          // no expression
  CXX_EXPR_COND = 13,           // condition ? if_true : if_false
  CXX_EXPR_ADDRESS = 14,        // &operand
  CXX_EXPR_DEREF = 15,          // *operand
  CXX_EXPR_STRING = 16,         // string literal
  CXX_EXPR_CAST = 17,           // (type) operand
  CXX_EXPR_ELEMENT = 18,        // element of an argument chain
  CXX_EXPR_CONSTRUCT = 19,      // constructor call C(args)
  CXX_EXPR_NEW = 20,            // new expression
  CXX_EXPR_QUALIFIED = 21,      // scope::member
  CXX_EXPR_GLOBAL = 22,         // ::member
  CXX_EXPR_MEMBER_POINTER = 23, // object.*member, object->*member
  CXX_EXPR_THIS = 24,           // this
  CXX_EXPR_TEMPLATE_ID = 25,    // T<args>
  CXX_EXPR_RANGE = 26,          // [low..high]
};

// Operators of unary nodes.
enum CxxExprUnaryOp : int32_t {
  CXX_UOP_MINUS = 1,
  CXX_UOP_NOT = 13,
  CXX_UOP_COMPLEMENT = 17,
  CXX_UOP_SIZEOF = 44,
};

// Operators of binary nodes (13 and 17 are not used).
enum CxxExprBinaryOp : int32_t {
  CXX_BOP_ADD = 0,
  CXX_BOP_SUB = 1,
  CXX_BOP_MUL = 2,
  CXX_BOP_DIV = 3,
  CXX_BOP_MOD = 4,
  CXX_BOP_LT = 5,
  CXX_BOP_GT = 6,
  CXX_BOP_LE = 7,
  CXX_BOP_GE = 8,
  CXX_BOP_NE = 9,
  CXX_BOP_EQ = 10,
  CXX_BOP_ANDAND = 11,
  CXX_BOP_OROR = 12,
  CXX_BOP_OR = 14,
  CXX_BOP_AND = 15,
  CXX_BOP_XOR = 16,
  CXX_BOP_CONCAT = 18,  // "+" of a character string
  CXX_BOP_SHL = 19,
  CXX_BOP_SHR = 20,
};

// One node of an expression tree. Each kind uses the fields named in its
// comment; the node owns the nodes it points to, except `prev` and
// `resolved`. Texts are unique texts. A zero-filled node is an integer
// constant 0; use cxx_expr_node() for a node of another kind.
struct CxxExprNode {
  int32_t kind;
  // 0: integer constant; signed_size is the bit size of its type,
  // negative when signed; long_rank 0 int, 1 long, 2 long long.
  Pint value;
  int32_t signed_size;
  int32_t is_char;
  int32_t long_rank;
  // 1: floating constant.
  Pfloat fvalue;
  // 2: the name; 16: the text (escapes decoded) and whether it is wide.
  const char* name;
  const char* text;
  int32_t wide;
  // 8, 9: operator; 7, 23: 1 for "->", "->*".
  int32_t op;
  int32_t arrow;
  CxxExprNode* operand;     // 3, 8, 14, 15, 17
  CxxExprNode* base;        // 4, 5
  CxxExprNode* index;       // 4
  CxxExprNode* low;         // 5, 10, 26
  CxxExprNode* high;        // 5, 10 (null for a single index), 26
  CxxExprNode* value_node;  // 10: the associated value
  CxxExprNode* callee;      // 6; 19: the class name
  int32_t arg_count;        // 6, 19
  CxxExprNode* first_arg;   // 6, 19: chain of kind-18 elements
  CxxExprNode* last_arg;
  CxxExprNode* object;      // 7, 23
  CxxExprNode* member;      // 7, 21, 22, 23
  CxxExprNode* left;        // 9
  CxxExprNode* right;       // 9
  int32_t count;            // 11
  CxxExprNode** elements;   // 11: `count` elements (an element may be an empty node)
  CxxExprNode* condition;   // 13
  CxxExprNode* if_true;     // 13
  CxxExprNode* if_false;    // 13
  CxxExprNode* type;        // 17, 20: name node holding the type text
  CxxExprNode* item;        // 18
  CxxExprNode* next;        // 18
  CxxExprNode* prev;        // 18 (not owned)
  CxxExprNode* keyword;     // 20: "new" or "::new"
  int32_t placement_count;  // 20
  CxxExprNode* first_placement;
  CxxExprNode* last_placement;
  int32_t init_count;       // 20
  CxxExprNode* first_init;
  CxxExprNode* last_init;
  CxxExprNode* scope;       // 21: the type name
  CxxExprNode* name_node;   // 25: name node "T<args> "
  CxxSymbolEntry* resolved; // what the typing found for an identifier (not owned)
  int32_t depth;            // levels of nodes under and including this one (set as it is built)
};

// Trees deeper than this are refused (EXPERRONE) so that no walk over them runs out of stack.
inline constexpr int CXX_EXPR_MAX_DEPTH = 1000;

// Index bounds of one dimension of an array variable, outermost first.
struct CxxDimBounds {
  CxxExprNode* low;
  CxxExprNode* high;
  CxxDimBounds* next;
};

// A node of `kind` with every other field zero.
CxxExprNode cxx_expr_node(int32_t kind);

// --- Parsing and the result stack. ---
// Parses `text` in the scope of class `class_name` (may be null): the tree
// (kind 12 when nothing could be parsed, -1 when it was rejected), or null
// for a null or empty text. The caller frees the tree.
CxxExprNode* cxx_parse_expression(const char* text, const char* class_name, const char* file,
                                  int line, AnaMessageCallback callback);
// Parses like cxx_parse_expression but keeps constant operations (operators,
// conditionals, sizeof) as written instead of folding them, for callers that
// evaluate constants by rules of their own.
CxxExprNode* cxx_parse_expression_unfolded(const char* text, const char* class_name,
                                           const char* file, int line,
                                           AnaMessageCallback callback);
// Pushes an entry holding an empty node on the parse-result stack.
void cxx_expr_push_empty();
// Removes the top entry of the parse-result stack.
void cxx_expr_pop();

// --- Trees. ---
// Frees the tree in *slot and sets *slot to null.
void cxx_expr_free(CxxExprNode** slot);
// Stores a deep copy of `tree` in *destination (null for null).
void cxx_expr_clone(CxxExprNode** destination, const CxxExprNode* tree);
// Writes `tree` as C++ text into `out` (replacing it).
void cxx_expr_to_text(const CxxExprNode* tree, std::string& out, const char* file, int line,
                      AnaMessageCallback callback);
// Re-parses `text` and writes it back with string concatenations as commas.
void cxx_expr_rewrite_text(std::string& text, const char* class_name, const char* file, int line);

// --- Typing. ---
// The type of `tree` (not owned by the caller), or null; warnings on the way.
CxxTypeDesc* cxx_expression_type(CxxExprNode* tree, const char* file, int line,
                                 const char* class_name, AnaMessageCallback callback);
// The typing of `tree` with names looked up among the members of `cls`
// (null for ordinary lookup) from `scope`.
CxxTypeDesc* cxx_expr_type_in(CxxExprNode* tree, CxxTypeDesc* cls, const char* file, int line,
                              const CxxScopeRef* scope);
// Overload resolution of a call of `callee` with the argument chain `args`.
CxxDecl* cxx_resolve_call(CxxExprNode* callee, CxxSymbolTable* table, CxxExprNode* args,
                          const char* file, int line, const CxxScopeRef* scope);
// The name a call expression calls (identifiers through members, scopes
// and parentheses), or null.
const char* cxx_called_name(const CxxExprNode* callee);

// --- Evaluation and checks (not in the system-test build). ---
// A new tree with enumerators replaced by their values and constants
// folded; null for kinds that do not evaluate.
CxxExprNode* cxx_expr_evaluate(const CxxExprNode* tree, const char* class_name, const char* file,
                               int line);
// Writes element `index` of a value list (or the whole of another tree);
// 0 with ELEMENTLS when the list is shorter.
int cxx_expr_list_element(int index, const CxxExprNode* tree, std::string& out, const char* file,
                          int line);
// INDICEINC for each constant index of `tree` out of its array's range.
void cxx_expr_check_indexes(CxxExprNode* tree, const char* class_name, const char* file, int line,
                            AnaMessageCallback callback);
// INDICEINC when the constant `index` is out of the range of `array_type`.
void cxx_expr_check_index(CxxExprNode* index, CxxTypeDesc* array_type, const char* class_name,
                          const char* file, int line, AnaMessageCallback callback);

// --- Value lists of structures and arrays (not in the system-test build). ---
// Replaces *slot by a value list holding the value of each field of `cls`.
void cxx_expr_struct_values(CxxExprNode** slot, CxxTypeDesc* cls, const char* file, int line);
// Replaces the value list in *slot by the expression over I<depth>,
// I<depth+1>... that selects the value of each element.
void cxx_expr_array_values(CxxExprNode** slot, CxxDimBounds* bounds, int* depth,
                           const char* class_name, const char* file, int line);
// Appends the selector text of the value list `tree` to `out`.
void cxx_expr_array_selector_text(const CxxExprNode* tree, CxxDimBounds* bounds, std::string& out,
                                  int* depth, const char* file, int line);
// Number of array elements the list gives values for; 0 after the others
// word, -1 for a bad list, -2 for a decreasing range.
int cxx_expr_list_value_count(const CxxExprNode* tree);
// high - low + 1 when both are constants (stored in *low_out and
// *high_out), else 0 with both outputs 0.
int cxx_expr_range_bounds(const CxxExprNode* low, const CxxExprNode* high, int* low_out,
                          int* high_out);

