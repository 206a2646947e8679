// C++ typing of tested variables: designators typed against the analysed
// unit, structured variables (classes, unions, arrays) walked one scalar
// element a call with their clause texts aligned, and the FORMAT bindings
// of each nesting level.
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/run_state.h"

#include "analysis/cxx/cxxana.h"
#include "analysis/cxx/cxxexpr.h"
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/cxxsymtab.h"
#include "analysis/cxx/cxxtypetext.h"
#include "foundation/expr.h"
#include "foundation/ribbon.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/designator.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

const char* interned(const char* text) { return text != nullptr ? strid_get(text) : nullptr; }

// The class of the current service, when the code under test declares one.
CxxScopeRef service_scope()
{
  CxxScopeRef ref{0, nullptr};
  const StatementState& st = ptu_state();
  if (!st.service_open || st.service_name.empty())
    return ref;
  const CxxScopeRef global{0, nullptr};
  if (CxxSymbolEntry* e = cxx_lookup_tag(interned(st.service_name.c_str()), &ptu_cxx_symbols(),
                                         CXX_CLASS, &global)) {
    if (e->decl != nullptr && e->decl->type != nullptr) {
      ref.kind = 1;
      ref.scope = cxx_type_strip_names(e->decl->type);
    }
  }
  return ref;
}

// The data member `name` of a class or union (own, then inherited).
CxxMemberNode* find_member(CxxTypeDesc* type, const char* name)
{
  type = cxx_type_strip_names(type);
  if (type == nullptr || type->data == nullptr || name == nullptr)
    return nullptr;
  const char* id = interned(name);
  CxxMemberNode* lists[2] = {nullptr, nullptr};
  if (type->kind == CXX_CLASS) {
    lists[0] = type->class_data()->first_member;
    lists[1] = type->class_data()->first_inherited;
  } else if (type->kind == CXX_UNION) {
    lists[0] = type->union_data()->first_member;
  }
  for (CxxMemberNode* first : lists)
    for (CxxMemberNode* m = first; m != nullptr; m = m->next)
      if (m->decl != nullptr && m->decl->name == id)
        return m;
  return nullptr;
}

// The accessible data members of a class (own, then inherited) or union, in order.
std::vector<CxxMemberNode*> data_members(CxxTypeDesc* type)
{
  std::vector<CxxMemberNode*> out;
  type = cxx_type_strip_names(type);
  if (type == nullptr || type->data == nullptr)
    return out;
  auto take = [&out](CxxMemberNode* first, int friend_unit) {
    for (CxxMemberNode* m = first; m != nullptr; m = m->next) {
      if (m->decl == nullptr || m->decl->name == nullptr || m->decl->type == nullptr)
        continue;
      if ((m->decl->flags & (CXX_FLAG_TYPEDEF | CXX_FLAG_STATIC)) != 0)
        continue;
      CxxTypeDesc* t = m->decl->type;
      if (t->kind == CXX_FUNCTION || t->kind == CXX_TEMPLATE)
        continue;
      if (t->kind == CXX_TYPEDEF && t->data != nullptr && t->typedef_data()->name == m->decl->name)
        continue;
      if (!cxx_member_accessible(m, 1, friend_unit))
        continue;
      out.push_back(m);
    }
  };
  if (type->kind == CXX_CLASS) {
    take(type->class_data()->first_member, type->class_data()->unit_is_friend);
    take(type->class_data()->first_inherited, type->class_data()->unit_is_friend);
  } else if (type->kind == CXX_UNION) {
    take(type->union_data()->first_member, 1);
  }
  return out;
}

CxxTypeDesc* pointed(CxxTypeDesc* type)
{
  type = cxx_type_strip_names(type);
  if (type == nullptr || type->data == nullptr)
    return nullptr;
  if (type->kind == CXX_POINTER)
    return type->pointer_data()->target;
  if (type->kind == CXX_ARRAY)
    return type->array_data()->element;
  return nullptr;
}

bool char_array(CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(type);
  return t != nullptr && t->kind == CXX_ARRAY && cxx_type_is_char_string(t);
}

}  // namespace

