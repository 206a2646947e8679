// Syntax tree nodes of the C instrumentor and the bounded expression printer.
#include "instrument/c/tree.h"
#include "foundation/run_state.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/lexer.h"
#include "instrument/c/messages.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor syntax tree 7.0.0.1";

const char* const keyword_names[] = {
  "AUTO", "DOUBLE", "INT", "STRUCT", "BREAK", "ELSE", "LONG", "SWITCH", "CASE", "ENUM", "REGISTER",
  "TYPEDEF", "CHAR", "EXTERN", "RETURN", "UNION", "CONST", "FLOAT", "SHORT", "UNSIGNED", "CONTINUE",
  "FOR", "SIGNED", "VOID", "DEFAULT", "GOTO", "SIZEOF", "VOLATILE", "DO", "IF", "STATIC", "WHILE",
  "IDENTIFIER", "STRING_LITERAL", "FLOAT_CONSTANT", "DEC_CONSTANT", "CHAR_CONSTANT", "OCT_CONSTANT",
  "HEX_CONSTANT", "TYPE_NAME", "PTR_OP", "POST_INC", "POST_DEC", "LEFT_OP", "RIGHT_OP", "LE_OP",
  "GE_OP", "EQ_OP", "NE_OP", "AND_OP", "OR_OP", "ELLIPSIS", "MUL_ASSIGN", "DIV_ASSIGN", "MOD_ASSIGN",
  "ADD_ASSIGN", "SUB_ASSIGN", "LEFT_ASSIGN", "RIGHT_ASSIGN", "AND_ASSIGN", "XOR_ASSIGN", "OR_ASSIGN",
  "NOT", "QUESTION", "DOT", "AMP", "TILDE", "ASSIGN", "LT", "GT", "PLUS", "MINUS", "STAR", "SLASH",
  "SEMICOLON", "COMMA", "COLON", "PAREN", "RPAREN", "BRACKET", "RBRACKET", "BLOCK", "RBRACE",
  "PERCENT", "CARET", "BAR", "EXTRA_QUALIFIER", "TRY", "EXCEPT", "FINALLY", "LEAVE", "BIN_CONSTANT",
  "TRANSLATION_UNIT", "DISCARDED", "FUNCTION_DEF", "FUNCTION_HEAD", "CALL", "INIT_DECLARATOR",
  "DECL_GROUP", "INITIALIZER", "STATIC_INITIALIZER", "CAST", "TYPE_DESC", "LABEL", "PRE_INC",
  "PRE_DEC", "STRING_CONCAT", "BRACE_INIT", "EXPR_STMT", "PAREN_DECLARATOR", "EMPTY", "ASM_BLOCK",
};
static_assert(sizeof keyword_names / sizeof keyword_names[0] == ASM_BLOCK - AUTO + 1);

// The tail cache of tree_concat: the list last appended to and its last node.
CNode* g_concat_list = nullptr;
CNode* g_concat_tail = nullptr;

// Walks a sibling chain to its last node; a chain that loops cannot be recovered from.
CNode* last_sibling(CNode* head, CNode* from) {
  CNode* n = from;
  while (n->next) {
    if (n->next == n || n->next == head) msg_panic();
    n = n->next;
  }
  return n;
}

// Nodes come from blocks of many; freed nodes are kept for reuse. A block
// is one huge page where the system grants them on request: a large source
// makes hundreds of thousands of nodes, and faulting them in 4 KiB at a time
// costs more than building them.
struct BlockFree {
  void operator()(CNode* block) const { std::free(block); }
};
std::vector<std::unique_ptr<CNode[], BlockFree>> g_node_blocks;
std::size_t g_node_block_used = 0;
CNode* g_free_nodes = nullptr;
constexpr std::size_t NODE_BLOCK_BYTES = std::size_t{2} << 20;
constexpr std::size_t NODE_BLOCK = NODE_BLOCK_BYTES / sizeof(CNode);

CNode* node_block() {
  void* block = std::aligned_alloc(NODE_BLOCK_BYTES, NODE_BLOCK_BYTES);
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(block, NODE_BLOCK_BYTES, MADV_HUGEPAGE);
#endif
  return static_cast<CNode*>(block);
}

CNode* node_take() {
  CNode* node;
  if (g_free_nodes) {
    node = g_free_nodes;
    g_free_nodes = node->next;
  } else {
    if (g_node_blocks.empty() || g_node_block_used == NODE_BLOCK) {
      g_node_blocks.emplace_back(node_block());
      g_node_block_used = 0;
    }
    node = &g_node_blocks.back()[g_node_block_used++];
  }
  *node = CNode{};
  return node;
}

