// C typing of script variables: descriptions of C types in the script's
// terms, FORMAT bindings per nesting level, the walk of structured
// variables over their scalar elements, and range and bound texts.
#include "scripts/c/typing.h"

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_symtab.h"
#include "analysis/c/cana_text.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/c/expressions.h"
#include "scripts/c/options.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/texts.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The fields of a descriptor that FORMAT sets, under the analyser's names.
int format_class_of(const CanaTypeDesc* t) { return t->size; }
int base_of(const CanaTypeDesc* t) { return t->valueClass; }
int display_size_of(const CanaTypeDesc* t) { return t->subClass; }

const char* file_or_empty() { return ptu_current_line() >= 0 ? ptu_current_file().c_str() : ""; }
int line_or_zero() { return ptu_current_line() >= 0 ? ptu_current_line() : 0; }

const char* owner()
{
  const StatementState& st = ptu_state();
  return st.service_open ? st.service_name.c_str() : nullptr;
}

bool same_text(const char* a, const char* b)
{
  return a != nullptr && b != nullptr && std::string_view(a) == std::string_view(b);
}

std::string text_of(const CanaExprNode* tree)
{
  std::string out;
  cana_print_expression(tree, out);
  return out;
}

// A tree that frees itself.
struct Tree {
  CanaExprNode* node = nullptr;
  explicit Tree(CanaExprNode* n) : node(n) {}
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() { cana_expr_free(&node); }
  CanaExprNode* operator->() const { return node; }
  explicit operator bool() const { return node != nullptr; }
};

// The analysers' reports go nowhere while one of these lives.
class Quiet {
public:
  Quiet() { cxx_set_message_callback(cxx_note_message); }
  ~Quiet() { cxx_set_message_callback(ptu_analyser_callback()); }
};

std::string declaration_text(CanaTypeDesc* type)
{
  std::string base, prefix, suffix;
  cana_type_to_text_chained(type, base, prefix, suffix, false, "", 0, 0);
  base = ptu_trim(base);
  return ptu_trim(prefix.empty() ? base + suffix : base + " " + prefix + suffix);
}

bool is_list(const CanaExprNode* tree) { return tree != nullptr && tree->kind == CANA_EXPR_LIST; }

// True when the text holds INIT or init as a word of its own.
bool has_init_word(const std::string& text)
{
  for (const char* word : {"INIT", "init"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool before = at == 0 || !cana_is_ident_char(text[at - 1]);
      const bool after = at + 4 >= text.size() || !cana_is_ident_char(text[at + 4]);
      if (before && after)
        return true;
    }
  }
  return false;
}

// A text that may stand before "." or "[": parenthesised when it holds an operator.
std::string operand(const std::string& text)
{
  return text.find_first_of("!%&*+-/:<=>?|~ ") == std::string::npos ? text : "(" + text + ")";
}

}  // namespace

// --- Descriptions. ---

PtucTypeDescription ptuc_describe_type(CanaTypeDesc* type)
{
  PtucTypeDescription d;
  if (type == nullptr) {
    d.name = "entier";
    d.c_text = "int";
    return d;
  }
  switch (type->kind) {
    case CANA_INTEGRAL:
      if (type->data == nullptr) {
        d.name = "entier";
        d.c_text = "void";
        d.size = cana_settings().intSize;
        return d;
      }
      d.size = type->intData()->signedSize;
      d.value_class = type->intData()->charFlag && d.size < 0 ? 2 : 0;
      d.name = d.value_class == 2 ? "caractere" : d.size < 0 ? "entier" : "unsigned";
      break;
    case CANA_FLOATING: {
      d.value_class = 3;
      const char* name = type->data != nullptr ? type->floatData()->name : nullptr;
      const std::string trimmed = name != nullptr ? ptu_trim(name) : std::string();
      d.name = !trimmed.empty() && (trimmed[0] == 'd' || trimmed[0] == 'l') ? "double" : "float";
      break;
    }
    case CANA_STRUCT:
    case CANA_UNION:
      d.value_class = 8;
      break;
    case CANA_POINTER:
      if (cana_type_is_char_string(type)) {
        d.value_class = ptu_output_enabled() ? 4 : 9;
        d.name = d.value_class == 4 ? "chaine" : "ptr_chaine";
        d.c_text = "char *";
        return d;
      }
      d.value_class = 6;
      d.name = "pointeur";
      if (type->data == nullptr || type->box()->pointee == nullptr) {
        d.c_text = "void *";
        return d;
      }
      break;
    case CANA_ARRAY:
      d.value_class = cana_type_is_char_string(type) ? 4 : 6;
      d.name = d.value_class == 4 ? "chaine" : "pointeur";
      break;
    case CANA_ENUM:
      d.name = "entier";
      break;
    case CANA_TYPEDEF:
    case CANA_QUALIFIER: {
      CanaTypeDesc* under = type->data == nullptr ? nullptr
                            : type->kind == CANA_TYPEDEF ? type->typedefData()->named
                                                         : type->qualifier()->qualified;
      const PtucTypeDescription u = ptuc_describe_type(under);
      d.value_class = u.value_class;
      d.name = u.name;
      d.size = u.size;
      break;
    }
    case CANA_FUNCTION:
      d.value_class = 6;
      d.name = "pointeur";
      d.c_text = type->data == nullptr ? "void" : declaration_text(type->functionData()->ret);
      return d;
    case CANA_VOID:
      d.name = "entier";
      d.c_text = "void";
      return d;
    default:
      d.value_class = 8;
      return d;
  }
  d.c_text = declaration_text(type);
  return d;
}

