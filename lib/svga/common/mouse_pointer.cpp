// The default pointer image, built from its two mask tables in any pixel format.
#include "tarvik/svga/mouse_state.h"

namespace svgacore {
namespace {

// Per row, bit 15 the leftmost pixel: a 1 in the first mask is transparent, a 1 in the
// second white, anything else black.
constexpr uint16_t kTransparentMask[kPointerSide] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x003F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F};
constexpr uint16_t kWhiteMask[kPointerSide] = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7800, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

}  // namespace

PointerArray DefaultPointerImage(unsigned bytes_per_pixel) {
  const unsigned bpp = bytes_per_pixel < 1 ? 1 : bytes_per_pixel > 4 ? 4 : bytes_per_pixel;
  // 8 bits: white is colour 15; 15/16 bits FFFFh, 24 bits FFFFFFh, 32 bits 00FFFFFFh.
  const uint32_t white = bpp == 1 ? 15 : bpp == 2 ? 0xFFFF : 0xFFFFFF;
  const uint32_t transparent = 0xFF;
  PointerArray a{};
  SetPointerHeader(a);
  size_t at = 4;
  for (int row = 0; row < kPointerSide; ++row) {
    for (int col = 0; col < kPointerSide; ++col) {
      const uint16_t bit = uint16_t(0x8000 >> col);
      const uint32_t v = (kTransparentMask[row] & bit) ? transparent : (kWhiteMask[row] & bit) ? white : 0;
      for (unsigned b = 0; b < bpp; ++b) a[at++] = uint8_t(v >> (8 * b));
    }
  }
  return a;
}

}  // namespace svgacore
