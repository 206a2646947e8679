// Analysis of a VAR, ARRAY or STR operand against the code under test: the
// designator in C normal form, the optional type, the INIT and VA clauses
// with their texts preprocessed, the walk over the scalar elements of a
// structured variable, the element rules and the C typing of the record.
#include "scripts/c/variables.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "foundation/expr.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/expressions.h"
#include "scripts/c/options.h"
#include "scripts/c/typing.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"


namespace {

// A list of values: written between "[" and "]" or "{" and "}" (else the
// error `code`), its number of values.
bool count_list(const std::string& list, const char* code, int& count)
{
  const std::string t = ptu_trim(list);
  const bool bracketed = t.size() >= 2 && ((t.front() == '[' && t.back() == ']') ||
                                           (t.front() == '{' && t.back() == '}'));
  if (!bracketed) {
    ptu_error(code, t);
    return false;
  }
  const std::string inside = ptu_trim(t.substr(1, t.size() - 2));
  count = inside.empty() ? 0 : static_cast<int>(ptu_split_commas(inside).size());
  return true;
}

// The designator of a selector "(variable) IN list", with its array bounds.
std::string selector_text(const std::string& selector)
{
  const std::string expanded = ptu_preprocessed_text(selector);
  return ptuc_array_bounds_text(expanded.empty() ? ptu_trim(selector) : expanded);
}

// Under analysis every value and list is expanded by the script
// preprocessor, a list must be bracketed and a selector keeps its bounds.
const PtuClauseTexts c_clause_texts = {ptu_preprocessed_text, ptu_preprocessed_text, count_list,
                                       selector_text, ptuc_from_value_count, false, false};

// The element rules: which elements are generated, and the forms a
// structure element may not take.
bool check_element(TestedVariable& v, bool structured, bool ranged, bool is_const,
                   const std::string& designator, const std::string& clauses, bool& generate)
{
  generate = false;
  if (is_const && v.init_given && !v.init_absent) {
    ptu_warning("CONSTINIT", designator);
    v.init_absent = true;
  }
  if (!ptu_check_element_forms(v, structured, ranged))
    return false;
  if (!structured)
    generate = true;
  else if (!v.init_given && !v.ev_shown)
    // Only checks are asked for: the members with an expected value.
    generate = !v.ev.empty();
  else
    generate = ptu_structure_element_generated(v, clauses);
  return true;
}

const char* class_name(int value_class)
{
  static const char* const names[] = {"ENTIER", "BOOLEEN", "CARACTERE", "REEL", "CHAINE",
                                      "ENUM",   "POINTEUR", "BIT",      "INCONNU", "PTR_CHAINE"};
  return value_class >= 0 && value_class <= 9 ? names[value_class] : "INCONNU";
}

// The class, display and cast of the element: from the script type when
// the statement names one, else from the C type of the designator.
bool type_and_class(TestedVariable& v, const std::string& designator, const std::string& type_text)
{
  std::string cast = type_text;
  std::string family;
  int script_class = 0;
  int format = FMT_DECIMAL_DEF;
  int size = 0;
  const bool looked_up = !type_text.empty() &&
                         ptuc_lookup_script_type(cast, family, script_class, format,
                                                 v.init_in || v.ev_in, size) != 0;
  if (!looked_up && !family.empty())
    return false;  // a script type whose suffix or argument was refused
  const bool known = looked_up;

  CanaExprNode* tree = ptuc_parse_c_expr_quiet(designator);
  CanaTypeDesc* type = ptuc_expr_type_quiet(tree);
  v.no_initial_value = ptuc_expr_kind(tree) == -1;
  cana_expr_free(&tree);
  const PtucTypeDescription d = ptuc_describe_type(type);
  const PtucDisplay display = ptuc_type_class(type);

  if (!known) {
    format = FMT_DECIMAL_DEF;
    size = 0;
  }
  if (size == 0)
    size = display.size;
  if (format == FMT_DECIMAL_DEF)
    format = display.base;
  // An integer without a display size takes the size of its type, an
  // enumeration the size of a signed int.
  if (size == 0)
    size = d.size;
  CanaTypeDesc* stripped = ctype_strip(type);
  if (size == 0 && stripped != nullptr && stripped->kind == CANA_ENUM)
    size = -cana_settings().intSize;
  v.display_format = format;
  v.size = size;
  if (known) {
    if (script_class != d.value_class && script_class != 0 && script_class != 1 &&
        script_class != 2 && script_class != 6 && script_class != 9 && d.value_class != 0 &&
        d.value_class != 2 && d.value_class != 4)
      ptu_warning("TYPENATIF", designator);
    v.type_class = script_class;
    v.type_word = family;
    v.type_code = cast;
  } else {
    if (d.value_class == 8) {
      ptu_error("TYPEINCON", type_text);
      return false;
    }
    v.type_class = display.format_class >= 0 ? display.format_class : d.value_class;
    v.type_word = display.format_class >= 0 ? class_name(display.format_class) : d.name;
    v.type_code = d.c_text;
  }
  const bool ok = ptu_check_value_forms(v, designator);
  if (ptu_trim(designator).empty()) {
    ptu_error("NOMVARINC", "");
    return false;
  }
  return ok;
}

}  // namespace

// --- Clauses. ---

