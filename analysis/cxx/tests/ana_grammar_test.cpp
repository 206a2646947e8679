// The declaration grammar end to end: what texts of C and C++ declarations
// enter into the symbol table, and how the analyser recovers from errors.
#include "ana_fixture.h"

namespace {

using Grammar = AnaTest;

struct DeclCase {
  const char* source;
  const char* name;
  const char* expected;
};

TEST_F(Grammar, DeclarationsReadBackAsTheSameCpp)
{
  const DeclCase cases[] = {
    {"int x;", "x", "int x;"},
    {"unsigned long x;", "x", "unsigned long x;"},
    {"static const char* s;", "s", "static const char *s;"},
    {"int *a[10];", "a", "int *a[10];"},
    {"int (*p)[4];", "p", "int ( *p)[4];"},
    {"int (*f)(int);", "f", "int ( *f)(int);"},
    {"int m[2][3];", "m", "int m[2][3];"},
    {"int n[] = { 1, 2, 3 };", "n", "int n[3];"},
    {"char s[] = \"abc\";", "s", "char s[4];"},
    {"int g(int a, char *b);", "g", "int g(int a, char* b);"},
    {"int v(void);", "v", "int v(void);"},
    {"int e(int, ...);", "e", "int e(int, ...);"},
    {"void (*install(int, void (*)(int)))(int);", "install",
     "void (* install(int, void (*)(int)))(int);"},
    {"char * const cp = 0;", "cp", "char * const cp;"},
    {"int const ic = 1;", "ic", "int const ic;"},
    {"extern volatile int vi;", "vi", "extern volatile int vi;"},
    {"int d(int x = 3);", "d", "int d(int x = 3);"},
    {"struct S; struct S *sp;", "sp", "struct S *sp;"},
  };
  for (const DeclCase& c : cases) {
    SetUp();
    analyse(c.source);
    EXPECT_EQ(text(decl(c.name)), c.expected) << c.source;
    EXPECT_TRUE(ana_diags().empty()) << c.source << ": " << ana_diags().front().code;
  }
}

TEST_F(Grammar, TypedefNamesAreKnownFromTheNextToken)
{
  analyse("typedef int A, *B; A x; B y;");
  ASSERT_TRUE(decl("A") && decl("B"));
  EXPECT_EQ(text(decl("A")), "typedef int A;");
  EXPECT_EQ(text(decl("B")), "typedef int *B;");
  EXPECT_EQ(cxx_type_resolve_typedefs(decl("x")->type)->kind, CXX_INTEGRAL);
  CxxTypeDesc* y = cxx_type_resolve_typedefs(decl("y")->type);
  ASSERT_EQ(y->kind, CXX_POINTER);
  EXPECT_EQ(y->pointer_data()->target->kind, CXX_INTEGRAL);
}

TEST_F(Grammar, EveryQualifierWrittenIsKept)
{
  cmodif_add("_in", 0, &cmodif_first, &cmodif_last);
  analyse("const volatile _in int x; const volatile static inline int y;");
  cmodif_clear(&cmodif_first);
  EXPECT_EQ(text(decl("x")), "const volatile _in int x;");
  EXPECT_EQ(text(decl("y")), "static const volatile int y;");
}

TEST_F(Grammar, LongLongHasItsOwnConfiguredSize)
{
  analyse("long long a; unsigned long long b; long int c; unsigned long int d; long double e;");
  EXPECT_EQ(decl("a")->type->int_data()->signed_size, -64);
  EXPECT_EQ(decl("b")->type->int_data()->signed_size, 64);
  EXPECT_EQ(decl("c")->type->int_data()->signed_size, -32);
  EXPECT_EQ(decl("d")->type->int_data()->signed_size, 32);
  EXPECT_EQ(decl("e")->type->kind, CXX_FLOATING);

  SetUp();
  cxx_target.long_bits = 64;
  cxx_target.long_long_bits = 128;
  analyse("long long a; unsigned long int d;");
  EXPECT_EQ(decl("a")->type->int_data()->signed_size, -128);
  EXPECT_EQ(decl("d")->type->int_data()->signed_size, 64);
}

TEST_F(Grammar, KnRDefinitionsTypeTheirParametersByName)
{
  analyse("int f(a, b) int a; char *b; { return 0; }\n"
          "long g(x, y) long y; double x; { return 0; }");
  EXPECT_EQ(text(decl("f")), "int f(int a, char* b);");
  EXPECT_EQ(text(decl("g")), "long g(double x, long y);");
  EXPECT_TRUE(ana_diags().empty());
}

TEST_F(Grammar, ClassesKeepAccessBasesAndMembers)
{
  analyse("struct S { int a; private: int b; };\n"
          "class C { int c; public: int d; };\n"
          "class B1 {}; struct B2 {};\n"
          "class D1 : B1, B2 {}; struct D2 : B1, B2 {};\n"
          "class D3 : public B1, protected B2 {};");
  EXPECT_EQ(member(tag("S"), "a")->access, CXX_ACCESS_PUBLIC);
  EXPECT_EQ(member(tag("S"), "b")->access, CXX_ACCESS_PRIVATE);
  EXPECT_EQ(member(tag("C"), "c")->access, CXX_ACCESS_PRIVATE);
  EXPECT_EQ(member(tag("C"), "d")->access, CXX_ACCESS_PUBLIC);
  // The key of the class being defined gives the default access of its bases.
  const struct {
    const char* cls;
    int first, second;
  } bases[] = {{"D1", CXX_ACCESS_PRIVATE, CXX_ACCESS_PRIVATE},
               {"D2", CXX_ACCESS_PUBLIC, CXX_ACCESS_PUBLIC},
               {"D3", CXX_ACCESS_PUBLIC, CXX_ACCESS_PROTECTED}};
  for (const auto& b : bases) {
    CxxBaseNode* n = tag(b.cls)->class_data()->first_base;
    ASSERT_TRUE(n && n->next) << b.cls;
    EXPECT_EQ(n->access, b.first) << b.cls;
    EXPECT_EQ(n->next->access, b.second) << b.cls;
  }
}

TEST_F(Grammar, MembersOfEveryForm)
{
  analyse("struct S { S(int); ~S() {} virtual void f() = 0; int w : 3; typedef int T; T x;\n"
          "  static int n; enum E { A, B = 4 }; E e; friend int peek(S*); };");
  CxxTypeDesc* s = tag("S");
  ASSERT_TRUE(s);
  EXPECT_EQ(text(member(s, "S")->decl), " S(int);");
  CxxMemberNode* dtor = member(s, "~S");
  ASSERT_TRUE(dtor);
  EXPECT_TRUE(dtor->decl->flags & CXX_FLAG_INLINE);
  EXPECT_EQ(dtor->decl->type->function_data()->details->has_body, 1);
  std::string v;
  cval_to_text(member(s, "f")->decl->value, v);
  EXPECT_EQ(v, "0");
  v.clear();
  cval_to_text(member(s, "w")->decl->value, v);
  EXPECT_EQ(v, "3");
  // A typedef member is entered at once: the next member is read with it.
  EXPECT_EQ(member(s, "x")->decl->type->kind, CXX_TYPEDEF);
  EXPECT_TRUE(member(s, "n")->decl->flags & CXX_FLAG_STATIC);
  // The friend function is found at file scope, without the friend flag.
  ASSERT_TRUE(decl("peek"));
  EXPECT_FALSE(decl("peek")->flags & CXX_FLAG_FRIEND);
  EXPECT_TRUE(ana_diags().empty());
}

TEST_F(Grammar, AMemberWithADefaultInitialiserIsNoBitField)
{
  analyse("struct S { int n = 0; int w : 3; };");
  CxxSymbolEntry* s = tag_entry("S");
  ASSERT_TRUE(s);
  std::string out;
  cxx_decl_to_text(s->decl, out, s->decl->name, CXX_MODE_PLAIN, 1, 1, "", "");
  EXPECT_NE(out.find("int n\t= 0;"), std::string::npos) << out;
  EXPECT_NE(out.find("int w\t: 3;"), std::string::npos) << out;
}

TEST_F(Grammar, OutOfClassDefinitionsMergeIntoTheirDeclaration)
{
  analyse("class C { void f(int); static int n; };\n"
          "void C::f(int b) { }\n"
          "int C::n = 5;\n"
          "void C::g() { }\n"
          "class D { void g(); };\n"
          "void D::g(int x) { }\n");
  CxxMemberNode* f = member(tag("C"), "f");
  ASSERT_TRUE(f);
  CxxFunctionDetails* d = f->decl->type->function_data()->details;
  EXPECT_EQ(d->has_body, 1);
  EXPECT_STREQ(d->first_param->decl->name, "b");
  EXPECT_EQ(decl("n"), nullptr);
  EXPECT_EQ(decl("f"), nullptr);
  const std::vector<std::string> expected = {"CHAMPINCO", "FUNCT_DEF"};
  EXPECT_EQ(codes(), expected);
  EXPECT_EQ(ana_diags()[0].argument, "g");
  EXPECT_EQ(ana_diags()[1].argument, "D::g");
}

TEST_F(Grammar, NamespacesReopenAliasAndNameTheUnnamed)
{
  analyse("namespace N { int a; } namespace N { int b; } namespace M = N;\n"
          "namespace { int h; } namespace { int k; }");
  CxxTypeDesc* n = tag("N");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->class_data()->member_count, 2);
  CxxTypeDesc* m = tag("M");
  ASSERT_TRUE(m && m->class_data()->first_base);
  EXPECT_EQ(m->class_data()->first_base->type, n);
  // Unnamed namespaces get numbered names and a using-directive.
  int unnamed = 0;
  cxx_symtab_each(table(), CXX_FAMILY_TAGS, [&](CxxSymbolEntry* e) {
    if (e->decl->type && e->decl->type->unnamed_namespace)
      ++unnamed;
  });
  EXPECT_EQ(unnamed, 2);
  EXPECT_TRUE(cxx_global_using_directives() && cxx_global_using_directives()->next);
}