void node_give_back(CNode* node) {
  node->next = g_free_nodes;
  g_free_nodes = node;
}

}  // namespace

const char* node_kind_name(int kind) {
  if (kind == LOCAL_STATICS) return "LOCAL_STATICS";
  if (kind >= AUTO && kind <= ASM_BLOCK) return keyword_names[kind - AUTO];
  return "?";
}

bool operator==(const SrcPos& a, const SrcPos& b) {
  return a.stopped == b.stopped && a.line == b.line && a.file == b.file && a.dir == b.dir &&
         a.phys_line == b.phys_line && a.column == b.column;
}

CNode* tree_new_node(int kind, const TokenValue* token) {
  CNode* node = node_take();
  node->kind = static_cast<uint16_t>(kind);
  if (token) {
    node->text = token->text;
    node->start = token->pos;
  }
  return node;
}

CNode* tree_new_unary(int kind, const TokenValue* token, CNode* c1) {
  CNode* node = tree_new_node(kind, token);
  if (c1) tree_add_child(node, c1);
  return node;
}

CNode* tree_new_binary(int kind, const TokenValue* token, CNode* c1, CNode* c2) {
  CNode* node = tree_new_unary(kind, token, c1);
  if (c2) tree_add_child(node, c2);
  return node;
}

CNode* tree_new_ternary(int kind, const TokenValue* token, CNode* c1, CNode* c2, CNode* c3) {
  CNode* node = tree_new_binary(kind, token, c1, c2);
  if (c3) tree_add_child(node, c3);
  return node;
}

CNode* tree_new_quaternary(int kind, const TokenValue* token, CNode* c1, CNode* c2, CNode* c3, CNode* c4) {
  CNode* node = tree_new_ternary(kind, token, c1, c2, c3);
  if (c4) tree_add_child(node, c4);
  return node;
}

CNode* tree_concat(CNode* list, CNode* other) {
  if (!list) return other;
  if (!other) return list;
  CNode* tail = (list == g_concat_list && g_concat_tail) ? g_concat_tail : list;
  tail = last_sibling(list, tail);
  tail->next = other;
  g_concat_list = list;
  g_concat_tail = last_sibling(other, other);
  return list;
}

void tree_concat_reset() {
  g_concat_list = nullptr;
  g_concat_tail = nullptr;
}

CNode* tree_add_child(CNode* parent, CNode* child) {
  if (!parent) msg_internal_error(tr_text("Internal Error", "Attempt to find last child of null tree"));
  if (!parent->child) {
    parent->child = child;
  } else {
    last_sibling(parent->child, parent->child)->next = child;
  }
  return parent;
}

void tree_set_end(CNode* node, const TokenValue* token) {
  if (token) node->end = token->pos;
}

void tree_set_end_after(CNode* node, const TokenValue* token, uint32_t length) {
  if (!token) return;
  node->end = token->pos;
  node->end.column += length - 1;
}

void tree_set_text(CNode* node, alpha* text) {
  if (!node) msg_internal_error(tr_text("Internal Error", "Attempt to set alpha of null node"));
  node->text = text;
  node->end = node->start;
  LexPendingSpan& span = lex_pending_span();
  if ((span.lines == 0 && span.columns == 0) || !(node->start == span.pos)) {
    node->end.column += (text ? text->length : 0) - 1;
    return;
  }
  if (span.lines != 0) {
    node->end.line += span.lines;
    node->end.phys_line += span.lines;
    node->end.column = span.columns;
  } else {
    node->end.column += span.columns;
  }
  span.lines = 0;
  span.columns = 0;
}

namespace {

// Renders an expression subtree into a text of at most max characters.
class ExprPrinter {
 public:
  ExprPrinter(std::size_t max, bool function_head) : max_(max), function_head_(function_head) {}

  // Prints a node; false once the text was cut.
  bool print(const CNode* n);
  std::string take() { return std::move(buffer_); }

 private:
  bool put(const char* piece, std::size_t length);
  bool cut();
  bool put(const char* piece) { return put(piece, std::char_traits<char>::length(piece)); }
  bool put(const alpha* text) { return text ? put(text->text, text->length) : true; }
  bool children(const CNode* first, const char* separator);

