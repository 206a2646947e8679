// Tested variables typed against the declarations of the code under test:
// the unit that holds the root object is loaded through the link files, the
// object found in its visible part, and selectors and indexes followed
// through record components and array elements.
#include "scripts/ada/ada_units.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/names.h"
#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

bool started = false;

// One step of a designator: a name (after a dot) or an index list.
struct Step {
  bool index = false;
  std::string text;
};

// Splits "Pkg.X.F(3).G" into names and parenthesised index lists.
bool split_designator(const std::string& designator, std::vector<Step>& steps)
{
  std::size_t i = 0;
  const std::size_t n = designator.size();
  while (i < n) {
    const char c = designator[i];
    if (c == ' ' || c == '\t' || c == '.') {
      ++i;
    } else if (c == '(') {
      int depth = 0;
      std::size_t j = i;
      for (; j < n; ++j) {
        if (designator[j] == '(')
          ++depth;
        else if (designator[j] == ')' && --depth == 0)
          break;
      }
      if (j >= n)
        return false;
      steps.push_back({true, designator.substr(i + 1, j - i - 1)});
      i = j + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(designator[j])) || designator[j] == '_'))
        ++j;
      steps.push_back({false, designator.substr(i, j - i)});
      i = j;
    } else {
      return false;
    }
  }
  return !steps.empty() && !steps[0].index;
}

bool is_package(const fe_node* d)
{
  return d->nature == N_PKG_SPEC || d->nature == N_GEN_PKG_INST || d->nature == N_PKG_RENAMES;
}

// The visible declarations of a package: through renamings, and for a
// generic instance its generic package's (the instance is noted in
// `instances`, to be entered while its objects are typed).
fe_node* visible_declarations(fe_node* package, std::vector<fe_node*>& instances)
{
  bool instance = false;
  for (int guard = 0; package != nullptr && guard < 100; ++guard) {
    switch (package->nature) {
      case N_PKG_SPEC: return package->V.pkg_spec.public_part;
      case N_GEN_PKG: return instance ? package->V.pkg_spec.public_part : nullptr;
      case N_GEN_PKG_INST:
        instances.push_back(package);
        instance = true;
        package = get_object(package->V.gen_pkg_inst.model);
        break;
      case N_PKG_RENAMES: package = get_object(package->V.pkg_renames.original_pkg_spec); break;
      case N_GEN_PKG_RENAMES:
        if (!instance)
          return nullptr;
        package = get_object(package->V.gen_renames.original_spec);
        break;
      default: return nullptr;
    }
  }
  return nullptr;
}

// The object that the names steps[k], steps[k+1], ... designate in a
// library unit's tree: in its visible part, or in the visible part of a
// package (a nested package, an instance, a renaming) that the names reach
// first. `used` is the number of names up to the object's; `instances` the
// generic instances passed through.
fe_node* find_object(fe_node* tree, const std::vector<Step>& steps, std::size_t k, std::size_t& used,
                     std::vector<fe_node*>& instances)
{
  for (fe_node* top = tree; top; top = top->next) {
    if (!is_package(top))
      continue;
    std::vector<fe_node*> passed;
    fe_node* declarations = visible_declarations(top, passed);
    for (std::size_t i = k; i < steps.size() && !steps[i].index; ++i) {
      const std::string name = ada_upper(steps[i].text);
      fe_node* package = nullptr;
      for (fe_node* d = declarations; d && package == nullptr; d = d->next) {
        if (d->name == nullptr || ada_upper(fe_name_text(d->name)) != name)
          continue;
        if (d->nature == N_OBJECT) {
          used = i + 1;
          instances = passed;
          return d;
        }
        if (is_package(d))
          package = d;
      }
      if (package == nullptr)
        break;
      declarations = visible_declarations(package, passed);
    }
  }
  return nullptr;
}

// Keeps the generic instances entered while a variable is typed, and
// leaves them at the end.
struct InstanceScope {
  int depth = instance_depth();
  ~InstanceScope() { release_instance(depth); }
};

AdaValueKind kind_of(fe_node* type, int nature)
{
  switch (nature) {
    case TN_INTEGER:
    case TN_MODULAR: return ADA_KIND_INTEGER;
    case TN_BOOLEAN:
    case TN_ENUMERED:
    case TN_ENUMERED_CHAR:
    case TN_CHARACTER: return ADA_KIND_DISCRETE;
    case TN_FLOAT:
    case TN_FIXED:
    case TN_FIXED_DIGIT: return ADA_KIND_REAL;
    case TN_UNCONSTR_ARRAY:
    case TN_CONSTR_ARRAY: {
      fe_node* element = fe_array_element_type(type);
      const int element_nature = element ? get_type_nature(element) : -1;
      if (element_nature == TN_CHARACTER && get_array_dim(type) == 1)
        return ADA_KIND_STRING;
      return ADA_KIND_ARRAY;
    }
    case TN_RECORD:
    case TN_TAG_EXTENDED: return ADA_KIND_RECORD;
    case TN_ACCESS: return ADA_KIND_ACCESS;
    case TN_CLASSE: return ADA_KIND_CLASSWIDE;
    default: return ADA_KIND_OTHER;
  }
}