const char* ptu_service_class_name()
{
  return service_scope().kind != 0 ? ptu_state().service_name.c_str() : nullptr;
}

CxxTypeDesc* ptu_designator_type(const CxxExprNode* t)
{
  if (t == nullptr)
    return nullptr;
  switch (t->kind) {
    case CXX_EXPR_NAME: {
      const CxxScopeRef scope = service_scope();
      CxxSymbolEntry* e = cxx_lookup_symbol(interned(t->name), &ptu_cxx_symbols(), &scope);
      if (e == nullptr || e->decl == nullptr)
        return nullptr;
      if ((e->decl->flags & CXX_FLAG_TYPEDEF) != 0)
        return nullptr;
      return e->decl->type;
    }
    case CXX_EXPR_GLOBAL: {
      const CxxScopeRef global{0, nullptr};
      CxxSymbolEntry* e = cxx_lookup_symbol(interned(t->member->name), &ptu_cxx_symbols(), &global);
      return e != nullptr && e->decl != nullptr ? e->decl->type : nullptr;
    }
    case CXX_EXPR_QUALIFIED: {
      // Class::member (a static member) or Namespace::name.
      const CxxScopeRef global{0, nullptr};
      const CxxExprNode* scope_node = t->scope;
      if (scope_node == nullptr || scope_node->kind != CXX_EXPR_NAME)
        return nullptr;
      CxxSymbolEntry* tag =
          cxx_lookup_tag(interned(scope_node->name), &ptu_cxx_symbols(), CXX_CLASS, &global);
      if (tag == nullptr || tag->decl == nullptr)
        return nullptr;
      const CxxScopeRef inner{1, cxx_type_strip_names(tag->decl->type)};
      CxxSymbolEntry* e = cxx_lookup_symbol(interned(t->member->name), &ptu_cxx_symbols(), &inner);
      return e != nullptr && e->decl != nullptr ? e->decl->type : nullptr;
    }
    case CXX_EXPR_PAREN: return ptu_designator_type(t->operand);
    case CXX_EXPR_MEMBER: {
      CxxTypeDesc* object = ptu_designator_type(t->object);
      if (t->arrow != 0)
        object = pointed(object);
      CxxMemberNode* m = find_member(object, t->member != nullptr ? t->member->name : nullptr);
      return m != nullptr ? m->decl->type : nullptr;
    }
    case CXX_EXPR_INDEX:
    case CXX_EXPR_SLICE: return pointed(ptu_designator_type(t->base));
    case CXX_EXPR_DEREF: return pointed(ptu_designator_type(t->operand));
    default: return nullptr;
  }
}

CxxTypeDesc* ptu_designator_text_type(const std::string& text)
{
  CxxExprNode* tree = ptu_parse_script_expr(text);
  CxxTypeDesc* type = ptu_designator_type(tree);
  // Other forms (qualified names of namespaces and classes...): the
  // analyser's own typing, quietly.
  if (type == nullptr && tree != nullptr && tree->kind != CXX_EXPR_INVALID &&
      tree->kind != CXX_EXPR_EMPTY) {
    const AnaMessageCallback saved = cxx_set_message_callback(cxx_note_message);
    type = cxx_expression_type(tree, "", 0, ptu_service_class_name(), cxx_note_message);
    cxx_set_message_callback(saved);
  }
  ptu_expr_release(tree);
  return type;
}

void ptu_type_parts(CxxTypeDesc* type, std::string& base, std::string& prefix, std::string& suffix)
{
  base.clear();
  prefix.clear();
  suffix.clear();
  if (type == nullptr)
    return;
  cxx_type_to_text_chained(type, base, prefix, suffix, 0, "", 0, 0, CXX_MODE_PLAIN, nullptr);
  base = ptu_trim(base);
  prefix = ptu_trim(prefix);
  suffix = ptu_trim(suffix);
}

std::string ptu_type_declaration(CxxTypeDesc* type, const std::string& name)
{
  std::string base, prefix, suffix;
  ptu_type_parts(type, base, prefix, suffix);
  return base + " " + prefix + name + suffix;
}

