// Templates: class templates and their instances made by analysing the
// template's body again, function templates, members kept as item trees,
// explicit instances and specialisations, and the nesting limit.
#include "ana_fixture.h"

#include "analysis/cxx/cxxtpl.h"

namespace {

using Templates = AnaTest;

TEST_F(Templates, AClassTemplateIsInstantiatedOncePerArgumentList)
{
  analyse("template <class T> class List { public: T* first; List<T>* next; int count; };\n"
          "List<int> a; List<int> b; List<char*> c;");
  CxxTypeDesc* tpl = tag("List", CXX_TEMPLATE);
  ASSERT_TRUE(tpl && tpl->template_data()->body_text);
  CxxTypeDesc* li = tag("List<int> ");
  ASSERT_TRUE(li);
  EXPECT_EQ(li->class_data()->template_relation, 1);
  EXPECT_EQ(li->origin, tpl);
  EXPECT_EQ(decl("a")->type, li);
  EXPECT_EQ(decl("b")->type, li);
  EXPECT_EQ(text(member(li, "first")->decl), "int *first;");
  // The instance's own name inside its body is the instance.
  EXPECT_EQ(cxx_type_target(member(li, "next")->decl->type), li);
  EXPECT_EQ(text(member(tag("List<char*> "), "first")->decl), "char **first;");
  EXPECT_TRUE(ana_diags().empty());
}

TEST_F(Templates, DefaultArgumentsAndEmptyArgumentLists)
{
  analyse("template <class K, class V = long> struct Pair { K key; V value; };\n"
          "template <class T = int> struct Opt { T v; };\n"
          "Pair<char> p; Opt<> o;");
  CxxTypeDesc* pair = tag("Pair<char> ");
  ASSERT_TRUE(pair);
  EXPECT_EQ(text(member(pair, "value")->decl), "long value;");
  CxxTypeDesc* opt = tag("Opt< > ");
  ASSERT_TRUE(opt);
  EXPECT_EQ(text(member(opt, "v")->decl), "int v;");
}

TEST_F(Templates, ArgumentsThatDoNotFitGiveNoType)
{
  analyse("template <class T> struct One { T x; }; One<int, int> bad; int good;");
  EXPECT_EQ(decl("bad"), nullptr);
  EXPECT_TRUE(decl("good"));
}

TEST_F(Templates, InstancesNestedWithoutEndStopAtTheDepthLimit)
{
  analyse("template <int N> struct F { F<N-1> inner; }; F<3> deep; int after;");
  ASSERT_FALSE(ana_diags().empty());
  EXPECT_EQ(ana_diags().back().code, "TEMINSINC");
  EXPECT_EQ(ana_diags().back().severity, 3u);
  EXPECT_TRUE(decl("deep"));
  EXPECT_TRUE(decl("after"));
  int instances = 0;
  cxx_symtab_each(table(), CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    if (e->decl->type && e->decl->type->kind == CXX_CLASS && e->decl->type->origin)
      ++instances;
  });
  EXPECT_LE(instances, CXX_INSTANTIATION_DEPTH_LIMIT + 1);
}

TEST_F(Templates, FunctionTemplatesKeepTheirDeclarationTree)
{
  analyse("template <class T> T biggest(T a, T b);\n"
          "template <class T> T biggest(T a, T b) { return a; }\n"
          "template <class T> T* find(T* from, int n);\n");
  int count = 0;
  CxxTypeDesc* big = nullptr;
  cxx_symtab_each(table(), CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    CxxTypeDesc* t = e->decl->type;
    if (t && t->kind == CXX_TEMPLATE && t->data && t->template_data()->declaration) {
      ++count;
      if (std::string(t->template_data()->name) == "biggest")
        big = t;
    }
  });
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->template_data()->defined, 1);
  std::string s;
  cxx_tpl_item_text(big->template_data()->declaration, s);
  EXPECT_EQ(s, "T biggest (T a,T b)");
  CxxTplItem* list = cxx_tpl_item_function(big->template_data()->declaration);
  ASSERT_TRUE(list);
  EXPECT_STREQ(list->text, "T a,T b");
}

TEST_F(Templates, MembersDefinedOutsideTheirTemplateAreKeptOnIt)
{
  analyse("template <class T> struct A { void f(); static int n; };\n"
          "template <class T> void A<T>::f() { }\n"
          "template <class T> int A<T>::n = 0;\n");
  CxxTypeDesc* a = tag("A", CXX_TEMPLATE);
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->template_data()->spec_list_a);
  ASSERT_TRUE(a->template_data()->spec_list_b);
  std::string f, n;
  cxx_tpl_item_text(a->template_data()->spec_list_a->item, f);
  cxx_tpl_item_text(a->template_data()->spec_list_b->item, n);
  EXPECT_EQ(f, "void A<T> ::f ()");
  EXPECT_EQ(n, "int A<T> ::n");
}

TEST_F(Templates, ExplicitInstancesAndSpecialisations)
{
  analyse("template <class T> class A { T x; };\n"
          "template class A<int>;\n"
          "class A<char> { int special; };\n"
          "template <> class A<bool> { };\n");
  CxxTypeDesc* ai = tag("A<int> ");
  ASSERT_TRUE(ai);
  EXPECT_EQ(ai->class_data()->template_relation, 1);
  CxxTypeDesc* ac = tag("A<char> ");
  ASSERT_TRUE(ac);
  EXPECT_EQ(ac->class_data()->template_relation, 2);
  EXPECT_TRUE(member(ac, "special"));
  // After "template<>" the same words are a template declaration: nothing registered.
  EXPECT_EQ(tag("A<bool> "), nullptr);
}

TEST_F(Templates, InstanceNamesAndArgumentFits)
{
  analyse("template <class T, int N> struct Arr { T v[N]; }; Arr<int, 10> a;");
  EXPECT_TRUE(tag("Arr<int, 10> "));
  CxxDecl* t = cxx_decl_new(nullptr, decl("a")->type, 0, nullptr, nullptr);
  CxxDecl* n = cxx_decl_new("3", nullptr, 0, nullptr, nullptr);
  CxxParamNode* args = cxx_param_node_new(t, nullptr, nullptr);
  args->next = cxx_param_node_new(n, nullptr, args);
  EXPECT_STREQ(cxx_instance_name("List", args->next), "List<3> ");
  CxxParamNode* params = tag("Arr", CXX_TEMPLATE)->template_data()->first_param;
  EXPECT_EQ(cxx_template_args_match(args, params), 1);
  EXPECT_EQ(cxx_template_args_match(args->next, params), 1);
  CxxParamNode* three = cxx_param_node_new(cxx_decl_new("4", nullptr, 0, nullptr, nullptr), nullptr,
                                           args->next);
  args->next->next = three;
  EXPECT_EQ(cxx_template_args_match(args, params), 0);
}

}  // namespace