// The subtype mark of a subtype indication's text: an anonymous constraint
// ("(1 .. 2)", "range 1 .. 9", "digits 4") is left out, as the harness
// qualifies values and instantiates generics with the mark.
std::string subtype_mark_text(const std::string& indication)
{
  std::string mark = indication.substr(0, indication.find('('));
  const std::string up = ada_upper(mark);
  for (const char* word : {" RANGE ", " DIGITS ", " DELTA "}) {
    const std::size_t at = up.find(word);
    if (at != std::string::npos && at < mark.size())
      mark.erase(at);
  }
  return ada_trim(mark);
}

}  // namespace

std::string ada_upper(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ada_trim(const std::string& text)
{
  const std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos)
    return std::string();
  const std::size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

void ada_units_start(const std::string& standard_link, const std::string& project_link)
{
  fe_init(2, 0);
  if (!standard_link.empty())
    link_file_add(standard_link.c_str(), 4);
  if (!project_link.empty())
    link_file_add(project_link.c_str(), 4);
  // Reads the link files and loads STANDARD.
  fe_parse(nullptr, nullptr, 0, SEL_COMPILATION);
  started = true;
}

fe_node* ada_script_object(const std::string& name)
{
  if (!started || fe_script_scope_level() == 0)
    return nullptr;
  // The blocks from the innermost out: the nearest declaration hides the others.
  const fe_name* wanted = fe_name_intern(ada_upper(ada_trim(name)));
  for (FeScope* scope = scope_current(); scope != nullptr; scope = scope->up)
    if (fe_node* found = scope_lookup_name(scope, wanted, nullptr))
      return found->nature == N_OBJECT ? found : nullptr;
  return nullptr;
}

namespace {

// The subtype node of the designator as ada_type_variable finds it.
fe_node* last_subtype = nullptr;

}  // namespace

bool ada_type_variable(const std::string& designator, AdaVariableType& type, std::string& problem)
{
  last_subtype = nullptr;
  std::vector<Step> steps;
  if (!split_designator(designator, steps)) {
    problem = "bad variable " + designator;
    return false;
  }
  if (!started) {
    problem = "no link file names the code under test";
    return false;
  }
  // The longest dotted prefix that names a unit holds the root object.
  std::size_t names = 0;
  while (names < steps.size() && !steps[names].index)
    ++names;
  // An object the script declares hides the units' names.
  fe_node* object = ada_script_object(steps[0].text);
  std::size_t used = object != nullptr ? 1 : 0;
  std::vector<fe_node*> instances;
  for (std::size_t k = names; k-- > 1 && object == nullptr;) {
    std::string unit;
    for (std::size_t i = 0; i < k; ++i)
      unit += (i ? "." : "") + ada_upper(steps[i].text);
    if (unit_find(unit) == nullptr)
      continue;
    fe_node* tree = fe_parse_unit(unit, false);
    if (FeUnit* u = unit_find(unit); tree == nullptr && u != nullptr)
      tree = u->spec_node;
    object = find_object(tree, steps, k, used, instances);
  }
  if (object == nullptr) {
    problem = designator;
    return false;
  }
  type.root.clear();
  for (std::size_t i = 0; i < used; ++i)
    type.root += (i ? "." : "") + steps[i].text;
  // An object of a generic instance: its type is seen through the actuals.
  InstanceScope in_instances;
  for (fe_node* instance : instances)
    enter_instance(instance);
  // A subtype the generic package declares (a formal) stands for the base
  // type its instance gives it; a type the generic declares itself has no
  // name the harness could write.
  std::string generic_prefix, actual_name;
  if (!instances.empty())
    if (fe_node* model = get_object(instances.back()->V.gen_pkg_inst.model))
      generic_prefix = ada_upper(fe_full_name(model)) + ".";
  auto of_generic = [&generic_prefix](const std::string& name) {
    return !generic_prefix.empty() && ada_upper(name).rfind(generic_prefix, 0) == 0;
  };
  fe_node* subtype = object->V.object.object_type;
  if (of_generic(fe_image_text(subtype, 6))) {
    subtype = fe_base_type_of(subtype);
    actual_name = subtype != nullptr ? fe_full_name(subtype) : std::string();
    if (actual_name.empty() || of_generic(actual_name)) {
      problem = designator;
      return false;
    }
  }
  for (std::size_t i = used; i < steps.size(); ++i) {
    fe_node* base = fe_base_type_of(subtype);
    if (base == nullptr)
      break;
    const int nature = get_type_nature(base);
    if (steps[i].index) {
      if (nature != TN_UNCONSTR_ARRAY && nature != TN_CONSTR_ARRAY) {
        problem = designator;
        return false;
      }
      // A slice keeps the array's type; an index gives its element.
      if (steps[i].text.find("..") == std::string::npos) {
        subtype = fe_array_element_type(base);
        actual_name.clear();
      }
      continue;
    }
    FeScope* scope = get_sub_scope(base);
    fe_node* component =
        scope ? scope_lookup_name(scope, fe_name_intern(ada_upper(ada_trim(steps[i].text))), nullptr) : nullptr;
    if (component == nullptr || (nature != TN_RECORD && nature != TN_TAG_EXTENDED)) {
      problem = designator;
      return false;
    }
    subtype = component->nature == N_OBJECT ? component->V.object.object_type : get_typex(component, 1);
    actual_name.clear();
  }
  fe_node* base = subtype ? fe_base_type_of(subtype) : nullptr;
  if (base == nullptr) {
    problem = designator;
    return false;
  }
  type.nature = get_type_nature(base);
  type.kind = kind_of(base, type.nature);
  if (type.kind == ADA_KIND_ARRAY || type.kind == ADA_KIND_STRING) {
    type.dimensions = get_array_dim(base);
    if (fe_node* element = fe_array_element_type(base))
      type.element = fe_image_text(element, 6);
  }
  const std::string indication = actual_name.empty() ? fe_image_text(subtype, 6) : actual_name;
  type.subtype = subtype_mark_text(indication);
  if (of_generic(type.subtype)) {
    problem = designator;
    return false;
  }
  type.index_ranges.clear();
  if ((type.kind == ADA_KIND_ARRAY || type.kind == ADA_KIND_STRING) && indication.size() > type.subtype.size() &&
      indication.back() == ')') {
    const std::size_t open = indication.find('(', type.subtype.size());
    int depth = 0;
    std::string range;
    for (std::size_t i = open == std::string::npos ? indication.size() : open + 1; i + 1 < indication.size(); ++i) {
      const char c = indication[i];
      depth += c == '(' ? 1 : c == ')' ? -1 : 0;
      if (c == ',' && depth == 0) {
        type.index_ranges.push_back(ada_trim(range));
        range.clear();
      } else {
        range += c;
      }
    }
    if (!ada_trim(range).empty())
      type.index_ranges.push_back(ada_trim(range));
  }
  if (type.subtype.empty() || fe_image_failed()) {
    problem = designator;
    return false;
  }
  last_subtype = subtype;
  type.node = subtype;
  return true;
}

bool ada_record_components(const std::string& designator, std::vector<AdaComponent>& components)
{
  components.clear();
  AdaVariableType type;
  std::string problem;
  if (!ada_type_variable(designator, type, problem) || type.nature != TN_RECORD)
    return false;
  fe_node* base = fe_base_type_of(last_subtype);
  FeScope* scope = base ? get_sub_scope(base) : nullptr;
  // Discriminants bring variants, whose components may be absent.
  if (scope == nullptr || fe_type_discriminants(base) != nullptr)
    return false;
  std::vector<fe_node*> found;
  for (const auto& [name, declarations] : scope->declarations)
    for (fe_node* d : declarations)
      if (d->nature == N_OBJECT)
        found.push_back(d);
  // In declaration order.
  std::sort(found.begin(), found.end(), [](const fe_node* a, const fe_node* b) {
    return a->name_pos.line != b->name_pos.line ? a->name_pos.line < b->name_pos.line
                                                : a->name_pos.column < b->name_pos.column;
  });
  for (fe_node* d : found) {
    // The subtype mark; an anonymous constraint is left out (the checks
    // compare whole values of the type).
    std::string mark = fe_image_text(d->V.object.object_type, 6);
    if (mark.empty() || fe_image_failed())
      return false;
    mark = mark.substr(0, mark.find('('));
    components.push_back({fe_name_text(d->name), ada_trim(mark)});
  }
  return !components.empty();
}

namespace {

void variant_part_components(fe_node* list, std::vector<std::string>& common, std::vector<std::string>& in_variants,
                             bool inside)
{
  for (fe_node* d = list; d; d = d->next) {
    if (d->nature == N_OBJECT && d->name) {
      (inside ? in_variants : common).push_back(ada_upper(fe_name_text(d->name)));
    } else if (d->nature == N_DISCRIM_CASE) {
      for (fe_node* v = d->V.discrim_case.variant_list; v; v = v->next)
        if (v->nature == N_VARIANT)
          variant_part_components(v->V.variant.field_list, common, in_variants, true);
    }
  }
}

}  // namespace

bool ada_discriminated_record(const std::string& designator, std::vector<std::string>& discriminants,
                              std::vector<std::string>& common, std::vector<std::string>& in_variants)
{
  discriminants.clear();
  common.clear();
  in_variants.clear();
  AdaVariableType type;
  std::string problem;
  if (!ada_type_variable(designator, type, problem) || type.nature != TN_RECORD)
    return false;
  fe_node* base = fe_base_type_of(last_subtype);
  if (base == nullptr || base->nature != N_TYPE || fe_type_discriminants(base) == nullptr)
    return false;
  for (fe_node* d = fe_type_discriminants(base); d; d = d->next)
    if (d->nature == N_OBJECT && d->name)
      discriminants.push_back(ada_upper(fe_name_text(d->name)));
  variant_part_components(base->V.type.p12.node, common, in_variants, false);
  return !discriminants.empty();
}
