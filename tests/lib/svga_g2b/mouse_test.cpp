// G2b: the software mouse pointer in every pixel format, the rebuild after a mode set,
// the driver's position read by MouseOn, SetLocation moving a shown pointer, blending.
#include "lib/svga_mouse_cases.h"
#include "tarvik/svga/pixel.h"
#include "tarvik/svga_g2b.h"

namespace {

using svgamousetest::Image;
using svgamousetest::kArrow;
namespace T = g2b::Tarvik;

struct G2bForm {
  static constexpr bool kMiddleButtonEvents = true;
  static void Reset() {
    g2b::Screen = {};
    g2b::Mouse = {};
    g2b::Drawing.BlendLevel = 0;
  }
  static void Set640x480() { g2b::Set640x480(8); }
  static svgacore::MouseState& Mouse() { return g2b::Mouse; }
  static void CLS(int c) { T::CLS(c); }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) { T::FILLBOX(x, y, x1, y1, c); }
  static void PSET(int16_t x, int16_t y, int16_t c) { T::PSET(x, y, c); }
  static void Setpage(int p) { g2b::Setpage(p); }
  static void ViewPage(int p) { g2b::ViewPage(p); }
  static void SetMaskColor(int c) { g2b::SetMaskColor(c); }
  static int MaskColor() { return g2b::Screen.MaskColor; }
  static void MouseOn() { T::MouseOn(); }
  static void MouseOff() { T::MouseOff(); }
  static void Updatemouse() { T::Updatemouse(); }
  static int MouseX() { return T::MouseX(); }
  static int MouseY() { return T::MouseY(); }
  static int MouseB() { return T::MouseB(); }
  static void MouseShape(const std::string& s) { T::MouseShape(s); }
  static void SetMouseMaskColor(int c) { g2b::SetMouseMaskColor(c); }
  static void SetMouseRange(int a, int b, int c, int d) { g2b::SetMouseRange(a, b, c, d); }
  static void SetMouseRatio(int h, int v) { g2b::SetMouseRatio(h, v); }
};

}  // namespace

namespace svgamousetest {
INSTANTIATE_TYPED_TEST_SUITE_P(G2b, SvgaMouse, ::G2bForm);
}  // namespace svgamousetest

namespace {

class G2bMouse : public libtest::MachineTest {
 protected:
  void SetUp() override {
    G2bForm::Reset();
    Boot();
  }
  void TearDown() override { g2b::Drawing.BlendLevel = 0; }

  uint32_t Raw(int x, int y) {
    const uint32_t bpp = g2b::Screen.BytesPerPixel;
    const uint8_t* p = vram() + uint32_t(y) * g2b::Screen.BytesPerLine + uint32_t(x) * bpp;
    uint32_t v = 0;
    std::memcpy(&v, p, bpp);
    return v;
  }
  std::vector<uint8_t> Frame() { return {vram(), vram() + 2u * 480 * g2b::Screen.BytesPerLine}; }
  void Move(int x, int y) { m().mouse.host_move(x, y); }
  // The arrow at (x, y) with raw values for black, white and the background.
  void ExpectArrow(int x, int y, uint32_t black, uint32_t white, uint32_t bg) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        const char k = kArrow[r][c];
        ASSERT_EQ(Raw(x + c, y + r), k == 'K' ? black : k == 'W' ? white : bg) << c << "," << r;
      }
  }
};