namespace {

// The value text of a name declared const with an initial value, else the name.
std::string constant_value(const std::string& name)
{
  const CxxScopeRef scope{0, nullptr};
  CxxSymbolEntry* e = cxx_lookup_symbol(interned(name.c_str()), &ptu_cxx_symbols(), &scope);
  if (e == nullptr || e->decl == nullptr || e->decl->value == nullptr ||
      e->decl->value->kind != 0 || e->decl->value->text == nullptr || !cxx_type_is_const(e->decl->type))
    return name;
  return "(" + std::string(e->decl->value->text) + ")";
}

}  // namespace

std::string ptu_array_upper(CxxTypeDesc* array, const std::string& designator, bool report)
{
  CxxTypeDesc* a = cxx_type_strip_names(array);
  std::string bound;
  if (a != nullptr && a->kind == CXX_ARRAY && a->data != nullptr) {
    CxxArrayData* d = a->array_data();
    if (d->dim_text != nullptr)
      bound = ptu_trim(d->dim_text);
  }
  if (bound.empty()) {
    if (report)
      ptu_warning("ERTAILTAB", designator);
    return "0";
  }
  int value = 0;
  // Names of constants of the unit stand for their values.
  std::string folded;
  for (std::size_t i = 0; i < bound.size();) {
    if (std::isalpha(static_cast<unsigned char>(bound[i])) || bound[i] == '_') {
      std::size_t j = i;
      while (j < bound.size() && (std::isalnum(static_cast<unsigned char>(bound[j])) || bound[j] == '_'))
        ++j;
      folded += constant_value(bound.substr(i, j - i));
      i = j;
    } else {
      folded += bound[i++];
    }
  }
  CxxExprNode* tree = ptu_parse_script_expr(folded);
  const bool constant = ptu_expr_value_class(tree) == 2;
  if (constant)
    value = ptu_eval_const_expr(tree);
  ptu_expr_release(tree);
  return constant ? std::to_string(value - 1) : "(" + bound + ")-1";
}

// --- FORMAT bindings. ---

namespace {

// A FORMAT in force: the declaration's type word (or display suffix) for
// the designator as written, from its level on.
struct Binding {
  int level;
  std::string designator;
  std::string type_word;  // a script type word, or empty to keep the type's
  std::string display;    // "#H", "#B"...: the display suffix
};
std::vector<Binding> bindings;
[[maybe_unused]] const int run_state = ptu_run_state(bindings);

const Binding* binding_of(const std::string& designator)
{
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
    if (it->designator == designator)
      return &*it;
  return nullptr;
}

// The designator without its index parts ("a[1].b[0..2]" gives "a.b").
std::string unindexed(const std::string& designator)
{
  std::string out;
  int depth = 0;
  for (const char c : designator) {
    if (c == '[')
      ++depth;
    else if (c == ']')
      --depth;
    else if (depth == 0 && c != ' ')
      out += c;
  }
  return out;
}

}  // namespace

std::string ptu_type_word(CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(type);
  if (t == nullptr)
    return "int";
  switch (t->kind) {
    case CXX_INTEGRAL: {
      const CxxIntData* d = t->int_data();
      if (d == nullptr)
        return "int";
      if (d->is_char && d->signed_size < 0)
        return "char";
      return d->signed_size > 0 ? "unsigned" : "int";
    }
    case CXX_FLOATING: {
      const std::string name = t->float_data() != nullptr && t->float_data()->name != nullptr
                                   ? ptu_trim(t->float_data()->name)
                                   : "float";
      return name[0] == 'd' ? "double" : name[0] == 'l' ? "longdouble" : "float";
    }
    case CXX_POINTER:
      if (cxx_type_is_char_string(t))
        return "string";
      return "pointer(" + cxx_type_text(type) + ")";
    case CXX_ARRAY: return cxx_type_is_char_string(t) ? "string" : "pointer(void*)";
    default: return "int";
  }
}

