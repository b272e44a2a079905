// G2b: pixel formats, colour conversion, blending, spans, viewport clipping, the
// second-generation circle rule and TRIFILL.
#include <map>

#include "lib/svga_fixture.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g2b.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g2b::Tarvik;

// Fixture for the drawing tests. Each test starts from cleared module state and a newly booted
// machine, draws through the module, and reads video memory directly, so a wrong store cannot be
// hidden by a matching error in POINT.
class G2bDraw : public MachineTest {
 protected:
  void SetUp() override {
    g2b::Screen = {};
    g2b::Mouse = {};
    g2b::Drawing = {};
    Boot();
  }
  // The drawing state outlives a mode set, so a blend level or MMX flag set by one test is cleared
  // here before it can reach tests outside this fixture.
  void TearDown() override { g2b::Drawing = {}; }
  // The stored bytes of pixel (x, y) of page 0 as a little-endian number.
  uint32_t Raw(int x, int y) {
    const auto& s = g2b::Screen;
    // At 24 bits a row takes 1920 bytes, so (85, 34) is at 34 * 1920 + 85 * 3 = 65535. The address
    // runs across all of video memory, so reading needs no window change.
    uint32_t a = uint32_t(y) * s.BytesPerLine + uint32_t(x) * s.BytesPerPixel;
    uint32_t v = 0;
    for (unsigned i = 0; i < s.BytesPerPixel; ++i) v |= uint32_t(vram()[a + i]) << (8 * i);
    return v;
  }
  Points Drawn(uint8_t color) {
    return Find8(0, g2b::Screen.BytesPerLine, g2b::Screen.ScreenWidth, g2b::Screen.ScreenHeight, color);
  }
  // A blender map that counts stores of colour 5: each store adds one to the pixel.
  void CountingMap() {
    // Stops at 254 because old + 1 must still fit in a byte. Starting from 0, a pixel stored once
    // holds 1 and a pixel stored twice holds 2.
    for (int old = 0; old < 255; ++old) g2b::SetBMapColor(5, old, old + 1);
    g2b::SetBlendLevel(1);
  }
};

// A patterned Bresenham line: the pattern's bit 15 first, rotated left at each pixel.
Points PatternedLine(int x, int y, int x1, int y1, uint16_t style) {
  Points p;
  int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
  // The error term picks the step: below 0 only the longer axis moves, otherwise both do. From (0,
  // 0) to (4, 1), d starts at -2 and goes 0, -6, -4, -2, giving (0,0) (1,0) (2,1) (3,1) (4,1). A
  // tie at 0 steps diagonally, so the reversed line can take different pixels.
  int major = std::max(dx, dy), minor = std::min(dx, dy), d = 2 * minor - major;
  int sx = x1 < x ? -1 : 1, sy = y1 < y ? -1 : 1;
  uint32_t pattern = style;
  // Both end points count, so the loop visits major + 1 pixels; a line of zero length still visits
  // one.
  for (int i = 0; i <= major; ++i) {
    if (pattern & 0x8000) p.insert({x, y});
    // Rotates on skipped pixels too, so the pattern follows position along the line. 0xF0F3
    // becomes 0xE1E7. The mask keeps the value at 16 bits, so that the shift by 15 yields only the
    // top bit.
    pattern = ((pattern << 1) | (pattern >> 15)) & 0xFFFF;
    if (d < 0) {
      d += 2 * minor;
      (dx > dy ? x : y) += dx > dy ? sx : sy;
    } else {
      d += 2 * (minor - major);
      x += sx, y += sy;
    }
  }
  return p;
}

