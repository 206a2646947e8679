// The lexer of the declaration grammar: tokens, template states, names
// classified through the tables, "#" lines, syntax-error texts.
#include "ana_fixture.h"

#include "analysis/cxx/cppana_value.h"

#include "cppana.hpp"

namespace {

class Lexer : public AnaTest {
protected:
  // The tokens of `text` read with an outermost scope pushed, as an analysis does.
  std::vector<int> tokens(const std::string& text, std::vector<std::string>* values = nullptr)
  {
    m_text = text;
    cxx_scope_push(0, 0, nullptr, nullptr, 0);
    cxx_lexer_set_input(m_text.c_str());
    cxx_analysis_begin(table(), "t.h", 1, 0, 0);
    std::vector<int> out;
    CppanaValue v = {};
    for (int t; (t = cppana_next_token(&v)) > 0 && out.size() < 100;) {
      out.push_back(t);
      if (values)
        values->push_back(v.w[0].text ? v.w[0].text : "");
    }
    cxx_analysis_end();
    while (cxx_scope_any())
      cxx_scope_pop();
    return out;
  }

private:
  std::string m_text;
};

TEST_F(Lexer, TemplateNamesOpenAndCloseArgumentLists)
{
  analyse("template <class T> class vector; template <class T> class A;");
  EXPECT_EQ(tokens("vector<int>"),
            (std::vector<int>{TEMPLATE_NAME, TEMPLATE_OPEN, KW_INT, TEMPLATE_CLOSE}));
  // ">>" closes two lists inside an argument list, and is a shift elsewhere.
  EXPECT_EQ(tokens("A<A<int>> x; a >> b"),
            (std::vector<int>{TEMPLATE_NAME, TEMPLATE_OPEN, TEMPLATE_NAME, TEMPLATE_OPEN, KW_INT,
                              TEMPLATE_CLOSE, TEMPLATE_CLOSE, IDENTIFIER, ';', IDENTIFIER, SHR,
                              IDENTIFIER}));
}

TEST_F(Lexer, TemplateBodiesAndInitialisersAreCutOut)
{
  std::vector<std::string> values;
  EXPECT_EQ(tokens("template <class T> class X { T a; int f() { return 1; } };", &values),
            (std::vector<int>{KW_TEMPLATE, TEMPLATE_OPEN, KW_CLASS, IDENTIFIER, TEMPLATE_CLOSE,
                              KW_CLASS, IDENTIFIER, SKIPPED_BODY, ';'}));
  EXPECT_EQ(values[7], "{ T a; int f() { return 1; } }");

  values.clear();
  EXPECT_EQ(tokens("template <class T> int A<T>::n = 5;", &values).back(), ';');
  EXPECT_EQ(values[values.size() - 2], "= 5");

  values.clear();
  const std::vector<int> ctor = tokens("template <class T> A<T>::A(int v) : m(v) { go(); } int z;", &values);
  const auto at = std::find(ctor.begin(), ctor.end(), SKIPPED_CTOR_BODY);
  ASSERT_NE(at, ctor.end());
  EXPECT_EQ(values[static_cast<size_t>(at - ctor.begin())], ": m(v) { go(); }");
  EXPECT_EQ(ctor.back(), ';');

  // "operator =" in a template body is the operator, not an initialiser.
  const std::vector<int> op = tokens("template <class T> T& A<T>::operator=(const T&);");
  EXPECT_NE(std::find(op.begin(), op.end(), '='), op.end());
}

TEST_F(Lexer, NamesAfterScopeOperatorsAreLookedUpInTheirClass)
{
  analyse("struct A { typedef int T; struct B { }; }; typedef long T2;");
  const std::vector<int> t = tokens("A::T A::B T2 T ::T2");
  EXPECT_EQ(t, (std::vector<int>{CLASS_NAME, SCOPE, TYPE_NAME, CLASS_NAME, SCOPE, CLASS_NAME, TYPE_NAME,
                                 IDENTIFIER, SCOPE, TYPE_NAME}));
  // After "~" or "operator" the qualifier still applies.
  EXPECT_EQ(tokens("A::~B")[3], CLASS_NAME);
}

TEST_F(Lexer, ModifierWordsGiveWayToDeclaredTypes)
{
  analyse("typedef int word;");
  cmodif_add("_in", 0, &cmodif_first, &cmodif_last);
  cmodif_add("word", 0, &cmodif_first, &cmodif_last);
  EXPECT_EQ(tokens("_in word"), (std::vector<int>{MODIFIER_WORD, TYPE_NAME}));
  cmodif_clear(&cmodif_first);
}

TEST_F(Lexer, LiteralsKeywordsAndSkippedTexts)
{
  std::vector<std::string> v;
  const std::vector<int> t =
    tokens("1ul 1lu 017 0x1F 1.5e3f .5 'a' L'b' \"s\\\"t\" L\"w\" true false using ::exception; @ `", &v);
  EXPECT_EQ(t, (std::vector<int>{DECIMAL_LITERAL, DECIMAL_LITERAL, IDENTIFIER, OCTAL_LITERAL,
                                 HEX_LITERAL, FLOAT_LITERAL, FLOAT_LITERAL, CHAR_LITERAL,
                                 CHAR_LITERAL, STRING_LITERAL, STRING_LITERAL, KW_TRUE, KW_FALSE,
                                 '@'}));
  EXPECT_EQ(v[0], "1ul");
  EXPECT_EQ(v[1], "1l");
  EXPECT_EQ(v[9], "\"s\\\"t\"");
  // Two blanks make it ordinary tokens.
  EXPECT_EQ(tokens("using  ::exception;").size(), 4u);
}

TEST_F(Lexer, LineDirectivesSetTheLineAndFileOfMessages)
{
  analyse("int a;\n#line 42 \"other.h\"\nint;\nint b; int c; int d;\n#line 7\nint;\n");
  ASSERT_EQ(ana_diags().size(), 2u);
  EXPECT_EQ(ana_diags()[0].line, 42);
  // A number followed directly by the end of the line changes nothing.
  EXPECT_EQ(ana_diags()[1].line, 45);
}

TEST_F(Lexer, SyntaxErrorsQuoteTheLastFiftyNineCharactersOfTheLine)
{
  const std::string head(80, ' ');
  analyse(head + "int ++ x;");
  ASSERT_EQ(ana_diags().size(), 1u);
  EXPECT_EQ(ana_diags()[0].argument.size(), 59u);
  EXPECT_EQ(ana_diags()[0].argument.substr(52), " int ++");
}

TEST_F(Lexer, UnnamedNamespacesAreNumberedAcrossAnalyses)
{
  const std::string a = cppana_unnamed_namespace_name();
  const std::string b = cppana_unnamed_namespace_name();
  EXPECT_EQ(a.substr(0, 24), "dravo_unnamed_namespace_");
  EXPECT_EQ(std::stoi(b.substr(24)), std::stoi(a.substr(24)) + 1);
}

TEST_F(Lexer, SizePragmasReachTheTargetModelAndTypedefs)
{
  analyse("typedef unsigned short u16;\n#pragma dravo sizeof int 16\n#pragma dravo signof char unsigned\n"
          "#pragma dravo sizeof u16 = 32\n#pragma dravo sizeof (long long) = 128\nint x; char c;");
  EXPECT_EQ(cxx_target.int_bits, 16);
  EXPECT_EQ(cxx_target.char_unsigned, 1);
  EXPECT_EQ(cxx_target.long_long_bits, 128);
  EXPECT_EQ(decl("x")->type->int_data()->signed_size, -16);
  EXPECT_EQ(decl("c")->type->int_data()->signed_size, 8);
  EXPECT_EQ(cxx_type_resolve_typedefs(decl("u16")->type)->int_data()->signed_size, 32);
}

}  // namespace
