// Test values against declared types: array values checked and expanded
// over the index variables, structure values rebuilt member by member,
// constant indices checked, and enumerators folded to their values.
#include <string>
#include <vector>

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"

namespace {

std::string text_of(const CanaExprNode* n) {
  std::string s;
  cana_print_expression(n, s);
  return s;
}

bool is_int(const CanaExprNode* n) { return n && n->kind == CANA_EXPR_INT; }

int int_of(const CanaExprNode* n) {
  int v = 0;
  pint_to_int(v, n->ival);
  return v;
}

bool starts_with_others(const char* name) {
  std::string_view w = cana_others_word();
  return name && std::string_view(name).substr(0, w.size()) == w;
}

void replace(CanaExprNode** slot, CanaExprNode* with) {
  cana_expr_free(slot);
  *slot = with;
}

// The value of a one-element list, processed with the next dimension.
void take_single(CanaExprNode** value, CanaExprNode* element, const CanaExprDimension* next, int* level, int word,
                 const char* file, int line, int flag) {
  CanaExprNode* copy = cana_expr_clone(element);
  ++*level;
  cana_array_initializer(&copy, next, level, word, file, line, flag);
  --*level;
  replace(value, copy);
}

}  // namespace

void cana_array_initializer(CanaExprNode** value, const CanaExprDimension* dim, int* level, int word,
                            const char* file, int line, int flag) {
  CanaExprNode* v = value ? *value : nullptr;
  if (!v || v->kind != CANA_EXPR_LIST) return;
  int lo = 0, hi = 0;
  int n = dim ? cana_dimension_bounds(dim->low, dim->high, &lo, &hi) : 0;
  const CanaExprDimension* next = dim ? dim->next : nullptr;
  size_t c = v->items.size();
  if (c == 1) {
    CanaExprNode* e = v->items[0];
    if (!e || e->kind == CANA_EXPR_EMPTY) {
      replace(value, cana_expr_new(CANA_EXPR_EMPTY));
      return;
    }
    if (e->kind != CANA_EXPR_DESIGNATED) {
      take_single(value, e, next, level, word, file, line, flag);
      return;
    }
    CanaExprNode* d = e->a;
    if (d && d->kind == CANA_EXPR_NAME) {
      if (n != 1 && !starts_with_others(d->text)) {
        cana_emit(2, "LISTEINVA", text_of(v), file, line);
        return;
      }
      take_single(value, e->c, next, level, word, file, line, flag);
      return;
    }
    if (n == 1) {
      if (is_int(d)) {
        if (int_of(d) != 0) {
          cana_emit(2, "INDICEINC", text_of(v), file, line);
          return;
        }
        take_single(value, e->c, next, level, word, file, line, flag);
        return;
      }
      bool expression = d && ((d->kind == CANA_EXPR_UNARY && d->op == CANA_OP_SIZEOF) ||
                              d->kind == CANA_EXPR_BINARY || d->kind == CANA_EXPR_COND || d->kind == CANA_EXPR_CAST);
      if (expression) {
        take_single(value, e->c, next, level, word, file, line, flag);
        return;
      }
      cana_emit(2, "INDICEINC", text_of(v), file, line);
      return;
    }
    cana_emit(3, "OMIVALTAB", text_of(v), file, line);
    take_single(value, e->c, next, level, word, file, line, flag);
    return;
  }
  if (c > 100) cana_emit(2, "NBVALINCO", text_of(v), file, line);
  if (n != 0 && static_cast<size_t>(n) < c) {
    cana_emit(2, "NBVALINCO", text_of(v), file, line);
    return;
  }
  if (n == 0 || static_cast<size_t>(n) > c) {
    int covered = cana_list_covered_count(v);
    if (covered == -2) cana_emit(3, "TABEXPINC", text_of(v), file, line);
    else if (covered != 0 && covered < n) cana_emit(3, "OMIVALTAB", text_of(v), file, line);
  }
  ++*level;
  for (CanaExprNode*& e : v->items) {
    if (!e) continue;
    CanaExprNode** slot = e->kind == CANA_EXPR_DESIGNATED ? &e->c : &e;
    cana_array_initializer(slot, next, level, word, file, line, flag);
  }
  --*level;
  std::string text;
  cana_list_expand_text(v, dim, text, level, file, line);
  replace(value, cana_parse_expression(text.c_str(), file, line, cxx_message_callback()));
}