PtucDisplay ptuc_type_class(CanaTypeDesc* type)
{
  PtucDisplay d;
  if (type == nullptr)
    return d;
  if (format_class_of(type) >= 0)
    return PtucDisplay{base_of(type), display_size_of(type), format_class_of(type)};
  switch (type->kind) {
    case CANA_INTEGRAL:
    case CANA_FLOATING:
      return PtucDisplay{base_of(type), display_size_of(type), -1};
    case CANA_POINTER:
      return PtucDisplay{base_of(type) == 6 ? 0 : base_of(type), display_size_of(type), -1};
    case CANA_TYPEDEF:
    case CANA_QUALIFIER:
      if (base_of(type) == 6 && type->data != nullptr)
        return ptuc_type_class(type->kind == CANA_TYPEDEF ? type->typedefData()->named
                                                          : type->qualifier()->qualified);
      return PtucDisplay{base_of(type), display_size_of(type), -1};
    default:
      return d;
  }
}

CanaExprNode* ptuc_parse_c_expr_quiet(const std::string& text)
{
  if (text.empty())
    return nullptr;
  cana_set_current_table(&ptuc_symbols());
  cana_expr_set_owner(owner());
  Quiet quiet;
  return cana_parse_expression(text.c_str(), file_or_empty(), line_or_zero(), cxx_note_message);
}

CanaTypeDesc* ptuc_expr_type_quiet(CanaExprNode* tree)
{
  if (tree == nullptr)
    return nullptr;
  cana_set_current_table(&ptuc_symbols());
  Quiet quiet;
  return cana_expression_type(tree, file_or_empty(), line_or_zero(), owner(), cxx_note_message);
}

void ptuc_release_deferred_types() { cana_defer_release(1, true, &ptuc_symbols()); }

CanaDecl* ptuc_find_variable(const std::string& name)
{
  const std::string trimmed = ptu_trim(name);
  if (CanaLink* l = cana_lookup_symbol(trimmed.c_str(), &ptuc_symbols(), owner()))
    if (l->decl != nullptr)
      return l->decl;
  Tree tree(ptuc_parse_c_expr(trimmed));
  if (!tree || ptuc_expr_type_quiet(tree.node) == nullptr)
    return nullptr;
  const CanaLink* l = tree->link;
  return l != nullptr ? l->decl : nullptr;
}

// --- FORMAT. ---