// The second-generation circle, straight from its four passes.
Points NewRuleCircle(int cx, int cy, int r) {
  Points p;
  if (r <= 0) return p;
  struct S {
    int x, y, d;
    // Advances x first, then tests d with the new x; in the other branch d uses y before it is
    // lowered. For r = 3, (x, y) goes (0,3), (1,3), (2,3), (3,2) while d goes -6, -2, 6, 6.
    void step() {
      ++x;
      if (d < 0) d += 4 * x;
      else d += 4 * (x - y), --y;
    }
  };
  // Every pass steps before it plots, so x = 0 never appears in one. The four axis pixels are
  // therefore added separately.
  p.insert({cx, cy - r});
  // t follows the last row reached by the top cap. The side pass stops there, so it does not plot
  // the cap's rows again.
  int t = cy - r;
  for (S s{0, r, -2 * r}; s.x < s.y;) s.step(), p.insert({cx - s.x, cy - s.y}), p.insert({cx + s.x, cy - s.y}), t = cy - s.y;
  p.insert({cx - r, cy}), p.insert({cx + r, cy});
  for (S s{0, r, -2 * r};;) {
    s.step();
    // For r = 3 the cap ends at row cy - 2, so this pass adds only row cy - 1.
    if (cy - s.x <= t) break;
    p.insert({cx - s.y, cy - s.x}), p.insert({cx + s.y, cy - s.x});
    if (s.x > s.y) break;
  }
  p.insert({cx, cy + r});
  std::pair<int, int> last{-99999, -99999};
  // The lower half runs in the opposite order: sides first, down to the diagonal, then the bottom
  // cap. Since r > 0 the loop runs at least once, so last always holds a real pixel afterwards.
  for (S s{0, r, -2 * r}; s.x < s.y;) s.step(), p.insert({cx + s.y, cy + s.x}), p.insert({cx - s.y, cy + s.x}), last = {cx + s.y, cy + s.x};
  for (S s{0, r, -2 * r}; s.x < s.y;) {
    s.step();
    // The bottom cap ends where it meets the last side pixel. For r = 3 that is (cx + 2, cy + 3),
    // leaving the cap only cx - 1 and cx + 1 on that row.
    if (std::pair{cx + s.x, cy + s.y} == last) break;
    p.insert({cx + s.x, cy + s.y}), p.insert({cx - s.x, cy + s.y});
  }
  return p;
}

