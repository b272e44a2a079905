// First generation: the drawing procedures through the routine table, clipping, corner
// order, line patterns, the first-generation circle rule, POINT and CLS.
#include "lib/svga_fixture.h"
#include "tarvik/svga_g1.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g1::Tarvik;

// Draws through the public procedures on page 0 of an 800x600 8-bit screen and compares video
// memory with the expected points. Each test starts with cleared library globals, a new machine
// and a mode set, draws in one colour, then mostly collects the pixels of that colour with Drawn.
// Cases that share a test clear the page with CLS(0) in between, since Drawn would also find what
// an earlier case left.
class G1Draw : public MachineTest {
 protected:
  void SetUp() override {
    g1::Screen = {};
    g1::Mouse = {};
    Boot();
    g1::Set800x600();
  }
  // Scans page 0 only, at one byte per pixel, so a write that runs past the right edge shows up as
  // a point on the next row.
  Points Drawn(uint8_t color) { return Find8(0, 800, 800, 600, color); }
};

TEST_F(G1Draw, PointReadsBackTheLowByte) {
  T::PSET(10, 10, 255);
  EXPECT_EQ(T::POINT(10, 10), 255);
  // 300 is 12Ch, so only 2Ch = 44 reaches video memory.
  T::PSET(11, 10, 300);
  EXPECT_EQ(T::POINT(11, 10), 44);
  EXPECT_EQ(T::POINT(12, 10), 0);
  // -1 can't be mistaken for a colour, as a stored pixel reads back as 0 to 255.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {800, 0}, {0, 600}}) EXPECT_EQ(T::POINT(x, y), -1);
  // Nothing off the screen is written (the next line's first pixel would be).
  T::PSET(800, 0, 3);
  // Unclipped, this would land at 1 * 800 - 1 = 799, the last pixel of row 0.
  T::PSET(-1, 1, 3);
  EXPECT_TRUE(Drawn(3).empty());
}

TEST_F(G1Draw, FillBoxInAnyCornerOrderAndClipped) {
  const struct {
    int x, y, x1, y1;
    Points expected;
  } cases[] = {
      {5, 6, 9, 8, Rect(5, 6, 9, 8)},
      {9, 8, 5, 6, Rect(5, 6, 9, 8)},
      {9, 6, 5, 8, Rect(5, 6, 9, 8)},
      {-5, -5, 3, 3, Rect(0, 0, 3, 3)},
      {795, 597, 900, 700, Rect(795, 597, 799, 599)},
      {7, 7, 7, 7, Rect(7, 7, 7, 7)},
      {-10, -10, -1, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.x1 << "," << c.y1);
    T::CLS(0);
    T::FILLBOX(int16_t(c.x), int16_t(c.y), int16_t(c.x1), int16_t(c.y1), 4);
    EXPECT_EQ(Drawn(4), c.expected);
  }
  // The procedure feeds the routine through the parameter block; the routine orders it.
  T::FILLBOX(30, 20, 10, 40, 4);
  EXPECT_EQ(g1::Screen.Params.X, 10);
  EXPECT_EQ(g1::Screen.Params.X1, 30);
  EXPECT_EQ(g1::Screen.Params.Y, 20);
  // Count ends as 40 - 20 = 20, one less than the 21 rows painted, because both corner rows belong
  // to the box.
  EXPECT_EQ(g1::Screen.Params.Count, 20);
}

TEST_F(G1Draw, SpanCrossingTheWindowIsDrawnCompletely) {
  // Row 81 runs from 64800 to 65599, across the 64 KB boundary.
  T::FILLBOX(0, 81, 799, 82, 6);
  for (uint32_t a = 64800; a < 64800 + 1600; ++a) ASSERT_EQ(vram()[a], 6) << a;
  EXPECT_EQ(vram()[64799], 0);
  EXPECT_EQ(vram()[66400], 0);
  EXPECT_EQ(g1::Screen.Params.CurrentBank, 1);
}

