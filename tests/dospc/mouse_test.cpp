// The mouse driver through INT 33h and the host side that moves it.
#include <gtest/gtest.h>

#include <vector>

#include "dospc/machine.h"

namespace dospc {
namespace {

Settings with_mouse(bool mouse) {
  Settings s;
  s.mouse = mouse;
  return s;
}

class MouseTest : public testing::Test {
 protected:
  explicit MouseTest(bool mouse = true) : m(with_mouse(mouse)) { set_current_machine(&m); }
  ~MouseTest() override { set_current_machine(nullptr); }

  Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    m.mouse.Call(r);
    return r;
  }

  // Installs a recording event handler with `mask` through function 0Ch.
  void install_handler(uint16_t mask) {
    FarPtr h = m.install_native([this](Regs& r) { calls.push_back(r); });
    call(0x0C, 0, mask, h.offset, h.segment);
  }

  Machine m;
  std::vector<Regs> calls;
};

TEST_F(MouseTest, ResetReportsThreeButtonsAndRestoresDefaults) {
  install_handler(0x7F);
  call(0x07, 0, 100, 200);
  call(0x08, 0, 10, 20);
  call(0x01);
  call(0x0F, 0, 4, 4);
  call(0x13, 0, 0, 10);

  Regs r = call(0x00);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
  EXPECT_FALSE(m.mouse.cursor_shown());
  EXPECT_EQ(m.mouse.min_x(), 0);
  EXPECT_EQ(m.mouse.max_x(), 639);
  EXPECT_EQ(m.mouse.min_y(), 0);
  EXPECT_EQ(m.mouse.max_y(), 199);
  EXPECT_EQ(m.mouse.x(), 320);
  EXPECT_EQ(m.mouse.y(), 100);
  EXPECT_EQ(m.mouse.handler_mask(), 0);
  EXPECT_EQ(m.mouse.mickey_ratio_x(), 8);
  EXPECT_EQ(m.mouse.mickey_ratio_y(), 16);
  EXPECT_EQ(m.mouse.double_speed_threshold(), 64);

  // The handler is gone: events after the reset call nothing.
  m.mouse.host_move(10, 10);
  m.mouse.host_button(MouseDriver::kLeft, true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MouseTest, ShowCounterShowsOnlyAtZero) {
  call(0x00);
  call(0x01);
  call(0x01);  // a second show does not raise the counter past "shown"
  EXPECT_TRUE(m.mouse.cursor_shown());
  call(0x02);
  EXPECT_FALSE(m.mouse.cursor_shown());
  call(0x02);
  call(0x01);
  EXPECT_FALSE(m.mouse.cursor_shown());  // two hides need two shows
  call(0x01);
  EXPECT_TRUE(m.mouse.cursor_shown());
}

TEST_F(MouseTest, RangeClampsProgramAndHostPositions) {
  struct Case {
    uint16_t x1, x2, y1, y2;  // as passed in CX, DX of functions 07h and 08h
    int px, py;               // requested position
    int want_x, want_y;
  };
  const Case cases[] = {
      {10, 300, 20, 180, 5, 190, 10, 180},
      {10, 300, 20, 180, 301, 19, 300, 20},
      {10, 300, 20, 180, 150, 100, 150, 100},
      {100, 10, 200, 20, 0, 500, 10, 200},          // reversed pairs are put in order
      {0, 800, 0, 600, 800, 600, 800, 600},         // the maximum itself is reachable
      {0, 639, 0, 199, -5, -1, 0, 0},               // negative requests
      {0xFFF6, 50, 0, 50, -20, 10, -10, 10},        // a range may start below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << int16_t(c.x1) << ".." << c.x2 << " x " << c.y1
                                    << ".." << c.y2 << ", to " << c.px << "," << c.py);
    call(0x00);
    call(0x07, 0, c.x1, c.x2);
    call(0x08, 0, c.y1, c.y2);
    call(0x04, 0, uint16_t(c.px), uint16_t(c.py));
    Regs r = call(0x03);
    EXPECT_EQ(int16_t(r.cx), c.want_x);
    EXPECT_EQ(int16_t(r.dx), c.want_y);

    call(0x04, 0, 0, 0);
    m.mouse.host_move(c.px, c.py);
    EXPECT_EQ(m.mouse.x(), c.want_x);
    EXPECT_EQ(m.mouse.y(), c.want_y);
  }
}

TEST_F(MouseTest, NarrowingTheRangePullsThePointerIn) {
  call(0x00);  // at 320, 100
  call(0x07, 0, 0, 200);
  call(0x08, 0, 150, 199);
  EXPECT_EQ(m.mouse.x(), 200);
  EXPECT_EQ(m.mouse.y(), 150);
}

TEST_F(MouseTest, SetPositionTellsTheFrontEndTheClampedPlace) {
  std::vector<std::pair<int, int>> moves;
  m.mouse.on_program_move = [&](int x, int y) { moves.emplace_back(x, y); };
  call(0x00);
  call(0x04, 0, 1000, 50);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(639, 50));
}