TEST_F(G2bMouse, DefaultArrowInEveryPixelFormat) {
  struct Case {
    int bits;
    unsigned bytes;
    uint32_t white, background_raw;
    int32_t background;
  };
  const Case cases[] = {{8, 1, 15, 9, 9},
                        {15, 2, 0xFFFF, (3 << 10) | (4 << 5) | 5, 0x030405},
                        {16, 2, 0xFFFF, (3 << 11) | (4 << 5) | 5, 0x030405},
                        {24, 3, 0xFFFFFF, 0x102030, 0x102030},
                        {32, 4, 0x00FFFFFF, 0x102030, 0x102030}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    g2b::Set640x480(c.bits);
    ASSERT_EQ(g2b::GetBitsPerPixel(), c.bits);
    T::CLS(c.background);
    Move(100, 50);
    T::MouseOn();
    ExpectArrow(100, 50, 0, c.white, c.background_raw);
    // Transparent pixels hold the raw value FFh, which is the mask colour.
    const auto& img = g2b::Mouse.CursorImage;
    EXPECT_EQ(img[0], 15);
    EXPECT_EQ(img[2], 15);
    const size_t transparent = 4 + 15 * c.bytes;  // row 0, pixel 15
    EXPECT_EQ(img[transparent], 0xFF);
    for (unsigned b = 1; b < c.bytes; ++b) EXPECT_EQ(img[transparent + b], 0);
    EXPECT_EQ(g2b::Mouse.MouseMaskColor, 0xFF);
    T::MouseOff();
    EXPECT_EQ(Raw(100, 50), c.background_raw);
    // Where offset 65536 cuts a row (and at 24 bits a pixel) of the square.
    const uint32_t pitch = g2b::Screen.BytesPerLine;
    const int row = int(65536 / pitch), col = int(65536 % pitch / c.bytes);
    const auto before = Frame();
    Move(col - 5, row - 3);
    T::MouseOn();
    ExpectArrow(col - 5, row - 3, 0, c.white, c.background_raw);
    T::MouseOff();
    EXPECT_TRUE(Frame() == before);
  }
}

// Updatemouse over many moves in every pixel format against a model of the page: a
// background that differs byte by byte with the image over it, pixels of the mask colour
// left out, clipped to the screen. The moves walk across the end of a window position,
// hop between squares in one and in two positions while the window shows a third, cut a
// row (and at 24 bits a pixel) by the end of a position, jump and reach the edges.
TEST_F(G2bMouse, UpdatemouseFollowsAModelOfThePageInEveryPixelFormat) {
  struct Case {
    int bits;
    int64_t mask;  // -1: none
  };
  // 0x1FFFF at 16 bits is wider than the pixels: it matches none, FFFFh pixels included.
  const Case cases[] = {{8, 0xAB}, {15, 0x1234}, {16, 0xFFFF}, {24, 0x123456}, {32, 0x00123456}, {8, -1}, {16, 0x1FFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, mask " << c.mask);
    g2b::Set640x480(c.bits);
    const uint32_t bpp = g2b::Screen.BytesPerPixel, pitch = g2b::Screen.BytesPerLine;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 24; };
    std::vector<uint8_t> model(480 * size_t(pitch));
    for (auto& b : model) b = uint8_t(next());
    std::memcpy(vram(), model.data(), model.size());
    // Every third pixel has the mask colour's bytes.
    std::string image(256 * bpp, '\0');
    for (uint32_t i = 0; i < 256; ++i)
      for (uint32_t b = 0; b < bpp; ++b)
        image[i * bpp + b] = char(i % 3 == 0 && c.mask >= 0 ? uint8_t(c.mask >> (8 * b)) : uint8_t(next()));
    auto expect_pointer_at = [&](int x, int y) {
      std::vector<uint8_t> want = model;
      for (int r = 0; r < 16 && y + r < 480; ++r)
        for (int k = 0; k < 16 && x + k < 640; ++k) {
          uint32_t v = 0;
          std::memcpy(&v, &image[size_t(16 * r + k) * bpp], bpp);
          if (int64_t(v) != c.mask) std::memcpy(&want[(y + r) * pitch + (x + k) * bpp], &v, bpp);
        }
      const auto diff = std::mismatch(want.begin(), want.end(), vram());
      ASSERT_TRUE(diff.first == want.end()) << "pointer at " << x << "," << y << ": byte " << (diff.first - want.begin())
                                            << " is " << int(*diff.second) << ", not " << int(*diff.first);
    };
    // A point of the model's background set with PSET (the window moves there), away
    // from the pointer.
    auto pset = [&](int x, int y) {
      T::PSET(int16_t(x), int16_t(y), 0x102030);
      std::memcpy(&model[y * pitch + x * bpp], vram() + y * pitch + x * bpp, bpp);
    };
    const int row = int(65536 / pitch), col = int(65536 % pitch / bpp);
    std::vector<std::pair<int, int>> spots;
    for (int i = 0; i < 24; ++i) spots.push_back({200 + 3 * i, row - 18 + (i * 5) % 23});
    spots.push_back({col - 5, row - 3});
    spots.push_back({col - 9, row - 8});
    for (int i = 0; i < 12; ++i) spots.push_back({int(next() % 630), int(next() % 470)});
    spots.insert(spots.end(), {{630, 100}, {634, 470}, {639, 479}, {0, 0}, {620, 460}});
    g2b::SetMouseMaskColor(int32_t(c.mask));
    Move(spots[0].first, spots[0].second);
    T::MouseShape(image);
    ASSERT_NO_FATAL_FAILURE(expect_pointer_at(spots[0].first, spots[0].second));
    for (size_t i = 1; i < spots.size(); ++i) {
      auto [x, y] = spots[i];
      if (i % 4 == 0) pset(x > 320 ? 0 : 639, y > 240 ? 0 : 479);
      Move(x, y);
      T::Updatemouse();
      ASSERT_NO_FATAL_FAILURE(expect_pointer_at(x, y));
    }
    // Between two squares cut by the end of a window position, in either direction.
    for (int i = 0; i < 8; ++i) {
      const int x = 300 + (i % 2 ? 2 : -3) * i, y = row - 14 + (i % 2 ? 9 : 2);
      if (i % 3 == 0) pset(0, 0);
      Move(x, y);
      T::Updatemouse();
      ASSERT_NO_FATAL_FAILURE(expect_pointer_at(x, y));
    }
    T::MouseOff();
    EXPECT_TRUE(std::equal(model.begin(), model.end(), vram()));
  }
}

