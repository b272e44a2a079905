// G2b's form trait for the shared second-generation code and the drawing kernel.
#pragma once

#include "common/g2.h"
#include "tarvik/svga_g2b.h"

namespace g2b {

// Seams of the software mouse pointer: carrying a shown pointer across a page change.
void CursorToNewPage(uint16_t old_view_x, uint16_t old_view_y);
void CursorOffOldPage(uint16_t old_view_x, uint16_t old_view_y);

struct Form {
  static constexpr bool kG2b = true;
  static constexpr const char* kNotFound = "VESA: Mode not found";
  static constexpr uint16_t kEventMask = 0x7F;
  static ScreenState& S() { return Screen; }
  static svgacore::MouseState& M() { return Mouse; }
  static void Reset() { ResetScreen(); }
  static uint8_t BlendLevel() { return Drawing.BlendLevel; }
  static const uint8_t* BlenderMap() { return Drawing.BlenderMap.data(); }
  static bool CountsInModeList(const svgacore::ModeInfo& mi) {
    switch (mi.BitsPerPixel) {
      case 4: case 8: case 15: case 16: case 24: case 32: return true;
      default: return false;
    }
  }
  static void AfterModeSet() {}
  static void CursorToNewPage(uint16_t x, uint16_t y) { g2b::CursorToNewPage(x, y); }
  static void CursorOffOldPage(uint16_t x, uint16_t y) { g2b::CursorOffOldPage(x, y); }
};

using G2 = svgacore::G2<Form>;
using Target = svgacore::G2Target<Form>;

// Runs f with the drawing kernel of the current pixel format.
template <class F>
inline decltype(auto) WithKernel(F&& f) {
  return svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    return f(svgacore::Draw<Target, decltype(px)>{});
  });
}

}  // namespace g2b
