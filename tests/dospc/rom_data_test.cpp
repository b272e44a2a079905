// The video BIOS ROM tables and the shipped font file, against the raw tables in data/
// and against glyph rows read out of the source console fonts.
#include "video/rom_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dospc::rom::kCp437ToUnicode;
using dospc::rom::kDefaultPalette;

std::vector<uint8_t> read_data_file(const std::string& name) {
  std::ifstream in(std::string(SUITE_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open data/" << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FontTable {
  int height;
  const uint8_t* glyphs;
  const char* raw_file;
};

const FontTable kFonts[] = {
    {8, dospc::rom::kFont8x8, "fonts/font8x8.bin"},
    {14, dospc::rom::kFont8x14, "fonts/font8x14.bin"},
    {16, dospc::rom::kFont8x16, "fonts/font8x16.bin"},
};

const FontTable& font(int height) {
  for (const FontTable& f : kFonts)
    if (f.height == height) return f;
  ADD_FAILURE() << "no 8x" << height << " font";
  return kFonts[0];
}

std::vector<uint8_t> glyph(int height, int code) {
  const uint8_t* g = font(height).glyphs + code * height;
  return {g, g + height};
}

TEST(RomData, FontArraysMatchTheRawTables) {
  for (const FontTable& f : kFonts) {
    std::vector<uint8_t> raw = read_data_file(f.raw_file);
    ASSERT_EQ(raw.size(), size_t(256 * f.height)) << f.raw_file;
    EXPECT_EQ(std::memcmp(raw.data(), f.glyphs, raw.size()), 0) << f.raw_file;
  }
}

// Rows as the source fonts hold them (default8x16, cp865-8x8/8x14, Uni2-VGA8/14).
TEST(RomData, GlyphsHaveTheirSourceShapes) {
  struct Case {
    int height, code;
    std::vector<uint8_t> rows;
  };
  const Case cases[] = {
      {8, 'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
      {14, 'A', {0x00, 0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00}},
      {16, 'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      // ☺ and ► : the graphic symbols sit at the control codes.
      {16, 0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00}},
      {16, 0x10, {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00}},
      {8, 0x01, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
      // The three codes where the 8x8 and 8x14 sources are in code page 865 order: ¢ ¥ ».
      {8, 0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},
      {8, 0x9D, {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x18}},
      {8, 0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},
      {14, 0x9B, {0x00, 0x00, 0x18, 0x18, 0x7C, 0xC6, 0xC0, 0xC0, 0xC6, 0x7C, 0x18, 0x18, 0x00, 0x00}},
      {14, 0x9D, {0x00, 0x00, 0x00, 0x66, 0x66, 0x3C, 0x18, 0x7E, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00}},
      {14, 0xAF, {0x00, 0x00, 0x00, 0x00, 0x00, 0xD8, 0x6C, 0x36, 0x6C, 0xD8, 0x00, 0x00, 0x00, 0x00}},
      // ∙ (the cursor editor's dot) and · differ.
      {16, 0xF9, {0, 0, 0, 0, 0, 0, 0, 0x18, 0x18, 0, 0, 0, 0, 0, 0, 0}},
      {16, 0xFA, {0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0, 0, 0, 0, 0, 0, 0}},
      {8, 0xF9, {0, 0, 0, 0x18, 0x18, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(glyph(c.height, c.code), c.rows) << "8x" << c.height << " code " << c.code;
}

TEST(RomData, BlanksAndBlocksInEverySet) {
  for (const FontTable& f : kFonts) {
    const std::vector<uint8_t> blank(f.height, 0x00), full(f.height, 0xFF);
    EXPECT_EQ(glyph(f.height, 0x00), blank) << "8x" << f.height;
    EXPECT_EQ(glyph(f.height, 0x20), blank) << "8x" << f.height;
    EXPECT_EQ(glyph(f.height, 0xFF), blank) << "8x" << f.height;
    EXPECT_EQ(glyph(f.height, 0xDB), full) << "8x" << f.height;  // █
    // ▄ and ▀ split the cell: all-dark rows on top of all-lit rows and the reverse.
    std::vector<uint8_t> lower = glyph(f.height, 0xDC), upper = glyph(f.height, 0xDF);
    EXPECT_EQ(lower.front(), 0x00) << "8x" << f.height;
    EXPECT_EQ(lower.back(), 0xFF) << "8x" << f.height;
    EXPECT_EQ(upper.front(), 0xFF) << "8x" << f.height;
    EXPECT_EQ(upper.back(), 0x00) << "8x" << f.height;
    // No two printable codes share a glyph (catches a shifted or repeated table).
    std::set<std::vector<uint8_t>> seen;
    for (int code = 0x21; code <= 0x7E; ++code)
      EXPECT_TRUE(seen.insert(glyph(f.height, code)).second) << "8x" << f.height << " code " << code;
  }
}

TEST(RomData, DefaultPalette) {
  const uint8_t first16[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(kDefaultPalette[i][c], first16[i][c]) << i << "/" << c;
  // The grey ramp that the dialogs' frame colours 22, 24, 27 and 29 come from.
  EXPECT_EQ(kDefaultPalette[22][0], 20);
  EXPECT_EQ(kDefaultPalette[24][1], 28);
  EXPECT_EQ(kDefaultPalette[29][2], 50);
  EXPECT_EQ(kDefaultPalette[31][0], 63);

  // Every entry as in the shipped text file.
  std::vector<uint8_t> text = read_data_file("vga-default-palette.txt");
  std::istringstream in(std::string(text.begin(), text.end()));
  std::string line;
  int index = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int r = -1, g = -1, b = -1;
    fields >> r >> g >> b;
    ASSERT_LT(index, 256);
    EXPECT_EQ(kDefaultPalette[index][0], r) << index;
    EXPECT_EQ(kDefaultPalette[index][1], g) << index;
    EXPECT_EQ(kDefaultPalette[index][2], b) << index;
    ++index;
  }
  EXPECT_EQ(index, 256);
}

TEST(RomData, Cp437ToUnicode) {
  EXPECT_EQ(kCp437ToUnicode[0x00], U' ');
  EXPECT_EQ(kCp437ToUnicode[0x01], U'\u263A');  // ☺
  EXPECT_EQ(kCp437ToUnicode[0x1F], U'\u25BC');  // ▼
  EXPECT_EQ(kCp437ToUnicode[0x41], U'A');
  EXPECT_EQ(kCp437ToUnicode[0x7F], U'\u2302');  // ⌂
  EXPECT_EQ(kCp437ToUnicode[0x80], U'\u00C7');  // Ç
  EXPECT_EQ(kCp437ToUnicode[0xB0], U'\u2591');  // ░
  EXPECT_EQ(kCp437ToUnicode[0xC9], U'\u2554');  // ╔
  EXPECT_EQ(kCp437ToUnicode[0xE1], U'\u00DF');  // ß
  EXPECT_EQ(kCp437ToUnicode[0xF9], U'\u2219');  // ∙
  EXPECT_EQ(kCp437ToUnicode[0xFA], U'\u00B7');  // ·
  EXPECT_EQ(kCp437ToUnicode[0xFF], U'\u00A0');
  for (int code = 0x20; code < 0x7F; ++code) EXPECT_EQ(kCp437ToUnicode[code], char32_t(code));
  // No control characters, and every code but 00h (a blank, like 20h) its own character.
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    char32_t u = kCp437ToUnicode[code];
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << code;
    EXPECT_TRUE(seen.insert(u).second) << code;
  }
}

TEST(RomData, TarvikFontFile) {
  std::vector<uint8_t> file = read_data_file("Tarvik.Fnt");
  ASSERT_EQ(file.size(), 4100u);  // 4 + 256 x 16: exactly what the loader reads
  EXPECT_EQ(file[0] | file[1] << 8, 8);   // cell width
  EXPECT_EQ(file[2] | file[3] << 8, 16);  // cell height = bytes per glyph
  EXPECT_EQ(std::memcmp(file.data() + 4, dospc::rom::kFont8x16, 4096), 0);
  const std::vector<uint8_t> a(file.begin() + 4 + 'A' * 16, file.begin() + 4 + 'A' * 16 + 16);
  EXPECT_EQ(a, (std::vector<uint8_t>{0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6,
                                     0xC6, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace
