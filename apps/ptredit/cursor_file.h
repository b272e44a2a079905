// .CUR pointer files: a 16x16 pointer image as text, one number per cell in row order
// (row 0 first, columns 0-15 within a row), each line " 45 " and CR LF. The image that
// Tarvik.MouseShape takes is the low bytes of the same 256 values in the same order;
// colour 0 is the transparent colour of a pointer made with the editor.
//
// The text layer (FileText, ParseText) knows no files; Save and Load go through the DOS
// services of the machine the program runs on.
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

// Writes `name` (a DOS name, the extension included) beside an existing file and puts it
// in that file's place only once it is complete. A failure is the run-time error naming
// the file (it ends the program unless trapped); the old file stays as it was.
void Save(std::string_view name, const Values& values);

struct LoadResult {
  std::string error;  // "" when the file was read; else what the user is told
  Values values{};
};

// Reads `name` whole before anything is used, so a caller changes nothing unless the
// file is a cursor file. Errors: "File not found", the run-time message of another DOS
// failure, or "Not a cursor file: " and the ParseStatusText. At most kMaxFileBytes are
// read; a cursor file is about 1.3 KB.
constexpr uint32_t kMaxFileBytes = 1u << 20;
LoadResult Load(std::string_view name);

}  // namespace cursorfile
