// Symbol tables: entering and merging declarations and tags, lookup from a
// scope, overload lookup and call resolution with conversion ranks.
#include "ana_fixture.h"

#include "analysis/cxx/cxxtpl.h"

namespace {

using Symtab = AnaTest;

int count_named(CxxSymbolTable* t, int family, const char* name)
{
  int n = 0;
  cxx_symtab_each(t, family, [&](CxxSymbolEntry* e) {
    const char* en = family == CXX_FAMILY_TAGS ? cxx_tag_name(e->decl->type) : e->decl->name;
    n += en && std::string(en) == name;
  });
  return n;
}

// Analyses each text as the unit's source file `origin` and returns the codes reported.
std::vector<std::string> analyse_in(AnaTest& t, CxxSymbolTable* table,
                                     std::vector<std::pair<const char*, const char*>> parts)
{
  ana_diags().clear();
  static std::vector<std::string> keep;
  for (const auto& [origin, source] : parts) {
    keep.emplace_back(source);
    cxx_analyse_text(keep.back().c_str(), table, "", origin, 1, ana_record, 0, 0);
  }
  (void)t;
  std::vector<std::string> codes;
  for (const AnaDiag& d : ana_diags())
    codes.push_back(d.code);
  return codes;
}

TEST_F(Symtab, RedeclarationsMergeByStorageClassAndOrigin)
{
  const struct {
    std::vector<std::pair<const char*, const char*>> parts;
    int entries;
    std::vector<std::string> codes;
    const char* text;
  } cases[] = {
    {{{"a.c", "static int v;"}, {"b.c", "static int v;"}}, 2, {}, "static int v;"},
    {{{"a.c", "static int v;"}, {"a.c", "static int v;"}}, 1, {}, "static int v;"},
    {{{"a.c", "int v;"}, {"a.c", "static int v;"}}, 1, {"REDEFSYMB"}, "int v;"},
    {{{"a.c", "extern int v;"}, {"a.c", "int v = 3;"}}, 1, {}, "int v;"},
    {{{"a.c", "extern int v;"}, {"a.c", "static int v;"}}, 2, {}, "static int v;"},
    {{{"a.c", "extern int v;"}, {"a.c", "extern int v;"}}, 1, {}, "extern int v;"},
    {{{"a.c", "int v;"}, {"a.c", "extern int v;"}}, 1, {}, "int v;"},
    {{{"a.c", "typedef int v;"}, {"a.c", "typedef int v;"}}, 1, {}, "typedef int v;"},
    {{{"a.c", "typedef int v;"}, {"a.c", "typedef long v;"}}, 1, {"REDEFSYMB"}, "typedef long v;"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(analyse_in(*this, table(), c.parts), c.codes) << c.parts[0].second << c.parts[1].second;
    EXPECT_EQ(count_named(table(), CXX_FAMILY_NAMES, "v"), c.entries) << c.parts[0].second
                                                                      << c.parts[1].second;
    EXPECT_EQ(text(decl("v")), c.text) << c.parts[0].second << c.parts[1].second;
  }
}

TEST_F(Symtab, AFunctionDefinedAfterItsDeclarationKeepsItsTypeAndBody)
{
  analyse_in(*this, table(), {{"calc.h", "int twice(int v);\n"},
                              {"calc.c", "int twice(int v) { return 2 * v; }\n"}});
  CxxDecl* d = decl("twice");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->type, nullptr);
  ASSERT_EQ(d->type->kind, CXX_FUNCTION);
  EXPECT_TRUE(d->type->function_data()->details->has_body);
  EXPECT_STREQ(d->origin, "calc.c");
  EXPECT_EQ(text(d), "int twice(int v);");
}

TEST_F(Symtab, AForwardDeclaredStructIsFilledInPlace)
{
  analyse("struct S; struct S *p; struct S { int a; int b; };");
  CxxSymbolEntry* e = tag_entry("S");
  ASSERT_TRUE(e);
  EXPECT_EQ(count_named(table(), CXX_FAMILY_TAGS, "S"), 1);
  EXPECT_GT(e->def_order, e->decl_order);
  CxxTypeDesc* pointed = cxx_type_target(decl("p")->type);
  EXPECT_EQ(pointed, e->decl->type);
  EXPECT_EQ(pointed->class_data()->member_count, 2);
}

TEST_F(Symtab, EnumsDefinedTwiceAreRedefinitions)
{
  analyse("enum E { A, B }; enum E; enum E { A, B };");
  EXPECT_EQ(codes(), std::vector<std::string>{"REDEFSTRU"});
  EXPECT_EQ(count_named(table(), CXX_FAMILY_TAGS, "E"), 1);
  EXPECT_EQ(count_named(table(), CXX_FAMILY_ENUMERATORS, "A"), 2);
}

TEST_F(Symtab, LookupClimbsFromNestedClassesAndTakesTheLatest)
{
  analyse("typedef int T; struct O { typedef long U; struct I { int x; }; }; int v; int v;");
  CxxTypeDesc* inner = tag("I");
  EXPECT_EQ(inner, nullptr);
  CxxTypeDesc* o = tag("O");
  const CxxScopeRef in_o{1, o};
  CxxSymbolEntry* ie = cxx_lookup_tag(strid_get("I"), table(), CXX_CLASS, &in_o);
  ASSERT_TRUE(ie);
  const CxxScopeRef in_i{1, ie->decl->type};
  EXPECT_TRUE(cxx_lookup_type_name(strid_get("U"), table(), &in_i));
  EXPECT_TRUE(cxx_lookup_type_name(strid_get("T"), table(), &in_i));
  EXPECT_EQ(cxx_lookup_type_name(strid_get("U"), table(), nullptr), nullptr);
}

TEST_F(Symtab, CallsResolveThroughArgumentsAndDefaults)
{
  analyse("int e(int, ...); int v(void); int two(int, int); int def(int, int = 1);"
          "int ov(int); int ov(double); int ov(char*);");
  CxxTypeDesc* i = decl("e")->type->function_data()->details->first_param->decl->type;
  CxxTypeDesc* d = cxx_type_new(CXX_FLOATING, cxx_float_type_data_new("double"), 0, nullptr);
  CxxTypeDesc* ptr = cxx_type_new(CXX_POINTER, cxx_pointer_data_new(nullptr, nullptr), 0, nullptr);
  const struct {
    const char* name;
    std::vector<CxxTypeDesc*> args;
    bool resolves;
  } cases[] = {
    {"e", {i, i}, true},    {"v", {}, true},        {"two", {i}, false},
    {"def", {i}, true},     {"def", {i, i}, true},  {"def", {i, i, i}, false},
    {"two", {i, i}, true},  {"v", {i}, false},
  };
  for (const auto& c : cases) {
    CxxTypeDesc* call = cxx_call_signature_new(c.args.data(), static_cast<int>(c.args.size()), nullptr);
    EXPECT_EQ(cxx_resolve_call_signature(strid_get(c.name), table(), call, nullptr) != nullptr,
              c.resolves)
      << c.name << "/" << c.args.size();
  }
  // Among overloads the exact match wins over conversions.
  const struct {
    CxxTypeDesc* arg;
    const char* param;
  } overloads[] = {{i, "int"}, {d, "double"}, {ptr, "char*"}};
  for (const auto& o : overloads) {
    CxxTypeDesc* call = cxx_call_signature_new(&o.arg, 1, nullptr);
    CxxDecl* r = cxx_resolve_call_signature(strid_get("ov"), table(), call, nullptr);
    ASSERT_TRUE(r) << o.param;
    EXPECT_EQ(cxx_type_text(r->type->function_data()->details->first_param->decl->type), o.param);
  }
}

TEST_F(Symtab, SignaturesCompareByParametersAndQualifier)
{
  analyse("struct C { void f(int) const; void f(int); void g(long); void h(int, int); };");
  CxxTypeDesc* c = tag("C");
  auto method = [&](const char* name, int nth) {
    int k = 0;
    for (CxxMemberNode* m = c->class_data()->first_member; m; m = m->next)
      if (m->decl && m->decl->name && std::string(m->decl->name) == name && k++ == nth)
        return m->decl->type;
    return static_cast<CxxTypeDesc*>(nullptr);
  };
  EXPECT_EQ(cxx_compare_signatures(method("f", 0), method("f", 0), 0), 0);
  EXPECT_EQ(cxx_compare_signatures(method("f", 0), method("f", 1), 0), 1);
  EXPECT_EQ(cxx_compare_signatures(method("f", 1), method("g", 0), 0), 2);
  EXPECT_EQ(cxx_compare_signatures(method("f", 1), method("h", 0), 0), 3);
  // A method differing only by its qualifier is a provisional find.
  const CxxScopeRef in_c{1, c};
  EXPECT_EQ(cxx_find_method(strid_get("f"), table(), method("f", 0), &in_c, 0), c->class_data()->first_member->decl);
}

TEST_F(Symtab, TypeComparisonRanksConversions)
{
  analyse("struct B {}; struct D : B {}; enum E { X }; int i; long l; double d; char* p; int* ip;"
          "const int ci = 0; int& r = i; B b; D dd; E e;");
  const struct {
    const char* a;
    const char* b;
    int result;
    int rank;
  } cases[] = {
    {"i", "i", 0, 0},  {"i", "l", 1, 3},  {"i", "d", 1, 5},  {"d", "i", 1, 3},
    {"i", "e", 1, 3},  {"ip", "p", 1, 3}, {"i", "ci", 1, 2}, {"r", "i", 1, 1},
    {"dd", "b", 1, 4}, {"b", "i", 2, 0},  {"p", "p", 0, 0},
  };
  for (const auto& c : cases) {
    cxx_conv_rank_reset();
    EXPECT_EQ(cxx_type_compare(decl(c.a)->type, decl(c.b)->type), c.result) << c.a << " " << c.b;
    if (c.result == 1) {
      EXPECT_EQ(cxx_conv_rank_get(), c.rank) << c.a << " " << c.b;
    }
  }
  cxx_conv_best_reset();
  cxx_conv_rank_reset();
  EXPECT_EQ(cxx_conv_best_improve(), 1);
  EXPECT_EQ(cxx_conv_best_improve(), 0);
}

TEST_F(Symtab, InheritedMembersAreNamedByTheirBaseWhenTheyClash)
{
  analyse("struct A { int f; int a; }; struct B { int f; }; struct V { int v; };\n"
          "struct C : A, B { int a; };\n"
          "struct P : virtual V {}; struct Q : virtual V {}; struct R : P, Q {};\n"
          "struct S : A { using A::a; int b; }; struct T : A { A::zz; };");
  CxxClassData* c = tag("C")->class_data();
  std::vector<std::string> names;
  for (CxxMemberNode* m = c->first_inherited; m; m = m->next)
    names.push_back(m->decl->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A::f", "A::a", "B::f"}));
  int v = 0;
  for (CxxMemberNode* m = tag("R")->class_data()->first_inherited; m; m = m->next)
    v += std::string(m->decl->name) == "v";
  EXPECT_EQ(v, 1);
  EXPECT_EQ(codes(), (std::vector<std::string>{"CHAMPINCO", "MODACCINC"}));
}

TEST_F(Symtab, RemovingAndFindingFunctionScopes)
{
  CxxTypeDesc* slot = cxx_symtab_function_slot(strid_get("main"), table());
  EXPECT_EQ(cxx_symtab_find(strid_get("main"), table()), slot);
  EXPECT_EQ(cxx_symtab_function_slot(strid_get("main"), table()), slot);
  analyse("int local;", 0, "main");
  const CxxScopeRef in_main{1, slot};
  EXPECT_TRUE(cxx_lookup_symbol(strid_get("local"), table(), &in_main));
  EXPECT_EQ(decl("local"), nullptr);
  cxx_remove_symbol(strid_get("local"), table(), &in_main);
  EXPECT_EQ(cxx_lookup_symbol(strid_get("local"), table(), &in_main), nullptr);
}

TEST_F(Symtab, TypesReadFromTextAndRecordedDeclarations)
{
  analyse("typedef unsigned long size_t;");
  CxxTypeDesc* t = cxx_type_from_text("unsigned long", table(), "t.h", 1);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, CXX_INTEGRAL);
  EXPECT_EQ(cxx_type_from_text("int (", table(), "t.h", 1), nullptr);
  EXPECT_EQ(cxx_message_callback(), &ana_record);

  cxx_set_record_origin("block");
  cxx_set_recording(1);
  analyse("int r1(int); int r2; int r1(int);");
  cxx_set_recording(0);
  const std::vector<CxxDecl*> recorded = cxx_recorded_decls();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_STREQ(recorded[0]->origin, "block");
  cxx_record_reset();
  EXPECT_TRUE(cxx_recorded_decls().empty());
}

}  // namespace