TEST_F(Grammar, UsingDeclarationsAreRecordedOrAbandonTheParse)
{
  EXPECT_EQ(analyse("namespace A { int f(); } using A::f; using X = int;"), 0);
  CxxUsingDecl* u = cxx_global_using_decls();
  ASSERT_TRUE(u && u->next);
  EXPECT_STREQ(u->qualified, "X = int");
  EXPECT_STREQ(u->last_name, "int");
  EXPECT_STREQ(u->next->qualified, "A :: f");
  EXPECT_STREQ(u->next->last_name, "f");

  EXPECT_EQ(analyse("int before; using A::g"), 1);
  ASSERT_FALSE(ana_diags().empty());
  EXPECT_EQ(ana_diags().back().code, "SYNTAXERR");
  EXPECT_EQ(ana_diags().back().argument, "'using' without ';'");
  EXPECT_TRUE(decl("before"));
}

TEST_F(Grammar, ASyntaxErrorIsReportedOnceAndTheNextDeclarationEnters)
{
  analyse("int;;\nint a;\nreturn 0;\nint b;\nint f(int, +);\nstruct S { int x; int y z; int w; };\n");
  const std::vector<std::string> expected(4, "SYNTAXERR");
  EXPECT_EQ(codes(), expected);
  EXPECT_TRUE(decl("a") && decl("b"));
  EXPECT_EQ(text(decl("f")), "int f();");
  EXPECT_TRUE(member(tag("S"), "w"));
  EXPECT_EQ(ana_diags()[0].line, 1);
  EXPECT_EQ(ana_diags()[3].line, 6);
}

