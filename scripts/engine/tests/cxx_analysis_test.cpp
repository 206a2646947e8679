// Library tests of the C++ compiler's view of script texts: constant
// evaluation with its wrapping and warnings, value classes and their
// compatibility, the flattening of preprocessed text, script texts
// expanded by the script preprocessor compared with g++ -E, and the zero
// values of stub data.
#include "foundation/expr.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "analysis/cxx/cxxana.h"
#include "foundation/ribbon.h"
#include "scripts/engine/cxx_analysis.h"
#include "scripts/engine/cxx_stubs.h"
#include "scripts/engine/cxx_typing.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

void load_catalogues()
{
  static bool loaded = false;
  if (!loaded) {
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
    msg_load_anaccpp_catalogue();
    msg_load_prepro_catalogue();
    loaded = true;
  }
}

// The message codes written to stderr by `f`, in order, joined by blanks.
template <class F> std::string codes_of(F f)
{
  testing::internal::CaptureStderr();
  f();
  const std::string err = testing::internal::GetCapturedStderr();
  std::string codes;
  static const std::regex code(R"(Kolvane-[IWEF]-([A-Z_0-9]+),)");
  for (auto it = std::sregex_iterator(err.begin(), err.end(), code); it != std::sregex_iterator();
       ++it)
    codes += (codes.empty() ? "" : " ") + (*it)[1].str();
  return codes;
}

struct EvalCase {
  const char* text;
  int value;
  const char* codes;  // the warnings, in order
};

class ConstantEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(ConstantEvaluation, GivesTheWrappedValueAndItsWarnings)
{
  load_catalogues();
  const EvalCase& c = GetParam();
  int value = 12345;
  const std::string codes = codes_of([&] {
    CxxExprNode* tree = ptu_parse_script_expr(c.text);
    value = ptu_eval_const_expr(tree);
    ptu_expr_release(tree);
  });
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantEvaluation,
    ::testing::Values(
        EvalCase{"7 % 0", 0, "DIVBYZERO"}, EvalCase{"7 / 0", 0, "DIVBYZERO"},
        EvalCase{"2 && 4", 1, ""}, EvalCase{"2 & 4", 0, ""}, EvalCase{"1 << 33", 2, ""},
        EvalCase{"-8 >> 1", -4, ""}, EvalCase{"-1 >> 40", -1, ""}, EvalCase{"-7 / 2", -3, ""},
        EvalCase{"-7 % 2", -1, ""}, EvalCase{"true || x", 1, "CONSTINIT"},
        EvalCase{"x || true", 1, "CONSTINIT"}, EvalCase{"(1 + 2) * 3 - 10 / 4", 7, ""},
        EvalCase{"1 < 2 == 1", 1, ""}, EvalCase{"~0", -1, ""}, EvalCase{"!5", 0, ""},
        EvalCase{"(int)3", 3, ""}, EvalCase{"'A' + 1", 66, ""},
        // 32-bit arithmetic wraps without a warning.
        EvalCase{"2147483647 + 1", INT_MIN, ""}, EvalCase{"0x7fffffff * 2", -2, ""},
        EvalCase{"-(-2147483647 - 1)", INT_MIN, ""},
        // The one quotient that does not fit: a defined result and a warning.
        EvalCase{"(-2147483647 - 1) / -1", INT_MIN, "OVERFLOW"},
        EvalCase{"(-2147483647 - 1) % -1", 0, ""},
        // Shifts work on the 32-bit pattern.
        EvalCase{"-1 << 31", INT_MIN, ""}, EvalCase{"1 << 31 >> 31", -1, ""},
        EvalCase{"4294967296", 0, "OVERFLOW"}, EvalCase{"99999999999999999999", 0, "OVERFLOW"},
        EvalCase{"1.9", 1, ""}, EvalCase{"-1.5", -1, ""}, EvalCase{"1e30", 0, "OVERFLOW"}, EvalCase{"sizeof(int)", 0, "CONSTINIT"},
        EvalCase{"\"text\"", 0, "CONSTINIT"}, EvalCase{"a[1]", 0, "CONSTINIT"},
        EvalCase{"1 ? 2 : 3", 0, "CONSTINIT"},
        // The script's rules, not C's: no unsigned arithmetic.
        EvalCase{"-1 < 1u", 1, ""}, EvalCase{"1u - 2", -1, ""}));

struct ClassCase {
  const char* text;
  int value_class;
};

class ValueClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ValueClass, FollowsTheOutermostNodes)
{
  // Qualified names are read against the analysed unit.
  static bool prepared = false;
  if (!prepared) {
    ptu_analysis_phase();
    ptu_analyse_declarations("struct A { static int b; };", "");
    prepared = true;
  }
  CxxExprNode* tree = ptu_parse_script_expr(GetParam().text);
  EXPECT_EQ(ptu_expr_value_class(tree), GetParam().value_class);
  ptu_expr_release(tree);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueClass,
    ::testing::Values(ClassCase{"", 18}, ClassCase{"12", 2}, ClassCase{"1.5e3", 3},
                      ClassCase{"x + 1", 1}, ClassCase{"2 * 3.0", 3}, ClassCase{"2 * x", 1},
                      ClassCase{"\"s\"", 4}, ClassCase{"-(x)", 1}, ClassCase{"a.b", 10},
                      ClassCase{"p->b", 10}, ClassCase{"A::b", 10}, ClassCase{"&a", 12},
                      ClassCase{"a[1]", 5}, ClassCase{"t[0..3]", 5}, ClassCase{"f(1, 2)", 5},
                      ClassCase{"{1, 2, others => 0}", 5}, ClassCase{"*p", 5},
                      ClassCase{"c ? 1 : 2", 5}, ClassCase{"::g", 1}, ClassCase{"this", 18}, ClassCase{"B::b", 18},
                      ClassCase{"1 +", 18}));

TEST(ValueClassCompatibility, FollowsTheTableOfAcceptedVariableClasses)
{
  load_catalogues();
  struct Row {
    int value, variable;
    bool accepted;
  };
  const Row rows[] = {{TYPE_ENTIER, TYPE_CHAINE, false}, {TYPE_ENTIER, TYPE_POINTEUR, true},
                      {TYPE_POINTEUR, TYPE_ENTIER, true}, {TYPE_REEL, TYPE_CARACTERE, true},
                      {TYPE_BOOLEEN, TYPE_REEL, false},   {TYPE_ENUM, TYPE_ENUM, true},
                      {TYPE_ENUM, TYPE_ENTIER, false},    {TYPE_CHAINE, TYPE_PTR_CHAINE, true},
                      {TYPE_BIT, TYPE_BIT, false},        {TYPE_INCONNU, TYPE_INCONNU, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.value) + " to " + std::to_string(r.variable));
    bool accepted = false;
    const std::string codes =
        codes_of([&] { accepted = ptu_check_value_class(r.value, r.variable, "v"); });
    EXPECT_EQ(accepted, r.accepted);
    EXPECT_EQ(codes, r.accepted ? "" : "TYPEINCOM");
  }
}

TEST(Flattening, DropsLineDirectivesAndNewlinesButKeepsLiterals)
{
  EXPECT_EQ(ptu_flatten_cpp_text("a\n#line 3 \"f.ptu\"\nb\n"), "a b");
  EXPECT_EQ(ptu_flatten_cpp_text("  s = \"#line 1\\n\";\n"), "s = \"#line 1\\n\";");
  EXPECT_EQ(ptu_flatten_cpp_text("'\"' + x"), "'\"' + x");
  EXPECT_EQ(ptu_flatten_cpp_text("#\nx"), "# x");
  EXPECT_EQ(ptu_flatten_cpp_text("\"open"), "\"open");
}

// Runs g++ -E on `text` with the options given; the output without its
// line markers.
std::string gxx_expand(const std::string& options, const std::string& text,
                       const std::filesystem::path& dir)
{
  const std::filesystem::path source = dir / "fragment.cc";
  std::ofstream(source) << text << "\n";
  const std::string command = "g++ -E -P -x c++ " + options + " " + source.string() + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
      out += buffer;
    pclose(pipe);
  }
  return out;
}

// The tokens of a text: blanks dropped outside literals.
std::string tokens(const std::string& text)
{
  std::string out;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      out += c;
      if (c == '\\' && i + 1 < text.size())
        out += text[++i];
      else if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out += c;
    } else if (c != ' ' && c != '\t' && c != '\n') {
      out += c;
    }
  }
  return out;
}

TEST(ScriptPreprocessor, ExpandsScriptTextsAsGxxDoes)
{
  load_catalogues();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ptu-pp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "inc");
  std::ofstream(dir / "inc" / "macros.h") << R"(#define SQUARE(x) ((x) * (x))