namespace {

// Why a FORMAT designator has no type: an unknown name (IDENTINCO), a member
// of something that is no class or union (NOMVARINC) or an unknown member
// (CHAMPINCO).
void format_lookup_failure(const std::string& name)
{
  CxxExprNode* tree = ptu_parse_script_expr(name);
  const CxxExprNode* member = tree;
  while (member != nullptr && member->kind == CXX_EXPR_MEMBER &&
         ptu_designator_type(member->object) == nullptr)
    member = member->object;
  if (member != nullptr && member->kind == CXX_EXPR_MEMBER) {
    CxxTypeDesc* object = ptu_designator_type(member->object);
    if (member->arrow != 0)
      object = pointed(object);
    object = cxx_type_strip_names(object);
    if (object == nullptr || (object->kind != CXX_CLASS && object->kind != CXX_UNION))
      ptu_warning("NOMVARINC", name);
    else
      ptu_warning("CHAMPINCO", member->member != nullptr ? member->member->name : "");
  } else {
    ptu_warning("IDENTINCO", name);
  }
  ptu_expr_release(tree);
}

}  // namespace

void ptu_cxx_format(int level, const std::string& designator, const std::string& format)
{
  std::string name = unindexed(ptu_expand_script_text(designator));
  while (name.size() >= 2 && name.compare(name.size() - 2, 2, "[]") == 0)
    name.resize(name.size() - 2);
  if (ptu_designator_text_type(name) == nullptr) {
    format_lookup_failure(name);
    return;
  }
  Binding b{level, name, "", ""};
  const std::size_t hash = format.find('#');
  const std::string type_text = ptu_trim(format.substr(0, hash));
  if (hash != std::string::npos)
    b.display = ptu_trim(format.substr(hash));
  if (!type_text.empty()) {
    std::string word = type_text, french;
    int type_class = 0, display = 6, size = 0;
    if (ptu_lookup_script_type_word(type_text) != nullptr &&
        ptu_lookup_script_type(word, french, type_class, display, false, size)) {
      b.type_word = type_text;
    } else if (CxxTypeDesc* t = cxx_parse_type_name(type_text.c_str(), &ptu_cxx_symbols(), "", 0)) {
      b.type_word = ptu_type_word(t);
    } else {
      ptu_warning("TYPEINCON", type_text);
      return;
    }
  }
  for (Binding& old : bindings) {
    if (old.level == level && old.designator == name) {
      ptu_warning("FORMREDEF", designator);
      old = b;
      return;
    }
  }
  bindings.push_back(b);
}

void ptu_cxx_undo_level_bindings(int level)
{
  std::erase_if(bindings, [level](const Binding& b) { return b.level >= level; });
}

// --- The walk over the elements of a tested variable. ---

