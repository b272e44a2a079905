// The SVGA mouse state that every mode set prepares: the three values the driver's event
// handler stores, and the pointer flags that the pointer routines keep.
#pragma once

#include <cstdint>

namespace svgacore {

struct MouseState {
  // Written only by the event handler: CX, DX and BX of the driver's call.
  uint16_t MouseXPos = 0;
  uint16_t MouseYPos = 0;
  uint16_t MouseButtons = 0;
  // The software pointer (drawn by the pointer routines, not by the driver).
  uint8_t CursorVisible = 0;
  int32_t MouseMaskColor = 255;
  uint8_t ShapeRebuild = 0;
};

}  // namespace svgacore
