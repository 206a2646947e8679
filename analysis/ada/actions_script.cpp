// The actions of the script texts: the begin line that names the unit the
// harness is a separate body of, and the named constants of a script.
#include "analysis/ada/actions.h"
#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cstring>

fe_node* fe_begin_line(fe_node* parent, fe_node* instance, fe_node* procedure, bool generic) {
  fe_node* main = node_new_at(N_PTU_MAIN, nullptr, parent);
  v_ptu_main& p = main->V.ptu_main;
  p = v_ptu_main{};
  p.generic_package = parent;
  p.instance_package = instance;
  p.dravo_proc = procedure;
  if (parent) p.flags |= 1;
  if (generic) p.flags |= 2;
  return main;
}

fe_node* fe_script_constant(fe_node* identifier, fe_node* equal, fe_node* expression) {
  fe_node* value = expression;
  if (fe_semantics() && expression) value = fe_solve_value(expression, any_type_marker());
  fe_node* type = value ? fe_base_type_of(value) : nullptr;
  const bool universal = type && (type == universal_integer_type() || type == universal_integer_type2() ||
                                   type == universal_float_type() || type == universal_float_type2());
  // A numeric value is a named number, as the harness declares it, so that
  // expressions of any numeric type may use it.
  identifier->nature = universal ? N_NAMED_NUMBER : N_OBJECT;
  std::memset(static_cast<void*>(&identifier->V), 0, sizeof identifier->V);
  identifier->V.object.expression = value;
  identifier->V.object.flags = OF_CONSTANT;
  identifier->type = type;
  identifier->V.object.object_type = type;
  if (universal) named_number_type(identifier);
  fe_set_end(identifier, expression);
  if (value) value->parent = identifier;
  node_free(&equal);
  scope_add(identifier, 0);
  return identifier;
}
