// Expression trees of test values: construction, copy, release, their C
// text, and the helpers that measure and expand array value lists.
#include <cstdio>
#include <string>

#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_internal.h"

CanaExprNode* cana_expr_new(int kind) {
  auto* n = new CanaExprNode;
  n->kind = kind;
  return n;
}

CanaExprNode* cana_expr_int(const Pint& value, int width, int charFlag, int longMarker) {
  CanaExprNode* n = cana_expr_new(CANA_EXPR_INT);
  n->ival = value;
  n->typeWidth = width;
  n->charFlag = charFlag;
  n->longMarker = longMarker;
  return n;
}

void cana_expr_free(CanaExprNode** slot) {
  if (!slot || !*slot) return;
  // Freed with an explicit stack: long operator chains make deep trees.
  std::vector<CanaExprNode*> pending{*slot};
  *slot = nullptr;
  while (!pending.empty()) {
    CanaExprNode* n = pending.back();
    pending.pop_back();
    for (CanaExprNode* child : {n->a, n->b, n->c})
      if (child) pending.push_back(child);
    for (CanaExprNode* item : n->items)
      if (item) pending.push_back(item);
    delete n;
  }
}

CanaExprNode* cana_expr_clone(const CanaExprNode* n) {
  if (!n) return nullptr;
  auto* c = new CanaExprNode(*n);
  c->a = cana_expr_clone(n->a);
  c->b = cana_expr_clone(n->b);
  c->c = cana_expr_clone(n->c);
  for (auto& item : c->items) item = cana_expr_clone(item);
  return c;
}

// ---------------------------------------------------------------------------
// Text.

namespace {

bool& comma_mode() {
  static bool on = false;
  return on;
}

}  // namespace

const char* cana_operator_text(int op) {
  switch (op) {
    case CANA_OP_ADD: return "+";
    case CANA_OP_SUB: return "-";
    case CANA_OP_MUL: return "*";
    case CANA_OP_DIV: return "/";
    case CANA_OP_MOD: return "%";
    case CANA_OP_LT: return "<";
    case CANA_OP_GT: return ">";
    case CANA_OP_LE: return "<=";
    case CANA_OP_GE: return ">=";
    case CANA_OP_NE: return "!=";
    case CANA_OP_EQ: return "==";
    case CANA_OP_AND: return "&&";
    case CANA_OP_OR: return "||";
    case CANA_OP_BITOR: return "|";
    case CANA_OP_BITAND: return "&";
    case CANA_OP_XOR: return "^";
    case CANA_OP_CONCAT: return comma_mode() ? "," : "+";
    case CANA_OP_SHL: return "<<";
    case CANA_OP_SHR: return ">>";
    default: return "";
  }
}

