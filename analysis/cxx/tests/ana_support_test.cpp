// The analyser's support operations: name hash, text helpers, the scope
// stack, composition of type words, copies and predicates of types,
// template items and parameter-direction comparison.
#include "ana_fixture.h"

#include "analysis/cxx/cxxtpl.h"

namespace {

using Support = AnaTest;

CxxTypeDesc* integral(const char* name, int size, int is_char = 0)
{
  return cxx_type_new(CXX_INTEGRAL, cxx_int_type_data_new(name, size, is_char), 0, nullptr);
}

CxxTypeDesc* qualifier(const char* word)
{
  return cxx_type_new(CXX_QUALIFIER, cxx_qualifier_data_new(strid_get(word)), 0, nullptr);
}

TEST_F(Support, NameHashAndTextHelpers)
{
  int a = -1, b = -1;
  cxx_name_hash("ab", &a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);
  cxx_name_hash("", &a, &b);
  EXPECT_EQ(a + b, 0);
  EXPECT_EQ(cxx_strpos("a::b::c", "::"), 2);
  EXPECT_EQ(cxx_strrpos("a::b::c", "::"), 5);
  EXPECT_EQ(cxx_strpos("abc", ""), 1);
  EXPECT_EQ(cxx_strpos("", "a"), 0);
  EXPECT_EQ(cxx_strrpos("unsigned", "signed"), 3);
  char buf[32] = "a b 'c d' e";
  cxx_squeeze_blanks(buf, buf);
  EXPECT_STREQ(buf, "ab'c d'e");
}

TEST_F(Support, BalancedSkippingAndCutting)
{
  const char* s = "f(a,b), c";
  EXPECT_EQ(cxx_skip_balanced(s, ",", 0, nullptr), s + 6);
  const char* t = "a<b,c>, d";
  EXPECT_EQ(cxx_skip_balanced(t, ",>", 0, nullptr), t + 6);
  EXPECT_EQ(cxx_skip_balanced("(a, \"),\" )", ",", 0, nullptr), nullptr);
  int line = 1;
  const char* u = "{\n x;\n}\n;";
  EXPECT_EQ(cxx_skip_balanced(u, ";", 1, &line), u + 9);
  EXPECT_EQ(line, 4);
  const char* cursor = "int  ( * p ) [ 3 ] )";
  EXPECT_STREQ(cxx_extract_text(&cursor, ")", 0, nullptr, "", 1), "int(*p)[3]");
  EXPECT_EQ(*cursor, ')');
  // Nesting beyond the limit ends the scan with a warning, not a deep recursion.
  const std::string deep = std::string(100000, '(') + std::string(100000, ')') + ";";
  ana_diags().clear();
  cxx_set_message_callback(ana_record);
  EXPECT_EQ(cxx_skip_balanced(deep.c_str(), ";", 0, nullptr), nullptr);
  EXPECT_EQ(codes(), std::vector<std::string>{"SYNTAXERR"});
  const std::string ok = std::string(CXX_SKIP_DEPTH_LIMIT, '(') + std::string(CXX_SKIP_DEPTH_LIMIT, ')') + ";";
  EXPECT_NE(cxx_skip_balanced(ok.c_str(), ";", 0, nullptr), nullptr);
}

TEST_F(Support, ScopeStackQueriesAndFirstWinsSetters)
{
  while (cxx_scope_any())
    cxx_scope_pop();
  EXPECT_EQ(cxx_scope_access(), 1);
  EXPECT_EQ(cxx_scope_kind(), 0);
  EXPECT_EQ(cxx_scope_class(), nullptr);
  cxx_scope_push(0, 0, nullptr, nullptr, 0);
  cxx_scope_push(2, 1, strid_get("S"), nullptr, CXX_CLASS);
  CxxTypeDesc* s = cxx_scope_class();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind, CXX_CLASS);
  auto* first = cxx_member_node_new(nullptr, 1, 0, nullptr, nullptr);
  auto* second = cxx_member_node_new(nullptr, 1, 0, nullptr, nullptr);
  cxx_scope_set_members(first);
  cxx_scope_set_members(second);
  EXPECT_EQ(cxx_scope_members_of(s), first);
  const char* name = nullptr;
  EXPECT_TRUE(cxx_scope_name_of_class(s, &name));
  EXPECT_STREQ(name, "S");
  EXPECT_EQ(cxx_scope_find_by_name("S", 1), s);
  EXPECT_EQ(cxx_scope_find_by_name("S", 0), nullptr);
  cxx_scope_pop();
  cxx_scope_pop();
  EXPECT_FALSE(cxx_scope_any());
}

