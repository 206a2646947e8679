// Expression trees: construction, release, deep copies, the parse entry
// points and the printer that writes a tree back as C++ source.
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* g_latest_class = nullptr;
const char* g_latest_file = nullptr;
int g_concat_as_comma = 0;
int g_keep_operations = 0;

}  // namespace

CxxExprNode cxx_expr_node(int32_t kind)
{
  CxxExprNode n{};
  n.kind = kind;
  return n;
}

namespace {

// Set when a node would have been deeper than CXX_EXPR_MAX_DEPTH.
bool g_too_deep = false;

int depth_below(const CxxExprNode& n)
{
  int d = 0;
  for (const CxxExprNode* c :
       {n.operand, n.base, n.index, n.low, n.high, n.value_node, n.callee, n.object, n.member,
        n.left, n.right, n.condition, n.if_true, n.if_false, n.type, n.keyword, n.scope,
        n.name_node, n.item})
    if (c && c->depth > d)
      d = c->depth;
  for (const CxxExprNode* chain : {n.first_arg, n.first_placement, n.first_init})
    for (const CxxExprNode* e = chain; e; e = e->next)
      if (e->depth > d)
        d = e->depth;
  if (n.kind == CXX_EXPR_LIST && n.elements)
    for (int i = 0; i < n.count; ++i)
      if (n.elements[i] && n.elements[i]->depth > d)
        d = n.elements[i]->depth;
  return d;
}

}  // namespace

CxxExprNode* cxx_expr_heap(const CxxExprNode& value)
{
  auto* n = new CxxExprNode(value);
  // An element's depth counts its item only: the chain is its owner's.
  const CxxExprNode* next = n->next;
  n->next = nullptr;
  n->depth = 1 + depth_below(*n);
  n->next = const_cast<CxxExprNode*>(next);
  if (n->depth > CXX_EXPR_MAX_DEPTH) {
    cxx_expr_free_operands(*n);
    *n = cxx_expr_node(CXX_EXPR_INVALID);
    n->depth = 1;
    g_too_deep = true;
  }
  return n;
}

// Whether a node was refused for its depth since the last call (which clears it).
bool cxx_expr_take_too_deep()
{
  const bool r = g_too_deep;
  g_too_deep = false;
  return r;
}

namespace {

void free_chain(CxxExprNode* first)
{
  while (first) {
    CxxExprNode* next = first->next;
    cxx_expr_free(&first->item);
    delete first;
    first = next;
  }
}

}  // namespace

void cxx_expr_free_operands(CxxExprNode& n)
{
  switch (n.kind) {
  case CXX_EXPR_PAREN:
  case CXX_EXPR_ADDRESS:
  case CXX_EXPR_DEREF:
  case CXX_EXPR_UNARY: cxx_expr_free(&n.operand); break;
  case CXX_EXPR_GLOBAL: cxx_expr_free(&n.member); break;
  case CXX_EXPR_TEMPLATE_ID: cxx_expr_free(&n.name_node); break;
  case CXX_EXPR_INDEX:
    cxx_expr_free(&n.base);
    cxx_expr_free(&n.index);
    break;
  case CXX_EXPR_SLICE:
    cxx_expr_free(&n.base);
    cxx_expr_free(&n.low);
    cxx_expr_free(&n.high);
    break;
  case CXX_EXPR_MEMBER:
  case CXX_EXPR_MEMBER_POINTER:
    cxx_expr_free(&n.object);
    cxx_expr_free(&n.member);
    break;
  case CXX_EXPR_CAST:
    cxx_expr_free(&n.type);
    cxx_expr_free(&n.operand);
    break;
  case CXX_EXPR_QUALIFIED:
    cxx_expr_free(&n.scope);
    cxx_expr_free(&n.member);
    break;
  case CXX_EXPR_RANGE:
    cxx_expr_free(&n.low);
    cxx_expr_free(&n.high);
    break;
  case CXX_EXPR_ASSOC:
    cxx_expr_free(&n.low);
    cxx_expr_free(&n.high);
    cxx_expr_free(&n.value_node);
    break;
  case CXX_EXPR_COND:
    cxx_expr_free(&n.condition);
    cxx_expr_free(&n.if_true);
    cxx_expr_free(&n.if_false);
    break;
  case CXX_EXPR_BINARY:
    cxx_expr_free(&n.left);
    cxx_expr_free(&n.right);
    break;
  case CXX_EXPR_CALL:
  case CXX_EXPR_CONSTRUCT:
    cxx_expr_free(&n.callee);
    free_chain(n.first_arg);
    n.first_arg = n.last_arg = nullptr;
    n.arg_count = 0;
    break;
  case CXX_EXPR_NEW:
    cxx_expr_free(&n.keyword);
    cxx_expr_free(&n.type);
    free_chain(n.first_placement);
    free_chain(n.first_init);
    n.first_placement = n.last_placement = n.first_init = n.last_init = nullptr;
    break;
  case CXX_EXPR_LIST:
    for (int i = 0; i < n.count; ++i)
      cxx_expr_free(&n.elements[i]);
    delete[] n.elements;
    n.elements = nullptr;
    n.count = 0;
    break;
  case CXX_EXPR_ELEMENT: cxx_expr_free(&n.item); break;
  default: break;
  }
}

