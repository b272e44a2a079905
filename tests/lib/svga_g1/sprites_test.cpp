// First generation: GET and PUT through the routine table, corner order, clipping to the
// screen, the mask colour, arrays off the screen, short arrays.
#include <algorithm>
#include <vector>

#include "lib/svga_fixture.h"
#include "tarvik/svga_g1.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g1::Tarvik;

class G1Sprites : public MachineTest {
 protected:
  void SetUp() override {
    g1::Screen = {};
    g1::Mouse = {};
    Boot();
    g1::Set800x600();
  }
  uint8_t At(int x, int y) { return vram()[uint32_t(y) * 800 + uint32_t(x)]; }
  // A pattern that differs from pixel to pixel.
  void Pattern() {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) vram()[uint32_t(y) * 800 + x] = uint8_t(x * 7 + y * 13);
  }
  static uint8_t Pat(int x, int y) { return uint8_t(x * 7 + y * 13); }
  static std::vector<uint8_t> Array(int w, int h, uint8_t fill) {
    std::vector<uint8_t> a(size_t(g1::GetArraySize(w, h)), fill);
    a[0] = uint8_t(w - 1), a[1] = uint8_t((w - 1) >> 8), a[2] = uint8_t(h - 1), a[3] = uint8_t((h - 1) >> 8);
    return a;
  }
};

TEST_F(G1Sprites, GetInEitherCornerOrder) {
  Pattern();
  std::vector<uint8_t> a(41, 0xEE), b(41, 0xEE);
  T::GET(10, 10, 5, 5, a);
  T::GET(5, 5, 10, 10, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0] | (a[1] << 8), 5);
  EXPECT_EQ(a[2] | (a[3] << 8), 5);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(a[4 + y * 6 + x], Pat(5 + x, 5 + y));
  EXPECT_EQ(a[40], 0xEE);  // nothing past the 36 pixels
  EXPECT_EQ(g1::GetArraySize(640, 480), 4 + 640 * 480);
}

TEST_F(G1Sprites, PartlyOffScreenKeepsTheArraysPixels) {
  Pattern();
  auto a = Array(20, 10, 0xAB);
  T::GET(-5, -3, 14, 6, a);
  EXPECT_EQ(a[0], 19);
  EXPECT_EQ(a[2], 9);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool on = x >= 5 && y >= 3;
      EXPECT_EQ(a[4 + y * 20 + x], on ? Pat(x - 5, y - 3) : 0xAB) << x << "," << y;
    }
  // PUT of it at the same place redraws only what was on the screen.
  T::CLS(0);
  g1::SetMaskColor(-1);
  T::PUT(-5, -3, a);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(At(x, y), x < 15 && y < 7 ? Pat(x, y) : 0) << x << "," << y;
  // The header is written even for a rectangle wholly left of the screen.
  std::vector<uint8_t> c(8, 0x55);
  T::GET(-10, 0, -9, 1, c);
  EXPECT_EQ(c, (std::vector<uint8_t>{1, 0, 1, 0, 0x55, 0x55, 0x55, 0x55}));
}

TEST_F(G1Sprites, MaskColour) {
  auto a = Array(4, 1, 0);
  a[4] = 5, a[5] = 0, a[6] = 255, a[7] = 0;
  const struct {
    int16_t mask;
    uint8_t want[4];
  } cases[] = {{-1, {5, 0, 255, 0}}, {0, {5, 9, 255, 9}}, {255, {5, 0, 9, 0}}, {300, {5, 0, 255, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    T::CLS(9);
    g1::SetMaskColor(c.mask);
    T::PUT(100, 100, a);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(100 + x, 100), c.want[x]);
    EXPECT_EQ(At(104, 100), 9);
  }
}

TEST_F(G1Sprites, MaskColourOverWideRows) {
  // Rows wide enough for the eight-at-a-time path, with mask-coloured pixels in every
  // position of the eight and a tail, each mask colour against the same image.
  auto a = Array(37, 3, 0);
  const uint8_t values[] = {0, 1, 255, 254, 128, 0x80, 0x7F, 0};
  for (size_t i = 4; i < a.size(); ++i) a[i] = values[(i * 5 + i / 7) % 8];
  for (int16_t mask : {0, 255, 128, 1}) {
    SCOPED_TRACE(mask);
    Pattern();
    g1::SetMaskColor(mask);
    T::PUT(203, 50, a);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 37; ++x) {
        uint8_t src = a[4 + size_t(y) * 37 + size_t(x)];
        ASSERT_EQ(At(203 + x, 50 + y), src == mask ? Pat(203 + x, 50 + y) : src) << x << "," << y;
      }
  }
}

