// The reading of STUB instructions and the binding of their values to a
// stub's formals.
#include "scripts/ada/ada_stubs.h"

#include <gtest/gtest.h>

namespace {

AdaStubCall read_one(const std::string& text, std::string* name = nullptr)
{
  std::string stub, problem;
  std::vector<AdaStubCall> calls;
  EXPECT_TRUE(ada_stub_read_calls(text, stub, calls, problem)) << problem;
  EXPECT_EQ(calls.size(), 1u);
  if (name)
    *name = stub;
  return calls.empty() ? AdaStubCall() : calls[0];
}

TEST(AdaStubCalls, ChoicesGiveTheCallsDescribed)
{
  std::string name;
  AdaStubCall c = read_one("Sensor.Read (1, 2)", &name);
  EXPECT_EQ(name, "Sensor.Read");
  EXPECT_EQ(c.range_min, -1);
  EXPECT_EQ(c.range_max, -1);
  ASSERT_EQ(c.values.size(), 2u);
  EXPECT_EQ(c.values[0].bare, "1");
  EXPECT_EQ(c.values[0].mode, 4);
  c = read_one("P 2..4 => (X => (IN => 1 <-> 5, OUT => 0))");
  EXPECT_EQ(c.range_min, 2);
  EXPECT_EQ(c.range_max, 4);
  ASSERT_EQ(c.values.size(), 1u);
  EXPECT_EQ(c.values[0].name, "X");
  EXPECT_EQ(c.values[0].in_min, "1");
  EXPECT_EQ(c.values[0].in_max, "5");
  EXPECT_EQ(c.values[0].out, "0");
  EXPECT_EQ(c.values[0].mode, 2);
  c = read_one("P OTHERS => ()");
  EXPECT_EQ(c.range_min, 1);
  EXPECT_EQ(c.range_max, 0);
  EXPECT_TRUE(c.values.empty());
  c = read_one("P 3 => (<->, ==)");
  EXPECT_EQ(c.range_min, 3);
  EXPECT_TRUE(c.values[0].disable_in);
  EXPECT_TRUE(c.values[1].disable_out);
}

TEST(AdaStubCalls, NamesOfAnyLengthAreRead)
{
  std::string dotted;
  for (int i = 0; i < 3000; ++i)
    dotted += "Unit_" + std::to_string(i) + ".";
  dotted += "P";
  std::string name;
  read_one(dotted + " (1)", &name);
  EXPECT_EQ(name, dotted);
}

TEST(AdaStubCalls, ResultExceptionAndGlobalsAreRead)
{
  std::string name;
  AdaStubCall c = read_one("Pkg.\"+\" (1, 2) 3 RAISE Pkg.Fault", &name);
  EXPECT_EQ(name, "Pkg.\"+\"");
  EXPECT_EQ(c.return_value, "3");
  EXPECT_EQ(c.exception, "Pkg.Fault");
  c = read_one("F () ==");
  EXPECT_TRUE(c.return_disabled);
  c = read_one("Log (42) [(0, 5)]");
  ASSERT_EQ(c.globals.size(), 1u);
  EXPECT_EQ(c.globals[0].bare, "(0, 5)");
  std::string stub, problem;
  std::vector<AdaStubCall> calls;
  EXPECT_TRUE(ada_stub_read_calls("P 1 => (1), 2 => (2)", stub, calls, problem));
  EXPECT_EQ(calls.size(), 2u);
  for (const char* bad : {"", "P", "P 4..2 => (1)", "P 1 => 1", "P (1", "P (1) RAISE"})
    EXPECT_FALSE(ada_stub_read_calls(bad, stub, calls, problem)) << bad;
}

// Formals A : IN, B : OUT, C : _NO of a procedure, and of a function.
const std::vector<AdaStubFormal> formals = {{"A", 0}, {"B", 1}, {"C", 4}};

struct BindCase {
  const char* text;
  bool function;
  int status;
};

TEST(AdaStubBinding, ValuesMeetTheirFormals)
{
  const BindCase cases[] = {
      {"P (1, 2)", false, 0},          {"P (B => 2, A => 1)", false, 0}, {"P (A => 1, 2)", false, 11},
      {"P (1, 2, 3)", false, 34},      {"P (1)", false, 34},             {"P (1, C => 2)", false, 34},
      {"P (A => 1, A => 1)", false, 34}, {"P (Z => 1, B => 2)", false, 34}, {"P (1, 2) 5", false, 34},
      {"P (1, 2) ==", false, 34},      {"F (1, 2)", true, 34},           {"F (1, 2) 5", true, 0},
      {"F (1, 2) ==", true, 0},        {"F (1, 2) RAISE E", true, 0},    {"P (==, 2)", false, 34},
      {"P (1 <-> 3, ==)", false, 0},
  };
  for (const BindCase& c : cases) {
    AdaStubCall call = read_one(c.text);
    EXPECT_EQ(ada_stub_bind(call, formals, {}, c.function, false), c.status) << c.text;
  }
  AdaStubCall call = read_one("P (B => 2, A => 1)");
  ASSERT_EQ(ada_stub_bind(call, formals, {}, false, false), 0);
  EXPECT_EQ(call.values[0].formal, 1);
  EXPECT_EQ(call.values[0].out, "2");
  EXPECT_EQ(call.values[1].formal, 0);
  EXPECT_EQ(call.values[1].in_min, "1");
  // A function whose result is _NO takes no result part.
  call = read_one("F (1, 2) 5");
  EXPECT_EQ(ada_stub_bind(call, formals, {}, true, true), 34);
}

TEST(AdaStubBinding, InOutValuesArePairs)
{
  const std::vector<AdaStubFormal> in_out = {{"X", 2}};
  AdaStubCall call = read_one("P ((3, 4))");
  ASSERT_EQ(ada_stub_bind(call, in_out, {}, false, false), 0);
  EXPECT_EQ(call.values[0].in_min, "3");
  EXPECT_EQ(call.values[0].out, "4");
  call = read_one("P (3)");
  EXPECT_EQ(ada_stub_bind(call, in_out, {}, false, false), 34);
  // Only the input described: the output is left as it is.
  call = read_one("P ((IN => 3))");
  ASSERT_EQ(ada_stub_bind(call, in_out, {}, false, false), 0);
  EXPECT_TRUE(call.values[0].disable_out);
  // Globals follow the parameters in the formal numbering.
  call = read_one("P ((1, 2)) [(5, 6)]");
  ASSERT_EQ(ada_stub_bind(call, in_out, in_out, false, false), 0);
  EXPECT_EQ(call.globals[0].formal, 1);
}

TEST(AdaStubOperators, OperatorsHaveIdentifiers)
{
  EXPECT_EQ(ada_stub_operator_name("\"+\""), "plus");
  EXPECT_EQ(ada_stub_operator_name("\"and\""), "and");
  EXPECT_EQ(ada_stub_operator_name("\">=\""), "bigeq");
  EXPECT_EQ(ada_stub_operator_name("Read"), "");
}

}  // namespace
