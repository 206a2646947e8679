// Inputs nested as deep as the stack allows end with NBRECURSI, never with
// a crash: includes, macro calls, arguments, pragma aliases. This test also
// runs in a build with AddressSanitizer.
#include "analysis/cxx/pp_internal.h"
#include "analysis/cxx/tests/pp_fixture.h"

namespace {

// NBRECURSI was reported (once per refused push) and nothing else went wrong.
void expect_depth_limit()
{
  ASSERT_FALSE(recorded_diags().empty());
  for (const auto& d : recorded_diags()) {
    EXPECT_EQ(d.code, "NBRECURSI");
    EXPECT_EQ(d.severity, 1u);
  }
  EXPECT_TRUE(pp.frames.empty());
}

TEST_F(PpTest, AFileThatIncludesItselfStopsAtTheDepthLimit)
{
  ScratchDir dir;
  dir.write("self.h", "#include \"self.h\"\nx\n");
  const std::string out = pp("#include \"self.h\"\n");
  expect_depth_limit();
  EXPECT_EQ(recorded_diags()[0].file, "self.h");
  EXPECT_NE(out.find("x"), std::string::npos);
}

TEST_F(PpTest, DeeplyNestedArgumentsStopAtTheDepthLimit)
{
  const int depth = 2500;
  std::string call = "#define f(x) x\n";
  for (int i = 0; i < depth; ++i)
    call += "f(";
  call += "1";
  call += std::string(depth, ')');
  pp(call);
  expect_depth_limit();
}

TEST_F(PpTest, ASelfReferringMacroInTraditionalModeStopsAtTheDepthLimit)
{
  start(true);
  const std::string out = pp("#define s s + 1\ns\n");
  expect_depth_limit();
  EXPECT_NE(out.find("+ 1"), std::string::npos);
}

TEST_F(PpTest, APragmaAliasThatNamesItselfStopsAtTheDepthLimit)
{
  pp("#pragma dravo pragma \"loop\" = \"#pragma loop\"\n#pragma loop\n");
  expect_depth_limit();
}

TEST_F(PpTest, MacrosThatDoubleTheirTextStopAtTheExpansionLimit)
{
  // Forty levels of doubling would be a thousand billion copies.
  std::string call = "#define f(x) x x\n";
  for (int i = 0; i < 40; ++i)
    call += "f(";
  call += "1" + std::string(40, ')') + "\n";
  pp(call);
  expect_depth_limit();

  std::string chain = "#define a0 1 1\n";
  for (int i = 1; i <= 40; ++i)
    chain += "#define a" + std::to_string(i) + " a" + std::to_string(i - 1) + " a" + std::to_string(i - 1) + "\n";
  pp(chain + "a40\n");
  expect_depth_limit();
}

TEST_F(PpTest, ManyNestedConditionalsAndMacroChainsNeedNoRecursion)
{
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "#if 1\n";
  text += "#define M0 end\n";
  for (int i = 1; i < 1000; ++i)
    text += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + "\n";
  text += "M999\n";
  for (int i = 0; i < 20000; ++i)
    text += "#endif\n";
  EXPECT_NE(pp(text).find("end"), std::string::npos);
  EXPECT_EQ(codes(), "");
}

}  // namespace