void cana_struct_initializer(CanaExprNode** value, CanaTypeDesc* type, const char* file, int line) {
  if (!value || !*value || !type || type->kind != CANA_STRUCT || !type->data) return;
  CanaExprNode* v = *value;
  int m = type->structData()->count;
  bool isList = v->kind == CANA_EXPR_LIST;
  if (isList && static_cast<int>(v->items.size()) > m) cana_emit(2, "NBVALINCO", text_of(v), file, line);
  CanaExprNode* list = cana_expr_new(CANA_EXPR_LIST);
  for (int k = 1; k <= m; k++) {
    const CanaExprNode* applies = nullptr;
    if (!isList) {
      applies = v;
    } else {
      int position = 0;
      for (const CanaExprNode* e : v->items) {
        position++;
        if (!e || e->kind != CANA_EXPR_DESIGNATED) {
          if (position == k) {
            applies = e;
            break;
          }
          continue;
        }
        const CanaExprNode* d = e->a;
        int low, high;
        if (is_int(d)) {
          low = int_of(d);
          high = is_int(e->b) ? int_of(e->b) : low;
        } else if (d && d->kind == CANA_EXPR_NAME) {
          if (cana_same_text(d->text, cana_others_word())) low = high = k;
          else low = high = cana_member_index(type, d->text);
        } else {
          cana_emit(3, "NUMCHAINC", text_of(d), file, line);
          continue;
        }
        if (low < 1 || low > m) {
          cana_emit(3, "NUMCHAINC", std::to_string(low), file, line);
          continue;
        }
        if (high < 1 || high > m) {
          cana_emit(3, "NUMCHAINC", std::to_string(high), file, line);
          continue;
        }
        if (low <= k && k <= high) {
          applies = e->c;
          break;
        }
      }
    }
    list->items.push_back(applies ? cana_expr_clone(applies) : cana_expr_new(CANA_EXPR_EMPTY));
  }
  replace(value, list);
}

void cana_align_list_on_struct(CanaExprNode** value, CanaTypeDesc* structType, const char* file, int line) {
  cana_struct_initializer(value, structType, file, line);
}

// ---------------------------------------------------------------------------
// Index checks.

void cana_check_index(CanaExprNode* index, CanaTypeDesc* arrayType, const char* file, int line,
                      AnaMessageCallback callback) {
  if (!index || !arrayType || arrayType->kind != CANA_ARRAY) return;
  std::string indexText = text_of(index);
  CanaExprNode* parsed = cana_parse_expression(indexText.c_str(), file, line, callback);
  bool constant = is_int(parsed);
  bool negative = constant && (parsed->ival.b[0] & 0x80);
  cana_expr_free(&parsed);
  if (!constant) return;
  if (negative) {
    cana_emit(3, "INDICEINC", indexText, file, line);
    return;
  }
  auto* ad = arrayType->arrayData();
  std::string dim;
  if (ad->dimText) {
    dim = ad->dimText;
  } else if (ad->dimValue) {
    int count = cana_initializer_count(ad->dimValue, file);
    if (count < 0) return;
    dim = std::to_string(count);
  } else {
    return;
  }
  // Dimension texts may name things the analyser does not know: what they
  // leave unevaluated is no fault of the value being checked.
  std::string check = "(" + dim + ")-(" + indexText + ")";
  CanaExprNode* rest = cana_parse_expression(check.c_str(), file, line, cxx_note_message);
  cxx_set_message_callback(callback);
  if (is_int(rest) && (rest->ival.b[0] & 0x80 || rest->ival == pint_const[0]))
    cana_emit(3, "INDICEINC", indexText, file, line);
  cana_expr_free(&rest);
}

static void check_indices(CanaExprNode* n, const char* file, int line, const char* owner,
                          AnaMessageCallback callback) {
  if (!n) return;
  switch (n->kind) {
    case CANA_EXPR_PAREN:
    case CANA_EXPR_ADDRESS:
    case CANA_EXPR_DEREF:
      check_indices(n->a, file, line, owner, callback);
      break;
    case CANA_EXPR_INDEX:
    case CANA_EXPR_SLICE: {
      check_indices(n->a, file, line, owner, callback);
      CanaTypeDesc* t = cana_expression_type(n->a, file, line, owner, callback);
      cana_check_index(n->b, t, file, line, callback);
      if (n->kind == CANA_EXPR_SLICE) cana_check_index(n->c, t, file, line, callback);
      break;
    }
    case CANA_EXPR_MEMBER:
      check_indices(n->a, file, line, owner, callback);
      check_indices(n->b, file, line, owner, callback);
      break;
    case CANA_EXPR_CAST:
      check_indices(n->b, file, line, owner, callback);
      break;
    default:
      break;
  }
}

