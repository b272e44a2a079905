// Numbers as text, the way the programs' language writes and reads them.
//
// Writing: a number that is not negative gets one leading blank, a negative one its
// "-" (" 15", "-3"); single-precision values show at most 7 significant digits, without
// a leading 0 (" .5") and in E notation when fixed notation would need more digits
// (" 1E+07"). PRINT puts one more blank after a number (" 45 ").
//
// Reading (`val`): blanks, tabs and line feeds are ignored anywhere, the numeral ends at
// the first character that cannot continue it, and no numeral at all gives 0.
// "&H" and "&O" start hexadecimal and octal numerals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace runtime {

std::string integer_text(long long v);
std::string single_text(float v);

// STR$: an integer type as an integer, a floating-point one as a single.
template <typename T>
std::string number_text(T v) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::is_integral_v<T>) return integer_text(static_cast<long long>(v));
  else return single_text(static_cast<float>(v));
}

// The number as PRINT writes it: its text and one blank (" 45 ").
template <typename T>
std::string printed_number(T v) {
  return number_text(v) + " ";
}

// VAL.
double val(std::string_view text);

// How much of `text` VAL reads as its numeral (blanks inside included); 0 when it
// holds none. `val(text)` is the value of text.substr(0, numeral_length(text)).
size_t numeral_length(std::string_view text);

// Conversions to the integer types, rounding halves to even; a value outside the
// type is the run-time error "Overflow".
int16_t cint(double v);
int32_t clng(double v);

}  // namespace runtime
