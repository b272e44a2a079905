// .CUR pointer files: the text layer, without files. A 16x16 pointer image as text, one
// number per cell in row order (row 0 first, columns 0-15 within a row), each line " 45 "
// and CR LF. The image that Tarvik.MouseShape takes is the low bytes of the same 256
// values in the same order; colour 0 is the transparent colour of a pointer made with the
// editor. ptredit reads and writes the files through DOS, tvconv on the host.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cursorfile {

constexpr int kSide = 16;
constexpr int kCells = kSide * kSide;

// Cell (x, y) is at index 16y + x. A value is kept as read: above 255 (or below 0) it
// stands for its low byte wherever it is drawn.
using Values = std::array<int16_t, kCells>;

// The whole text of a .CUR file for `values`.
std::string FileText(const Values& values);

enum class ParseStatus { Ok, TooFewNumbers, NotANumber, OutOfRange };

struct ParseResult {
  ParseStatus status = ParseStatus::Ok;
  Values values{};  // the numbers read, also when the text falls short
  int count = 0;    // how many of them
};

// Reads the first 256 numbers of `text`. Numbers are separated by blanks, commas and
// line ends, as BASIC's INPUT # reads them (an empty item between two commas is 0); a
// Ctrl-Z ends the text. Each is rounded to an integer, halves to even, and must fit in
// 16 bits. Text after the 256th number is not looked at.
ParseResult ParseText(std::string_view text);

// The reason a text is not a cursor file ("fewer than 256 numbers", ...); "" for Ok.
const char* ParseStatusText(ParseStatus status);

}  // namespace cursorfile
