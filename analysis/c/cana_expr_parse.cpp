// Test-value parser: entry points, the grammar actions, and the folding of
// operators whose operands are constants.
#include <string>

#include "analysis/c/cana_expr_grammar.h"
#include "cana_expr_parser.hpp"

namespace {

CanaExprParse*& current_parse() {
  static CanaExprParse* parse = nullptr;
  return parse;
}

bool& range_mode() {
  static bool on = false;
  return on;
}

const char*& expression_owner() {
  static const char* owner = nullptr;
  return owner;
}

void warn(const char* code, const char* argument = "") {
  CanaExprParse& s = cana_expr_state();
  cana_emit_message(3, code, argument, s.file, s.line);
}

bool is_int(const CanaExprNode* n) { return n && n->kind == CANA_EXPR_INT; }
bool is_float(const CanaExprNode* n) { return n && n->kind == CANA_EXPR_FLOAT; }
bool is_zero(const Pint& v) { return v == pint_const[0]; }
bool is_negative(const Pint& v) { return (v.b[0] & 0x80) != 0; }

CanaExprNode* truth(bool value) {
  return cana_expr_int(pint_const[value ? 1 : 0], -cana_settings().intSize, 0, 0);
}

Pint magnitude(const Pint& v) {
  if (!is_negative(v)) return v;
  Pint m;
  pint_sub(m, pint_const[0], v);
  return m;
}

// Quotient and remainder as C computes them: the quotient truncated toward
// zero, the remainder with the sign of the dividend.
void c_divide(const Pint& a, const Pint& b, Pint& quotient, Pint& remainder) {
  Pint q, r;
  pint_divmod(q, magnitude(a), magnitude(b), r);
  if (is_negative(a) != is_negative(b)) pint_sub(q, pint_const[0], q);
  if (is_negative(a)) pint_sub(r, pint_const[0], r);
  quotient = q;
  remainder = r;
}

// The typing of an operand for the parser's own use: the types it makes
// are released again at once.
template <typename Use>
auto with_type(CanaExprNode* node, Use use) {
  CanaExprParse& s = cana_expr_state();
  int mark = cana_defer_size(1);
  CanaTypeDesc* t = cana_expression_type(node, s.file, s.line, expression_owner(), cxx_message_callback());
  auto result = use(t);
  cana_defer_release_to(1, mark, cana_current_table());
  return result;
}

// Whether an operand of "+" is a character string. An operator node is one
// exactly when it is a concatenation, which its operator tells without
// typing it again: long sums stay linear and report each name once.
bool is_char_string(CanaExprNode* n) {
  if (n->kind == CANA_EXPR_BINARY) return n->op == CANA_OP_CONCAT;
  return with_type(n, [](CanaTypeDesc* t) { return cana_type_is_char_string(t) != 0; });
}

int byte_size(CanaTypeDesc* t) {
  t = cana_type_resolve(t);
  if (!t || t->kind != CANA_INTEGRAL) return -1;
  int w = t->intData()->signedSize;
  return ((w < 0 ? -w : w) + 7) / 8;
}

// Sets a new node's depth from its children. A tree deeper than the limit
// is cut off (the parse is then refused), so that the recursive walks over
// trees stay within the stack whatever the value.
CanaExprNode* deepen(CanaExprNode* n) {
  int d = 0;
  for (const CanaExprNode* child : {n->a, n->b, n->c})
    if (child && child->depth > d) d = child->depth;
  for (const CanaExprNode* item : n->items)
    if (item && item->depth > d) d = item->depth;
  n->depth = d + 1;
  if (n->depth <= CANA_EXPR_MAX_DEPTH) return n;
  cana_expr_state().tooDeep = true;
  cana_expr_free(&n);
  return cana_expr_new(CANA_EXPR_INVALID);
}

}  // namespace

CanaExprParse& cana_expr_state() {
  static CanaExprParse idle;
  return current_parse() ? *current_parse() : idle;
}

