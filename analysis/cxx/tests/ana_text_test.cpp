// Type and declaration text in every mode, identifier forms of names,
// specifier words, re-indentation, and the member queries.
#include "ana_fixture.h"

namespace {

using Text = AnaTest;

std::string in_mode(CxxDecl* d, int mode, const char* name_text = nullptr, const char* object = "")
{
  std::string out;
  cxx_decl_to_text(d, out, name_text ? name_text : d->name, mode, 0, 0, "", object);
  return out;
}

TEST_F(Text, DeclarationsInEveryMode)
{
  analyse("struct C { C(int a, char* s); int get(int* p, const char* s) const; ~C(); static int n; };\n"
          "const int& g();\nvoid v(int);\nint* ip; char* cp; int arr[]; const int ci = 1; int (*fp)(int);\n"
          "double two(int, ...);\nlong arr2[2][3];\nint& ref = *ip;");
  CxxTypeDesc* c = tag("C");
  CxxDecl* ctor = member(c, "C")->decl;
  CxxDecl* get = member(c, "get")->decl;
  CxxDecl* dtor = member(c, "~C")->decl;
  const struct {
    CxxDecl* d;
    int mode;
    const char* name_text;
    const char* object;
    const char* expected;
  } cases[] = {
    {decl("g"), CXX_MODE_RETURN_VALUE, "g", "", " int ret_g;"},
    {decl("v"), CXX_MODE_RETURN_VALUE, "v", "", ""},
    {get, CXX_MODE_CALL, "get", "obj", "ret_get = obj.get(&p, s);"},
    {decl("v"), CXX_MODE_CALL, "v", "", "v();"},
    {decl("two"), CXX_MODE_CALL, "two", "", "ret_two = two();"},
    {decl("two"), CXX_MODE_PROTOTYPE, "two", "", "double two(int, ...);"},
    {get, CXX_MODE_STUB, "get", "", "int C::get(int  _inout p, char  _inout s[200]);"},
    {ctor, CXX_MODE_OBJECT_POINTER, "C", "", "C *pt_C;"},
    {ctor, CXX_MODE_CREATE, "C", "", "pt_C = new C(a, s);"},
    {ctor, CXX_MODE_DELETE, "C", "", "delete pt_C;"},
    {dtor, CXX_MODE_OBJECT_POINTER, "~C", "", "C *pt_destructor_C;"},
    {decl("ip"), CXX_MODE_VARIABLE, "", "", "int ip;"},
    {decl("cp"), CXX_MODE_VARIABLE, "", "", "char  cp[200];"},
    {decl("arr"), CXX_MODE_VARIABLE, "", "", "int arr[100];"},
    {decl("arr"), CXX_MODE_PLAIN, "", "", "int arr[];"},
    {decl("ci"), CXX_MODE_VARIABLE, "", "", " int ci;"},
    {decl("fp"), CXX_MODE_VARIABLE, "", "", "int ( *fp)(int);"},
    {decl("arr2"), CXX_MODE_PLAIN, "", "", "long arr2[2][3];"},
    {decl("ref"), CXX_MODE_VARIABLE, "", "", "int ref;"},
    {decl("ref"), CXX_MODE_PLAIN, "", "", "int &ref;"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.d) << c.expected;
    EXPECT_EQ(in_mode(c.d, c.mode, c.name_text, c.object), c.expected) << "mode " << c.mode;
  }
}

TEST_F(Text, TypesInsideAClassContext)
{
  analyse("struct Out { int o; };\nstruct C { union U { int a; } u; Out* p; enum E { X } e; };");
  CxxTypeDesc* c = tag("C");
  auto typed = [&](const char* name, int mode, CxxTypeDesc* context) {
    return cxx_type_text(member(c, name)->decl->type, mode, context);
  };
  EXPECT_EQ(typed("p", CXX_MODE_PLAIN, c), "::Out*");
  EXPECT_EQ(typed("p", CXX_MODE_VARIABLE, c), "Out");
  EXPECT_EQ(typed("e", CXX_MODE_PLAIN, nullptr), "C::E ");
  EXPECT_EQ(typed("e", CXX_MODE_PLAIN, c), "enum E ");
  EXPECT_EQ(typed("u", CXX_MODE_PLAIN, c), "union U");
  // A class holding a pointer to itself writes the inner reference by name.
  analyse("struct Self { Self* next; int v; };");
  std::string p, m, s;
  cxx_type_to_text_chained(tag("Self"), p, m, s, 1, "", 0, 0, 0, nullptr);
  EXPECT_EQ(p, "struct Self {\nSelf *next;\nint v;\n}");
}

TEST_F(Text, IdentifierFormsOfNames)
{
  const struct {
    const char* name;
    int keep;
    const char* expected;
  } cases[] = {
    {"operator +=", 0, "operator_add_assign"}, {"operator ()", 0, "operator_function_call"},
    {"operator ->*", 0, "operator_arrow_star"}, {"operator []", 0, "operator_subscript"},
    {"operator <<=", 0, "operator_left_shift_assign"}, {"operator new[]", 0, "operator_newsubscript"},
    {"~C", 0, "destructor_C"},                  {"a::b", 0, "a__b"},
    {"List<int> ", 0, "List_int_"},             {"a::b", 1, "a::b"},
  };
  for (const auto& c : cases) {
    std::string out;
    cxx_mangle_operator_name(out, c.name, nullptr, "_", c.keep);
    EXPECT_EQ(out, c.expected) << c.name;
  }
  analyse("namespace N { struct S { struct T { int x; }; }; }");
  CxxTypeDesc* s = tag("S");
  ASSERT_TRUE(s == nullptr);
  const CxxScopeRef in_n{1, tag("N")};
  CxxTypeDesc* st = cxx_lookup_tag(strid_get("S"), table(), CXX_CLASS, &in_n)->decl->type;
  std::string q;
  const CxxScopeRef in_s{1, st};
  cxx_mangle_operator_name(q, "f", &in_s, "::", 1);
  EXPECT_EQ(q, "N::S::f");
}

TEST_F(Text, SpecifierWordsAndReindentation)
{
  const struct {
    uint32_t flags;
    const char* words;
  } cases[] = {
    {CXX_FLAG_STATIC | CXX_FLAG_INLINE, "static inline "},
    {CXX_FLAG_TYPEDEF | CXX_FLAG_FRIEND | CXX_FLAG_EXTERN, "typedef friend extern "},
    {CXX_FLAG_VIRTUAL | CXX_FLAG_INLINE, "virtual "},
    {CXX_FLAG_VIRTUAL | CXX_FLAG_MUTABLE, "mutable "},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    cxx_specifier_words(c.flags, out);
    EXPECT_EQ(out, c.words);
  }
  std::string out;
  cxx_reindent_text("a;\n   \n\n  b(\"x\ny\");\n", nullptr, ">", 2, 1, out);
  EXPECT_EQ(out, "a;\n>\t  b(\"x\ny\");\n>\t\n");
  cxx_reindent_text(nullptr, nullptr, ">", 2, 1, out);
  EXPECT_EQ(out, "");
}

TEST_F(Text, MembersAreCountedIndexedAndWalked)
{
  analyse("struct In { int a; int b; };\n"
          "class P { public: int x; In in; int f(); private: int hidden; typedef int T; };\n"
          "union U { int i; double d; };\nenum E { E0, E1, E2 };");
  CxxTypeDesc* p = tag("P");
  EXPECT_EQ(cxx_scalar_count(p, 0, 1), 2);
  EXPECT_EQ(cxx_scalar_count(p, 1, 1), 3);
  EXPECT_EQ(cxx_scalar_count(p, 0, 0), 3);
  EXPECT_EQ(cxx_member_index(p, "in", 1), 2);
  EXPECT_EQ(cxx_member_index(p, "hidden", 1), 0);
  EXPECT_EQ(cxx_member_index(tag("U", CXX_UNION), "d", 1), 2);
  EXPECT_EQ(cxx_member_index(tag("E", CXX_ENUM), "E2", 1), 3);
  std::string path;
  int counter = 0;
  CxxMemberNode* m = cxx_member_path(p, 3, &counter, path, 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(path, ".in.b");
  path.clear();
  counter = 0;
  EXPECT_TRUE(cxx_member_path(p, 2, &counter, path, 0));
  EXPECT_EQ(path, ".in");
}

}  // namespace