void cxx_expr_free(CxxExprNode** slot)
{
  if (!slot || !*slot)
    return;
  cxx_expr_free_operands(**slot);
  delete *slot;
  *slot = nullptr;
}

namespace {

CxxExprNode* clone(const CxxExprNode* t);

void clone_chain(const CxxExprNode* first, CxxExprNode** out_first, CxxExprNode** out_last)
{
  *out_first = *out_last = nullptr;
  for (const CxxExprNode* e = first; e; e = e->next) {
    CxxExprNode* c = cxx_expr_heap(cxx_expr_node(CXX_EXPR_ELEMENT));
    c->item = clone(e->item);
    c->prev = *out_last;
    if (*out_last)
      (*out_last)->next = c;
    else
      *out_first = c;
    *out_last = c;
  }
}

CxxExprNode* clone(const CxxExprNode* t)
{
  if (!t)
    return nullptr;
  CxxExprNode* c = cxx_expr_heap(*t);
  c->resolved = nullptr;
  c->operand = clone(t->operand);
  c->base = clone(t->base);
  c->index = clone(t->index);
  c->low = clone(t->low);
  c->high = clone(t->high);
  c->value_node = clone(t->value_node);
  c->callee = clone(t->callee);
  c->object = clone(t->object);
  c->member = clone(t->member);
  c->left = clone(t->left);
  c->right = clone(t->right);
  c->condition = clone(t->condition);
  c->if_true = clone(t->if_true);
  c->if_false = clone(t->if_false);
  c->type = clone(t->type);
  c->keyword = clone(t->keyword);
  c->scope = clone(t->scope);
  c->name_node = clone(t->name_node);
  c->item = t->kind == CXX_EXPR_ELEMENT ? clone(t->item) : nullptr;
  c->next = c->prev = nullptr;
  clone_chain(t->first_arg, &c->first_arg, &c->last_arg);
  clone_chain(t->first_placement, &c->first_placement, &c->last_placement);
  clone_chain(t->first_init, &c->first_init, &c->last_init);
  c->elements = nullptr;
  if (t->kind == CXX_EXPR_LIST && t->elements) {
    c->elements = new CxxExprNode*[static_cast<size_t>(t->count > 0 ? t->count : 1)]();
    for (int i = 0; i < t->count; ++i)
      c->elements[i] = clone(t->elements[i]);
  }
  return c;
}

}  // namespace

void cxx_expr_clone(CxxExprNode** destination, const CxxExprNode* tree)
{
  if (destination)
    *destination = clone(tree);
}

// --- Parsing. ---

CxxScopeRef cxx_expr_class_scope(const char* class_name)
{
  CxxSymbolTable* table = cxx_symtab_current();
  if (!class_name || !*class_name || !table)
    return {0, nullptr};
  CxxTypeDesc* cls = cxx_symtab_find(strid_get(class_name), table);
  return cls ? CxxScopeRef{1, cls} : CxxScopeRef{0, nullptr};
}

const char* cxx_expr_latest_class()
{
  return g_latest_class;
}

const char* cxx_expr_latest_file()
{
  return g_latest_file;
}

int cxx_expr_concat_as_comma()
{
  return g_concat_as_comma;
}

