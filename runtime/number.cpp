// Numbers as text: STR$, VAL, CINT and CLNG.
#include "runtime/number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/errors.h"

namespace runtime {

namespace {

// Converts between numbers and their BASIC text. `scan` does the reading for both `val` and
// `numeral_length`, so value and length always describe the same numeral; numerals starting with
// "&" go on to `scan_radix`. `single_text` builds its result from one seven-digit conversion, and
// `cint` and `clng` round and then check the range.
bool ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// `length` counts source characters, with blanks inside the numeral but not those after it: "1 2 "
// gives value 12 and length 3.
struct Scan {
  double value = 0;
  size_t length = 0;
};

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than either base, so the single test against `base` also stops at characters that are
  // no digits.
  return 99;
}

// "&H1F", "&O17", "&17": an INTEGER for up to 16 bits, a LONG for up to 32.
Scan scan_radix(std::string_view t, size_t i) {
  Scan s;
  int base = 8;
  ++i;  // the "&"
  s.length = i;
  while (i < t.size() && ignored(t[i])) ++i;
  if (i < t.size() && (t[i] == 'H' || t[i] == 'h')) {
    base = 16;
    s.length = ++i;
  } else if (i < t.size() && (t[i] == 'O' || t[i] == 'o')) {
    s.length = ++i;
  }
  uint64_t v = 0;
  int bits = 0;
  for (;;) {
    while (i < t.size() && ignored(t[i])) ++i;
    if (i >= t.size() || digit_value(t[i]) >= base) break;
    // Cannot overflow: `v` is at most 0xFFFFFFFF here, and 16 times that fits 64 bits.
    v = v * uint64_t(base) + uint64_t(digit_value(t[i]));
    if (v > 0xFFFFFFFFull) {
      // Infinity is outside the range of `cint` and `clng`, so both report "Overflow" for it.
      s.value = HUGE_VAL;  // beyond a LONG
      s.length = i + 1;
      while (s.length < t.size() && digit_value(t[s.length]) < base) ++s.length;
      return s;
    }
    s.length = ++i;
    // The width follows the value, not the number of digits typed: &HFFFF is a 16-bit -1, while
    // &H10000 is 65536.
    bits = v > 0xFFFF ? 32 : 16;
  }
  if (bits == 16) s.value = double(int16_t(uint16_t(v)));
  else s.value = double(int32_t(uint32_t(v)));
  return s;
}

Scan scan(std::string_view t) {
  size_t i = 0;
  auto skip = [&] {
    while (i < t.size() && ignored(t[i])) ++i;
  };
  skip();
  if (i < t.size() && t[i] == '&') return scan_radix(t, i);
  Scan s;
  std::string numeral;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    numeral += t[i];
    s.length = ++i;
  }
  bool dot = false, digits = false;
  for (;;) {
    skip();
    if (i >= t.size()) break;
    if (digit(t[i])) {
      digits = true;
    } else if (t[i] == '.' && !dot) {
      // A second dot ends the numeral: "1.2.3" reads as 1.2 with length 3.
      dot = true;
    } else {
      break;
    }
    numeral += t[i];
    s.length = ++i;
  }
  if (!digits) return Scan{0, s.length};
  skip();
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    // "D" exponents become "e" as well, the form `strtod` reads.
    std::string exponent = "e";
    size_t j = i + 1;
    size_t len = j;
    while (j < t.size() && ignored(t[j])) ++j;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
      exponent += t[j];
      len = ++j;
    }
    for (;;) {
      while (j < t.size() && ignored(t[j])) ++j;
      if (j >= t.size() || !digit(t[j])) break;
      if (exponent.size() < 8) exponent += t[j];  // beyond that it only overflows
      else exponent += '9';
      len = ++j;
    }
    // An exponent without digits counts as 0, so "1E" is 1 with length 2.
    if (exponent.back() == 'e' || exponent.back() == '+' || exponent.back() == '-') exponent += '0';
    numeral += exponent;
    s.length = len;
  }
  s.value = std::strtod(numeral.c_str(), nullptr);
  return s;
}

}  // namespace

std::string integer_text(long long v) {
  return (v < 0 ? "" : " ") + std::to_string(v);
}

std::string single_text(float f) {
  double v = f;
  std::string sign = std::signbit(v) && v != 0 ? "-" : " ";
  if (std::isnan(v)) return " NaN";
  if (std::isinf(v)) return sign + "Inf";
  v = std::fabs(v);
  if (v == 0) return " 0";
  // Seven significant digits d1..dn (no trailing zeros) and the exponent e with
  // v = 0.d1..dn x 10^e.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", v);
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (digit(*p)) digits += *p;
  // The added 1 moves the point in front of the first digit: 1234.5 prints as 1.234500e+03, which
  // gives e = 4 and digits "12345".
  int e = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int n = int(digits.size());
  std::string out;
  // Fixed notation may use seven places. 9999999 has e = 7 and stays fixed, 10000000 has e = 8 and
  // becomes 1E+07; .00123 needs 3 + 2 = 5 places and stays fixed.
  if (e > 7 || (e <= 0 && n - e > 7)) {
    out = digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    int x = e - 1;
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    out += exp;
  } else if (e <= 0) {
    out = "." + std::string(size_t(-e), '0') + digits;
  } else {
    out = digits.substr(0, size_t(std::min(e, n)));
    // Puts back zeros trimmed before the point: 1200 has digits "12" and e = 4, so two are added.
    if (n < e) out += std::string(size_t(e - n), '0');
    if (n > e) out += "." + digits.substr(size_t(e));
  }
  return sign + out;
}

double val(std::string_view text) { return scan(text).value; }

size_t numeral_length(std::string_view text) { return scan(text).length; }

int16_t cint(double v) {
  double r = std::nearbyint(v);  // the default rounding: halves to even
  // Written as a negated range so that NaN fails too. The check follows the rounding: 32767.4
  // becomes 32767, but 32767.5 rounds to 32768 and overflows.
  if (!(r >= -32768.0 && r <= 32767.0)) fail(Error::Overflow);
  return int16_t(r);
}

int32_t clng(double v) {
  double r = std::nearbyint(v);
  // Must come before the cast, which is undefined for a value outside the type.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) fail(Error::Overflow);
  return int32_t(r);
}

}  // namespace runtime
