// The texts of a test script read by the front end: begin lines, native
// declarations in the scopes of the script's blocks, named constants.
#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"
#include "analysis/ada/scope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int errors = 0;

void count_errors(int severity, int, const fe_name*, int, int, const FeArgs&) {
  if (severity == FE_Erreur || severity == FE_Fatale) ++errors;
}

// The dotted name of a chain of identifier nodes.
std::string chain(const fe_node* n) {
  std::string text;
  for (; n; n = n->next) text += (text.empty() ? "" : ".") + std::string(fe_name_text(n->name));
  return text;
}

// The object the blocks open from the innermost out make visible, or null.
fe_node* visible(const char* name) {
  for (FeScope* s = scope_current(); s; s = s->up)
    if (fe_node* d = scope_lookup_name(s, fe_name_intern(name), nullptr)) return d;
  return nullptr;
}

TEST(AdaScript, BeginLinesDeclarationsAndConstantsInTheScopesOfTheScript) {
  fe_init(2, 0);
  fe_set_message_handler(count_errors);
  link_file_add(ADA95_ALK, 4);

  // The header's context clauses and the begin line, in the program's scope.
  fe_node* main = fe_analyse_begin("with Ada.Text_IO; use Ada.Text_IO;", 1, "Pkg.Unit, Proc", "s.ptu", 3);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(fe_script_scope_level(), 1);
  EXPECT_EQ(main->nature, N_PTU_MAIN);
  EXPECT_EQ(chain(main->V.ptu_main.generic_package), "PKG.UNIT");
  EXPECT_EQ(main->V.ptu_main.instance_package, main->V.ptu_main.generic_package);
  EXPECT_EQ(chain(main->V.ptu_main.dravo_proc), "PROC");
  EXPECT_EQ(main->V.ptu_main.flags & 3, 1);

  struct Row {
    const char* text;
    const char* parent;
    const char* instance;
    const char* proc;
    long flags;
  };
  const Row rows[] = {
      {"U", "U", "U", "", 1},
      {"GENERIC (G, I)", "G", "I", "", 3},
      {"GENERIC (A.G, B.I), P", "A.G", "B.I", "P", 3},
  };
  for (const Row& r : rows) {
    fe_node* n = fe_parse(r.text, "s.ptu", 3, SEL_BEGIN_LINE);
    ASSERT_NE(n, nullptr) << r.text;
    EXPECT_EQ(chain(n->V.ptu_main.generic_package), r.parent) << r.text;
    EXPECT_EQ(chain(n->V.ptu_main.instance_package), r.instance) << r.text;
    EXPECT_EQ(chain(n->V.ptu_main.dravo_proc), r.proc) << r.text;
    EXPECT_EQ(n->V.ptu_main.flags & 3, r.flags) << r.text;
  }
  // A malformed begin line gives no node (a parse that a syntax error ends
  // drops the scope stack: the script's entry points keep their scope).
  FeScope* program = scope_current();
  EXPECT_EQ(fe_parse("GENERIC (G), P", "s.ptu", 3, SEL_BEGIN_LINE), nullptr);
  EXPECT_GT(errors, 0);
  scope_set_current(program);
  errors = 0;

  // Program-level declarations: a type of the script is its own.
  fe_node* list = fe_analyse_declarations("X : Integer := 1;\ntype T is range 0 .. 3;\nY : T;", "s.ptu", 4);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(errors, 0);
  fe_node* t = visible("T");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(type_flag(t, TF_FROM_PTU));
  ASSERT_NE(visible("Y"), nullptr);
  EXPECT_EQ(visible("Y")->nature, N_OBJECT);

  // A constant of the script may be named by the declarations that follow:
  // a numeric one is a named number, as the harness declares it.
  fe_node* limit = fe_analyse_constant("LIMIT = 40", "s.ptu", 7);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->nature, N_NAMED_NUMBER);
  fe_node* label = fe_analyse_constant("LABEL = \"heat\"", "s.ptu", 7);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->nature, N_OBJECT);
  fe_analyse_declarations("Z : Integer := Limit + X;", "s.ptu", 8);
  EXPECT_EQ(errors, 0);

  // A service's declarations end with its block; the program's stay.
  fe_open_script_scopes(2, "SERVICE", "S");
  EXPECT_EQ(fe_script_scope_level(), 2);
  fe_analyse_declarations("In_Service : Boolean := True;", "s.ptu", 10);
  EXPECT_NE(visible("IN_SERVICE"), nullptr);
  EXPECT_NE(visible("X"), nullptr);
  fe_close_script_scopes(2);
  EXPECT_EQ(fe_script_scope_level(), 1);
  EXPECT_EQ(visible("IN_SERVICE"), nullptr);
  EXPECT_NE(visible("X"), nullptr);

  // A declaration naming what no block declares is an error of the front end.
  fe_analyse_declarations("W : Nothing_Known;", "s.ptu", 12);
  EXPECT_GT(errors, 0);
}

}  // namespace