namespace {

// One clause of the statement: its keyword and, for "KEYWORD = value", the
// value that the walk aligns with each element (`plain` false: kept as written).
struct Clause {
  std::string word;
  std::string value;
  bool plain = false;
  std::string text;
};

std::vector<Clause> split_clauses(const std::string& clauses)
{
  std::vector<Clause> out;
  for (const std::string& item : ptu_split_commas(clauses)) {
    Clause c;
    c.text = ptu_trim(item);
    if (c.text.empty())
      continue;
    std::string word, rest;
    split_word(c.text, word, rest);
    c.word = word;
    rest = ptu_trim(rest);
    if (!rest.empty() && rest[0] == '=' && rest.compare(0, 2, "==") != 0 &&
        rest.compare(0, 2, "=>") != 0) {
      c.plain = true;
      c.value = ptu_trim(rest.substr(1));
    }
    out.push_back(c);
  }
  return out;
}

bool is_brace_list(const std::string& v) { return v.size() >= 2 && v.front() == '{' && v.back() == '}'; }

std::vector<std::string> list_items(const std::string& v)
{
  std::vector<std::string> items;
  for (const std::string& i : ptu_split_commas(v.substr(1, v.size() - 2)))
    items.push_back(ptu_trim(i));
  if (items.size() == 1 && items[0].empty())
    items.clear();
  return items;
}

// "name => value": true with both parts.
bool association(const std::string& item, std::string& name, std::string& value)
{
  // The arrow must stand outside brackets and literals.
  const std::size_t arrow = ptu_scan_outside_literals(item, [&item](std::size_t i, char c, int depth) {
    return depth == 0 && c == '=' && i + 1 < item.size() && item[i + 1] == '>';
  });
  if (arrow == std::string::npos)
    return false;
  name = ptu_trim(item.substr(0, arrow));
  value = ptu_trim(item.substr(arrow + 2));
  return true;
}

bool is_others(const std::string& name)
{
  std::string upper = name;
  str_to_upper(upper);
  return upper == "OTHERS" || upper == "AUTRES";
}

bool mentions_init(const std::string& text)
{
  std::string upper = text;
  str_to_upper(upper);
  const std::size_t at = upper.find("INIT");
  if (at == std::string::npos)
    return false;
  auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  const bool before = at > 0 && word_char(upper[at - 1]);
  const bool after = at + 4 < upper.size() && word_char(upper[at + 4]);
  return !before && !after;
}

// True when a clause value is a designator of the type `type` itself.
bool of_type(const std::string& value, CxxTypeDesc* type)
{
  CxxTypeDesc* t = cxx_type_strip_names(ptu_designator_text_type(value));
  return t != nullptr && t == cxx_type_strip_names(type);
}

// The value of member `name` at `position` (from 0) of a value of the
// class `type`: its member when it has the class type, the element of a
// brace list, the value itself otherwise; `found` false when the list gives none.
std::string member_value(const std::string& value, CxxTypeDesc* type, const std::string& name,
                         std::size_t position, bool& found)
{
  found = true;
  // A list over the elements of an array of this class: the member of each.
  if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
    std::string out = "[";
    for (const std::string& item : ptu_split_commas(value.substr(1, value.size() - 2))) {
      bool item_found = true;
      const std::string v = member_value(ptu_trim(item), type, name, position, item_found);
      out += (out.size() > 1 ? ", " : "") + (item_found ? v : std::string("0"));
    }
    return out + "]";
  }
  if (!is_brace_list(value))
    return of_type(value, type) ? value + "." + name : value;
  std::string others;
  bool has_others = false;
  const std::vector<std::string> items = list_items(value);
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string key, v;
    if (association(items[i], key, v)) {
      if (key == name)
        return v;
      if (is_others(key)) {
        others = v;
        has_others = true;
      }
    } else if (i == position) {
      return items[i];
    }
  }
  found = has_others;
  return others;
}

// A scalar element of the walk: designator, type and clause texts.
struct Leaf {
  std::string designator;
  CxxTypeDesc* type = nullptr;
  std::vector<Clause> clauses;
};

class Walker {
public:
  explicit Walker(bool report_messages) : report(report_messages) {}
  std::vector<Leaf> leaves;
  bool structured = false;
  bool has_class = false;  // a class or structure is tested as a whole
  const bool report;  // the walk's warnings are given once, at its first element