TEST_F(MouseTest, StatusReportsButtonBits) {
  call(0x00);
  struct Step {
    MouseDriver::Button b;
    bool down;
    uint16_t want_bx;
  };
  const Step steps[] = {
      {MouseDriver::kRight, true, 0x2}, {MouseDriver::kLeft, true, 0x3},
      {MouseDriver::kMiddle, true, 0x7}, {MouseDriver::kRight, false, 0x5},
      {MouseDriver::kLeft, false, 0x4}, {MouseDriver::kMiddle, false, 0x0},
  };
  for (const Step& s : steps) {
    m.mouse.host_button(s.b, s.down);
    EXPECT_EQ(call(0x03).bx, s.want_bx);
  }
}

TEST_F(MouseTest, HandlerFiresOnlyForMaskedConditions) {
  struct Case {
    uint16_t mask;
    std::vector<uint16_t> want_ax;  // conditions of the calls, in order
  };
  // The event sequence: move, left down, left up, right down, right up, middle down,
  // middle up, a move to the same place (no event), a repeated press (no event).
  const Case cases[] = {
      {0x7F, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}},
      {0x1F, {0x01, 0x02, 0x04, 0x08, 0x10}},  // no middle-button events
      {0x01, {0x01}},
      {0x0A, {0x02, 0x08}},  // presses only
      {0x00, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask);
    call(0x00);
    calls.clear();
    install_handler(c.mask);
    m.mouse.host_move(100, 50);
    for (auto b : {MouseDriver::kLeft, MouseDriver::kRight, MouseDriver::kMiddle}) {
      m.mouse.host_button(b, true);
      m.mouse.host_button(b, false);
    }
    m.mouse.host_move(100, 50);
    m.mouse.host_button(MouseDriver::kLeft, false);
    std::vector<uint16_t> got;
    for (const Regs& r : calls) got.push_back(r.ax);
    EXPECT_EQ(got, c.want_ax);
  }
}

TEST_F(MouseTest, HandlerGetsPositionButtonsAndMickeys) {
  call(0x00);  // ratio 8 mickeys per 8 pixels across, 16 down
  install_handler(0x7F);
  m.mouse.host_move(336, 108);  // +16 pixels, +8 pixels from the centre
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ax, MouseDriver::kMoved);
  EXPECT_EQ(calls[0].bx, 0);
  EXPECT_EQ(calls[0].cx, 336);
  EXPECT_EQ(calls[0].dx, 108);
  EXPECT_EQ(calls[0].si, 16);
  EXPECT_EQ(calls[0].di, 16);

  m.mouse.host_button(MouseDriver::kRight, true);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].ax, MouseDriver::kRightDown);
  EXPECT_EQ(calls[1].bx, 0x2);
  EXPECT_EQ(calls[1].cx, 336);
  EXPECT_EQ(calls[1].dx, 108);

  // A move beyond the range reports the clamped place; motion back is negative.
  m.mouse.host_move(-50, 100);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].cx, 0);
  EXPECT_EQ(calls[2].dx, 100);
  EXPECT_EQ(calls[2].bx, 0x2);
  EXPECT_EQ(int16_t(calls[2].si), 16 - 336);
  EXPECT_EQ(int16_t(calls[2].di), 0);

  // A clamped move that ends where the pointer is fires nothing.
  m.mouse.host_move(-80, 100);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(MouseTest, HandlerRemovedWithMaskZeroAndSilencedWhileDisabled) {
  call(0x00);
  install_handler(0x7F);
  Regs r = call(0x1F);
  EXPECT_EQ(r.ax, 0x001F);
  m.mouse.host_move(10, 10);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(m.mouse.x(), 320);
  call(0x20);
  m.mouse.host_move(10, 10);
  EXPECT_EQ(calls.size(), 1u);

  call(0x0C, 0, 0, 0, 0);
  m.mouse.host_move(20, 20);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MouseTest, SpeedSettingsAreKept) {
  call(0x00);
  call(0x0F, 0, 4, 32);
  EXPECT_EQ(m.mouse.mickey_ratio_x(), 4);
  EXPECT_EQ(m.mouse.mickey_ratio_y(), 32);
  call(0x0F, 0, 0, 0);  // a zero ratio is refused, the old one stays
  EXPECT_EQ(m.mouse.mickey_ratio_x(), 4);
  call(0x13, 0, 0, 100);
  EXPECT_EQ(m.mouse.double_speed_threshold(), 100);
  call(0x13, 0, 0, 0);
  EXPECT_EQ(m.mouse.double_speed_threshold(), 64);
}

