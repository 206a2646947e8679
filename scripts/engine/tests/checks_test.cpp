// The C++ texts of tested variables: exact texts where the form matters,
// and a program made of generated checks, compiled with g++ against the
// port's runtime and run, whose verdicts must be those of the values.
#include "foundation/expr.h"
#include "scripts/engine/cxx_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

CheckedVariable variable(int type_class, const char* type_word, const char* code = "")
{
  CheckedVariable v;
  v.type_class = type_class;
  v.type_word = type_word;
  v.type_code = code;
  return v;
}

TEST(CheckTexts, CastBoundsToTheVariablesType)
{
  const ElementTexts t = cxx_element_texts("x", "1", "a-1", "b", variable(TYPE_ENTIER, "short"),
                                           3, "0", false, true);
  EXPECT_EQ(t.check,
            "dravo_run.EDV_INTEGER_CPP(1,0,(long)(x),0+3,10, (long)((short)(a-1)), (long)((short)b));");
  EXPECT_EQ(t.init, std::vector<std::string>{"x = 1;"});
}

TEST(CheckTexts, ShowValuesWithDefaultBoundsAndUpperCasePointers)
{
  CheckedVariable shown = variable(TYPE_REEL, "double", "d");
  shown.ev_shown = true;
  EXPECT_EQ(cxx_element_texts("r", "0", "", "", shown, 1, "0", false, true).check,
            "dravo_run.EDV_DOUBLE_CPP(0,1,(double)(r),0+1,(double)(0.0),(double)(0.0));");
  const ElementTexts p =
      cxx_element_texts("p", "nil", "nil", "", variable(TYPE_POINTEUR, "int*"), 2, "0", false, false);
  EXPECT_EQ(p.check, "dravo_run.EDV_POINTER_CPP(0,0,(void*)(p),0+2,(void*)(NIL));");
  EXPECT_EQ(p.init, std::vector<std::string>{"p = (int*)NIL;"});
  EXPECT_TRUE(cxx_element_texts("p", "NONIL", "NONIL", "", variable(TYPE_POINTEUR, "int*"), 2, "0",
                                false, false)
                  .pointer_without_init);
}

TEST(ValueLists, ItemExpressionsNestOneConditionPerItem)
{
  EXPECT_EQ(gen_list_item_expression({"1", "2", "3"}, 1, false, "int"),
            "(J1 == 1 ? 1 :(J1 == 2 ? 2 :3))");
  EXPECT_EQ(gen_list_item_expression({"a"}, 2, false, "int"), "a");
  EXPECT_EQ(gen_list_item_expression({"p", "q"}, 1, true, "T*"), "(J1 == 1 ? (T*)(p) : (T*)(q))");
}

TEST(ValueLists, RandomFactorsOfBoundedRangesStartAtZeroAndEndOutside)
{
  EXPECT_EQ(gen_random_factors(3, 1), std::vector<std::string>{"0.0"});
  const std::vector<std::string> f = gen_random_factors(3, 4);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f.front(), "0.0");
  EXPECT_EQ(f.back(), "-10.0");
  for (const std::string& factor : gen_random_factors(2, 50)) {
    const double value = std::atof(factor.c_str());
    EXPECT_TRUE(factor.rfind("0.", 0) == 0 || factor.rfind("1.", 0) == 0) << factor;
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 2.0);
  }
}

// One element: declaration, INIT, MIN, MAX, whether INIT is computed at
// run time, and the result line it must give.
struct RunCase {
  const char* declaration;
  CheckedVariable variable;
  const char* designator;
  const char* init;
  const char* min;
  const char* max;
  bool init_computed;
  const char* result;
};

std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CheckTexts, CompileAgainstTheRuntimeAndGiveTheValuesVerdicts)
{
  // The port staged by this build.
  const char* stage = std::getenv("DV_STAGE");
  if (stage == nullptr)
    stage = DV_STAGE_DIR;
  CheckedVariable shown = variable(TYPE_REEL, "double", "d");
  shown.ev_shown = true;
  const RunCase cases[] = {
      {"short s;", variable(TYPE_ENTIER, "short"), "s", "7", "a-1", "8", false, "RA=T MI=7 MA=8"},
      {"int i;", variable(TYPE_ENTIER, "int"), "i", "3", "4", "4", false, "RA=F"},
      {"unsigned long u;", variable(TYPE_ENTIER, "unsigned long", "u"), "u", "3000000000UL",
       "3000000000UL", "3000000000UL", false, "RA=T"},
      {"char c;", variable(TYPE_CARACTERE, "char"), "c", "'x'", "'a'", "'z'", false, "RA=T"},
      {"float f;", variable(TYPE_REEL, "float", "f"), "f", "0.5f", "0.25", "0.75", false, "RA=T"},
      {"double d;", shown, "d", "5.5", "", "", false, "RA=T"},
      {"char str[16];", variable(TYPE_CHAINE, "char*"), "str", "\"abc\"", "\"abc\"", "\"abc\"",
       true, "RA=T"},
      {"int *p;", variable(TYPE_POINTEUR, "int*"), "p", "NIL", "NIL", "", false, "RA=T"},
      {"int *q;", variable(TYPE_POINTEUR, "int*"), "q", "&target", "NONIL", "", false, "RA=T"},
      {"int b;", variable(TYPE_BOOLEEN, "int"), "b", "a == 8", "1", "1", true, "RA=T"},
  };
  std::string declarations = "#include \"TP.h\"\nint a = 8;\nint target;\n";
  std::string body;
  std::vector<std::string> expected;
  int element = 1;
  for (const RunCase& c : cases) {
    const ElementTexts t = cxx_element_texts(c.designator, c.init, c.min, c.max, c.variable,
                                             element, "0", c.init_computed,
                                             std::string(c.result).find("MI=") != std::string::npos);
    declarations += std::string(c.declaration) + "\n";
    for (const std::string& line : t.init)
      body += line + "\n";
    body += t.check + "\n";
    if (c.init_computed)
      expected.push_back("N" + std::to_string(element));
    expected.push_back("V" + std::to_string(element) + " " + c.result);
    ++element;
  }
  // One folder per process: other builds may run this test at the same time.
  const std::string dir = ::testing::TempDir() + "/checks_test." + std::to_string(::getpid());
  ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
  std::ofstream(dir + "/checks.cc") << declarations << "int main() {\n"
                                    << "dravo_run.OPF_CPP(\"" << dir << "/checks.rio\");\n"
                                    << body << "dravo_run.CLF_CPP(\"\");\n}\n";
  const std::string lib = std::string(stage) + "/targets/linux-gcc/lib";
  const std::string build = "cd " + dir + " && gcc -c -I" + lib + " " + lib +
                            "/dvrun_rio.c && g++ -I" + lib + " checks.cc " + lib +
                            "/dvrun_cpp.cpp dvrun_rio.o -o checks && ./checks";
  ASSERT_EQ(std::system(build.c_str()), 0) << slurp(dir + "/checks.cc");
  std::istringstream results(slurp(dir + "/checks.rio"));
  std::string line;
  for (const std::string& want : expected) {
    ASSERT_TRUE(std::getline(results, line)) << want;
    // The value between the number and the verdict is the runtime's own.
    const std::string kept = line.substr(0, line.find(' ')) +
                             (line.find(" RA=") == std::string::npos ? "" : line.substr(line.find(" RA=")));
    EXPECT_EQ(kept, want) << line;
  }
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
