// .CUR pointer files: the text layout and its reader.
#include "formats/cursor_file.h"

#include <cmath>

#include "formats/text_items.h"
#include "runtime/number.h"

namespace cursorfile {

std::string FileText(const Values& values) {
  std::string text;
  // A three-digit value prints as " 255 " and CR LF, 7 characters; longer values only make the
  // string grow.
  text.reserve(values.size() * 7);
  for (int16_t v : values) {
    text += runtime::printed_number(v);
    text += "\r\n";
  }
  return text;
}

// On a failure the count is the index of the cell that could not be read, and the cells from there
// on stay 0.
ParseResult ParseText(std::string_view text) {
  ParseResult r;
  formats::TextItems items(text);
  try {
    while (r.count < kCells) {
      const double v = std::nearbyint(items.Number());  // halves to even
      // Tested after rounding: 32767.4 passes as 32767, 32767.5 becomes 32768 and is refused. The
      // negated form also refuses a NaN, which fails both comparisons.
      if (!(v >= -32768 && v <= 32767)) {
        r.status = ParseStatus::OutOfRange;
        return r;
      }
      r.values[size_t(r.count++)] = int16_t(v);
    }
  } catch (const formats::EndOfText&) {
    r.status = ParseStatus::TooFewNumbers;
  } catch (const formats::NotANumber&) {
    r.status = ParseStatus::NotANumber;
  }
  return r;
}

const char* ParseStatusText(ParseStatus status) {
  switch (status) {
    case ParseStatus::Ok: return "";
    case ParseStatus::TooFewNumbers: return "fewer than 256 numbers";
    case ParseStatus::NotANumber: return "text that is not a number";
    case ParseStatus::OutOfRange: return "a number out of range";
  }
  return "";
}

}  // namespace cursorfile