#define TWICE(x) SQUARE(x) + SQUARE(x)
#define STR(x) #x
#define XSTR(x) STR(x)
#define CAT(a, b) a##b
#define FIRST(f, ...) f(__VA_ARGS__)
#if N > 3
#define LIMIT (N * 10)
#else
#define LIMIT 0
#endif
#ifdef TRACE
#define WHERE "traced"
#else
#define WHERE "quiet"
#endif
#define EMPTY
#define RECURSE RECURSE + 1
)";
  PtuSettings& s = ptu_settings();
  name_list_insert("N=4", s.defines);
  name_list_insert("TRACE", s.defines);
  s.include_dirs.push_back((dir / "inc").string());
  ptu_analysis_phase();
  std::string unused;
  ptu_preprocess_text("#include \"macros.h\"", 0, false, unused);

  const char* const fragments[] = {
      "SQUARE(N + 1)",          "TWICE(device.last)",     "STR(hello   world)",
      "XSTR(LIMIT)",            "CAT(dev, ice).status",   "FIRST(f, 1, \"a,b\", {2, 3})",
      "LIMIT - 1",              "WHERE",                  "x EMPTY + 1",
      "RECURSE",                "{ others => SQUARE(2) }", "'#' + N",
      "t[0 .. LIMIT]",
  };
  for (const char* fragment : fragments) {
    SCOPED_TRACE(fragment);
    std::string ours;
    ptu_preprocess_text(fragment, 0, false, ours);
    const std::string theirs =
        gxx_expand("-DN=4 -DTRACE -I" + (dir / "inc").string(),
                   "#include \"macros.h\"\n" + std::string(fragment), dir);
    EXPECT_EQ(tokens(ptu_flatten_cpp_text(ours)), tokens(theirs));
  }
  EXPECT_TRUE(ptu_is_macro_defined("SQUARE"));
  EXPECT_TRUE(ptu_is_macro_defined("N"));
  EXPECT_FALSE(ptu_is_macro_defined("device"));
  EXPECT_FALSE(ptu_is_macro_defined(""));
  ptu_preprocess_end();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

struct ZeroCase {
  const char* declaration;  // declares `v`
  const char* zero;
  bool array, structure, plain;
};

class StubZeroValue : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(StubZeroValue, FollowsTheTypeOfTheStubData)
{
  load_catalogues();
  const ZeroCase& c = GetParam();
  static bool prepared = false;
  if (!prepared) {
    ptu_analysis_phase();
    ptu_analyse_declarations("enum Colour { RED, GREEN }; namespace N { enum Mode { OFF, ON }; }"
                             "union Cell { int i; float f; };"
                             "struct Rec { int a; const int b; double c[2]; Cell u; char *s; };",
                             "");
    prepared = true;
  }
  std::string declaration = c.declaration;
  ptu_analyse_declarations(declaration, "");
  CxxTypeDesc* type = ptu_designator_text_type("v");
  ASSERT_NE(type, nullptr);
  std::string zero;
  bool array = false, structure = false;
  const bool plain = ptu_stub_zero_value(type, zero, array, structure, true);
  // The OTHERS word of the script's language.
  std::string want = c.zero;
  for (std::size_t at; ptu_script_language() == 2 && (at = want.find("autres")) != std::string::npos;)
    want.replace(at, 6, "others");
  EXPECT_EQ(zero, want);
  EXPECT_EQ(array, c.array);
  EXPECT_EQ(structure, c.structure);
  EXPECT_EQ(plain, c.plain);
  cxx_symtab_remove(strid_get("v"), &ptu_cxx_symbols(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StubZeroValue,
    ::testing::Values(ZeroCase{"unsigned short v;", "0", false, false, true},
                      ZeroCase{"double v;", "0.0", false, false, true},
                      ZeroCase{"const char *v;", "\"\"", false, false, true},
                      ZeroCase{"char v[8];", "\"\"", false, false, true},
                      ZeroCase{"int *v;", "NIL", false, false, true},
                      ZeroCase{"int v[3];", "{ autres => 0 }", true, false, true},
                      ZeroCase{"Colour v;", "RED", false, false, true},
                      ZeroCase{"N::Mode v;", "N::OFF", false, false, true},
                      ZeroCase{"Cell v;", "{ i => 0 }", false, false, false},
                      ZeroCase{"Cell v[2];", "{ autres => { i => 0 } }", true, false, false},
                      // Constant and union members are left out of a structure's value.
                      ZeroCase{"Rec v;", "{ a => 0, c => { autres => 0.0 }, s => \"\" }", false, true,
                               true}));

}  // namespace
