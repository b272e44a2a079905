// First generation: Tarvik.PRINT through the two-pass LINE route, the BIOS fonts.
#include <algorithm>

#include "lib/svga_fixture.h"
#include "lib/text_model.h"
#include "tarvik/svga_g1.h"
#include "tarvik/svga_g2a.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g1::Tarvik;

class G1Text : public MachineTest {
 protected:
  void SetUp() override {
    g1::Screen = {};
    g1::Mouse = {};
    Boot();
    g1::Set640x480();
    T::CLS(7);
  }
  Points Drawn(uint8_t color) { return Find8(0, 640, 640, 480, color); }
  std::vector<uint8_t> Font16() {
    int h = 0;
    return libtest::RomGlyphs(m(), 0x06, h);
  }
};

TEST_F(G1Text, TransparentAndSolidBackgrounds) {
  const auto glyphs = Font16();
  const struct {
    int x, y;
    std::string_view text;
    int16_t c, b;
  } cases[] = {
      {0, 0, "AB", 15, -1},       // only the glyph pixels of two cells
      {0, 0, "AB", 15, 0},        // the whole 16 x 16 rectangle
      {100, 50, "xyz", 3, 4},     // odd length: the last cell gets the 9-pixel line
      {-4, 0, "MW", 15, 0},       // negative X: only the visible columns
      {620, 470, "Hello", 9, 1},  // clipped at the right and bottom edges
      {10, 10, "\x80\xF9\xDB", 12, -1},
      {30, 30, "\xDB\xDB", 5, 0},  // full blocks: no background pixel in a row pair
      {0, 0, std::string_view("A\0B", 3), 15, 0},  // the string ends at the zero byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    T::CLS(7);
    const std::string_view text = c.text;
    T::PRINT(int16_t(c.x), int16_t(c.y), text, c.c, c.b);
    auto want = libtest::ModelText(c.x, c.y, text, glyphs, 8, 16, 640, 480);
    EXPECT_EQ(Drawn(uint8_t(c.c)), want.fg);
    if (c.b >= 0) EXPECT_EQ(Drawn(uint8_t(c.b)), want.bg);
    else EXPECT_EQ(Drawn(7).size(), size_t(640 * 480) - want.fg.size());
  }
}

TEST_F(G1Text, OnlyMinusOneSkipsAPass) {
  const auto glyphs = Font16();
  auto want = libtest::ModelText(0, 0, "A", glyphs, 8, 16, 640, 480);
  T::PRINT(0, 0, "A", -1, -2);  // -2 is colour FEh
  EXPECT_EQ(Drawn(0xFE), want.bg);
  EXPECT_EQ(Drawn(7).size(), size_t(640 * 480) - want.bg.size());
  T::PRINT(0, 0, "A", -1, -1);
  T::PRINT(0, 20, "", 15, 0);
  EXPECT_EQ(Drawn(0xFE), want.bg);
  EXPECT_TRUE(Drawn(15).empty());
}

TEST_F(G1Text, RomFontChoice) {
  int h8 = 0, h14 = 0;
  const auto g8 = libtest::RomGlyphs(m(), 0x03, h8);
  const auto g14 = libtest::RomGlyphs(m(), 0x02, h14);
  ASSERT_EQ(h8, 8);
  ASSERT_EQ(h14, 14);
  g1::SetROMFont(2);
  EXPECT_EQ(g1::Screen.Params.FontHeight, 14);
  T::PRINT(0, 0, "Tx", 15, 0);
  EXPECT_EQ(Drawn(15), libtest::ModelText(0, 0, "Tx", g14, 8, 14, 640, 480).fg);
  g1::SetROMFont(3);  // no such font: unchanged
  EXPECT_EQ(g1::Screen.Params.FontHeight, 14);
  g1::SetROMFont(0);
  EXPECT_EQ(g1::Screen.Params.FontHeight, 8);
  T::CLS(7);
  // Codes 128-255 of the 8x8 font come from past the end of the 128-glyph table.
  T::PRINT(0, 0, "g\xC4", 15, 0);
  EXPECT_EQ(Drawn(15), libtest::ModelText(0, 0, "g\xC4", g8, 8, 8, 640, 480).fg);
  // The mode setters choose: 8x16 after Set640x480, 8x8 after Set320x200.
  g1::Set640x480();
  EXPECT_EQ(g1::Screen.Params.FontHeight, 16);
  g1::Set320x200();
  EXPECT_EQ(g1::Screen.Params.FontHeight, 8);
}

TEST_F(G1Text, NothingWithoutAMode) {
  g1::ResetScreen();
  T::PRINT(0, 0, "AB", 15, 0);  // must not draw nor fail
  EXPECT_TRUE(Drawn(15).empty());
}

// The LINE route of the first generation and the pixel loop of G2a give the same pixels.
TEST_F(G1Text, SameAsSecondGeneration) {
  const std::string texts[] = {"The quick brown fox", "odd", std::string("\x01\xB0\xB1\xB2\xFE", 5)};
  for (const auto& s : texts) {
    SCOPED_TRACE(s);
    g1::Set640x480();
    T::CLS(7);
    T::PRINT(-3, 5, s, 14, 2);
    T::PRINT(600, 470, s, 15, -1);
    std::vector<uint8_t> first(vram(), vram() + 640 * 480);
    ASSERT_GT(std::count(first.begin(), first.end(), 14), 0);
    g2a::Screen = {};
    g2a::Set640x480();
    g2a::Tarvik::CLS(7);
    g2a::Tarvik::PRINT(-3, 5, s, 14, 2);
    g2a::Tarvik::PRINT(600, 470, s, 15, -1);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), vram()));
  }
}

}  // namespace
