// G2a: the software mouse pointer. The core MouseShape only copies, SetLocation only
// moves the driver's pointer, MouseOn takes the handler's last position, and a custom
// image survives a mode set.
#include "lib/svga_mouse_cases.h"
#include "tarvik/svga_g2a.h"

namespace {

using svgamousetest::Image;
namespace T = g2a::Tarvik;

struct G2aForm {
  static constexpr bool kMiddleButtonEvents = false;
  static void Reset() {
    g2a::Screen = {};
    g2a::Mouse = {};
  }
  static void Set640x480() { g2a::Set640x480(); }
  static svgacore::MouseState& Mouse() { return g2a::Mouse; }
  static void CLS(int c) { T::CLS(int16_t(c)); }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) { T::FILLBOX(x, y, x1, y1, c); }
  static void PSET(int16_t x, int16_t y, int16_t c) { T::PSET(x, y, c); }
  static void Setpage(int p) { g2a::Setpage(p); }
  static void ViewPage(int p) { g2a::ViewPage(p); }
  static void SetMaskColor(int c) { g2a::SetMaskColor(int16_t(c)); }
  static int MaskColor() { return g2a::Screen.MaskColor; }
  static void MouseOn() { T::MouseOn(); }
  static void MouseOff() { T::MouseOff(); }
  static void Updatemouse() { T::Updatemouse(); }
  static int MouseX() { return T::MouseX(); }
  static int MouseY() { return T::MouseY(); }
  static int MouseB() { return T::MouseB(); }
  static void MouseShape(const std::string& s) { T::MouseShape(s); }
  static void SetMouseMaskColor(int c) { g2a::SetMouseMaskColor(int16_t(c)); }
  static void SetMouseRange(int a, int b, int c, int d) { g2a::SetMouseRange(a, b, c, d); }
  static void SetMouseRatio(int h, int v) { g2a::SetMouseRatio(h, v); }
};

}  // namespace

namespace svgamousetest {
INSTANTIATE_TYPED_TEST_SUITE_P(G2a, SvgaMouse, ::G2aForm);
}  // namespace svgamousetest

namespace {

class G2aMouse : public svgamousetest::SvgaMouse<G2aForm> {
 protected:
  void SetUp() override {
    SvgaMouse::SetUp();
    T::CLS(9);
  }
  // 256 bytes of `color` at 3000:0000.
  void ImageInMemory(uint8_t color) {
    for (uint32_t i = 0; i < 256; ++i) m().memory.write8(0x30000 + i, color);
  }
};

TEST_F(G2aMouse, CoreMouseShapeOnlyCopiesTheImage) {
  Move(20, 20);
  ImageInMemory(7);
  T::MouseShape(0, 0x3000);
  EXPECT_EQ(g2a::Mouse.CursorVisible, 0);
  ExpectPlain(20, 20, 9);
  T::MouseOn();
  ExpectPlain(20, 20, 7);
  // Shown: the new image appears only when the pointer is drawn again.
  ImageInMemory(8);
  T::MouseShape(0, 0x3000);
  ExpectPlain(20, 20, 7);
  Move(40, 20);
  T::Updatemouse();
  ExpectPlain(20, 20, 9);
  ExpectPlain(40, 20, 8);
}

TEST_F(G2aMouse, SetLocationOnlyMovesTheDriversPointer) {
  Move(10, 10);
  T::MouseOn();
  g2a::SetLocation(200, 100);
  EXPECT_EQ(m().mouse.x(), 200);
  EXPECT_EQ(m().mouse.y(), 100);
  EXPECT_EQ(T::MouseX(), 10);
  T::Updatemouse();
  ExpectArrow(10, 10, 9);
  // The next mouse event brings the drawn pointer along.
  Move(201, 100);
  T::Updatemouse();
  ExpectPlain(10, 10, 9);
  ExpectArrow(201, 100, 9);
}

TEST_F(G2aMouse, MouseOnTakesTheHandlersPositionAndACustomImageOutlivesAModeSet) {
  dospc::Regs r;
  r.ax = 0x0004;
  r.cx = 123;
  r.dx = 45;
  m().mouse.Call(r);  // no event: the handler stored nothing
  T::MouseShape(Image([](int, int) { return 7; }));
  EXPECT_EQ(T::MouseX(), 0);
  ExpectPlain(0, 0, 7);
  ExpectPlain(123, 45, 9);
  T::MouseOff();
  g2a::Set640x480();
  T::CLS(9);
  T::MouseOn();
  ExpectPlain(0, 0, 7);
}

}  // namespace
