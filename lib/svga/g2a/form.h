// G2a's form trait for the shared second-generation code and the drawing kernel.
#pragma once

#include "common/g2.h"
#include "tarvik/svga_g2a.h"

namespace g2a {

// Seams of the software mouse pointer: carrying a shown pointer across a page change.
void CursorToNewPage(uint16_t old_view_x, uint16_t old_view_y);
void CursorOffOldPage(uint16_t old_view_x, uint16_t old_view_y);
// Picks the EMS window for EMS drawing buffers (last step of a mode set).
void ChooseEmsWindow();

struct Form {
  static constexpr bool kG2b = false;
  static constexpr const char* kNotFound = "VESA Mode not supported";
  static constexpr uint16_t kEventMask = 0x1F;
  static ScreenState& S() { return Screen; }
  static svgacore::MouseState& M() { return Mouse; }
  static void Reset() { ResetScreen(); }
  static constexpr uint8_t BlendLevel() { return 0; }
  static constexpr const uint8_t* BlenderMap() { return nullptr; }
  static bool CountsInModeList(const svgacore::ModeInfo&) { return true; }
  static void AfterModeSet() { ChooseEmsWindow(); }
  static void CursorToNewPage(uint16_t x, uint16_t y) { g2a::CursorToNewPage(x, y); }
  static void CursorOffOldPage(uint16_t x, uint16_t y) { g2a::CursorOffOldPage(x, y); }
};

using G2 = svgacore::G2<Form>;
using Target = svgacore::G2Target<Form>;
// The compiled core draws 8-bit pixels only.
using Kernel = svgacore::Draw<Target, svgacore::P8>;

}  // namespace g2a