TEST_F(G2bMouse, FirstMouseOnAfterAModeSetRebuildsTheArrowUnlessMouseShapeCame) {
  const std::string square = Image([](int, int) { return 7; });
  g2b::Set640x480(8);
  T::CLS(9);
  Move(20, 20);
  T::MouseShape(square);
  EXPECT_EQ(Raw(35, 35), 7u);
  T::MouseOff();
  g2b::Set640x480(8);
  EXPECT_EQ(g2b::Mouse.ShapeRebuild, 1);
  T::CLS(9);
  T::MouseOn();
  ExpectArrow(20, 20, 0, 15, 9);
  T::MouseOff();
  g2b::Set640x480(8);
  T::CLS(9);
  T::MouseShape(square);
  EXPECT_EQ(g2b::Mouse.ShapeRebuild, 0);
  T::MouseOff();
  T::MouseOn();
  EXPECT_EQ(Raw(35, 35), 7u);
}

TEST_F(G2bMouse, ResetMouseShapeKeepsVisibilityAndTheMaskColourBecomesFFh) {
  g2b::Set640x480(8);
  T::CLS(9);
  Move(30, 30);
  g2b::SetMouseMaskColor(0);
  T::MouseShape(Image([](int, int) { return 4; }));
  T::ResetMouseShape();
  EXPECT_EQ(g2b::Mouse.CursorVisible, 1);
  EXPECT_EQ(g2b::Mouse.MouseMaskColor, 0xFF);
  ExpectArrow(30, 30, 0, 15, 9);
  T::MouseOff();
  const auto before = Frame();
  T::MouseShape(Image([](int, int) { return 4; }));
  T::MouseOff();
  T::ResetMouseShape();
  EXPECT_EQ(g2b::Mouse.CursorVisible, 0);
  EXPECT_TRUE(Frame() == before);
}

