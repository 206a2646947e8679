// Default values and constraints of the Ada skeleton script, computed from
// the front end's tree: array aggregates "(Others=>...)", record aggregates
// with discriminants and variants, the single value of a scalar ("0",
// "0.0", "T'First"), access, private, task and protected values, and the
// constraint an unconstrained type needs to declare an object.
#include "templates/ada/ada_tmpl.h"

#include "analysis/ada/image.h"
#include "analysis/ada/names.h"
#include "analysis/ada/node.h"
#include "analysis/ada/sem.h"
#include "templates/core/tmpl_files.h"

#include <utility>

namespace {

bool insert_mode = false;
// The names of the generic packages being walked through an instance, with the instance's name.
std::vector<std::pair<std::string, std::string>> instance_names;
bool aggregate_start = false;

fe_node* follow_incomplete(fe_node* type)
{
  for (int guard = 0; type && type->nature == N_TYPEINC && type->V.type.p12.node && guard < 100; ++guard)
    type = type->V.type.p12.node;
  return type;
}

// The type whose nature tells the kind of value: the base type down to the root.
fe_node* value_type(fe_node* entity)
{
  fe_node* base = fe_base_type_of(entity);
  fe_node* root = base ? fe_root_type(base) : nullptr;
  return follow_incomplete(root ? root : base);
}

int nature_of(fe_node* type)
{
  if (!type)
    return -1;
  if (type->nature == N_TYPE_TASK_SPEC || type->nature == N_OBJECT_TASK_SPEC)
    return 100;
  if (type->nature == N_TYPE_PROTECTED_SPEC || type->nature == N_OBJECT_PROTECTED_SPEC)
    return 101;
  return get_type_nature(type);
}

bool scalar_nature(int tn) { return (tn >= TN_BOOLEAN && tn <= TN_MODULAR) || (tn >= TN_FLOAT && tn <= TN_FIXED_DIGIT); }

// The object a type is known by, when the script can see it.
fe_node* reference_object(fe_node* type)
{
  if (!type || type->nature != N_TYPE || !type->V.type.first_constant)
    return nullptr;
  fe_node* object = get_object(type->V.type.first_constant);
  if (!object || object->nature != N_OBJECT)
    return nullptr;
  if ((object->V.object.flags & OF_PRIVATE_PART) && !insert_mode)
    return nullptr;
  return type->V.type.first_constant;
}

std::string first_of(fe_node* subtype) { return ada_visible_name(subtype) + "'First"; }

// The named subtype of an entity, with a generic formal taken as its actual.
fe_node* named_subtype(fe_node* entity)
{
  fe_node* named = fe_named_subtype_of(entity);
  if (named && named->nature == N_GENERIC_TYPE)
    if (fe_node* actual = instance_actual(named))
      named = fe_named_subtype_of(actual) ? fe_named_subtype_of(actual) : actual;
  return named;
}

void terminal_value(fe_node* entity, fe_node* root, AdaPieces& out)
{
  const int tn = nature_of(root);
  if (scalar_nature(tn) || tn == TN_ACCESS_SUBPRG || tn == TN_PRIVATE) {
    // A type is known by one of its constants when the script sees it.
    fe_node* declared = fe_base_type_of(entity);
    fe_node* reference = reference_object(declared);
    if (!reference && declared != root)
      reference = reference_object(root);
    if (reference) {
      out.push_back(fe_image_text(reference, 3));
      return;
    }
  }
  if (scalar_nature(tn)) {
    fe_node* subtype = fe_subtype_of(entity);
    static_value range;
    if (subtype)
      calc_static_value_x(subtype, range);
    if (range.kind == 4) {
      Pint zero;
      pint_from_int(zero, 0);
      if (pint_compare(range.low, zero) < 0 && pint_compare(zero, range.high) < 0)
        out.push_back("0");
      else
        out.push_back(first_of(named_subtype(entity)));
      return;
    }
    if (range.kind == 5) {
      Pint zero_int;
      pint_from_int(zero_int, 0);
      Pfloat zero;
      pfloat_from_pint(zero, zero_int);
      if (pfloat_compare(range.flow, zero) < 0 && pfloat_compare(zero, range.fhigh) < 0)
        out.push_back("0.0");
      else
        out.push_back(first_of(named_subtype(entity)));
      return;
    }
    out.push_back(first_of(named_subtype(entity)));
    return;
  }
  switch (tn) {
    case TN_ACCESS: {
      fe_node* designated = follow_incomplete(fe_base_type_of(fe_access_designated(root)));
      if (designated && is_type_node(designated) && designated->V.type.tagged && type_flag(designated, TF_LIMITED) &&
          type_flag(designated, TF_IS_PRIVATE))
        out.push_back("_Unknown_access_to_tagged_limited_private");
      else
        out.push_back("Null");
      return;
    }
    case TN_ACCESS_SUBPRG: out.push_back("_Unknown_access_to_function"); return;
    case TN_PRIVATE: out.push_back("_Unknown_private_value"); return;
    case 100: out.push_back("_Unknown_task_value"); return;
    case 101: out.push_back("_Unknown_protected_value"); return;
    default: tmpl_error("DEBORCASE", "dispatching_default_terminal_aggregate"); return;
  }
}

void array_value(fe_node* entity, fe_node* root, AdaPieces& out)
{
  int dimensions = get_array_dim(root);
  if (dimensions < 1)
    dimensions = 1;
  for (int i = 0; i < dimensions; ++i)
    out.push_back("(Others=>");
  fe_node* element = fe_array_element_type(fe_base_type_of(entity));
  if (element)
    dispatching_default_aggregate(element, out);
  else
    tmpl_error("ERRINTFCT", "dispatching_default_array_aggregate");
  for (int i = 0; i < dimensions; ++i)
    out.push_back(")");
}

// The expression a discriminant takes from a discriminant constraint.
fe_node* search_constraint(fe_node* constraint, fe_node* discriminant, int position)
{
  int n = 1;
  for (fe_node* c = constraint; c; c = c->next, ++n) {
    if (c->nature == N_DISCRIM_ASSOC) {
      for (fe_node* s = c->V.discrim_assoc.discriminant_selector_name; s; s = s->next)
        if (s->name == discriminant->name || get_object(s) == discriminant)
          return c->V.discrim_assoc.expression;
      continue;
    }
    if (n == position)
      return c->nature == N_ASSOC ? c->V.assoc.expression : c;
  }
  return nullptr;
}

void separator(AdaPieces& out)
{
  if (!aggregate_start)
    out.push_back(",");
  aggregate_start = false;
}

void component_value(fe_node* component, AdaPieces& out, bool with_default)
{
  separator(out);
  out.push_back(std::string(fe_name_text(component->name)) + "=>");
  if (with_default && component->V.object.expression)
    out.push_back(fe_image_text(component->V.object.expression, 3));
  else
    dispatching_default_aggregate(component, out);
}

// The components of a list, then those of its variant parts: the selected
// variant, or the first one when the discriminants select none. Only the
// record's own components (not a variant's) take their default expressions.
void record_components(fe_node* list, AdaPieces& out, bool selected_known, bool with_defaults = true)
{
  for (fe_node* c = list; c; c = c->next)
    if (c->nature == N_OBJECT)
      component_value(c, out, with_defaults);
  for (fe_node* c = list; c; c = c->next) {
    if (c->nature != N_DISCRIM_CASE)
      continue;
    fe_node* chosen = selected_known ? determ_variant(c) : nullptr;
    if (!chosen || chosen->nature != N_VARIANT)
      chosen = c->V.discrim_case.variant_list;
    if (chosen)
      record_components(chosen->V.variant.field_list, out, selected_known, false);
  }
}

void record_value(fe_node* entity, fe_node* root, AdaPieces& out)
{
  fe_node* record = follow_incomplete(root);
  if (nature_of(record) == TN_CLASSE)
    record = follow_incomplete(value_type(record->V.type.p12.node));
  if (!record || !is_type_node(record)) {
    tmpl_error("ERRINTFCT", "dispatching_default_struct_aggregate");
    return;
  }
  const bool saved = aggregate_start;
  aggregate_start = true;
  out.push_back("(");
  // Discriminants: the constraint's values, else the defaults of their types.
  fe_node* subtype = fe_subtype_of(entity);
  fe_node* constraint = subtype && subtype->nature == N_SUBTYPE ? subtype->V.subtype.constraint : nullptr;
  if (constraint && constraint->nature == N_RANGE)
    constraint = nullptr;
  std::vector<std::pair<fe_node*, fe_node*>> saved_values;
  int position = 1;
  for (fe_node* d = fe_type_discriminants(record); d; d = d->next, ++position) {
    if (d->nature != N_OBJECT)
      continue;
    separator(out);
    out.push_back(std::string(fe_name_text(d->name)) + "=>");
    fe_node* expression = constraint ? search_constraint(constraint, d, position) : nullptr;
    if (expression) {
      fe_node* value = expression;
      if (fe_node* denoted = get_object(expression); denoted && denoted->nature == N_OBJECT)
        value = denoted->V.object.current_value ? denoted->V.object.current_value : denoted->V.object.expression;
      out.push_back(fe_image_text(expression, 3));
      saved_values.emplace_back(d, d->V.object.current_value);
      d->V.object.current_value = value;
    } else {
      dispatching_default_aggregate(d, out);
    }
  }
  const bool selected_known = !saved_values.empty();
  for (fe_node* t = record; t && is_type_node(t);) {
    const int n = type_nature(t);
    if (n == TN_RECORD) {
      record_components(t->V.type.p12.node, out, selected_known);
      break;
    }
    if (n != TN_TAG_EXTENDED)
      break;
    record_components(t->V.type.p15.node, out, selected_known);
    t = follow_incomplete(fe_base_type_of(t->V.type.p13.node));
  }
  for (auto& [d, value] : saved_values)
    d->V.object.current_value = value;
  out.push_back(")");
  aggregate_start = saved;
}

}  // namespace