TEST_F(G2bDraw, PixelFormatsStoreAndReadBack) {
  const struct {
    int bits;
    int32_t color;
    uint32_t stored;
  } cases[] = {
      {8, 0x1234, 0x34},
      {15, 0x1F0A03, 0x7D43},      // R*1024 + G*32 + B
      {16, 0x1F2A03, 0xFD43},      // R*2048 + G*32 + B
      {24, 0x123456, 0x123456},    // bytes 56 34 12
      {32, int32_t(0xAB123456), 0xAB123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    g2b::Set640x480(c.bits);
    T::PSET(7, 3, c.color);
    EXPECT_EQ(Raw(7, 3), c.stored);
    // Both neighbours must stay 0, which shows that the store is no wider than the pixel.
    EXPECT_EQ(Raw(6, 3), 0u);
    EXPECT_EQ(Raw(8, 3), 0u);
    // POINT gives back the unpacked colour, one component per byte, not the stored word. At 8 bits
    // only the low byte survives.
    int32_t expected = c.bits == 8 ? 0x34 : c.color;
    EXPECT_EQ(T::POINT(7, 3), expected);
    EXPECT_EQ(T::POINT(-1, 3), -1);
    EXPECT_EQ(T::POINT(640, 3), -1);
  }
}

TEST_F(G2bDraw, RgbConversions) {
  g2b::Set640x480(16);
  EXPECT_EQ(g2b::RGB2Color(255, 255, 255), 0x1F3F1F);
  int16_t r, g, b;
  g2b::Color2RGB(0x1F3F1F, r, g, b);
  // Five-bit components are scaled by 8 and six-bit green by 4, without filling the low bits: 31 *
  // 8 = 248 and 63 * 4 = 252. At 15 bits green also has five bits and gives 248.
  EXPECT_EQ(r, 248);
  EXPECT_EQ(g, 252);
  EXPECT_EQ(b, 248);
  g2b::Set640x480(15);
  EXPECT_EQ(g2b::RGB2Color(255, 255, 255), 0x1F1F1F);
  EXPECT_EQ(g2b::RGB2Color(8, 16, 24), 0x010203);
  g2b::Color2RGB(0x1F1F1F, r, g, b);
  EXPECT_EQ(g, 248);
  g2b::Set640x480(24);
  EXPECT_EQ(g2b::RGB2Color(1, 2, 3), 0x010203);
  g2b::Color2RGB(0x010203, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(b, 3);
}

TEST_F(G2bDraw, PixelsAndSpansAcrossTheWindowBoundary) {
  g2b::Set640x480(24);
  // (85, 34) is at 65535: its bytes straddle windows 0 and 1.
  T::PSET(85, 34, 0x123456);
  EXPECT_EQ(vram()[65535], 0x56);
  EXPECT_EQ(vram()[65536], 0x34);
  EXPECT_EQ(vram()[65537], 0x12);
  EXPECT_EQ(T::POINT(85, 34), 0x123456);
  T::HLINE(34, 0, 639, 0x0A0B0C);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(Raw(x, 34), 0x0A0B0Cu) << x;
  // Rows are packed without a gap, so (0, 35) directly follows the span in memory and (639, 33)
  // directly precedes it. A span one pixel too long at either end would show here.
  EXPECT_EQ(Raw(0, 35), 0u);
  EXPECT_EQ(Raw(639, 33), 0u);
  g2b::Set640x480(16);
  T::FILLBOX(0, 51, 639, 51, 0x1F3F1F);  // row 51 crosses 65536 at 16 bits
  for (int x = 0; x < 640; ++x) ASSERT_EQ(Raw(x, 51), 0xFFFFu) << x;
  // A box over many windows, some rows split between two, some pixels too.
  g2b::Set640x480(24);
  T::FILLBOX(630, 470, 10, 20, 0x0A0B0C);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(Raw(x, y), x >= 10 && x <= 630 && y >= 20 && y <= 470 ? 0x0A0B0Cu : 0u) << x << "," << y;
}

// Long lines in every direction cross several windows (and, at 24 bits, pixels that
// straddle two); the same lines drawn into an EMS buffer cross its 16 KB pages.
TEST_F(G2bDraw, LinesAcrossWindowsAndEmsPages) {
  const struct {
    int x, y, x1, y1;
  } lines[] = {{320, 240, 639, 0},   {320, 240, 639, 479}, {320, 240, 0, 479}, {320, 240, 0, 0},
               {320, 240, 400, 0},   {320, 240, 240, 479}, {5, 470, 630, 10}, {630, 10, 5, 470},
               {0, 100, 639, 101},   {639, 300, 0, 299},   {100, 0, 101, 479}, {101, 479, 100, 0}};
  // Bit 15 is set, so the first pixel of every line is drawn, which the POINT check on the
  // starting pixel needs. The pattern reads differently from each end, so a reversed bit order
  // would fail.
  const uint16_t style = 0xF0F3;
  for (int bits : {8, 16, 24, 32}) {
    g2b::Set640x480(bits);
    const uint32_t bpl = g2b::Screen.BytesPerLine, bpp = g2b::Screen.BytesPerPixel;
    const uint16_t handle = g2b::AllExpMem(int32_t(bpl * 480));
    const int32_t color = bits == 8 ? 0x5A : g2b::RGB2Color(200, 100, 50);
    // The raw pixels of the screen, then of the EMS buffer.
    auto screen_px = [&](int x, int y) { return Raw(x, y); };
    auto ems_px = [&](int x, int y) {
      uint32_t a = uint32_t(y) * bpl + uint32_t(x) * bpp, v = 0;
      // The page is looked up for each byte, because a 24-bit pixel can straddle two pages: (341,
      // 8) starts at 8 * 1920 + 1023 = 16383, the last byte of page 0.
      for (uint32_t i = 0; i < bpp; ++i, ++a) v |= uint32_t(m().ems.page_data(handle, uint16_t(a / 16384))[a % 16384]) << (8 * i);
      return v;
    };
    for (bool ems : {false, true}) {
      if (ems) g2b::DefineEMSbufferSize(handle, 639, 479, 1);
      for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << bits << " bits" << (ems ? " in EMS, " : ", ") << l.x << ","
                                        << l.y << " to " << l.x1 << "," << l.y1);
        T::CLS(0);
        T::LINE(int16_t(l.x), int16_t(l.y), int16_t(l.x1), int16_t(l.y1), color, int16_t(style));
        Points drawn;
        uint32_t first = 0;
        for (int y = 0; y < 480; ++y)
          for (int x = 0; x < 640; ++x)
            if (uint32_t v = ems ? ems_px(x, y) : screen_px(x, y)) {
              if (!first) first = v;
              ASSERT_EQ(v, first) << "every pixel holds the same colour: " << x << "," << y;
              drawn.insert({x, y});
            }
        ASSERT_EQ(drawn, PatternedLine(l.x, l.y, l.x1, l.y1, style));
        ASSERT_EQ(T::POINT(int16_t(l.x), int16_t(l.y)), color);
      }
      g2b::Setpage(0);
    }
  }
}

