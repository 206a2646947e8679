// The actions of the expression grammar: tree building, folding of
// constant operations, refusal of the constructs a test must not execute,
// and the texts of type ids.
#include "analysis/cxx/cxxexpr_actions.h"
#include "analysis/cxx/cmodif.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtpl.h"
#include "foundation/ribbon.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace {

CxxExprNode empty_node()
{
  return cxx_expr_node(CXX_EXPR_EMPTY);
}

CxxExprNode invalid_node()
{
  return cxx_expr_node(CXX_EXPR_INVALID);
}

// Takes the value out of a stack slot (the slot keeps nothing to free).
CxxExprNode take(CxxExprNode& v)
{
  CxxExprNode r = v;
  v = empty_node();
  return r;
}

CxxExprNode* heap(CxxExprNode& v)
{
  return cxx_expr_heap(take(v));
}

// A text node; a template id used where a text is expected becomes the
// text node of its name.
bool is_text(CxxExprNode& v)
{
  if (v.kind == CXX_EXPR_TEMPLATE_ID && v.name_node && v.name_node->kind == CXX_EXPR_NAME) {
    CxxExprNode* inner = v.name_node;
    v = *inner;
    delete inner;
  }
  return v.kind == CXX_EXPR_NAME && v.name;
}

bool is_number(const CxxExprNode& v)
{
  return v.kind == CXX_EXPR_INT || v.kind == CXX_EXPR_FLOAT;
}

void warn(const char* code, const QString& arg = QString())
{
  cxx_emit_message(3, code, &arg, cxx_context_file(), cxx_context_line());
}

CxxExprNode text_node(const std::string& text)
{
  return cea_text(text.c_str());
}

// The type a type-id text names (freed again), or false with the syntax error.
bool names_type(CxxExprNode& v)
{
  if (!is_text(v)) {
    cxx_expr_syntax_error("");
    return false;
  }
  CxxSymbolTable* table = cxx_symtab_current();
  CxxTypeDesc* t = cxx_type_from_text(v.name, table, cxx_context_file(), cxx_context_line());
  if (!t) {
    cxx_expr_syntax_error("");
    return false;
  }
  // Released with the other types the typing computes.
  cxx_defer_push(t, 1);
  return true;
}

// The byte size of an integral type (through typedefs) as an int
// constant, or false for another type.
bool integral_size(CxxTypeDesc* t, CxxExprNode* out)
{
  t = cxx_expr_through_typedefs(t);
  if (!t || t->kind != CXX_INTEGRAL || !t->data)
    return false;
  const int bits = t->int_data()->signed_size < 0 ? -t->int_data()->signed_size
                                                  : t->int_data()->signed_size;
  *out = cxx_int_constant_small((bits + 7) / 8);
  return true;
}

// Whether an operand of "+" is a character string. A sum already built
// says it by its operator, so that a long chain of sums is not typed again
// and again.
bool is_char_string(CxxExprNode& v)
{
  if (v.kind == CXX_EXPR_BINARY && (v.op == CXX_BOP_ADD || v.op == CXX_BOP_CONCAT))
    return v.op == CXX_BOP_CONCAT;
  const CxxScopeRef scope = cxx_expr_class_scope(cxx_expr_latest_class());
  const AnaMessageCallback kept = cxx_set_message_callback(cxx_expr_quiet_message);
  CxxTypeDesc* t = cxx_expr_type_in(&v, nullptr, cxx_context_file(), cxx_context_line(), &scope);
  cxx_set_message_callback(kept);
  return t && cxx_type_is_char_string(t);
}

}  // namespace

void cea_release(CxxExprNode& v)
{
  cxx_expr_free_operands(v);
  v = empty_node();
}

void cea_accept_empty()
{
  if (CxxExprNode* top = cxx_expr_result_top())
    *top = empty_node();
}

void cea_accept(CxxExprNode& v)
{
  if (CxxExprNode* top = cxx_expr_result_top()) {
    cxx_expr_free_operands(*top);
    *top = take(v);
  } else {
    cea_release(v);
  }
}

CxxExprNode cea_text(const char* text)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_NAME);
  n.name = strid_get(text);
  return n;
}

// --- Value lists. ---

CxxExprNode cea_list_first(CxxExprNode& item)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_LIST);
  n.count = 1;
  n.elements = new CxxExprNode*[1];
  n.elements[0] = heap(item);
  return n;
}