TEST_F(G2bMouse, MouseOnReadsTheDriversPosition) {
  g2b::Set640x480(8);
  T::CLS(9);
  // Function 04h moves the driver's pointer without an event.
  dospc::Regs r;
  r.ax = 0x0004;
  r.cx = 123;
  r.dx = 45;
  m().mouse.Call(r);
  EXPECT_EQ(T::MouseX(), 0);
  T::MouseOn();
  EXPECT_EQ(T::MouseX(), 123);
  EXPECT_EQ(T::MouseY(), 45);
  ExpectArrow(123, 45, 0, 15, 9);
}

TEST_F(G2bMouse, SetLocationMovesAShownPointerAndTheDriver) {
  g2b::Set640x480(8);
  T::CLS(9);
  int moved_x = -1, moved_y = -1;
  m().mouse.on_program_move = [&](int x, int y) { moved_x = x, moved_y = y; };
  Move(10, 10);
  T::MouseOn();
  g2b::SetLocation(200, 100);
  EXPECT_EQ(m().mouse.x(), 200);
  EXPECT_EQ(moved_x, 200);
  EXPECT_EQ(moved_y, 100);
  EXPECT_EQ(T::MouseX(), 200);
  EXPECT_EQ(Raw(10, 10), 9u);
  ExpectArrow(200, 100, 0, 15, 9);
  // Hidden, it stays hidden.
  T::MouseOff();
  g2b::SetLocation(300, 100);
  EXPECT_EQ(g2b::Mouse.CursorVisible, 0);
  EXPECT_EQ(Raw(300, 100), 9u);
}

TEST_F(G2bMouse, TheImageIsBlendedButTheBackgroundComesBackUnmixed) {
  g2b::Set640x480(16);
  const uint32_t bg = svgacore::P16::pack(0x0A1422);
  T::CLS(0x0A1422);
  const auto before = Frame();
  g2b::SetBlendLevel(1);  // 16 bits, level 1: the even mix of old and new
  Move(60, 70);
  T::MouseOn();
  ExpectArrow(60, 70, svgacore::P16::even(bg, 0), svgacore::P16::even(bg, 0xFFFF), bg);
  Move(61, 75);
  T::Updatemouse();
  T::MouseOff();
  EXPECT_EQ(g2b::Drawing.BlendLevel, 1);
  EXPECT_TRUE(Frame() == before);
}

TEST_F(G2bMouse, TheImageIsClippedToTheViewport) {
  g2b::Set640x480(8);
  T::CLS(9);
  g2b::SetViewPort(0, 0, 100, 100);
  const auto before = Frame();
  Move(95, 50);
  T::MouseOn();
  EXPECT_EQ(Raw(95, 50), 0u);
  for (int y = 50; y < 66; ++y)
    for (int x = 100; x < 111; ++x) ASSERT_EQ(Raw(x, y), 9u) << x << "," << y;
  Move(90, 90);
  T::Updatemouse();
  EXPECT_EQ(Raw(90, 90), 0u);
  EXPECT_EQ(Raw(91, 100), 9u);
  T::MouseOff();
  EXPECT_TRUE(Frame() == before);
}

TEST_F(G2bMouse, MouseShapeFromAnAddressCopiesBytesPerPixel) {
  g2b::Set640x480(32);
  T::CLS(0x000001);
  // 16x16 pixels of 4 bytes at 3000:FF00: the copy wraps within the segment.
  const uint32_t base = 0x30000;
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t v = i == 0 ? 0xFF : 0x00010000 * (i & 0xFF) + i;
    for (uint32_t b = 0; b < 4; ++b) m().memory.write8(base + uint16_t(0xFF00 + 4 * i + b), uint8_t(v >> (8 * b)));
  }
  Move(5, 5);
  T::MouseShape(0xFF00, 0x3000);
  EXPECT_EQ(g2b::Mouse.CursorVisible, 1);
  EXPECT_EQ(Raw(5, 5), 1u);  // FFh is transparent
  EXPECT_EQ(Raw(6, 5), 0x00010001u);
  EXPECT_EQ(Raw(5 + 15, 5 + 15), 0x00FF00FFu);
}

}  // namespace