// A body that declares nothing (its one member refused) names the class
// declared before; the names after it are looked up in the file's scope.
TEST_F(Grammar, AClassBodyThatDeclaresNothingNamesTheClassDeclaredBefore)
{
  analyse("struct M;\nstruct M{a;}m;\nint after;\n");
  EXPECT_TRUE(decl("after"));
  ASSERT_TRUE(decl("m"));
  EXPECT_EQ(text(decl("m")), "struct M m;");
}

TEST_F(Grammar, TheParseStackHoldsOneHundredAndFiftyEntries)
{
  auto stars = [](int n) { return "int " + std::string(static_cast<size_t>(n), '*') + " p; int q;"; };
  EXPECT_EQ(analyse(stars(147)), 0);
  EXPECT_TRUE(ana_diags().empty());
  EXPECT_TRUE(decl("q"));

  SetUp();
  // An abandoned parse is an error: what follows was not read.
  EXPECT_EQ(analyse(stars(148)), 1);
  ASSERT_EQ(ana_diags().size(), 1u);
  EXPECT_EQ(ana_diags()[0].severity, 2u);
  EXPECT_EQ(ana_diags()[0].argument, "yacc stack overflow");
  EXPECT_FALSE(decl("q"));

  SetUp();
  auto parens = [](int n) {
    return "int " + std::string(static_cast<size_t>(n), '(') + "x" + std::string(static_cast<size_t>(n), ')') + ";";
  };
  EXPECT_EQ(analyse(parens(146)), 0);
  EXPECT_EQ(analyse(parens(147)), 1);
}