CxxExprNode* cxx_expr_parse_in(const char* text, const CxxScopeRef& scope, const char* file,
                               int line)
{
  g_latest_file = file && *file ? strid_get(file) : nullptr;
  if (!text || !*text)
    return nullptr;
  cxx_expr_lex_begin(text, scope, file, line);
  const bool outer_too_deep = cxx_expr_take_too_deep();
  const bool failed = CPP_exp_parse() != 0;
  // A tree too deep to walk safely is refused like a syntax error.
  const bool too_deep = cxx_expr_take_too_deep();
  if (too_deep && !failed)
    cxx_expr_syntax_error("");
  g_too_deep = outer_too_deep;
  if (failed || too_deep) {
    // A parse that stopped on an error gives no expression, whatever was built before.
    cxx_expr_free_operands(*cxx_expr_result_top());
    *cxx_expr_result_top() = cxx_expr_node(CXX_EXPR_EMPTY);
  }
  CxxExprNode* result = cxx_expr_heap(*cxx_expr_result_top());
  // The operands moved into the result; the stack entry must not keep them.
  *cxx_expr_result_top() = cxx_expr_node(CXX_EXPR_EMPTY);
  cxx_expr_lex_end();
  return result;
}

CxxExprNode* cxx_parse_expression(const char* text, const char* class_name, const char* file,
                                  int line, AnaMessageCallback callback)
{
  cxx_set_message_callback(callback);
  CxxScopeRef scope{0, nullptr};
  if (class_name && *class_name) {
    g_latest_class = strid_get(class_name);
    scope = cxx_expr_class_scope(class_name);
  } else {
    g_latest_class = nullptr;
  }
  return cxx_expr_parse_in(text, scope, file, line);
}

CxxExprNode* cxx_parse_expression_unfolded(const char* text, const char* class_name,
                                           const char* file, int line,
                                           AnaMessageCallback callback)
{
  const int kept = g_keep_operations;
  g_keep_operations = 1;
  CxxExprNode* tree = cxx_parse_expression(text, class_name, file, line, callback);
  g_keep_operations = kept;
  return tree;
}

int cxx_expr_keeps_operations()
{
  return g_keep_operations;
}

// --- Printing. ---