namespace {

struct Binding {
  CanaTypeDesc** slot;
  CanaTypeDesc* bound;
  CanaTypeDesc* replaced;
  std::string designator;  // as FORMAT named the slot, "[]" marks taken off
  bool element;            // the designator ended in "[]"
  bool copy;               // bound is a copy of the type it replaced, sharing its parts
};
std::vector<Binding> bindings[4];
// The slots of the bindings, and what they held, while the table reads
// declarations.
std::vector<std::pair<CanaTypeDesc**, CanaTypeDesc*>> suspended;
// The descriptors FORMAT made, alive for the run (slots of outer levels
// may point at them again when an inner level is unwound).
std::vector<std::unique_ptr<CanaTypeDesc>> made_descriptors;
[[maybe_unused]] const int run_state = [] {
  // Registered before the tables (so put back after them): the descriptors
  // outlive every slot that may point at them.
  ptu_run_state_add([] { made_descriptors.clear(); });
  return ptu_run_state(suspended);
}();

CanaTypeDesc* copy_of(const CanaTypeDesc* type)
{
  made_descriptors.push_back(std::make_unique<CanaTypeDesc>(*type));
  return made_descriptors.back().get();
}

CanaTypeDesc** under_slot(CanaTypeDesc* t)
{
  return t->kind == CANA_TYPEDEF ? &t->typedefData()->named : &t->qualifier()->qualified;
}

// Descends an array through its dimensions, or a pointer once, for the
// element mark "[]"; NOMVARINC on another type.
CanaTypeDesc** element_slot(CanaTypeDesc** slot, const std::string& designator, bool report)
{
  CanaTypeDesc* t = *slot;
  if (t != nullptr && t->kind == CANA_ARRAY) {
    while (*slot != nullptr && (*slot)->kind == CANA_ARRAY && (*slot)->data != nullptr)
      slot = &(*slot)->arrayData()->element;
    return slot;
  }
  if (t != nullptr && t->kind == CANA_POINTER && t->data != nullptr)
    return &t->box()->pointee;
  if (report)
    ptu_warning("NOMVARINC", designator);
  return slot;
}

// The struct or union under typedef and qualifier layers, or null.
CanaTypeDesc* record_type(CanaTypeDesc* t)
{
  t = ctype_strip(t);
  return t != nullptr && (t->kind == CANA_STRUCT || t->kind == CANA_UNION) && t->data != nullptr ? t
                                                                                                  : nullptr;
}

// The type slot a FORMAT designator names, or null after its message.
CanaTypeDesc** find_slot(const CanaExprNode* tree, const std::string& designator, bool report)
{
  auto warn = [report](const char* code, const std::string& text) {
    if (report)
      ptu_warning(code, text);
  };
  if (tree->kind == CANA_EXPR_PAREN)
    return find_slot(tree->a, designator, report);
  if (tree->kind == CANA_EXPR_NAME) {
    CanaDecl* entry = ptuc_find_variable(tree->text);
    if (entry == nullptr) {
      warn("IDENTINCO", tree->text);
      return nullptr;
    }
    CanaTypeDesc** slot = &entry->type;
    // A declaration that is the typedef itself is looked through once.
    if (*slot != nullptr && (*slot)->kind == CANA_TYPEDEF && (*slot)->data != nullptr &&
        same_text((*slot)->typedefData()->name, entry->name))
      slot = under_slot(*slot);
    return slot;
  }
  if (tree->kind != CANA_EXPR_MEMBER || tree->b == nullptr || tree->b->kind != CANA_EXPR_NAME) {
    warn("NOMVARINC", designator);
    return nullptr;
  }
  CanaTypeDesc* base = nullptr;
  const CanaExprNode* left = tree->a;
  while (left != nullptr && left->kind == CANA_EXPR_PAREN)
    left = left->a;
  if (left != nullptr && left->kind == CANA_EXPR_NAME) {
    if (CanaDecl* entry = ptuc_find_variable(left->text)) {
      base = entry->type;
    } else if (CanaLink* tag = cana_lookup_tag(left->text, &ptuc_symbols(), 2)) {
      base = tag->decl->type;
    } else if (CanaLink* utag = cana_lookup_tag(left->text, &ptuc_symbols(), 6)) {
      base = utag->decl->type;
    } else {
      warn("IDENTINCO", left->text);
      return nullptr;
    }
  } else if (left != nullptr) {
    CanaTypeDesc** inner = find_slot(left, designator, report);
    if (inner == nullptr)
      return nullptr;
    base = *inner;
  }
  if (tree->op == 1) {
    CanaTypeDesc* p = ctype_strip(base);
    base = p != nullptr && p->kind == CANA_POINTER && p->data != nullptr ? p->box()->pointee : nullptr;
  }
  CanaTypeDesc* record = record_type(base);
  if (record == nullptr) {
    warn("NOMVARINC", designator);
    return nullptr;
  }
  const int index = cana_member_index(record, tree->b->text);
  CanaMember* m = record->structData()->first;
  for (int i = 1; m != nullptr && i < index; ++i)
    m = m->next;
  if (index == 0 || m == nullptr || m->decl == nullptr) {
    warn("CHAMPINCO", tree->b->text);
    return nullptr;
  }
  return &m->decl->type;
}

// The type slot FORMAT binds for a designator ("[]" marks taken off), or
// null (after its message when `report`).
CanaTypeDesc** locate_slot(const std::string& designator, bool element, const std::string& written, bool report)
{
  Tree tree(report ? ptuc_parse_c_expr(designator) : ptuc_parse_c_expr_quiet(designator));
  if (!tree)
    return nullptr;
  CanaTypeDesc** slot = find_slot(tree.node, written, report);
  if (slot == nullptr)
    return nullptr;
  if (element)
    slot = element_slot(slot, written, report);
  while (*slot != nullptr && (*slot)->kind == CANA_FUNCTION && (*slot)->data != nullptr)
    slot = &(*slot)->functionData()->ret;
  return slot;
}

}  // namespace