TEST_F(Grammar, BodiesAreCutOutAndKeptForMembersAndStubs)
{
  analyse("struct S { int f() { if (x) return 1; return 0; } };\nint g() { return 2; }\n");
  EXPECT_STREQ(member(tag("S"), "f")->decl->type->function_data()->details->body_text,
               " if (x) return 1; return 0; ");
  EXPECT_EQ(decl("g")->type->function_data()->details->body_text, nullptr);
  EXPECT_EQ(decl("g")->type->function_data()->details->has_body, 1);

  SetUp();
  analyse("int g() { return 2; }", 1);
  EXPECT_STREQ(decl("g")->type->function_data()->details->body_text, " return 2; ");

  SetUp();
  analyse("int h() { return 2; ");
  ASSERT_EQ(codes(), std::vector<std::string>{"UNEXP_EOF"});
  EXPECT_EQ(ana_diags()[0].severity, 2u);
}

TEST_F(Grammar, InitialisersBecomeNormalisedTexts)
{
  const struct {
    const char* source;
    const char* value;
  } cases[] = {
    {"int a = -b * (c + 1);", "-b*(c+1)"},
    {"int a = f(1, 2);", "f(1, 2)"},
    {"int a = (x, y);", "(x,y)"},
    {"int* a = new (buf) T(3);", "new(buf)T(3)"},
    {"int* a = new int;", "new int"},
    {"int a = i--;", "i--"},
    {"const char* a = \"x\" \"y\";", "\"x\"\"y\""},
    {"int a[] = { 1, 2, 3 };", "{1, 2, 3}"},
    {"int a[] = { 7 };", "7"},
    {"static const bool a = true;", "true"},
    {"int a = sizeof(int) << 2;", "sizeof(int)<<2"},
  };
  for (const auto& c : cases) {
    SetUp();
    analyse(std::string("typedef int T; ") + c.source);
    ASSERT_TRUE(decl("a")) << c.source;
    std::string v;
    cval_to_text(decl("a")->value, v);
    EXPECT_EQ(v, c.value) << c.source;
  }
}

TEST_F(Grammar, EnumeratorsGetTheirValues)
{
  analyse("enum E { A, B = X, C, D }; enum F { F0 = 2, F1, F2 = F0 << 3, F3 = 'A', F4 = -1 };");
  auto value = [&](const char* name) {
    CxxTypeDesc* t = nullptr;
    CxxEnumerator* e = cxx_lookup_enumerator(strid_get(name), table(), &t, nullptr, nullptr, 0);
    cxx_enum_evaluate(t, nullptr, nullptr, 0);
    std::string s;
    if (e->value_known)
      s = std::to_string(cxx_enumerator_value(e));
    else
      cval_to_text(e->value, s);
    return s;
  };
  EXPECT_EQ(value("A"), "0");
  EXPECT_EQ(value("B"), "X");
  EXPECT_EQ(value("C"), "X+1");
  EXPECT_EQ(value("D"), "X+1+1");
  EXPECT_EQ(value("F1"), "3");
  EXPECT_EQ(value("F2"), "16");
  EXPECT_EQ(value("F3"), "65");
  EXPECT_EQ(value("F4"), "-1");
}

}  // namespace

