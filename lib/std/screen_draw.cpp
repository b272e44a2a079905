// BIOS graphics screens: pixels, lines and text for the standard module.
//
//   mode 13h  pixel (x, y) = byte y * 320 + x of the A000h window
//   mode 12h  pixel (x, y) = bit 7 - x % 8 of byte y * 80 + x / 8 in each of the four
//             planes; plane p holds bit p of the colour, the planes lying one behind the
//             other in video memory (a quarter of it each)
#include "screen_draw.h"

#include <algorithm>
#include <utility>

#include "dospc/machine.h"

namespace stdmod::screen {

namespace {

enum class Kind { None, Packed13, Planar12 };

Kind Current(int& w, int& h) {
  const auto& d = dospc::pc().vga.display();
  if (d.kind == dospc::DisplayMode::Kind::Packed && d.bios_mode == 0x13) {
    w = 320, h = 200;
    return Kind::Packed13;
  }
  if (d.kind == dospc::DisplayMode::Kind::Planar && d.bios_mode == 0x12) {
    w = 640, h = 480;
    return Kind::Planar12;
  }
  w = h = 0;
  return Kind::None;
}

void Store(Kind k, int x, int y, uint8_t color) {
  auto& vga = dospc::pc().vga;
  if (k == Kind::Packed13) {
    vga.window()[y * 320 + x] = color;
    return;
  }
  const uint32_t plane_bytes = vga.memory_size() / 4;
  const uint32_t at = uint32_t(y) * 80 + uint32_t(x) / 8;
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p) {
    uint8_t& b = vga.memory()[p * plane_bytes + at];
    b = (color >> p & 1) ? uint8_t(b | bit) : uint8_t(b & ~bit);
  }
}

}  // namespace

bool Size(int& width, int& height) { return Current(width, height) != Kind::None; }

void PutPixel(int x, int y, uint8_t color) {
  int w, h;
  Kind k = Current(w, h);
  if (k == Kind::None || x < 0 || y < 0 || x >= w || y >= h) return;
  Store(k, x, y, color);
}

uint8_t GetPixel(int x, int y) {
  int w, h;
  Kind k = Current(w, h);
  if (k == Kind::None || x < 0 || y < 0 || x >= w || y >= h) return 0;
  auto& vga = dospc::pc().vga;
  if (k == Kind::Packed13) return vga.window()[y * 320 + x];
  const uint32_t plane_bytes = vga.memory_size() / 4;
  const uint32_t at = uint32_t(y) * 80 + uint32_t(x) / 8;
  uint8_t c = 0;
  for (int p = 0; p < 4; ++p)
    if (vga.memory()[p * plane_bytes + at] & (0x80 >> (x & 7))) c |= uint8_t(1 << p);
  return c;
}

void HLine(int x1, int x2, int y, uint8_t color, uint16_t style) {
  int w, h;
  Kind k = Current(w, h);
  if (k == Kind::None || y < 0 || y >= h) return;
  const int step = x2 >= x1 ? 1 : -1;
  const int n = (x2 - x1) * step + 1;
  for (int i = 0; i < n; ++i) {
    const int x = x1 + i * step;
    if (x >= 0 && x < w && (style & (0x8000 >> (i & 15)))) Store(k, x, y, color);
  }
}

void VLine(int x, int y1, int y2, uint8_t color) {
  int w, h;
  Kind k = Current(w, h);
  if (k == Kind::None || x < 0 || x >= w) return;
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, h - 1); ++y) Store(k, x, y, color);
}

void Box(int x1, int y1, int x2, int y2, uint8_t color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  HLine(x1, x2, y1, color);
  HLine(x1, x2, y2, color);
  VLine(x1, y1, y2, color);
  VLine(x2, y1, y2, color);
}

void PrintLine(std::string_view text) {
  auto& m = dospc::pc();
  int w, h;
  if (Current(w, h) == Kind::None) {
    for (char c : text) m.video_bios.Teletype(uint8_t(c));
  } else {
    // The cursor counts 8x8 cells; the ROM font holds codes 0-127 and the upper half
    // right behind them.
    uint8_t row, col;
    m.video_bios.GetCursor(row, col);
    const int cols = w / 8, rows = h / 8;
    for (char ch : text) {
      if (col >= cols) col = 0, ++row;
      if (row >= rows) row = uint8_t(rows - 1);
      const uint32_t glyph = dospc::kRomFont8x8.linear() + uint32_t(uint8_t(ch)) * 8;
      for (int r = 0; r < 8; ++r) {
        const uint8_t bits = m.memory.read8(glyph + r);
        for (int b = 0; b < 8; ++b)
          PutPixel(col * 8 + b, row * 8 + r, (bits & (0x80 >> b)) ? 15 : 0);
      }
      ++col;
    }
    m.video_bios.SetCursor(uint8_t(std::min(row + 1, rows - 1)), 0);
    return;
  }
  m.video_bios.Teletype('\r');
  m.video_bios.Teletype('\n');
}

}  // namespace stdmod::screen
