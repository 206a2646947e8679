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
  identifier->nature = N_OBJECT;
  std::memset(static_cast<void*>(&identifier->V), 0, sizeof identifier->V);
  identifier->V.object.expression = value;
  identifier->type = value ? value->type : nullptr;
  identifier->V.object.object_type = identifier->type;
  fe_set_end(identifier, expression);
  if (value) value->parent = identifier;
  node_free(&equal);
  scope_add(identifier, 0);
  return identifier;
}