TEST_F(G1Sprites, PutClipsToTheScreen) {
  auto a = Array(10, 10, 0);
  for (int i = 0; i < 100; ++i) a[4 + i] = uint8_t(1 + i);
  g1::SetMaskColor(-1);
  const struct {
    int x, y;
  } cases[] = {{-7, 0}, {0, -8}, {795, 595}, {-9, -9}, {-10, 0}, {800, 0}, {0, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    T::CLS(0);
    T::PUT(int16_t(c.x), int16_t(c.y), a);
    Points want, got;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (c.x + x >= 0 && c.x + x < 800 && c.y + y >= 0 && c.y + y < 600) want.insert({c.x + x, c.y + y});
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (At(x, y)) {
          got.insert({x, y});
          EXPECT_EQ(At(x, y), 1 + (y - c.y) * 10 + (x - c.x));
        }
    EXPECT_EQ(got, want);
  }
}

TEST_F(G1Sprites, RowsAcrossABankBoundary) {
  // Row 81 of 800 bytes crosses the end of the first 64 KB window.
  Pattern();
  auto a = Array(300, 4, 0);
  T::GET(500, 80, 799, 83, a);
  T::CLS(0);
  T::PUT(500, 80, a);
  for (int y = 80; y < 84; ++y)
    for (int x = 500; x < 800; ++x) ASSERT_EQ(At(x, y), Pat(x, y)) << x << "," << y;
  g1::SetMaskColor(0);
  T::CLS(0);
  T::PUT(500, 80, a);
  for (int y = 80; y < 84; ++y)
    for (int x = 500; x < 800; ++x) ASSERT_EQ(At(x, y), Pat(x, y)) << x << "," << y;
}

TEST_F(G1Sprites, ShortArraysAreReadAndWrittenOnlyAsFarAsTheyGo) {
  Pattern();
  std::vector<uint8_t> a(4 + 15, 0x11);  // room for one and a half rows of 10
  T::GET(0, 0, 9, 9, a);
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(a[4 + 14], Pat(4, 1));
  T::CLS(0);
  g1::SetMaskColor(-1);
  T::PUT(0, 0, a);
  EXPECT_EQ(At(4, 1), Pat(4, 1));
  EXPECT_EQ(At(5, 1), 0);
  // Two bytes: no header to draw from; GET writes the one word that fits.
  std::vector<uint8_t> tiny = {5, 0};
  T::PUT(0, 0, tiny);
  EXPECT_EQ(At(0, 0), 0);
  T::GET(0, 0, 1, 1, tiny);
  EXPECT_EQ(tiny, (std::vector<uint8_t>{1, 0}));
}

}  // namespace

namespace {

// One image per EMS handle: the header high byte first, then the rows.
TEST_F(G1Sprites, EmsImages) {
  Pattern();
  uint16_t h = 0;
  ASSERT_EQ(m().ems.AllocatePages(3, h), dospc::Ems::kOk);
  std::fill_n(m().ems.page_data(h, 0), 16384, uint8_t(0xEE));
  // 300 x 100 with the left 10 columns off the screen: 30,000 bytes over two pages.
  T::EMSGet(289, 99, -10, 0, h);
  const uint8_t* p0 = m().ems.page_data(h, 0);
  EXPECT_EQ(p0[0], 0x01);  // 299 = 012Bh
  EXPECT_EQ(p0[1], 0x2B);
  EXPECT_EQ(p0[2], 0x00);
  EXPECT_EQ(p0[3], 0x63);
  EXPECT_EQ(p0[4], 0xEE);              // off the screen: as it was
  EXPECT_EQ(p0[4 + 11], Pat(1, 0));    // column 10 of the image is screen column 0
  const uint32_t last = 4 + 99 * 300 + 299;  // pixel (299, 99) in page 1
  EXPECT_EQ(m().ems.page_data(h, 1)[last - 16384], Pat(289, 99));
  T::CLS(0);
  g1::SetMaskColor(-1);
  T::EMSput(500, 400, h);
  for (int y = 0; y < 100; y += 9)
    for (int x = 10; x < 300; x += 7) ASSERT_EQ(At(500 + x, 400 + y), Pat(x - 10, y)) << x << "," << y;
  EXPECT_EQ(At(500, 400), 0xEE);  // the column the screen did not fill
  EXPECT_EQ(At(500 + 300, 400), 0);
  // The mask colour applies as in PUT.
  T::CLS(9);
  g1::SetMaskColor(0xEE);
  T::EMSput(500, 400, h);
  EXPECT_EQ(At(500, 400), 9);
  EXPECT_EQ(At(511, 400), Pat(1, 0));
}

}  // namespace
