// .pm2 sprite files: the reader of both layouts and the writer of the current one.
#include "formats/pm2_file.h"

#include <cmath>

#include "runtime/number.h"

namespace formats::pm2 {
namespace {

int16_t ReadSize(ItemSource& in) {
  const double v = in.Number();
  // The limit is symmetric, so -32768 is refused too; the negation also catches a NaN. cint() must
  // only get values that fit.
  if (!(std::fabs(v) < 32767.5)) throw SizeOverflow();
  return runtime::cint(v);
}

// A column or row count of 0 or less reads nothing. When an exception ends the loops, the cells
// stored before it stay in the grid: at width 120, row 1 has filled columns 1-100 before column
// 101 throws.
void ReadCells(ItemSource& in, Grid& grid, int columns, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= columns; ++col) {
      const float v = float(in.Number());  // read first: a short file ends before the check
      if (col > kMaxSide || row > kMaxSide) throw OutsideGrid();
      grid[size_t(col)][size_t(row)] = v;
    }
  }
}

}  // namespace

Sizes Read(ItemSource& in, Grid& grid) {
  const std::string header = in.Line();
  Sizes s;
  s.width = ReadSize(in);
  s.height = ReadSize(in);
  if (header == kOldHeader) {
    s.layout = Layout::Old;
    ReadCells(in, grid, kMaxSide, kMaxSide);
  } else {
    ReadCells(in, grid, s.width, s.height);
  }
  return s;
}

std::string SizeLine(int16_t size) { return runtime::printed_number(size); }

std::string RowLine(const Grid& grid, int row, int width) {
  // The arrays do not check an index themselves, so this must come before the loop. A width below
  // 1 gives an empty line.
  if (row < 1 || row > kMaxSide || width > kMaxSide) throw OutsideGrid();
  std::string line;
  for (int col = 1; col <= width; ++col) {
    if (col > 1) line += ",";
    line += runtime::number_text(grid[size_t(col)][size_t(row)]);
  }
  return line;
}

std::string FileText(const Grid& grid, int16_t width, int16_t height) {
  std::string text = std::string(kHeader) + "\r\n" + SizeLine(width) + "\r\n" + SizeLine(height) + "\r\n";
  // A height beyond 100 throws at row 101, and the caller gets no partial text.
  for (int row = 1; row <= height; ++row) text += RowLine(grid, row, width) + "\r\n";
  return text;
}

}  // namespace formats::pm2
