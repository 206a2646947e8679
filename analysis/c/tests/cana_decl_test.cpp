// Declaration parsing: grammar actions, the lexer and directive lines,
// composition of declaration words, redeclarations and type queries.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cana_fixture.h"
#include "analysis/cxx/cmodif.h"
#include "foundation/files_lists.h"

using Strings = std::vector<std::string>;

class CanaDeclarations : public CanaTest {};

// Each declaration, written back in mode 0 with its storage word.
TEST_F(CanaDeclarations, DeclaratorsBuildTheTypesTheyDescribe) {
  struct Case {
    const char* source;
    const char* name;
    const char* text;
  } cases[] = {
      {"static extern int x;", "x", "static int x;"},
      {"int static x;", "x", "static int x;"},
      {"int a[] = {1, 2};", "a", "int a[2] = {1, 2};"},
      {"int (*fp)(int, char *);", "fp", "int ( *fp)(int, char*);"},
      {"int *fa[3];", "fa", "int *fa[3];"},
      {"int (*pa)[3];", "pa", "int ( *pa)[3];"},
      {"int *(*pp)[3];", "pp", "int *(*pp)[3];"},
      {"char * const cp;", "cp", "char *  const  cp;"},
      {"const char * const * cpp;", "cpp", " const char *  const  *cpp;"},
      {"int x asm(xlabel) __attribute__((aligned(4)));", "x", "int x;"},
      {"typeof(int) y;", "y", "y;"},
      {"typeof(x + (1)) y;", "y", "y;"},
      {"long long ll;", "ll", "long long ll;"},
      {"unsigned (*signal(int, void (*)(int)))(int);", "signal", ""},
      {"int a \\\n;", "a", "int a;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    cana_symtab_free(&table);
    parse(c.source);
    ASSERT_NE(symbol(c.name), nullptr);
    EXPECT_EQ(text(c.name, 0, true), c.text);
  }
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaDeclarations, TypedefNamesAreTypeWordsInLaterText) {
  parse("typedef unsigned char BYTE; BYTE b; typedef int T; T T2;");
  CanaDecl* byte = symbol("BYTE");
  ASSERT_TRUE(byte && byte->type->kind == CANA_TYPEDEF);
  EXPECT_EQ(symbol("b")->type, byte->type);
  EXPECT_EQ(text("T2"), "T T2;");
  EXPECT_EQ(text("BYTE"), "typedef unsigned char BYTE;");
}

TEST_F(CanaDeclarations, InitialisersAreKeptAsTextOrDropTheirDeclarator) {
  parse("int a[] = {1, 2};\nint x = ;\nint y == 3;\nint z = 4 ;");
  EXPECT_STREQ(symbol("a")->init, "{1, 2}");
  EXPECT_STREQ(symbol("a")->type->arrayData()->dimValue, "{1, 2}");
  EXPECT_EQ(symbol("x"), nullptr);
  EXPECT_EQ(symbol("y"), nullptr);
  EXPECT_STREQ(symbol("z")->init, "4");
  EXPECT_EQ(messages(), Strings{"SYNTAXERR ="});
  EXPECT_EQ(cana_test_messages()[0].line, 3);
}

TEST_F(CanaDeclarations, MembersAnonymousMembersAndBitFields) {
  parse("struct s { int a:3, :2, b; };\n"
        "struct { union { int i; float f; }; } v;\n"
        "typedef int T;\n"
        "struct t1 { T T; };\n"
        "struct t2 { T; };\n"
        "struct t3 { T *T, x[2]; int (*f)(T, int); };");
  CanaStructData* s = tag("s")->structData();
  ASSERT_EQ(s->count, 2);
  EXPECT_STREQ(s->first->width, "3");
  EXPECT_EQ(s->last->width, nullptr);
  CanaMember* anonymous = symbol("v")->type->structData()->first;
  EXPECT_STREQ(anonymous->decl->name, "noname1");
  EXPECT_EQ(anonymous->decl->type->kind, CANA_UNION);
  CanaMember* t = tag("t1")->structData()->first;
  EXPECT_STREQ(t->decl->name, "T");
  EXPECT_EQ(t->decl->type, symbol("T")->type);
  EXPECT_STREQ(tag("t2")->structData()->first->decl->name, "T");
  EXPECT_EQ(tag("t2")->structData()->first->decl->type, nullptr);
  EXPECT_EQ(tag("t3")->structData()->count, 3);
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaDeclarations, OldStyleDefinitionsMatchParametersByPosition) {
  parse("int f(a, b) char *b; int a; { return a; }\nvoid g(int x) int x; { }\nint h(a) int a, b; { }\n"
        "int x { }");
  CanaFunctionData* f = symbol("f")->type->functionData();
  EXPECT_EQ(f->attributes, 1u);
  EXPECT_EQ(f->first->decl->type->kind, CANA_POINTER);
  EXPECT_EQ(f->last->decl->type->kind, CANA_INTEGRAL);
  EXPECT_EQ(symbol("g")->type->functionData()->first->decl->type->kind, CANA_INTEGRAL);
  EXPECT_EQ(symbol("x"), nullptr);
  EXPECT_EQ(messages(), (Strings{"FUNCT_DEF g", "FUNCT_DEF h", "FUNCT_DEF x"}));
}

TEST_F(CanaDeclarations, BodiesAreKeptOnlyInCaptureMode) {
  parse("int f(void) { return 1; }", nullptr, "s.ptu", 1, 1);
  EXPECT_STREQ(static_cast<const char*>(symbol("f")->type->functionData()->aux), " return 1; ");
  cana_symtab_free(&table);
  parse("int f(void) { return 1; }");
  EXPECT_EQ(symbol("f")->type->functionData()->aux, nullptr);
}

TEST_F(CanaDeclarations, EnumsEnterTheirEnumerators) {
  parse("enum e { A = 1, B, }; enum e; enum e v;");
  CanaTypeDesc* e = tag("e", CANA_ENUM);
  ASSERT_EQ(e->enumData()->count, 2);
  CanaTypeDesc* found = nullptr;
  EXPECT_NE(cana_lookup_enumerator(strid_get("B"), &table, &found), nullptr);
  EXPECT_EQ(found, e);
  EXPECT_EQ(symbol("v")->type, e);
}

TEST_F(CanaDeclarations, ForwardStructsSeeTheirLaterDefinition) {
  parse("struct S *p; struct S { int a; struct S *next; }; struct S { int b; };");
  CanaTypeDesc* s = tag("S");
  EXPECT_EQ(symbol("p")->type->box()->pointee, s);
  EXPECT_STREQ(s->structData()->first->decl->name, "b");
  EXPECT_EQ(messages(), Strings{"REDEFSTRU S"});
}

TEST_F(CanaDeclarations, UnacceptedConstructsAreSyntaxErrors) {
  struct Case {
    const char* source;
    Strings expected;
  } cases[] = {
      {"int __attribute__((aligned(4))) x; int y;", {"SYNTAXERR int __attribute__"}},
      {"int port @ 0x40; int y;", {"SYNTAXERR int port @ 0"}},
      {"char *; int y;", {}},
      {"int attribute x; int y;", {"SYNTAXERR int attribute x"}},
      {"int y; int if;", {"SYNTAXERR int y; int if"}},
      {"int y; int z", {"UNEXP_EOF "}},
      {"int y; int v[3", {"UNEXP_EOF "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    cana_test_messages().clear();
    cana_symtab_free(&table);
    parse(c.source);
    EXPECT_EQ(messages(), c.expected);
    EXPECT_NE(symbol("y"), nullptr);
  }
}

TEST_F(CanaDeclarations, PlacementSuffixesAreDroppedWithDvExt) {
  setenv("DV_EXT", "1", 1);
  parse("int port @ 0x40;");
  unsetenv("DV_EXT");
  EXPECT_NE(symbol("port"), nullptr);
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaDeclarations, SyntaxErrorsQuoteTheLastCharactersBeforeTheError) {
  std::string line = "int " + std::string(90, 'a') + " b c;";
  parse(line);
  ASSERT_EQ(cana_test_messages().size(), 1u);
  std::string upToError = line.substr(0, line.find(" b") + 2);
  EXPECT_EQ(cana_test_messages()[0].argument, upToError.substr(upToError.size() - 59));
}

TEST_F(CanaDeclarations, ParsingResumesAfterASyntaxError) {
  parse("int a;\nint b c;\nstruct s { int x; float y z; int w; };\nint d;\n%% }\nint e;");
  for (const char* name : {"a", "d", "e"}) EXPECT_NE(symbol(name), nullptr) << name;
  EXPECT_EQ(symbol("b"), nullptr);
  ASSERT_NE(tag("s"), nullptr);
  EXPECT_EQ(tag("s")->structData()->count, 2);
  ASSERT_EQ(cana_test_messages().size(), 3u);
  EXPECT_EQ(cana_test_messages()[1].line, 3);
}

// The parser stack holds 150 entries: about 150 nested parentheses.
TEST_F(CanaDeclarations, NestingBeyondTheStackAbandonsTheParse) {
  auto nested = [](int depth) { return "int " + std::string(depth, '(') + "x" + std::string(depth, ')') + ";"; };
  parse(nested(140));
  EXPECT_NE(symbol("x"), nullptr);
  EXPECT_EQ(messages(), Strings{});
  cana_symtab_free(&table);
  parse(nested(160) + " int y;");
  EXPECT_EQ(symbol("x"), nullptr);
  EXPECT_EQ(symbol("y"), nullptr);
  ASSERT_EQ(cana_test_messages().size(), 1u);
  EXPECT_EQ(cana_test_messages()[0].code, "SYNTAXERR");
}

TEST_F(CanaDeclarations, EmptyTextsSetTheStateAndParseNothing) {
  cana_parse_declarations("", &table, "svc", "a.ptu", 3, cana_test_collect, 1);
  cana_parse_declarations(nullptr, &table, "svc", "a.ptu", 3, cana_test_collect, 1);
  EXPECT_EQ(cana_current_table(), &table);
  EXPECT_STREQ(cana_current_owner(), "svc");
  EXPECT_STREQ(cana_current_unit(), "a.ptu");
  EXPECT_EQ(cxx_message_callback(), &cana_test_collect);
}

// ---------------------------------------------------------------------------

class CanaDirectives : public CanaTest {};

TEST_F(CanaDirectives, LineMarkersSetLineAndSourceOfWhatFollows) {
  parse("# 12 \"a.h\"\nint x;\nint y;\n#line 40 \"b.h\"\n\nint z w;", nullptr, "orig.h", 1);
  EXPECT_STREQ(symbol("x")->unit, "a.h");
  EXPECT_STREQ(symbol("y")->unit, "a.h");
  ASSERT_EQ(cana_test_messages().size(), 1u);
  EXPECT_EQ(cana_test_messages()[0].file, "b.h");
  EXPECT_EQ(cana_test_messages()[0].line, 41);
}

TEST_F(CanaDirectives, OtherDirectivesAreIgnoredOrReported) {
  parse("#pragma pack(1)\n#define X 1\n#pxyz\nint a;\n# \nint b;\n#include <x.h>\nint c \\b;");
  for (const char* name : {"a", "b", "c"}) EXPECT_NE(symbol(name), nullptr) << name;
  EXPECT_EQ(messages(), (Strings{"DIESELINE ", "CHAINUTIL '\\'"}));
}

TEST_F(CanaDirectives, SizePragmasChangeLaterDeclarations) {
  parse("#pragma dravo sizeof long 64\nlong x;\n#pragma dravo signof char unsigned\nchar c;\n"
        "typedef int myint;\n#pragma dravo sizeof myint 16\n#pragma dravo sizeof (short)\nshort s;");
  EXPECT_EQ(symbol("x")->type->intData()->signedSize, -64);
  EXPECT_EQ(cana_size_list_find("long"), 8);
  EXPECT_EQ(symbol("c")->type->intData()->signedSize, 8);
  EXPECT_EQ(symbol("myint")->type->typedefData()->named->intData()->signedSize, 16);
  EXPECT_EQ(symbol("s")->type->intData()->signedSize, -16);
  parse("#pragma dravo signof myint signed\n");
  EXPECT_EQ(symbol("myint")->type->typedefData()->named->intData()->signedSize, -16);
}

// ---------------------------------------------------------------------------

class CanaComposition : public CanaTest {
protected:
  CanaTypeDesc* word(const char* w) {
    parse(std::string("typedef ") + w + " W_" + w + ";");
    return symbol(("W_" + std::string(w)).c_str())->type->typedefData()->named;
  }
};

// The size and sign come from the whole set of words, whatever their order.
TEST_F(CanaComposition, BasicTypeWordsCombineIntoOneIntegralType) {
  struct Case {
    const char* words;
    int size;
    int charFlag;
  } cases[] = {
      {"unsigned char", 8, 1}, {"signed char", -8, 1}, {"char", -8, 1},
      {"long int", -32, 0}, {"int long", -32, 0}, {"unsigned long int", 32, 0},
      {"long unsigned", 32, 0}, {"long long", -64, 0}, {"unsigned long long int", 64, 0},
      {"long int long", -64, 0}, {"short unsigned int", 16, 0}, {"signed", -32, 0},
      {"unsigned", 32, 0}, {"signed signed", -32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    parse(std::string(c.words) + " v;");
    CanaTypeDesc* t = symbol("v")->type;
    ASSERT_EQ(t->kind, CANA_INTEGRAL);
    EXPECT_STREQ(t->intData()->name, c.words);
    EXPECT_EQ(t->intData()->signedSize, c.size);
    EXPECT_EQ(t->intData()->charFlag, c.charFlag);
    cana_symtab_free(&table);
  }
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaComposition, CombinationsCDoesNotAllowAreRefused) {
  struct Case {
    const char* words;
    const char* argument;
  } cases[] = {
      {"short long", "short long"}, {"long short", "long short"}, {"unsigned signed", "unsigned signed"},
      {"int int", "int int"}, {"long char", "long char"}, {"long long long", "long long long"},
      {"int double", ""}, {"struct s {int a;} int", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    cana_test_messages().clear();
    parse(std::string(c.words) + " v;");
    EXPECT_EQ(messages(), Strings{std::string("CONSTRUCT ") + c.argument});
    cana_symtab_free(&table);
  }
}

TEST_F(CanaComposition, FloatingWordsAndQualifiersArePlaced) {
  parse("long double ld; double long dl; const int ci; int const ic; const volatile int cv; typedef int T; int T t;");
  EXPECT_STREQ(symbol("ld")->type->floatData()->name, "long double");
  EXPECT_STREQ(symbol("dl")->type->floatData()->name, "double long");
  CanaTypeDesc* ci = symbol("ci")->type;
  ASSERT_EQ(ci->kind, CANA_QUALIFIER);
  EXPECT_EQ(ci->qualifier()->qualified->kind, CANA_INTEGRAL);
  CanaTypeDesc* ic = symbol("ic")->type;
  ASSERT_EQ(ic->kind, CANA_INTEGRAL);
  ASSERT_NE(ic->next, nullptr);
  EXPECT_EQ(ic->next->qualifier()->placement, 1);
  EXPECT_STREQ(symbol("cv")->type->qualifier()->word, "const volatile");
  EXPECT_EQ(symbol("t")->type, nullptr);
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaComposition, NullOperandsGiveTheOther) {
  CanaTypeDesc* t = cana_type_new(CANA_VOID, nullptr);
  EXPECT_EQ(cana_compose_type(nullptr, t, "f", 1), t);
  EXPECT_EQ(cana_compose_type(t, nullptr, "f", 1), t);
  CanaTypeDesc* e = cana_type_new(CANA_ELLIPSIS, nullptr);
  EXPECT_EQ(cana_compose_type(t, e, "f", 1), nullptr);
  cana_defer_release(0, true, &table);
}

// ---------------------------------------------------------------------------

class CanaRedeclarations : public CanaTest {};

TEST_F(CanaRedeclarations, RepeatedDeclarationsMergeIntoOneEntry) {
  struct Case {
    const char* source;
    const char* name;
    const char* text;
    Strings expected;
  } cases[] = {
      {"int f(int a); int f(int b) { return b; }", "f", "int f(int b);", {}},
      {"extern int f(int); extern int f(int b);", "f", "extern int f(int b);", {}},
      {"extern int f(); extern int f(int);", "f", "extern int f(void);", {"REDEFSYMB f"}},
      {"extern int f(void); extern int f();", "f", "extern int f(void);", {}},
      {"extern int x; int x = 5;", "x", "int x;", {}},
      {"int x; int x;", "x", "int x;", {"REDEFSYMB x"}},
      {"int x; static int x;", "x", "int x;", {"REDEFSYMB x"}},
      {"extern int f(int); static int f(int a) { return a; }", "f", "static int f(int a);", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    cana_test_messages().clear();
    cana_symtab_free(&table);
    parse(c.source);
    std::string out;
    cana_decl_to_text(symbol(c.name), out, c.name, 3, false, true, "");
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(messages(), c.expected);
  }
}

TEST_F(CanaRedeclarations, StaticsOfUnitsAndLocalsOfServicesCoexist) {
  parse("static int x;", nullptr, "a.c");
  parse("static int x;", nullptr, "b.c");
  parse("int g; long l;");
  parse("char g;", "S");
  int statics = 0;
  for (CanaLink* n = table.symbols[cana_name_bucket("x")].head; n; n = n->next) statics++;
  EXPECT_EQ(statics, 2);
  EXPECT_STREQ(symbol("g", "S")->type->intData()->name, "char");
  EXPECT_STREQ(symbol("g", "T")->type->intData()->name, "int");
  EXPECT_STREQ(symbol("l", "S")->type->intData()->name, "long");
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(CanaRedeclarations, LookupsFindTheOwnersLocalThenTheLastGlobalAfterRemovals) {
  parse("static int v;", nullptr, "a.c");
  for (int i = 0; i < 50; ++i) parse("char v;", ("S" + std::to_string(i)).c_str());
  parse("static long v;", nullptr, "b.c");
  EXPECT_STREQ(symbol("v", "S7")->type->intData()->name, "char");
  EXPECT_STREQ(symbol("v", "T")->type->intData()->name, "long");
  EXPECT_STREQ(symbol("v")->type->intData()->name, "int");
  cana_remove_symbol(strid_get("v"), &table, "S7");
  EXPECT_STREQ(symbol("v", "S7")->type->intData()->name, "long");
  EXPECT_STREQ(symbol("v", "S8")->type->intData()->name, "char");
  cana_remove_symbol(strid_get("v"), &table, nullptr);
  EXPECT_STREQ(symbol("v")->type->intData()->name, "long");
}

TEST_F(CanaRedeclarations, TypesWrittenAsTextLeaveNoDummyBehind) {
  parse("struct S { int a; };");
  CanaTypeDesc* t = cana_type_from_text("unsigned char *", &table, nullptr, "s.ptu", 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, CANA_POINTER);
  EXPECT_STREQ(t->box()->pointee->intData()->name, "unsigned char");
  cana_type_free(&t, &table, false, false, false);
  EXPECT_EQ(cana_type_from_text("int x", &table, nullptr, "s.ptu", 1), nullptr);
  EXPECT_EQ(cana_type_from_text("int +", &table, nullptr, "s.ptu", 1), nullptr);
  EXPECT_EQ(symbol("__dravo_var"), nullptr);
  EXPECT_EQ(cxx_message_callback(), &cana_test_collect);
  EXPECT_EQ(messages(), Strings{});
}

// ---------------------------------------------------------------------------

class CanaTypeQueries : public CanaTest {};

TEST_F(CanaTypeQueries, DeepCopiesOfSelfReferringStructsReferToTheCopy) {
  parse("struct L { int v; struct L *next; };");
  CanaTypeDesc* l = tag("L");
  CanaTypeDesc* copy = cana_type_clone(nullptr, l, &table, true, nullptr, nullptr);
  EXPECT_EQ(copy->structData()->last->decl->type->box()->pointee, copy);
  cana_type_free(&copy, &table, true, false, true);
  CanaTypeDesc* pointer = cana_type_new(CANA_POINTER, cana_pointer_box_new(l));
  cana_type_free(&pointer, &table, false, false, false);
  EXPECT_EQ(pointer, nullptr);
  EXPECT_EQ(l->structData()->count, 2);
}

TEST_F(CanaTypeQueries, MembersAreCountedIndexedAndPathed) {
  parse("struct S { int a; char b[10]; struct { int c; int d; } e; }; enum E { X, Y }; int i;");
  CanaTypeDesc* s = tag("S");
  EXPECT_EQ(cana_scalar_count(s), 4);
  EXPECT_EQ(cana_member_index(s, "b"), 2);
  EXPECT_EQ(cana_member_index(s, "z"), 0);
  EXPECT_EQ(cana_member_index(tag("E", CANA_ENUM), "Y"), 2);
  EXPECT_EQ(cana_member_index(tag("E", CANA_ENUM), "Z"), 3);
  EXPECT_EQ(cana_member_index(symbol("i")->type, "a"), 1);
  std::string path;
  int counter = 0;
  CanaMember* m = cana_member_path(s, 3, &counter, path, true);
  EXPECT_STREQ(m->decl->name, "c");
  EXPECT_EQ(path, ".e.c");
  path.clear();
  counter = 0;
  m = cana_member_path(s, 3, &counter, path, false);
  EXPECT_STREQ(m->decl->name, "e");
  EXPECT_EQ(path, ".e");
}

TEST_F(CanaTypeQueries, ConstnessBelongsToTheLevelItQualifies) {
  parse("char * const a; const char *b; const int c; char * const * d; int e;");
  EXPECT_EQ(cana_type_is_const(symbol("a")->type), 1);
  EXPECT_EQ(cana_type_is_const(symbol("b")->type), 0);
  EXPECT_EQ(cana_type_is_const(symbol("c")->type), 1);
  EXPECT_EQ(cana_type_is_const(symbol("d")->type), 0);
  EXPECT_EQ(cana_type_is_const(symbol("d")->type->box()->pointee), 1);
  EXPECT_EQ(cana_is_modifiable_pointer(symbol("b")->type), 0);
  EXPECT_EQ(cana_is_modifiable_pointer(symbol("a")->type), 1);
  EXPECT_EQ(cana_type_is_const(symbol("e")->type), 0);
}

TEST_F(CanaTypeQueries, ComparisonTellsSameConvertibleAndIncompatible) {
  parse("int i; enum E { X } e; char *p; char a[3]; struct S { int x; } s; struct T { int x; } t; void *v;"
        "double d; typedef int I; I ti;");
  auto t = [&](const char* n) { return symbol(n)->type; };
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {{"i", "e", 1}, {"e", "i", 1}, {"p", "a", 0}, {"s", "t", 2}, {"s", "s", 0},
               {"d", "i", 1}, {"ti", "i", 0}, {"i", "ti", 0}, {"p", "i", 1}};
  for (const Case& c : cases) EXPECT_EQ(cana_type_compare(t(c.a), t(c.b)), c.result) << c.a << " " << c.b;
  CanaTypeDesc* voidType = t("v")->box()->pointee;
  EXPECT_EQ(cana_type_compare(voidType, t("i")), 2);
}

TEST_F(CanaTypeQueries, EnumeratorValuesFollowTheirExpressions) {
  parse("enum E { A, B = 5, C }; enum F { P, Q = N, R, S };");
  CanaTypeDesc* e = tag("E", CANA_ENUM);
  cana_enum_values(e, nullptr, "t.h", 1);
  std::vector<int> values;
  for (CanaEnumerator* x = e->enumData()->first; x; x = x->next) {
    int v;
    pint_to_int(v, x->value);
    values.push_back(x->valueKnown ? v : -99);
  }
  EXPECT_EQ(values, (std::vector<int>{0, 5, 6}));
  CanaTypeDesc* f = tag("F", CANA_ENUM);
  cana_enum_values(f, nullptr, "t.h", 1);
  CanaEnumerator* r = f->enumData()->first->next->next;
  EXPECT_STREQ(r->valueExpr, "N+1");
  EXPECT_EQ(r->valueKnown, 0);
  EXPECT_STREQ(r->next->valueExpr, "N+1+1");
}

TEST_F(CanaTypeQueries, DimensionsLoseCastsAndSuffixesAndTakeEnumeratorValues) {
  parse("enum { A, B = X, C }; enum { N = N }; enum { P = Q, Q = P };");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"10UL * (unsigned long) sizeof (int)", "10*sizeof(int)"},
               {"C + 1", "X+1+1"},
               {"N", "N"},
               {"P", "P"},
               {"( A )", "(0)"}};
  for (const Case& c : cases) {
    std::string t = c.in;
    cana_normalize_dimension(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

// ---------------------------------------------------------------------------

class CanaScanning : public CanaTest {};

TEST_F(CanaScanning, StopsAreFoundAtBracketLevelZero) {
  struct Case {
    const char* text;
    const char* stops;
    int at;
  } cases[] = {{"f(a, (b, c)), d;", ",;", 12},
               {"\";\" ';' x;", ";", 9},
               {"List<int, int> y;", ",;", 8},
               {"List<int, int> y;", ",;>", 16},
               {"a[1, 2] }", "}", 8},
               {"(unbalanced", ")", -1}};
  for (const Case& c : cases) {
    int line = 0;
    const char* p = cana_scan_balanced(c.text, c.stops, false, &line);
    EXPECT_EQ(p ? static_cast<int>(p - c.text) : -1, c.at) << c.text;
  }
  int line = 1;
  EXPECT_NE(cana_scan_balanced("a\nb\n(c\n);", ";", true, &line), nullptr);
  EXPECT_EQ(line, 4);
  std::string deep(100000, '(');
  EXPECT_EQ(cana_scan_balanced(deep.c_str(), ")", false, &line), nullptr);
}

TEST_F(CanaScanning, DeferredListsHoldAndReleaseDescriptors) {
  CanaTypeDesc* t = cana_type_new(CANA_VOID, nullptr);
  cana_defer_push(t, 2);
  EXPECT_EQ(cana_defer_find(t, 2), t);
  EXPECT_EQ(cana_defer_find(t, 4), nullptr);
  cana_defer_pop(2, true, &table);
  EXPECT_EQ(cana_defer_find(t, 2), nullptr);
  cana_defer_pop(2, true, &table);
  cana_defer_pop(7, true, &table);
}

TEST_F(CanaScanning, RecordingCollectsTheNamesCapturedTextsUse) {
  char dir[] = "/tmp/cana-recordXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string def = std::string(dir) + "/system.def";
  FILE* f = std::fopen(def.c_str(), "w");
  std::fputs("ignored\tnames\n", f);
  std::fclose(f);
  setenv("DVUTPDIR", dir, 1);
  cana_add_system_prefix("/usr/include");
  parse("int f(int); int x; static int s; int lib;", nullptr, "code.c");
  parse("int sysvar;", nullptr, "/usr/include/sys.h");
  cana_settings().recording = 1;
  parse("int t[N] = { f(x), g, sizeof(s), sysvar, ignored }; int h(void) { return t[0]; }");
  cana_settings().recording = 0;
  unsetenv("DVUTPDIR");
  std::remove(def.c_str());
  rmdir(dir);
  std::vector<std::string> names;
  for (CanaUsedName* u = cana_used_names(); u; u = u->next) {
    names.push_back(std::string(u->name) + (u->call ? "()" : "") + (u->defined ? "!" : ""));
    if (std::string(u->name) == "f") EXPECT_STREQ(u->declText, "    #int f(int  _in p1);");
    if (std::string(u->name) == "x") EXPECT_STREQ(u->declText, "    #int x;");
  }
  EXPECT_EQ(names, (Strings{"h()!", "t", "s", "g", "x", "f()", "N"}));
}

TEST_F(CanaScanning, NameListsAreMarkedInTheirOwnRibbon) {
  NameListNode* list = nullptr;
  for (const char* n : {"alpha", "beta", "gamma"}) name_list_append(n, list);
  Ribbon* ribbon = ribbon_global();
  EXPECT_EQ(name_list_mark_in("beta", list, ribbon), 1);
  EXPECT_EQ(list->next->used, 1);
  EXPECT_EQ(name_list_mark_in("delta", list, ribbon), 0);
  EXPECT_EQ(name_list_mark_in("zeta", list, ribbon), 0);
  name_list_free(list);
}

TEST_F(CanaDeclarations, LongTextsAreKeptWhole) {
  std::string members;
  for (int i = 0; i < 3000; i++) members += "int member_number_" + std::to_string(i) + ";";
  std::string dimension;
  for (int i = 0; i < 400; i++) dimension += "+sizeof(int)";
  parse("struct { " + members + " } big; int v[1" + dimension + "]; int " + std::string(3000, 'n') + ";");
  std::string out = text("big");
  EXPECT_GT(out.size(), 20000u);
  EXPECT_NE(out.find("member_number_2999;"), std::string::npos);
  EXPECT_EQ(text("v"), "int v[1" + dimension + "];");
  EXPECT_NE(symbol(std::string(3000, 'n').c_str()), nullptr);
  EXPECT_EQ(messages(), Strings{});
}

// The words the script compiler adds for stub parameters qualify types.
TEST_F(CanaDeclarations, ModifierWordsOfTheSharedListQualifyTypes) {
  for (int i = 0; i < 10; i++) cmodif_add(cmodif_direction_words[i], i, &cmodif_first, &cmodif_last);
  parse("void f(int _in a, char * _out b, _inout int c);");
  cmodif_clear(&cmodif_first);
  CanaParam* a = symbol("f")->type->functionData()->first;
  EXPECT_STREQ(a->decl->name, "a");
  EXPECT_STREQ(a->decl->type->next->qualifier()->word, "_in");
  EXPECT_STREQ(a->next->decl->type->next->qualifier()->word, "_out");
  EXPECT_STREQ(a->next->next->decl->type->qualifier()->word, "_inout");
  EXPECT_EQ(text("f", 3), "void f(int  _in  a, char *  _out   b,  _inout int c);");
  EXPECT_EQ(messages(), Strings{});
}