CxxExprNode cea_list_append(CxxExprNode& list, CxxExprNode& item)
{
  CxxExprNode n = take(list);
  // The array doubles whenever the count reaches a power of two.
  if ((n.count & (n.count - 1)) == 0) {
    CxxExprNode** grown = new CxxExprNode*[static_cast<size_t>(n.count) * 2];
    for (int i = 0; i < n.count; ++i)
      grown[i] = n.elements[i];
    delete[] n.elements;
    n.elements = grown;
  }
  n.elements[n.count++] = heap(item);
  return n;
}

CxxExprNode cea_assoc(CxxExprNode& low, CxxExprNode* high, CxxExprNode& value)
{
  if (high && !(low.kind == CXX_EXPR_INT && high->kind == CXX_EXPR_INT)) {
    // A range of other bounds keeps only its low bound.
    cea_release(*high);
    cea_release(value);
    return take(low);
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_ASSOC);
  n.low = heap(low);
  n.high = high ? heap(*high) : nullptr;
  n.value_node = heap(value);
  return n;
}

CxxExprNode cea_refuse(const char* code, CxxExprNode& a, CxxExprNode* b)
{
  cea_release(a);
  if (b)
    cea_release(*b);
  warn(code);
  return invalid_node();
}

CxxExprNode cea_refuse_range(CxxExprNode& a, CxxExprNode* b)
{
  cea_release(a);
  if (b)
    cea_release(*b);
  warn("SYNTAXERR", QCoreApplication::translate("Warning Parameter", "[min..max]",
                                                "Range example, used as 'SYNTAXERR' warning message parameter"));
  return invalid_node();
}

// --- Operators. ---

CxxExprNode cea_conditional(CxxExprNode& c, CxxExprNode& t, CxxExprNode& f)
{
  if (!cxx_expr_keeps_operations() && c.kind == CXX_EXPR_INT) {
    const bool nonzero = !(c.value == pint_const[0]);
    cea_release(c);
    if (nonzero) {
      cea_release(f);
      return take(t);
    }
    cea_release(t);
    return take(f);
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_COND);
  n.condition = heap(c);
  n.if_true = heap(t);
  n.if_false = heap(f);
  return n;
}

CxxExprNode cea_binary(int op, CxxExprNode& l, CxxExprNode& r)
{
  CxxExprNode folded;
  if (!cxx_expr_keeps_operations() && is_number(l) && is_number(r) &&
      cxx_fold_binary(op, l, r, &folded))
    return folded;
  if (op == CXX_BOP_ADD) {
    // A "+" with a character string on either side joins strings.
    if (is_char_string(l) || is_char_string(r))
      op = CXX_BOP_CONCAT;
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_BINARY);
  n.op = op;
  n.left = heap(l);
  n.right = heap(r);
  return n;
}

CxxExprNode cea_unary(int op, CxxExprNode& operand)
{
  CxxExprNode folded;
  if (!cxx_expr_keeps_operations() && cxx_fold_unary(op, operand, &folded))
    return folded;
  CxxExprNode n = cxx_expr_node(CXX_EXPR_UNARY);
  n.op = op;
  n.operand = heap(operand);
  return n;
}

CxxExprNode cea_member_pointer(CxxExprNode& object, CxxExprNode& member, int arrow)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_MEMBER_POINTER);
  n.object = heap(object);
  n.member = heap(member);
  n.arrow = arrow;
  return n;
}

CxxExprNode cea_cast(CxxExprNode& type, CxxExprNode& operand)
{
  if (!names_type(type)) {
    cea_release(type);
    cea_release(operand);
    return invalid_node();
  }
  // The operand of a functional cast may be any expression: it keeps
  // parentheses so that the cast prints as one.
  if (operand.kind == CXX_EXPR_BINARY || operand.kind == CXX_EXPR_MEMBER_POINTER) {
    CxxExprNode p = cxx_expr_node(CXX_EXPR_PAREN);
    p.operand = heap(operand);
    operand = p;
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_CAST);
  n.type = heap(type);
  n.operand = heap(operand);
  return n;
}

CxxExprNode cea_wrap(int kind, CxxExprNode& operand)
{
  CxxExprNode n = cxx_expr_node(kind);
  if (kind == CXX_EXPR_GLOBAL)
    n.member = heap(operand);
  else
    n.operand = heap(operand);
  return n;
}

CxxExprNode cea_sizeof_expr(CxxExprNode& operand)
{
  // The printer writes the parentheses of sizeof itself.
  if (operand.kind == CXX_EXPR_PAREN && operand.operand) {
    CxxExprNode* inner = operand.operand;
    operand = *inner;
    delete inner;
  }
  CxxTypeDesc* t = nullptr;
  if (!cxx_expr_keeps_operations())
    t = cxx_expression_type(&operand, cxx_context_file(), cxx_context_line(),
                            cxx_expr_latest_class(), cxx_message_callback());
  CxxExprNode folded;
  if (t && integral_size(t, &folded)) {
    cea_release(operand);
    return folded;
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_UNARY);
  n.op = CXX_UOP_SIZEOF;
  n.operand = heap(operand);
  return n;
}

