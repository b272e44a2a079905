// The SVGA mouse state: the three values the driver's event handler stores, and what the
// software pointer keeps (where it was drawn, its image, the background beneath it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace svgacore {

inline constexpr int kPointerSide = 16;
inline constexpr std::size_t kPointerPixels = kPointerSide * kPointerSide;

// An image array of 16x16 pixels: width - 1 = 15, height - 1 = 15, then 16 rows of 16
// pixels in the current pixel format, with room for 4 bytes per pixel.
//
// The pixels start on a 16-byte boundary, so every pixel row is whole 16-byte vectors
// and none straddles two cache lines: the pointer copies these rows on every move, and a
// row split across lines costs about as much as the copy.
class PointerArray {
 public:
  uint8_t* data() { return bytes_ + kLead; }
  const uint8_t* data() const { return bytes_ + kLead; }
  // The 16 rows after the header.
  uint8_t* pixels() { return data() + 4; }
  const uint8_t* pixels() const { return data() + 4; }
  uint8_t& operator[](std::size_t i) { return data()[i]; }
  const uint8_t& operator[](std::size_t i) const { return data()[i]; }

 private:
  static constexpr std::size_t kBytes = 4 + kPointerPixels * 4;
  static constexpr std::size_t kLead = 12;  // unused: puts the header at 12, the pixels at 16
  static_assert((kLead + 4) % 16 == 0);
  alignas(16) uint8_t bytes_[kLead + kBytes] = {};
};

// The default arrow in the pixel format of `bytes_per_pixel` (1 to 4): a pixel is
// transparent where the first mask of its row has a 1, white where the second has a 1,
// black otherwise; bit 15 is the leftmost pixel. Transparent is the raw value FFh, white
// 15 at 8 bits and all colour bits set above.
PointerArray DefaultPointerImage(unsigned bytes_per_pixel);
// Width - 1 and height - 1 of a pointer array (15, 15), the pixels left as they are.
inline void SetPointerHeader(PointerArray& a) {
  a[0] = kPointerSide - 1;
  a[1] = 0;
  a[2] = kPointerSide - 1;
  a[3] = 0;
}

struct MouseState {
  // Written only by the event handler: CX, DX and BX of the driver's call.
  uint16_t MouseXPos = 0;
  uint16_t MouseYPos = 0;
  uint16_t MouseButtons = 0;
  // The software pointer (drawn by the pointer routines, not by the driver).
  uint8_t CursorVisible = 0;
  int32_t MouseMaskColor = 255;
  uint8_t ShapeRebuild = 0;
  // Where the pointer image was last drawn; X2 and Y2 are those + 15.
  int16_t CursorDrawnX = 0, CursorDrawnY = 0, CursorDrawnX2 = 0, CursorDrawnY2 = 0;
  // The pointer image, the background under it, and the background of the old page
  // kept while the shown page changes. The image starts as the 8-bit arrow.
  PointerArray CursorImage = DefaultPointerImage(1);
  PointerArray CursorSave{};
  PointerArray CursorFlip{};
  // Where CursorFlip goes back on the old page once the new page is shown.
  int16_t FlipX = 0, FlipY = 0;
};

}  // namespace svgacore
