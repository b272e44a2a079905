// G2b: Gouraud and textured triangles, rotated images, from image arrays and EMS buffers.
#include <cmath>
#include <vector>

#include "lib/svga_fixture.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g2b.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g2b::Tarvik;

class G2bRotate : public MachineTest {
 protected:
  void SetUp() override {
    g2b::Screen = {};
    g2b::Drawing = {};
    g2b::EMSBuffers = {};
    Boot();
    g2b::Set640x480(8);
    g2b::SetMaskColor(-1);
    T::CLS(0);
  }
  uint8_t At(int x, int y) { return vram()[uint32_t(y) * 640 + uint32_t(x)]; }
  // A w x h image whose pixel (x, y) is 1 + x + 16 y (no zero, every pixel different).
  static std::vector<uint8_t> Image(int w, int h) {
    std::vector<uint8_t> a(4 + size_t(w) * h);
    a[0] = uint8_t(w - 1), a[2] = uint8_t(h - 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a[4 + y * w + x] = uint8_t(1 + x + 16 * y);
    return a;
  }
  Points Complement() {
    Points p;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (At(x, y)) p.insert({x, y});
    return p;
  }
};

TEST_F(G2bRotate, TrianglesSharingAnEdgeStoreItOnce) {
  // Colour 5 over 0 gives 1, over 1 gives 2: a pixel stored twice would show 2.
  g2b::SetBMapColor(5, 0, 1);
  g2b::SetBMapColor(5, 1, 2);
  g2b::SetBlendLevel(1);
  T::TRIGOUR(10, 10, 30, 10, 30, 25, 5, 5, 5);
  T::TRIGOUR(10, 10, 30, 25, 10, 25, 5, 5, 5);
  g2b::SetBlendLevel(0);
  EXPECT_EQ(Find8(0, 640, 640, 480, 1), Rect(10, 10, 29, 24));
  EXPECT_TRUE(Find8(0, 640, 640, 480, 2).empty());
  // A degenerate triangle draws nothing.
  T::CLS(0);
  T::TRIGOUR(0, 0, 10, 10, 20, 20, 5, 5, 5);
  EXPECT_TRUE(Complement().empty());
}

TEST_F(G2bRotate, GouraudInterpolatesBetweenTheCorners) {
  T::TRIGOUR(0, 0, 200, 0, 200, 10, 0, 200, 200);
  T::TRIGOUR(0, 0, 200, 10, 0, 10, 0, 200, 0);
  for (int x = 0; x < 200; x += 7) EXPECT_NEAR(At(x, 5), x + 0.5, 0.51) << x;
  // Direct colour: each component on its own.
  g2b::Set640x480(32);
  T::TRIGOUR(0, 0, 100, 0, 0, 100, 0x000000, 0xC80000, 0x0000C8);
  const uint8_t* p = vram() + 10 * g2b::Screen.BytesPerLine + 40 * 4;  // (40, 10)
  EXPECT_NEAR(p[2], 0xC8 * 40.5 / 100, 1.0);  // red follows x
  EXPECT_NEAR(p[0], 0xC8 * 10.5 / 100, 1.0);  // blue follows y
  EXPECT_EQ(p[1], 0);
}

TEST_F(G2bRotate, TexturedTrianglesReproduceTheImage) {
  const auto img = Image(8, 6);
  T::TRITEXT(10, 20, 18, 20, 18, 26, 0, 0, 8, 0, 8, 6, img);
  T::TRITEXT(10, 20, 18, 26, 10, 26, 0, 0, 8, 6, 0, 6, img);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(10 + x, 20 + y), 1 + x + 16 * y) << x << "," << y;
  EXPECT_EQ(Complement().size(), 48u);
}

TEST_F(G2bRotate, RotateTurnsAndScales) {
  const auto img = Image(4, 2);
  T::ROTATE(50, 50, 0, 1, img);  // the image centred on (50, 50): at (48, 49)
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(48 + x, 49 + y), 1 + x + 16 * y);
  EXPECT_EQ(Complement().size(), 8u);
  T::CLS(0);
  // 90 degrees counter-clockwise: a 2 x 4 box whose top row is the image's right column.
  T::ROTATE(50, 50, 90, 1, img);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 2; ++i) EXPECT_EQ(At(49 + i, 48 + j), 1 + (3 - j) + 16 * i) << i << "," << j;
  EXPECT_EQ(Complement().size(), 8u);
  T::CLS(0);
  // Twice the size: every texel covers 2 x 2 pixels; the mask colour is skipped.
  g2b::SetMaskColor(1);
  T::ROTATE(50, 50, 0, 2, img);
  EXPECT_EQ(At(46, 48), 0);  // texel (0, 0) is colour 1
  EXPECT_EQ(At(48, 48), 2);
  EXPECT_EQ(At(49, 49), 2);
  EXPECT_EQ(At(53, 51), 4 + 16);
  EXPECT_EQ(Complement().size(), 28u);
}

TEST_F(G2bRotate, RotateBFillsTheImagesRectangle) {
  const auto img = Image(6, 4);
  T::ROTATEB(100, 100, 0, 1, img);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(100 + x, 100 + y), 1 + x + 16 * y);
  T::CLS(0);
  T::ROTATEB(100, 100, 180, 1, img);  // turned half round about the centre
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(100 + x, 100 + y), 1 + (5 - x) + 16 * (3 - y));
  T::CLS(0);
  T::ROTATEB(100, 100, 0, 2, img);  // magnified about the centre, within the same rectangle
  EXPECT_EQ(At(100, 100), 1 + 1 + 16 * 1);
  EXPECT_EQ(At(105, 103), 1 + 4 + 16 * 2);
  EXPECT_EQ(Complement(), Rect(100, 100, 105, 103));
  T::CLS(0);
  T::ROTATEB(100, 100, 0, 0.008f, img);
  T::ROTATEB(100, 100, 0, -1, img);
  EXPECT_TRUE(Complement().empty());
  // At half size the corners of the rectangle lead outside the image and stay.
  T::ROTATEB(100, 100, 0, 0.5f, img);
  EXPECT_EQ(At(100, 100), 0);
  EXPECT_EQ(Complement(), Rect(101, 101, 103, 102));
}

TEST_F(G2bRotate, EmsTexturesMatchArrayTextures) {
  const auto img = Image(6, 4);
  T::PUT(0, 0, img);
  const uint16_t h = g2b::AllExpMem(100);
  T::EMSGet(0, 0, 5, 3, h);
  T::CLS(0);
  T::ROTATE(300, 200, 33, 1.7f, img);
  T::ROTATEB(400, 200, 71, 1.3f, img);
  T::TRITEXT(10, 300, 60, 310, 20, 350, 0, 0, 5, 0, 3, 3, img);
  std::vector<uint8_t> from_array(vram(), vram() + 640 * 480);
  T::CLS(0);
  T::EMSROTATE(300, 200, 33, 1.7f, h);
  T::EMSROTATEB(400, 200, 71, 1.3f, h);
  T::EMSTRITEXT(10, 300, 60, 310, 20, 350, 0, 0, 5, 0, 3, 3, h);
  EXPECT_GT(Complement().size(), 40u);
  EXPECT_TRUE(std::equal(from_array.begin(), from_array.end(), vram()));
  // A recorded size larger than the handle reads no further than its pages.
  g2b::EMSBuffers.XMax[h] = 65535;
  g2b::EMSBuffers.YMax[h] = 65535;
  T::EMSROTATEB(0, 0, 10, 1, h);
}

}  // namespace
