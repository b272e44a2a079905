// Cases shared by the two second-generation forms (G2a, G2b): the mouse pointer while an
// EMS buffer is the drawing target and across mode sets, and EMS buffers selected as
// drawing targets. Every result is read back from video memory or the buffer's pages.
// Each test binary instantiates them with its form's traits (Form):
//   Reset(); Set640x480(); SetOtherMode() (another mode, set with the pointer shown);
//   ResetScreen(); CLS(c); FILLBOX(x, y, x1, y1, c); PSET(x, y, c); Setpage(p);
//   SetViewPort(x1, y1, x2, y2) (G2b; G2a has no viewport and ignores it);
//   SelectBuffer(handle, w, h): make a w x h EMS buffer of `handle` the drawing target;
//   MouseOn(); MouseOff(); Updatemouse();
//   BytesPerPixel(), BytesPerLine(), White(): of the screen as set (White: the arrow's
//   white as stored).
#pragma once

#include <cstring>
#include <vector>

#include "lib/svga_fixture.h"
#include "lib/svga_mouse_cases.h"

namespace svgag2test {

template <class Form>
class SvgaG2 : public libtest::MachineTest {
 protected:
  void SetUp() override {
    Form::Reset();
    Boot();
    Form::Set640x480();
  }

  // The raw pixel (x, y) of the screen's first page.
  uint32_t Raw(int x, int y) {
    const uint32_t bpp = Form::BytesPerPixel();
    uint32_t v = 0;
    std::memcpy(&v, vram() + uint32_t(y) * Form::BytesPerLine() + uint32_t(x) * bpp, bpp);
    return v;
  }
  // The raw pixels of the square (x, y)-(x + 15, y + 15) hold the arrow over `bg`.
  void ExpectArrow(int x, int y, uint32_t white, uint32_t bg) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        const char k = svgamousetest::kArrow[r][c];
        ASSERT_EQ(Raw(x + c, y + r), k == 'K' ? 0u : k == 'W' ? white : bg) << "pixel " << c << "," << r;
      }
  }
  // Every pixel of the 640x480 first page is `color`.
  void ExpectScreen(uint32_t color) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) ASSERT_EQ(Raw(x, y), color) << x << "," << y;
  }

  // A handle of `pages` 16 KB pages.
  uint16_t Handle(uint16_t pages) {
    uint16_t h = 0;
    EXPECT_EQ(m().ems.AllocatePages(pages, h), dospc::Ems::kOk);
    return h;
  }
  // How many of the first n bytes of the handle's memory hold `value`.
  size_t Holding(uint16_t handle, size_t n, uint8_t value) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
      count += m().ems.page_data(handle, uint16_t(i / dospc::Ems::kPageSize))[i % dospc::Ems::kPageSize] == value;
    return count;
  }
};

TYPED_TEST_SUITE_P(SvgaG2);

// The pointer lives on the shown page while an EMS buffer is the drawing target, which
// is as before when each pointer routine returns.
TYPED_TEST_P(SvgaG2, PointerStaysOnTheScreenWhileABufferIsTheTarget) {
  using F = TypeParam;
  F::CLS(3);
  const uint16_t h = this->Handle(1);
  F::SelectBuffer(h, 100, 50);
  F::CLS(7);
  // (200, 100) lies outside the buffer's 100 x 50: it must not clip the pointer.
  this->m().mouse.host_move(200, 100);
  F::MouseOn();
  this->ExpectArrow(200, 100, 15, 3);
  EXPECT_EQ(this->Holding(h, 5000, 7), 5000u);
  this->m().mouse.host_move(20, 10);
  F::Updatemouse();
  this->ExpectArrow(20, 10, 15, 3);
  for (int y = 100; y < 116; ++y)
    for (int x = 200; x < 216; ++x) ASSERT_EQ(this->Raw(x, y), 3u) << x << "," << y;
  EXPECT_EQ(this->Holding(h, 5000, 7), 5000u);
  F::MouseOff();
  this->ExpectScreen(3);
  EXPECT_EQ(this->Holding(h, 5000, 7), 5000u);
  // Drawing still goes to the whole buffer and nowhere else.
  F::FILLBOX(0, 0, 99, 49, 8);
  EXPECT_EQ(this->Holding(h, 5000, 8), 5000u);
  this->ExpectScreen(3);
  F::Setpage(0);
}

// A mode set with the pointer shown: the next MouseOn draws it over the new screen and
// nothing of the old screen comes back; the same after ResetScreen.
TYPED_TEST_P(SvgaG2, PointerAfterAModeSetOrResetScreenDrawsOnTheNewScreen) {
  using F = TypeParam;
  for (bool through_text_mode : {false, true}) {
    SCOPED_TRACE(through_text_mode ? "ResetScreen, then a mode set" : "mode set");
    F::Set640x480();
    F::CLS(3);
    this->m().mouse.host_move(50, 60);
    F::MouseOn();
    if (through_text_mode) {
      F::ResetScreen();
      // In text mode the pointer routines leave video memory alone.
      const std::vector<uint8_t> text(this->vram(), this->vram() + 640 * 480);
      this->m().mouse.host_move(70, 80);
      F::Updatemouse();
      F::MouseOff();
      EXPECT_TRUE(std::equal(text.begin(), text.end(), this->vram()));
    }
    F::Set640x480();
    F::CLS(5);
    this->m().mouse.host_move(50, 60);
    F::MouseOn();
    this->ExpectArrow(50, 60, 15, 5);
    F::MouseOff();
    this->ExpectScreen(5);
  }
}

// The same across a change of mode (G2b: 8 to 32 bits, a background four times as big).
TYPED_TEST_P(SvgaG2, PointerAfterAChangeOfModePutsNothingOldBack) {
  using F = TypeParam;
  F::CLS(3);
  this->m().mouse.host_move(50, 60);
  F::MouseOn();
  F::SetOtherMode();
  F::CLS(5);
  const std::vector<uint8_t> before(this->vram(), this->vram() + 480 * F::BytesPerLine());
  F::MouseOn();
  this->ExpectArrow(50, 60, F::White(), 5);
  F::MouseOff();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), this->vram()));
}

// Selecting a buffer gives the whole buffer as viewport, whatever the screen's was;
// Setpage gives the screen its whole page back.
TYPED_TEST_P(SvgaG2, ASelectedBufferIsDrawnOnWhole) {
  using F = TypeParam;
  F::SetViewPort(200, 150, 400, 300);
  const uint16_t h = this->Handle(1);
  F::SelectBuffer(h, 100, 50);
  F::CLS(7);
  EXPECT_EQ(this->Holding(h, 5000, 7), 5000u);
  F::FILLBOX(-5, -5, 120, 60, 8);
  EXPECT_EQ(this->Holding(h, 5000, 8), 5000u);
  F::PSET(0, 0, 9);
  EXPECT_EQ(this->Holding(h, 1, 9), 1u);
  F::Setpage(0);
  F::FILLBOX(0, 0, 639, 479, 4);
  this->ExpectScreen(4);
}

REGISTER_TYPED_TEST_SUITE_P(SvgaG2, PointerStaysOnTheScreenWhileABufferIsTheTarget,
                            PointerAfterAModeSetOrResetScreenDrawsOnTheNewScreen,
                            PointerAfterAChangeOfModePutsNothingOldBack, ASelectedBufferIsDrawnOnWhole);

}  // namespace svgag2test
