// Pixels on the BIOS graphics screens, for the standard module's own drawing (Font,
// ClearScreen, messages): mode 13h (320x200, a byte per pixel at A000h) and mode 12h
// (640x480, four bit planes). Every routine clips to the screen; in any other mode they
// draw nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace stdmod::screen {

// Width and height of the current BIOS graphics screen; false in text (or SVGA) modes.
bool Size(int& width, int& height);

void PutPixel(int x, int y, uint8_t color);
uint8_t GetPixel(int x, int y);  // 0 outside the screen
// A line from (x1, y) to (x2, y) in the order given, with a 16-bit line style: bit 15
// for the first pixel, then down, repeating; set bits are drawn, clear ones left as they are.
void HLine(int x1, int x2, int y, uint8_t color, uint16_t style = 0xFFFF);
void VLine(int x, int y1, int y2, uint8_t color);
// Outline of the rectangle with corners (x1, y1) and (x2, y2).
void Box(int x1, int y1, int x2, int y2, uint8_t color);

// Prints `text` and a line end at the BIOS cursor: on the text screen through the
// BIOS, on a graphics screen in the ROM 8x8 font, white on black, cell by cell.
void PrintLine(std::string_view text);

}  // namespace stdmod::screen