  void walk(const std::string& designator, CxxTypeDesc* type, std::vector<Clause> clauses,
            int depth)
  {
    CxxTypeDesc* t = cxx_type_strip_names(type);
    if (t == nullptr || depth > 64)
      return;
    if (t->kind == CXX_ARRAY && !char_array(t)) {
      const std::string upper = ptu_array_upper(t, designator, report);
      CxxTypeDesc* element = cxx_type_strip_names(t->array_data()->element);
      const bool aggregate =
          element != nullptr && (element->kind == CXX_CLASS || element->kind == CXX_UNION);
      for (Clause& c : clauses)
        if (c.plain)
          c.value = array_value(c.value, aggregate);
      walk(designator + "[0.." + upper + "]", t->array_data()->element, clauses, depth + 1);
      return;
    }
    if (t->kind == CXX_UNION) {
      union_member(designator, t, clauses, depth);
      return;
    }
    if (t->kind == CXX_CLASS && t->data != nullptr) {
      structured = true;
      has_class = true;
      const std::vector<CxxMemberNode*> members = data_members(t);
      for (std::size_t m = 0; m < members.size(); ++m) {
        const std::string name = members[m]->decl->name;
        std::vector<Clause> aligned;
        for (const Clause& c : clauses) {
          if (!c.plain) {
            aligned.push_back(c);
            continue;
          }
          Clause a = c;
          bool found = true;
          if (!(c.word != "INIT" && mentions_init(c.value)))
            a.value = member_value(c.value, t, name, m, found);
          if (found)
            aligned.push_back(a);
        }
        walk(gen_member_designator(designator, name), members[m]->decl->type, aligned, depth + 1);
      }
      return;
    }
    leaves.push_back(Leaf{designator, type, clauses});
  }

private:
  // A list over an array's elements: "{ others => v }" is v for each element;
  // other lists become script lists over the range, except the value of a
  // structure or union given to every element of an array of them.
  static std::string array_value(const std::string& value, bool aggregate)
  {
    if (!is_brace_list(value))
      return value;
    const std::vector<std::string> items = list_items(value);
    std::string key, v;
    if (items.size() == 1 && association(items[0], key, v) && is_others(key))
      return v;
    // A list of scalars is fitted to the range when the element is generated.
    if (!aggregate || (!items.empty() && !is_brace_list(items[0])))
      return value;
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
      out += (i > 0 ? ", " : "") + items[i];
    return out + "]";
  }

  void union_member(const std::string& designator, CxxTypeDesc* t, std::vector<Clause> clauses,
                    int depth)
  {
    structured = true;
    const std::vector<CxxMemberNode*> members = data_members(t);
    if (members.empty())
      return;
    // The member each clause selects (a list led by "member => value" or
    // "position => value"), by its position from 1; 0 for none.
    std::map<std::string, int> selected;
    bool any_given = false;
    for (Clause& c : clauses) {
      if (!c.plain)
        continue;
      any_given = true;
      if (!is_brace_list(c.value) || c.word == "DELTA")
        continue;
      const std::vector<std::string> items = list_items(c.value);
      std::string key, v;
      if (items.empty() || !association(items[0], key, v))
        continue;
      int number = 0;
      if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0])))
        number = static_cast<int>(std::strtol(key.c_str(), nullptr, 10));
      else
        for (std::size_t m = 0; m < members.size(); ++m)
          if (key == members[m]->decl->name)
            number = static_cast<int>(m) + 1;
      selected[c.word == "VA" ? "EV" : c.word] = number;
    }
    CxxMemberNode* chosen = nullptr;
    if (!selected.empty()) {
      // INIT's member, else the first of EV, MIN, MAX; the others default to it.
      int init = 0;
      if (selected.count("INIT") != 0)
        init = selected["INIT"];
      else
        for (const char* w : {"EV", "MIN", "MAX"})
          if (init == 0 && selected.count(w) != 0)
            init = selected[w];
      int sum = 0;
      for (const char* w : {"EV", "MIN", "MAX"})
        sum += selected.count(w) != 0 ? selected[w] : init;
      if ((init == 0 || 3 * init != sum) && report)
        ptu_warning("VALINITVA", designator);
      if (init >= 1 && init <= static_cast<int>(members.size()))
        chosen = members[static_cast<std::size_t>(init - 1)];
    }
    if (chosen == nullptr) {
      if (any_given && report)
        ptu_warning("CHAMUNION", designator);
      chosen = members.front();
    }
    const std::string name = chosen->decl->name;
    for (Clause& c : clauses) {
      if (!c.plain)
        continue;
      if (is_brace_list(c.value)) {
        const std::vector<std::string> items = list_items(c.value);
        std::string key, v;
        if (!items.empty() && association(items[0], key, v))
          c.value = v;
        else
          c.value = ptu_trim(c.value.substr(1, c.value.size() - 2));
      } else if (!(c.word != "INIT" && mentions_init(c.value)) && of_type(c.value, t)) {
        c.value += "." + name;
      }
    }
    walk(gen_member_designator(designator, name), chosen->decl->type, clauses, depth + 1);
  }
};

