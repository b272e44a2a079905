// Standard module: scan codes, the keyboard buffer and lock bits, Ctrl-Break, joystick,
// and the mouse routines through MouseDriver.
#include "lib/svga_fixture.h"
#include "tarvik/std/input.h"

namespace {

using libtest::MachineTest;
using namespace stdmod;

// Every test starts from cleared module state and a freshly booted machine, so no mouse routine or
// key state carries over from the test before. The fixture has the same name as the module's
// global, which is why the tests have to write stdmod::Input to reach the global.
class Input : public MachineTest {
 protected:
  void SetUp() override {
    stdmod::Input = {};
    Boot();
  }
  // The lookup result is dereferenced unchecked, so the name must be one that key_by_name knows.
  dospc::Key K(const char* name) { return *dospc::key_by_name(name); }
  // Returns a reference into the machine's memory, so assigning to it changes the BIOS shift state
  // itself.
  uint8_t& Shift() { return *m().memory.ptr(dospc::bda::kShiftState); }
};

TEST_F(Input, KeyScanShowsTheLastByte) {
  m().keyboard.press(K("ESC"));
  EXPECT_EQ(KeyScan(), 1);
  m().keyboard.release(K("ESC"));
  // A release code is the make code plus 128, here 1 + 128 = 129. Reading it repeatedly does not
  // use it up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(KeyScan(), 129);
  // A held key repeats its make code.
  m().keyboard.press(K("A"));
  m().wait_for(dospc::Keyboard::kTypematicDelayUs + 3 * dospc::Keyboard::kTypematicPeriodUs);
  EXPECT_EQ(KeyScan(), 0x1E);
  EXPECT_EQ(KeyScan(), 0x1E);
}

TEST_F(Input, ClearKeyBufferEmptiesTheBiosBuffer) {
  TypeKey();
  TypeKey();
  ASSERT_TRUE(KeyWaiting());
  ClearKeyBuffer();
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(KeyScan(), 0x39 + 128);  // still visible at port 60h
  TypeKey();
  EXPECT_TRUE(KeyWaiting());  // the buffer works on
}

TEST_F(Input, LockKeysChangesOnlyTheChosenBit) {
  const struct {
    uint8_t before;
    int nr, state;
    uint8_t after;
  } cases[] = {
      {0xF3, 2, 0, 0xD3},  // Num Lock off; Caps, Scroll, Insert, shifts stay
      {0xF3, 1, 5, 0xB3},  // Caps Lock: anything but 1 is off
      {0xF3, 2, 5, 0xF3},  // Num Lock: neither 0 nor 1 leaves it
      {0x00, 2, 5, 0x00},
      {0xF3, 4, 0, 0xF3},  // no such lock
      {0xF3, 3, 0, 0xE3},
      {0x00, 1, 1, 0x40},
      {0x00, 2, 1, 0x20},
      {0x00, 3, 1, 0x10},
      {0x40, 1, 1, 0x40},
  };
  for (const auto& c : cases) {
    // Bits 0x40, 0x20 and 0x10 belong to locks 1, 2 and 3. Switching lock 2 off in 0xF3 clears
    // 0x20 and leaves 0xD3. The byte is set anew for each case, so no case depends on the one
    // before.
    Shift() = c.before;
    LockKeys(c.nr, c.state);
    EXPECT_EQ(Shift(), c.after) << int(c.before) << " " << c.nr << " " << c.state;
  }
}

TEST_F(Input, DisableBreakRunsTheTimerTickHandler) {
  int ticks_code = 0;
  m().set_vector(0x1C, m().install_native([&](dospc::Regs&) { ++ticks_code; }));
  DisableBreak();
  EXPECT_EQ(m().vector(0x1B), m().vector(0x1C));
  // Timer ticks run the same handler, so the count is taken just before the keys and may already
  // be above zero.
  int before = ticks_code;
  m().keyboard.press(K("CTRL"));
  m().keyboard.press(K("SCROLLLOCK"));
  m().keyboard.release(K("SCROLLLOCK"));
  m().keyboard.release(K("CTRL"));
  EXPECT_EQ(ticks_code, before + 1);
}

TEST_F(Input, StickStatus) {
  // -9 is a value no check expects, so a zero afterwards proves that the call wrote the variable.
  int16_t x = -9, y = -9, b1 = -9, b2 = -9, b3 = -9;
  StickStatus(x, y, b1, b2, b3);  // no joystick
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(b2, 0);
  EXPECT_EQ(b3, 0);
  dospc::Settings s;
  s.joystick = true;
  // The joystick setting is given to a second boot, since SetUp has already booted without it.
  Boot(s);
  StickStatus(x, y, b1, b2, b3);  // centred, nothing held
  EXPECT_GT(x, 100);
  EXPECT_NEAR(x, y, 10);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(b3, 0);
}

TEST_F(Input, MouseCallerIsBuiltFromTheHexList) {
  EXPECT_TRUE(stdmod::Input.MouseCaller.empty());
  const uint8_t expected[57] = {
      0x55, 0x89, 0xE5, 0x8B, 0x5E, 0x0C, 0x8B, 0x07, 0x50, 0x8B, 0x5E, 0x0A, 0x8B, 0x07, 0x50,
      0x8B, 0x5E, 0x08, 0x8B, 0x0F, 0x8B, 0x5E, 0x06, 0x8B, 0x17, 0x5B, 0x58, 0x1E, 0x07, 0xCD,
      0x33, 0x53, 0x8B, 0x5E, 0x0C, 0x89, 0x07, 0x58, 0x8B, 0x5E, 0x0A, 0x89, 0x07, 0x8B, 0x5E,
      0x08, 0x89, 0x0F, 0x8B, 0x5E, 0x06, 0x89, 0x17, 0x5D, 0xCA, 0x08, 0x00};
  MouseInit();
  ASSERT_EQ(stdmod::Input.MouseCaller.size(), 57u);
  // The length is passed explicitly because the list ends in a zero byte, which a plain C string
  // conversion would drop, leaving 56 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), 57), stdmod::Input.MouseCaller);
  MouseInit();  // rebuilt identically
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), 57), stdmod::Input.MouseCaller);
}

