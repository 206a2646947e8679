// Analysis of a tested-variable statement without analysis of the code
// under test: designator, type word, clauses, their checks, the script type
// words and the walk over the fields of script structures.
#include "scripts/engine/variables.h"

#include "foundation/expr.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"
#include "foundation/symtab.h"
#include "scripts/engine/designator.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/name_trees.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/vocab.h"

namespace {

bool english() { return ptu_script_language() == 2; }
// The expected-value keyword named in messages.
const char* ev_word() { return english() ? "EV" : "VA"; }

bool identifier_char(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// True when `text` starts with the word `word` (any case) not followed by
// an identifier character; `rest` then holds what follows it.
bool starts_with_word(const std::string& text, const char* word, std::string& rest)
{
  const std::size_t n = std::strlen(word);
  if (!ptu_starts_nocase(text, word) || (text.size() > n && identifier_char(text[n])))
    return false;
  rest = text.substr(n);
  return true;
}

// The text inside the brackets of a list: without analysis its first and
// last characters are taken as the brackets.
std::string list_inside(const std::string& list)
{
  return list.size() >= 2 ? ptu_trim(list.substr(1, list.size() - 2)) : std::string();
}

// Counts the elements of a list; an element written as a list is refused
// with `code` (arrays are not values of a list).
bool count_list(const std::string& list, const char* code, int& count)
{
  bool ok = true;
  count = 0;
  for (const std::string& element : ptu_list_items(list_inside(list))) {
    ++count;
    if (element.size() >= 2 && element.front() == '[' && element.back() == ']') {
      QString text = i18n_translate("Error Parameter", ": array are forbidden in list: %1",
                                    "%1 is an expression string");
      text.replace("%1", QString::fromLocal8Bit(element.c_str()));
      ptu_error(code, MsgArg(text));
      ok = false;
    }
  }
  return ok;
}

// "(selector) IN list" or "(selector) WITH list": the selector and the list
// text; false after STX_ERRRA.
bool split_selector(const std::string& value, std::string& selector, std::string& list)
{
  int depth = 0;
  char quote = 0;
  std::size_t close = std::string::npos;
  for (std::size_t i = 0; i < value.size() && close == std::string::npos; ++i) {
    const char c = value[i];
    if (quote != 0) {
      if (c == '\\' && i + 1 < value.size())
        ++i;
      else if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      close = i;
    }
  }
  if (close == std::string::npos) {
    ptu_error("STX_ERRRA", value);
    return false;
  }
  selector = value.substr(1, close - 1);
  const std::string after = ptu_trim(value.substr(close + 1));
  std::string rest;
  if (starts_with_word(after, "IN", rest) || starts_with_word(after, "DANS", rest) ||
      starts_with_word(after, "WITH", rest) || starts_with_word(after, "AVEC", rest)) {
    list = ptu_trim(rest);
    return true;
  }
  ptu_error("STX_ERRRA", after);
  return false;
}

std::string squeezed_selector(const std::string& selector)
{
  std::string text = selector;
  if (ptu_upper_names())
    str_upper_unquoted(text, ptu_lang());
  std::string out;
  str_squeeze_blanks(text, out, ptu_lang());
  return out;
}

// --- INIT FROM. ---

int evaluated_integer(const std::string& text, bool& ok)
{
  ExprValue value;
  ok = false;
  if (!expr_parse(text, value, ptu_lang(), PROC_NONE, 0, TYPE_ENTIER, -32) ||
      value.cls != ExprClass::INTEGER_CST)
    return 0;
  int n = 0;
  pint_to_int(n, value.integer);
  ok = true;
  return n;
}

int init_range_count(const TestedVariable& v)
{
  std::string low, high, n;
  if (v.init_from_kind == 0 || !ptu_split_range(v.init, low, high, n))
    return 0;
  bool ok = false;
  const int count = evaluated_integer(n, ok);
  if (!ok)
    return 0;
  if (v.init_from_kind == 1)
    return count > 1 ? count : 0;
  if (count <= 0)
    return 0;
  return v.init_from_kind == 3 ? count + 2 : count;
}

// The FROM, TO and step or count texts of INIT FROM and its kind.
bool split_init_from(TestedVariable& v, const std::string& after_keyword)
{
  const bool en = english();
  const std::string text = ptu_trim(after_keyword);
  std::string upper;
  str_tabs_to_blanks(text, upper, 1);
  const char* to = en ? " TO " : " A ";
  const int at_to = str_index_unquoted(upper, to, ptu_lang());
  if (at_to < 0) {
    ptu_error("TOATTENDU", "");
    return false;
  }
  v.init = ptu_trim(text.substr(0, at_to));
  v.init_from = true;
  v.init_given = true;
  v.init_absent = false;
  v.init_in = false;
  v.init_count = 0;

  const std::size_t after_to = at_to + std::strlen(to);
  const std::string upper_rest = upper.substr(after_to);
  const std::string rest = text.substr(after_to);
  struct Kind {
    const char* word;
    int kind;
  };
  const Kind kinds[] = {{en ? " STEP " : " INCREMENT ", 0},
                        {en ? " NB_VALUE " : " NB_VALEUR ", 1},
                        {en ? " NB_TIMES " : " NB_VALEURS ", 1},
                        {en ? " NB_RANDOM " : " NB_HASARD ", 2}};
  int at = -1;
  std::size_t word_length = 0;
  for (const Kind& k : kinds) {
    at = str_index_unquoted(upper_rest, k.word, ptu_lang());
    if (at >= 0) {
      v.init_from_kind = k.kind;
      word_length = std::strlen(k.word);
      break;
    }
  }
  if (at < 0) {
    ptu_error("STIMDOMAT", "");
    return false;
  }
  v.init += "," + ptu_trim(rest.substr(0, at));
  std::string count = ptu_trim(rest.substr(at + word_length));
  if (v.init_from_kind == 2) {
    std::string count_upper;
    str_tabs_to_blanks(count, count_upper, 1);
    const char* bounds = en ? "BOUNDS" : "BORNES";
    const std::size_t n = std::strlen(bounds);
    if (count_upper.size() >= n && count_upper.compare(count_upper.size() - n, n, bounds) == 0) {
      count = ptu_trim(count.substr(0, count.size() - n));
      if (count.empty() || count.back() != '+') {
        ptu_error("PLUSBOUND", "");
        return false;
      }
      count = ptu_trim(count.substr(0, count.size() - 1));
      v.init_from_kind = 3;
      if (count.empty()) {
        ptu_error("VALHASARD", "");
        return false;
      }
    }
  }
  v.init += "," + count;
  return true;
}

// --- Clause handlers. ---

std::string same_text(const std::string& text) { return text; }

// Without analysis: values as written, an IN list may be a constant's
// name, selectors squeezed, the FROM count evaluated.
const PtuClauseTexts engine_clause_texts = {same_text, ptu_constant_or_text, count_list,
                                            squeezed_selector, init_range_count, true, true};

// The word IN or DANS opening `text` (not followed by a name character),
// `rest` what follows it.
bool in_word(const std::string& text, const PtuClauseTexts& texts, std::string& rest)
{
  for (const char* word : {"IN", "DANS"}) {
    const std::size_t n = std::strlen(word);
    if (!ptu_starts_nocase(text, word))
      continue;
    const unsigned char next = n < text.size() ? static_cast<unsigned char>(text[n]) : 0;
    if (next != 0 && (std::isalnum(next) || next == '_' || (texts.dollar_names && next == '$')))
      continue;
    rest = text.substr(n);
    return true;
  }
  return false;
}

bool clause_init(TestedVariable& v, const std::string& value, const PtuClauseTexts& texts)
{
  if (v.init_given) {
    ptu_error("DEFMULTIP", "INIT");
    return false;
  }
  v.init_in = false;
  if (value.empty()) {
    ptu_error("EGALABSEN", "INIT");
    return false;
  }
  std::string rest;
  if (value.compare(0, 2, "==") == 0) {
    v.init = texts.value(ptu_trim(value.substr(2)));
    v.init_given = true;
    v.init_absent = true;
    return true;
  }
  if (value[0] == '=') {
    v.init = ptu_trim(value.substr(1));
    v.init_given = true;
    v.init_absent = false;
    if (v.init.empty()) {
      ptu_error("INITABSEN", value);
      return false;
    }
    v.init = texts.value(v.init);
    return true;
  }
  if (in_word(value, texts, rest)) {
    v.init = texts.in_list(ptu_trim(rest));
    v.init_given = true;
    v.init_in = true;
    v.init_absent = false;
    return texts.count_list(v.init, "LISTEINIT", v.init_count);
  }
  if (value[0] == '(') {
    std::string selector, list;
    if (!split_selector(value, selector, list))
      return false;
    v.init = texts.value(list);
    v.init_given = true;
    v.init_in = true;
    v.init_absent = false;
    if (!texts.count_list(v.init, "LISTEINIT", v.init_count))
      return false;
    v.init_selector = texts.selector(selector);
    return true;
  }
  if (ptu_starts_nocase(value, english() ? "FROM" : "DE")) {
    if (!split_init_from(v, value.substr(english() ? 4 : 2)))
      return false;
    v.init_count = texts.from_count(v);
    ptu_check_random_count(v);
    return true;
  }
  ptu_error("EGALABSEN", "INIT");
  return false;
}

bool ev_list(TestedVariable& v, const std::string& list, const PtuClauseTexts& texts)
{
  v.ev = list;
  v.ev_given = true;
  v.ev_in = true;
  v.ev_shown = false;
  return texts.count_list(v.ev, "LISTEVAIN", v.ev_in_count);
}

bool clause_ev(TestedVariable& v, const std::string& raw, const PtuClauseTexts& texts)
{
  const std::string value = ptu_trim(raw);
  if (v.ev_given) {
    ptu_error("DEFMULTIP", ev_word());
    return false;
  }
  if (value.empty()) {
    ptu_error("EGALABSEN", ev_word());
    return false;
  }
  std::string rest;
  if (value.compare(0, 2, "==") == 0) {
    v.ev = value.substr(2);
    v.ev_shown = true;
    if (v.ev.find_first_not_of(" \t") != std::string::npos)
      ptu_info("IGNEXPRES", v.ev);
    v.ev = texts.value(ptu_trim(v.ev));
    v.ev_given = true;
    return true;
  }
  if (value[0] == '=') {
    // "=>" is a value to learn.
    const bool learned = value.compare(0, 2, "=>") == 0;
    v.ev = ptu_trim(value.substr(learned ? 2 : 1));
    v.ev_given = true;
    if (v.ev.empty()) {
      ptu_error("STX_ERRRA", value);
      return false;
    }
    if (learned)
      v.learned = v.ev;
    v.ev_shown = learned && ptu_settings().learn;
    v.ev = texts.value(v.ev);
    return true;
  }
  if (in_word(value, texts, rest))
    return ev_list(v, texts.in_list(ptu_trim(rest)), texts);
  if (value[0] == '(') {
    std::string selector, list;
    if (!split_selector(value, selector, list) || !ev_list(v, texts.value(list), texts))
      return false;
    v.ev_selector = texts.selector(selector);
    return true;
  }
  ptu_error("STX_ERRRA", value);
  return false;
}

// MIN, MAX: "= value".
bool clause_bound(std::string& text, bool& given, const char* name, const std::string& value)
{
  if (given) {
    ptu_error("DEFMULTIP", name);
    return false;
  }
  if (value.empty() || value[0] != '=') {
    ptu_error("EGALABSEN", name);
    return false;
  }
  text = ptu_trim(value.substr(1));
  given = true;
  if (text.empty()) {
    ptu_error("STX_ERRRA", value);
    return false;
  }
  return true;
}

bool clause_delta(TestedVariable& v, const std::string& value)
{
  if (v.delta_kind != 0) {
    ptu_error("DEFMULTIP", "DELTA");
    return false;
  }
  if (value.empty() || value[0] != '=') {
    ptu_error("EGALABSEN", "DELTA");
    return false;
  }
  v.delta = ptu_trim(value.substr(1));
  v.delta_kind = 2;
  if (!v.delta.empty() && v.delta.back() == '%') {
    v.delta = ptu_trim(v.delta.substr(0, v.delta.size() - 1));
    v.delta_kind = 1;
  }
  if (v.delta.empty()) {
    ptu_error("STX_ERRRA", value);
    return false;
  }
  return true;
}

bool is_clause_word(const std::string& word)
{
  return word == "DELTA" || word == "INIT" || word == "MAX" || word == "MIN" || word == "VA" ||
         word == "EV";
}

// --- Checks after the clauses. ---

bool check_clauses(TestedVariable& v, const std::string& designator)
{
  bool ok = true;
  auto error = [&](const char* code) {
    ptu_error(code, designator);
    ok = false;
  };
  if (!v.init_given) {
    if (!v.no_initial_value && !v.init_absent)
      ptu_warning("INITABSEN", designator);
    v.init_absent = true;
  } else if (v.no_initial_value) {
    if (!v.init_absent)
      ptu_warning("NOMVARINC", designator);
    v.init_absent = true;
    v.init_given = false;
  }
  if (!v.ev_given && !v.min_given && !v.max_given)
    error("VAMIMAABS");
  else if (!v.ev_given && !v.min_given)
    error("VAMINABSE");
  else if (!v.ev_given && !v.max_given)
    error("VAMAXABSE");
  if (v.min_given && v.max_given && v.delta_kind != 0)
    error("DELMINMAX");
  if (v.min_given && v.ev_given)
    error("VA_MINMAX");
  if (v.max_given && v.ev_given)
    error("VA_MINMAX");
  const bool bounded = v.min_given || v.max_given || v.delta_kind != 0;
  if ((v.type_class == TYPE_POINTEUR && bounded) ||
      ((v.type_class == TYPE_CARACTERE || v.type_class == TYPE_CHAINE ||
        v.type_class == TYPE_ENUM || v.type_class == TYPE_PTR_CHAINE) &&
       v.delta_kind != 0))
    error("MINMAXDEL");
  if (v.init_from && v.type_class != TYPE_ENTIER && v.type_class != TYPE_REEL) {
    ptu_error("TYPEIFROM", designator);
    return false;
  }
  return ok;
}

bool check_type(TestedVariable& v, const std::string& designator)
{
  std::string type_text = v.type_word;
  std::string french;
  int type_class = 0;
  int format = v.display_format;
  int size = v.size;
  if (v.type_word.empty() || ptu_lookup_script_type_word(v.type_word) == nullptr) {
    ptu_error("TYPEINCON", v.type_word);
    return false;
  }
  if (!ptu_lookup_script_type(type_text, french, type_class, format, v.init_in || v.ev_in, size))
    return false;
  v.type_code = type_text;
  v.type_class = type_class;
  v.display_format = format;
  v.size = size;
  // The C type of an element of the code under test stands in the harness
  // and its records, at its own width.
  if (!v.c_type.empty()) {
    v.type_code = v.c_type;
    v.type_class = v.c_class;
    if (v.c_size != 0)
      v.size = v.c_size;
  }
  const bool ok = check_clauses(v, designator);
  if (ptu_trim(designator).empty()) {
    ptu_error("NOMVARINC", "");
    return false;
  }
  return ok;
}

// The value checks of a variable, without analysis of the code under test.
bool check_values(TestedVariable& v, bool structure, bool ranged, int field,
                  const std::string& clauses, bool& generate, bool aggregate = false)
{
  generate = false;
  if (!ptu_check_element_forms(v, structure, ranged))
    return false;
  if (!structure) {
    generate = true;
    return true;
  }
  for (std::string* text : {&v.init, &v.ev}) {
    *text = ptu_constant_or_text(*text);
    ListValue* list = list_parse(*text, ptu_lang());
    std::string item;
    const bool found = list_item(list, field, item) != 0;
    list_free(list);
    if (!found) {
      ptu_error("LISTEINVA", clauses);
      return false;
    }
    *text = item;
    // Every field of an aggregate is initialised, unless INIT == keeps them.
    if (text == &v.init && aggregate && !v.init_absent && ptu_trim(item).empty()) {
      ptu_error("INITAGREG", "");
      return false;
    }
  }
  generate = ptu_structure_element_generated(v, clauses);
  return true;
}

// The walk over the elementary fields of a script structure: the field of
// rank `rank`, its designator and type.
bool select_field(const ScriptStructure* s, int rank, const std::string& walked,
                  std::string& designator, std::string& type, bool& recursive)
{
  for (const StructField& f : s->fields) {
    const int amount = f.structure != nullptr ? f.structure->count : 1;
    if (rank > amount) {
      rank -= amount;
      continue;
    }
    std::string name, field_type;
    if (f.name != nullptr)
      ribbon_get_text(f.name, name, s->ribbon);
    ribbon_get_text(f.type_text, field_type, s->ribbon);
    if (!name.empty())
      designator += "." + name;
    if (f.structure == nullptr) {
      type = field_type;
      return true;
    }
    if (field_type == walked) {
      recursive = true;
      return false;
    }
    return select_field(f.structure, rank, walked, designator, type, recursive);
  }
  return false;
}

// Advances the walk over a structure type; the designator and type word
// become those of the next elementary field.
bool expand_fields(std::string& designator, std::string& type_word, VarWalk& walk)
{
  ++walk.field_counter;
  const ScriptStructure* s = ptu_struct_find(type_word);
  if (s == nullptr) {
    walk.structure = false;
    walk.aggregate = false;
    walk.last = true;
    return true;
  }
  walk.structure = true;
  walk.aggregate = s->aggregate;
  if ((ptu_lang() == LANG_C || ptu_lang() == LANG_CPP) && !designator.empty() &&
      designator[0] == '*')
    designator = "(" + designator + ")";
  std::string type;
  bool recursive = false;
  if (!select_field(s, walk.field_counter, type_word, designator, type, recursive)) {
    walk.last = true;
    if (recursive) {
      ptu_error("STRRECURS", type_word);
      return false;
    }
    return true;
  }
  type_word = type;
  walk.last = walk.field_counter >= s->count;
  return true;
}

}  // namespace

// --- Clause steps shared with the flavours that analyse the code under test. ---

bool ptu_split_init_from(TestedVariable& v, const std::string& after_keyword)
{
  return split_init_from(v, after_keyword);
}

void ptu_check_random_count(TestedVariable& v)
{
  if (v.init_from_kind >= 2 && (v.init_count < 0 || v.init_count > 256)) {
    ptu_error("VALUEINCO", "(1<nb_random<256)");
    v.init_count = 10;
  }
}

bool ptu_split_selector(const std::string& value, std::string& selector, std::string& list)
{
  return split_selector(value, selector, list);
}

bool ptu_clause_bound(std::string& text, bool& given, const char* name, const std::string& value)
{
  return clause_bound(text, given, name, value);
}

bool ptu_clause_delta(TestedVariable& v, const std::string& value)
{
  return clause_delta(v, value);
}

bool ptu_clause_init(TestedVariable& v, const std::string& value, const PtuClauseTexts& texts)
{
  return clause_init(v, value, texts);
}

bool ptu_clause_ev(TestedVariable& v, const std::string& value, const PtuClauseTexts& texts)
{
  return clause_ev(v, value, texts);
}

bool ptu_check_value_forms(TestedVariable& v, const std::string& designator)
{
  return check_clauses(v, designator);
}

bool ptu_check_element_forms(const TestedVariable& v, bool structure, bool ranged)
{
  if (!structure) {
    if (ranged || v.init_from)
      return true;
    auto written_as_list = [](const std::string& t) {
      return !t.empty() && (t[0] == '[' || t[0] == '{');
    };
    if (written_as_list(v.init) && !v.init_in) {
      ptu_error("LISTEINIT", v.init);
      return false;
    }
    if (written_as_list(v.ev) && !v.ev_in) {
      ptu_error("LISTEINIT", v.ev);
      return false;
    }
    return true;
  }
  if (v.min_given || v.max_given || v.delta_kind != 0 || v.init_in || v.init_from || v.ev_in) {
    ptu_error("AUTOSTRUC", "");
    return false;
  }
  return true;
}

bool ptu_structure_element_generated(TestedVariable& v, const std::string& clauses)
{
  if (v.ev_shown || v.init_absent) {
    if (v.ev.empty() && v.init_absent)
      v.ev_shown = true;
    if (v.init.empty() && v.ev_shown)
      v.init_absent = true;
    return true;
  }
  if (v.init.empty() == v.ev.empty())
    return !v.ev.empty();
  if (v.ev != "INIT" && v.ev != "init")
    ptu_warning("INVAOMISE", clauses);
  return false;
}

// --- Designator parts. ---

std::string ptu_constant_or_text(const std::string& text)
{
  ExprValue value;
  const std::string name = ptu_trim(text);
  if (name.empty() || !symtab_lookup(name, value, ptu_lang()))
    return text;
  std::string out;
  if (!expr_value_text(value, ptu_lang(), PROC_NONE, TYPE_INCONNU, FMT_DECIMAL_DEF, 0, out))
    return text;
  return ptu_trim(out);
}

bool ptu_split_ranges(const std::string& designator, std::vector<RangePart>& parts)
{
  VarRangePart* head = nullptr;
  const bool ok = var_range_parse(designator, head) != 0;
  parts.clear();
  for (const VarRangePart* p = head; p != nullptr; p = p->next)
    parts.push_back(RangePart{p->text, p->has_range != 0, ptu_trim(p->low), ptu_trim(p->high)});
  var_range_free(head);
  return ok;
}

std::string ptu_ranges_text(const std::vector<RangePart>& parts)
{
  std::string text;
  for (const RangePart& p : parts)
    text += p.has_range ? p.text + p.low + ".." + p.high : p.text;
  return text;
}

bool ptu_has_range(const std::vector<RangePart>& parts)
{
  for (const RangePart& p : parts)
    if (p.has_range)
      return true;
  return false;
}

// --- Clauses. ---

bool ptu_var_name_is_clause(const std::string& text)
{
  for (const char* word : {"INIT", english() ? "EV" : "VA"}) {
    const std::size_t n = std::strlen(word);
    if (ptu_starts_nocase(text, word) && text.size() > n &&
        (text[n] == ' ' || text[n] == '(' || text[n] == '=' || text[n] == '['))
      return true;
  }
  return false;
}

bool ptu_is_clause_word(const std::string& word) { return is_clause_word(word); }

std::string ptu_declared_type(const std::string& designator)
{
  const IndexedName name = ptu_parse_designator(designator);
  for (int level = ptu_state().level; level >= 0; --level)
    if (const NameEntry* e = ptu_declare_tree(level).find(name, name.name_template, false))
      return e->label;
  return std::string();
}

bool ptu_var_parse_clauses(const std::string& clauses, TestedVariable& v)
{
  TestedVariable cleared;
  cleared.type_code = v.type_code;
  cleared.type_word = v.type_word;
  cleared.type_class = v.type_class;
  cleared.display_format = v.display_format;
  cleared.size = v.size;
  cleared.no_initial_value = v.no_initial_value;
  cleared.first_element = v.first_element;
  cleared.walk_ended = v.walk_ended;
  cleared.analysed = v.analysed;
  cleared.c_type = v.c_type;
  cleared.c_size = v.c_size;
  cleared.c_class = v.c_class;
  v = cleared;

  return ptu_read_clauses(clauses, v, engine_clause_texts);
}

bool ptu_read_clauses(const std::string& clauses, TestedVariable& v, const PtuClauseTexts& texts)
{
  bool ok = true;
  std::string rest = ptu_trim(clauses);
  while (!rest.empty()) {
    std::string word, after, value, tail;
    split_word(rest, word, after);
    if (!ptu_split_comma(after, value, tail))
      return false;
    value = ptu_trim(value);
    if (word == "INIT") {
      ok = clause_init(v, value, texts) && ok;
    } else if (word == "EV" || word == "VA") {
      ok = clause_ev(v, value, texts) && ok;
    } else if (word == "MIN" || word == "MAX") {
      const bool min = word == "MIN";
      std::string& text = min ? v.min : v.max;
      const bool read = clause_bound(text, min ? v.min_given : v.max_given, min ? "MIN" : "MAX", value);
      if (read)
        text = texts.value(text);
      ok = read && ok;
    } else if (word == "DELTA") {
      const bool read = clause_delta(v, value);
      if (read)
        v.delta = texts.value(v.delta);
      ok = read && ok;
    } else {
      ptu_error("INVMOTCLE", word);
      ok = false;
    }
    rest = ptu_trim(tail);
  }
  if (texts.upper_names && ptu_upper_names()) {
    for (std::string* text : {&v.init, &v.ev, &v.max, &v.min, &v.delta, &v.ev_selector,
                              &v.init_selector, &v.learned})
      str_upper_unquoted(*text, ptu_lang());
  }
  return ok;
}

// --- Script type words. ---

bool ptu_lookup_script_type(std::string& type_text, std::string& french, int& type_class,
                            int& format, bool check_name, int& size)
{
  std::string text;
  str_strip_blanks(type_text, text, 0, 1);
  int given_size = 0;
  const bool result = str_parse_display_format(text, format, given_size) != 0;
  if (given_size != 0)
    size = given_size;
  text = text.substr(0, text.find('#'));
  std::string type_name;
  bool named = false;
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    type_name = text.substr(open + 1, close - open - 1);
    named = true;
    text = text.substr(0, open);
  }
  const ScriptTypeWord* row = ptu_lookup_script_type_word(text);
  if (row == nullptr)
    return false;
  if (named) {
    type_text = type_name;
  } else {
    type_text = row->cpp_type;
    if (check_name && row->needs_name) {
      ptu_error("ENUTYPABS", text);
      return false;
    }
  }
  type_class = row->type_class;
  french = row->french;
  if (size == 0)
    size = row->default_size;
  if (type_class == TYPE_POINTEUR && format == FMT_DECIMAL_DEF)
    format = FMT_HEXA;
  return result;
}

