// The C grammar, the tree it builds and the typedef-scope bookkeeping, on
// small sources parsed in the test process.
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
  int result = 0;
  CNode* tree = nullptr;
  std::string messages;
};

Parsed parse(const std::string& source, const std::string& definitions = "",
             counted_list* noinspect_dirs = nullptr, const std::function<void()>& before = {}) {
  Parsed p;
  testing::internal::CaptureStderr();
  p.result = probe_parse_text(definitions, source, &p.tree, noinspect_dirs, before);
  p.messages = testing::internal::GetCapturedStderr();
  return p;
}

// The rendering of the items of the body of the last function definition.
std::string last_body(const Parsed& p) {
  if (!p.tree || !p.tree->child) return "<no function>";
  const CNode* def = p.tree->child;
  while (def->next) def = def->next;
  const CNode* block = def->child->next;
  std::string out;
  for (const CNode* c = block->child; c; c = c->next) out += probe_sexpr(c) + (c->next ? " " : "");
  return out;
}

std::vector<std::string> names(const counted_list* list) {
  std::vector<std::string> out;
  for (const counted_list* c = list; c; c = c->next) out.emplace_back(alpha_view(static_cast<const alpha*>(c->key)));
  return out;
}

uint32_t marks_of(const char* name) {
  alpha* a = alpha_intern(name);
  return a ? a->marks : 0;
}

// A function body and the rendering of its items.
struct BodyCase {
  const char* body;
  const char* items;
};

// Parses each body inside a function after `before` and compares its items.
void expect_bodies(const std::string& before, std::initializer_list<BodyCase> cases) {
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.body);
    Parsed p = parse(before + c.body + " }");
    ASSERT_EQ(p.result, 0) << p.messages;
    EXPECT_EQ(last_body(p), c.items);
    tree_free(p.tree);
  }
}

class CParser : public testing::Test {
 protected:
  static void SetUpTestSuite() { msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV"); }
};

// ---- typedef scopes ----

struct ScopeCase {
  const char* source;
  bool accepted;
};

TEST_F(CParser, TypedefNamesFollowTheirScopes) {
  const ScopeCase cases[] = {
      // A declaration hides a typedef name until the end of its block.
      {"typedef int T; void f(void) { int T; T = 1; } T g;", true},
      {"typedef int T; void f(void) { { int T; } T x; }", true},
      // A typedef name used as a parameter name is an identifier in the body only.
      {"typedef int T; void f(T T) { T x; }", false},
      {"typedef int T; void f(T T) { } T y;", true},
      {"typedef int T; int g(T T); T z;", true},
      // A typedef declared in a block ends with the block.
      {"void f(void) { typedef int U; U u; } U v;", false},
      // ... and one that redeclares an outer typedef name gives the outer one back.
      {"typedef int T; void f(void) { typedef char T; T c; } T g;", true},
      // A function declared in a block with a typedef's name hides it in that block only.
      {"typedef int T; void f(void) { extern int T(void); } T g;", true},
      // The body of an old-style definition is an ordinary block.
      {"typedef int T; int f(a) int a; { int T; T = a; return T; } T g;", true},
      {"typedef int T; void f(void) { for (int T = 0; T < 1; T++) ; T x; }", true},
      {"typedef int T; void f(void) { enum { T }; int x = T; } T y;", true},
      {"typedef int T; struct S { T T; }; T y;", true},
      // A typedef name written after a basic type is the declared name.
      {"typedef int T; void f(void) { long T = 2; T++; }", true},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.source);
    Parsed p = parse(c.source);
    EXPECT_EQ(p.result == 0, c.accepted) << p.messages;
    tree_free(p.tree);
  }
}

TEST_F(CParser, TypedefsOfTheDefinitionFileHoldInTheSource) {
  Parsed p = parse("T x; F *pf;", "typedef int T; typedef int F(int);");
  EXPECT_EQ(p.result, 0) << p.messages;
  EXPECT_EQ(marks_of("F") & (MARK_TYPEDEF | MARK_FUNCTION_TYPEDEF), MARK_TYPEDEF | MARK_FUNCTION_TYPEDEF);
  // A new definition-mode parse forgets them.
  Parsed q = parse("T x;");
  EXPECT_NE(q.result, 0);
}

// ---- inspected variables ----