int ptuc_from_value_count(const TestedVariable& v)
{
  std::string low, high, third;
  if (v.init_from_kind == 0 || !ptu_split_range(v.init, low, high, third))
    return 0;
  const std::string expanded = ptu_preprocessed_text(third);
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(expanded.empty() ? third : expanded);
  const bool constant =
      tree != nullptr && (tree->kind == CANA_EXPR_INT || tree->kind == CANA_EXPR_FLOAT);
  const int count = constant ? ptuc_eval_const_expr(tree) : 0;
  cana_expr_free(&tree);
  if (!constant || count <= (v.init_from_kind == 1 ? 1 : 0))
    return 0;
  return v.init_from_kind == 3 ? count + 2 : count;
}

bool ptuc_check_value_class(int value_class, int variable_class, const std::string& text)
{
  auto in = [variable_class](std::initializer_list<int> classes) {
    for (const int c : classes)
      if (c == variable_class)
        return true;
    return false;
  };
  bool suits;
  switch (value_class) {
    case 0: suits = in({0, 1, 2, 3, 6}); break;
    case 1: suits = in({0, 1}); break;
    case 2:
    case 3: suits = in({0, 2, 3}); break;
    case 4:
    case 9: suits = in({4, 6, 9}); break;
    case 5: suits = in({5}); break;
    case 6: suits = in({0, 4, 6, 9}); break;
    default: suits = in({8}); break;
  }
  if (!suits)
    ptu_warning("TYPEINCOM", text);
  return suits;
}

int ptuc_value_class_of(const std::string& text)
{
  CanaExprNode* tree = ptuc_parse_c_expr_quiet(text);
  const int value_class = ptuc_describe_type(ptuc_expr_type_quiet(tree)).value_class;
  cana_expr_free(&tree);
  return value_class;
}

// --- One element of an operand. ---

namespace {

// An operand read once for all the elements of its statement: its
// designator, type text, clauses and the record they give.
struct Operand {
  std::string text;
  std::string name;
  std::string type_text;
  std::string clauses;
  TestedVariable clause_record;
};

bool read_operand(const std::string& text, Operand& operand)
{
  operand = Operand{};
  operand.text = text;
  std::string head, rest;
  if (!ptu_split_comma(text, head, rest)) {
    ptu_error("STXERRTYP", text);
    return false;
  }
  head = ptu_trim(head);
  if (head.empty() || ptu_var_name_is_clause(head)) {
    ptu_error("VARNAMMSG", text);
    return false;
  }
  operand.name = ptu_preprocessed_text(head);
  if (!ptuc_normal_form(operand.name))
    return false;
  std::string piece, after, word, word_rest;
  if (!str_split_at(rest, ",", piece, after))
    piece = rest;
  split_word(ptu_trim(piece), word, word_rest);
  if (ptu_is_clause_word(word)) {
    operand.clauses = rest;
    operand.type_text = ptu_declared_type(operand.name);
  } else {
    operand.type_text = ptu_trim(piece).size() < 80 ? ptu_trim(piece) : std::string();
    operand.clauses = after;
  }
  return ptu_read_clauses(operand.clauses, operand.clause_record, c_clause_texts);
}

}  // namespace

bool ptuc_analyse_var(const std::string& text, VarStatement& statement, std::string& designator,
                      VarWalk& walk)
{
  TestedVariable& v = statement.var;
  walk.last = true;
  // The elements after the first take the operand as the first read it.
  static Operand operand;
  if (walk.field_counter == 0 || operand.text != text) {
    if (!read_operand(text, operand))
      return false;
  }
  v = operand.clause_record;
  const std::string& name = operand.name;
  const std::string& type_text = operand.type_text;
  const std::string& clauses = operand.clauses;

  // The texts of dynamic forms are lists of values, not values to narrow.
  PtucValueTexts texts;
  texts.text[PV_INIT] = v.init_in || v.init_from ? std::string() : v.init;
  texts.text[PV_EV] = v.ev_in ? std::string() : v.ev;
  texts.text[PV_MIN] = v.min;
  texts.text[PV_MAX] = v.max;
  texts.text[PV_DELTA] = v.delta;
  PtucElementWalk element_walk;
  element_walk.element = walk.field_counter;
  std::string element;
  if (!ptuc_next_scalar_element(name, element, element_walk, texts,
                                ptu_settings().learn && !v.learned.empty()))
    return false;
  walk.field_counter = element_walk.element;
  walk.structure = element_walk.structured;
  walk.last = element_walk.last;
  if (!(v.init_in || v.init_from))
    v.init = texts.text[PV_INIT];
  if (!v.ev_in)
    v.ev = texts.text[PV_EV];
  v.min = texts.text[PV_MIN];
  v.max = texts.text[PV_MAX];
  v.delta = texts.text[PV_DELTA];
  v.first_element = element_walk.element == 1;
  v.walk_ended = element_walk.last;

  if (element.find('[') != std::string::npos)
    element = ptuc_range_text(element);
  if (!ptu_split_ranges(element, statement.parts))
    return false;
  if (!check_element(v, element_walk.structured, ptu_has_range(statement.parts),
                     element_walk.is_const, element, clauses, walk.generate))
    return false;
  if (walk.generate && !type_and_class(v, element, type_text))
    return false;
  designator = element;
  return true;
}