void cana_check_indices(CanaExprNode* node, const char* file, int line, const char* owner,
                        AnaMessageCallback callback) {
  int mark = cana_defer_size(1);
  cxx_set_message_callback(callback);
  check_indices(node, file, line, owner, callback);
  cana_defer_release_to(1, mark, cana_current_table());
}

// ---------------------------------------------------------------------------
// Folding with enumerators.

namespace {

// The enumerators being folded, so that enumerators defined through each
// other (or through themselves) end instead of recursing without end.
std::vector<const CanaEnumerator*>& folding() {
  static std::vector<const CanaEnumerator*> active;
  return active;
}

CanaExprNode* parse(const std::string& text, const char* file, int line) {
  return cana_parse_expression(text.c_str(), file, line, cxx_message_callback());
}

// An operand's text for re-parsing; anything but a constant or a name keeps
// parentheses so that the parse keeps the tree's grouping.
std::string operand_text(const CanaExprNode* n) {
  std::string t = text_of(n);
  if (n->kind == CANA_EXPR_INT || n->kind == CANA_EXPR_FLOAT || n->kind == CANA_EXPR_NAME ||
      n->kind == CANA_EXPR_STRING)
    return t;
  return "(" + t + ")";
}

}  // namespace

CanaExprNode* cana_fold_constant(CanaExprNode* n, const char* owner, const char* file, int line) {
  if (!n) return nullptr;
  switch (n->kind) {
    case CANA_EXPR_NAME: {
      CanaTypeDesc* enumType = nullptr;
      CanaEnumerator* e = cana_lookup_enumerator(n->text, cana_current_table(), &enumType);
      bool busy = false;
      for (const CanaEnumerator* a : folding()) busy = busy || a == e;
      if (!e || busy) return cana_expr_clone(n);
      folding().push_back(e);
      if (enumType && enumType->enumData() && !enumType->enumData()->valuesComputed)
        cana_enum_values(enumType, owner, file, line);
      std::string text;
      if (e->valueKnown) {
        int v = 0;
        Pint low = e->value;
        pint_truncate(low, 32);
        pint_sign_extend(low, 32);
        pint_to_int(v, low);
        text = std::to_string(v);
      } else {
        text = e->valueExpr ? e->valueExpr : "";
      }
      CanaExprNode* r = text.empty() ? nullptr : parse(text, file, line);
      CanaExprNode* folded = r ? cana_fold_constant(r, owner, file, line) : nullptr;
      cana_expr_free(&r);
      folding().pop_back();
      return folded;
    }
    case CANA_EXPR_INT:
    case CANA_EXPR_FLOAT:
    case CANA_EXPR_STRING:
      return cana_expr_clone(n);
    case CANA_EXPR_PAREN:
      return cana_fold_constant(n->a, owner, file, line);
    case CANA_EXPR_UNARY: {
      if (n->op == CANA_OP_ALIGNOF) return cana_expr_clone(n);
      CanaExprNode* x = cana_fold_constant(n->a, owner, file, line);
      if (!x) return nullptr;
      const char* op = n->op == CANA_OP_NEG ? "-" : n->op == CANA_OP_COMPL ? "~" : n->op == CANA_OP_NOT ? "!" : "sizeof ";
      CanaExprNode* r = parse(op + operand_text(x), file, line);
      cana_expr_free(&x);
      return r;
    }
    case CANA_EXPR_BINARY: {
      CanaExprNode* l = cana_fold_constant(n->a, owner, file, line);
      CanaExprNode* r = l ? cana_fold_constant(n->b, owner, file, line) : nullptr;
      CanaExprNode* result = nullptr;
      if (l && r) result = parse(operand_text(l) + cana_operator_text(n->op) + operand_text(r), file, line);
      cana_expr_free(&l);
      cana_expr_free(&r);
      return result;
    }
    case CANA_EXPR_COND: {
      CanaExprNode* c = cana_fold_constant(n->a, owner, file, line);
      CanaExprNode* result;
      if (is_int(c)) result = cana_fold_constant(c->ival == pint_const[0] ? n->c : n->b, owner, file, line);
      else result = cana_expr_clone(n);
      cana_expr_free(&c);
      return result;
    }
    case CANA_EXPR_CAST: {
      int mark = cana_defer_size(1);
      CanaTypeDesc* t = cana_expression_type(n, file, line, owner, cxx_message_callback());
      while (t && t->kind == CANA_TYPEDEF) t = t->data ? t->typedefData()->named : nullptr;
      CanaExprNode* x = cana_fold_constant(n->b, owner, file, line);
      CanaExprNode* result = nullptr;
      if (t && x && t->kind == CANA_INTEGRAL && x->kind == CANA_EXPR_FLOAT) {
        result = cana_expr_new(CANA_EXPR_INT);
        pfloat_to_pint(result->ival, x->fval);
        result->typeWidth = t->intData()->signedSize;
        result->charFlag = t->intData()->charFlag;
      } else if (t && x && t->kind == CANA_INTEGRAL && x->kind == CANA_EXPR_INT) {
        result = x;
        x = nullptr;
      } else if (t && x && t->kind == CANA_FLOATING && x->kind == CANA_EXPR_INT) {
        result = cana_expr_new(CANA_EXPR_FLOAT);
        pfloat_from_pint(result->fval, x->ival);
      } else if (t && x && t->kind == CANA_FLOATING && x->kind == CANA_EXPR_FLOAT) {
        result = x;
        x = nullptr;
      } else {
        result = cana_expr_clone(n);
      }
      cana_expr_free(&x);
      cana_defer_release_to(1, mark, cana_current_table());
      return result;
    }
    default:
      return nullptr;
  }
}

