// Clause values of tested variables typed against the analysed code under
// test: C++ expressions written back in their canonical form and checked
// against the variable's class, brace lists fitted to the ranges of a
// designator and taken element by element.
#include "scripts/engine/cxx_analysis.h"

#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxsymtab.h"
#include "foundation/expr.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <algorithm>
#include <cctype>

namespace {

// Where the analyser's messages are located: the script line being read.
const char* script_file() { return ptu_current_line() >= 0 ? ptu_current_file().c_str() : ""; }
int script_line() { return std::max(ptu_current_line(), 0); }

std::string text_of(const CxxExprNode* tree)
{
  std::string out;
  cxx_expr_to_text(tree, out, script_file(), script_line(), ptu_cxx_message_callback());
  return out;
}

// Parses a value text, the analyser reporting its syntax errors at the
// script line; constant operations stay as written.
CxxExprNode* parse_reported(const std::string& text)
{
  cxx_symtab_set_current(&ptu_cxx_symbols());
  const AnaMessageCallback callback = ptu_cxx_message_callback();
  const AnaMessageCallback saved = cxx_set_message_callback(callback);
  CxxExprNode* tree = cxx_parse_expression_unfolded(text.c_str(), ptu_service_class_name(),
                                                    script_file(), script_line(), callback);
  cxx_set_message_callback(saved);
  return tree;
}

bool usable(const CxxExprNode* tree)
{
  return tree != nullptr && tree->kind != CXX_EXPR_INVALID && tree->kind != CXX_EXPR_EMPTY;
}

// The OTHERS word of the script language begins `name` (any case).
bool names_others(const char* name)
{
  if (name == nullptr)
    return false;
  const std::string word = ptu_word(W_OTHERS, ptu_script_language());
  const std::string text = name;
  if (text.size() < word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
      return false;
  return true;
}

// Element `position` of a brace list: 1 through OTHERS (or no list), 0 for
// another element, -1 when the list has none.
int list_element(int position, const CxxExprNode* tree, std::string& out, bool prefix)
{
  if (tree == nullptr) {
    out.clear();
    return 0;
  }
  if (tree->kind != CXX_EXPR_LIST) {
    out = text_of(tree);
    return 1;
  }
  int low = 0, high = 0;
  for (int i = 0; i < tree->count; ++i) {
    const CxxExprNode* e = tree->elements[i];
    if (e == nullptr || e->kind != CXX_EXPR_ASSOC) {
      if (i == position) {
        out = e != nullptr ? text_of(e) : std::string();
        return 0;
      }
      continue;
    }
    bool others = false;
    bool chosen = false;
    const CxxExprNode* index = e->low;
    if (index == nullptr) {
      chosen = i == position;
    } else {
      if (index->kind == CXX_EXPR_INT) {
        pint_to_int(low, index->value);
        high = low;
        if (e->high != nullptr && e->high->kind == CXX_EXPR_INT)
          pint_to_int(high, e->high->value);
      } else if (index->kind == CXX_EXPR_NAME) {
        others = names_others(index->name);
        low = high = others ? position : position + 1;
      }
      chosen = low <= position && position <= high;
    }
    if (chosen) {
      out = (prefix && others ? std::string(ptu_word(W_OTHERS, ptu_script_language())) + "=>"
                              : std::string()) +
            text_of(e->value_node);
      return others ? 1 : 0;
    }
  }
  return -1;
}

// A literal value: a number, a character or a string, possibly negated.
bool literal(const CxxExprNode* t)
{
  while (t != nullptr && (t->kind == CXX_EXPR_PAREN ||
                          (t->kind == CXX_EXPR_UNARY && t->op == CXX_UOP_MINUS)))
    t = t->operand;
  return t != nullptr &&
         (t->kind == CXX_EXPR_INT || t->kind == CXX_EXPR_FLOAT || t->kind == CXX_EXPR_STRING);
}

// Whether `[` at `at` opens a list rather than a subscript: it stands first,
// or after an opening bracket, a comma or an association arrow.
bool opens_list(const std::string& text, std::size_t at)
{
  std::size_t i = at;
  while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])))
    --i;
  if (i == 0)
    return true;
  const char c = text[i - 1];
  return c == '[' || c == '{' || c == ',' || (c == '>' && i >= 2 && text[i - 2] == '=');
}

}  // namespace

int ptu_list_element_text(int position, const CxxExprNode* tree, std::string& out, bool prefix)
{
  const int result = list_element(position, tree, out, prefix);
  return result < 0 ? 0 : result;
}

CxxDimBounds* ptu_range_bounds_parse(const std::vector<std::string>& lows,
                                     const std::vector<std::string>& highs)
{
  CxxDimBounds* head = nullptr;
  CxxDimBounds** tail = &head;
  for (std::size_t i = 0; i < lows.size() && i < highs.size(); ++i) {
    if (ptu_trim(lows[i]).empty() && ptu_trim(highs[i]).empty())
      continue;
    *tail = new CxxDimBounds{ptu_parse_script_expr(lows[i]), ptu_parse_script_expr(highs[i]),
                             nullptr};
    tail = &(*tail)->next;
  }
  return head;
}

void ptu_range_bounds_free(CxxDimBounds*& bounds)
{
  while (bounds != nullptr) {
    CxxDimBounds* next = bounds->next;
    cxx_expr_free(&bounds->low);
    cxx_expr_free(&bounds->high);
    delete bounds;
    bounds = next;
  }
}

void ptu_list_fit_bounds(CxxExprNode*& tree, CxxDimBounds* bounds, int depth)
{
  if (tree == nullptr)
    return;
  const AnaMessageCallback saved = cxx_set_message_callback(ptu_cxx_message_callback());
  cxx_expr_array_values(&tree, bounds, &depth, ptu_service_class_name(), script_file(),
                        script_line());
  cxx_set_message_callback(saved);
}