void ada_values_set_insert(bool insert) { insert_mode = insert; }

std::string ada_visible_name(fe_node* entity)
{
  // A name, a type mark or an attribute stands for what it denotes.
  if (entity && (entity->nature == N_REFERENCE || entity->nature == N_ATTRIBUTE))
    if (fe_node* denoted = get_object(entity))
      entity = denoted;
  // An anonymous subtype (of a component, an element) is named by its mark.
  for (int guard = 0; entity && entity->nature == N_SUBTYPE && !(entity->in_scope & 1) && guard < 100; ++guard)
    entity = get_object(entity->V.subtype.type_parent);
  std::string name;
  fe_visible_name(entity, nullptr, name, nullptr);
  if (name.empty() && entity && entity->name)
    name = fe_name_text(entity->name);
  // What a generic package declares is reached through the instance walked.
  for (auto it = instance_names.rbegin(); it != instance_names.rend(); ++it) {
    const std::string& model = it->first;
    if (name.size() > model.size() && name.compare(0, model.size(), model) == 0 && name[model.size()] == '.') {
      name = it->second + name.substr(model.size());
      break;
    }
  }
  return name;
}

void ada_values_enter_instance(fe_node* model, fe_node* instance)
{
  instance_names.emplace_back(ada_visible_name(model), ada_visible_name(instance));
}

