// Services that every form of the SVGA module shares: bank shift, ROM font choice, the
// fatal-message path, the text-mode reset, retrace waits and the mouse-driver calls made
// by the mode sets.
#pragma once

#include <cstdint>
#include <string>

#include "tarvik/svga/mouse_state.h"
#include "tarvik/svga/vbe_blocks.h"

namespace svgacore {

// Halvings from 64 KB down to a window granularity of `kb` (64 -> 0, 32 -> 1 ... 1 -> 6).
// The bank arithmetic assumes a power of two; anything else rounds up to one, and 0 or
// more than 64 is taken as 64.
uint8_t BankShiftFor(uint16_t kb);

// ROM font tables of INT 10h AX=1130h.
inline constexpr uint8_t kFont8x8 = 0x03;
inline constexpr uint8_t kFont8x16 = 0x06;
struct FontChoice {
  uint16_t segment = 0, offset = 0, width = 0, height = 0;
};
FontChoice RomFont(uint8_t bh);

// 80x25 colour text, set as 40x25 first so that the BIOS sets the mode afresh and clears.
void TextMode();

// Prints `text` on its own line of the text screen (after `reset` has returned to text
// mode), waits for a key when asked, and ends the program with status 1.
[[noreturn]] void FatalMessage(void (*reset)(), const char* text, bool wait_for_key);

// Input status register 3DAh, bit 3.
void WaitRetraceEnd();    // until the bit is set, then until it is clear
void WaitRetraceStart();  // while the bit is set, then until it is set

// INT 33h through the driver, with the registers not named set to 0.
void MouseCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);
// Function 0Ch: installs a handler that stores CX, DX and BX into `state`.
void InstallEventHandler(MouseState& state, uint16_t mask);
void RemoveEventHandler();
// Functions 07h and 08h.
void MouseRangeCall(int x1, int y1, int x2, int y2);

// "640x480 8 Bits (101h)".
std::string ModeDescription(const ModeInfo& info, uint16_t number);

}  // namespace svgacore

namespace svgacore {

// The logical frame buffer of SetFrameBuffer (X pixels per scan line, Y lines), applied
// to a form's geometry fields: 4F06h sets the line length when X differs from the width
// (width and bytes per line become the pixels per line it returns, 8-bit modes), Y is
// kept between the mode's own height and the maximum number of lines, the page count
// follows, and the mouse range becomes the new size.
struct FrameGeometry {
  uint16_t& width;
  uint16_t& bytes_per_line;
  uint16_t& height;
  uint8_t& image_pages;
  uint16_t min_height;
};
void ApplyFrameBuffer(FrameGeometry g, int X, int Y);

}  // namespace svgacore