void ptuc_resolve_variable(int level, const std::string& written, const std::string& type_text)
{
  int format_class = -1;
  int base = 6;
  int size = 0;
  std::string name = type_text;
  if (!type_text.empty()) {
    std::string suffix = type_text;
    if (type_text.find('#') != std::string::npos && !str_parse_display_format(suffix, base, size)) {
      base = 6;
      size = 0;
    }
    name = ptu_trim(type_text.substr(0, type_text.find('#')));
  } else {
    name = "int";
  }
  std::string expanded;
  ptu_preprocess_text(written, ptu_current_line(), true, expanded);
  std::string designator = ptu_flatten_cpp_text(expanded);
  if (designator.empty())
    return;
  bool element = false;
  for (std::string t = ptu_trim(designator); !t.empty() && t.back() == ']'; t = ptu_trim(t)) {
    t = ptu_trim(t.substr(0, t.size() - 1));
    if (t.empty() || t.back() != '[') {
      ptu_warning("NOMVARINC", written);
      break;
    }
    t.pop_back();
    designator = t;
    element = true;
  }
  CanaTypeDesc** slot = locate_slot(designator, element, written, true);
  if (slot == nullptr)
    return;

  CanaTypeDesc* current = *slot;
  CanaTypeDesc* fresh = nullptr;
  bool copy = true;
  std::string expanded_name;
  ptu_preprocess_text(name, ptu_current_line(), true, expanded_name);
  const std::string c_name = ptu_flatten_cpp_text(expanded_name);
  if (c_name.empty()) {
    if (current == nullptr) {
      ptu_warning("TYPEINCON", name);
      return;
    }
    fresh = copy_of(current);
  } else {
    CanaTypeDesc* from_text =
        cana_type_from_text(c_name.c_str(), &ptuc_symbols(), owner(), file_or_empty(), line_or_zero());
    cxx_set_message_callback(ptu_analyser_callback());
    if (from_text != nullptr) {
      made_descriptors.emplace_back(from_text);
      fresh = from_text;
      copy = false;
    } else {
      std::string script_type = type_text;
      std::string family;
      int value_class = 0;
      if (current == nullptr ||
          ptuc_lookup_script_type(script_type, family, value_class, base, false, size) == 0) {
        ptu_warning("TYPEINCON", name);
        return;
      }
      format_class = value_class;
      fresh = copy_of(current);
    }
  }
  fresh->size = format_class;
  fresh->valueClass = base;
  fresh->subClass = size;
  std::vector<Binding>& chain = bindings[level < 0 ? 0 : level > 3 ? 3 : level];
  for (Binding& b : chain) {
    if (b.slot == slot) {
      ptu_warning("FORMREDEF", written);
      b.bound = fresh;
      b.copy = copy;
      *slot = fresh;
      return;
    }
  }
  chain.push_back(Binding{slot, fresh, current, designator, element, copy});
  *slot = fresh;
}

void ptuc_undo_level_bindings(int level)
{
  if (level < 0 || level > 3)
    return;
  std::vector<Binding>& chain = bindings[level];
  for (auto b = chain.rbegin(); b != chain.rend(); ++b) {
    CanaTypeDesc* back = b->replaced;
    for (int outer = level - 1; outer >= 0 && back == b->replaced; --outer)
      for (const Binding& o : bindings[outer])
        if (o.slot == b->slot)
          back = o.bound;
    *b->slot = back;
  }
  chain.clear();
}

void ptuc_suspend_bindings()
{
  for (int level = 3; level >= 0; --level)
    for (auto b = bindings[level].rbegin(); b != bindings[level].rend(); ++b) {
      suspended.emplace_back(b->slot, *b->slot);
      *b->slot = b->replaced;
    }
}

void ptuc_resume_bindings(bool revised)
{
  if (!revised) {
    for (auto s = suspended.rbegin(); s != suspended.rend(); ++s)
      *s->first = s->second;
    suspended.clear();
    return;
  }
  // The table freed or refilled types: a binding comes back only where its
  // designator still leads to its slot, the slot still holds the type the
  // binding replaced, and a copy of that type still shares its parts.
  // Elsewhere the later declaration holds, without the FORMAT.
  suspended.clear();
  for (std::vector<Binding>& chain : bindings) {
    std::vector<Binding> kept;
    for (Binding& b : chain) {
      CanaTypeDesc** slot = locate_slot(b.designator, b.element, b.designator, false);
      if (slot != b.slot || *slot != b.replaced ||
          (b.copy && (b.replaced == nullptr || b.bound->data != b.replaced->data)))
        continue;
      *slot = b.bound;
      kept.push_back(std::move(b));
    }
    chain = std::move(kept);
  }
}

void ptuc_drop_bindings()
{
  suspended.clear();
  for (std::vector<Binding>& chain : bindings)
    chain.clear();
}