void ada_values_leave_instance() { instance_names.pop_back(); }

void dispatching_default_aggregate(fe_node* entity, AdaPieces& out)
{
  const int depth = instance_depth();
  fe_node* root = value_type(entity);
  const int tn = nature_of(root);
  if (tn == TN_UNCONSTR_ARRAY || tn == TN_CONSTR_ARRAY || tn == TN_G_ARRAY)
    array_value(entity, root, out);
  else if (tn == TN_RECORD || tn == TN_TAG_EXTENDED || tn == TN_G_DERIVED_WITH_PRIVATE || tn == TN_CLASSE)
    record_value(entity, root, out);
  else
    terminal_value(entity, root, out);
  release_instance(depth);
}

bool is_unconstraint_type(fe_node* entity)
{
  fe_node* subtype = fe_subtype_of(entity);
  if (subtype && fe_effective_constraint(subtype))
    return false;
  fe_node* root = value_type(entity);
  const int tn = nature_of(root);
  if (tn == TN_UNCONSTR_ARRAY || tn == TN_G_ARRAY || tn == TN_CLASSE)
    return tn != TN_G_ARRAY || fe_array_index_definition(entity) != nullptr;
  if (tn == 100 || tn == 101)
    return false;
  if (tn == TN_RECORD)
    for (fe_node* d = fe_type_discriminants(root); d; d = d->next)
      if (d->nature == N_OBJECT && !d->V.object.expression)
        return true;
  return false;
}

std::string build_constraint(fe_node* entity)
{
  if (!is_unconstraint_type(entity))
    return std::string();
  fe_node* subtype = fe_subtype_of(entity);
  if (subtype && subtype->nature == N_SUBTYPE && subtype->V.subtype.constraint)
    return "(" + fe_image_text(subtype->V.subtype.constraint, 6) + ")";
  fe_node* root = value_type(entity);
  const int tn = nature_of(root);
  std::string text;
  if (tn == TN_UNCONSTR_ARRAY || tn == TN_G_ARRAY) {
    for (fe_node* index = fe_array_index_definition(entity); index; index = index->next) {
      if (!text.empty())
        text += ",";
      fe_node* index_subtype = named_subtype(index);
      const std::string name = ada_visible_name(index_subtype ? index_subtype : index);
      const int index_nature = nature_of(value_type(index));
      static_value range;
      if (fe_node* s = fe_subtype_of(index))
        calc_static_value_x(s, range);
      if ((index_nature == TN_INTEGER || index_nature == TN_MODULAR) && range.kind == 4) {
        Pint one, ten;
        pint_from_int(one, 1);
        pint_from_int(ten, 10);
        const bool holds_one = pint_compare(range.low, one) <= 0 && pint_compare(one, range.high) <= 0;
        const bool holds_ten = pint_compare(range.low, ten) <= 0 && pint_compare(ten, range.high) <= 0;
        text += holds_one ? std::string("1..") : name + "'First..";
        text += holds_ten ? std::string("10") : name + "'Last";
      } else {
        text += name + "'First.." + name + "'Last";
      }
    }
  } else if (tn == TN_RECORD) {
    for (fe_node* d = fe_type_discriminants(root); d; d = d->next) {
      if (d->nature != N_OBJECT)
        continue;
      if (!text.empty())
        text += ",";
      if (d->V.object.expression)
        text += fe_image_text(d->V.object.expression, 6);
      else
        text += first_of(named_subtype(d));
    }
  } else {
    return std::string();
  }
  return "(" + text + ")";
}