void cana_expr_set_range_mode(bool on) { range_mode() = on; }

void cana_expr_set_owner(const char* owner) { expression_owner() = owner && *owner ? cana_intern(owner) : nullptr; }
const char* cana_expr_owner() { return expression_owner(); }

void cana_expr_error(const char* /*message*/) {
  CanaExprParse& s = cana_expr_state();
  cana_emit_message(3, "EXPERRONE", s.textStart, s.file, s.line);
}

int cana_expr_parse() { return cana_expr_yyparse() == 0 ? 0 : 1; }

CanaExprNode* cana_parse_expression(const char* text, const char* file, int line, AnaMessageCallback callback) {
  cxx_set_message_callback(callback);
  if (!text || !*text) return nullptr;
  CanaExprParse parse;
  parse.textStart = parse.cursor = text;
  parse.file = file && *file ? cana_intern(file) : nullptr;
  parse.line = line;
  CanaExprParse* outer = current_parse();
  current_parse() = &parse;
  // Default reductions can reach the start symbol before a syntax error at
  // the end is seen: only an accepted parse has a result.
  if (cana_expr_parse() != 0 || parse.tooDeep) cana_expr_free(&parse.result);
  if (parse.tooDeep) cana_emit_message(3, "EXPERRONE", text, parse.file, parse.line);
  current_parse() = outer;
  return parse.result ? parse.result : cana_expr_new(CANA_EXPR_EMPTY);
}

void cana_normalize_value_text(std::string& text, const char* file, int line) {
  cana_set_comma_mode(true);
  CanaExprNode* tree = cana_parse_expression(text.c_str(), "", 0, cxx_message_callback());
  if (tree) {
    std::string out;
    CanaExprParse& s = cana_expr_state();
    const char* savedFile = s.file;
    int savedLine = s.line;
    s.file = file;
    s.line = line;
    cana_print_expression(tree, out);
    s.file = savedFile;
    s.line = savedLine;
    text = out;
  }
  cana_set_comma_mode(false);
  cana_expr_free(&tree);
}

int cana_initializer_count(const char* text, const char* location) {
  CanaExprNode* tree = cana_parse_expression(text, location, 0, cxx_message_callback());
  int n = -1;
  if (tree && tree->kind == CANA_EXPR_LIST) n = static_cast<int>(tree->items.size());
  else if (tree && tree->kind != CANA_EXPR_EMPTY) n = 1;
  cana_expr_free(&tree);
  return n;
}

// ---------------------------------------------------------------------------
// Folding.

