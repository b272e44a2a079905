// .pm2 sprite files: the text layer, without files. The editor writes the lines through
// DOS and reads through runtime::File; tvconv works on the host's bytes.
//
// Current layout (written): "[HEADER]PMIIB Palette<>", the width and the height each as
// a number on its own line (" 32 "), then one line per row, row 1 first, the values of
// columns 1 to width in the number format separated by "," (" 0, 15, 255"); CR LF.
// Older layout (read only): the header "[HEADER]PMII Palette<>", width and height, then
// 10000 values for rows 1-100, columns 1-100, whatever the sizes say.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/text_items.h"

namespace formats::pm2 {

inline constexpr const char* kHeader = "[HEADER]PMIIB Palette<>";
inline constexpr const char* kOldHeader = "[HEADER]PMII Palette<>";
inline constexpr int kMaxSide = 100;

// Cells [column][row], both 1..100 (index 0 unused), as the editor's SpriteGrid. Values
// are kept as read; the editor paints a cell in the colour of its value rounded.
using Grid = std::array<std::array<float, kMaxSide + 1>, kMaxSide + 1>;

enum class Layout { Current, Old };

struct Sizes {
  int16_t width = 0, height = 0;  // as read: unchecked below 101
  Layout layout = Layout::Current;
};

// A size beyond 16 bits ("Overflow" in the editor).
class SizeOverflow : public FormatError {
 public:
  SizeOverflow() : FormatError("holds a size too large for a number") {}
};
// A value for a cell beyond column or row 100: the sprite is larger than 100 x 100
// ("Subscript out of range" in the editor).
class OutsideGrid : public FormatError {
 public:
  OutsideGrid() : FormatError("is larger than 100 x 100") {}
};

// Reads a sprite file from `in` into `grid`, overwriting only the cells the file holds.
// Any first line other than kOldHeader is the current layout. Throws SizeOverflow or
// OutsideGrid; whatever `in` throws (the end, text that is no number) passes through.
Sizes Read(ItemSource& in, Grid& grid);

// The lines of the current layout, without their CR LF. A row or width beyond 100 throws
// OutsideGrid.
std::string SizeLine(int16_t size);
std::string RowLine(const Grid& grid, int row, int width);
// The whole file: header, sizes and the rows 1..height, each line ending in CR LF.
std::string FileText(const Grid& grid, int16_t width, int16_t height);

}  // namespace formats::pm2