  std::string buffer_;
  std::size_t max_;
  bool function_head_;
  bool cut_ = false;
  std::size_t depth_ = 0;
};

// One append step: a piece that does not fit ends the text with " ..." at max.
bool ExprPrinter::put(const char* piece, std::size_t length) {
  if (cut_) return false;
  if (buffer_.size() + length > max_) return cut();
  buffer_.append(piece, length);
  return true;
}

// Ends the text with " ..." so that it stops at max.
bool ExprPrinter::cut() {
  std::size_t at = max_ >= 4 ? max_ - 4 : 0;
  if (buffer_.size() < at) at = buffer_.size();
  buffer_.resize(at);
  buffer_ += " ...";
  if (buffer_.size() > max_) buffer_.resize(max_);
  cut_ = true;
  return false;
}

bool ExprPrinter::children(const CNode* first, const char* separator) {
  for (const CNode* c = first; c; c = c->next) {
    if (c != first && !put(separator)) return false;
    if (!print(c)) return false;
  }
  return true;
}

const char* binary_operator_text(int kind) {
  switch (kind) {
    case SLASH: return " / ";
    case PERCENT: return " % ";
    case LEFT_OP: return " << ";
    case RIGHT_OP: return " >> ";
    case LT: return " < ";
    case GT: return " > ";
    case LE_OP: return " <= ";
    case GE_OP: return " >= ";
    case EQ_OP: return " == ";
    case NE_OP: return " != ";
    case CARET: return " ^ ";
    case BAR: return " | ";
    case AND_OP: return " && ";
    case OR_OP: return " || ";
    case ASSIGN: return " = ";
    case MUL_ASSIGN: return " *= ";
    case DIV_ASSIGN: return " /= ";
    case MOD_ASSIGN: return " %= ";
    case ADD_ASSIGN: return " += ";
    case SUB_ASSIGN: return " -= ";
    case LEFT_ASSIGN: return " <<= ";
    case RIGHT_ASSIGN: return " >>= ";
    case AND_ASSIGN: return " &= ";
    case XOR_ASSIGN: return " ^= ";
    case OR_ASSIGN: return " |= ";
    default: return nullptr;
  }
}

const char* keyword_text(int kind) {
  switch (kind) {
    case VOID: return " void ";
    case CHAR: return " char ";
    case SHORT: return " short ";
    case INT: return " int ";
    case LONG: return " long ";
    case FLOAT: return " float ";
    case DOUBLE: return " double ";
    case SIGNED: return " signed ";
    case UNSIGNED: return " unsigned ";
    case STRUCT: return " struct ";
    case UNION: return " union ";
    case CONST: return " const ";
    case VOLATILE: return " volatile ";
    default: return nullptr;
  }
}

bool ExprPrinter::print(const CNode* n) {
  if (cut_) return false;
  if (!n) return true;
  // Every level of a tree deeper than the text may be long adds to the text, so such a
  // tree is cut anyway: stopping here keeps deep trees from exhausting the stack.
  if (depth_ > max_ + 64) return cut();
  struct Level {
    std::size_t& depth;
    explicit Level(std::size_t& d) : depth(d) { ++depth; }
    ~Level() { --depth; }
  } level(depth_);
  const CNode* first = n->child;
  const CNode* second = first ? first->next : nullptr;
  switch (n->kind) {
    case IDENTIFIER: case STRING_LITERAL: case TYPE_NAME: case FLOAT_CONSTANT: case DEC_CONSTANT:
    case CHAR_CONSTANT: case OCT_CONSTANT: case HEX_CONSTANT: case BIN_CONSTANT:
      return put(n->text);
    case EMPTY: case LOCAL_STATICS:
      return true;
    case TYPE_DESC: case FUNCTION_HEAD: case PAREN_DECLARATOR:
      return children(first, "");
    case CASE:
      return put("case ") && print(first);
    case DEFAULT:
      return put("default");
    case SIZEOF:
      return put("sizeof (") && print(first) && put(")");
    case PAREN:
      return put("(") && print(first) && put(")");
    case BRACKET:
      return print(first) && put("[") && print(second) && put("]");
    case CALL:
      return print(first) && put(" (") && children(second, ", ") && put(")");
    case COMMA:
      return children(first, ", ");
    case BLOCK: case BRACE_INIT:
      return put("{...}");
    case PTR_OP:
      return print(first) && put("->") && print(second);
    case DOT:
      return print(first) && put(".") && print(second);
    case POST_INC:
      return print(first) && put("++");
    case POST_DEC:
      return print(first) && put("--");
    case PRE_INC:
      return put("++") && print(first);
    case PRE_DEC:
      return put("--") && print(first);
    case NOT:
      return put("!") && print(first);
    case TILDE:
      return put("~") && print(first);
    case AMP: case PLUS: case MINUS: {
      const char* sign = n->kind == AMP ? "&" : n->kind == PLUS ? "+" : "-";
      if (second) {
        std::string op = std::string(" ") + sign + " ";
        return print(first) && put(op.c_str()) && print(second);
      }
      return put(sign) && print(first);
    }
    case STAR:
      if (!first) return put("*");
      if (!second) return put("*") && print(first);
      if (function_head_) return put(" * ") && print(first) && print(second);
      return print(first) && put(" * ") && print(second);
    case CAST:
      return put("(type-cast)") && print(first);
    case STRING_CONCAT:
      return print(first) && put(" ") && print(second);
    case QUESTION:
      return print(first) && put(" ? ") && print(second) && print(second ? second->next : nullptr);
    case COLON:
      return put(" : ") && print(first);
    case ELLIPSIS:
      return print(first) && put(" ... ") && print(second);
    default:
      break;
  }
  if (const char* op = binary_operator_text(n->kind)) return print(first) && put(op) && print(second);
  if (const char* kw = keyword_text(n->kind)) return put(kw);
  return put("<?>");
}

}  // namespace

