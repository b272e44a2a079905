// The first generation's drawing target for the shared kernel: the screen only, clipped
// to 0..ScreenWidth-1 x 0..ScreenHeight-1, window A only, no blending.
#pragma once

#include "tarvik/svga/kernel.h"
#include "tarvik/svga_g1.h"

namespace g1 {

struct Target {
  static constexpr bool kWindowB = false;
  static constexpr bool kEmsTarget = false;
  static uint32_t BytesPerLine() { return Screen.Mode.BytesPerScanLine; }
  static uint32_t OriginX() { return Screen.Params.PageOriginX; }
  static uint32_t OriginY() { return Screen.Params.PageOriginY; }
  static int ClipX1() { return 0; }
  static int ClipY1() { return 0; }
  static int ClipX2() { return Screen.Mode.XResolution; }
  static int ClipY2() { return Screen.Mode.YResolution; }
  static unsigned BankShift() { return Screen.Params.BankShift; }
  static uint16_t CurrentBank() { return Screen.Params.CurrentBank; }
  static void SetCurrentBank(uint16_t b) { Screen.Params.CurrentBank = b; }
  static constexpr uint8_t BlendLevel() { return 0; }
  static constexpr const uint8_t* BlenderMap() { return nullptr; }
};

using Kernel = svgacore::Draw<Target, svgacore::P8>;

// Seams of the software mouse pointer: carrying a shown pointer across a page change.
void CursorToNewPage(uint16_t old_view_x, uint16_t old_view_y);
void CursorOffOldPage(uint16_t old_view_x, uint16_t old_view_y);

}  // namespace g1