CxxExprNode cea_sizeof_type(CxxExprNode& type)
{
  if (!is_text(type)) {
    cxx_expr_syntax_error("");
    cea_release(type);
    return invalid_node();
  }
  CxxSymbolTable* table = cxx_symtab_current();
  CxxTypeDesc* t = cxx_type_from_text(type.name, table, cxx_context_file(), cxx_context_line());
  if (!t) {
    cxx_expr_syntax_error("");
    return invalid_node();
  }
  CxxExprNode folded;
  const bool integral = !cxx_expr_keeps_operations() && integral_size(t, &folded);
  cxx_defer_push(t, 1);
  if (integral)
    return folded;
  CxxExprNode n = cxx_expr_node(CXX_EXPR_UNARY);
  n.op = CXX_UOP_SIZEOF;
  n.operand = heap(type);
  return n;
}

CxxExprNode cea_drop2(CxxExprNode& a, CxxExprNode& b)
{
  cea_release(a);
  cea_release(b);
  return empty_node();
}

CxxExprNode cea_drop3(CxxExprNode& a, CxxExprNode& b, CxxExprNode& c)
{
  cea_release(c);
  return cea_drop2(a, b);
}

// --- Postfix forms and primaries. ---

CxxExprNode cea_index(CxxExprNode& base, CxxExprNode& index)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_INDEX);
  n.base = heap(base);
  n.index = heap(index);
  return n;
}

CxxExprNode cea_slice(CxxExprNode& base, CxxExprNode& low, CxxExprNode& high)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_SLICE);
  n.base = heap(base);
  n.low = heap(low);
  n.high = heap(high);
  return n;
}

// An argument list while it is parsed: a call node holding only the chain.
CxxExprNode cea_args_first(CxxExprNode& item)
{
  CxxExprNode list = cxx_expr_node(CXX_EXPR_CALL);
  return cea_args_append(list, item);
}

CxxExprNode cea_args_append(CxxExprNode& list, CxxExprNode& item)
{
  CxxExprNode n = take(list);
  if (item.kind == CXX_EXPR_EMPTY && n.arg_count > 0)
    return n;
  CxxExprNode* e = cxx_expr_heap(cxx_expr_node(CXX_EXPR_ELEMENT));
  e->item = heap(item);
  e->prev = n.last_arg;
  if (n.last_arg)
    n.last_arg->next = e;
  else
    n.first_arg = e;
  n.last_arg = e;
  ++n.arg_count;
  return n;
}

CxxExprNode cea_args_first_empty()
{
  CxxExprNode item = empty_node();
  return cea_args_first(item);
}

namespace {

CxxExprNode call_node(int kind, CxxExprNode& callee, CxxExprNode* args)
{
  CxxExprNode n = cxx_expr_node(kind);
  n.callee = heap(callee);
  if (args) {
    CxxExprNode list = take(*args);
    n.arg_count = list.arg_count;
    n.first_arg = list.first_arg;
    n.last_arg = list.last_arg;
  }
  return n;
}

}  // namespace

CxxExprNode cea_call(CxxExprNode& callee, CxxExprNode* args)
{
  return call_node(CXX_EXPR_CALL, callee, args);
}

CxxExprNode cea_construct(CxxExprNode& name, CxxExprNode* args)
{
  int kind = CXX_EXPR_CALL;
  if (is_text(name)) {
    const CxxScopeRef scope = cxx_expr_class_scope(cxx_expr_latest_class());
    CxxSymbolTable* table = cxx_symtab_current();
    CxxSymbolEntry* e = table ? cxx_lookup_type_name(name.name, table, &scope) : nullptr;
    CxxTypeDesc* t = e && e->decl ? cxx_expr_through_typedefs(e->decl->type) : nullptr;
    if (t && t->kind == CXX_CLASS)
      kind = CXX_EXPR_CONSTRUCT;
  }
  return call_node(kind, name, args);
}

CxxExprNode cea_member(CxxExprNode& object, CxxExprNode& member, int arrow)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_MEMBER);
  n.object = heap(object);
  n.member = heap(member);
  n.arrow = arrow;
  return n;
}