namespace {

bool word_char(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// Two characters that would read as one token (or open a comment, or
// form a digraph) when written side by side.
bool fuses(char a, char b)
{
  if (word_char(a) && word_char(b))
    return true;
  static const char* const pairs[] = {"++", "--", "+=", "-=", "->", "&&", "&=", "||", "|=", "<<",
                                      "<=", ">>", ">=", "==", "!=", "*=", "/=", "/*", "//", "%=",
                                      "^=", "..", ".*", "::", "=>", "<>", "<:", "<%", "%:", "%>",
                                      ":>", "*/"};
  for (const char* p : pairs)
    if (p[0] == a && p[1] == b)
      return true;
  return false;
}

void print(const CxxExprNode* t, std::string& out);

void put(std::string& out, const std::string& piece)
{
  cxx_expr_append(out, piece);
}

void print_chain(const CxxExprNode* first, std::string& out)
{
  for (const CxxExprNode* e = first; e; e = e->next) {
    if (e != first)
      put(out, ",");
    print(e->item, out);
  }
}

// The escape of a byte inside a character constant (without the quotes)
// or a string literal; empty for a byte written as itself.
std::string byte_escape(unsigned char c, bool in_string)
{
  switch (c) {
  case 8: return "\\b";
  case 9: return "\\t";
  case 10: return "\\n";
  case 11: return "\\v";
  case 12: return "\\f";
  case 13: return "\\r";
  case 34: return "\\\"";
  case 39: return "\\'";
  case 92: return "\\\\";
  default: break;
  }
  if (c >= 32 && c <= 126)
    return {};
  char buffer[8];
  if (in_string) {
    // Always three digits: a shorter escape would swallow a following digit.
    std::snprintf(buffer, sizeof buffer, "\\%03o", c);
  } else {
    std::snprintf(buffer, sizeof buffer, c < 64 ? "\\0%o" : "\\%o", c);
  }
  return buffer;
}

void print_int(const CxxExprNode& n, std::string& out)
{
  // A character whose value a plain char literal cannot give (255 of an
  // unsigned char where plain char is signed) is written as a number.
  const bool plain_char_value =
    n.signed_size > 0 ? (cxx_target.char_unsigned || n.value.b[1] < 0x80)
                      : (!cxx_target.char_unsigned || !(n.value.b[0] & 0x80));
  if (n.is_char && plain_char_value) {
    const unsigned char c = n.value.b[1];
    std::string e = byte_escape(c, false);
    std::string literal(1, '\'');
    literal += e.empty() ? std::string(1, static_cast<char>(c)) : e;
    literal += '\'';
    put(out, literal);
    return;
  }
  const CxxIntType t = cxx_int_type_of(n);
  // Types narrower than int are promoted: their values need no suffix.
  std::string suffix = cxx_int_promote(t).is_unsigned ? "U" : "";
  suffix += n.long_rank == 1 ? "L" : n.long_rank >= 2 ? "LL" : "";
  // The least value of a signed type has no literal of its type: written
  // as one more than it, minus one.
  Pint least{};
  pint_from_int(least, -1);
  Pint shift{};
  pint_from_int(shift, t.bits - 1);
  pint_shift_left(least, least, shift);
  if (!t.is_unsigned && n.value == least) {
    Pint one_more = n.value;
    pint_add_int(one_more, one_more, 1);
    std::string digits;
    pint_image(one_more, 1, n.signed_size, digits);
    put(out, "(" + digits + suffix + "-1)");
    return;
  }
  std::string digits;
  pint_image(n.value, 1, n.signed_size, digits);
  put(out, digits + suffix);
}

void print(const CxxExprNode* t, std::string& out)
{
  if (!t)
    return;
  switch (t->kind) {
  case CXX_EXPR_INVALID:
  case CXX_EXPR_EMPTY: break;
  case CXX_EXPR_INT: print_int(*t, out); break;
  case CXX_EXPR_FLOAT: {
    std::string text;
    pfloat_image(t->fvalue, text, 19);
    put(out, text);
    break;
  }
  case CXX_EXPR_NAME:
    if (t->name)
      put(out, t->name);
    break;
  case CXX_EXPR_PAREN:
    put(out, "(");
    print(t->operand, out);
    put(out, ")");
    break;
  case CXX_EXPR_INDEX:
    print(t->base, out);
    put(out, "[");
    print(t->index, out);
    put(out, "]");
    break;
  case CXX_EXPR_SLICE:
    print(t->base, out);
    put(out, "[");
    print(t->low, out);
    put(out, "..");
    print(t->high, out);
    put(out, "]");
    break;
  case CXX_EXPR_CALL:
  case CXX_EXPR_CONSTRUCT:
    print(t->callee, out);
    put(out, "(");
    print_chain(t->first_arg, out);
    put(out, ")");
    break;
  case CXX_EXPR_MEMBER:
    print(t->object, out);
    put(out, t->arrow ? "->" : ".");
    print(t->member, out);
    break;
  case CXX_EXPR_UNARY:
    switch (t->op) {
    case CXX_UOP_MINUS: put(out, "-"); break;
    case CXX_UOP_NOT: put(out, "!"); break;
    case CXX_UOP_COMPLEMENT: put(out, "~"); break;
    case CXX_UOP_SIZEOF: put(out, "sizeof("); break;
    default: break;
    }
    print(t->operand, out);
    if (t->op == CXX_UOP_SIZEOF)
      put(out, ")");
    break;
  case CXX_EXPR_BINARY:
    print(t->left, out);
    put(out, cxx_expr_binary_spelling(t->op));
    print(t->right, out);
    break;
  case CXX_EXPR_ASSOC:
    print(t->low, out);
    if (t->high) {
      put(out, "..");
      print(t->high, out);
    }
    put(out, "=>");
    print(t->value_node, out);
    break;
  case CXX_EXPR_LIST:
    if (t->elements) {
      put(out, "{");
      for (int i = 0; i < t->count; ++i) {
        if (i)
          put(out, ",");
        print(t->elements[i], out);
      }
      put(out, "}");
    }
    break;
  case CXX_EXPR_COND:
    put(out, "(");
    print(t->condition, out);
    put(out, "?");
    print(t->if_true, out);
    put(out, ":");
    print(t->if_false, out);
    put(out, ")");
    break;
  case CXX_EXPR_ADDRESS:
    put(out, "&");
    print(t->operand, out);
    break;
  case CXX_EXPR_DEREF:
    put(out, "*");
    print(t->operand, out);
    break;
  case CXX_EXPR_STRING: {
    std::string s = t->wide ? "L\"" : "\"";
    for (const char* p = t->text ? t->text : ""; *p; ++p) {
      const std::string e = byte_escape(static_cast<unsigned char>(*p), true);
      s += e.empty() ? std::string(1, *p) : e;
    }
    put(out, s + "\"");
    break;
  }
  case CXX_EXPR_CAST:
    put(out, "(");
    print(t->type, out);
    put(out, ")");
    print(t->operand, out);
    break;
  case CXX_EXPR_ELEMENT: print(t->item, out); break;
  case CXX_EXPR_TEMPLATE_ID: print(t->name_node, out); break;
  case CXX_EXPR_NEW:
    print(t->keyword, out);
    if (t->first_placement) {
      put(out, " (");
      print_chain(t->first_placement, out);
      put(out, ")");
    }
    put(out, " (");
    print(t->type, out);
    put(out, ")");
    if (t->first_init) {
      put(out, " (");
      print_chain(t->first_init, out);
      put(out, ")");
    }
    break;
  case CXX_EXPR_QUALIFIED:
    print(t->scope, out);
    put(out, "::");
    print(t->member, out);
    break;
  case CXX_EXPR_GLOBAL:
    put(out, "::");
    print(t->member, out);
    break;
  case CXX_EXPR_MEMBER_POINTER:
    print(t->object, out);
    put(out, t->arrow ? "->*" : ".*");
    print(t->member, out);
    break;
  case CXX_EXPR_THIS: put(out, "this"); break;
  case CXX_EXPR_RANGE:
    put(out, "[");
    print(t->low, out);
    put(out, "..");
    print(t->high, out);
    put(out, "]");
    break;
  default: {
    const QString arg = QString::fromUtf8("expression image search");
    cxx_emit_message(0, "ERRINTERN", &arg, g_latest_file ? g_latest_file : "", 0);
    break;
  }
  }
}

}  // namespace

void cxx_expr_append(std::string& out, const std::string& piece)
{
  if (!out.empty() && !piece.empty() && fuses(out.back(), piece.front()))
    out += ' ';
  out += piece;
}

const char* cxx_expr_binary_spelling(int op)
{
  switch (op) {
  case CXX_BOP_ADD: return "+";
  case CXX_BOP_SUB: return "-";
  case CXX_BOP_MUL: return "*";
  case CXX_BOP_DIV: return "/";
  case CXX_BOP_MOD: return "%";
  case CXX_BOP_LT: return "<";
  case CXX_BOP_GT: return ">";
  case CXX_BOP_LE: return "<=";
  case CXX_BOP_GE: return ">=";
  case CXX_BOP_NE: return "!=";
  case CXX_BOP_EQ: return "==";
  case CXX_BOP_ANDAND: return "&&";
  case CXX_BOP_OROR: return "||";
  case CXX_BOP_OR: return "|";
  case CXX_BOP_AND: return "&";
  case CXX_BOP_XOR: return "^";
  case CXX_BOP_CONCAT: return g_concat_as_comma ? "," : "+";
  case CXX_BOP_SHL: return "<<";
  case CXX_BOP_SHR: return ">>";
  default: return "";
  }
}

std::string cxx_expr_text(const CxxExprNode* tree)
{
  std::string out;
  print(tree, out);
  return out;
}

void cxx_expr_to_text(const CxxExprNode* tree, std::string& out, const char*, int,
                      AnaMessageCallback callback)
{
  cxx_set_message_callback(callback);
  out.clear();
  print(tree, out);
}

void cxx_expr_rewrite_text(std::string& text, const char* class_name, const char* file, int line)
{
  g_concat_as_comma = 1;
  const std::string input = text;
  CxxExprNode* tree = cxx_parse_expression(input.c_str(), class_name, file, line,
                                           cxx_message_callback());
  text = cxx_expr_text(tree);
  g_concat_as_comma = 0;
  cxx_expr_free(&tree);
}

int cxx_expr_list_element(int index, const CxxExprNode* tree, std::string& out, const char* file,
                          int line)
{
  if (!tree)
    return 1;
  if (tree->kind != CXX_EXPR_LIST) {
    out = cxx_expr_text(tree);
    return 1;
  }
  if (index >= 0 && index < tree->count) {
    out = cxx_expr_text(tree->elements[index]);
    return 1;
  }
  const QString arg = QString::fromStdString(cxx_expr_text(tree));
  cxx_emit_message(2, "ELEMENTLS", &arg, file ? file : "", line);
  return 0;
}

void cxx_expr_quiet_message(unsigned int, const char*, const QString*, const char*, int) {}
