// Bitmap text over the drawing kernel's target: cells of FontWidth x FontHeight pixels,
// one glyph byte per pixel row (bit 7 leftmost), every pixel through the pixel store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "dospc/machine.h"
#include "tarvik/svga/kernel.h"

namespace svgacore {

// A font in host memory: 256 glyphs of `height` bytes in code order.
// Glyph bytes from `size` on read as 0 (an image shorter than its height asks for).
struct FontImage {
  const uint8_t* glyphs = nullptr;
  unsigned width = 8, height = 0;
  size_t size = SIZE_MAX;
};

// The 256 glyphs of a font table at segment:offset of the machine's memory, copied into
// `out` (the BIOS 8x8 table is simply read past its 128th glyph).
inline FontImage CopyFontTable(uint16_t segment, uint16_t offset, uint16_t width, uint16_t height,
                               std::vector<uint8_t>& out) {
  out.resize(size_t(256) * height);
  dospc::pc().memory.copy_out(out.data(), dospc::FarPtr{segment, offset}.linear(), out.size());
  return {out.data(), width, height, out.size()};
}

// The text up to its first zero byte.
inline std::string_view UpToZero(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// Column c of a glyph row: bit 7 - c for c < 8, 0 for 8 <= c < 16, repeating every 16
// columns (the row byte in the high byte of a word rotated left once per column).
constexpr bool GlyphBit(uint8_t row, unsigned c) {
  c &= 15;
  return c < 8 && ((row >> (7 - c)) & 1);
}

// Byte masks of the eight pixels of a glyph row: byte c of kRowMask[bits] is FFh when
// bit 7 - c is set (little-endian, byte 0 the leftmost pixel).
inline constexpr auto kRowMask = [] {
  struct Table {
    uint64_t m[256];
  } t{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned c = 0; c < 8; ++c)
      if (b & (0x80u >> c)) t.m[b] |= uint64_t(0xFF) << (8 * c);
  return t;
}();

template <class T, class Px>
struct Text {
  using K = Draw<T, Px>;
  static constexpr unsigned B = Px::kBytes;

  // PRINT: cells from (x, y) to the right, C for set bits when fg_on, B for clear bits
  // when bg_on; clipped to the clip rectangle pixel by pixel.
  static void Print(int x, int y, std::string_view text, const FontImage& f, bool fg_on, uint32_t fg,
                    bool bg_on, uint32_t bg) {
    if (text.empty() || (!fg_on && !bg_on) || f.height == 0 || f.width == 0) return;
    Window<T> w;
    Pen pf = K::MakePen(fg), pb = K::MakePen(bg);
    WithMix<Px>(MixFor(StoreKind::Side, Px::kBits, pf.level, pf.map != nullptr), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const int width = int(f.width);
      const uint64_t fg8 = 0x0101010101010101ull * (pf.raw & 0xFF), bg8 = 0x0101010101010101ull * (pb.raw & 0xFF);
      const int cx1 = T::ClipX1(), cx2 = T::ClipX2(), cy1 = T::ClipY1(), cy2 = T::ClipY2();
      const int r0 = std::max(0, cy1 - y), r1 = std::min(int(f.height), cy2 - y);
      int cell = x;
      for (unsigned char k : text) {
        const int c0 = std::max(0, cx1 - cell), c1 = std::min(width, cx2 - cell);
        if (cell >= cx2) break;  // every further cell lies right of the clip
        if (c0 < c1) {
          const size_t glyph = size_t(k) * f.height;
          for (int r = r0; r < r1; ++r) {
            const uint8_t bits = glyph + r < f.size ? f.glyphs[glyph + r] : 0;
            uint32_t a = K::Address(cell + c0, y + r);
            uint32_t run;
            uint8_t* p = w.At(a, run);
            if (run >= uint32_t(c1 - c0) * B) {
              int c = c0;
              if constexpr (B == 1 && M == Mix::Opaque) {
                // Eight pixels at once: the glyph bits select between the colours (or
                // what is there) through a byte mask.
                if (c0 == 0 && c1 >= 8) {
                  const uint64_t m8 = kRowMask.m[bits];
                  uint64_t old;
                  std::memcpy(&old, p, 8);
                  const uint64_t on = fg_on ? (fg8 & m8) : (old & m8);
                  const uint64_t off = bg_on ? (bg8 & ~m8) : (old & ~m8);
                  const uint64_t v = on | off;
                  std::memcpy(p, &v, 8);
                  c = 8;
                  p += 8;
                }
              }
              for (; c < c1; ++c, p += B) {
                const bool on = GlyphBit(bits, unsigned(c));
                if (on ? !fg_on : !bg_on) continue;
                const Pen& pen = on ? pf : pb;
                if constexpr (M == Mix::Opaque) StorePixel<Px>(p, pen.raw);
                else K::template Store<M>(w, a + uint32_t(c - c0) * B, pen);
              }
            } else {
              for (int c = c0; c < c1; ++c) {
                const bool on = GlyphBit(bits, unsigned(c));
                if (on ? !fg_on : !bg_on) continue;
                K::template Store<M>(w, a + uint32_t(c - c0) * B, on ? pf : pb);
              }
            }
          }
        }
        cell += width;
      }
    });
  }
};

}  // namespace svgacore