CxxExprNode cea_parenthesis(CxxExprNode& inner)
{
  switch (inner.kind) {
  case CXX_EXPR_INVALID:
  case CXX_EXPR_INT:
  case CXX_EXPR_FLOAT:
  case CXX_EXPR_PAREN:
  // A conditional prints its own parentheses.
  case CXX_EXPR_COND:
  case CXX_EXPR_CALL:
  case CXX_EXPR_INDEX:
  case CXX_EXPR_SLICE: return take(inner);
  default: break;
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_PAREN);
  n.operand = heap(inner);
  return n;
}

CxxExprNode cea_string_join(CxxExprNode& a, CxxExprNode& b)
{
  if (a.kind != CXX_EXPR_STRING || b.kind != CXX_EXPR_STRING || !a.text || !b.text) {
    cea_release(a);
    cea_release(b);
    return invalid_node();
  }
  CxxExprNode n = a;
  n.text = strid_get((std::string(a.text) + b.text).c_str());
  return n;
}

CxxExprNode cea_qualified(CxxExprNode& scope, CxxExprNode& member)
{
  CxxExprNode n = cxx_expr_node(CXX_EXPR_QUALIFIED);
  n.scope = heap(scope);
  n.member = heap(member);
  return n;
}

CxxExprNode cea_template_id(CxxExprNode& name, CxxExprNode& args)
{
  if (!is_text(name) || !is_text(args)) {
    cea_release(name);
    cea_release(args);
    cxx_expr_syntax_error("");
    return invalid_node();
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_TEMPLATE_ID);
  CxxExprNode text = text_node(std::string(name.name) + "<" + args.name + "> ");
  n.name_node = heap(text);
  return n;
}

CxxExprNode cea_typeid(CxxExprNode& text)
{
  if (!is_text(text)) {
    cea_release(text);
    return invalid_node();
  }
  return text_node(std::string("typeid(") + text.name + ")");
}

CxxExprNode cea_raw_text(const char* stop, int* lookahead, int empty_token, int for_typeid)
{
  const char* text = cxx_expr_raw_text(stop, lookahead, empty_token);
  if (!text) {
    if (for_typeid)
      return invalid_node();
    return cxx_expr_node(CXX_EXPR_NAME);
  }
  return cea_text(text);
}

// --- Texts of type ids. ---

CxxExprNode cea_as_text(CxxExprNode& v)
{
  const std::string text = cxx_expr_text(&v);
  cea_release(v);
  return text_node(text);
}

CxxExprNode cea_join(CxxExprNode& a, CxxExprNode& b)
{
  if (!is_text(a) || !is_text(b)) {
    cea_release(a);
    cea_release(b);
    return invalid_node();
  }
  // A class key and name already end with their blank.
  std::string first = a.name;
  while (!first.empty() && first.back() == ' ')
    first.pop_back();
  CxxExprNode n = cxx_expr_node(CXX_EXPR_NAME);
  n.name = cmodif_join(strid_get(first.c_str()), b.name);
  return n;
}

CxxExprNode cea_join3(CxxExprNode a, CxxExprNode& b, CxxExprNode& c)
{
  CxxExprNode first = a;
  if (b.kind == CXX_EXPR_EMPTY) {
    return cea_join(first, c);
  }
  CxxExprNode ab = cea_join(first, b);
  return cea_join(ab, c);
}

CxxExprNode cea_join_or_first(CxxExprNode& a, CxxExprNode& b)
{
  if (b.kind == CXX_EXPR_EMPTY)
    return take(a);
  if (is_text(a) && is_text(b))
    return cea_join(a, b);
  cea_release(b);
  return take(a);
}

CxxExprNode cea_join_texts(CxxExprNode& a, const char* separator, CxxExprNode& b)
{
  if (!is_text(a) || !is_text(b)) {
    cea_release(a);
    cea_release(b);
    return invalid_node();
  }
  return text_node(std::string(a.name) + separator + b.name);
}

CxxExprNode cea_operator_name(CxxExprNode& op, CxxExprNode* rest)
{
  if (!rest)
    return is_text(op) ? text_node(std::string("operator ") + op.name) : empty_node();
  std::string text = "operator ";
  if (is_text(op))
    text += op.name;
  if (is_text(*rest))
    text += rest->name;
  cea_release(op);
  cea_release(*rest);
  return text_node(text);
}

CxxExprNode cea_paren_text(CxxExprNode& inner, CxxExprNode* suffix)
{
  if (!is_text(inner) || (suffix && !is_text(*suffix))) {
    cea_release(inner);
    if (suffix)
      cea_release(*suffix);
    return invalid_node();
  }
  return text_node(std::string("(") + inner.name + ")" + (suffix ? suffix->name : ""));
}