TEST_F(Input, MouseDriverPassesTheFourRegisters) {
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  // AX = 0 requests a driver reset, which answers -1 once the routine exists. An AX still at 0
  // therefore shows that nothing was called.
  MouseDriver(ax, bx, cx, dx);  // before MouseInit: no routine, no call
  EXPECT_EQ(ax, 0);
  MouseInit();
  ax = 0;
  MouseDriver(ax, bx, cx, dx);
  EXPECT_EQ(ax, -1);  // reset: driver present
  EXPECT_GE(bx, 2);   // buttons
  MouseShow();
  EXPECT_TRUE(m().mouse.cursor_shown());
  MouseHide();
  EXPECT_FALSE(m().mouse.cursor_shown());
}

TEST_F(Input, MouseRangeAndStatus) {
  MouseInit();
  // The arguments are two corners, x before y: columns 10-300 and rows 20-180.
  MouseRange(10, 20, 300, 180);
  EXPECT_EQ(m().mouse.min_x(), 10);
  EXPECT_EQ(m().mouse.max_x(), 300);
  EXPECT_EQ(m().mouse.min_y(), 20);
  EXPECT_EQ(m().mouse.max_y(), 180);
  MousePut(100, 50);
  m().mouse.host_button(dospc::MouseDriver::kRight, true);
  // A held button reads -1 and a free one 0, so starting from 7 shows that both are written.
  int16_t lb = 7, rb = 7, x = 0, y = 0;
  MouseStatus(lb, rb, x, y);
  EXPECT_EQ(lb, 0);
  EXPECT_EQ(rb, -1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  m().mouse.host_button(dospc::MouseDriver::kRight, false);
  m().mouse.host_button(dospc::MouseDriver::kLeft, true);
  MousePut(5, 5);  // kept inside the range
  MouseStatus(lb, rb, x, y);
  EXPECT_EQ(lb, -1);
  EXPECT_EQ(rb, 0);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

}  // namespace