TEST_F(CParser, FileScopeVariablesThatCanBeInspectedAreCollected) {
  Parsed p = parse(
      "struct S { int a; };"
      "int m[2][3]; struct S *ps; const struct S cs; struct S s; extern int a[]; int b[][4];"
      "int (*pa)[]; int f(int); int (*fp)(int); extern int e; static int st, *sp;"
      "typedef int F(int); F fn; int c[sizeof(int)];");
  ASSERT_EQ(p.result, 0) << p.messages;
  EXPECT_EQ(names(inspected_globals_take()),
            (std::vector<std::string>{"m", "ps", "cs", "e", "st", "sp", "c"}));
  tree_free(p.tree);
}

TEST_F(CParser, ExternVariablesAreLeftOutWhenExternIsNotInspected) {
  Parsed p = parse("extern int e; int g;", "", nullptr,
                   [] { alpha_intern("extern")->marks |= MARK_NO_INSPECT; });
  ASSERT_EQ(p.result, 0);
  EXPECT_EQ(names(inspected_globals_take()), std::vector<std::string>{"g"});
}

TEST_F(CParser, ExcludedInspectionDirectoriesMatchWholeComponents) {
  counted_list* excluded = nullptr;
  const char* source =
      "# 1 \"/prj/src/a.c\"\nint in_src;\n"
      "# 1 \"/prj/src2/b.c\"\nint in_src2;\n"
      "# 1 \"/prj/src/deep/c.c\"\nint in_deep;\n";
  Parsed p = parse(source, "", nullptr, [&] {
    excluded = nullptr;
    counted_list_add(&excluded, alpha_intern("/prj/src"));
  });
  ASSERT_EQ(p.result, 0);
  // probe_parse_text gave the list before the table was reset: parse again with it.
  Parsed q = parse(source, "", excluded);
  ASSERT_EQ(q.result, 0);
  EXPECT_EQ(names(inspected_globals_take()), std::vector<std::string>{"in_src2"});
  counted_list_free(excluded);
}

TEST_F(CParser, BlocksListTheStaticsTheyUse) {
  expect_bodies("struct S { int a; }; void f(void) { ", {
      {"static int s; s++;", "LOCAL_STATICS[s] INIT_DECLARATOR:s(IDENTIFIER:s) EXPR_STMT(POST_INC(IDENTIFIER:s))"},
      {"static int s;", "INIT_DECLARATOR:s(IDENTIFIER:s)"},
      {"static struct S t; t.a = 1;",
       "INIT_DECLARATOR:t(IDENTIFIER:t) EXPR_STMT(ASSIGN(DOT(IDENTIFIER:t,IDENTIFIER:a),DEC_CONSTANT:1))"},
      {"extern int e; static int u = 1; e = u;",
       "LOCAL_STATICS[e u] INIT_DECLARATOR:e(IDENTIFIER:e) INIT_DECLARATOR:u(IDENTIFIER:u,STATIC_INITIALIZER("
       "DEC_CONSTANT:1)) EXPR_STMT(ASSIGN(IDENTIFIER:e,IDENTIFIER:u))"},
  });
}

TEST_F(CParser, UsedFlagStaysOnlyWhileNoScopeClosedSinceTheShadowingDeclaration) {
  Parsed p = parse("int x; void f(void) { x = 1; { int x; } }");
  ASSERT_EQ(p.result, 0);
  EXPECT_TRUE(marks_of("x") & MARK_USED);
  Parsed q = parse("int x; void f(void) { x = 1; { int x; { } } }");
  ASSERT_EQ(q.result, 0);
  EXPECT_FALSE(marks_of("x") & MARK_USED);
}

TEST_F(CParser, FunctionsReturningPointersToVoidAreMarked) {
  Parsed p = parse(
      "void *f(void); void **g(void); void * const h(void); static void *k(void);"
      "void *m(void), *n(void); void *d(int a) { return 0; }");
  ASSERT_EQ(p.result, 0) << p.messages;
  for (const char* name : {"f", "m", "d"}) EXPECT_TRUE(marks_of(name) & MARK_RETURNS_VOID_POINTER) << name;
  for (const char* name : {"g", "h", "k", "n"}) EXPECT_FALSE(marks_of(name) & MARK_RETURNS_VOID_POINTER) << name;
}

