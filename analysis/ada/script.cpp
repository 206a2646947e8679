// The entry points of the script texts: the begin line, native
// declarations, named constants, and the scopes that stand for the blocks
// of the script (the program, a service, a test).
#include "analysis/ada/actions.h"
#include "analysis/ada/fe.h"
#include "analysis/ada/names.h"
#include "analysis/ada/scan.h"
#include "analysis/ada/scope.h"

#include <string>

namespace {

// Script scope levels open (1 once the program's scope is open).
int script_level = 0;

// A parse that a syntax error ends drops the scope stack with its input:
// the script's scope stays current whatever the text held.
fe_node* traced_parse(const char* what, const char* text, const char* file, int line, int selector) {
  fe_trace_printf("fe95main: analyse(%s) %s\n", what, text ? text : "");
  FeScope* scope = scope_current();
  fe_node* result = fe_parse(text, file, line, selector);
  scope_set_current(scope);
  return result;
}

}  // namespace

fe_node* fe_analyse_begin(const char* header, int header_line, const char* text, const char* file, int line) {
  fe_parse(nullptr, nullptr, 0, SEL_COMPILATION);
  fe_open_script_scopes(1, "DEBUT", "");
  traced_parse("begin", header, file, header_line, SEL_BEGIN);
  fe_node* main = traced_parse("begin line ", text, file, line, SEL_BEGIN_LINE);
  // An empty line: the harness is a main procedure.
  if (!text || !*text) main = fe_begin_line(nullptr, nullptr, nullptr, false);
  return main;
}

fe_node* fe_analyse_declarations(const char* text, const char* file, int line) {
  fe_node* list = traced_parse("declar", text, file, line, SEL_DECLAR);
  // The types the script declares are its own: no unit can see them.
  for (fe_node* d = list; d; d = d->next)
    if (d->nature == N_TYPE || d->nature == N_TYPEINC) set_type_flag(d, TF_FROM_PTU, true);
  return list;
}

fe_node* fe_analyse_constant(const char* text, const char* file, int line) {
  return traced_parse("const", text, file, line, SEL_CONST);
}

fe_node* fe_analyse_variable(const char* text, const char* file, int line) {
  fe_set_modes(true, false, false);
  fe_node* result = traced_parse("var", text, file, line, SEL_VAR);
  fe_set_modes(false, false, false);
  return result;
}

void fe_open_script_scopes(int level, const char* name, const char* suffix) {
  const std::string scope_name = std::string("_") + name + "_" + suffix;
  while (script_level < level) {
    fe_node* owner = node_new_lexical(fe_name_intern(scope_name), 0, nullptr, 0, 1, 1, 1);
    owner->scope = scope_create(owner);
    ++script_level;
  }
}

void fe_close_script_scopes(int level) {
  while (script_level >= level && script_level > 0) {
    scope_close();
    --script_level;
  }
}

int fe_script_scope_level() { return script_level; }
