// PRINT, COLOR, LOCATE and CLS on the BIOS text screen.
#include "runtime/console.h"

#include "dospc/machine.h"

namespace runtime::console {
namespace {

// Colours both printed text and the rows blanked by scrolling or clearing; the cursor position is
// not kept here but read back from the BIOS.
uint8_t g_attribute = 0x07;
constexpr int kColumns = 80, kRows = 25;

void new_line() {
  auto& bios = dospc::pc().video_bios;
  uint8_t row, col;
  bios.GetCursor(row, col);
  if (row + 1 >= kRows) {
    bios.ScrollUp(1, g_attribute, 0, 0, kRows - 1, kColumns - 1);
    bios.SetCursor(kRows - 1, 0);
  } else {
    bios.SetCursor(uint8_t(row + 1), 0);
  }
}

}  // namespace

void color(uint8_t attribute) { g_attribute = attribute; }

void print(std::string_view text) {
  auto& bios = dospc::pc().video_bios;
  for (char c : text) {
    uint8_t row, col;
    bios.GetCursor(row, col);
    bios.WriteCharAttr(uint8_t(c), g_attribute, 1);
    // Wraps as soon as column 79 is written, so print_line with 80 characters from column 0 moves
    // down two rows.
    if (col + 1 >= kColumns) {
      new_line();
    } else {
      bios.SetCursor(row, uint8_t(col + 1));
    }
  }
}

void print_line(std::string_view text) {
  print(text);
  new_line();
}

void locate(int row, int column) {
  // Positions are 1-based and clamped, so locate(30, 0) puts the cursor at BIOS row 24, column 0.
  if (row < 1) row = 1;
  if (row > kRows) row = kRows;
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  dospc::pc().video_bios.SetCursor(uint8_t(row - 1), uint8_t(column - 1));
}

void cls() {
  auto& bios = dospc::pc().video_bios;
  // A count of 0 makes the BIOS blank the whole window.
  bios.ScrollUp(0, g_attribute, 0, 0, kRows - 1, kColumns - 1);
  bios.SetCursor(0, 0);
}

}  // namespace runtime::console