// ---- the trees of statements and expressions ----

TEST_F(CParser, StatementsAndExpressionsBuildTheirNodes) {
  expect_bodies("struct P { int x, y; } *pp; int f(int, char *); void g(int k) { ", {
      {"for (int i = 0, j = 1; i < j; i++) ;",
       "FOR(DECL_GROUP(INIT_DECLARATOR:i(IDENTIFIER:i,INITIALIZER(OCT_CONSTANT:0)),INIT_DECLARATOR:j(IDENTIFIER:j,"
       "INITIALIZER(DEC_CONSTANT:1))),LT(IDENTIFIER:i,IDENTIFIER:j),POST_INC(IDENTIFIER:i),EXPR_STMT(EMPTY))"},
      {"for (;;) break;", "FOR(EMPTY,EMPTY,EMPTY,BREAK)"},
      {"switch (k) { case 1 ... 3: break; default: ; }",
       "SWITCH(IDENTIFIER:k,BLOCK(CASE(ELLIPSIS(DEC_CONSTANT:1,DEC_CONSTANT:3),BREAK),DEFAULT(EXPR_STMT(EMPTY))))"},
      {"if (k) k--; else { k++; }",
       "IF(IDENTIFIER:k,EXPR_STMT(POST_DEC(IDENTIFIER:k)),ELSE(BLOCK(EXPR_STMT(POST_INC(IDENTIFIER:k)))))"},
      {"do k--; while (k);", "DO(IDENTIFIER:k,EXPR_STMT(POST_DEC(IDENTIFIER:k)))"},
      {"while (k) continue;", "WHILE(IDENTIFIER:k,CONTINUE)"},
      {"l: goto l;", "LABEL(IDENTIFIER:l,GOTO(IDENTIFIER:l))"},
      {"void *p = &&l; goto *p; l: return;",
       "INIT_DECLARATOR:p(STAR(IDENTIFIER:p),INITIALIZER(IDENTIFIER:l)) GOTO(STAR(IDENTIFIER:p)) "
       "LABEL(IDENTIFIER:l,RETURN(EMPTY))"},
      {"return k ? 1 : 2;", "RETURN(QUESTION(IDENTIFIER:k,DEC_CONSTANT:1,COLON(DEC_CONSTANT:2)))"},
      {"k = (int)sizeof(int) + sizeof k;",
       "EXPR_STMT(ASSIGN(IDENTIFIER:k,PLUS(CAST(SIZEOF(TYPE_DESC(INT))),SIZEOF(IDENTIFIER:k))))"},
      {"int a[] = {1, [2] = 3}; struct P q = {.x = 1, y: 2};",
       "INIT_DECLARATOR:a(IDENTIFIER:a,BRACKET,INITIALIZER(BRACE_INIT(DEC_CONSTANT:1,DEC_CONSTANT:3))) "
       "INIT_DECLARATOR:q(IDENTIFIER:q,INITIALIZER(BRACE_INIT(DEC_CONSTANT:1,DEC_CONSTANT:2)))"},
      {"k = f(k, \"a\" \"b\")[0]->m.n;",
       "EXPR_STMT(ASSIGN(IDENTIFIER:k,DOT(PTR_OP(BRACKET(CALL(IDENTIFIER:f,IDENTIFIER:k,STRING_CONCAT("
       "STRING_LITERAL:\"a\",STRING_LITERAL:\"b\")),OCT_CONSTANT:0),IDENTIFIER:m),IDENTIFIER:n)))"},
      {"k = ({ int t = 1; t; }) + (struct P){1, 2}.x;",
       "EXPR_STMT(ASSIGN(IDENTIFIER:k,PLUS(BLOCK(INIT_DECLARATOR:t(IDENTIFIER:t,INITIALIZER(DEC_CONSTANT:1)),"
       "EXPR_STMT(IDENTIFIER:t)),DOT(CAST(BRACE_INIT(DEC_CONSTANT:1,DEC_CONSTANT:2)),IDENTIFIER:x))))"},
      {"k = 0x1F + 017 + 0b101 + 1.5e3f + 'c';",
       "EXPR_STMT(ASSIGN(IDENTIFIER:k,PLUS(PLUS(PLUS(PLUS(HEX_CONSTANT:0x1F,OCT_CONSTANT:017),BIN_CONSTANT:0b101),"
       "FLOAT_CONSTANT:1.5e3f),CHAR_CONSTANT:'c')))"},
      {"k <<= ~k & !k | k ^ -k % +k, k;",
       "EXPR_STMT(COMMA(LEFT_ASSIGN(IDENTIFIER:k,BAR(AMP(TILDE(IDENTIFIER:k),NOT(IDENTIFIER:k)),CARET(IDENTIFIER:k,"
       "PERCENT(MINUS(IDENTIFIER:k),PLUS(IDENTIFIER:k))))),IDENTIFIER:k))"},
  });
}

