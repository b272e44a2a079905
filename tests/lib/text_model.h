// The pixels a line of text should give, straight from the glyph bits: the reference the
// PRINT tests of every form compare with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/svga_fixture.h"

namespace libtest {

struct TextPixels {
  Points fg, bg;
};

// Cells of `width` columns from (x, y); column c of a row is bit 7 - c for c < 8, 0 for
// 8 <= c < 16, and so on every 16 columns. Only points inside w x h are kept.
inline TextPixels ModelText(int x, int y, std::string_view text, const std::vector<uint8_t>& glyphs,
                            int width, int height, int w, int h) {
  TextPixels out;
  for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const uint8_t k = uint8_t(text[i]);
    for (int r = 0; r < height; ++r) {
      const uint8_t bits = glyphs[size_t(k) * height + r];
      for (int c = 0; c < width; ++c) {
        const int cc = c & 15;
        const bool on = cc < 8 && ((bits >> (7 - cc)) & 1);
        const int px = x + int(i) * width + c, py = y + r;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        (on ? out.fg : out.bg).insert({px, py});
      }
    }
  }
  return out;
}

// The BIOS font table of INT 10h AX=1130h with `bh`, 256 glyphs.
inline std::vector<uint8_t> RomGlyphs(dospc::Machine& m, uint8_t bh, int& height) {
  uint16_t bytes = 0;
  dospc::FarPtr p = m.video_bios.GetFont(bh, bytes);
  height = bytes;
  std::vector<uint8_t> g(size_t(256) * bytes);
  m.memory.copy_out(g.data(), p.linear(), g.size());
  return g;
}

}  // namespace libtest