std::string clause_texts(const std::vector<Clause>& clauses)
{
  std::string out;
  // Lists over the elements of arrays of structures are written as C lists.
  for (const Clause& c : clauses)
    out += ", " + (c.plain ? c.word + " = " + ptu_cxx_brace_list(c.value) : c.text);
  return out;
}

// Subscripts written with enumerators of the code under test become their
// values ("t[RED..BLUE]" gives "t[0..2]"); a range from an enumerator must
// end with one of the same enumeration (BORSUPINC).
std::string enum_subscripts(const std::string& designator)
{
  std::string out;
  int depth = 0;
  CxxTypeDesc* low_enum = nullptr;
  for (std::size_t i = 0; i < designator.size();) {
    const char c = designator[i];
    if (c == '[')
      ++depth, low_enum = nullptr;
    else if (c == ']')
      --depth;
    const bool starts = std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    const bool member = i > 0 && designator[i - 1] == '.' && (i < 2 || designator[i - 2] != '.');
    if (depth == 0 || !starts || member ||
        (i > 0 && (std::isalnum(static_cast<unsigned char>(designator[i - 1])) ||
                   designator[i - 1] == '_'))) {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < designator.size() &&
           (std::isalnum(static_cast<unsigned char>(designator[j])) || designator[j] == '_'))
      ++j;
    const std::string name = designator.substr(i, j - i);
    const bool high = out.size() >= 2 && out.compare(out.size() - 2, 2, "..") == 0;
    const CxxScopeRef scope = service_scope();
    CxxTypeDesc* type = nullptr;
    CxxSymbolEntry* entry = nullptr;
    CxxEnumerator* e =
        cxx_find_enumerator(interned(name.c_str()), &ptu_cxx_symbols(), &type, &entry, &scope, 1);
    if (e != nullptr && type != nullptr && !e->value_known)
      cxx_enum_values(type, "", "", 0);
    if (e != nullptr && e->value_known && (!high || low_enum == nullptr || low_enum == type)) {
      out += std::to_string(cxx_enumerator_value(e));
      if (!high)
        low_enum = type;
    } else {
      if (high && low_enum != nullptr)
        ptu_error("BORSUPINC", name);
      out += name;
    }
    i = j;
  }
  return out;
}

// The width of an integral type on the target as the runtime header
// describes it: declarations read before it were sized by the default model.
int integral_bits(const CxxIntData* d)
{
  const std::string name = d->name;
  auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
  int bits = std::abs(d->signed_size);
  if (has("char") || has("bool"))
    bits = cxx_target.char_bits;
  else if (name.find("long") != name.rfind("long"))
    bits = cxx_target.long_long_bits;
  else if (has("long"))
    bits = cxx_target.long_bits;
  else if (has("short"))
    bits = cxx_target.short_bits;
  else if (has("int") || has("signed"))
    bits = cxx_target.int_bits;
  return d->signed_size < 0 ? -bits : bits;
}

// The clause forms a structure or union tested as a whole allows (INIT =,
// INIT ==, VA =, VA ==); AUTOSTRUC otherwise.
bool structure_clauses_allowed(const std::vector<Clause>& clauses)
{
  for (const Clause& c : clauses) {
    std::string word, rest;
    split_word(c.text, word, rest);
    rest = ptu_trim(rest);
    const bool equal_form = !rest.empty() && rest[0] == '=';
    if (word == "MIN" || word == "MAX" || word == "DELTA" || !equal_form) {
      ptu_error("AUTOSTRUC", "");
      return false;
    }
  }
  return true;
}

}  // namespace