// --- The walk over scalar elements. ---

namespace {

// True when the value stands for a whole value of `type` (the same struct
// or union, or an array of the same declaration).
bool whole_value(const CanaExprNode* value, CanaTypeDesc* type, const std::string& designator,
                 bool report)
{
  if (value == nullptr || type == nullptr || is_list(value))
    return false;
  CanaExprNode* copy = cana_expr_clone(value);
  CanaTypeDesc* vt = ctype_strip(ptuc_expr_type_quiet(copy));
  cana_expr_free(&copy);
  CanaTypeDesc* t = ctype_strip(type);
  if (vt == nullptr || t == nullptr)
    return false;
  if (vt->kind == CANA_ARRAY && t->kind == CANA_ARRAY) {
    if (declaration_text(vt) == declaration_text(t))
      return true;
    if (report)
      ptu_warning("TYPEINCOM", designator);
    return false;
  }
  if (vt == t)
    return true;
  // Declarations of one tagged struct or union may hold descriptors of their own.
  if ((t->kind == CANA_STRUCT || t->kind == CANA_UNION) && vt->kind == t->kind && vt->data != nullptr &&
      t->data != nullptr && t->structData()->tag != nullptr)
    return same_text(vt->structData()->tag, t->structData()->tag);
  return false;
}

// The range of an array's dimension: "[0..N-1]", or "[0..0]" with ERTAILTAB
// when the dimension is unknown (the number of elements of the
// declaration's initial value stands for a dimension written "[]").
std::string range_of(const CanaTypeDesc* array, const std::string& designator, bool report)
{
  const CanaArrayData* a = array->arrayData();
  std::string dimension;
  if (a->dimText != nullptr && !ptu_trim(a->dimText).empty()) {
    dimension = a->dimText;
  } else if (a->dimValue != nullptr) {
    Tree init(ptuc_parse_c_expr_quiet(a->dimValue));
    if (init)
      dimension = is_list(init.node) ? std::to_string(init->items.size()) : "1";
  }
  if (dimension.empty()) {
    if (report)
      ptu_warning("ERTAILTAB", designator);
    return "[0..0]";
  }
  Tree high(ptuc_parse_c_expr_quiet("(" + dimension + ")-1"));
  return "[0.." + (high ? text_of(high.node) : "(" + dimension + ")-1") + "]";
}

// A structure value as the walk narrows it: a list aligned on the members,
// or a whole value of the structure, or a value that goes to every member.
struct StructureValue {
  bool list = false;
  bool whole = false;
  std::vector<std::string> members;
};

// The structure values met in the statement, by structure, text and whether
// a learned expected value: every element of the walk narrows the same
// values, and aligning a list costs its length times the members.
std::map<std::tuple<const CanaTypeDesc*, std::string, bool>, StructureValue> structure_values;

const StructureValue& structure_value(CanaTypeDesc* record, const std::string& text, bool learned,
                                      const std::string& designator, bool report)
{
  const auto key = std::make_tuple(static_cast<const CanaTypeDesc*>(record), text, learned);
  auto found = structure_values.find(key);
  if (found != structure_values.end())
    return found->second;
  StructureValue value;
  Tree tree(ptuc_parse_c_expr_quiet(text));
  if (is_list(tree.node)) {
    value.list = true;
    if (report) {
      cxx_set_message_callback(ptu_analyser_callback());
      cana_align_list_on_struct(&tree.node, record, file_or_empty(), line_or_zero());
    } else {
      Quiet quiet;
      cana_align_list_on_struct(&tree.node, record, file_or_empty(), line_or_zero());
    }
    if (is_list(tree.node))
      for (const CanaExprNode* item : tree->items)
        value.members.push_back(text_of(item));
  } else if (tree) {
    value.whole = !learned && whole_value(tree.node, record, designator, report);
  }
  return structure_values.emplace(key, std::move(value)).first->second;
}

using Step = std::function<std::string(const std::string&)>;

// A value text with `step` applied at list depth `depth`: the lists of the
// ranges on the way are distributed element by element, and a whole array
// value takes the loop index of its range (I1 for the first).
// What a value text is to the walk over arrays: a list (its items, each
// with the designation written before it), a whole array, or anything else.
struct TextShape {
  enum Kind { OTHER, LIST, ARRAY } kind = OTHER;
  std::vector<std::pair<std::string, std::string>> items;
};

// The shapes of the texts met in the statement (the walk meets the same
// texts again at every element).
std::map<std::string, TextShape> text_shapes;
[[maybe_unused]] const int cache_state = ptu_run_state(structure_values, text_shapes);

const TextShape& shape_of(const std::string& text)
{
  auto found = text_shapes.find(text);
  if (found != text_shapes.end())
    return found->second;
  TextShape shape;
  Tree tree(ptuc_parse_c_expr_quiet(text));
  if (is_list(tree.node)) {
    shape.kind = TextShape::LIST;
    for (const CanaExprNode* item : tree->items) {
      if (item != nullptr && item->kind == CANA_EXPR_DESIGNATED)
        shape.items.emplace_back(text_of(item->a) + (item->b ? ".." + text_of(item->b) : "") + "=>",
                                 text_of(item->c));
      else
        shape.items.emplace_back("", text_of(item));
    }
  } else if (tree) {
    CanaTypeDesc* t = ctype_strip(ptuc_expr_type_quiet(tree.node));
    if (t != nullptr && t->kind == CANA_ARRAY && !cana_type_is_char_string(t))
      shape.kind = TextShape::ARRAY;
  }
  return text_shapes.emplace(text, std::move(shape)).first->second;
}

// A value text with `step` applied at list depth `depth`: the lists of the
// ranges on the way are distributed element by element, and a whole array
// value takes the loop index of its range (I1 for the first).
std::string narrow(const std::string& text, int depth, int level, bool keep_init, const Step& step)
{
  if (text.empty())
    return text;
  if (depth == 0)
    return step(text);
  if (keep_init && has_init_word(text))
    return text;
  const TextShape& shape = shape_of(text);
  if (shape.kind == TextShape::LIST) {
    std::string out = "{";
    bool any = false;
    for (std::size_t i = 0; i < shape.items.size(); ++i) {
      const std::string inner = narrow(shape.items[i].second, depth - 1, level + 1, keep_init, step);
      any = any || !inner.empty();
      out += (i ? "," : "") + shape.items[i].first + inner;
    }
    return any ? out + "}" : std::string();
  }
  if (shape.kind == TextShape::ARRAY)
    return narrow(operand(text) + "[I" + std::to_string(level) + "]", depth - 1, level + 1, keep_init,
                  step);
  return narrow(text, depth - 1, level + 1, keep_init, step);
}

// The first value at list depth `depth` (the first element of each list).
std::string first_leaf(const std::string& text, int depth)
{
  std::string leaf = text;
  for (int d = 0; d < depth; ++d) {
    Tree tree(ptuc_parse_c_expr_quiet(leaf));
    if (!is_list(tree.node) || tree->items.empty())
      break;
    const CanaExprNode* item = tree->items.front();
    leaf = text_of(item != nullptr && item->kind == CANA_EXPR_DESIGNATED ? item->c : item);
  }
  return leaf;
}

CanaMember* member_at(CanaTypeDesc* record, int index)
{
  CanaMember* m = record->structData()->first;
  for (int i = 1; m != nullptr && i < index; ++i)
    m = m->next;
  return m;
}

const char* member_name(const CanaMember* m)
{
  return m != nullptr && m->decl != nullptr && m->decl->name != nullptr ? m->decl->name : "";
}

// The walk of one variable towards its target element.
class ElementWalk {
public:
  ElementWalk(std::string& designator, PtucValueTexts& texts, PtucElementWalk& walk, bool learn_given)
      : m_designator(designator), m_texts(texts), m_walk(walk), m_learn(learn_given),
        m_report(walk.element == 1)
  {
  }

