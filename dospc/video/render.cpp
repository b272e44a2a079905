// What the CRT shows, turned into pixels: text cells through the 8x16 character set,
// 8-bit modes through the DAC, direct-colour modes by their channel layout.
#include "dospc/render.h"

#include <algorithm>
#include <cstring>

#include "dospc/machine.h"
#include "video/rom_data.h"

namespace dospc {
namespace {

// The attribute controller's default palette: text colour -> DAC entry.
constexpr uint8_t kTextColourToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
constexpr int kCellWidth = 9, kCellHeight = 16;

uint32_t dac_rgb(const Vga::Palette& dac, int i) {
  return (uint32_t(dac_to_8bit(dac[i][0])) << 16) | (uint32_t(dac_to_8bit(dac[i][1])) << 8) |
         dac_to_8bit(dac[i][2]);
}

void render_text(const Machine& m, IndexedFrame& out, RenderOptions opt) {
  const DisplayMode& d = m.vga.display();
  const int cols = d.width, rows = 25;
  out.width = cols * kCellWidth;
  out.height = rows * kCellHeight;
  out.colors = 16;
  out.pixels.assign(size_t(out.width) * out.height, 0);
  out.palette.fill(0);
  for (int i = 0; i < 16; ++i) out.palette[i] = dac_rgb(m.vga.dac(), kTextColourToDac[i]);
  const uint8_t* text = m.vga.text_memory();
  uint8_t cursor_row, cursor_col;
  m.video_bios.GetCursor(cursor_row, cursor_col);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      uint8_t ch = text[2 * (row * cols + col)], attr = text[2 * (row * cols + col) + 1];
      uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
      const uint8_t* glyph = rom::kFont8x16 + ch * kCellHeight;
      bool line_char = ch >= 0xC0 && ch <= 0xDF;  // box drawing: the 9th column continues
      for (int y = 0; y < kCellHeight; ++y) {
        uint8_t bits = glyph[y];
        if (opt.cursor && row == cursor_row && col == cursor_col && y >= 14) bits = 0xFF;
        uint8_t* p = out.pixels.data() + size_t(row * kCellHeight + y) * out.width + col * kCellWidth;
        for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
        p[8] = (line_char && (bits & 1)) || (bits == 0xFF && opt.cursor && y >= 14 &&
                                             row == cursor_row && col == cursor_col)
                   ? fg : bg;
      }
    }
  }
}

// Byte offset of shown pixel row y, or nullptr where the row runs past video memory.
const uint8_t* shown_row(const Machine& m, int y, uint32_t row_bytes) {
  const DisplayMode& d = m.vga.display();
  uint64_t at = uint64_t(d.start) + uint64_t(y) * d.pitch;
  if (at + row_bytes > m.vga.memory_size()) return nullptr;
  return m.vga.memory() + at;
}

// One row through the palette. Restrict: the byte source may not alias the output, which
// lets the compiler keep the table in place and unroll.
void lookup_row(const uint8_t* __restrict src, uint32_t* __restrict dst, int width,
                const uint32_t* __restrict lut) {
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    uint32_t four;
    std::memcpy(&four, src + x, 4);
    dst[x] = lut[four & 0xFF];
    dst[x + 1] = lut[(four >> 8) & 0xFF];
    dst[x + 2] = lut[(four >> 16) & 0xFF];
    dst[x + 3] = lut[four >> 24];
  }
  for (; x < width; ++x) dst[x] = lut[src[x]];
}

// Every 15- or 16-bit pixel value as 0xFFRRGGBB, each channel scaled to 0-255 (31 or 63
// -> 255): one lookup per pixel instead of the arithmetic, since the window converts a
// whole frame 70 times a second. Built on first use, 256 KB each.
const std::vector<uint32_t>& high_colour_table(int bits) {
  auto build = [](int bits) {
    std::vector<uint32_t> t(65536);
    for (uint32_t v = 0; v < t.size(); ++v) {
      uint32_t r, g, b;
      if (bits == 15) {
        r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        r = r * 255 / 31, g = g * 255 / 31, b = b * 255 / 31;
      } else {
        r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        r = r * 255 / 31, g = g * 255 / 63, b = b * 255 / 31;
      }
      t[v] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return t;
  };
  static const std::vector<uint32_t> t15 = build(15), t16 = build(16);
  return bits == 15 ? t15 : t16;
}

void high_colour_row(const uint8_t* __restrict src, uint32_t* __restrict dst, int width,
                     const uint32_t* __restrict table) {
  for (int x = 0; x < width; ++x) dst[x] = table[src[2 * x] | (src[2 * x + 1] << 8)];
}

// 24- and 32-bit pixels: blue, green, red (and an unused byte).
template <int kBytes>
void true_colour_row(const uint8_t* __restrict src, uint32_t* __restrict dst, int width) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = src + kBytes * x;
    dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
}

}  // namespace

