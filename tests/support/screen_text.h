// Reading text off a paletted screenshot: cells of the video BIOS 8x16 character set,
// as the ROM font text of the SVGA screens and the BIOS teletype draw them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/png_file.h"

namespace testsupport {

// The video BIOS 8x16 character set (code page 437), as shipped in data/.
inline const std::vector<uint8_t>& Font8x16() {
  static const std::vector<uint8_t> font = [] {
    std::ifstream in(std::string(SUITE_DATA_DIR) + "/fonts/font8x16.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return font;
}

// The `count` characters drawn in colour `ink` from (x, y) on, 8 pixels apart: a cell
// reads as the character whose glyph has exactly its `ink` pixels ('?' for none, ' ' for
// a cell without ink). Cells outside the picture read as '?'.
inline std::string TextAt(const PngFile& png, int x, int y, size_t count, int ink) {
  const std::vector<uint8_t>& font = Font8x16();
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const int cx = x + 8 * int(i);
    if (cx < 0 || y < 0 || cx + 8 > png.width || y + 16 > png.height || font.size() < 4096) {
      text += '?';
      continue;
    }
    uint8_t rows[16];
    for (int r = 0; r < 16; ++r) {
      rows[r] = 0;
      for (int b = 0; b < 8; ++b) rows[r] |= uint8_t((png.index(cx + b, y + r) == ink) << (7 - b));
    }
    char found = '?';
    for (int c = ' '; c < 256 + ' ' && found == '?'; ++c) {
      const uint8_t ch = uint8_t(c);  // from the blank on, so that an empty cell reads ' '
      if (std::equal(rows, rows + 16, font.begin() + ch * 16)) found = char(ch);
    }
    text += found;
  }
  return text;
}

}  // namespace testsupport
