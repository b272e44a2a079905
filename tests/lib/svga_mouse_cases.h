// Cases of the software mouse pointer shared by the three SVGA forms, at 640x480 with 8
// bits per pixel. Each test binary instantiates them with its form's traits (Form):
//   Reset(); Set640x480(); Mouse(); CLS(c); FILLBOX(x, y, x1, y1, c); PSET(x, y, c);
//   Setpage(p); ViewPage(p); SetMaskColor(c); MaskColor();
//   MouseOn(); MouseOff(); Updatemouse(); MouseX(); MouseY(); MouseB();
//   MouseShape(string); SetMouseMaskColor(c); SetMouseRange(...); SetMouseRatio(h, v);
//   kMiddleButtonEvents (the event mask has the middle button).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "lib/svga_fixture.h"

namespace svgamousetest {

// The default arrow: K black, W white, . transparent; row 0 first.
inline constexpr const char* kArrow[16] = {
    "KK..............", "KWK.............", "KWWK............", "KWWWK...........",
    "KWWWWK..........", "KWWWWWK.........", "KWWWWWWK........", "KWWWWWWWK.......",
    "KWWWWWWWWK......", "KWWWWKKKKK......", "KWWKWWK.........", "KWK.KWWK........",
    "KK..KWWK........", ".....KWWK.......", ".....KWWK.......", "......KKK......."};

// A 256-byte image: pixel (x, y) = f(x, y).
template <class F>
std::string Image(F f) {
  std::string s(256, '\0');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) s[size_t(16 * y + x)] = char(f(x, y));
  return s;
}

template <class Form>
class SvgaMouse : public libtest::MachineTest {
 protected:
  static constexpr uint32_t kPitch = 640, kPage = 640 * 480;

  void SetUp() override {
    Form::Reset();
    Boot();
    Form::Set640x480();
  }

  uint8_t At(int x, int y, int page = 0) { return vram()[page * kPage + uint32_t(y) * kPitch + uint32_t(x)]; }
  std::vector<uint8_t> Frame() { return {vram(), vram() + 2 * kPage}; }
  void Move(int x, int y) { m().mouse.host_move(x, y); }

  // The arrow at (x, y) of `page` over a background of colour `bg`, clipped to the page.
  void ExpectArrow(int x, int y, uint8_t bg, int page = 0) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) {
        if (x + c >= 640 || y + r >= 480) continue;
        const char k = kArrow[r][c];
        const uint8_t want = k == 'K' ? 0 : k == 'W' ? 15 : bg;
        ASSERT_EQ(At(x + c, y + r, page), want) << "pixel " << c << "," << r;
      }
    }
  }
  // The 16x16 square at (x, y) holds nothing but `color`.
  void ExpectPlain(int x, int y, uint8_t color, int page = 0) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) ASSERT_EQ(At(x + c, y + r, page), color) << "pixel " << c << "," << r;
  }
};

TYPED_TEST_SUITE_P(SvgaMouse);

TYPED_TEST_P(SvgaMouse, DefaultArrowOverTheBackground) {
  using F = TypeParam;
  F::CLS(9);
  this->Move(100, 50);
  F::MouseOn();
  EXPECT_EQ(F::Mouse().CursorVisible, 1);
  this->ExpectArrow(100, 50, 9);
  F::MouseOff();
  this->ExpectPlain(100, 50, 9);
}

TYPED_TEST_P(SvgaMouse, MouseOnTwiceDrawsOnceAndMouseOffTwiceRestoresOnce) {
  using F = TypeParam;
  F::CLS(9);
  F::FILLBOX(100, 50, 102, 52, 4);
  const auto before = this->Frame();
  this->Move(100, 50);
  F::MouseOn();
  // A second draw would save the pointer as its own background.
  F::MouseOn();
  F::MouseOff();
  EXPECT_TRUE(this->Frame() == before);
  // Hidden: drawing there stays.
  F::FILLBOX(100, 50, 115, 65, 6);
  F::MouseOff();
  this->ExpectPlain(100, 50, 6);
}

TYPED_TEST_P(SvgaMouse, UpdatemouseDrawsOnlyAfterAMove) {
  using F = TypeParam;
  F::CLS(9);
  this->Move(200, 100);
  F::MouseOn();
  F::FILLBOX(200, 100, 215, 115, 6);  // over the pointer, as a program might
  F::Updatemouse();
  this->ExpectPlain(200, 100, 6);
  this->Move(300, 120);
  EXPECT_EQ(F::MouseX(), 300);
  EXPECT_EQ(F::MouseY(), 120);
  F::Updatemouse();
  // The old place gets the background saved before the FILLBOXes.
  this->ExpectPlain(200, 100, 9);
  this->ExpectArrow(300, 120, 9);
  EXPECT_EQ(F::Mouse().CursorDrawnX, 300);
  EXPECT_EQ(F::Mouse().CursorDrawnY2, 135);
  // Hidden pointers do not follow.
  F::MouseOff();
  this->Move(400, 200);
  F::Updatemouse();
  this->ExpectPlain(400, 200, 9);
}

TYPED_TEST_P(SvgaMouse, MaskColorZeroShowsColourZeroAsBackground) {
  using F = TypeParam;
  F::CLS(9);
  this->Move(50, 60);
  F::SetMouseMaskColor(0);
  // Left half colour 0, right half 255.
  F::MouseShape(Image([](int x, int) { return x < 8 ? 0 : 255; }));
  EXPECT_EQ(F::Mouse().CursorVisible, 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(this->At(50 + x, 60 + y), x < 8 ? 9 : 255) << x << "," << y;
  }
  F::MouseOff();
  this->ExpectPlain(50, 60, 9);
}

TYPED_TEST_P(SvgaMouse, PointerAtTheEdgesIsClippedAndRestoredExactly) {
  using F = TypeParam;
  // A background that differs byte by byte.
  for (int y = 0; y < 480; ++y) F::FILLBOX(0, int16_t(y), 639, int16_t(y), int16_t(1 + y % 200));
  for (int x = 620; x < 640; ++x) F::PSET(int16_t(x), 470, int16_t(x % 250));
  const auto before = this->Frame();
  const std::pair<int, int> spots[] = {{630, 100}, {634, 470}, {640, 480}, {639, 0}};
  for (auto [x, y] : spots) {
    this->Move(x, y);
    F::MouseOn();
    if (x < 640 && y < 480) EXPECT_EQ(this->At(x, y), 0) << x << "," << y;  // the hot spot is black
    // Nothing changed outside the visible part of the square (no wrap into the next
    // rows' left ends, nothing past the page).
    const auto shown = this->Frame();
    size_t outside = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      const int px = int(i % 640), py = int(i / 640);
      const bool in_square = px >= x && px < x + 16 && py >= y && py < y + 16;
      if (!in_square && shown[i] != before[i]) ++outside;
    }
    EXPECT_EQ(outside, 0u) << x << "," << y;
    F::MouseOff();
    EXPECT_TRUE(this->Frame() == before) << x << "," << y;
  }
  // Moving along the edge restores every place it leaves.
  this->Move(630, 100);
  F::MouseOn();
  for (int y = 101; y < 140; y += 7) {
    this->Move(625 + y % 15, y);
    F::Updatemouse();
  }
  F::MouseOff();
  EXPECT_TRUE(this->Frame() == before);
}

TYPED_TEST_P(SvgaMouse, PointerAcrossTheEndOfAWindowPosition) {
  using F = TypeParam;
  for (int y = 0; y < 480; ++y) F::FILLBOX(0, int16_t(y), 639, int16_t(y), int16_t(20 + y % 7));
  const auto before = this->Frame();
  // Offset 65536 is row 102, column 256: a row cut by it, rows on both sides of it, and
  // the square just above it.
  const std::pair<int, int> spots[] = {{250, 95}, {300, 95}, {256, 90}, {10, 86}};
  for (auto [x, y] : spots) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    this->Move(x, y);
    F::MouseOn();
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        const char k = kArrow[r][c];
        const uint8_t want = k == 'K' ? 0 : k == 'W' ? 15 : before[(y + r) * 640 + x + c];
        ASSERT_EQ(this->At(x + c, y + r), want) << c << "," << r;
      }
    F::MouseOff();
    EXPECT_TRUE(this->Frame() == before);
  }
  // Moving across the boundary in small steps: every square left behind is restored and
  // the pointer stands where it was moved last.
  this->Move(240, 80);
  F::MouseOn();
  for (int i = 1; i <= 40; ++i) {
    this->Move(240 + i, 80 + (i % 7) * 3);
    F::Updatemouse();
  }
  // From a square in one block to one across two while the window shows another block
  // (a program drew there in between), and back.
  const std::pair<int, int> hops[] = {{300, 70}, {300, 95}, {300, 70}, {300, 100}};
  for (auto [hx, hy] : hops) {
    F::PSET(0, 110, int16_t(before[110 * 640]));  // the window moves to block 1
    this->Move(hx, hy);
    F::Updatemouse();
  }
  const int x = F::MouseX(), y = F::MouseY();
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const char k = kArrow[r][c];
      const uint8_t want = k == 'K' ? 0 : k == 'W' ? 15 : before[(y + r) * 640 + x + c];
      ASSERT_EQ(this->At(x + c, y + r), want) << c << "," << r;
    }
  F::MouseOff();
  EXPECT_TRUE(this->Frame() == before);
}

