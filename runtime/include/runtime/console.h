// The text screen the BASIC way: PRINT, COLOR, LOCATE and CLS in the 80x25 text mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace runtime::console {

// COLOR: the attribute of what PRINT writes from now on (high nibble background, low
// nibble foreground). Also the attribute CLS clears with.
void color(uint8_t attribute);
// PRINT "text"; (no line end) and PRINT "text" (then CR LF). Text runs on into the next
// row at column 80; the screen scrolls below row 25.
void print(std::string_view text);
void print_line(std::string_view text = {});
// LOCATE row, column (both from 1).
void locate(int row, int column);
// CLS: the whole screen blank in the current attribute, the cursor at the top left.
void cls();

}  // namespace runtime::console