void cana_enum_values(CanaTypeDesc* type, const char* owner, const char* location, int line) {
  if (!type || type->kind != CANA_ENUM || !type->enumData()) return;
  CanaEnumData* ed = type->enumData();
  Pint running;
  pint_sub(running, pint_const[0], pint_const[1]);
  const char* pending = nullptr;
  ed->valuesComputed = 1;
  for (CanaEnumerator* e = ed->first; e; e = e->next) {
    if (e->valueExpr) {
      CanaExprNode* tree = cana_parse_expression(e->valueExpr, location, line, cxx_message_callback());
      CanaExprNode* folded = cana_fold_constant(tree, owner, location, line);
      if (is_int(folded)) {
        e->value = folded->ival;
        e->valueKnown = 1;
        running = e->value;
        pending = nullptr;
      } else {
        e->valueKnown = 0;
        pending = e->valueExpr;
      }
      cana_expr_free(&tree);
      cana_expr_free(&folded);
    } else if (pending) {
      e->valueExpr = cana_intern(std::string(pending) + "+1");
      e->valueKnown = 0;
      pending = e->valueExpr;
    } else {
      pint_add(running, running, pint_const[1]);
      e->value = running;
      e->valueKnown = 1;
    }
  }
}

void cana_check_initializer(CanaExprNode** value, CanaTypeDesc* type, const char* file, int line) {
  CanaTypeDesc* t = cana_type_resolve(type);
  if (!t || !value || !*value) return;
  if (t->kind == CANA_STRUCT) {
    cana_struct_initializer(value, t, file, line);
    return;
  }
  if (t->kind != CANA_ARRAY) return;
  std::vector<CanaExprDimension> dims;
  for (CanaTypeDesc* a = t; a && a->kind == CANA_ARRAY; a = cana_type_resolve(a->arrayData()->element)) {
    int count = -1;
    if (a->arrayData()->dimText) {
      AnaMessageCallback callback = cxx_message_callback();
      CanaExprNode* n = cana_parse_expression(a->arrayData()->dimText, file, line, cxx_note_message);
      cxx_set_message_callback(callback);
      if (is_int(n)) count = int_of(n);
      cana_expr_free(&n);
    } else if (a->arrayData()->dimValue) {
      count = cana_initializer_count(a->arrayData()->dimValue, file);
    }
    CanaExprDimension d{nullptr, nullptr, nullptr};
    if (count > 0) {
      d.low = cana_expr_new(CANA_EXPR_INT);
      d.high = cana_expr_new(CANA_EXPR_INT);
      pint_from_int(d.low->ival, 0);
      pint_from_int(d.high->ival, count - 1);
    }
    dims.push_back(d);
  }
  for (size_t i = 0; i + 1 < dims.size(); i++) dims[i].next = &dims[i + 1];
  // The dimension parses above report nothing; the value's checks report
  // through the callback the caller installed.
  int level = 1;
  cana_array_initializer(value, &dims[0], &level, 0, file, line, 0);
  for (CanaExprDimension& d : dims) {
    cana_expr_free(&d.low);
    cana_expr_free(&d.high);
  }
}
