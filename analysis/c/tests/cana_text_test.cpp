// Declarations written back as C text in each mode, and the pieces of the
// symbol-table listing.
#include "cana_fixture.h"

using Strings = std::vector<std::string>;

class CanaDeclarationText : public CanaTest {};

TEST_F(CanaDeclarationText, EachModeWritesItsForm) {
  parse("struct S { int a; }; struct S sv; int v[N+1]; int w[]; int z[] = {1, 2, 3};"
        "char * const p; char *s; int *x; void (*cb)(int); int f(int a, char *b); void g(void); int h();"
        "static int st = 3; extern int ex; float q[2][3];");
  struct Case {
    const char* name;
    int mode;
    const char* text;
  } cases[] = {
      {"sv", 0, "struct S  sv;"},
      {"v", 0, "int v[N+1];"},
      {"w", 0, "int w[];"},
      {"w", 4, "int w[10];"},
      {"z", 0, "int z[3] = {1, 2, 3};"},
      {"p", 0, "char *  const  p;"},
      {"p", 1, "char *  p;"},
      {"s", 7, "char  s[200];"},
      {"x", 7, "int x;"},
      {"cb", 7, "void ( *cb)(int);"},
      {"q", 0, "float q[2][3];"},
      {"f", 1, "int ret_f;"},
      {"g", 1, ""},
      {"f", 2, "ret_f = f(a, b);"},
      {"f", 3, "int f(int a, char * b);"},
      {"g", 3, "void g(void);"},
      {"h", 3, "int h(void);"},
      {"st", 0, "int st = 3;"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.name, c.mode), c.text) << c.name << " mode " << c.mode;
  EXPECT_EQ(text("st", 0, true), "static int st = 3;");
  EXPECT_EQ(text("ex", 0, true), "extern int ex;");
  cana_settings().prototypes = 0;
  EXPECT_EQ(text("f", 3), "int f();");
}

TEST_F(CanaDeclarationText, StubHeadersNameParametersAndGiveTheirDirection) {
  parse("void f(int *a, char *s, int n, float); int g(int, void); int h(void (*cb)(int), const int *c);");
  EXPECT_EQ(text("f", 4), "void f(int  _inout a, char  _inout s[200], int  _in n, float  _in p1);");
  EXPECT_STREQ(symbol("f")->type->functionData()->last->decl->name, "p1");
  EXPECT_EQ(text("g", 4), "int g(int  _in p1, void);");
  EXPECT_EQ(messages(), Strings{"PARAMINCO g"});
  EXPECT_EQ(text("h", 4), "int h(void ( *  cb)(int),  const int * _in c);");
}

TEST_F(CanaDeclarationText, AnonymousBodiesAreWrittenAndNamedOnesOnRequest) {
  parse("struct { int a; char *p; } v; struct N { int b; } n; enum C { R, G = 5 } c;");
  std::string base, prefix, suffix;
  cana_type_to_text(symbol("v")->type, base, prefix, suffix, false, "", 1, 0);
  EXPECT_EQ(base, "struct {\n\tint a;\n\tchar *p;\n\t}");
  base.clear();
  cana_type_to_text(symbol("n")->type, base, prefix, suffix, true, "  ", 0, 0);
  EXPECT_EQ(base, "struct N {\n  int b;\n  }");
  base.clear();
  cana_type_to_text(symbol("c")->type, base, prefix, suffix, true, "", 0, 0);
  EXPECT_EQ(base, "enum C {\n\tR,\n\tG = 5\n}");
}

// ---------------------------------------------------------------------------

class CanaListing : public CanaTest {
protected:
  std::string describe(const char* name) {
    std::string t;
    cana_type_listing_text(symbol(name)->type, t, nullptr);
    return t;
  }
};

TEST_F(CanaListing, CommentLinesAreFramedSeventyTwoWide) {
  std::string empty;
  cana_comment_line(empty, "*");
  EXPECT_EQ(empty, "/*" + std::string(68, '*') + "*/");
  std::string fits(67, 'x');
  cana_comment_line(fits, " ");
  EXPECT_EQ(fits, "/*" + std::string(67, 'x') + " */");
  std::string wraps(68, 'x');
  cana_comment_line(wraps, " ");
  EXPECT_EQ(wraps, "/*" + std::string(67, 'x') + " */\n/*  x" + std::string(65, ' ') + "*/");
}

TEST_F(CanaListing, TypesAreDescribedInWords) {
  parse("unsigned char c; char *s[10]; int a[] = {1, 2, 3}; struct { int x; } anon; struct N { int y; } named;"
        "double d; void (*fp)(int n);");
  EXPECT_EQ(describe("c"), " unsigned integer");
  EXPECT_EQ(describe("s"), " array [10] of pointer on character");
  EXPECT_EQ(describe("a"), " array [3] of integer");
  EXPECT_EQ(describe("anon"), " structure {\n\tx  integer;\n}");
  EXPECT_EQ(describe("named"), " structure N");
  EXPECT_EQ(describe("fp"), " pointer on function returning void (type not specified) (\tn integer)");
  cana_settings().language = 1;
  EXPECT_EQ(describe("d"), " r\xE9\x65l");
}

// Structs whose members are named like each other's tags are described
// once each, not without end.
TEST_F(CanaListing, MutuallyReferringStructsEnd) {
  parse("struct m; struct A { struct m *m; }; struct m { struct A *A; };");
  std::string t;
  cana_type_listing_text(tag("A"), t, "A");
  EXPECT_EQ(t, " structure {\n\tm  pointer on structure {\n\tA  pointer on structure A;\n};\n}");
}

TEST_F(CanaListing, FunctionsAmongServiceLocalsAreReported) {
  parse("int f(int);", "S");
  std::vector<std::string> lines;
  cana_write_symbol_listing(nullptr, "x.lis", &table, nullptr, "t", "1", "c", "d",
                            [&](const char*, FILE*, const std::string& l) { lines.push_back(l); });
  CanaExprNode* services = value("{S}");
  cana_write_symbol_listing(nullptr, "x.lis", &table, services, "t", "1", "c", "d",
                            [&](const char*, FILE*, const std::string& l) { lines.push_back(l); });
  cana_expr_free(&services);
  EXPECT_EQ(messages(), Strings{"PROCIMBRI "});
  EXPECT_EQ(cana_test_messages()[0].file, "x.lis");
}