std::string ptu_parenthesize_operator_name(const std::string& name)
{
  return name.find_first_of("!%&*+-/:<=>?|~") == std::string::npos ? name : "(" + name + ")";
}

// --- The statement analysis. ---

bool ptu_var_analyse(const std::string& operand, VarStatement& statement, std::string& designator,
                     VarWalk& walk)
{
  TestedVariable& v = statement.var;
  std::string head, rest;
  if (!ptu_split_comma(operand, head, rest)) {
    ptu_error("STXERRTYP", operand);
    walk.last = true;
    return false;
  }
  head = ptu_trim(head);
  if (head.empty() || ptu_var_name_is_clause(head)) {
    ptu_error("VARNAMMSG", operand);
    walk.last = true;
    return false;
  }
  str_squeeze_blanks(head, designator, ptu_lang());

  std::string first, clauses;
  if (!ptu_split_comma(rest, first, clauses)) {
    ptu_error("STXERRTYP", operand);
    walk.last = true;
    return false;
  }
  first = ptu_trim(first);
  v.type_word = first.size() < 80 ? first : std::string();
  if (ptu_upper_names())
    str_upper_unquoted(designator, ptu_lang());
  std::string word, after;
  split_word(first, word, after);
  if (is_clause_word(word)) {
    clauses = rest;
    v.type_word = ptu_declared_type(designator);
  }
  v.type_word = ptu_trim(v.type_word);
  designator = ptu_trim(designator);
  if (ptu_upper_names())
    str_to_upper(v.type_word);

  std::string element = designator;
  if (!expand_fields(element, v.type_word, walk))
    return false;
  v.first_element = walk.field_counter == 1;
  v.walk_ended = walk.last;
  if (!ptu_split_ranges(element, statement.parts))
    return false;
  if (ptu_lang() == LANG_ASM && !statement.parts.empty() && statement.parts.front().has_range) {
    ptu_error("ASMTABERR", element);
    return false;
  }
  if (!ptu_var_parse_clauses(clauses, v))
    return false;
  if (!check_values(v, walk.structure, ptu_has_range(statement.parts), walk.field_counter,
                    clauses, walk.generate, walk.aggregate))
    return false;
  if (walk.generate && !check_type(v, element))
    return false;

  if (v.analysed) {
    designator = element;
    return true;
  }
  std::string offset, expression;
  split_word(element, offset, expression);
  if (offset != "OFFSET") {
    offset.clear();
    expression = element;
  }
  ExprValue value;
  std::string text;
  if (!expr_parse(expression, value, ptu_lang(), PROC_NONE, 0, v.type_class, v.size) ||
      !expr_value_text(value, ptu_lang(), PROC_NONE, v.type_class, FMT_DECIMAL_DEF, v.size, text))
    return false;
  designator = ptu_trim(offset + " " + ptu_trim(text));
  return true;
}
