// Values of #if operands and the diagnostics of bad ones.
#include "analysis/cxx/cxxglobals.h"
#include "analysis/cxx/pp_internal.h"
#include "analysis/cxx/tests/pp_fixture.h"

#include <cstdint>

namespace {

struct IfCase {
  const char* expression;
  intmax_t value;
  const char* codes;
  friend void PrintTo(const IfCase& c, std::ostream* os) { *os << c.expression; }
};

class IfValue : public PpTest, public ::testing::WithParamInterface<IfCase> {};

TEST_P(IfValue, IsComputedInTheRangeOfIntmax)
{
  start();
  EXPECT_EQ(cxxpp_eval_if(GetParam().expression), GetParam().value);
  EXPECT_EQ(codes(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, IfValue,
  ::testing::Values(
    IfCase{"1 + 2 * 3", 7, ""}, IfCase{"10 - 4 - 3", 3, ""}, IfCase{"1 ? 2 : 0 ? 3 : 4", 2, ""},
    IfCase{"(1, 0)", 0, ""}, IfCase{"-1 < 0", 1, ""}, IfCase{"-1 < 0u", 0, ""},
    IfCase{"0xFFFFFFFF > 0", 1, ""}, IfCase{"-1 >> 1", -1, ""}, IfCase{"0x80000000 >> 31", 1, ""},
    IfCase{"'\\377'", -1, ""}, IfCase{"'\\400'", 0, "NOFITBYTE"},
    IfCase{"'\\x1FF'", -1, "NOFITBYTE"}, IfCase{"'\\e' + '\\^?' + '\\^A'", 27 + 127 + 1, ""},
    IfCase{"09", 9, ""}, IfCase{"12ul", 12, ""}, IfCase{"FOO", 0, ""}, IfCase{" 0 ", 0, ""},
    IfCase{"1.0", 0, "EXPERRONE EXPERRONE"}, IfCase{"1x", 0, "EXPERRONE EXPERRONE"},
    IfCase{"1u2", 0, "EXPERRONE EXPERRONE"}, IfCase{"\"s\"", 0, "EXPERRONE EXPERRONE"},
    IfCase{"", 0, "EMPTYEXPR"}, IfCase{"(1", 0, "EXPERRONE"}, IfCase{"1 +", 0, "EXPERRONE"},
    IfCase{"1 2", 1, "ERRAFTEND"}, IfCase{"2 )", 2, "ERRAFTEND"}, IfCase{"sizeof", 0, "EXPERRONE"},
    // Wider than 32 bits, and the operations that have no value.
    IfCase{"0xFFFFFFFF + 1", 4294967296, ""}, IfCase{"1 << 40", intmax_t{1} << 40, ""},
    IfCase{"1 << 64", 0, ""}, IfCase{"-1 >> 64", -1, ""}, IfCase{"8 >> -1", 16, ""},
    IfCase{"9223372036854775807 + 1", INTMAX_MIN, ""},
    IfCase{"(-9223372036854775807 - 1) / -1", INTMAX_MIN, ""},
    IfCase{"(-9223372036854775807 - 1) % -1", 0, ""}, IfCase{"1 / 0", 0, "DIVISZERO"},
    IfCase{"1 % 0u", 0, "DIVISZERO"}, IfCase{"0 && 1 / 0", 0, "DIVISZERO"},
    IfCase{"18446744073709551615 / 2 > 0", 1, ""}));

TEST_F(PpTest, MultiCharacterConstantsAreNonZeroAndUnsigned)
{
  start();
  EXPECT_NE(cxxpp_eval_if("'ab'"), 0);
  EXPECT_EQ(cxxpp_eval_if("'\\0\\0' > 0"), 1);
  EXPECT_EQ(cxxpp_eval_if("'ab' > -1"), 0) << "compared unsigned";
}

TEST_F(PpTest, CharacterConstantsAreUnsignedWhenTheMacroSaysSo)
{
  EXPECT_EQ(text("#define __CHAR_UNSIGNED__\n#if '\\377' == 255\nyes\n#endif"), "yes");
}

TEST_F(PpTest, BadExpressionsQuoteAtMostTheirLast39Characters)
{
  start();
  cxxpp_eval_if((std::string(38, '1') + " + )").c_str());
  ASSERT_EQ(codes(), "EXPERRONE");
  EXPECT_EQ(recorded_diags()[0].argument, std::string(35, '1') + " + )") << "42 consumed";
  recorded_diags().clear();
  cxxpp_eval_if((std::string(36, '1') + " + )").c_str());
  EXPECT_EQ(recorded_diags()[0].argument, std::string(36, '1') + " + )") << "40 consumed";
}

TEST_F(PpTest, DeepNestingIsAnErrorNotAStackOverflow)
{
  start();
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(cxxpp_eval_if(deep.c_str()), 0);
  EXPECT_EQ(codes(), "EXPERRONE");
  recorded_diags().clear();
  const std::string fine = std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_EQ(cxxpp_eval_if(fine.c_str()), 1);
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, SizeofFollowsTheTargetModelAndItsPragmas)
{
  start();
  const CxxTargetModel saved = cxx_target;
  EXPECT_EQ(cxxpp_eval_if("sizeof(int) * 100 + sizeof(short) * 10 + sizeof(char)"), 421);
  EXPECT_EQ(cxxpp_eval_if("sizeof( int )"), 0);
  EXPECT_EQ(cxxpp_eval_if("sizeof(long)"), 4);
  EXPECT_EQ(cxxpp_eval_if("sizeof(long long)"), 8);
  const std::string int16 = "int 16", t24 = "(my_t) = 24", bad = "int x16";
  cxxpp_apply_sizeof_pragma(int16.data(), int16.data() + int16.size());
  cxxpp_apply_sizeof_pragma(t24.data(), t24.data() + t24.size());
  cxxpp_apply_sizeof_pragma(bad.data(), bad.data() + bad.size());
  EXPECT_EQ(cxxpp_eval_if("sizeof(int)"), 2);
  EXPECT_EQ(cxxpp_eval_if("sizeof(my_t)"), 3);
  const std::string ll = "long long 128";
  cxxpp_apply_sizeof_pragma(ll.data(), ll.data() + ll.size());
  EXPECT_EQ(cxxpp_eval_if("sizeof(long long)"), 16);
  const std::string unsigned_char = "char unsigned";
  cxxpp_apply_signof_pragma(unsigned_char.data(), unsigned_char.data() + unsigned_char.size());
  EXPECT_EQ(cxx_target.char_unsigned, 1);
  cxx_target = saved;
}

TEST_F(PpTest, TheSizeofPragmaLineReachesTheOutputForTheAnalyser)
{
  EXPECT_EQ(text("#pragma dravo sizeof int 16\n#pragma dravo si char 8\n#pragma once"),
            "#pragma dravo sizeof int 16\n#pragma dravo si char 8");
}

TEST_F(PpTest, DefinedAndTheOldSpellingsWork)
{
  EXPECT_EQ(text("#define X\n#if defined X && defined(X) && !defined Y && #machine(X)\nyes\n#endif\n"
                 "#if #lint(on)\nno\n#endif"),
            "yes");
  EXPECT_EQ(codes(), "");
}

TEST_F(PpTest, AMalformedDefinedCountsAsZero)
{
  EXPECT_EQ(text("#if defined\na\n#endif\n#if defined(X\nb\n#endif\n#if !defined(\nc\n#endif"), "c");
  EXPECT_EQ(codes(), "ERDEFINED ERDEFINED ERDEFINED");
}

TEST_F(PpTest, AnEmptyOperandCountsAsFalse)
{
  EXPECT_EQ(text("#define E\n#if E\na\n#else\nb\n#endif"), "b");
  ASSERT_EQ(codes(), "EMPTYEXPR");
  EXPECT_EQ(recorded_diags()[0].argument, "#if");
}

}  // namespace