TEST_F(G1Draw, BoxOutline) {
  Points expected;
  for (int x = 5; x <= 10; ++x) expected.insert({x, 10}), expected.insert({x, 20});
  for (int y = 10; y <= 20; ++y) expected.insert({5, y}), expected.insert({10, y});
  T::BOX(10, 20, 5, 10, 2);
  EXPECT_EQ(Drawn(2), expected);
  T::CLS(0);
  T::BOX(7, 3, 7, 9, 2);  // X = X1: one vertical line
  EXPECT_EQ(Drawn(2), Rect(7, 3, 7, 9));
  T::CLS(0);
  T::BOX(3, 7, 9, 7, 2);  // Y = Y1: one span
  EXPECT_EQ(Drawn(2), Rect(3, 7, 9, 7));
}

TEST_F(G1Draw, LinePatternsAndStepping) {
  const struct {
    const char* what;
    int x, y, x1, y1;
    uint16_t style;
    Points expected;
  } cases[] = {
      {"pattern 0", 0, 0, 40, 0, 0x0000, {}},
      {"pattern 8000h", 0, 0, 40, 0, 0x8000, {{0, 0}, {16, 0}, {32, 0}}},
      {"pattern C000h", 0, 5, 20, 5, 0xC000, {{0, 5}, {1, 5}, {16, 5}, {17, 5}}},
      {"one point", 9, 9, 9, 9, 0xFFFF, {{9, 9}}},
      {"one point, bit 15 clear", 9, 9, 9, 9, 0x7FFF, {}},
      {"45 degrees", 2, 2, 6, 6, 0xFFFF, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {"45 degrees up-left", 6, 6, 2, 2, 0xFFFF, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {"shallow",
       0, 0, 10, 3, 0xFFFF,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
      {"steep", 0, 0, 1, 3, 0xFFFF, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"clipped", -10, 5, 3, 5, 0xFFFF, Rect(0, 5, 3, 5)},
  };
  // Bit 15 belongs to the first point and the pattern repeats after 16 steps, so 8000h marks x =
  // 0, 16 and 32. In the shallow case y follows 3x/10 rounded, halves upwards: x = 5 gives 1.5 and
  // so row 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    T::CLS(0);
    T::LINE(int16_t(c.x), int16_t(c.y), int16_t(c.x1), int16_t(c.y1), 1, int16_t(c.style));
    EXPECT_EQ(Drawn(1), c.expected);
  }
  // The pattern starts afresh on each call.
  T::CLS(0);
  T::LINE(0, 0, 3, 0, 1, int16_t(0x8000));
  // Were the pattern carried over, this line would start four bits further on and its four points
  // would all meet clear bits.
  T::LINE(0, 1, 3, 1, 1, int16_t(0x8000));
  EXPECT_EQ(Drawn(1), (Points{{0, 0}, {0, 1}}));
}

TEST_F(G1Draw, CircleFollowsTheFirstGenerationPasses) {
  // For r = 2 the reference starts at (0, 2) with d = -1, goes on to (1, 2) with d = 3 and stops
  // at x = 2, y = 1, which gives 12 points.
  for (int r : {0, 1, 2, 5, 37, 100}) {
    SCOPED_TRACE(r);
    T::CLS(0);
    T::CIRCLE(300, 300, int16_t(r), 8);
    EXPECT_EQ(Drawn(8), libtest::OldRuleCircle(300, 300, r));
  }
  T::CLS(0);
  T::CIRCLE(300, 300, 0, 8);
  EXPECT_EQ(Drawn(8), (Points{{300, 300}}));
  T::CLS(0);
  T::CIRCLE(300, 300, -1, 8);
  EXPECT_TRUE(Drawn(8).empty());
  // A circle over the corner keeps only its on-screen points.
  T::CLS(0);
  T::CIRCLE(2, 3, 10, 8);
  Points on_screen;
  for (auto p : libtest::OldRuleCircle(2, 3, 10))
    if (p.first >= 0 && p.second >= 0) on_screen.insert(p);
  EXPECT_EQ(Drawn(8), on_screen);
}

TEST_F(G1Draw, ClsFillsThePageFromItsOrigin) {
  T::CLS(12);
  EXPECT_EQ(Drawn(12).size(), 800u * 600u);
  EXPECT_EQ(vram()[480000], 0);
  g1::Setpage(1);
  T::CLS(13);
  // Page 1 covers 480000 to 959999, so the bytes on either side show that CLS stayed inside it.
  EXPECT_EQ(vram()[479999], 12);
  EXPECT_EQ(vram()[480000], 13);
  EXPECT_EQ(vram()[959999], 13);
  EXPECT_EQ(vram()[960000], 0);
}

}  // namespace
