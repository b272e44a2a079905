// First generation: the software mouse pointer. Nothing happens without a mode; every
// mode set hides the pointer and restores the default arrow; SetLocation records the
// position except in the 320x200 mode, where a shown pointer still follows ViewPage.
#include "lib/svga_mouse_cases.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga_g1.h"

namespace {

using svgamousetest::Image;
namespace T = g1::Tarvik;

// Tests the software pointer in two ways: the shared typed cases reach the library through this
// adapter of static forwarders, and the G1Mouse tests call it directly on a machine that has no
// mode until they set one. Moves enter at the emulated device, and results are read from video
// memory, the driver's state and the library's globals. The adapter narrows int arguments where a
// procedure takes 16-bit ones, and Reset clears the globals, which would otherwise carry over
// between tests.
struct G1Form {
  static constexpr bool kMiddleButtonEvents = false;
  static void Reset() {
    g1::Screen = {};
    g1::Mouse = {};
  }
  static void Set640x480() { g1::Set640x480(); }
  static svgacore::MouseState& Mouse() { return g1::Mouse; }
  static void CLS(int c) { T::CLS(int16_t(c)); }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) { T::FILLBOX(x, y, x1, y1, c); }
  static void PSET(int16_t x, int16_t y, int16_t c) { T::PSET(x, y, c); }
  static void Setpage(int p) { g1::Setpage(p); }
  static void ViewPage(int p) { g1::ViewPage(p); }
  static void SetMaskColor(int c) { g1::SetMaskColor(int16_t(c)); }
  static int MaskColor() { return g1::Screen.Params.MaskColor; }
  static void MouseOn() { T::MouseOn(); }
  static void MouseOff() { T::MouseOff(); }
  static void Updatemouse() { T::Updatemouse(); }
  static int MouseX() { return T::MouseX(); }
  static int MouseY() { return T::MouseY(); }
  static int MouseB() { return T::MouseB(); }
  static void MouseShape(const std::string& s) { T::MouseShape(s); }
  static void SetMouseMaskColor(int c) { g1::SetMouseMaskColor(int16_t(c)); }
  static void SetMouseRange(int a, int b, int c, int d) { g1::SetMouseRange(a, b, c, d); }
  static void SetMouseRatio(int h, int v) { g1::SetMouseRatio(h, v); }
};

}  // namespace

namespace svgamousetest {
// The macro refers to names made when the suite was registered, so it has to stand in the suite's
// own namespace; the leading :: then finds the adapter in this file's unnamed namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(G1, SvgaMouse, ::G1Form);
}  // namespace svgamousetest

