// Exact arithmetic: the boundaries of the integer operations and the
// decimal reals (conversions, text forms, comparisons). The integer
// operations on random operands are checked against Math::BigInt by
// calc_pint_oracle.pl.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/messages.h"
#include "foundation/pint.h"

namespace {

Pint integer(const std::string& decimal) {
  Pint p;
  bool negative = decimal[0] == '-';
  for (char c : decimal.substr(negative ? 1 : 0)) {
    pint_mul_int(p, p, 10);
    pint_add_int(p, p, c - '0');
  }
  if (negative) pint_sub(p, pint_const[0], p);
  return p;
}

Pint power2(int n) {
  Pint one = pint_const[1], count, p;
  pint_from_int(count, n);
  pint_shift_left(p, one, count);
  return p;
}

std::string decimal(const Pint& p) {
  std::string text;
  pint_image(p, 1, 0, text);
  return text;
}

Pfloat real(const std::string& text) {
  Pfloat x;
  bool negative = text[0] == '-';
  pfloat_from_text(x, negative ? text.substr(1) : text);
  if (negative) pfloat_sub(x, pfloat_zero, x);
  return x;
}

Pfloat real_of_int(int n) {
  Pint p;
  Pfloat x;
  pint_from_int(p, n);
  pfloat_from_pint(x, p);
  return x;
}

std::string image(const Pfloat& x, int digits = 19) {
  std::string text;
  pfloat_image(x, text, digits);
  return text;
}

// Errors the statement reports through the message layer.
template <class F>
int errors_of(F f) {
  int before = err_get_error_count();
  f();
  return err_get_error_count() - before;
}

// 2^167 - 1, the complement of the pattern of -2^167.
const Pint max_pint = [] {
  Pint p;
  pint_not(p, power2(167));
  return p;
}();

TEST(Pint, OverflowIsReportedWheneverTheExactResultLeavesTheRange) {
  Pint r;
  // Top bytes 0x7F and 0x01.
  EXPECT_EQ(errors_of([&] { pint_add(r, max_pint, power2(160)); }), 1);
  // A top byte of 0 on one side used to let the sum wrap silently.
  EXPECT_EQ(errors_of([&] { pint_add(r, max_pint, pint_const[1]); }), 1);
  EXPECT_EQ(decimal(r), "-187072209578355573530071658587684226515959365500928");
  EXPECT_EQ(errors_of([&] { pint_add_int(r, max_pint, 1); }), 1);
  EXPECT_EQ(errors_of([&] { pint_mul_int(r, power2(160), 128); }), 1);
  EXPECT_EQ(errors_of([&] { pint_mul(r, power2(164), power2(164)); }), 1);
  EXPECT_EQ(decimal(r), "0");
  // -2^167 itself is in the range.
  EXPECT_EQ(errors_of([&] { pint_mul(r, power2(167), pint_const[1]); }), 0);
  EXPECT_EQ(errors_of([&] { pint_add_int(r, pint_const[0], -1); }), 0);
  Pint minus_one;
  pint_from_int(minus_one, -1);
  EXPECT_EQ(r, minus_one);
}

TEST(Pint, DivisionFloorsWhenTheSignsDifferAndKeepsTheRemainderPositive) {
  struct Case { const char *a, *b, *q, *r; };
  for (const Case& c : {Case{"7", "2", "3", "1"}, Case{"-7", "2", "-4", "1"},
                        Case{"7", "-2", "-4", "1"}, Case{"-7", "-2", "3", "1"},
                        Case{"-8", "2", "-4", "0"}}) {
    Pint q, r;
    pint_divmod(q, integer(c.a), integer(c.b), r);
    EXPECT_EQ(decimal(q) + " " + decimal(r), std::string(c.q) + " " + c.r) << c.a << "/" << c.b;
  }
  Pint q = pint_const[5], r = pint_const[5];
  EXPECT_EQ(errors_of([&] { pint_divmod(q, pint_const[7], pint_const[0], r); }), 1);
  EXPECT_EQ(decimal(q) + decimal(r), "00");
  // -2^167 / -1 is the one quotient out of range.
  EXPECT_EQ(errors_of([&] { pint_divmod(q, power2(167), integer("-1"), r); }), 1);
}

TEST(Pint, ConversionToIntCoversTheWholeIntRange) {
  int n = 5;
  EXPECT_EQ(errors_of([&] { pint_to_int(n, integer("2147483647")); }), 0);
  EXPECT_EQ(n, INT_MAX);
  EXPECT_EQ(errors_of([&] { pint_to_int(n, integer("-2147483648")); }), 0);
  EXPECT_EQ(n, INT_MIN);
  EXPECT_EQ(errors_of([&] { pint_to_int(n, integer("2147483648")); }), 1);
  EXPECT_EQ(n, 0);
}

TEST(Pint, ShiftsTakeTheCountModulo256AndKeepTheSign) {
  auto shift = [](void (*op)(Pint&, const Pint&, const Pint&), const Pint& a, int count) {
    Pint c, r;
    pint_from_int(c, count);
    op(r, a, c);
    return decimal(r);
  };
  EXPECT_EQ(shift(pint_shift_left, pint_const[1], 256), "1");
  EXPECT_EQ(shift(pint_shift_left, pint_const[1], -1), "0");
  EXPECT_EQ(shift(pint_shift_right, integer("-2"), 1), "-1");
  EXPECT_EQ(shift(pint_shift_right, power2(160), 16), decimal(power2(144)));
  // A negative value stays negative however far it is shifted.
  EXPECT_EQ(shift(pint_shift_right, integer("-65536"), 8), "-256");
  EXPECT_EQ(shift(pint_shift_right, integer("-5"), 200), "-1");
  EXPECT_EQ(shift(pint_shift_right, integer("5"), 200), "0");
}

TEST(Pint, BitFieldsFollowTheWidthGiven) {
  EXPECT_TRUE(pint_fits_signed(integer("-1"), 0));
  EXPECT_FALSE(pint_fits_signed(integer("128"), 7));
  EXPECT_TRUE(pint_fits_signed(integer("128"), 8));
  Pint a = integer("300");
  pint_truncate(a, 8);
  EXPECT_EQ(decimal(a), "44");
  a = integer("200");
  pint_sign_extend(a, 8);
  EXPECT_EQ(decimal(a), "-56");
}

TEST(Pint, ImagesInEveryFormatAndWidth) {
  struct Case { const char* value; int format, bits; const char* text; };
  const Case cases[] = {
      {"5", 0, 0, "0005H"},        {"255", 0, 0, "00FFH"},     {"-1", 0, 0, "0FFH"},
      {"-2", 0, 0, "0FFFEH"},      {"0", 0, 0, "00H"},         {"0", 1, 0, "0"},
      {"-42", 3, 8, "-42"},        {"5", 2, 0, "0000000000000101B"},
      {"-1", 0, 16, "0FFFFH"},     {"300", 0, 8, "2CH"},       {"171", 0, -8, "0ABH"},
      {"5", 2, 4, "00000101B"},
      {"5", 0, 168, "000000000000000000000000000000000000000005H"},
      {"-187072209578355573530071658587684226515959365500928", 1, 0,
       "-187072209578355573530071658587684226515959365500928"},
  };
  for (const Case& c : cases) {
    std::string text;
    pint_image(integer(c.value), c.format, c.bits, text);
    EXPECT_EQ(text, c.text) << c.value << " format " << c.format << " bits " << c.bits;
  }
  std::string text = "x";
  EXPECT_EQ(errors_of([&] { pint_image(pint_const[5], 0, 169, text); }), 1);
  EXPECT_EQ(text, "");
}

TEST(PintDeathTest, AnImpossibleRequestEndsTheRunWithAnInternalError) {
  std::string text;
  EXPECT_EXIT(pint_image(pint_const[5], 4, 0, text), testing::ExitedWithCode(9), "TRFSTRINT");
  Pint q;
  int r;
  EXPECT_EXIT(div_euclid_pint(q, pint_const[5], 256, r), testing::ExitedWithCode(9), "ERRINTFCT");
}

TEST(Pfloat, ScientificImagesCorrectTheBinaryFraction) {
  EXPECT_EQ(image(real_of_int(12)), "0.12E2");
  EXPECT_EQ(image(real("0.5")), "0.5");
  EXPECT_EQ(image(real_of_int(5)), "0.5E1");
  EXPECT_EQ(image(real_of_int(-250)), "-0.25E3");
  EXPECT_EQ(image(real("0.01")), "0.1E-1");
  EXPECT_EQ(image(pfloat_zero), "0.0");
  EXPECT_EQ(image(real("-0.99999999999999999999")), "-0.1E1");
  Pfloat third;
  pfloat_div(third, real_of_int(2), real_of_int(3));
  EXPECT_EQ(image(third, 3), "0.666");
  EXPECT_EQ(image(third, 0), "0.6666666666666666666");
  EXPECT_EQ(image(real("1.5e-1")), "0.15");
  EXPECT_EQ(image(real("12abc")), "0.12E2");
  EXPECT_EQ(image(real("")), "0.0");
}

TEST(Pfloat, ConversionToPintGivesTheFloor) {
  struct Case { Pfloat x; const char* floor; };
  Pfloat tenth_sum, twelve_by_product;
  pfloat_add(tenth_sum, real("0.1"), real("0.2"));
  pfloat_mul(tenth_sum, tenth_sum, real_of_int(10));
  pfloat_mul(twelve_by_product, real("1.2"), real_of_int(10));
  const Case cases[] = {
      // The digits of 12 and 999 read back as 11.99… and 998.99…
      {real_of_int(12), "12"},     {real_of_int(999), "999"},  {real_of_int(-12), "-12"},
      {real("259"), "259"},        {real("250"), "250"},        {real("2.5"), "2"},
      {real("-2.5"), "-3"},        {real("0.3"), "0"},          {real("-0.3"), "-1"},
      {real("0.99999999999999999999"), "0"},
      {real("0.9999999999999999999999999999999999999999999999999"), "1"},
      {tenth_sum, "3"},            {twelve_by_product, "12"},
      {real("9e47"), "900000000000000000000000000000000000000000000000"},
      {real_of_int(123456789), "123456789"},
  };
  for (const Case& c : cases) {
    Pint p;
    EXPECT_EQ(pfloat_to_pint(p, c.x), 1) << image(c.x);
    EXPECT_EQ(decimal(p), c.floor) << image(c.x);
  }
  Pint p = pint_const[3];
  EXPECT_EQ(pfloat_to_pint(p, real("1e48")), 0);
  EXPECT_EQ(decimal(p), "0");
}

TEST(Pfloat, ComparisonsAndArithmetic) {
  EXPECT_LT(pfloat_compare(real("-1E5"), real("-1E3")), 0);
  EXPECT_GT(pfloat_compare(pfloat_zero, real("-1")), 0);
  EXPECT_EQ(pfloat_compare(real("1.50"), real("1.5")), 0);
  Pfloat r;
  pfloat_sub(r, real("1.5"), real("1.5"));
  EXPECT_EQ(image(r), "0.0");
  pfloat_mul(r, real("-1.5"), real("4"));
  EXPECT_EQ(image(r), "-0.6E1");
  Pfloat unchanged = real("7");
  EXPECT_EQ(errors_of([&] { pfloat_div(unchanged, real("1"), pfloat_zero); }), 1);
  EXPECT_EQ(image(unchanged), "0.7E1");
  Pint truth;
  pfloat_logical_not(truth, pfloat_zero);
  EXPECT_EQ(decimal(truth), "1");
}

TEST(Pfloat, FixedImagesKeepEveryDigit) {
  struct Case { const char* value; int decimals; const char* text; };
  const Case cases[] = {
      {"2.5", 2, "2.50"},          {"1.2", 2, "1.20"},
      // Single precision would give 123456792.000.
      {"123456789.125", 3, "123456789.125"},
      {"0.005", 2, "0.01"},        {"9.996", 2, "10.00"},      {"-0.001", 2, "-0.00"},
      {"1.5", -6, "1.500000"},     {"1e20", 0, "100000000000000000000"},
      {"0", 1, "0.0"},             {"0.0001", 2, "0.00"},
  };
  for (const Case& c : cases) {
    std::string text;
    pfloat_image_fixed(real(c.value), text, c.decimals);
    EXPECT_EQ(text, c.text) << c.value << " with " << c.decimals;
  }
}

TEST(Pfloat, NumberTextsToInt) {
  struct Case { const char* text; int value, errors; };
  const Case cases[] = {
      {"1Fh", 31, 0},       {"ffH", 255, 0},         {"12 34", 12, 0},     {"12x", 12, 0},
      {"", 0, 0},           {"2147483647", INT_MAX, 0}, {"2147483648", 0, 1},
      {"FFFFFFFFH", -1, 0}, {"100000000H", 0, 1},
  };
  for (const Case& c : cases) {
    int value = -7;
    EXPECT_EQ(errors_of([&] { value = str_to_int_radix(c.text); }), c.errors) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace

namespace {

std::string real_text(const Pfloat& x) {
  std::string text;
  pfloat_image_fixed(x, text, 4);
  return text;
}

}  // namespace

TEST(Pint, PowersMultiplyTheBaseCountTimesAndZeroOrLessGivesOne) {
  Pint two, out, exponent;
  pint_from_int(two, 2);
  pint_power(out, two, 10);
  EXPECT_EQ(out, integer("1024"));
  pint_power(out, two, 0);
  EXPECT_EQ(out, integer("1"));
  pint_power(out, two, -3);
  EXPECT_EQ(out, integer("1"));
  pint_from_int(exponent, 100);
  pint_power_by_text(out, two, exponent);
  EXPECT_EQ(out, integer("1267650600228229401496703205376"));
}

TEST(Pint, DecimalReaderSkipsUnderscoresAndScalesByTheExponent) {
  Pfloat x;
  pfloat_from_decimal(x, "1_000.5e-1");
  EXPECT_EQ(real_text(x), "100.0500");
  pfloat_from_decimal(x, "15.5");
  EXPECT_EQ(real_text(x), "15.5000");
  pfloat_from_decimal(x, "1.0E3");
  EXPECT_EQ(real_text(x), "1000.0000");
}

TEST(Pint, RealPowersInvertANegativeExponent) {
  Pfloat base, out;
  Pint exponent;
  pfloat_from_decimal(base, "2");
  pint_from_int(exponent, -2);
  pfloat_power_by_text(out, base, exponent);
  EXPECT_EQ(real_text(out), "0.2500");
  pint_from_int(exponent, 3);
  pfloat_power_by_text(out, base, exponent);
  EXPECT_EQ(real_text(out), "8.0000");
  pfloat_inverse_power(out, base, exponent);
  EXPECT_EQ(real_text(out), "0.0000");
}