CxxExprNode cea_wrap_text(CxxExprNode* before, const char* open, CxxExprNode& inner,
                          const char* close)
{
  std::string text = before && is_text(*before) ? before->name : "";
  text += open;
  if (is_text(inner))
    text += inner.name;
  text += close;
  return text_node(text);
}

CxxExprNode cea_function_text(CxxExprNode& params, CxxExprNode& cv)
{
  std::string text = "(";
  if (is_text(params))
    text += params.name;
  text += ")";
  if (is_text(cv))
    text += cv.name;
  return text_node(text);
}

CxxExprNode cea_member_pointer_text(CxxExprNode& name, CxxExprNode& cv)
{
  if (!is_text(name)) {
    cea_release(name);
    return invalid_node();
  }
  return text_node(std::string(name.name) + "::*" + (is_text(cv) ? cv.name : ""));
}

CxxExprNode cea_class_text(CxxExprNode& key, CxxExprNode* name, CxxExprNode base,
                           CxxExprNode* body)
{
  std::string text = is_text(key) ? key.name : "";
  if (name) {
    text += " ";
    if (is_text(*name))
      text += name->name;
    text += " ";
    cea_release(*name);
  }
  if (is_text(base))
    text += base.name;
  if (body) {
    text += "{";
    if (is_text(*body))
      text += body->name;
    text += "}";
  }
  return text_node(text);
}

CxxExprNode cea_prefix_text(const char* prefix, CxxExprNode& v)
{
  return text_node(std::string(prefix) + (is_text(v) ? v.name : ""));
}

CxxExprNode cea_enum_text(CxxExprNode* name, CxxExprNode* body)
{
  std::string text = "enum ";
  if (name) {
    if (is_text(*name))
      text += name->name;
    text += " ";
    cea_release(*name);
  }
  if (body) {
    text += "{";
    if (is_text(*body))
      text += body->name;
    text += "}";
  }
  return text_node(text);
}

CxxExprNode cea_bracketed(CxxExprNode* before, CxxExprNode& expr)
{
  std::string text = before && is_text(*before) ? before->name : "";
  text += '[';
  text += cxx_expr_text(&expr);
  text += ']';
  cea_release(expr);
  return text_node(text);
}

// --- new expressions. ---

namespace {

void take_chain(CxxExprNode& list, int* count, CxxExprNode** first, CxxExprNode** last)
{
  if (list.kind != CXX_EXPR_CALL) {
    cea_release(list);
    return;
  }
  CxxExprNode l = take(list);
  *count = l.arg_count;
  *first = l.first_arg;
  *last = l.last_arg;
}

}  // namespace

CxxExprNode cea_new_typed(CxxExprNode& keyword, CxxExprNode* placement, CxxExprNode& type,
                          CxxExprNode& init)
{
  if (!names_type(type)) {
    cea_release(keyword);
    if (placement)
      cea_release(*placement);
    cea_release(type);
    cea_release(init);
    return invalid_node();
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_NEW);
  n.keyword = heap(keyword);
  if (placement)
    take_chain(*placement, &n.placement_count, &n.first_placement, &n.last_placement);
  n.type = heap(type);
  take_chain(init, &n.init_count, &n.first_init, &n.last_init);
  return n;
}

CxxExprNode cea_new_finish(CxxExprNode& keyword, CxxExprNode* placement, CxxExprNode& node)
{
  if (node.kind != CXX_EXPR_NEW) {
    cea_release(keyword);
    if (placement)
      cea_release(*placement);
    cea_release(node);
    return empty_node();
  }
  CxxExprNode n = take(node);
  n.keyword = heap(keyword);
  if (placement)
    take_chain(*placement, &n.placement_count, &n.first_placement, &n.last_placement);
  return n;
}

CxxExprNode cea_new_type(CxxExprNode& spec, CxxExprNode& declarator, CxxExprNode& init)
{
  std::string text;
  if (is_text(spec) && declarator.kind == CXX_EXPR_EMPTY)
    text = spec.name;
  else if (is_text(spec) && is_text(declarator))
    text = cmodif_join(spec.name, declarator.name);
  CxxExprNode type = text_node(text);
  if (text.empty() || !names_type(type)) {
    if (text.empty())
      cxx_expr_syntax_error("");
    cea_release(init);
    return invalid_node();
  }
  CxxExprNode n = cxx_expr_node(CXX_EXPR_NEW);
  n.type = heap(type);
  take_chain(init, &n.init_count, &n.first_init, &n.last_init);
  return n;
}