// A member declaration cut short by a syntax error leaves its entry, which
// shares the class, on the stack; the class discarded from the top entry
// (a body that declared nothing) must leave no entry holding it freed.
TEST_F(Support, ADiscardedClassLeavesNoEntryHoldingIt)
{
  while (cxx_scope_any())
    cxx_scope_pop();
  cxx_scope_push(0, 0, nullptr, nullptr, 0);
  cxx_scope_push(1, 1, strid_get("M"), nullptr, CXX_CLASS);
  CxxTypeDesc* m = cxx_scope_class();
  ASSERT_TRUE(m);
  cxx_scope_push(1, 2, nullptr, m, 0);
  cxx_scope_discard_class();
  EXPECT_EQ(cxx_scope_class(), nullptr);
  cxx_scope_pop();
  EXPECT_EQ(cxx_scope_class(), nullptr);
  EXPECT_EQ(cxx_scope_ref().scope, nullptr);
  cxx_scope_pop();
  cxx_scope_pop();
  EXPECT_FALSE(cxx_scope_any());
}

TEST_F(Support, ComposingTypeWords)
{
  cxx_set_message_callback(ana_record);
  const struct {
    const char* a;
    const char* b;
    const char* name;   // null: no type, CONSTRUCT
    int size;
  } cases[] = {
    {"unsigned", "char", "unsigned char", 8},  {"signed", "char", "signed char", -8},
    {"long", "long", "long long", -64},        {"unsigned", "long", "unsigned long", 32},
    {"short", "int", "short int", -16},        {"unsigned", "signed", nullptr, 0},
    {"short", "long", nullptr, 0},             {"long", "short", nullptr, 0},
    {"int", "long", nullptr, 0},
  };
  for (const auto& c : cases) {
    ana_diags().clear();
    const int bsize = std::string(c.b) == "char" ? -8 : std::string(c.b) == "long" ? -32 : -32;
    CxxTypeDesc* r = CPP_compose_type(integral(c.a, -32), integral(c.b, bsize, std::string(c.b) == "char"),
                                      "t.h", 1);
    if (!c.name) {
      EXPECT_EQ(r, nullptr) << c.a << " " << c.b;
      EXPECT_EQ(codes(), std::vector<std::string>{"CONSTRUCT"}) << c.a << " " << c.b;
      continue;
    }
    ASSERT_TRUE(r) << c.a << " " << c.b;
    EXPECT_STREQ(r->int_data()->name, c.name);
    EXPECT_EQ(r->int_data()->signed_size, c.size) << c.name;
  }
  CxxTypeDesc* dbl = cxx_type_new(CXX_FLOATING, cxx_float_type_data_new("double"), 0, nullptr);
  CxxTypeDesc* ld = CPP_compose_type(integral("long", -32), dbl, "t.h", 1);
  ASSERT_TRUE(ld);
  EXPECT_EQ(ld->kind, CXX_FLOATING);
  EXPECT_STREQ(ld->float_data()->name, "long double");
  EXPECT_EQ(CPP_compose_type(integral("short", -16),
                             cxx_type_new(CXX_FLOATING, cxx_float_type_data_new("double"), 0, nullptr),
                             "t.h", 1),
            nullptr);

  CxxTypeDesc* cv = CPP_compose_type(qualifier("const"), qualifier("volatile"), "t.h", 1);
  ASSERT_TRUE(cv->next_word);
  EXPECT_STREQ(cv->next_word->qualifier_data()->word, "volatile");
  CxxTypeDesc* ptr = cxx_type_new(CXX_POINTER, cxx_pointer_data_new(nullptr, nullptr), 0, nullptr);
  CxxTypeDesc* p = CPP_compose_type(integral("int", -32), ptr, "t.h", 1);
  EXPECT_EQ(p, ptr);
  EXPECT_EQ(p->pointer_data()->target->kind, CXX_INTEGRAL);
}

TEST_F(Support, CopiesReleasesAndPredicates)
{
  analyse("struct S { S* self; int v; }; enum E { A, B }; const char* s; char a[4]; const int* cp;"
          "int * const pc = 0;");
  CxxTypeDesc* st = tag("S");
  CxxTypeDesc* copy = cxx_type_clone(nullptr, st, table(), 1, nullptr, nullptr);
  ASSERT_TRUE(copy && copy != st);
  EXPECT_EQ(cxx_type_target(member(copy, "self")->decl->type), copy);
  EXPECT_EQ(cxx_type_clone(nullptr, st, table(), 0, nullptr, nullptr), st);
  CxxTypeDesc* fn = cxx_type_new(CXX_FUNCTION, nullptr, 0, nullptr);
  EXPECT_EQ(cxx_type_clone(nullptr, fn, table(), 0, nullptr, nullptr), nullptr);
  cxx_type_free(&copy, table(), 1, 1, 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->data, nullptr);

  EXPECT_EQ(cxx_type_is_char_string(decl("s")->type), 1);
  EXPECT_EQ(cxx_type_is_char_string(decl("a")->type), 1);
  EXPECT_EQ(cxx_type_is_char_string(decl("cp")->type), 0);
  EXPECT_EQ(cxx_type_is_const(decl("cp")->type), 0);
  EXPECT_NE(cxx_type_is_const(decl("pc")->type), 0);
}