TEST_F(G2bDraw, HlineOrderAndClipping) {
  g2b::Set640x480(8);
  const struct {
    int y, x1, x2;
    Points expected;
  } cases[] = {
      {5, 10, 5, Rect(5, 5, 10, 5)},
      {5, 5, 10, Rect(5, 5, 10, 5)},
      {6, -5, 3, Rect(0, 6, 3, 6)},
      {7, 630, 700, Rect(630, 7, 639, 7)},
      {480, 0, 10, {}},
      {-1, 0, 10, {}},
      {8, -10, -1, {}},
  };
  for (const auto& c : cases) {
    T::CLS(0);
    T::HLINE(int16_t(c.y), int16_t(c.x1), int16_t(c.x2), 3);
    EXPECT_EQ(Drawn(3), c.expected) << c.y << " " << c.x1 << " " << c.x2;
  }
}

TEST_F(G2bDraw, ViewportClipsEveryRoutine) {
  g2b::Set640x480(8);
  T::CLS(1);
  // The right and bottom limits are exclusive: 10 to 20 admits pixels 10 to 19.
  g2b::SetViewPort(10, 10, 20, 20);
  T::CLS(2);
  EXPECT_EQ(Drawn(2), Rect(10, 10, 19, 19));
  T::FILLBOX(0, 0, 100, 100, 3);
  EXPECT_EQ(Drawn(3), Rect(10, 10, 19, 19));
  T::PSET(9, 15, 4);
  T::PSET(20, 15, 4);
  T::LINE(0, 15, 100, 15, 4, -1);
  EXPECT_EQ(Drawn(4), Rect(10, 15, 19, 15));
  // The radius 30 outline passes wholly around the viewport and the filled circle lies far from
  // it, so only the triangle, which covers the viewport, can leave colour 5 inside.
  T::CIRCLE(15, 15, 30, 5);
  T::FILLCIRCLE(300, 300, 30, 5);
  T::TRIFILL(0, 0, 300, 0, 0, 300, 5);
  Points in_viewport;
  for (auto p : Drawn(5)) EXPECT_TRUE(p.first >= 10 && p.first < 20 && p.second >= 10 && p.second < 20);
  // POINT answers -1 outside the viewport even where the screen has a pixel.
  EXPECT_EQ(T::POINT(9, 15), -1);
  EXPECT_EQ(T::POINT(10, 20), -1);
  EXPECT_NE(T::POINT(10, 19), -1);
}

TEST_F(G2bDraw, SetViewPortLimits) {
  g2b::Set640x480(8);
  // Corners may come in either order and negative values become 0. A Y of exactly 480 is kept, but
  // a larger one becomes 479, while a larger X becomes 640.
  const struct {
    int x1, y1, x2, y2;
    uint16_t vx1, vy1, vx2, vy2;
  } cases[] = {
      {10, 10, 5, 5, 5, 5, 10, 10},
      {-5, 0, 9999, 9999, 0, 0, 640, 479},
      {0, 0, 640, 480, 0, 0, 640, 480},
      {700, 500, -3, -3, 0, 0, 640, 479},
  };
  for (const auto& c : cases) {
    g2b::SetViewPort(c.x1, c.y1, c.x2, c.y2);
    const auto& s = g2b::Screen;
    EXPECT_EQ((std::array{s.ViewportX1, s.ViewportY1, s.ViewportX2, s.ViewportY2}),
              (std::array{c.vx1, c.vy1, c.vx2, c.vy2}))
        << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }
}