TYPED_TEST_P(SvgaMouse, SetMouseRangeOrdersEachPair) {
  using F = TypeParam;
  F::SetMouseRange(100, 200, 10, 20);
  EXPECT_EQ(this->m().mouse.min_x(), 10);
  EXPECT_EQ(this->m().mouse.max_x(), 100);
  EXPECT_EQ(this->m().mouse.min_y(), 20);
  EXPECT_EQ(this->m().mouse.max_y(), 200);
  this->Move(0, 0);
  EXPECT_EQ(F::MouseX(), 10);
  EXPECT_EQ(F::MouseY(), 20);
  this->Move(500, 400);
  EXPECT_EQ(F::MouseX(), 100);
  EXPECT_EQ(F::MouseY(), 200);
}

TYPED_TEST_P(SvgaMouse, ViewPageCarriesAShownPointerAndCleansTheOldPage) {
  using F = TypeParam;
  F::Setpage(1);
  F::CLS(5);
  F::Setpage(0);
  F::CLS(3);
  this->Move(50, 60);
  F::MouseOn();
  this->ExpectArrow(50, 60, 3);
  F::ViewPage(1);
  this->ExpectPlain(50, 60, 3, 0);
  this->ExpectArrow(50, 60, 5, 1);
  // The pointer now moves on page 1 and page 0 stays clean.
  this->Move(70, 80);
  F::Updatemouse();
  this->ExpectPlain(50, 60, 5, 1);
  this->ExpectArrow(70, 80, 5, 1);
  F::ViewPage(0);
  this->ExpectPlain(70, 80, 5, 1);
  this->ExpectArrow(70, 80, 3, 0);
  F::MouseOff();
  this->ExpectPlain(70, 80, 3, 0);
  // Hidden, the pointer is not carried.
  F::ViewPage(1);
  this->ExpectPlain(70, 80, 5, 1);
}

TYPED_TEST_P(SvgaMouse, DrawsOnTheShownPageAndKeepsTheDrawingState) {
  using F = TypeParam;
  F::CLS(3);
  F::Setpage(1);
  F::CLS(5);
  F::SetMaskColor(7);
  this->Move(40, 40);
  F::MouseOn();  // drawing page 1, page 0 shown
  this->ExpectArrow(40, 40, 3, 0);
  this->ExpectPlain(40, 40, 5, 1);
  EXPECT_EQ(F::MaskColor(), 7);
  F::PSET(1, 1, 8);
  EXPECT_EQ(this->At(1, 1, 1), 8);
  this->Move(41, 40);
  F::Updatemouse();
  F::MouseOff();
  this->ExpectPlain(41, 40, 3, 0);
  EXPECT_EQ(F::MaskColor(), 7);
  F::PSET(2, 2, 8);
  EXPECT_EQ(this->At(2, 2, 1), 8);
}

TYPED_TEST_P(SvgaMouse, EventHandlerStoresPositionAndButtons) {
  using F = TypeParam;
  auto& d = this->m().mouse;
  F::CLS(9);
  this->Move(10, 20);
  d.host_button(dospc::MouseDriver::kLeft, true);
  EXPECT_EQ(F::MouseB(), 1);
  d.host_button(dospc::MouseDriver::kRight, true);
  EXPECT_EQ(F::MouseB(), 3);
  d.host_button(dospc::MouseDriver::kLeft, false);
  EXPECT_EQ(F::MouseB(), 2);
  d.host_button(dospc::MouseDriver::kMiddle, true);
  EXPECT_EQ(F::MouseB(), F::kMiddleButtonEvents ? 6 : 2);
  // The handler never draws.
  this->Move(30, 40);
  EXPECT_EQ(F::MouseX(), 30);
  this->ExpectPlain(10, 20, 9);
  this->ExpectPlain(30, 40, 9);
}

TYPED_TEST_P(SvgaMouse, SetMouseRatioGoesToTheDriver) {
  using F = TypeParam;
  F::SetMouseRatio(4, 12);
  EXPECT_EQ(this->m().mouse.mickey_ratio_x(), 4);
  EXPECT_EQ(this->m().mouse.mickey_ratio_y(), 12);
}

REGISTER_TYPED_TEST_SUITE_P(SvgaMouse, DefaultArrowOverTheBackground, MouseOnTwiceDrawsOnceAndMouseOffTwiceRestoresOnce,
                            UpdatemouseDrawsOnlyAfterAMove, MaskColorZeroShowsColourZeroAsBackground,
                            PointerAtTheEdgesIsClippedAndRestoredExactly, PointerAcrossTheEndOfAWindowPosition,
                            SetMouseRangeOrdersEachPair,
                            ViewPageCarriesAShownPointerAndCleansTheOldPage, DrawsOnTheShownPageAndKeepsTheDrawingState,
                            EventHandlerStoresPositionAndButtons, SetMouseRatioGoesToTheDriver);

}  // namespace svgamousetest