  // Walks from `type` (with `depth` ranges already in the designator).
  void run(CanaTypeDesc* type, int depth)
  {
    m_depth = depth;
    int count = 0;
    for (int guard = 0; guard < 64; ++guard) {
      CanaTypeDesc* t = ctype_strip(type);
      if (t == nullptr)
        return;
      if (t->kind == CANA_STRUCT && t->data != nullptr) {
        m_walk.structured = true;
        int index = 0;
        CanaMember* chosen = nullptr;
        for (CanaMember* m = t->structData()->first; m != nullptr; m = m->next) {
          ++index;
          const int c = cana_scalar_count(m->decl != nullptr ? m->decl->type : nullptr);
          if (count + c < m_walk.element) {
            count += c;
            continue;
          }
          chosen = m;
          break;
        }
        if (chosen == nullptr || chosen->decl == nullptr)
          return;
        member_step(t, index, chosen);
        type = chosen->decl->type;
      } else if (t->kind == CANA_UNION && t->data != nullptr) {
        CanaMember* chosen = union_step(t);
        if (chosen == nullptr || chosen->decl == nullptr)
          return;
        type = chosen->decl->type;
      } else if (t->kind == CANA_ARRAY && t->data != nullptr && !cana_type_is_char_string(t)) {
        array_step(t);
        type = t->arrayData()->element;
      } else {
        return;
      }
    }
  }

private:
  // Applies `step` to every value text at the current depth.
  void each(const Step& step, bool init_kept_by_ev)
  {
    for (m_kind = 0; m_kind < 5; ++m_kind)
      m_texts.text[m_kind] =
          narrow(m_texts.text[m_kind], m_depth, 1, init_kept_by_ev && m_kind != PV_INIT, step);
  }