namespace {

// One character of a character constant or string literal; characters
// that are not printable are written as three-digit octal escapes.
void escaped(int c, char quote, std::string& out) {
  c &= 0xFF;
  switch (c) {
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '\\': out += "\\\\"; return;
    case '\'': out += quote == '\'' ? "\\'" : "'"; return;
    case '"': out += quote == '"' ? "\\\"" : "\""; return;
    default: break;
  }
  if (c >= 32 && c < 127) {
    out += static_cast<char>(c);
    return;
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\%03o", c);
  out += buf;
}

bool is_negative_constant(const CanaExprNode* n) {
  if (!n) return false;
  if (n->kind == CANA_EXPR_INT) return (n->ival.b[0] & 0x80) != 0;
  if (n->kind == CANA_EXPR_FLOAT) return n->fval.negative != 0;
  return false;
}

// A negative constant as an operand keeps parentheses, so that "x - -1"
// is not written "x--1".
void operand(const CanaExprNode* n, std::string& out) {
  if (is_negative_constant(n)) {
    out += "(";
    cana_print_expression(n, out);
    out += ")";
  } else {
    cana_print_expression(n, out);
  }
}

}  // namespace

void cana_set_comma_mode(bool on) { comma_mode() = on; }
bool cana_comma_mode() { return comma_mode(); }

void cana_print_expression(const CanaExprNode* n, std::string& out) {
  if (!n) return;
  switch (n->kind) {
    case CANA_EXPR_INT: {
      // A character written as such only while a character can hold it.
      Pint lowest, highest;
      pint_from_int(lowest, -128);
      pint_from_int(highest, 255);
      if (n->charFlag && pint_compare(n->ival, lowest) >= 0 && pint_compare(n->ival, highest) <= 0) {
        int v = 0;
        pint_to_int(v, n->ival);
        out += "'";
        escaped(v, '\'', out);
        out += "'";
        break;
      }
      std::string digits;
      pint_image(n->ival, 1, 168, digits);
      out += digits;
      if (n->typeWidth > 0) out += "U";
      if (n->longMarker == 1) out += "L";
      if (n->longMarker == 2) out += "LL";
      break;
    }
    case CANA_EXPR_FLOAT: {
      std::string digits;
      pfloat_image(n->fval, digits, 19);
      out += digits;
      break;
    }
    case CANA_EXPR_NAME:
      out += n->text ? n->text : "";
      break;
    case CANA_EXPR_PAREN:
      out += "(";
      cana_print_expression(n->a, out);
      out += ")";
      break;
    case CANA_EXPR_INDEX:
      cana_print_expression(n->a, out);
      out += "[";
      cana_print_expression(n->b, out);
      out += "]";
      break;
    case CANA_EXPR_SLICE:
      cana_print_expression(n->a, out);
      out += "[";
      cana_print_expression(n->b, out);
      out += "..";
      cana_print_expression(n->c, out);
      out += "]";
      break;
    case CANA_EXPR_CALL:
      cana_print_expression(n->a, out);
      out += "(";
      for (size_t i = 0; i < n->items.size(); i++) {
        if (i) out += ",";
        cana_print_expression(n->items[i], out);
      }
      out += ")";
      break;
    case CANA_EXPR_MEMBER:
      cana_print_expression(n->a, out);
      out += n->op ? "->" : ".";
      cana_print_expression(n->b, out);
      break;
    case CANA_EXPR_UNARY:
      switch (n->op) {
        case CANA_OP_NEG: out += "-"; operand(n->a, out); break;
        case CANA_OP_NOT: out += "!"; operand(n->a, out); break;
        case CANA_OP_COMPL: out += "~"; operand(n->a, out); break;
        case CANA_OP_SIZEOF:
          out += "sizeof(";
          cana_print_expression(n->a, out);
          out += ")";
          break;
        default: break;
      }
      break;
    case CANA_EXPR_BINARY:
      cana_print_expression(n->a, out);
      out += cana_operator_text(n->op);
      operand(n->b, out);
      break;
    case CANA_EXPR_DESIGNATED:
      cana_print_expression(n->a, out);
      if (n->b) {
        out += "..";
        cana_print_expression(n->b, out);
      }
      out += "=>";
      cana_print_expression(n->c, out);
      break;
    case CANA_EXPR_LIST:
      out += "{";
      for (size_t i = 0; i < n->items.size(); i++) {
        if (i) out += ",";
        cana_print_expression(n->items[i], out);
      }
      out += "}";
      break;
    case CANA_EXPR_EMPTY:
    case CANA_EXPR_INVALID:
      break;
    case CANA_EXPR_COND:
      out += "(";
      cana_print_expression(n->a, out);
      out += "?";
      cana_print_expression(n->b, out);
      out += ":";
      cana_print_expression(n->c, out);
      out += ")";
      break;
    case CANA_EXPR_ADDRESS:
      out += "&";
      cana_print_expression(n->a, out);
      break;
    case CANA_EXPR_DEREF:
      out += "*";
      cana_print_expression(n->a, out);
      break;
    case CANA_EXPR_STRING:
      if (n->op) out += "L";
      out += "\"";
      for (const char* p = n->text; p && *p; p++) escaped(static_cast<unsigned char>(*p), '"', out);
      out += "\"";
      break;
    case CANA_EXPR_CAST:
      out += "(";
      cana_print_expression(n->a, out);
      out += ")";
      cana_print_expression(n->b, out);
      break;
    case CANA_EXPR_ARG:
      cana_print_expression(n->a, out);
      break;
    case CANA_EXPR_RANGE:
      out += "[";
      cana_print_expression(n->a, out);
      out += "..";
      cana_print_expression(n->b, out);
      out += "]";
      break;
    default:
      cana_emit_message(0, "ERRINTERN", "expression image search", "", 0);
      break;
  }
}

// ---------------------------------------------------------------------------
// Array value lists.

namespace {

std::string text_of(const CanaExprNode* n) {
  std::string s;
  cana_print_expression(n, s);
  return s;
}

bool int_value(const CanaExprNode* n, int& v) {
  if (!n || n->kind != CANA_EXPR_INT) return false;
  pint_to_int(v, n->ival);
  return true;
}

}  // namespace

// The word that stands for all remaining elements in the script's language.
const char* cana_others_word() {
  return cana_settings().language == 2 ? "others" : "autres";
}

int cana_list_covered_count(const CanaExprNode* list) {
  if (!list || list->kind != CANA_EXPR_LIST) return 0;
  if (list->items.empty()) return -1;
  int total = 0;
  for (const CanaExprNode* e : list->items) {
    if (!e || e->kind != CANA_EXPR_DESIGNATED) {
      total++;
      continue;
    }
    const CanaExprNode* d = e->a;
    if (d && d->kind == CANA_EXPR_NAME) return cana_same_text(d->text, cana_others_word()) ? 0 : -1;
    int lo, hi;
    if (e->b && int_value(d, lo) && int_value(e->b, hi)) {
      if (hi < lo) return -2;
      total += hi - lo + 1;
    } else {
      total++;
    }
  }
  return total;
}

int cana_dimension_bounds(const CanaExprNode* low, const CanaExprNode* high, int* lowOut, int* highOut) {
  auto value = [](const CanaExprNode* n, int& v) {
    if (!n) return false;
    if (n->kind == CANA_EXPR_INT) {
      pint_to_int(v, n->ival);
      return true;
    }
    if (n->kind == CANA_EXPR_FLOAT) {
      Pint p;
      pfloat_to_pint(p, n->fval);
      pint_to_int(v, p);
      return true;
    }
    return false;
  };
  int lo = 0, hi = 0;
  if (!value(low, lo) || !value(high, hi)) {
    *lowOut = *highOut = 0;
    return 0;
  }
  *lowOut = lo;
  *highOut = hi;
  return hi - lo + 1;
}

void cana_list_expand_text(const CanaExprNode* value, const CanaExprDimension* dim, std::string& out, int* level,
                           const char* file, int line) {
  if (!value || value->kind != CANA_EXPR_LIST) {
    out += text_of(value);
    return;
  }
  int lo = 0, hi = 0;
  int n = dim ? cana_dimension_bounds(dim->low, dim->high, &lo, &hi) : 0;
  std::string lowText = dim && dim->low ? text_of(dim->low) : "";
  const CanaExprDimension* next = dim ? dim->next : nullptr;
  int opened = 0;
  auto element_text = [&](const CanaExprNode* v) {
    std::string t;
    if (v && v->kind == CANA_EXPR_LIST) {
      ++*level;
      cana_list_expand_text(v, next, t, level, file, line);
      --*level;
    } else {
      t = text_of(v);
    }
    return t;
  };
  char buf[128];
  const size_t count = value->items.size();
  for (size_t i = 0; i < count; i++) {
    const CanaExprNode* e = value->items[i];
    bool last = i + 1 == count;
    if (!e || e->kind == CANA_EXPR_EMPTY) {
      cana_emit(3, "OMIVALTAB", text_of(value), file, line);
      if (last) out += "0";
      continue;
    }
    if (e->kind != CANA_EXPR_DESIGNATED) {
      if (last) {
        out += element_text(e);
        break;
      }
      std::snprintf(buf, sizeof buf, "(I%d == (%d", *level, static_cast<int>(i));
      out += buf + (lowText.empty() ? std::string() : "+" + lowText) + ")?" + element_text(e) + ":";
      opened++;
      continue;
    }
    const CanaExprNode* d = e->a;
    std::string valueText = element_text(e->c);
    if (d && d->kind == CANA_EXPR_NAME) {
      if (cana_same_text(d->text, cana_others_word())) {
        out += valueText;
        break;
      }
      cana_emit(3, "TABEXPINC", text_of(e), file, line);
      if (last) out += "0";
      continue;
    }
    int a, b;
    if (int_value(d, a)) {
      bool range = e->b && int_value(e->b, b);
      if (n && (a < lo || a > hi || (range && (b < lo || b > hi)))) cana_emit(3, "INDICEINC", text_of(e), file, line);
      if (last) {
        out += valueText;
        break;
      }
      if (range) std::snprintf(buf, sizeof buf, "(((I%d>=%d) && (I%d<=(%d)))?", *level, a, *level, b);
      else std::snprintf(buf, sizeof buf, "(I%d == %d?", *level, a);
      out += buf + valueText + ":";
      opened++;
      continue;
    }
    if (last) {
      out += valueText;
      break;
    }
    std::snprintf(buf, sizeof buf, "(I%d == (", *level);
    out += buf + text_of(d) + ")?" + valueText + ":";
    opened++;
  }
  out.append(static_cast<size_t>(opened), ')');
}