TEST_F(MouseTest, EveryCallCostsMachineTime) {
  for (uint16_t ax : {0x00, 0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x0C, 0x0F, 0x13, 0x1A, 0x20}) {
    const micros before = m.now();
    call(ax);
    EXPECT_GE(m.now() - before, Machine::kBiosCallUs) << "function " << ax;
  }
}

// A front end that presses the left button once machine time reaches `at`.
class ClickAt : public FrontEnd {
 public:
  explicit ClickAt(micros at) : at_(at) {}
  bool realtime() const override { return false; }
  void pump(Machine& m) override {
    if (!done_ && m.now() >= at_) {
      done_ = true;
      m.mouse.host_button(MouseDriver::kLeft, true);
      m.note_input();
    }
  }
  micros next_event(const Machine&) const override { return done_ ? kNever : at_; }

 private:
  micros at_;
  bool done_ = false;
};

TEST_F(MouseTest, StatusLoopWaitsForAClickWithoutSpinningThroughTime) {
  ClickAt fe(2'000'000);  // two seconds of machine time: 400,000 status calls' worth
  m.set_frontend(&fe);
  call(0x00);
  int polls = 0;
  while ((call(0x03).bx & 1) == 0 && polls < 20000) ++polls;
  m.set_frontend(nullptr);
  EXPECT_LT(polls, 20000) << "the status call did not let the machine skip ahead";
  EXPECT_GE(m.now(), 2'000'000);
}

class NoMouseTest : public MouseTest {
 protected:
  NoMouseTest() : MouseTest(false) {}
};

TEST_F(NoMouseTest, CallsChangeNoRegisterAndEventsFireNothing) {
  EXPECT_FALSE(m.mouse.installed());
  for (uint16_t ax : {0x00, 0x01, 0x03, 0x04, 0x07, 0x0C, 0x1F, 0x20}) {
    Regs r;
    r.ax = ax;
    r.bx = 0x1111;
    r.cx = 0x2222;
    r.dx = 0x3333;
    r.si = 0x4444;
    r.di = 0x5555;
    r.es = 0x6666;
    Regs before = r;
    m.mouse.Call(r);
    EXPECT_EQ(r.ax, before.ax) << "function " << ax;
    EXPECT_EQ(r.bx, before.bx) << "function " << ax;
    EXPECT_EQ(r.cx, before.cx) << "function " << ax;
    EXPECT_EQ(r.dx, before.dx) << "function " << ax;
    EXPECT_EQ(r.si, before.si) << "function " << ax;
    EXPECT_EQ(r.di, before.di) << "function " << ax;
    EXPECT_EQ(r.es, before.es) << "function " << ax;
  }
  // Function 0 leaves AX = 0: "no driver" to the caller.
  EXPECT_EQ(call(0x00).ax, 0);

  FarPtr h = m.install_native([this](Regs& r) { calls.push_back(r); });
  call(0x0C, 0, 0x7F, h.offset, h.segment);
  m.mouse.host_move(10, 10);
  m.mouse.host_button(MouseDriver::kLeft, true);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(m.mouse.buttons(), 0);
}

}  // namespace
}  // namespace dospc