namespace {

class G1Mouse : public libtest::MachineTest {
 protected:
  void SetUp() override {
    G1Form::Reset();
    Boot();
  }
  void Move(int x, int y) { m().mouse.host_move(x, y); }
  uint8_t At(int x, int y, uint32_t origin = 0, uint32_t pitch = 640) { return vram()[origin + uint32_t(y) * pitch + uint32_t(x)]; }
  // The arrow's hot spot and a white and a transparent pixel of it.
  void ExpectArrowCorner(int x, int y, uint8_t bg, uint32_t origin = 0, uint32_t pitch = 640) {
    // The third pixel proves transparency only if `bg` differs from the arrow's own 0 and 15;
    // `origin` and `pitch` must match the page and mode in use.
    EXPECT_EQ(At(x, y, origin, pitch), 0);
    EXPECT_EQ(At(x + 1, y + 1, origin, pitch), 15);
    EXPECT_EQ(At(x + 15, y, origin, pitch), bg);
  }
};

TEST_F(G1Mouse, NothingHappensWithoutAMode) {
  auto& d = m().mouse;
  auto nothing = [&] {
    // Saved first, since the calls below must leave the driver as it was, whatever values it holds
    // at this point.
    const int x = d.x(), min_x = d.min_x(), max_x = d.max_x();
    const uint16_t ratio = d.mickey_ratio_x();
    T::MouseOn();
    T::MouseShape(Image([](int, int) { return 7; }));
    g1::SetLocation(5, 5);
    g1::SetMouseRange(1, 1, 2, 2);
    g1::SetMouseRatio(1, 1);
    g1::SetMouseMaskColor(3);
    EXPECT_EQ(g1::Mouse.CursorVisible, 0);
    EXPECT_EQ(g1::Mouse.MouseMaskColor, 255);
    EXPECT_EQ(g1::Mouse.CursorImage[4], 0);  // the arrow's hot spot, not colour 7
    EXPECT_EQ(d.x(), x);
    EXPECT_EQ(d.min_x(), min_x);
    EXPECT_EQ(d.max_x(), max_x);
    EXPECT_EQ(d.mickey_ratio_x(), ratio);
  };
  nothing();
  g1::Set640x480();
  g1::ResetScreen();
  // Taken after the reset, so a pointer drawn into the text screen would show as a difference.
  const auto text = TextScreen();
  nothing();
  EXPECT_EQ(TextScreen(), text);
}

TEST_F(G1Mouse, EveryModeSetHidesThePointerAndRestoresTheArrow) {
  g1::Set640x480();
  T::CLS(9);
  Move(20, 20);
  g1::SetMouseMaskColor(0);
  // MouseShape shows the pointer by itself, without MouseOn, so the next mode set has a visible
  // one to hide.
  T::MouseShape(Image([](int, int) { return 7; }));
  EXPECT_EQ(At(20, 20), 7);
  g1::Set800x600();
  EXPECT_EQ(g1::Mouse.CursorVisible, 0);
  EXPECT_EQ(g1::Mouse.MouseMaskColor, 255);
  T::CLS(9);
  T::MouseOn();
  ExpectArrowCorner(20, 20, 9, 0, 800);
}

TEST_F(G1Mouse, SetLocationRecordsThePositionExceptIn320x200) {
  g1::Set640x480();
  T::CLS(9);
  Move(10, 10);
  T::MouseOn();
  g1::SetLocation(200, 100);
  EXPECT_EQ(m().mouse.x(), 200);
  EXPECT_EQ(T::MouseX(), 200);
  EXPECT_EQ(T::MouseY(), 100);
  ExpectArrowCorner(10, 10, 9);  // drawn where it was until the next Updatemouse
  // Takes the old pointer off, which brings back the 9 at 10, 10, and draws it at the recorded
  // position.
  T::Updatemouse();
  EXPECT_EQ(At(10, 10), 9);
  ExpectArrowCorner(200, 100, 9);
  T::MouseOff();

  g1::Set320x200();
  Move(30, 30);
  g1::SetLocation(100, 50);
  EXPECT_EQ(m().mouse.x(), 100);
  // The driver moved to 100, but the library keeps the 30 from the earlier move.
  EXPECT_EQ(T::MouseX(), 30);
}

TEST_F(G1Mouse, SetMouseSensitivityAlsoSetsTheDoubleSpeedThreshold) {
  g1::Set640x480();
  EXPECT_EQ(m().mouse.double_speed_threshold(), 64);
  // Moves the threshold off 64, so that the 64 below can only come from SetMouseSensitivity.
  svgacore::MouseCall(0x0013, 0, 0, 10);
  EXPECT_EQ(m().mouse.double_speed_threshold(), 10);
  g1::SetMouseSensitivity(20, 30);
  EXPECT_EQ(m().mouse.double_speed_threshold(), 64);
}

// A mode set gives the driver the module's range, sensitivity, double-speed threshold
// and mickey ratio, from a driver state that differs in each of them; the 320x200 mode
// sets only the range.
TEST_F(G1Mouse, ModeSetsGiveTheDriverRangeAndSpeed) {
  const struct {
    const char* mode;
    void (*set)();
    int width, height;
    bool speed;
  } cases[] = {{"800x600", g1::Set800x600, 800, 600, true},
               {"640x480", g1::Set640x480, 640, 480, true},
               {"320x200", g1::Set320x200, 320, 200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Boot();
    svgacore::MouseRangeCall(5, 6, 50, 60);
    // The row with `speed` false expects exactly these values back: 11, 22 and 33 here, then 7, 3
    // and 5 from the next two calls.
    svgacore::MouseCall(0x001A, 11, 22, 33);
    svgacore::MouseCall(0x0013, 0, 0, 7);
    svgacore::MouseCall(0x000F, 0, 3, 5);
    c.set();
    auto& d = m().mouse;
    EXPECT_EQ(d.min_x(), 0);
    EXPECT_EQ(d.max_x(), c.width);
    EXPECT_EQ(d.min_y(), 0);
    EXPECT_EQ(d.max_y(), c.height);
    EXPECT_EQ(d.sensitivity_x(), c.speed ? 32 : 11);
    EXPECT_EQ(d.sensitivity_y(), c.speed ? 64 : 22);
    EXPECT_EQ(d.sensitivity_threshold(), c.speed ? 64 : 33);
    EXPECT_EQ(d.double_speed_threshold(), c.speed ? 64 : 7);
    EXPECT_EQ(d.mickey_ratio_x(), c.speed ? 8 : 3);
    EXPECT_EQ(d.mickey_ratio_y(), c.speed ? 16 : 5);
  }
}

TEST_F(G1Mouse, CoreMouseShapeHidesCopiesAndShows) {
  g1::Set640x480();
  T::CLS(9);
  // 16 x 16 bytes without a header at 3000h:0000h, linear 30000h. The first is 255, the mask
  // colour after a mode set, so the background shows there.
  for (uint32_t i = 0; i < 256; ++i) m().memory.write8(0x30000 + i, uint8_t(i == 0 ? 255 : 7));
  Move(20, 20);
  T::MouseShape(0, 0x3000);
  EXPECT_EQ(g1::Mouse.CursorVisible, 1);
  EXPECT_EQ(At(20, 20), 9);
  EXPECT_EQ(At(21, 20), 7);
}

TEST_F(G1Mouse, ViewPageIn320x200CarriesAShownPointer) {
  g1::Set320x200();
  ASSERT_GE(g1::Pages(), 1);
  const uint32_t page1 = 819 * 320 + 64;
  g1::Setpage(1);
  T::CLS(5);
  g1::Setpage(0);
  T::CLS(3);
  Move(50, 60);
  T::MouseOn();
  ExpectArrowCorner(50, 60, 3, 0, 320);
  g1::ViewPage(1);
  EXPECT_EQ(m().vga.display().start, page1);
  ExpectArrowCorner(50, 60, 5, page1, 320);
  // All 256 pixels under the old pointer must be page 0's 3 again, so the saved background was not
  // mixed up with page 1's 5.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) ASSERT_EQ(At(50 + c, 60 + r, 0, 320), 3) << c << "," << r;
  T::MouseOff();
  EXPECT_EQ(At(50, 60, page1, 320), 5);
}

}  // namespace
