// Exact 168-bit integer and decimal real arithmetic. Values are computed in
// 64-bit limbs wide enough that every true result is known, so overflow is
// judged on the exact result and the wrapped 168-bit pattern is stored.
#include "foundation/pint.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "foundation/files_messages.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation pint 1.0";

constexpr int kTop = 0;        // byte index of bits 160 to 167
constexpr int kLowBytes = 20;  // bytes 1 to 20

// A 192-bit two's-complement number in three limbs, least significant first.
using W = std::array<std::uint64_t, 3>;
using u128 = unsigned __int128;

W load_unsigned(const Pint& p) {
  W w{};
  for (int k = 0; k < kLowBytes; ++k)
    w[(8 * k) / 64] |= std::uint64_t(p.b[1 + k]) << ((8 * k) % 64);
  w[2] |= std::uint64_t(p.b[kTop]) << 32;
  return w;
}

// The Pint read as a signed number, sign-extended over the 192 bits.
W load(const Pint& p) {
  W w = load_unsigned(p);
  if (p.b[kTop] & 0x80) w[2] |= 0xFFFFFF0000000000ULL;
  return w;
}

// The low 168 bits of w as a Pint.
Pint store(const W& w) {
  Pint p;
  for (int k = 0; k < kLowBytes; ++k)
    p.b[1 + k] = std::uint8_t(w[(8 * k) / 64] >> ((8 * k) % 64));
  p.b[kTop] = std::uint8_t(w[2] >> 32);
  return p;
}

W from_u64(std::uint64_t v) { return W{v, 0, 0}; }

W from_i64(std::int64_t v) {
  std::uint64_t fill = v < 0 ? ~0ULL : 0;
  return W{std::uint64_t(v), fill, fill};
}

bool is_negative(const W& w) { return w[2] >> 63; }
bool is_zero(const W& w) { return (w[0] | w[1] | w[2]) == 0; }

// True when w, read as a signed 192-bit number, lies in the 168-bit range.
bool fits168(const W& w) {
  std::uint64_t above = w[2] >> 39;  // bits 167 to 191
  return above == 0 || above == 0x1FFFFFF;
}

W add(const W& a, const W& b) {
  W r{};
  u128 c = 0;
  for (int i = 0; i < 3; ++i) {
    c += u128(a[i]) + b[i];
    r[i] = std::uint64_t(c);
    c >>= 64;
  }
  return r;
}

W bit_not(const W& a) { return W{~a[0], ~a[1], ~a[2]}; }
W neg(const W& a) { return add(bit_not(a), from_u64(1)); }
W sub(const W& a, const W& b) { return add(a, neg(b)); }
W abs_w(const W& a) { return is_negative(a) ? neg(a) : a; }

