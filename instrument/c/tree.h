// Syntax tree of the C instrumentor: source positions, token values, tree
// nodes (token codes and node kinds are one numbering) and a bounded
// one-line C printer for expressions.
#pragma once

#include <cstdint>
#include <string>

struct alpha;

// Token codes of the lexer, terminals of the grammar and kinds of tree nodes.
enum NodeKind : uint16_t {
  AUTO = 257, DOUBLE, INT, STRUCT, BREAK, ELSE, LONG, SWITCH, CASE, ENUM, REGISTER, TYPEDEF, CHAR,
  EXTERN, RETURN, UNION, CONST, FLOAT, SHORT, UNSIGNED, CONTINUE, FOR, SIGNED, VOID, DEFAULT, GOTO,
  SIZEOF, VOLATILE, DO, IF, STATIC, WHILE,
  IDENTIFIER = 289, STRING_LITERAL, FLOAT_CONSTANT, DEC_CONSTANT, CHAR_CONSTANT, OCT_CONSTANT,
  HEX_CONSTANT, TYPE_NAME, PTR_OP, POST_INC, POST_DEC, LEFT_OP, RIGHT_OP, LE_OP, GE_OP, EQ_OP,
  NE_OP, AND_OP, OR_OP, ELLIPSIS, MUL_ASSIGN, DIV_ASSIGN, MOD_ASSIGN, ADD_ASSIGN, SUB_ASSIGN,
  LEFT_ASSIGN, RIGHT_ASSIGN, AND_ASSIGN, XOR_ASSIGN, OR_ASSIGN, NOT, QUESTION, DOT, AMP, TILDE,
  ASSIGN, LT, GT, PLUS, MINUS, STAR, SLASH, SEMICOLON, COMMA, COLON, PAREN, RPAREN, BRACKET,
  RBRACKET, BLOCK, RBRACE, PERCENT, CARET, BAR, EXTRA_QUALIFIER, TRY, EXCEPT, FINALLY, LEAVE,
  BIN_CONSTANT, TRANSLATION_UNIT, DISCARDED, FUNCTION_DEF, FUNCTION_HEAD, CALL, INIT_DECLARATOR,
  DECL_GROUP, INITIALIZER, STATIC_INITIALIZER, CAST, TYPE_DESC, LABEL, PRE_INC, PRE_DEC,
  STRING_CONCAT, BRACE_INIT, EXPR_STMT, PAREN_DECLARATOR, EMPTY, ASM_BLOCK,
  // The first child of a BLOCK listing the used block-scope statics shares EXTERN's code.
  LOCAL_STATICS = EXTERN,
};
static_assert(WHILE == 288 && ASM_BLOCK == 368 && EXTRA_QUALIFIER == 343 && TRANSLATION_UNIT == 349);

// The name of a kind ("IDENTIFIER", "BLOCK", ...), for dumps.
const char* node_kind_name(int kind);

// A position in the preprocessed input and in the source it came from.
struct SrcPos {
  uint32_t stopped;    // 1 when read while instrumentation was stopped
  uint32_t line;       // logical line, from the line markers
  alpha* file;         // name part of the source file
  alpha* dir;          // directory part of the source file
  uint32_t phys_line;  // line in the preprocessed input, from 1
  uint32_t column;     // 1-based column of the first character
};

bool operator==(const SrcPos& a, const SrcPos& b);

// The value of a token and of a grammar symbol.
struct TokenValue {
  alpha* text;
  SrcPos pos;
  struct CNode* node;
  uint32_t length;  // length of the token in its input line (for end positions)
  // Tokens that span lines or cover a group: lines crossed and end column, as the
  // lexer's pending span held them when the token was read.
  uint32_t span_lines;
  uint32_t span_columns;
  // Grammar symbols only: declarator flags or the storage class of a specifier list,
  // and a second node (the specifiers of a declarator list, the tail of an item list).
  uint32_t flags;
  struct CNode* aux;
};

// One tree node; children are the chain from `child` through `next`.
struct CNode {
  uint16_t kind;
  alpha* text;  // for LOCAL_STATICS the counted list of the used statics instead
  SrcPos start;
  SrcPos end;
  CNode* next;
  CNode* child;
};

// A zeroed node of the kind, taking text and start from the token when given.
CNode* tree_new_node(int kind, const TokenValue* token);
CNode* tree_new_unary(int kind, const TokenValue* token, CNode* c1);
CNode* tree_new_binary(int kind, const TokenValue* token, CNode* c1, CNode* c2);
CNode* tree_new_ternary(int kind, const TokenValue* token, CNode* c1, CNode* c2, CNode* c3);
CNode* tree_new_quaternary(int kind, const TokenValue* token, CNode* c1, CNode* c2, CNode* c3, CNode* c4);
// Appends the chain `other` behind the last sibling of `list`; returns the list.
CNode* tree_concat(CNode* list, CNode* other);
// Forgets the tail cache of tree_concat.
void tree_concat_reset();
// Appends a child chain at the end of the children of parent; returns parent.
CNode* tree_add_child(CNode* parent, CNode* child);
// end := the token's position.
void tree_set_end(CNode* node, const TokenValue* token);
// end := the token's position, its column moved to the token's last character.
void tree_set_end_after(CNode* node, const TokenValue* token, uint32_t length);
// Sets the text of a node and derives its end from it.
void tree_set_text(CNode* node, alpha* text);
// The C text of an expression subtree, at most max characters (" ..." marks a cut).
std::string tree_print_expr(const CNode* node, std::size_t max);
// Frees a node and its whole subtree.
void tree_free(CNode* node);
// Releases every node ever made (a run that goes on after its tree, or a
// run ended early, starts again from an empty pool).
void tree_release_all();

// The deepest nesting of a tree, measured without recursion: `levels` counts
// every node on the way down from the root, `decisions` only the statements
// and expressions that open a branch (if, loops, switch, ?:).
struct TreeNesting {
  unsigned levels = 0;
  unsigned decisions = 0;
  const CNode* deepest = nullptr;  // the node where a limit given was passed
};
// Measures `root`, stopping at the first node where levels passes
// `max_levels` or decisions pass `max_decisions`; true when one was passed.
bool tree_nesting_beyond(const CNode* root, unsigned max_levels, unsigned max_decisions, TreeNesting* nesting);

// The decisions of a subtree, the node included: the nodes that are function
// definitions, if, while, do, for, switch, case labels, &&, || or ?: (a
// function's count is its cyclomatic number).
unsigned long c_count_decisions(const CNode* node);