  void member_step(CanaTypeDesc* record, int index, CanaMember* member)
  {
    m_designator = operand(m_designator) + "." + member_name(member);
    const bool report = m_report;
    const std::string designator = m_designator;
    each(
        [&](const std::string& text) {
          // A learned expected value is never a whole value.
          const StructureValue& value =
              structure_value(record, text, m_learn && m_kind == PV_EV, designator, report);
          if (!value.list)
            return value.whole ? operand(text) + "." + member_name(member) : text;
          return static_cast<int>(value.members.size()) < index
                     ? std::string()
                     : value.members[static_cast<std::size_t>(index - 1)];
        },
        false);
  }

  void array_step(CanaTypeDesc* array)
  {
    m_designator += range_of(array, m_designator, m_report);
    ++m_depth;
    each([](const std::string& text) { return text; }, true);
  }

  CanaMember* union_step(CanaTypeDesc* u)
  {
    int selection[4] = {0, 0, 0, 0};
    bool selects[4] = {false, false, false, false};
    bool marked[4] = {false, false, false, false};
    bool any_text = false;
    for (int k = PV_INIT; k <= PV_MAX; ++k) {
      const std::string leaf = first_leaf(m_texts.text[k], m_depth);
      if (leaf.empty())
        continue;
      any_text = true;
      Tree tree(ptuc_parse_c_expr_quiet(leaf));
      if (!tree)
        continue;
      const CanaExprNode* first = is_list(tree.node) && !tree->items.empty() ? tree->items.front() : nullptr;
      if (first != nullptr && first->kind == CANA_EXPR_DESIGNATED) {
        selects[k] = true;
        const CanaExprNode* d = first->a;
        if (d != nullptr && d->kind == CANA_EXPR_INT) {
          if (first->b != nullptr && m_report)
            ptu_warning("LISTEINVA", text_of(first->b));
          selection[k] = ptuc_eval_const_expr(d);
        } else if (d != nullptr && d->kind == CANA_EXPR_NAME) {
          selection[k] = cana_member_index(u, d->text);
        }
      } else if ((k == PV_INIT || !has_init_word(leaf)) &&
                 whole_value(tree.node, u, m_designator, m_report)) {
        marked[k] = true;
      }
    }
    int number = 1;
    bool suffixes = true;
    if (!selects[PV_INIT] && !selects[PV_EV] && !selects[PV_MIN] && !selects[PV_MAX]) {
      if (any_text && m_report)
        ptu_warning("CHAMUNION", m_designator);
    } else {
      int settled[4] = {selects[PV_INIT] ? selection[PV_INIT] : 0, 0, 0, 0};
      for (int k = PV_EV; k <= PV_MAX; ++k) {
        if (selects[k]) {
          settled[k] = selection[k];
          for (int e = 0; e < k; ++e)
            if (settled[e] == 0)
              settled[e] = selection[k];
        } else {
          settled[k] = settled[PV_INIT];
        }
      }
      if ((settled[PV_INIT] == 0 ||
           3 * settled[PV_INIT] != settled[PV_EV] + settled[PV_MIN] + settled[PV_MAX]) &&
          m_report)
        ptu_warning("VALINITVA", m_designator);
      number = settled[PV_INIT];
      if (number < 1 || member_at(u, number) == nullptr) {
        if (m_report)
          ptu_warning("CHAMUNION", m_designator);
        number = 1;
        suffixes = false;
      }
    }
    CanaMember* member = member_at(u, number);
    if (member == nullptr)
      return nullptr;
    u->structData()->selected = number;
    const std::string name = member_name(member);
    m_designator = operand(m_designator) + "." + name;
    for (int k = PV_INIT; k <= PV_MAX; ++k) {
      if (!selects[k] && !(marked[k] && suffixes))
        continue;
      const bool designated = selects[k];
      m_texts.text[k] = narrow(m_texts.text[k], m_depth, 1, false, [&](const std::string& text) {
        if (!designated)
          return operand(text) + "." + name;
        Tree tree(ptuc_parse_c_expr_quiet(text));
        if (!is_list(tree.node) || tree->items.empty() || tree->items.front() == nullptr ||
            tree->items.front()->kind != CANA_EXPR_DESIGNATED)
          return text;
        return text_of(tree->items.front()->c);
      });
    }
    return member;
  }

