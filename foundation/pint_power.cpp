// Powers of exact integers and decimal reals, and the decimal reader of
// the Ada literals.
#include "foundation/pint.h"

void pint_power(Pint& out, const Pint& base, int count) {
  Pint result;
  pint_from_int(result, 1);
  for (int i = 0; i < count; ++i) pint_mul(result, result, base);
  out = result;
}

void pint_power_by_text(Pint& out, const Pint& base, const Pint& exponent) {
  int count = 0;
  pint_to_int(count, exponent);
  pint_power(out, base, count);
}

void pfloat_from_decimal(Pfloat& out, std::string_view text) {
  std::size_t i = 0;
  auto is_digit = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '9'; };
  Pint whole;
  while (i < text.size() && text[i] != '.' && text[i] != 'e' && text[i] != 'E') {
    if (is_digit(i)) {
      pint_mul_int(whole, whole, 10);
      pint_add_int(whole, whole, text[i] - '0');
    }
    ++i;
  }
  Pfloat r;
  pfloat_from_pint(r, whole);
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (int k = 1; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
      if (!is_digit(i)) continue;
      Pfloat d;
      pfloat_from_pint(d, pint_const[text[i] - '0']);
      pfloat_add(r, r, pfloat_scale10(d, -k));
      ++k;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    long long e = 0;
    for (; i < text.size(); ++i)
      if (is_digit(i) && e < 1000000000) e = e * 10 + (text[i] - '0');
    pfloat_scale10(r, int(minus ? -e : e));
  }
  out = r;
}

void pfloat_power(Pfloat& out, const Pfloat& base, int count) {
  Pfloat result;
  pfloat_from_decimal(result, "1");
  for (int i = 0; i < count; ++i) pfloat_mul(result, result, base);
  out = result;
}

void pfloat_inverse_power(Pfloat& out, const Pfloat& base, const Pint& exponent) {
  Pint zero;
  if (pint_compare(exponent, zero) >= 0) {
    out = pfloat_zero;
    return;
  }
  Pint positive;
  pint_sub(positive, zero, exponent);
  int count = 0;
  pint_to_int(count, positive);
  Pfloat power, one;
  pfloat_power(power, base, count);
  pfloat_from_decimal(one, "1");
  pfloat_div(out, one, power);
}

void pfloat_power_by_text(Pfloat& out, const Pfloat& base, const Pint& exponent) {
  int count = 0;
  pint_to_int(count, exponent);
  if (count < 0) pfloat_inverse_power(out, base, exponent);
  else pfloat_power(out, base, count);
}