// Unsigned comparison.
int ucmp(const W& a, const W& b) {
  for (int i = 2; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Signed comparison.
int scmp(const W& a, const W& b) {
  bool na = is_negative(a), nb = is_negative(b);
  if (na != nb) return na ? -1 : 1;
  return ucmp(a, b);
}

// Unsigned multiplication by a small factor; returns the limb carried out.
std::uint64_t mul_small(W& a, std::uint64_t m) {
  u128 c = 0;
  for (int i = 0; i < 3; ++i) {
    c += u128(a[i]) * m;
    a[i] = std::uint64_t(c);
    c >>= 64;
  }
  return std::uint64_t(c);
}

// Unsigned division by a small divisor; returns the remainder.
unsigned div_small(W& a, unsigned d) {
  u128 rem = 0;
  for (int i = 2; i >= 0; --i) {
    u128 cur = (rem << 64) | a[i];
    a[i] = std::uint64_t(cur / d);
    rem = cur % d;
  }
  return unsigned(rem);
}

// Full unsigned product of two 192-bit numbers (six limbs).
std::array<std::uint64_t, 6> mul_full(const W& a, const W& b) {
  std::array<std::uint64_t, 6> r{};
  for (int i = 0; i < 3; ++i) {
    u128 c = 0;
    for (int j = 0; j < 3; ++j) {
      c += u128(a[i]) * b[j] + r[i + j];
      r[i + j] = std::uint64_t(c);
      c >>= 64;
    }
    r[i + 3] = std::uint64_t(c);
  }
  return r;
}

W shl(const W& a, int n) {
  if (n >= 192) return W{};
  W r{};
  int limbs = n / 64, bits = n % 64;
  for (int i = 2; i >= limbs; --i) {
    std::uint64_t v = a[i - limbs] << bits;
    if (bits && i - limbs - 1 >= 0) v |= a[i - limbs - 1] >> (64 - bits);
    r[i] = v;
  }
  return r;
}

// Arithmetic shift right of the signed 192-bit number.
W sar(const W& a, int n) {
  std::uint64_t fill = is_negative(a) ? ~0ULL : 0;
  if (n >= 192) return W{fill, fill, fill};
  W r{fill, fill, fill};
  int limbs = n / 64, bits = n % 64;
  for (int i = 0; i + limbs < 3; ++i) {
    std::uint64_t v = a[i + limbs] >> bits;
    std::uint64_t next = i + limbs + 1 < 3 ? a[i + limbs + 1] : fill;
    if (bits) v |= next << (64 - bits);
    r[i] = v;
  }
  return r;
}

// Unsigned long division of 192-bit numbers; d is not zero.
void udivmod(const W& n, const W& d, W& q, W& r) {
  q = W{};
  r = W{};
  for (int bit = 191; bit >= 0; --bit) {
    r = shl(r, 1);
    r[0] |= (n[bit / 64] >> (bit % 64)) & 1;
    if (ucmp(r, d) >= 0) {
      r = sub(r, d);
      q[bit / 64] |= 1ULL << (bit % 64);
    }
  }
}

void report_overflow() { err_error_text("OVERFLOW", ""); }

// Stores w, reporting OVERFLOW when it leaves the 168-bit range.
void store_checked(Pint& out, const W& w) {
  if (!fits168(w)) report_overflow();
  out = store(w);
}

// Product of two signed values: stores the wrapped result, reports overflow.
void multiply(Pint& out, const W& a, const W& b) {
  bool negative = is_negative(a) != is_negative(b);
  auto p = mul_full(abs_w(a), abs_w(b));
  W low{p[0], p[1], p[2]};
  bool high = (p[3] | p[4] | p[5]) != 0;
  // The magnitude may reach 2^167 only for a negative product.
  W limit = shl(from_u64(1), 167);
  int c = ucmp(low, limit);
  if (high || c > 0 || (c == 0 && !negative)) report_overflow();
  out = store(negative ? neg(low) : low);
}

std::uint8_t top(const Pint& p) { return p.b[kTop]; }
int top_signed(const Pint& p) { return std::int8_t(p.b[kTop]); }

// Mantissa helpers of the reals: plain 168-bit arithmetic, never reported.
Pint m_add(const Pint& a, const Pint& b) { return store(add(load(a), load(b))); }
Pint m_sub(const Pint& a, const Pint& b) { return store(sub(load(a), load(b))); }
bool m_negative(const Pint& a) { return top(a) & 0x80; }
bool m_zero(const Pint& a) { return is_zero(load_unsigned(a)); }

Pint m_mul10(const Pint& a) {
  W w = load(a);
  mul_small(w, 10);
  return store(w);
}

Pint m_div10(const Pint& a, unsigned& rem) {
  W w = load_unsigned(a);
  rem = div_small(w, 10);
  return store(w);
}

bool is_zero_real(const Pfloat& x) { return top(x.mantissa) == 0; }

// Exponent arithmetic saturates far beyond any meaningful real.
std::int32_t exp_add(std::int64_t a, std::int64_t b) {
  std::int64_t s = a + b;
  return std::int32_t(std::clamp<std::int64_t>(s, -1000000000, 1000000000));
}

// Decimal digits of a magnitude, most significant first.
std::string decimal_digits(W mag) {
  if (is_zero(mag)) return "0";
  std::string digits;
  while (!is_zero(mag)) digits += char('0' + div_small(mag, 10));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// Hexadecimal or binary digits of one byte.
void append_byte(std::string& text, std::uint8_t byte, bool hex) {
  static const char hexdigits[] = "0123456789ABCDEF";
  if (hex) {
    text += hexdigits[byte >> 4];
    text += hexdigits[byte & 15];
  } else {
    for (int bit = 7; bit >= 0; --bit) text += (byte >> bit) & 1 ? '1' : '0';
  }
}

// Digits of a normalised non-zero real as pfloat_image writes them (before the
// exponent), with the exponent possibly raised by the clean-up of a run of 9s.
std::string real_digits(const Pfloat& x, int digits, std::int32_t& exponent) {
  std::string d;
  Pint m = x.mantissa;
  exponent = x.exponent;
  do {
    d += char('0' + top(m));
    m.b[kTop] = 0;
    m = m_mul10(m);
  } while (!m_zero(m) && int(d.size()) < digits);
  if (int(d.size()) < digits || d.size() < 2) return d;
  char last = d.back(), before = d[d.size() - 2];
  if (last >= '7' && before == '9') {
    d.pop_back();
    while (!d.empty() && d.back() == '9') d.pop_back();
    if (d.empty()) {
      d.assign(1, '1');
      exponent = exp_add(exponent, 1);
    } else {
      d.back() += 1;
    }
  } else if (last <= '3' && before == '0') {
    d.pop_back();
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (d.empty()) d.assign(1, '0');
  }
  return d;
}
}  // namespace

namespace {
// A small non-negative constant, built at compile time so that other
// translation units can use the constants during their own initialisation.
constexpr Pint small_pint(std::uint8_t v) {
  Pint p;
  p.b[1] = v;
  return p;
}
}  // namespace

constinit const Pint pint_const[10] = {small_pint(0), small_pint(1), small_pint(2), small_pint(3),
                                       small_pint(4), small_pint(5), small_pint(6), small_pint(7),
                                       small_pint(8), small_pint(9)};
constinit const Pfloat pfloat_zero{};

void pint_add(Pint& out, const Pint& a, const Pint& b) { store_checked(out, add(load(a), load(b))); }

void pint_sub(Pint& out, const Pint& a, const Pint& b) { store_checked(out, sub(load(a), load(b))); }

void pint_add_int(Pint& out, const Pint& a, int n) { store_checked(out, add(load(a), from_i64(n))); }

void pint_from_int(Pint& out, int n) { out = store(from_i64(n)); }

void pint_to_int(int& out, const Pint& a) {
  W w = load(a);
  if (scmp(w, from_i64(INT_MIN)) < 0 || scmp(w, from_i64(INT_MAX)) > 0) {
    report_overflow();
    out = 0;
    return;
  }
  out = int(std::int64_t(w[0]));
}

void pint_mul(Pint& out, const Pint& a, const Pint& b) { multiply(out, load(a), load(b)); }

void pint_mul_int(Pint& out, const Pint& a, int n) { multiply(out, load(a), from_i64(n)); }

void div_euclid_pint(Pint& quotient, const Pint& a, int n, int& remainder) {
  remainder = 0;
  if (n < 1 || n > 255) err_internal_text("ERRINTFCT", "gfmath div_euclid_pint");
  W w = load_unsigned(a);
  remainder = int(div_small(w, unsigned(n)));
  quotient = store(w);
}

void pint_divmod(Pint& quotient, const Pint& a, const Pint& b, Pint& remainder) {
  W wa = load(a), wb = load(b);
  quotient = Pint{};
  remainder = Pint{};
  if (is_zero(wb)) {
    err_error_text("DIVBYZERO", "");
    return;
  }
  bool differ = is_negative(wa) != is_negative(wb);
  W q, r;
  udivmod(abs_w(wa), abs_w(wb), q, r);
  if (differ && !is_zero(r)) {
    r = sub(abs_w(wb), r);
    q = add(q, from_u64(1));
  }
  if (differ) q = neg(q);
  // Only -2^167 / -1 leaves the range.
  store_checked(quotient, q);
  remainder = store(r);
}

int pint_compare(const Pint& a, const Pint& b) { return scmp(load(a), load(b)); }

bool pint_fits_signed(const Pint& a, int n) {
  n = std::clamp(n, 0, 167);
  W rest = sar(load(a), n);
  return is_zero(rest) || is_zero(bit_not(rest));
}

void pint_sign_extend(Pint& a, int n) {
  if (n < 1 || n >= 168) return;
  W w = shl(load(a), 192 - n);
  a = store(sar(w, 192 - n));
}

void pint_truncate(Pint& a, int n) {
  if (n >= 168) return;
  W w = load_unsigned(a);
  if (n <= 0) w = W{};
  W mask = sub(shl(from_u64(1), std::max(n, 0)), from_u64(1));
  for (int i = 0; i < 3; ++i) w[i] &= mask[i];
  a = store(w);
}

void pint_not(Pint& out, const Pint& a) {
  for (int k = 0; k < 21; ++k) out.b[k] = std::uint8_t(~a.b[k]);
}

void pint_and(Pint& out, const Pint& a, const Pint& b) {
  for (int k = 0; k < 21; ++k) out.b[k] = a.b[k] & b.b[k];
}

void pint_or(Pint& out, const Pint& a, const Pint& b) {
  for (int k = 0; k < 21; ++k) out.b[k] = a.b[k] | b.b[k];
}

void pint_xor(Pint& out, const Pint& a, const Pint& b) {
  for (int k = 0; k < 21; ++k) out.b[k] = a.b[k] ^ b.b[k];
}

void pint_shift_left(Pint& out, const Pint& a, const Pint& count) {
  if (m_negative(count)) {
    out = Pint{};
    return;
  }
  out = store(shl(load(a), count.b[1]));
}

void pint_shift_right(Pint& out, const Pint& a, const Pint& count) {
  if (m_negative(count)) {
    out = Pint{};
    return;
  }
  out = store(sar(load(a), count.b[1]));
}

void pint_logical_not(Pint& out, const Pint& a) { out = pint_const[m_zero(a) ? 1 : 0]; }

void pfloat_logical_not(Pint& out, const Pfloat& x) {
  out = pint_const[pfloat_compare(x, pfloat_zero) == 0 ? 1 : 0];
}

void pint_image(const Pint& a, int format, int bits, std::string& text) {
  text.clear();
  if (format == 1 || format == 3 || format == 6) {
    W w = load(a);
    if (is_negative(w)) text += '-';
    text += decimal_digits(abs_w(w));
    return;
  }
  if (format != 0 && format != 2) err_internal_text("TRFSTRINT", "gfmath pint_image");
  bool hex = format == 0;
  int magnitude = bits < 0 ? -bits : bits;
  int nb = (magnitude + 7) / 8;
  if (nb >= 22) {
    report_overflow();
    return;
  }
  if (nb == 0 || nb == 21) {
    append_byte(text, a.b[kTop], hex);
    int k = kLowBytes;
    if (bits == 0 && (a.b[kTop] == 0x00 || a.b[kTop] == 0xFF))
      while (k >= 1 && a.b[k] == a.b[kTop]) --k;
    for (; k >= 1; --k) append_byte(text, a.b[k], hex);
  } else {
    for (int k = nb; k >= 1; --k) append_byte(text, a.b[k], hex);
  }
  if (hex) {
    // A hexadecimal text starts with a digit.
    if (text[0] >= 'A') text = std::string(1, '0').append(text);
    text += 'H';
  } else {
    text += 'B';
  }
}

void pfloat_normalize(Pfloat& x) {
  if (m_zero(x.mantissa)) {
    x.negative = 0;
    x.exponent = 0;
    return;
  }
  if (m_negative(x.mantissa)) {
    x.mantissa = store(neg(load(x.mantissa)));
    x.negative = x.negative ? 0 : 1;
  }
  unsigned rem;
  while (top_signed(x.mantissa) >= 10) {
    x.mantissa = m_div10(x.mantissa, rem);
    x.exponent = exp_add(x.exponent, 1);
  }
  while (top(x.mantissa) == 0) {
    x.mantissa = m_mul10(x.mantissa);
    x.exponent = exp_add(x.exponent, -1);
  }
}

void pfloat_from_pint(Pfloat& out, const Pint& a) {
  W w = load(a);
  Pfloat r;
  r.negative = is_negative(w) ? 1 : 0;
  W mag = abs_w(w);
  while (!is_zero(mag)) {
    unsigned rem;
    r.mantissa = m_div10(r.mantissa, rem);
    if (rem >= 5) r.mantissa = m_add(r.mantissa, pint_const[1]);
    r.mantissa.b[kTop] = std::uint8_t(div_small(mag, 10));
    r.exponent = exp_add(r.exponent, 1);
  }
  pfloat_normalize(r);
  out = r;
}

void pfloat_align(Pfloat& x, Pfloat& y) {
  unsigned rem;
  while (x.exponent < y.exponent) {
    if (m_zero(x.mantissa)) {
      x.exponent = y.exponent;
      break;
    }
    x.mantissa = m_div10(x.mantissa, rem);
    x.exponent += 1;
  }
  while (y.exponent < x.exponent) {
    if (m_zero(y.mantissa)) {
      y.exponent = x.exponent;
      break;
    }
    y.mantissa = m_div10(y.mantissa, rem);
    y.exponent += 1;
  }
}

void pfloat_add(Pfloat& out, const Pfloat& x, const Pfloat& y) {
  if (is_zero_real(x)) {
    out = y;
    return;
  }
  if (is_zero_real(y)) {
    out = x;
    return;
  }
  Pfloat a = x, b = y, r;
  pfloat_align(a, b);
  r.exponent = a.exponent;
  bool na = a.negative != 0, nb = b.negative != 0;
  if (na == nb) {
    r.mantissa = m_add(a.mantissa, b.mantissa);
    r.negative = a.negative;
  } else if (na) {
    r.mantissa = m_sub(b.mantissa, a.mantissa);
    r.negative = b.negative;
  } else {
    r.mantissa = m_sub(a.mantissa, b.mantissa);
    r.negative = a.negative;
  }
  pfloat_normalize(r);
  out = r;
}

void pfloat_sub(Pfloat& out, const Pfloat& x, const Pfloat& y) {
  if (is_zero_real(y)) {
    out = x;
    return;
  }
  Pfloat flipped = y;
  flipped.negative = y.negative ? 0 : 1;
  pfloat_add(out, x, flipped);
}

void pfloat_mul(Pfloat& out, const Pfloat& x, const Pfloat& y) {
  if (is_zero_real(x) || is_zero_real(y)) {
    out = pfloat_zero;
    return;
  }
  auto p = mul_full(load_unsigned(x.mantissa), load_unsigned(y.mantissa));
  // The product keeps 160 fraction bits: bits 160 to 351 of the full product.
  W shifted{};
  for (int i = 0; i < 3; ++i) shifted[i] = (p[i + 2] >> 32) | (p[i + 3] << 32);
  Pfloat r;
  r.mantissa = store(shifted);
  r.exponent = exp_add(std::int64_t(x.exponent) + y.exponent, -1);
  r.negative = (x.negative != 0) != (y.negative != 0) ? 1 : 0;
  pfloat_normalize(r);
  out = r;
}

void pfloat_div(Pfloat& out, const Pfloat& x, const Pfloat& y) {
  if (is_zero_real(y)) {
    err_error_text("DIVBYZERO", "");
    return;
  }
  if (is_zero_real(x)) {
    out = pfloat_zero;
    return;
  }
  W r = load_unsigned(x.mantissa), d = load_unsigned(y.mantissa), q{};
  int adjust = 0;
  while (ucmp(r, d) >= 0) {
    adjust = 1;
    r = sub(r, d);
    q = add(q, from_u64(1));
  }
  while (top(store(q)) == 0) {
    mul_small(r, 10);
    mul_small(q, 10);
    while (ucmp(r, d) >= 0) {
      r = sub(r, d);
      q = add(q, from_u64(1));
    }
  }
  Pfloat result;
  pfloat_from_pint(result, store(q));
  result.exponent = exp_add(std::int64_t(x.exponent) - y.exponent, adjust);
  result.negative = (x.negative != 0) != (y.negative != 0) ? 1 : 0;
  out = result;
}

Pfloat& pfloat_scale10(Pfloat& x, int n) {
  if (!is_zero_real(x)) x.exponent = exp_add(x.exponent, n);
  return x;
}

int pfloat_to_pint(Pint& out, const Pfloat& x) {
  out = Pint{};
  if (x.exponent > 48) return 0;
  Pfloat c = x;
  pfloat_normalize(c);
  if (is_zero_real(c)) return 1;
  bool negative = c.negative != 0;
  W mag{};
  if (c.exponent <= 0) {
    // Below one: the floor is 0, or -1 for a negative value that is not
    // negligibly small; a positive value a few units of the last binary
    // place short of 1 counts as 1, as it does for larger integers below.
    W ten = shl(from_u64(10), 160);
    if (negative ? c.exponent > -48
                 : c.exponent == 0 && ucmp(sub(ten, load_unsigned(c.mantissa)), from_u64(4096)) <= 0)
      mag = from_u64(1);
  } else {
    // The mantissa's binary fraction holds decimal values slightly short
    // (12 reads back as 11.99...), and arithmetic truncates further: a value
    // within `tolerance` of the next integer counts as that integer. The
    // tolerance grows with the digits taken but stays below 1/16 of a unit.
    W m = load_unsigned(c.mantissa);
    W tolerance = from_u64(4096);
    const W cap = shl(from_u64(1), 156);
    for (int i = 1; i <= c.exponent; ++i) {
      mul_small(mag, 10);
      mag = add(mag, from_u64(m[2] >> 32));
      m[2] &= 0xFFFFFFFFULL;
      if (i < c.exponent) {
        mul_small(m, 10);
        mul_small(tolerance, 10);
        if (ucmp(tolerance, cap) > 0) tolerance = cap;
      }
    }
    const W unit = shl(from_u64(1), 160);
    if (negative ? ucmp(m, tolerance) > 0 : ucmp(sub(unit, m), tolerance) <= 0)
      mag = add(mag, from_u64(1));
  }
  out = store(negative ? neg(mag) : mag);
  return 1;
}

int pfloat_compare(const Pfloat& x, const Pfloat& y) {
  Pfloat a = x, b = y;
  pfloat_normalize(a);
  pfloat_normalize(b);
  bool az = is_zero_real(a), bz = is_zero_real(b);
  bool an = a.negative != 0, bn = b.negative != 0;
  if (az) return bz ? 0 : (bn ? 1 : -1);
  if (bz) return an ? -1 : 1;
  if (an && !bn) return -1;
  if (!an && bn) return 1;
  int sign = an ? -1 : 1;
  if (a.exponent == b.exponent) return sign * pint_compare(a.mantissa, b.mantissa);
  return a.exponent > b.exponent ? sign : -sign;
}

void pfloat_image(const Pfloat& x, std::string& text, int digits) {
  if (digits < 1 || digits > 19) digits = 19;
  if (is_zero_real(x)) {
    text = "0.0";
    return;
  }
  std::int32_t exponent;
  std::string d = real_digits(x, digits, exponent);
  text.clear();
  if (x.negative) text += '-';
  text += "0.";
  text += d;
  if (exponent != 0) text += 'E' + std::to_string(exponent);
}

void pfloat_image_fixed(const Pfloat& x, std::string& text, int decimals) {
  if (decimals < 0) decimals = -decimals;
  // The 19 significant digits of the scientific form, placed around the
  // point and rounded half away from zero at the last decimal.
  std::string whole = "0", fraction;
  if (!is_zero_real(x)) {
    std::int32_t exponent;
    std::string d = real_digits(x, 19, exponent);
    // Beyond a few thousand digits the fixed form is no longer readable.
    if (exponent > 4096) {
      pfloat_image(x, text, 19);
      return;
    }
    if (exponent > 0) {
      if (std::int64_t(d.size()) < exponent) d.append(std::size_t(exponent) - d.size(), '0');
      whole = d.substr(0, std::size_t(exponent));
      fraction = d.substr(std::size_t(exponent));
    } else if (-std::int64_t(exponent) <= decimals) {
      fraction = std::string(std::size_t(-exponent), '0') + d;
    }
  }
  bool round_up = int(fraction.size()) > decimals && fraction[std::size_t(decimals)] >= '5';
  fraction.resize(std::size_t(decimals), '0');
  if (round_up) {
    std::string digits = whole + fraction;
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[std::size_t(i)] == '9') digits[std::size_t(i--)] = '0';
    if (i < 0)
      digits.insert(digits.begin(), '1');
    else
      digits[std::size_t(i)] += 1;
    whole = digits.substr(0, digits.size() - fraction.size());
    fraction = digits.substr(digits.size() - fraction.size());
  }
  text.clear();
  if (x.negative && !is_zero_real(x)) text += '-';
  text += whole;
  if (decimals > 0) text += '.' + fraction;
}

int str_to_int_radix(std::string_view text) {
  std::size_t cut = text.find_first_of(" \t");
  if (cut != std::string_view::npos) text = text.substr(0, cut);
  bool hex = !text.empty() && (text.back() == 'H' || text.back() == 'h');
  if (hex) text.remove_suffix(1);
  const std::uint64_t limit = hex ? 0xFFFFFFFFULL : std::uint64_t(INT_MAX);
  std::uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      break;
    value = value * (hex ? 16 : 10) + std::uint64_t(digit);
    if (value > limit) {
      report_overflow();
      return 0;
    }
  }
  // A hexadecimal text gives the 32-bit pattern, so FFFFFFFFH is -1.
  return int(std::uint32_t(value));
}

void pfloat_from_text(Pfloat& out, std::string_view text) {
  std::size_t i = 0;
  auto digit_at = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  Pint whole;
  while (digit_at(i)) {
    pint_mul_int(whole, whole, 10);
    pint_add_int(whole, whole, text[i] - '0');
    ++i;
  }
  Pfloat r;
  pfloat_from_pint(r, whole);
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (int k = 1; digit_at(i); ++k, ++i) {
      Pfloat d;
      pfloat_from_pint(d, pint_const[text[i] - '0']);
      pfloat_add(r, r, pfloat_scale10(d, -k));
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    std::int64_t e = 0;
    while (digit_at(i)) e = std::min<std::int64_t>(e * 10 + (text[i++] - '0'), 1000000000);
    pfloat_scale10(r, int(minus ? -e : e));
  }
  out = r;
}