bool ptu_cxx_analyse_variable(const std::string& operand, VarStatement& statement,
                              std::string& designator, VarWalk& walk)
{
  std::string head, rest;
  if (!ptu_split_comma(operand, head, rest))
    return ptu_var_analyse(operand, statement, designator, walk);
  const std::string written = ptu_trim(head);
  const std::string expanded = enum_subscripts(ptu_expand_script_text(written));
  std::string first, clauses;
  ptu_split_comma(rest, first, clauses);
  std::string word, after;
  split_word(ptu_trim(first), word, after);
  const bool typed_by_script = !ptu_var_name_is_clause(ptu_trim(first));
  CxxTypeDesc* type = typed_by_script ? nullptr : ptu_designator_text_type(expanded);
  if (type == nullptr)
    return ptu_var_analyse(expanded + "," + ptu_expand_script_text(rest), statement, designator,
                           walk);

  Walker walker(walk.field_counter == 0);
  const std::vector<Clause> aligned = split_clauses(ptu_expand_script_text(rest));
  walker.walk(expanded, type, aligned, 0);
  if (walker.has_class && !structure_clauses_allowed(aligned)) {
    walk.last = true;
    return false;
  }
  const int k = walk.field_counter + 1;
  const int count = static_cast<int>(walker.leaves.size());
  if (count == 0) {
    ptu_warning("VARNOTEST", written);
    walk.last = true;
    walk.generate = false;
    return true;
  }
  const Leaf& leaf = walker.leaves[static_cast<std::size_t>(k - 1)];
  std::string type_word = ptu_type_word(leaf.type);
  if (const Binding* b = binding_of(unindexed(leaf.designator))) {
    if (!b->type_word.empty())
      type_word = b->type_word;
    type_word += b->display;
  }
  const std::string element = leaf.designator + ", " + type_word + clause_texts(leaf.clauses);
  // The element keeps the C type of its declaration, unless FORMAT names
  // a script type for it.
  TestedVariable& analysed = statement.var;
  analysed.analysed = true;
  const Binding* binding = binding_of(unindexed(leaf.designator));
  CxxTypeDesc* scalar = cxx_type_strip_names(leaf.type);
  if ((binding == nullptr || binding->type_word.empty()) && scalar != nullptr &&
      scalar->data != nullptr) {
    if (scalar->kind == CXX_INTEGRAL && scalar->int_data()->name != nullptr) {
      analysed.c_type = scalar->int_data()->name;
      analysed.c_size = integral_bits(scalar->int_data());
      analysed.c_class = ptu_type_class(scalar);
    } else if (scalar->kind == CXX_FLOATING && scalar->float_data()->name != nullptr) {
      analysed.c_type = ptu_trim(scalar->float_data()->name);
      analysed.c_class = TYPE_REEL;
    }
  }
  VarWalk inner;
  const bool ok = ptu_var_analyse(element, statement, designator, inner);
  walk.field_counter = k;
  walk.last = k >= count || !ok;
  walk.structure = walker.structured;
  bool any_value = false;
  for (const Clause& c : leaf.clauses)
    any_value = any_value || !c.plain || !c.value.empty();
  walk.generate = inner.generate && any_value;
  // A constant cannot be given a value: it is only checked (INIT ==).
  if (cxx_type_is_const(leaf.type) && !statement.var.init_absent) {
    ptu_warning("CONSTINIT", "");
    walk.generate = false;
  }
  statement.var.first_element = k == 1;
  statement.var.walk_ended = walk.last;
  return ok;
}

void ptu_exception_declare(const std::string& exception_text)
{
  const std::string type =
      ptu_expand_script_text(ptu_trim(exception_text.substr(0, exception_text.find('('))));
  if (type.empty())
    return;
  // Only a type the analysed unit knows: the harness names it anyway.
  const AnaMessageCallback saved = cxx_set_message_callback(cxx_note_message);
  const bool known = cxx_parse_type_name(type.c_str(), &ptu_cxx_symbols(), "", 0) != nullptr;
  cxx_set_message_callback(saved);
  if (known)
    ptu_analyse_declarations(type + " *exception;", "");
}

void ptu_exception_forget()
{
  const CxxScopeRef global{0, nullptr};
  if (cxx_lookup_symbol(interned("exception"), &ptu_cxx_symbols(), &global) != nullptr)
    cxx_symtab_remove(interned("exception"), &ptu_cxx_symbols(), &global);
}
