// Value lists of structured test variables: one value per field of a
// structure, and for an array one selector expression over the index
// variables I1, I2... that gives the value of every element.
#include "analysis/cxx/cxxexpr_internal.h"
#include "analysis/cxx/cxxscope.h"
#include "analysis/cxx/cxxtypetext.h"
#include "analysis/cxx/pp_internal.h"
#include "foundation/ribbon.h"

#include <QString>

#include <cstring>
#include <string>
#include <vector>

const char* cxx_expr_others_word()
{
  return pp.language == 0 || pp.language == 1 ? "autres" : "others";
}

namespace {

void report(unsigned severity, const char* code, const std::string& arg, const char* file, int line)
{
  const QString a = QString::fromStdString(arg);
  cxx_emit_message(severity, code, &a, file ? file : "", line);
}

bool is_int(const CxxExprNode* n)
{
  return n && n->kind == CXX_EXPR_INT;
}

int int_value(const CxxExprNode* n)
{
  int v = 0;
  pint_to_int(v, n->value);
  return v;
}

bool is_operation(const CxxExprNode* n)
{
  return n && (n->kind == CXX_EXPR_UNARY || n->kind == CXX_EXPR_BINARY ||
               n->kind == CXX_EXPR_COND || n->kind == CXX_EXPR_CAST);
}

bool is_others(const char* name)
{
  return name && std::strcmp(name, cxx_expr_others_word()) == 0;
}

bool begins_with_others(const char* name)
{
  const char* w = cxx_expr_others_word();
  return name && std::strncmp(name, w, std::strlen(w)) == 0;
}

// The integer value of a constant bound (floating ones rounded down).
bool bound_value(const CxxExprNode* n, int* out)
{
  if (!n)
    return false;
  Pint v{};
  if (n->kind == CXX_EXPR_INT)
    v = n->value;
  else if (n->kind == CXX_EXPR_FLOAT)
    pfloat_to_pint(v, n->fvalue);
  else
    return false;
  if (!pint_fits_signed(v, 31)) {
    const QString empty;
    cxx_emit_message(2, "OVERFLOW", &empty, cxx_context_file(), cxx_context_line());
    *out = 0;
    return true;
  }
  pint_to_int(*out, v);
  return true;
}

// Replaces *slot by a copy of `x` (the list in *slot is freed).
void replace_by(CxxExprNode** slot, const CxxExprNode* x)
{
  CxxExprNode* c = nullptr;
  cxx_expr_clone(&c, x);
  cxx_expr_free(slot);
  *slot = c;
}

}  // namespace

int cxx_expr_range_bounds(const CxxExprNode* low, const CxxExprNode* high, int* low_out,
                          int* high_out)
{
  int lo = 0, hi = 0;
  if (bound_value(low, &lo) && bound_value(high, &hi)) {
    *low_out = lo;
    *high_out = hi;
    return hi - lo + 1;
  }
  *low_out = *high_out = 0;
  return 0;
}

int cxx_expr_list_value_count(const CxxExprNode* tree)
{
  if (!tree || tree->kind != CXX_EXPR_LIST)
    return 0;
  if (tree->count <= 0)
    return -1;
  int total = 0;
  for (int i = 0; i < tree->count; ++i) {
    const CxxExprNode* e = tree->elements[i];
    if (!e)
      continue;
    if (e->kind != CXX_EXPR_ASSOC || !e->low) {
      ++total;
      continue;
    }
    const CxxExprNode* idx = e->low;
    if (idx->kind == CXX_EXPR_INT) {
      const int lo = int_value(idx);
      const int hi = is_int(e->high) ? int_value(e->high) : 0;
      if (hi == 0)
        total += 1;
      else if (hi < lo)
        return -2;
      else
        total += hi - lo + 1;
    } else if (idx->kind == CXX_EXPR_NAME) {
      return is_others(idx->name) ? 0 : -1;
    } else if (is_operation(idx)) {
      ++total;
    }
  }
  return total;
}