CanaExprNode* cana_fold_binary(int op, const CanaExprNode* l, const CanaExprNode* r) {
  if (is_int(l) && is_int(r)) {
    const Pint& a = l->ival;
    const Pint& b = r->ival;
    Pint v;
    bool comparison = false;
    switch (op) {
      case CANA_OP_ADD: pint_add(v, a, b); break;
      case CANA_OP_SUB: pint_sub(v, a, b); break;
      case CANA_OP_MUL: pint_mul(v, a, b); break;
      case CANA_OP_DIV:
      case CANA_OP_MOD: {
        Pint q, rem;
        if (is_zero(b)) {
          pint_divmod(q, a, b, rem);
          v = pint_const[0];
        } else {
          c_divide(a, b, q, rem);
          v = op == CANA_OP_DIV ? q : rem;
        }
        break;
      }
      case CANA_OP_SHL: pint_shift_left(v, a, b); break;
      case CANA_OP_SHR: pint_shift_right(v, a, b); break;
      case CANA_OP_BITAND: pint_and(v, a, b); break;
      case CANA_OP_BITOR: pint_or(v, a, b); break;
      case CANA_OP_XOR: pint_xor(v, a, b); break;
      case CANA_OP_LT: return truth(pint_compare(a, b) < 0);
      case CANA_OP_GT: return truth(pint_compare(a, b) > 0);
      case CANA_OP_LE: return truth(pint_compare(a, b) <= 0);
      case CANA_OP_GE: return truth(pint_compare(a, b) >= 0);
      case CANA_OP_EQ: return truth(pint_compare(a, b) == 0);
      case CANA_OP_NE: return truth(pint_compare(a, b) != 0);
      case CANA_OP_AND: return truth(!is_zero(a) && !is_zero(b));
      case CANA_OP_OR: return truth(!is_zero(a) || !is_zero(b));
      default: comparison = true; break;
    }
    if (comparison) return nullptr;
    int ma = l->typeWidth < 0 ? -l->typeWidth : l->typeWidth;
    int mb = r->typeWidth < 0 ? -r->typeWidth : r->typeWidth;
    int width = ma < mb ? ma : mb;
    if (l->typeWidth < 0 || r->typeWidth < 0) width = -width;
    bool shift = op == CANA_OP_SHL || op == CANA_OP_SHR;
    int charFlag = shift ? l->charFlag : (l->charFlag && r->charFlag);
    int marker = l->longMarker > r->longMarker ? l->longMarker : r->longMarker;
    return cana_expr_int(v, width, charFlag ? 1 : 0, marker);
  }
  if ((is_float(l) || is_int(l)) && (is_float(r) || is_int(r))) {
    Pfloat a, b;
    if (is_float(l)) a = l->fval; else pfloat_from_pint(a, l->ival);
    if (is_float(r)) b = r->fval; else pfloat_from_pint(b, r->ival);
    CanaExprNode* n = nullptr;
    auto real = [&]() {
      n = cana_expr_new(CANA_EXPR_FLOAT);
      return &n->fval;
    };
    switch (op) {
      case CANA_OP_ADD: pfloat_add(*real(), a, b); return n;
      case CANA_OP_SUB: pfloat_sub(*real(), a, b); return n;
      case CANA_OP_MUL: pfloat_mul(*real(), a, b); return n;
      case CANA_OP_DIV: {
        Pfloat q = pfloat_zero;
        pfloat_div(q, a, b);
        *real() = q;
        return n;
      }
      case CANA_OP_LT: return truth(pfloat_compare(a, b) < 0);
      case CANA_OP_GT: return truth(pfloat_compare(a, b) > 0);
      case CANA_OP_LE: return truth(pfloat_compare(a, b) <= 0);
      case CANA_OP_GE: return truth(pfloat_compare(a, b) >= 0);
      case CANA_OP_EQ: return truth(pfloat_compare(a, b) == 0);
      case CANA_OP_NE: return truth(pfloat_compare(a, b) != 0);
      default: return nullptr;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Grammar actions.

void ex_result(CanaExprNode* node) {
  CanaExprParse& s = cana_expr_state();
  cana_expr_free(&s.result);
  s.result = node;
}

CanaExprNode* ex_list(CanaExprNode* element) {
  CanaExprNode* n = cana_expr_new(CANA_EXPR_LIST);
  n->items.reserve(10);
  n->items.push_back(element);
  return deepen(n);
}

CanaExprNode* ex_list_append(CanaExprNode* list, CanaExprNode* element) {
  list->items.push_back(element);
  if (element && element->depth + 1 > list->depth) return deepen(list);
  return list;
}

CanaExprNode* ex_designated(CanaExprNode* designator, CanaExprNode* end, CanaExprNode* value) {
  if (end && (!is_int(designator) || !is_int(end))) {
    cana_expr_free(&designator);
    cana_expr_free(&end);
    cana_expr_free(&value);
    return cana_expr_new(CANA_EXPR_INVALID);
  }
  CanaExprNode* n = cana_expr_new(CANA_EXPR_DESIGNATED);
  n->a = designator;
  n->b = end;
  n->c = value;
  return deepen(n);
}

CanaExprNode* ex_reject(const char* code, CanaExprNode* a, CanaExprNode* b) {
  warn(code);
  cana_expr_free(&a);
  cana_expr_free(&b);
  return cana_expr_new(CANA_EXPR_INVALID);
}

CanaExprNode* ex_bracket_range(CanaExprNode* low, CanaExprNode* high) {
  if (range_mode()) return ex_pair(CANA_EXPR_RANGE, low, high);
  warn("SYNTAXERR", "[min..max]");
  cana_expr_free(&low);
  cana_expr_free(&high);
  return cana_expr_new(CANA_EXPR_INVALID);
}

CanaExprNode* ex_conditional(CanaExprNode* condition, CanaExprNode* then, CanaExprNode* otherwise) {
  if (is_int(condition)) {
    bool pick = !is_zero(condition->ival);
    cana_expr_free(&condition);
    if (pick) {
      cana_expr_free(&otherwise);
      return then;
    }
    cana_expr_free(&then);
    return otherwise;
  }
  CanaExprNode* n = cana_expr_new(CANA_EXPR_COND);
  n->a = condition;
  n->b = then;
  n->c = otherwise;
  return deepen(n);
}

CanaExprNode* ex_binary(int op, CanaExprNode* left, CanaExprNode* right) {
  if (CanaExprNode* folded = cana_fold_binary(op, left, right)) {
    cana_expr_free(&left);
    cana_expr_free(&right);
    return folded;
  }
  if (op == CANA_OP_ADD && (is_char_string(left) || is_char_string(right))) op = CANA_OP_CONCAT;
  CanaExprNode* n = cana_expr_new(CANA_EXPR_BINARY);
  n->op = op;
  n->a = left;
  n->b = right;
  return deepen(n);
}

CanaExprNode* ex_unary_node(int op, CanaExprNode* operand) {
  CanaExprNode* n = cana_expr_new(CANA_EXPR_UNARY);
  n->op = op;
  n->a = operand;
  return deepen(n);
}

CanaExprNode* ex_unary(int op, CanaExprNode* x) {
  switch (op) {
    case CANA_OP_NEG:
      if (is_int(x)) {
        pint_sub(x->ival, pint_const[0], x->ival);
        x->charFlag = 0;
        return x;
      }
      if (is_float(x)) {
        Pfloat r;
        pfloat_sub(r, pfloat_zero, x->fval);
        x->fval = r;
        return x;
      }
      break;
    case CANA_OP_COMPL:
      if (is_int(x)) {
        pint_not(x->ival, x->ival);
        x->charFlag = 0;
        return x;
      }
      break;
    case CANA_OP_NOT:
      if (is_int(x) || is_float(x)) {
        Pint v;
        if (is_int(x)) pint_logical_not(v, x->ival);
        else pfloat_logical_not(v, x->fval);
        cana_expr_free(&x);
        return cana_expr_int(v, -cana_settings().intSize, 0, 0);
      }
      break;
    default:
      break;
  }
  return ex_unary_node(op, x);
}

CanaExprNode* ex_wrap(int kind, CanaExprNode* operand) {
  CanaExprNode* n = cana_expr_new(kind);
  n->a = operand;
  return deepen(n);
}

CanaExprNode* ex_cast(CanaExprNode* typeName, CanaExprNode* operand) {
  CanaExprNode* n = cana_expr_new(CANA_EXPR_CAST);
  n->a = typeName;
  n->b = operand;
  return deepen(n);
}

// An unfolded sizeof has the type unsigned int.
static CanaExprNode* sizeof_node(CanaExprNode* operand) {
  CanaExprNode* n = ex_unary_node(CANA_OP_SIZEOF, operand);
  n->typeWidth = cana_settings().intSize;
  return n;
}

CanaExprNode* ex_sizeof(CanaExprNode* operand) {
  int bytes = with_type(operand, [](CanaTypeDesc* t) { return byte_size(t); });
  if (bytes < 0) return sizeof_node(operand);
  cana_expr_free(&operand);
  Pint v;
  pint_from_int(v, bytes);
  return cana_expr_int(v, -cana_settings().intSize, 0, 0);
}

CanaExprNode* ex_sizeof_type(CanaExprNode* sizeofWord, CanaExprNode* typeName) {
  CanaExprParse& s = cana_expr_state();
  CanaSymbolTable* table = cana_current_table();
  const char* owner = expression_owner();
  AnaMessageCallback saved = cxx_message_callback();
  const char* savedUnit = cana_current_unit();
  cxx_reset_message_seen();
  std::string decl = std::string("__dravo_var(") + (typeName->text ? typeName->text : "") + ");";
  cana_parse_declarations(decl.c_str(), table, owner, s.file, s.line, cxx_note_message, 0);
  cxx_set_message_callback(saved);
  cana_set_current_unit(savedUnit);
  bool failed = cxx_message_seen();
  CanaLink* l = cana_lookup_symbol("__dravo_var", table, owner);
  CanaTypeDesc* paramType = nullptr;
  if (!failed && l && l->decl->type && l->decl->type->kind == CANA_FUNCTION) {
    CanaParam* p = l->decl->type->functionData()->first;
    if (p && p->decl && p->decl->type && !p->decl->name) paramType = p->decl->type;
  }
  CanaExprNode* result;
  if (!paramType) {
    cana_emit_message(0, "ERRINTERN", "sizeof", s.file, s.line);
    cana_expr_free(&typeName);
    result = sizeofWord;
  } else {
    int bytes = byte_size(paramType);
    cana_expr_free(&sizeofWord);
    if (bytes >= 0) {
      cana_expr_free(&typeName);
      Pint v;
      pint_from_int(v, bytes);
      result = cana_expr_int(v, -cana_settings().intSize, 0, 0);
    } else {
      result = sizeof_node(typeName);
    }
  }
  if (l) cana_remove_symbol("__dravo_var", table, owner);
  return result;
}

CanaExprNode* ex_pair(int kind, CanaExprNode* a, CanaExprNode* b) {
  CanaExprNode* n = cana_expr_new(kind);
  n->a = a;
  n->b = b;
  return deepen(n);
}

CanaExprNode* ex_slice(CanaExprNode* array, CanaExprNode* low, CanaExprNode* high) {
  CanaExprNode* n = ex_pair(CANA_EXPR_SLICE, array, low);
  n->c = high;
  return deepen(n);
}

CanaExprNode* ex_arguments(CanaExprNode* list, CanaExprNode* argument) {
  if (!list) list = cana_expr_new(CANA_EXPR_CALL);
  list->items.push_back(ex_wrap(CANA_EXPR_ARG, argument));
  return deepen(list);
}

CanaExprNode* ex_call(CanaExprNode* function, CanaExprNode* arguments) {
  CanaExprNode* n = arguments ? arguments : cana_expr_new(CANA_EXPR_CALL);
  n->a = function;
  return deepen(n);
}

CanaExprNode* ex_member(CanaExprNode* object, CanaExprNode* member, int arrow) {
  CanaExprNode* n = ex_pair(CANA_EXPR_MEMBER, object, member);
  n->op = arrow;
  return deepen(n);
}

CanaExprNode* ex_parenthesised(CanaExprNode* inner) {
  switch (inner->kind) {
    case CANA_EXPR_INT:
    case CANA_EXPR_FLOAT:
    case CANA_EXPR_PAREN:
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE:
    case CANA_EXPR_CALL:
    case CANA_EXPR_INVALID:
      return inner;
    default:
      return ex_wrap(CANA_EXPR_PAREN, inner);
  }
}

CanaExprNode* ex_strings(CanaExprNode* first, CanaExprNode* second) {
  if (first->kind != CANA_EXPR_STRING || second->kind != CANA_EXPR_STRING) {
    cana_expr_free(&first);
    cana_expr_free(&second);
    return cana_expr_new(CANA_EXPR_INVALID);
  }
  std::string joined = std::string(first->text ? first->text : "") + (second->text ? second->text : "");
  first->text = cana_intern(joined);
  cana_expr_free(&second);
  return first;
}