// The texts of tested variables: the node's kinds, operands and flags.
TEST(AdaScript, TestedVariablesGiveOneNodeWithTheirInitialisationAndExpectedValue) {
  fe_init(2, 0);
  fe_set_message_handler(count_errors);
  link_file_add(ADA95_ALK, 4);
  errors = 0;
  ASSERT_NE(fe_analyse_begin("", 1, "", "s.ptu", 2), nullptr);
  fe_analyse_declarations("type Vec is array (1 .. 4) of Integer;\ntype R is record Step : Integer; end record;\n"
                          "X : Integer;\nF : Float;\nA : Vec;\nQ : R;", "s.ptu", 3);
  ASSERT_EQ(errors, 0);

  struct Row {
    const char* text;
    long init_id, ev_id, flags;  // flags: bits 1-5 of the node (bit 0 the percent)
    bool f1, f2, f3;             // operands of the initialisation present
  };
  const Row rows[] = {
      {"X, INIT = 0, EV = INIT + 1", 0, 0, 16, false, true, false},
      {"X, EV = 1, INIT = 0", 0, 0, 0, false, true, false},
      {"X, INIT ==, EV = INIT", 7, 4, 16, false, false, false},
      {"X, INIT FROM 1 TO 10 NB_TIMES 3, EV = 0", 4, 0, 0, true, true, true},
      {"X, INIT FROM 10 A 1 STEP -1, EV = INIT", 3, 0, 16, true, true, true},
      {"X, INIT DE 1 TO 9 NB_RANDOM 2, VA = 0", 5, 0, 0, true, true, true},
      {"X, INIT FROM 1 TO 9 STEP 2+BOUNDS, EV = 0", 6, 0, 0, true, true, true},
      {"X, INIT IN (1, 2, 3), EV IN [2, 3, 4]", 1, 2, 0, false, true, false},
      {"X, INIT DANS (1, 2), MAX = 7, MIN = INIT", 1, 1, 16, false, true, false},
      {"X, MIN = 0, MAX = INIT + 1, INIT = 2", 0, 1, 32, false, true, false},
      {"A, INIT = (others => I1), EV = INIT", 0, 0, 2 | 4 | 16, false, true, false},
      {"A(2), INIT = 1, EV => 1", 0, 5, 0, false, true, false},
      {"F, INIT = 1.0, EV = 1.0, DELTA = 5 %", 0, 0, 0, false, true, false},
      {"X, , EV = 3", 0, 0, 0, false, false, false},
      {"X, COUNTER, INIT = 0, EV == ", 0, 4, 0, false, true, false},
      {"Q.Step, INIT FROM 1 TO 3 STEP 1, EV = INIT", 3, 0, 16, true, true, true},
  };
  for (const Row& r : rows) {
    fe_node* n = fe_analyse_variable(r.text, "s.ptu", 9);
    ASSERT_NE(n, nullptr) << r.text;
    EXPECT_EQ(errors, 0) << r.text;
    ASSERT_EQ(n->nature, N_DRAVO_VAR_NODE) << r.text;
    const v_dravo_var_node& d = n->V.dravo_var_node;
    EXPECT_NE(d.var_descriptor, nullptr) << r.text;
    EXPECT_EQ(d.init_id, r.init_id) << r.text;
    EXPECT_EQ(d.ev_id, r.ev_id) << r.text;
    EXPECT_EQ(d.ev_delta_pourcent & ~1L, r.flags) << r.text;
    EXPECT_EQ(d.dravo_var_node_field_1 != nullptr, r.f1) << r.text;
    EXPECT_EQ(d.dravo_var_node_field_2 != nullptr, r.f2) << r.text;
    EXPECT_EQ(d.dravo_var_node_field_3 != nullptr, r.f3) << r.text;
    errors = 0;
  }
  // The head, a tolerance in percent, list elements.
  fe_node* n = fe_analyse_variable("F, SPEED#10(Float), EV = 2.0, DELTA = 1 %, INIT = 1.0", "s.ptu", 9);
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(fe_name_text(n->V.dravo_var_node.type_descriptor->name), "SPEED");
  EXPECT_NE(n->V.dravo_var_node.basis, nullptr);
  EXPECT_NE(n->V.dravo_var_node.native_type_descriptor, nullptr);
  EXPECT_NE(n->V.dravo_var_node.ev_delta, nullptr);
  EXPECT_EQ(n->V.dravo_var_node.ev_delta_pourcent & 1, 1);
  n = fe_analyse_variable("X, INIT IN (1, 2, 3), EV = 0", "s.ptu", 9);
  ASSERT_NE(n, nullptr);
  int elements = 0;
  for (fe_node* e = n->V.dravo_var_node.dravo_var_node_field_2; e; e = e->next, ++elements)
    EXPECT_EQ(e->nature, N_ASSOC);
  EXPECT_EQ(elements, 3);
  EXPECT_EQ(errors, 0);

  // An unknown count word, a tolerance with MIN/MAX: message and a node;
  // a syntax error: no node. INIT and I1 stay inside their variable.
  EXPECT_NE(fe_analyse_variable("X, INIT FROM 1 TO 10 STEPS 3, EV = 0", "s.ptu", 9), nullptr);
  EXPECT_EQ(errors, 1);
  fe_node* m = fe_analyse_variable("X, INIT = 0, MIN = 0, MAX = 2, DELTA = 1", "s.ptu", 9);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->V.dravo_var_node.ev_delta, nullptr);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(fe_analyse_variable("X, INIT = , EV = 0", "s.ptu", 9), nullptr);
  EXPECT_GT(errors, 2);
  EXPECT_EQ(visible("INIT"), nullptr);
  EXPECT_EQ(visible("I1"), nullptr);
  EXPECT_NE(visible("X"), nullptr);
  fe_close_script_scopes(1);
}