TEST_F(Support, DirectionWordsSelectTheComparison)
{
  cmodif_add("_out", 2, &cmodif_first, &cmodif_last);
  analyse("int* p; int i; int _out o;");
  cmodif_clear(&cmodif_first);
  EXPECT_EQ(cxx_param_direction(decl("o")->type, 0), 2);
  EXPECT_EQ(cxx_param_direction(decl("i")->type, 0), 8);
  EXPECT_EQ(cxx_type_compare_direction(decl("p")->type, decl("i")->type, 2), 0);
  cxx_set_recording(1);
  EXPECT_EQ(cxx_type_compare_direction(decl("p")->type, decl("i")->type, 2), 2);
  cxx_set_recording(0);
  EXPECT_EQ(cxx_type_compare_direction(decl("i")->type, decl("i")->type, 2), 2);
  EXPECT_EQ(cxx_type_compare_direction(decl("i")->type, decl("i")->type, 0), 0);
  EXPECT_EQ(cxx_param_direction(decl("o")->type, 1), 2);
  EXPECT_EQ(cxx_param_direction(decl("o")->type, 0), 8);
}

TEST_F(Support, ParameterNamesPassFromDefinitionToDeclaration)
{
  analyse("int f(int); int g(int x); int h(); int k(void); int two(int, int);");
  EXPECT_EQ(CPP_modify_param_name(decl("f")->type, decl("g")->type, "t.h", 1), 1);
  EXPECT_STREQ(decl("f")->type->function_data()->details->first_param->decl->name, "x");
  EXPECT_EQ(CPP_modify_param_name(decl("h")->type, decl("k")->type, "t.h", 1), 1);
  ana_diags().clear();
  EXPECT_EQ(CPP_modify_param_name(decl("f")->type, decl("two")->type, "t.h", 1), 0);
  EXPECT_EQ(codes(), std::vector<std::string>{"ERRINTERN"});
}

TEST_F(Support, TemplateItemTreesPrintAndFindTheirFunction)
{
  auto name = [](const char* text) {
    CxxTplItem* i = cxx_tpl_item_new(CXX_TPL_NAME, 1);
    i->text = strid_get(text);
    return i;
  };
  CxxTplItem* list = cxx_tpl_item_new(CXX_TPL_LIST, 1);
  list->text = strid_get("int a");
  CxxTplItem* fn = cxx_tpl_compose(CXX_TPL_COMPOSE, name("f"), list, 1);
  CxxTplItem* q = cxx_tpl_item_new(CXX_TPL_QUALIFIER, 1);
  q->text = strid_get("const");
  CxxTplItem* tree = cxx_tpl_compose(CXX_TPL_COMPOSE, cxx_tpl_prefix(CXX_TPL_STAR, fn, 1), q, 1);
  std::string s;
  cxx_tpl_item_text(tree, s);
  EXPECT_EQ(s, "*f (int a) const");
  EXPECT_EQ(cxx_tpl_item_function(tree), list);
  CxxTplItem* copy = cxx_tpl_item_clone(tree);
  std::string c;
  cxx_tpl_item_text(copy, c);
  EXPECT_EQ(c, s);
  EXPECT_NE(cxx_tpl_item_function(copy), list);
  cxx_tpl_item_free(&copy);
  EXPECT_EQ(copy, nullptr);
  cxx_tpl_item_free(&tree);
}

TEST_F(Support, FieldCounterAndDeclarationLists)
{
  analyse("union U { struct { int a; int b; } s; int i; }; struct P { U u; int x; }; int f(int); int g(int);");
  CxxTypeDesc* u = tag("U", CXX_UNION);
  EXPECT_EQ(cxx_type_field_count(u, 1, 1, 1000), 1);
  u->union_data()->selected_member = 1;
  EXPECT_EQ(cxx_type_field_count(u, 1, 1, 1000), 2);
  EXPECT_EQ(cxx_type_field_count(tag("P"), 1, 1, 1000), 3);
  EXPECT_EQ(cxx_type_field_count(tag("P"), 1, 1, 1), 0);
  CxxDeclCell* list = new CxxDeclCell{decl("f"), nullptr};
  EXPECT_EQ(cxx_decl_is_new(list, decl("f")), 0);
  EXPECT_EQ(cxx_decl_is_new(list, decl("g")), 1);
  cxx_cell_list_free(list);
}

}  // namespace