  std::string& m_designator;
  PtucValueTexts& m_texts;
  PtucElementWalk& m_walk;
  bool m_learn;
  bool m_report;
  int m_depth = 0;
  int m_kind = 0;
};

int count_ranges(const CanaExprNode* tree)
{
  if (tree == nullptr)
    return 0;
  int n = tree->kind == CANA_EXPR_SLICE ? 1 : 0;
  return n + count_ranges(tree->a) + (tree->kind == CANA_EXPR_MEMBER ? 0 : count_ranges(tree->b));
}

}  // namespace

bool ptuc_next_scalar_element(const std::string& name, std::string& designator,
                              PtucElementWalk& walk, PtucValueTexts& texts, bool learn_given)
{
  designator = !name.empty() && name[0] == '*' ? "(" + name + ")" : name;
  if (walk.element == 0) {
    structure_values.clear();
    text_shapes.clear();
  }
  ++walk.element;
  walk.last = true;
  Tree tree(ptuc_parse_c_expr(designator));
  if (!tree)
    return false;
  CanaTypeDesc* type = ptuc_expr_type_quiet(tree.node);
  const int scalars = cana_scalar_count(type);
  ElementWalk(designator, texts, walk, learn_given).run(type, count_ranges(tree.node));
  Tree element(ptuc_parse_c_expr_quiet(designator));
  CanaTypeDesc* element_type = ptuc_expr_type_quiet(element.node);
  walk.is_const = cana_type_is_const(element_type) != 0;
  if (walk.element == 1 && element) {
    cana_check_indices(element.node, file_or_empty(), line_or_zero(), owner(), ptu_analyser_callback());
    cxx_set_message_callback(ptu_analyser_callback());
  }
  const int cls = ptuc_describe_type(element_type).value_class;
  walk.last = walk.element >= cana_scalar_count(type) || walk.element >= scalars || cls == 8;
  return true;
}

// --- Range and bound texts. ---

std::string ptuc_array_bounds_text(const std::string& written)
{
  std::string designator = written;
  for (int guard = 0; guard < 64; ++guard) {
    Tree tree(ptuc_parse_c_expr_quiet(designator));
    CanaTypeDesc* t = ctype_strip(ptuc_expr_type_quiet(tree.node));
    if (t == nullptr || t->kind != CANA_ARRAY || t->data == nullptr || cana_type_is_char_string(t))
      break;
    designator += range_of(t, designator, true);
  }
  return designator;
}

namespace {

// The value of an enumerator named by `node`, and its enumeration; false
// for anything else.
bool enumerator_value(const CanaExprNode* node, int& value, CanaTypeDesc** enum_type)
{
  if (node == nullptr || node->kind != CANA_EXPR_NAME)
    return false;
  CanaEnumerator* e = cana_lookup_enumerator(node->text, &ptuc_symbols(), enum_type);
  if (e == nullptr)
    return false;
  if (*enum_type != nullptr && (*enum_type)->data != nullptr && !(*enum_type)->enumData()->valuesComputed) {
    cana_enum_values(*enum_type, owner(), file_or_empty(), line_or_zero());
    cxx_set_message_callback(ptu_analyser_callback());
  }
  if (!e->valueKnown)
    return false;
  Pint low = e->value;
  pint_to_int(value, low);
  return true;
}

void integer_node(CanaExprNode*& slot, int value)
{
  cana_expr_free(&slot);
  slot = cana_expr_new(CANA_EXPR_INT);
  pint_from_int(slot->ival, value);
  slot->typeWidth = -32;
}

void rewrite_ranges(CanaExprNode* node)
{
  if (node == nullptr)
    return;
  rewrite_ranges(node->a);
  if (node->kind == CANA_EXPR_INDEX) {
    int value = 0;
    CanaTypeDesc* type = nullptr;
    if (enumerator_value(node->b, value, &type))
      integer_node(node->b, value);
  } else if (node->kind == CANA_EXPR_SLICE) {
    int low = 0;
    CanaTypeDesc* type = nullptr;
    if (enumerator_value(node->b, low, &type)) {
      integer_node(node->b, low);
      int high = 0;
      CanaTypeDesc* high_type = nullptr;
      if (enumerator_value(node->c, high, &high_type) && high_type == type) {
        integer_node(node->c, high);
      } else {
        ptu_error("BORSUPINC", text_of(node->c));
        node->kind = CANA_EXPR_INDEX;
        cana_expr_free(&node->c);
      }
    }
  } else if (node->kind != CANA_EXPR_MEMBER) {
    rewrite_ranges(node->b);
  }
}

}  // namespace

std::string ptuc_range_text(const std::string& designator)
{
  Tree tree(ptuc_parse_c_expr_quiet(designator));
  if (!tree)
    return designator;
  rewrite_ranges(tree.node);
  return text_of(tree.node);
}
