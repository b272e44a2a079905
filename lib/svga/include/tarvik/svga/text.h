// Bitmap text over the drawing kernel's target: cells of FontWidth x FontHeight pixels,
// one glyph byte per pixel row (bit 7 leftmost). Opaque 8-bit pixels go eight at a time
// through byte masks, every other pixel through the pixel store.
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

// The 256 glyphs of a font table at segment:offset of the machine's memory, for one
// PRINT that draws through the window at A000h or an EMS frame at `draw_segment`. A table
// inside one 16 KB chunk of memory that such drawing does not remap (the BIOS 8x14 and
// 8x16 tables in the video ROM) is read where it lies: no copy per call. Any other is
// copied into `out` (the BIOS 8x8 table is simply read past its 128th glyph, across the
// end of its chunk); for a short `text` only the glyphs it uses, which are all that
// PRINT reads of it.
inline FontImage FontTable(uint16_t segment, uint16_t offset, uint16_t width, uint16_t height,
                           uint16_t draw_segment, std::string_view text, std::vector<uint8_t>& out) {
  const uint32_t at = dospc::FarPtr{segment, offset}.linear();
  const size_t bytes = size_t(256) * height;
  auto remapped = [&](uint16_t window) {
    const unsigned chunk = dospc::Memory::chunk_of(at), first = dospc::Memory::chunk_of(uint32_t(window) << 4);
    return chunk >= first && chunk < first + 0x10000 / dospc::Memory::kChunkSize;
  };
  auto& memory = dospc::pc().memory;
  if (bytes <= dospc::Memory::bytes_left_in_chunk(at) && !remapped(dospc::kVideoWindowSegment) &&
      !remapped(draw_segment)) {
    return {memory.ptr(at), width, height, bytes};
  }
  out.resize(bytes);
  constexpr size_t kShortText = 16;
  if (text.size() <= kShortText) {
    for (unsigned char c : text) memory.copy_out(out.data() + size_t(c) * height, at + uint32_t(c) * height, height);
  } else {
    memory.copy_out(out.data(), at, out.size());
  }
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

template <class T, class Px>
struct Text {
  using K = Draw<T, Px>;
  static constexpr unsigned B = Px::kBytes;

  // PRINT: cells from (x, y) to the right, C for set bits when fg_on, B for clear bits
  // when bg_on; clipped to the clip rectangle pixel by pixel. Drawn a pixel row at a
  // time across every visible cell (each pixel is stored once, so the order does not
  // change the result).
  static void Print(int x, int y, std::string_view text, const FontImage& f, bool fg_on, uint32_t fg,
                    bool bg_on, uint32_t bg) {
    if (text.empty() || (!fg_on && !bg_on) || f.height == 0 || f.width == 0) return;
    const typename K::Geo g;
    // Clip columns relative to the first cell's left edge; cell i spans columns
    // i * width .. (i + 1) * width - 1, and the cells first..end - 1 reach into the clip.
    const int64_t width = f.width, left = int64_t(g.x1) - x, right = int64_t(g.x2) - x;
    if (right <= 0) return;
    const size_t first = left > 0 ? size_t(left / width) : 0;
    const size_t end = std::min(text.size(), size_t((right + width - 1) / width));
    const int r0 = std::max(0, g.y1 - y), r1 = std::min(int(f.height), g.y2 - y);
    const int64_t col0 = std::max(left, int64_t(first) * width);
    const int64_t col1 = std::min(right, int64_t(end) * width);
    if (first >= end || col0 >= col1 || r0 >= r1) return;
    Window<T> w;
    const Pen pf = K::MakePen(fg), pb = K::MakePen(bg);
    WithMix<Px>(MixFor(StoreKind::Side, Px::kBits, pf.level, pf.map != nullptr), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const uint64_t fg_mask = fg_on ? ~0ull : 0, bg_mask = bg_on ? ~0ull : 0;
      // Kept in locals: a store through a byte pointer could alias the font and the text.
      const uint8_t* const glyphs = f.glyphs;
      const char* const chars = text.data();
      const size_t height = f.height, size = f.size;
      auto bits = [=](size_t i, int r) {
        const size_t at = size_t(uint8_t(chars[i])) * height + size_t(r);
        return at < size ? glyphs[at] : uint8_t(0);
      };
      // Row r of the visible cells pixel by pixel through the pixel store.
      auto pixel_row = [&](int r) {
        const uint32_t a = g.Address(x + int(col0), y + r);
        for (size_t i = first; i < end; ++i) {
          const int64_t cell = int64_t(i) * width;
          const int c0 = int(std::max<int64_t>(0, left - cell)), c1 = int(std::min(width, right - cell));
          CellRow<M>(w, a + uint32_t(cell + c0 - col0) * B, bits(i, r), c0, c1, fg_on, pf, bg_on, pb);
        }
      };
      if constexpr (B == 1 && M == Mix::Opaque) {
        const uint32_t span = uint32_t(col1 - col0);
        const Colors8 k{pf.pattern, pb.pattern, fg_mask, bg_mask};
        // The same in every row: a first cell cut by the left clip edge (its columns
        // lead0..lead1 - 1), whole cells from `from` to `whole`, and a last cell cut by
        // the right clip edge (its columns 0..tail1 - 1).
        const bool lead = col0 > int64_t(first) * width;
        const int lead0 = int(col0 - int64_t(first) * width);
        const int lead1 = int(std::min(width, right - int64_t(first) * width));
        const size_t from = first + (lead ? 1 : 0);
        const size_t whole = int64_t(end) * width > right ? end - 1 : end;
        const int tail1 = int(right - int64_t(whole) * width);
        const int64_t lead_bytes = lead ? int64_t(from) * width - col0 : 0;
        // Rows ra..rb - 1 of the visible cells, p at the first row's first visible column,
        // eight pixels at a time: cell after cell, each down its rows. Each row has room
        // for an 8-byte store from its last column. Everything read is a copy, so that the
        // stores through p need not be assumed to change it.
        auto cells = [=](uint8_t* p, int ra, int rb, uint32_t pitch) __attribute__((always_inline)) {
          auto column = [&](uint8_t* q, size_t i, int c0, int c1) __attribute__((always_inline)) {
            const size_t glyph = size_t(uint8_t(chars[i])) * height;
            if (glyph + size_t(rb) > size) {
              for (int r = ra; r < rb; ++r, q += pitch) Row8(q, bits(i, r), c0, c1, k);
            } else if (c0 == 0 && c1 == 8) {
              for (int r = ra; r < rb; ++r, q += pitch) Cell8(q, glyphs[glyph + size_t(r)], k);
            } else {
              for (int r = ra; r < rb; ++r, q += pitch) Row8(q, glyphs[glyph + size_t(r)], c0, c1, k);
            }
          };
          if (lead) {
            column(p, first, lead0, lead1);
            p += lead_bytes;
          }
          size_t i = from;
          for (; i < whole; ++i, p += width) column(p, i, 0, int(width));
          if (i < end) column(p, i, 0, tail1);
        };
        // Every visible row in one window piece (a line of text mostly is): the window
        // is placed once. Else row by row, each in one piece where it can be.
        uint32_t run;
        uint8_t* p = w.At(g.Address(x + int(col0), y + r0), run);
        if (run >= uint32_t(r1 - r0 - 1) * g.bpl + span + 7) return cells(p, r0, r1, g.bpl);
        for (int r = r0; r < r1; ++r) {
          p = w.At(g.Address(x + int(col0), y + r), run);
          if (run >= span + 7) cells(p, r, r + 1, 0);
          else pixel_row(r);
        }
        return;
      }
      for (int r = r0; r < r1; ++r) pixel_row(r);
    });
  }

 private:
  // The packed colours repeated over eight pixels, and which of them are drawn (all
  // ones or zero).
  struct Colors8 {
    uint64_t fg, bg, fg_on, bg_on;
  };

  // Eight columns of a glyph row at p in one 8-byte store; a pixel left undrawn keeps
  // what the screen has.
  [[gnu::always_inline]] static void Store8(uint8_t* p, uint64_t on, uint64_t cols, const Colors8& k) {
    const uint64_t drawn = ((on & k.fg_on) | (~on & k.bg_on)) & cols;
    const uint64_t v = (k.fg & on) | (k.bg & ~on);
    if (drawn == ~0ull) {
      std::memcpy(p, &v, 8);
    } else if (drawn != 0) {
      uint64_t old;
      std::memcpy(&old, p, 8);
      old = (old & ~drawn) | (v & drawn);
      std::memcpy(p, &old, 8);
    }
  }
  [[gnu::always_inline]] static void Cell8(uint8_t* p, uint8_t bits, const Colors8& k) {
    Store8(p, kByteMask[bits], ~0ull, k);
  }

  // Columns c0..c1 - 1 of a cell row at 8 bits, p at column c0, in 8-column chunks
  // (chunk j holds the row bits when j is even, none when odd: GlyphBit).
  static void Row8(uint8_t* p, uint8_t bits, int c0, int c1, const Colors8& k) {
    for (int c = c0; c < c1;) {
      const int s = c & 7, n = std::min(8 - s, c1 - c);
      const uint64_t on = (c & 8) ? 0 : kByteMask[bits] >> (8 * s);
      Store8(p, on, n == 8 ? ~0ull : (uint64_t(1) << (8 * n)) - 1, k);
      p += n;
      c += n;
    }
  }

  // Columns c0..c1 - 1 of a cell row pixel by pixel from linear address a (column c0).
  template <Mix M>
  static void CellRow(Window<T>& w, uint32_t a, uint8_t bits, int c0, int c1, bool fg_on, const Pen& pf, bool bg_on,
                      const Pen& pb) {
    uint32_t run;
    uint8_t* p = w.At(a, run);
    const bool direct = M == Mix::Opaque && run >= uint32_t(c1 - c0) * B;
    for (int c = c0; c < c1; ++c, a += B, p += B) {
      const bool on = GlyphBit(bits, unsigned(c));
      if (on ? !fg_on : !bg_on) continue;
      const Pen& pen = on ? pf : pb;
      if (direct) StorePixel<Px>(p, pen.raw);
      else K::template Store<M>(w, a, pen);
    }
  }
};

}  // namespace svgacore