TEST_F(G2bDraw, CirclesFollowTheSecondGenerationPasses) {
  g2b::Set640x480(8);
  for (int r : {1, 2, 3, 7, 50, 120}) {
    SCOPED_TRACE(r);
    T::CLS(0);
    T::CIRCLE(300, 240, int16_t(r), 9);
    EXPECT_EQ(Drawn(9), NewRuleCircle(300, 240, r));
  }
  for (int r : {0, -4}) {
    T::CLS(0);
    T::CIRCLE(300, 240, int16_t(r), 9);
    T::FILLCIRCLE(300, 240, int16_t(r), 9);
    EXPECT_TRUE(Drawn(9).empty()) << r;
  }
}

TEST_F(G2bDraw, EveryPixelOfAnOutlineOrFillIsStoredOnce) {
  g2b::Set640x480(8);
  CountingMap();
  const struct {
    const char* what;
    void (*draw)();
  } cases[] = {
      {"circle 50", [] { T::CIRCLE(300, 240, 50, 5); }},
      {"circle 7", [] { T::CIRCLE(300, 240, 7, 5); }},
      {"fillcircle 50", [] { T::FILLCIRCLE(300, 240, 50, 5); }},
      {"fillcircle 3", [] { T::FILLCIRCLE(300, 240, 3, 5); }},
      {"box", [] { T::BOX(10, 10, 60, 40, 5); }},
      {"vertical box", [] { T::BOX(10, 10, 10, 40, 5); }},
      {"flat box", [] { T::BOX(10, 10, 60, 10, 5); }},
      {"trifill", [] { T::TRIFILL(10, 10, 200, 50, 60, 300, 5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // CLS stores opaquely even at blend level 1, so it resets every count to 0 between cases.
    T::CLS(0);
    c.draw();
    EXPECT_FALSE(Drawn(1).empty());
    // A 2 would mean that two passes or sides stored the same pixel. The small radii and the boxes
    // of zero width or height are where such overlaps are most likely.
    EXPECT_TRUE(Drawn(2).empty());
    EXPECT_TRUE(Drawn(3).empty());
  }
}

TEST_F(G2bDraw, FillCircleRowsSpanTheOutline) {
  g2b::Set640x480(8);
  for (int r : {1, 4, 9, 50}) {
    SCOPED_TRACE(r);
    T::CLS(0);
    T::FILLCIRCLE(300, 240, int16_t(r), 6);
    // Holds the leftmost and rightmost outline X of each row; the fill must cover exactly that
    // span. For r = 1 the outline is a ring of 8 pixels and the fill a 3 by 3 block.
    std::map<int, std::pair<int, int>> rows;
    for (auto [x, y] : NewRuleCircle(300, 240, r)) {
      auto it = rows.find(y);
      if (it == rows.end()) rows[y] = {x, x};
      else it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
    }
    Points expected;
    for (auto [y, span] : rows)
      for (int x = span.first; x <= span.second; ++x) expected.insert({x, y});
    EXPECT_EQ(Drawn(6), expected);
  }
}

TEST_F(G2bDraw, TrifillFlatCases) {
  g2b::Set640x480(8);
  // Three equal Ys: the span from vertex 2's X to vertex 1's X.
  T::TRIFILL(10, 5, 20, 5, 50, 5, 7);
  EXPECT_EQ(Drawn(7), Rect(10, 5, 20, 5));
  // Flat top: no upper part; rows narrow from 0..10 to the apex at (5, 10).
  T::CLS(0);
  T::TRIFILL(0, 0, 10, 0, 5, 10, 7);
  Points got = Drawn(7);
  auto row = [&](int y) {
    Points r;
    for (auto p : got)
      if (p.second == y) r.insert(p);
    return r;
  };
  EXPECT_EQ(row(0), Rect(0, 0, 10, 0));
  // At row 2 of 10 each edge has moved 5 * 2 / 10 = 1 pixel inwards, giving 1 to 9.
  EXPECT_EQ(row(2), Rect(1, 2, 9, 2));
  EXPECT_EQ(row(10), Rect(5, 10, 5, 10));
  EXPECT_TRUE(row(11).empty());
  // Vertex order does not matter for a proper triangle.
  T::CLS(0);
  T::TRIFILL(5, 10, 0, 0, 10, 0, 8);
  EXPECT_EQ(Drawn(8), got);
  // Flat bottom: the apex row is one pixel.
  T::CLS(0);
  T::TRIFILL(20, 0, 10, 10, 30, 10, 9);
  EXPECT_EQ(Find8(0, 640, 640, 1, 9), Rect(20, 0, 20, 0));
  // The search starts at the address of row 10 and covers one row, so the points found have Y 0.
  EXPECT_EQ(Find8(10 * 640, 640, 640, 1, 9), Rect(10, 0, 30, 0));
}

TEST_F(G2bDraw, BlendingAtEightBitsUsesTheMapAtLevelOne) {
  g2b::Set640x480(8);
  g2b::SetBMapColor(5, 0, 77);
  g2b::SetBlendLevel(1);
  T::PSET(1, 1, 5);
  EXPECT_EQ(Raw(1, 1), 77u);
  T::HLINE(2, 0, 3, 5);
  // Four pixels from the span plus the one from PSET above.
  EXPECT_EQ(Drawn(77).size(), 5u);
  T::CLS(5);  // CLS is always opaque
  EXPECT_EQ(Raw(1, 1), 5u);
  g2b::SetBlendLevel(2);  // other levels draw opaque at 8 bits
  T::CLS(0);
  T::PSET(1, 1, 5);
  EXPECT_EQ(Raw(1, 1), 5u);
}

TEST_F(G2bDraw, DirectColourMixes) {
  // 16 bits, level 128: half way per component, in the component's own width.
  g2b::Set640x480(16);
  g2b::SetBlendLevel(128);
  T::PSET(0, 0, 0x1F3F1F);
  // Over black, 31 * 128 >> 8 = 15 and, for six-bit green, 63 * 128 >> 8 = 31.
  EXPECT_EQ(Raw(0, 0), (15u << 11) | (31u << 5) | 15u);
  // Level 1, 15 bits: the box top uses the general mix, its sides the even mix.
  g2b::Set640x480(15);
  g2b::SetBlendLevel(0);
  T::CLS(0x1F1F1F);
  g2b::SetBlendLevel(1);
  T::BOX(0, 0, 5, 5, 0);
  EXPECT_EQ(Raw(2, 0), (30u << 10) | (30u << 5) | 30u);  // 31 + (-31 >> 8) = 30
  // The even mix halves all components in one shift; the mask 0x3DEF drops the bit each one pushes
  // into its neighbour, so every 31 becomes 15. The general mix at the same level gives 30.
  EXPECT_EQ(Raw(0, 2), 0x7FFFu >> 1 & 0x3DEFu);
  // 32 bits, level 64: 255 + (-255 * 64 >> 8) = 191; a mixed pixel's fourth byte is 0.
  g2b::Set640x480(32);
  g2b::SetBlendLevel(0);
  T::PSET(0, 0, int32_t(0xAAFF0000));
  g2b::SetBlendLevel(64);
  T::PSET(0, 0, 0);
  EXPECT_EQ(Raw(0, 0), 0x00BF0000u);
  // 24 bits: PSET even-mixes at level 1, HLINE stores opaque.
  g2b::Set640x480(24);
  g2b::SetBlendLevel(0);
  T::CLS(0x808080);
  g2b::SetBlendLevel(1);
  T::PSET(0, 0, 0x000000);
  EXPECT_EQ(Raw(0, 0), 0x404040u);
  T::HLINE(1, 0, 3, 0x000000);
  EXPECT_EQ(Raw(2, 1), 0u);
}

TEST_F(G2bDraw, MmxFlag) {
  EXPECT_EQ(g2b::IsMMX(), -1);  // every x86-64 processor reports MMX
  g2b::SetMMX(1);
  EXPECT_EQ(g2b::Drawing.UseMMX, 1);
  g2b::Set640x480(32);
  T::FILLBOX(0, 0, 9, 0, 0x112233);
  EXPECT_EQ(Raw(9, 0), 0x112233u);
  EXPECT_EQ(g2b::Drawing.UseMMX, 1);  // kept across mode sets
}

}  // namespace