bool take_shown_bytes(const Machine& m, ShownBytes& shown) {
  const DisplayMode& d = m.vga.display();
  const uint32_t row_bytes = uint32_t(d.width) * ((d.bits + 7) / 8);
  bool same = shown.width == d.width && shown.height == d.height && shown.bits == d.bits &&
              shown.pitch == d.pitch && shown.start == d.start;
  if (!same) {
    shown.width = d.width, shown.height = d.height, shown.bits = d.bits;
    shown.pitch = d.pitch, shown.start = d.start;
    shown.bytes.assign(size_t(row_bytes) * d.height, 0);
  }
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* src = shown_row(m, y, row_bytes);
    uint8_t* dst = shown.bytes.data() + size_t(y) * row_bytes;
    if (!src) continue;  // rows beyond video memory stay zero
    if (same && std::memcmp(dst, src, row_bytes) == 0) continue;
    std::memcpy(dst, src, row_bytes);
    same = false;
  }
  return !same;
}

bool render_indexed(const Machine& m, IndexedFrame& out, RenderOptions opt) {
  const DisplayMode& d = m.vga.display();
  if (d.kind == DisplayMode::Kind::Text) {
    render_text(m, out, opt);
    return true;
  }
  if (d.kind == DisplayMode::Kind::Packed && d.bits != 8) return false;
  out.width = d.width;
  out.height = d.height;
  out.colors = 256;
  out.pixels.resize(size_t(d.width) * d.height);
  for (int i = 0; i < 256; ++i) out.palette[i] = dac_rgb(m.vga.dac(), i & m.vga.pixel_mask());
  if (d.kind == DisplayMode::Kind::Planar) {  // 16-colour planar modes are shown blank
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    return true;
  }
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* src = shown_row(m, y, d.width);
    uint8_t* dst = out.pixels.data() + size_t(y) * d.width;
    if (src) std::memcpy(dst, src, d.width);
    else std::memset(dst, 0, d.width);
  }
  return true;
}

void render_rgb(const Machine& m, RgbFrame& out, RenderOptions opt) {
  const DisplayMode& d = m.vga.display();
  bool indexed = d.kind != DisplayMode::Kind::Packed || d.bits == 8;
  if (indexed && d.kind == DisplayMode::Kind::Packed) {
    // The hot path of every window frame: one table lookup per pixel, no copy between.
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | dac_rgb(m.vga.dac(), i & m.vga.pixel_mask());
    out.width = d.width;
    out.height = d.height;
    out.pixels.resize(size_t(d.width) * d.height);
    for (int y = 0; y < d.height; ++y) {
      const uint8_t* src = shown_row(m, y, d.width);
      uint32_t* dst = out.pixels.data() + size_t(y) * d.width;
      if (!src) {
        std::fill(dst, dst + d.width, lut[0]);
        continue;
      }
      lookup_row(src, dst, d.width, lut);
    }
    return;
  }
  if (indexed) {
    IndexedFrame f;
    render_indexed(m, f, opt);
    out.width = f.width;
    out.height = f.height;
    out.pixels.resize(f.pixels.size());
    for (size_t i = 0; i < f.pixels.size(); ++i) out.pixels[i] = 0xFF000000u | f.palette[f.pixels[i]];
    return;
  }
  out.width = d.width;
  out.height = d.height;
  out.pixels.resize(size_t(d.width) * d.height);
  const int bpp = (d.bits + 7) / 8;
  const uint32_t* table = d.bits == 15 || d.bits == 16 ? high_colour_table(d.bits).data() : nullptr;
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* src = shown_row(m, y, uint32_t(d.width) * bpp);
    uint32_t* dst = out.pixels.data() + size_t(y) * d.width;
    if (!src) {
      std::fill(dst, dst + d.width, 0xFF000000u);
    } else if (table) {
      high_colour_row(src, dst, d.width, table);
    } else if (bpp == 3) {
      true_colour_row<3>(src, dst, d.width);
    } else {
      true_colour_row<4>(src, dst, d.width);
    }
  }
}

}  // namespace dospc