namespace {

TEST_F(Grammar, AClassOnlyNamedInsideAClassIsTheEnclosingNamespacesClass)
{
  analyse("struct A { struct B* p; struct C; }; struct B { int x; };\n"
          "namespace N { struct D { struct E* q; }; struct E { int y; }; }");
  CxxTypeDesc* b = tag("B");
  ASSERT_TRUE(b);
  EXPECT_EQ(cxx_type_target(member(tag("A"), "p")->decl->type), b);
  EXPECT_EQ(b->class_data()->member_count, 1);
  // A member declaration made of the class name alone declares a nested class.
  EXPECT_EQ(tag("C"), nullptr);
  const CxxScopeRef in_a{1, tag("A")};
  EXPECT_TRUE(cxx_lookup_tag(strid_get("C"), table(), CXX_CLASS, &in_a));
  const CxxScopeRef in_n{1, tag("N")};
  CxxTypeDesc* d = cxx_lookup_tag(strid_get("D"), table(), CXX_CLASS, &in_n)->decl->type;
  CxxTypeDesc* e = cxx_type_target(member(d, "q")->decl->type);
  EXPECT_EQ(e->scope, tag("N"));
  EXPECT_EQ(e->class_data()->member_count, 1);
}

TEST_F(Grammar, AKnRDeclarationNamingNoParameterIsReported)
{
  analyse("int f(a) int a; int b; { return 0; }");
  EXPECT_EQ(codes(), std::vector<std::string>{"FUNCT_DEF"});
  EXPECT_EQ(text(decl("f")), "int f(int a);");
}

}  // namespace

namespace {

TEST_F(Grammar, AStubDefinitionMatchesItsDeclarationThroughDirectionWords)
{
  analyse("int f(int* p, char c);");
  for (int i = 0; i < 10; ++i)
    cmodif_add(cmodif_direction_words[i], i, &cmodif_first, &cmodif_last);
  cxx_set_record_origin("stub block");
  cxx_set_recording(1);
  analyse("int f(int _out q, char _in d) { return 0; }", 1);
  cxx_set_recording(0);
  cmodif_clear(&cmodif_first);
  ASSERT_TRUE(decl("f"));
  CxxFunctionDetails* d = decl("f")->type->function_data()->details;
  EXPECT_STREQ(d->first_param->decl->name, "q");
  EXPECT_EQ(d->has_body, 1);
  EXPECT_STREQ(d->body_text, " return 0; ");
  const std::vector<CxxDecl*> recorded = cxx_recorded_decls();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], decl("f"));
  EXPECT_TRUE(ana_diags().empty());
}

}  // namespace

namespace {

TEST_F(Grammar, EachOverloadGetsTheStubWhoseDirectionWordsItMatches)
{
  analyse("int scale(int v); double scale(double v); void put(int* p); void put(char* p);");
  for (int i = 0; i < 10; ++i)
    cmodif_add(cmodif_direction_words[i], i, &cmodif_first, &cmodif_last);
  cxx_set_record_origin("stub block");
  cxx_set_recording(1);
  analyse("int scale(int _in v); double scale(double _in v); void put(char _out p);", 1);
  cxx_set_recording(0);
  cmodif_clear(&cmodif_first);
  const std::vector<CxxDecl*> recorded = cxx_recorded_decls();
  ASSERT_EQ(recorded.size(), 3u);
  std::vector<std::string> texts;
  for (CxxDecl* d : recorded)
    texts.push_back(cxx_type_text(d->type));
  EXPECT_NE(recorded[0], recorded[1]);
  EXPECT_EQ(texts[0], "int(int _in v)");
  EXPECT_EQ(texts[1], "double(double _in v)");
  EXPECT_EQ(texts[2], "void(char _out p)");
  EXPECT_TRUE(ana_diags().empty());
}

}  // namespace