int ptu_type_class(CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(type);
  if (t == nullptr)
    return TYPE_INCONNU;
  switch (t->kind) {
    case CXX_INTEGRAL: {
      const CxxIntData* d = t->int_data();
      return d != nullptr && d->is_char && d->signed_size < 0 ? TYPE_CARACTERE : TYPE_ENTIER;
    }
    case CXX_FLOATING: return TYPE_REEL;
    case CXX_POINTER:
    case CXX_ARRAY: return cxx_type_is_char_string(t) ? TYPE_CHAINE : TYPE_POINTEUR;
    case CXX_FUNCTION: return TYPE_POINTEUR;
    case CXX_ENUM:
    case CXX_VOID: return TYPE_ENTIER;
    default: return TYPE_INCONNU;
  }
}

int ptu_value_type_class(CxxExprNode* tree)
{
  const CxxExprNode* t = tree;
  while (t != nullptr && (t->kind == CXX_EXPR_PAREN ||
                          (t->kind == CXX_EXPR_UNARY && t->op == CXX_UOP_MINUS)))
    t = t->operand;
  if (t == nullptr)
    return -1;
  switch (t->kind) {
    case CXX_EXPR_INT: return t->is_char != 0 ? TYPE_CARACTERE : TYPE_ENTIER;
    case CXX_EXPR_FLOAT: return TYPE_REEL;
    case CXX_EXPR_STRING: return TYPE_CHAINE;
    default: break;
  }
  // Names the unit does not declare (loop variables, runtime macros) give
  // no type: nothing to compare.
  const AnaMessageCallback saved = cxx_set_message_callback(cxx_note_message);
  CxxTypeDesc* type = cxx_expression_type(tree, "", 0, ptu_service_class_name(), cxx_note_message);
  cxx_set_message_callback(saved);
  return type != nullptr ? ptu_type_class(type) : -1;
}

// --- The clause values of analysed variables. ---

std::string ptu_cxx_brace_list(const std::string& text)
{
  std::string out = text;
  std::vector<bool> lists;  // per open "[": whether it opened a list
  char quote = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (quote != 0) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      lists.push_back(opens_list(out, i));
      if (lists.back())
        out[i] = '{';
    } else if (c == ']' && !lists.empty()) {
      if (lists.back())
        out[i] = '}';
      lists.pop_back();
    }
  }
  return out;
}

bool ptu_cxx_value_text(const std::string& text, int check_class, bool allow_list,
                        std::string& out)
{
  const std::string expanded = ptu_cxx_brace_list(ptu_trim(ptu_expand_script_text(text)));
  if (expanded.empty()) {
    out.clear();
    return true;
  }
  const int errors = ptu_error_count();
  CxxExprNode* tree = parse_reported(expanded);
  bool ok = usable(tree);
  if (ok && tree->kind == CXX_EXPR_LIST && !allow_list) {
    ptu_error("LISTEINVA", expanded);
    ok = false;
  } else if (!ok && ptu_error_count() == errors) {
    ptu_error("SYNTAXERO", expanded);
  }
  if (ok) {
    out = text_of(tree);
    if (check_class >= 0 && tree->kind != CXX_EXPR_LIST) {
      const int value_class = ptu_value_type_class(tree);
      if (value_class >= 0)
        ptu_check_value_class(value_class, check_class, expanded);
    }
  }
  ptu_expr_release(tree);
  return ok;
}

bool ptu_cxx_constant_text(const std::string& text)
{
  CxxExprNode* tree = ptu_parse_script_expr(text);
  const bool constant = literal(tree);
  ptu_expr_release(tree);
  return constant;
}

void ptu_cxx_fit_lists(TestedVariable& v, const std::vector<RangePart>& parts, std::size_t at,
                       int depth)
{
  std::vector<std::string> lows, highs;
  for (std::size_t i = at; i < parts.size(); ++i) {
    if (!parts[i].has_range)
      continue;
    lows.push_back(ptu_expand_script_text(parts[i].low));
    highs.push_back(ptu_expand_script_text(parts[i].high));
  }
  CxxDimBounds* bounds = ptu_range_bounds_parse(lows, highs);
  auto fit = [&](std::string& text) {
    const std::string list = ptu_cxx_brace_list(ptu_trim(ptu_expand_script_text(text)));
    if (list.empty() || list.front() != '{')
      return;
    CxxExprNode* tree = parse_reported(list);
    if (usable(tree) && tree->kind == CXX_EXPR_LIST) {
      ptu_list_fit_bounds(tree, bounds, depth);
      if (usable(tree))
        text = text_of(tree);
    }
    ptu_expr_release(tree);
  };
  if (v.init_given && !v.init_in && !v.init_from && !v.init_prepared)
    fit(v.init);
  if (v.ev_given && !v.ev_in && !v.ev_prepared)
    fit(v.ev);
  if (v.min_given)
    fit(v.min);
  if (v.max_given)
    fit(v.max);
  if (v.delta_kind != 0)
    fit(v.delta);
  ptu_range_bounds_free(bounds);
}

bool ptu_cxx_list_element(const std::string& text, int position, std::string& out)
{
  const std::string list = ptu_cxx_brace_list(ptu_trim(text));
  if (list.empty() || list.front() != '{') {
    out = text;
    return true;
  }
  CxxExprNode* tree = ptu_parse_script_expr(list);
  const int found = usable(tree) ? list_element(position, tree, out, false) : -1;
  ptu_expr_release(tree);
  return found >= 0;
}