void cxx_expr_struct_values(CxxExprNode** slot, CxxTypeDesc* cls, const char* file, int line)
{
  if (!slot || !*slot || !cls || cls->kind != CXX_CLASS)
    return;
  CxxExprNode* tree = *slot;
  const int n = cxx_scalar_count(cls, 0, 1);
  const bool list = tree->kind == CXX_EXPR_LIST;
  if (list && tree->count > n)
    report(2, "NBVALINCO", cxx_expr_text(tree), file, line);
  CxxExprNode r = cxx_expr_node(CXX_EXPR_LIST);
  r.count = n;
  r.elements = new CxxExprNode*[static_cast<size_t>(n > 0 ? n : 1)]();
  for (int f = 1; f <= n; ++f) {
    CxxExprNode* value = nullptr;
    if (!list) {
      value = tree;
    } else {
      for (int pos = 0; pos < tree->count && !value; ++pos) {
        CxxExprNode* e = tree->elements[pos];
        if (!e)
          continue;
        if (e->kind != CXX_EXPR_ASSOC) {
          if (pos == f - 1)
            value = e;
          continue;
        }
        if (!e->low) {
          if (pos == f - 1)
            value = e->value_node;
          continue;
        }
        const CxxExprNode* idx = e->low;
        int lo = 0, hi = 0;
        if (idx->kind == CXX_EXPR_INT) {
          lo = int_value(idx);
          hi = is_int(e->high) ? int_value(e->high) : lo;
        } else if (idx->kind == CXX_EXPR_NAME || idx->kind == CXX_EXPR_QUALIFIED) {
          const std::string text = idx->kind == CXX_EXPR_NAME && idx->name ? idx->name : cxx_expr_text(idx);
          std::vector<char> squeezed(text.size() + 1);
          cxx_squeeze_blanks(text.c_str(), squeezed.data());
          if (idx->kind == CXX_EXPR_NAME && is_others(squeezed.data()))
            lo = hi = f;
          else
            lo = hi = cxx_member_index(cls, strid_get(squeezed.data()), 1);
        } else {
          report(3, "NUMCHAINC", cxx_expr_text(idx), file, line);
          continue;
        }
        if (lo < 1 || lo > n) {
          report(3, "NUMCHAINC", std::to_string(lo), file, line);
          continue;
        }
        if (hi < 1 || hi > n) {
          report(3, "NUMCHAINC", std::to_string(hi), file, line);
          continue;
        }
        if (lo <= f && f <= hi)
          value = e->value_node;
      }
    }
    if (!value)
      continue;
    cxx_expr_clone(&r.elements[f - 1], value);
    int counter = 0;
    std::string path;
    CxxMemberNode* m = cxx_member_path(cls, f, &counter, path, 0);
    if (m && m->decl && m->decl->type && cxx_scalar_count(m->decl->type, 0, 1) == 0) {
      if (!path.empty() && path[0] == '.')
        path[0] = ' ';
      report(3, "CHANOTEST", path, file, line);
    }
  }
  cxx_expr_free(slot);
  *slot = cxx_expr_heap(r);
}

void cxx_expr_array_values(CxxExprNode** slot, CxxDimBounds* bounds, int* depth,
                           const char* class_name, const char* file, int line)
{
  int b = 0, lo = 0, hi = 0;
  CxxDimBounds* inner = nullptr;
  if (bounds) {
    b = cxx_expr_range_bounds(bounds->low, bounds->high, &lo, &hi);
    inner = bounds->next;
  }
  if (!slot || !*slot || (*slot)->kind != CXX_EXPR_LIST)
    return;
  CxxExprNode* list = *slot;
  auto deeper = [&](CxxExprNode** element) {
    ++*depth;
    cxx_expr_array_values(element, inner, depth, class_name, file, line);
    --*depth;
  };
  if (list->count == 1) {
    CxxExprNode** e = &list->elements[0];
    if (!*e || (*e)->kind == CXX_EXPR_EMPTY) {
      cxx_expr_free(slot);
      *slot = cxx_expr_heap(cxx_expr_node(CXX_EXPR_EMPTY));
      return;
    }
    if ((*e)->kind != CXX_EXPR_ASSOC) {
      deeper(e);
      replace_by(slot, *e);
      return;
    }
    CxxExprNode* idx = (*e)->low;
    CxxExprNode** value = &(*e)->value_node;
    if (idx && idx->kind == CXX_EXPR_NAME) {
      if (b != 1 && !begins_with_others(idx->name)) {
        report(2, "LISTEINVA", cxx_expr_text(list), file, line);
        return;
      }
    } else if (idx && b == 1) {
      const bool zero = (idx->kind == CXX_EXPR_INT && idx->value == pint_const[0]) || is_operation(idx);
      if (!zero) {
        report(2, "INDICEINC", cxx_expr_text(list), file, line);
        return;
      }
    } else {
      report(3, "OMIVALTAB", cxx_expr_text(list), file, line);
    }
    deeper(value);
    replace_by(slot, *value);
    return;
  }
  const int c = list->count;
  if (c > 100)
    report(2, "NBVALINCO", cxx_expr_text(list), file, line);
  if (b != c) {
    if (b > 0 && b < c) {
      report(2, "NBVALINCO", cxx_expr_text(list), file, line);
      return;
    }
    const int v = cxx_expr_list_value_count(list);
    if (v == -2)
      report(3, "TABEXPINC", cxx_expr_text(list), file, line);
    else if (v < b && v != 0)
      report(3, "OMIVALTAB", cxx_expr_text(list), file, line);
  }
  ++*depth;
  for (int i = 0; i < c; ++i) {
    CxxExprNode** e = &list->elements[i];
    if (!*e)
      continue;
    CxxExprNode** target = (*e)->kind == CXX_EXPR_ASSOC ? &(*e)->value_node : e;
    cxx_expr_array_values(target, inner, depth, class_name, file, line);
  }
  --*depth;
  std::string text;
  cxx_expr_array_selector_text(list, bounds, text, depth, file, line);
  CxxExprNode* parsed =
    cxx_parse_expression(text.c_str(), class_name, file, line, cxx_message_callback());
  cxx_expr_free(slot);
  *slot = parsed;
}