std::string tree_print_expr(const CNode* node, std::size_t max) {
  ExprPrinter printer(max, node && node->kind == FUNCTION_HEAD);
  printer.print(node);
  return printer.take();
}

void tree_free(CNode* node) {
  // Iterative, so that deep expressions (long operator chains) cannot exhaust the stack.
  std::vector<CNode*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    CNode* n = pending.back();
    pending.pop_back();
    for (CNode* c = n->child; c;) {
      CNode* next = c->next;
      if (next == n->child) msg_panic();
      if (c->kind == LOCAL_STATICS && c->text)
        counted_list_free(reinterpret_cast<counted_list*>(c->text));
      c->text = nullptr;
      c->next = nullptr;
      pending.push_back(c);
      c = next;
    }
    node_give_back(n);
  }
}

void tree_release_all() {
  g_node_blocks.clear();
  g_node_block_used = 0;
  g_free_nodes = nullptr;
  tree_concat_reset();
}

namespace {

// The pool goes back to the system before another run in the same process,
// with the lists of block-scope statics its nodes still hold (a node given
// back has none).
void release_pool() {
  for (std::size_t b = 0; b < g_node_blocks.size(); ++b) {
    const std::size_t used = b + 1 == g_node_blocks.size() ? g_node_block_used : NODE_BLOCK;
    for (std::size_t i = 0; i < used; ++i) {
      CNode& n = g_node_blocks[b][i];
      if (n.kind == LOCAL_STATICS && n.text) counted_list_free(reinterpret_cast<counted_list*>(n.text));
      n.text = nullptr;
    }
  }
  tree_release_all();
}

[[maybe_unused]] const int run_state_kept = (run_state_add(release_pool), 0);

}  // namespace

namespace {

bool opens_branch(int kind) {
  switch (kind) {
    case IF: case WHILE: case DO: case FOR: case SWITCH: case QUESTION: return true;
    default: return false;
  }
}

}  // namespace

bool tree_nesting_beyond(const CNode* root, unsigned max_levels, unsigned max_decisions, TreeNesting* nesting) {
  *nesting = TreeNesting{};
  struct Pending {
    const CNode* node;
    unsigned levels, decisions;
  };
  std::vector<Pending> pending;
  if (root) pending.push_back({root, 1, opens_branch(root->kind) ? 1u : 0u});
  while (!pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    if (p.levels > nesting->levels) nesting->levels = p.levels;
    if (p.decisions > nesting->decisions) nesting->decisions = p.decisions;
    if (p.levels > max_levels || p.decisions > max_decisions) {
      nesting->deepest = p.node;
      return true;
    }
    for (const CNode* c = p.node->child; c; c = c->next) {
      pending.push_back({c, p.levels + 1, p.decisions + (opens_branch(c->kind) ? 1u : 0u)});
      if (c->next == p.node->child) break;
    }
  }
  return false;
}

unsigned long c_count_decisions(const CNode* node) {
  unsigned long decisions = 0;
  std::vector<const CNode*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    const CNode* n = pending.back();
    pending.pop_back();
    switch (n->kind) {
      case FUNCTION_DEF: case IF: case WHILE: case DO: case FOR: case SWITCH: case CASE: case AND_OP: case OR_OP:
      case QUESTION:
        ++decisions;
        break;
      default:
        break;
    }
    for (const CNode* c = n->child; c; c = c->next) pending.push_back(c);
  }
  return decisions;
}