TEST_F(CParser, FunctionDefinitionsAreTheTreeOfTheFile) {
  Parsed decls = parse("int a; typedef int T; extern T f(void); struct S { int x; };");
  ASSERT_EQ(decls.result, 0);
  EXPECT_EQ(probe_sexpr(decls.tree), "TRANSLATION_UNIT");
  Parsed old = parse("int f(a, b) int a; char b; { return a; } static unsigned long *g(void) { return 0; }");
  ASSERT_EQ(old.result, 0) << old.messages;
  EXPECT_EQ(probe_sexpr(old.tree),
            "TRANSLATION_UNIT(FUNCTION_DEF:f(FUNCTION_HEAD(INT,IDENTIFIER:f),BLOCK(RETURN(IDENTIFIER:a))),"
            "FUNCTION_DEF:g(FUNCTION_HEAD(UNSIGNED,LONG,STAR(IDENTIFIER:g)),BLOCK(RETURN(OCT_CONSTANT:0))))");
  tree_free(decls.tree);
  tree_free(old.tree);
}

TEST_F(CParser, AnachronismsAreAcceptedWithAWarning) {
  Parsed p = parse("void f(int x, int a, int b) { x = a ?: b; switch (x) { case 1: } l: }");
  ASSERT_EQ(p.result, 0) << p.messages;
  EXPECT_EQ(last_body(p),
            "EXPR_STMT(ASSIGN(IDENTIFIER:x,QUESTION(IDENTIFIER:a,EMPTY,COLON(IDENTIFIER:b)))) "
            "SWITCH(IDENTIFIER:x,BLOCK(CASE(DEC_CONSTANT:1,EMPTY))) LABEL(IDENTIFIER:l,EMPTY)");
  EXPECT_NE(p.messages.find("WARNING: syntax anachronism accepted:\n  <logical.OR.expression> ? : "
                            "<conditional.expression>:\n  neara["),
            std::string::npos)
      << p.messages;
  EXPECT_NE(p.messages.find("WARNING: syntax anachronism accepted:\n  case <constant.expression> :1["),
            std::string::npos)
      << p.messages;
  EXPECT_NE(p.messages.find("WARNING: syntax anachronism accepted:\n  <goto-label> :l["), std::string::npos)
      << p.messages;
  tree_free(p.tree);
}

TEST_F(CParser, AnArmedAnachronismDoesNotHideARealError) {
  Parsed p = parse("void f(int x) { x = x ? ; }");
  EXPECT_EQ(p.result, 1) << p.messages;
  EXPECT_NE(p.messages.find(" - ERROR: syntax error near"), std::string::npos) << p.messages;
}

TEST_F(CParser, SyntaxErrorsAreCountedAndParsingResumes) {
  Parsed p = parse("void f(void) { int = ; }\nint g(void) { return 1; }\n");
  EXPECT_EQ(p.result, 1);
  // The text of the token before the error is that of the last spelled token: none after a keyword.
  EXPECT_NE(p.messages.find("dravocc1 - ERROR: syntax error near <end-of-file> ["), std::string::npos) << p.messages;
  EXPECT_EQ(probe_sexpr(p.tree), "TRANSLATION_UNIT(FUNCTION_DEF:g(FUNCTION_HEAD(INT,IDENTIFIER:g),BLOCK(RETURN(DEC_CONSTANT:1))))");
  Parsed eof = parse("void f(void) { if (1) {\n");
  EXPECT_NE(eof.result, 0);
  std::string reference = std::string(1, '[').append(probe_source_path()).append(",2]");
  EXPECT_NE(eof.messages.find("syntax error near <end-of-file> " + reference), std::string::npos) << eof.messages;
  tree_free(p.tree);
}

}  // namespace