void cxx_expr_array_selector_text(const CxxExprNode* tree, CxxDimBounds* bounds, std::string& out,
                                  int* depth, const char* file, int line)
{
  if (!tree)
    return;
  if (tree->kind != CXX_EXPR_LIST) {
    out = cxx_expr_text(tree);
    return;
  }
  int b = 0, lo = 0, hi = 0;
  std::string offset;
  CxxDimBounds* inner = nullptr;
  if (bounds) {
    b = cxx_expr_range_bounds(bounds->low, bounds->high, &lo, &hi);
    if (bounds->low)
      offset = std::string(1, '+').append(cxx_expr_text(bounds->low));
    inner = bounds->next;
  }
  const int d = *depth;
  std::string closers;
  auto sub_list = [&](const CxxExprNode* v) {
    std::string s;
    ++*depth;
    cxx_expr_array_selector_text(v, inner, s, depth, file, line);
    --*depth;
    return s;
  };
  auto value_text = [&](const CxxExprNode* v) -> std::string {
    if (!v)
      return {};
    if (v->kind == CXX_EXPR_LIST)
      return sub_list(v);
    return cxx_expr_text(v);
  };
  auto test = [&](const std::string& condition, const std::string& value) {
    out += "(" + condition + "?" + value + ":";
    closers += ")";
  };
  auto outside = [&](int l, int h) {
    if (b == 0)
      return false;
    return (lo != 0 && (l < lo || h < lo)) || (hi != 0 && (l > hi || h > hi));
  };
  char buffer[64];
  for (int k = 0; k < tree->count; ++k) {
    const CxxExprNode* e = tree->elements[k];
    const bool last = k == tree->count - 1;
    if (!e)
      continue;
    if (e->kind == CXX_EXPR_ASSOC) {
      const CxxExprNode* idx = e->low;
      const std::string v = value_text(e->value_node);
      if (idx && idx->kind == CXX_EXPR_INT) {
        const int l = int_value(idx);
        const int h = is_int(e->high) ? int_value(e->high) : l;
        if (outside(l, h)) {
          report(3, "INDICEINC", cxx_expr_text(e), file, line);
        } else if (last) {
          out += v + closers;
        } else if (l == h) {
          std::snprintf(buffer, sizeof buffer, "I%d == %d", d, l);
          test(buffer, v);
        } else {
          std::snprintf(buffer, sizeof buffer, "((I%d>=%d) && (I%d<=(%d)))", d, l, d, h);
          test(buffer, v);
        }
      } else if (is_operation(idx)) {
        if (last) {
          out += v + closers;
        } else {
          std::snprintf(buffer, sizeof buffer, "I%d == (", d);
          test(buffer + cxx_expr_text(idx) + ")", v);
        }
      } else if (idx && idx->kind == CXX_EXPR_NAME) {
        if (begins_with_others(idx->name)) {
          out += v + closers;
        } else {
          report(3, "TABEXPINC", cxx_expr_text(e), file, line);
          out += closers;
        }
        return;
      }
      continue;
    }
    if (e->kind == CXX_EXPR_EMPTY) {
      report(3, "OMIVALTAB", "", file, line);
      if (last)
        out += "0" + closers;
      continue;
    }
    const std::string v = e->kind == CXX_EXPR_LIST ? sub_list(e) : cxx_expr_text(e);
    if (last) {
      out += v + closers;
    } else {
      std::snprintf(buffer, sizeof buffer, "I%d == (%d", d, k);
      test(buffer + offset + ")", v);
    }
  }
}
