// Exact arithmetic of the script languages: 168-bit integers (Pint) and
// decimal reals with a 168-bit fixed-point mantissa (Pfloat).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A signed two's-complement integer of 168 bits. Byte 0 holds bits 160 to
// 167 (the sign is its bit 7); byte k (1 to 20) holds bits 8(k-1) to 8k-1.
struct Pint {
  std::array<std::uint8_t, 21> b{};
  bool operator==(const Pint&) const = default;
};

// A decimal real: (-1)^negative x (mantissa / 2^160) x 10^(exponent - 1).
// Normalised, the mantissa's top byte (its integer part) is 1 to 9.
struct Pfloat {
  std::int32_t negative = 0;
  Pint mantissa;
  std::int32_t exponent = 0;
};

// The Pint values 0 to 9.
extern const Pint pint_const[10];
// The Pfloat zero.
extern const Pfloat pfloat_zero;

// out = a + b; error OVERFLOW when the sum leaves the 168-bit range (the wrapped sum is kept).
void pint_add(Pint& out, const Pint& a, const Pint& b);
// out = a - b; error OVERFLOW as for pint_add.
void pint_sub(Pint& out, const Pint& a, const Pint& b);
// out = a + n; error OVERFLOW as for pint_add.
void pint_add_int(Pint& out, const Pint& a, int n);
// out = n sign-extended over 168 bits.
void pint_from_int(Pint& out, int n);
// out = a when it fits an int, else error OVERFLOW and 0.
void pint_to_int(int& out, const Pint& a);
// out = a x b; error OVERFLOW when the product leaves the range (wrapped product kept).
void pint_mul(Pint& out, const Pint& a, const Pint& b);
// out = a x n; error OVERFLOW as for pint_mul.
void pint_mul_int(Pint& out, const Pint& a, int n);
// Unsigned division of the 168-bit pattern of a by n (1 to 255); other divisors are an internal error.
void div_euclid_pint(Pint& quotient, const Pint& a, int n, int& remainder);
// Floor quotient when the signs differ (truncated when they agree) and |a - b x quotient|;
// error DIVBYZERO for b = 0 (both results 0).
void pint_divmod(Pint& quotient, const Pint& a, const Pint& b, Pint& remainder);
// -1, 0 or 1 as a <, =, > b.
int pint_compare(const Pint& a, const Pint& b);
// True when bits n to 167 of a all equal bit n (a fits a signed field of n + 1 bits).
bool pint_fits_signed(const Pint& a, int n);
// Bits n to 167 take the value of bit n - 1.
void pint_sign_extend(Pint& a, int n);
// Bits n to 167 are cleared (all bits when n <= 0).
void pint_truncate(Pint& a, int n);
// Bitwise complement.
void pint_not(Pint& out, const Pint& a);
// Bitwise and.
void pint_and(Pint& out, const Pint& a, const Pint& b);
// Bitwise or.
void pint_or(Pint& out, const Pint& a, const Pint& b);
// Bitwise exclusive or.
void pint_xor(Pint& out, const Pint& a, const Pint& b);
// Shift towards the top by the count's lowest byte; 0 when count < 0.
void pint_shift_left(Pint& out, const Pint& a, const Pint& count);
// Arithmetic shift towards bit 0 by the count's lowest byte; 0 when count < 0.
void pint_shift_right(Pint& out, const Pint& a, const Pint& count);
// out = 1 when a = 0, else 0.
void pint_logical_not(Pint& out, const Pint& a);
// out = 1 when x equals zero, else 0.
void pfloat_logical_not(Pint& out, const Pfloat& x);
// Text form of a in a display format (0 hexadecimal, 1/3/6 decimal, 2 binary) and field width.
void pint_image(const Pint& a, int format, int bits, std::string& text);

// Brings x to normal form.
void pfloat_normalize(Pfloat& x);
// out = the integer a as a decimal real.
void pfloat_from_pint(Pfloat& out, const Pint& a);
// Brings x and y to the larger of their exponents (the smaller loses low digits).
void pfloat_align(Pfloat& x, Pfloat& y);
// out = x + y.
void pfloat_add(Pfloat& out, const Pfloat& x, const Pfloat& y);
// out = x - y.
void pfloat_sub(Pfloat& out, const Pfloat& x, const Pfloat& y);
// out = x x y.
void pfloat_mul(Pfloat& out, const Pfloat& x, const Pfloat& y);
// out = x / y; error DIVBYZERO for y = 0 (out unchanged).
void pfloat_div(Pfloat& out, const Pfloat& x, const Pfloat& y);
// x = x x 10^n; zero stays zero; returns x.
Pfloat& pfloat_scale10(Pfloat& x, int n);
// out = floor(x); returns 1, or 0 with out = 0 when the exponent of x is over 48.
int pfloat_to_pint(Pint& out, const Pfloat& x);
// Negative, zero or positive as x <, =, > y.
int pfloat_compare(const Pfloat& x, const Pfloat& y);
// Scientific text: sign, "0.", at most `digits` digits (1 to 19), "E" and the exponent.
void pfloat_image(const Pfloat& x, std::string& text, int digits);
// Fixed-point text with |decimals| decimals.
void pfloat_image_fixed(const Pfloat& x, std::string& text, int decimals);
// int value of a decimal or "H"-suffixed hexadecimal number text; error OVERFLOW and 0 beyond 32 bits.
int str_to_int_radix(std::string_view text);
// Decimal real read from digits, an optional fraction after "." and an optional exponent.
void pfloat_from_text(Pfloat& out, std::string_view text);

// out = base ^ count by repeated pint_mul (1 for count <= 0).
void pint_power(Pint& out, const Pint& base, int count);
// pint_power with the exponent converted by pint_to_int.
void pint_power_by_text(Pint& out, const Pint& base, const Pint& exponent);
// Decimal real of "<digits>[.<digits>][E|e[+|-]<digits>]"; other characters
// before the point or the exponent (such as underscores) are skipped.
void pfloat_from_decimal(Pfloat& out, std::string_view text);
// out = base ^ count by repeated pfloat_mul (1 for count <= 0).
void pfloat_power(Pfloat& out, const Pfloat& base, int count);
// 1 / base ^ -exponent for a negative exponent, else zero.
void pfloat_inverse_power(Pfloat& out, const Pfloat& base, const Pint& exponent);
// base ^ exponent: the inverse power for a negative exponent.
void pfloat_power_by_text(Pfloat& out, const Pfloat& base, const Pint& exponent);
