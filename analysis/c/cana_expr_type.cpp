// Typing of test-value expressions against the symbol table, with the
// typing errors of a value reported as warnings and each name's
// declaration recorded in its node.
#include <string>

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"

namespace {

struct Where {
  const char* file;
  int line;
  const char* owner;
};

// Types made by the typing; their users release deferred list 1.
CanaTypeDesc* made(CanaTypeDesc* t) {
  cana_defer_push(t, 1);
  return t;
}

CanaTypeDesc* unrecorded_integral(int signedSize, int charFlag) {
  return cana_type_new(CANA_INTEGRAL, cana_int_data_new(nullptr, signedSize, charFlag));
}

CanaTypeDesc* integral(int signedSize, int charFlag) { return made(unrecorded_integral(signedSize, charFlag)); }

CanaTypeDesc* int_type() { return integral(-cana_settings().intSize, 0); }

CanaTypeDesc* floating_type() { return made(cana_type_new(CANA_FLOATING, cana_float_data_new(nullptr))); }

// A new pointer owns what it points to: only the pointer is recorded.
CanaTypeDesc* pointer_to(CanaTypeDesc* t) { return made(cana_type_new(CANA_POINTER, cana_pointer_box_new(t))); }

// The type of every brace list: one shared struct with no tag and no member.
CanaTypeDesc* brace_list_type() {
  static CanaStructData data{nullptr, 0, nullptr, nullptr, 0};
  static CanaTypeDesc type{CANA_STRUCT, -1, 6, 0, &data, nullptr};
  return &type;
}

CanaTypeDesc* follow(CanaTypeDesc* t) { return cana_type_resolve(t); }

std::string text_of(const CanaExprNode* n) {
  std::string s;
  cana_print_expression(n, s);
  return s;
}

void warn(const char* code, const std::string& argument, const Where& w) {
  cana_emit(3, code, argument, w.file, w.line);
}

void take_resolution(CanaExprNode* to, const CanaExprNode* from) {
  if (!from) return;
  to->link = from->link;
  to->member = from->member;
}

bool is_kind(const CanaTypeDesc* t, int kind) { return t && t->kind == kind; }

int magnitude(int size) { return size < 0 ? -size : size; }

// The integral type of an arithmetic or bitwise result: the larger size
// (the right one on equal magnitudes), a character only when both are.
CanaTypeDesc* wider(CanaTypeDesc* a, CanaTypeDesc* b) {
  int sa = a->intData()->signedSize, sb = b->intData()->signedSize;
  int size = magnitude(sa) > magnitude(sb) ? sa : sb;
  return integral(size, a->intData()->charFlag && b->intData()->charFlag);
}

CanaTypeDesc* type_of(CanaExprNode* n, CanaTypeDesc* context, const Where& w);

CanaTypeDesc* identifier(CanaExprNode* n, CanaTypeDesc* context, const Where& w) {
  const char* name = n->text;
  if (!context) {
    CanaLink* l = cana_lookup_symbol(name, cana_current_table(), w.owner);
    if (l) {
      n->link = l;
      return l->decl->type ? l->decl->type : int_type();
    }
    CanaTypeDesc* enumType = nullptr;
    if (cana_lookup_enumerator(name, cana_current_table(), &enumType)) return int_type();
    warn("IDENTIINC", name ? name : "", w);
    return nullptr;
  }
  CanaTypeDesc* s = follow(context);
  if (!s || (s->kind != CANA_STRUCT && s->kind != CANA_UNION) || !s->data) return nullptr;
  for (CanaMember* m = s->structData()->first; m; m = m->next)
    if (m->decl && cana_same_text(m->decl->name, name)) {
      n->member = m;
      return m->decl->type ? m->decl->type : int_type();
    }
  warn("CHAMPINCO", name ? name : "", w);
  return nullptr;
}

CanaTypeDesc* member_selection(CanaExprNode* n, const Where& w) {
  CanaTypeDesc* t = follow(type_of(n->a, nullptr, w));
  if (!t) return nullptr;
  CanaTypeDesc* r = nullptr;
  if (t->kind == CANA_STRUCT || t->kind == CANA_UNION) {
    if (n->op) {
      warn("NOPOSTRUC", text_of(n), w);
      return nullptr;
    }
    r = type_of(n->b, t, w);
  } else if (t->kind == CANA_POINTER) {
    CanaTypeDesc* p = follow(t->box() ? t->box()->pointee : nullptr);
    if (!p || (p->kind != CANA_STRUCT && p->kind != CANA_UNION) || !n->op) {
      warn("POINSTRUC", text_of(n), w);
      return nullptr;
    }
    r = type_of(n->b, p, w);
  } else {
    warn("INVCHASTR", text_of(n), w);
    return nullptr;
  }
  take_resolution(n, n->b);
  return r;
}

CanaTypeDesc* unary(CanaExprNode* n, CanaTypeDesc* context, const Where& w) {
  if (n->op == CANA_OP_SIZEOF) return integral(n->typeWidth, n->charFlag);
  if (n->op != CANA_OP_NEG && n->op != CANA_OP_NOT && n->op != CANA_OP_COMPL) {
    cana_emit_message(0, "ERRINTERN", "expression syntax analysis", w.file, w.line);
    return nullptr;
  }
  CanaTypeDesc* t = follow(type_of(n->a, context, w));
  if (!t) return nullptr;
  switch (n->op) {
    case CANA_OP_NEG:
      if (t->kind != CANA_INTEGRAL && t->kind != CANA_FLOATING) warn("OPERARITH", " \"-\" ", w);
      return t;
    case CANA_OP_NOT:
      if (t->kind != CANA_INTEGRAL && t->kind != CANA_FLOATING && t->kind != CANA_ENUM && t->kind != CANA_POINTER)
        warn("OPERSCALA", "\"!\"", w);
      return int_type();
    default:
      if (t->kind != CANA_INTEGRAL) warn("OPERENTIE", "\"~\"", w);
      return t;
  }
}

CanaTypeDesc* binary(CanaExprNode* n, CanaTypeDesc* context, const Where& w) {
  switch (n->op) {
    case CANA_OP_ADD:
    case CANA_OP_SUB:
    case CANA_OP_MUL: {
      CanaTypeDesc* a = follow(type_of(n->a, context, w));
      CanaTypeDesc* b = follow(type_of(n->b, context, w));
      if (is_kind(a, CANA_INTEGRAL) && is_kind(b, CANA_INTEGRAL)) return wider(a, b);
      return floating_type();
    }
    case CANA_OP_DIV:
      type_of(n->a, context, w);
      type_of(n->b, context, w);
      return floating_type();
    case CANA_OP_MOD: case CANA_OP_LT: case CANA_OP_GT: case CANA_OP_LE: case CANA_OP_GE: case CANA_OP_NE:
    case CANA_OP_EQ: case CANA_OP_AND: case CANA_OP_OR: case CANA_OP_SHL: case CANA_OP_SHR:
      type_of(n->a, context, w);
      type_of(n->b, context, w);
      return int_type();
    case CANA_OP_BITOR:
    case CANA_OP_BITAND:
    case CANA_OP_XOR: {
      CanaTypeDesc* a = follow(type_of(n->a, context, w));
      CanaTypeDesc* b = follow(type_of(n->b, context, w));
      if (a && a->kind != CANA_INTEGRAL) {
        warn("NONFONCTI", text_of(n->a), w);
        return nullptr;
      }
      if (b && b->kind != CANA_INTEGRAL) {
        warn("NONFONCTI", text_of(n->b), w);
        return nullptr;
      }
      if (a && b) return wider(a, b);
      CanaTypeDesc* one = a ? a : b;
      return one ? integral(one->intData()->signedSize, one->intData()->charFlag) : int_type();
    }
    case CANA_OP_CONCAT: {
      // Two wide literals make a wide string; anything else a char string.
      bool wide = n->a && n->b && n->a->kind == CANA_EXPR_STRING && n->b->kind == CANA_EXPR_STRING && n->a->op &&
                  n->b->op;
      const CanaSettings& cfg = cana_settings();
      return pointer_to(wide ? unrecorded_integral(-cfg.intSize, 0) : unrecorded_integral(-cfg.charSize, 1));
    }
    default:
      return nullptr;
  }
}

CanaTypeDesc* cast(CanaExprNode* n, const Where& w) {
  CanaSymbolTable* table = cana_current_table();
  AnaMessageCallback saved = cxx_message_callback();
  const char* savedUnit = cana_current_unit();
  cxx_reset_message_seen();
  std::string decl = "__dravo_var(" + text_of(n->a) + ");";
  cana_parse_declarations(decl.c_str(), table, w.owner, "", 0, cxx_note_message, 0);
  cxx_set_message_callback(saved);
  cana_set_current_unit(savedUnit);
  bool failed = cxx_message_seen();
  CanaLink* l = cana_lookup_symbol("__dravo_var", table, w.owner);
  CanaTypeDesc* result = nullptr;
  if (!failed && l && l->decl->type && l->decl->type->kind == CANA_FUNCTION) {
    CanaParam* p = l->decl->type->functionData()->first;
    if (p && p->decl && p->decl->type && !p->decl->name)
      result = made(cana_type_clone(nullptr, p->decl->type, table, false, nullptr, nullptr));
  }
  if (l) cana_remove_symbol("__dravo_var", table, w.owner);
  return result;
}

CanaTypeDesc* type_of(CanaExprNode* n, CanaTypeDesc* context, const Where& w) {
  if (!n) return nullptr;
  n->link = nullptr;
  n->member = nullptr;
  switch (n->kind) {
    case CANA_EXPR_INT:
      return integral(n->typeWidth, n->charFlag);
    case CANA_EXPR_FLOAT:
      return floating_type();
    case CANA_EXPR_NAME:
      return identifier(n, context, w);
    case CANA_EXPR_PAREN:
      return type_of(n->a, context, w);
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE: {
      CanaTypeDesc* t = follow(type_of(n->a, context, w));
      take_resolution(n, n->a);
      if (!t) return nullptr;
      if (t->kind == CANA_ARRAY) return t->arrayData()->element ? t->arrayData()->element : int_type();
      if (t->kind == CANA_POINTER) return t->box()->pointee ? t->box()->pointee : int_type();
      warn("NONTABLEA", text_of(n->a), w);
      return nullptr;
    }
    case CANA_EXPR_CALL: {
      AnaMessageCallback saved = cxx_message_callback();
      cxx_set_message_callback(cxx_note_message);
      CanaTypeDesc* t = type_of(n->a, context, w);
      cxx_set_message_callback(saved);
      take_resolution(n, n->a);
      t = follow(t);
      if (t && t->kind == CANA_POINTER) t = follow(t->box()->pointee);
      if (!t) return int_type();
      if (t->kind == CANA_FUNCTION) return t->functionData()->ret ? t->functionData()->ret : int_type();
      warn("NONFONCTI", text_of(n->a), w);
      return nullptr;
    }
    case CANA_EXPR_MEMBER:
      return member_selection(n, w);
    case CANA_EXPR_UNARY:
      return unary(n, context, w);
    case CANA_EXPR_BINARY:
      return binary(n, context, w);
    case CANA_EXPR_DESIGNATED: {
      CanaTypeDesc* t = type_of(n->c, context, w);
      take_resolution(n, n->c);
      return t;
    }
    case CANA_EXPR_LIST:
      return brace_list_type();
    case CANA_EXPR_EMPTY:
    case CANA_EXPR_INVALID:
      return nullptr;
    case CANA_EXPR_COND: {
      CanaTypeDesc* a = follow(type_of(n->b, context, w));
      CanaTypeDesc* b = follow(type_of(n->c, context, w));
      if (a && b && cana_type_compare(a, b) == 2) warn("TYPESDIFF", "", w);
      return a;
    }
    case CANA_EXPR_ADDRESS: {
      CanaTypeDesc* t = follow(type_of(n->a, context, w));
      if (!t) return nullptr;
      return pointer_to(cana_type_clone(nullptr, t, cana_current_table(), false, nullptr, nullptr));
    }
    case CANA_EXPR_DEREF: {
      CanaTypeDesc* t = follow(type_of(n->a, context, w));
      if (!t) return nullptr;
      if (t->kind == CANA_POINTER) return t->box()->pointee ? t->box()->pointee : int_type();
      warn("NONPOINTE", text_of(n->a), w);
      return nullptr;
    }
    case CANA_EXPR_STRING: {
      const CanaSettings& cfg = cana_settings();
      return pointer_to(n->op ? unrecorded_integral(-cfg.intSize, 0) : unrecorded_integral(-cfg.charSize, 1));
    }
    case CANA_EXPR_CAST:
      return cast(n, w);
    case CANA_EXPR_ARG: {
      CanaTypeDesc* t = type_of(n->a, context, w);
      take_resolution(n, n->a);
      return t;
    }
    case CANA_EXPR_RANGE: {
      CanaTypeDesc* t = nullptr;
      if (n->a) t = type_of(n->a, context, w);
      if (n->b) t = type_of(n->b, context, w);
      return t;
    }
    default:
      cana_emit_message(0, "ERRINTERN", "expression type search", w.file, w.line);
      return nullptr;
  }
}

}  // namespace

CanaTypeDesc* cana_type_of_expr(CanaExprNode* node, CanaTypeDesc* structContext, const char* file, int line,
                                const char* owner) {
  return type_of(node, structContext, Where{file, line, owner});
}

CanaTypeDesc* cana_expression_type(CanaExprNode* node, const char* file, int line, const char* owner,
                                   AnaMessageCallback callback) {
  cxx_set_message_callback(callback);
  return type_of(node, nullptr, Where{file, line, owner});
}
