// G2a: depth codes, its message, the EMS window, the 8-bit core with the
// first-generation circles, scrolling and page locks, the frame buffer.
#include <sstream>

#include "lib/svga_fixture.h"
#include "tarvik/svga_g2a.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g2a::Tarvik;

class G2a : public MachineTest {
 protected:
  void SetUp() override {
    g2a::Screen = {};
    g2a::Mouse = {};
  }
  Points Drawn(uint8_t color) { return Find8(0, 640, 640, 480, color); }
  uint32_t DisplayStart() { return m().vga.display().start; }
};

TEST_F(G2a, DepthCodesChooseTheMode) {
  const std::pair<int, uint16_t> cases[] = {{0, 0x101}, {1, 0x110}, {2, 0x111}, {7, 0x101}, {-1, 0x101}};
  for (auto [code, mode] : cases) {
    SCOPED_TRACE(code);
    Boot();
    g2a::SetColorDepth(code);
    g2a::Set640x480();
    EXPECT_EQ(m().vga.display().bios_mode, mode);
    EXPECT_EQ(m().mouse.handler_mask(), 0x1F);
  }
  Boot();
  g2a::SetColorDepth(3);
  g2a::Set640x480();
  EXPECT_EQ(g2a::Screen.BitsPerPixel, 32);
  g2a::SetColorDepth(0);
}

TEST_F(G2a, MessagesAndFallback) {
  dospc::Settings hidden;
  hidden.hidden_modes = {"800x600x8", "320x200x8"};
  Boot(hidden);
  TypeKey();
  EXPECT_EQ(ExitStatus([] { g2a::Set800x600(); }), 1);
  std::istringstream in(TextScreen());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "VESA Mode not supported");
  EXPECT_TRUE(KeyWaiting());
  Boot(hidden);
  g2a::Set320x200();
  EXPECT_EQ(m().vga.display().bios_mode, 0x13);
  EXPECT_EQ(g2a::Pages(), 0);
}

TEST_F(G2a, ModeListCountsEveryMode) {
  Boot();
  EXPECT_EQ(T::ModeList(0), "640x400 8 Bits (100h)");
  EXPECT_EQ(T::ModeList(2), "800x600 4 Bits (102h)");
  int n = int(m().vbe.modes().size());
  EXPECT_NE(T::ModeList(n - 1), "");
  EXPECT_EQ(T::ModeList(n), "");
}

TEST_F(G2a, EmsWindowChosenAtModeSet) {
  Boot();
  g2a::Set640x480();
  // The mappable pages at D000h-DC00h lie above A000h and outside the frame at E000h.
  EXPECT_EQ(g2a::Screen.EmsWindowSegment, 0xD000);
  EXPECT_EQ(g2a::Screen.EmsWindowPage, 4);
  dospc::Settings old_ems;
  old_ems.ems_version_bcd = 0x32;  // no mappable-page table: the frame's first page
  Boot(old_ems);
  g2a::Set640x480();
  EXPECT_EQ(g2a::Screen.EmsWindowSegment, 0xE000);
  EXPECT_EQ(g2a::Screen.EmsWindowPage, 0);
  dospc::Settings no_ems;
  no_ems.ems_kb = 0;
  Boot(no_ems);
  g2a::Screen.EmsWindowSegment = 0x1234;
  g2a::Set640x480();
  EXPECT_EQ(g2a::Screen.EmsWindowSegment, 0x1234);
}

TEST_F(G2a, EightBitCoreWithFirstGenerationCircles) {
  Boot();
  g2a::Set640x480();
  T::PSET(3, 3, 300);
  EXPECT_EQ(T::POINT(3, 3), 44);
  EXPECT_EQ(T::POINT(640, 3), -1);
  T::CLS(0);
  T::CIRCLE(100, 100, 0, 5);
  EXPECT_EQ(Drawn(5), (Points{{100, 100}}));
  for (int r : {1, 6, 40}) {
    T::CLS(0);
    T::CIRCLE(100, 100, int16_t(r), 5);
    EXPECT_EQ(Drawn(5), libtest::OldRuleCircle(100, 100, r)) << r;
  }
  T::CLS(0);
  T::CIRCLE(100, 100, -1, 5);
  T::FILLCIRCLE(100, 100, -1, 5);
  EXPECT_TRUE(Drawn(5).empty());
  // FILLCIRCLE: every row spans the outline of the same rule.
  T::FILLCIRCLE(100, 100, 9, 6);
  Points fill = Drawn(6);
  for (auto [x, y] : libtest::OldRuleCircle(100, 100, 9)) {
    for (int xi = 100 - (x - 100 < 0 ? 100 - x : x - 100); xi <= 100 + (x < 100 ? 100 - x : x - 100); ++xi)
      EXPECT_TRUE(fill.count({xi, y})) << xi << "," << y;
  }
  T::CLS(0);
  T::FILLCIRCLE(100, 100, 0, 6);
  EXPECT_EQ(Drawn(6), (Points{{100, 100}}));
  T::CLS(0);
  T::TRIFILL(10, 5, 20, 5, 50, 5, 7);
  EXPECT_EQ(Drawn(7), Rect(10, 5, 20, 5));
  T::HLINE(9, 10, 5, 8);
  EXPECT_EQ(Drawn(8), Rect(5, 9, 10, 9));
}

// Boxes around the end of the first 64 KB window (byte 65536 is row 102, column 256),
// drawn with the window at position 0: every pixel of the clipped box lands, the window
// is left where the box's last row is, and the bank register is called (2 x 5 us of
// machine time, windows A and B) only when the window has to move.
TEST_F(G2a, FillBoxAtTheWindowEndsMovesTheWindowOnlyWhenNeeded) {
  struct Case {
    const char* what;
    int x, y, x1, y1;
    uint32_t granularity_kb;
    int left, top, right, bottom;  // the box after clipping
    uint16_t bank;                  // window position afterwards
    int switches;
  };
  const Case cases[] = {
      {"last byte at FFFFh", 246, 95, 255, 102, 64, 246, 95, 255, 102, 0, 0},
      {"one column past FFFFh", 246, 95, 256, 102, 64, 246, 95, 256, 102, 1, 1},
      {"first byte at 10000h", 265, 110, 256, 102, 64, 256, 102, 265, 110, 1, 1},
      {"first byte at 10000h, 4 KB steps", 256, 102, 265, 110, 4, 256, 102, 265, 110, 16, 1},
      {"wide rows in window 0", 0, 0, 99, 3, 64, 0, 0, 99, 3, 0, 0},
      {"nine by nine, last byte at FFFFh", 247, 94, 255, 102, 64, 247, 94, 255, 102, 0, 0},
      {"nine by nine in window 1", 308, 118, 300, 110, 64, 300, 110, 308, 118, 1, 1},
      {"rows crossing into window 1", 0, 100, 639, 104, 64, 0, 100, 639, 104, 1, 1},
      {"clipped at the bottom right", 630, 470, 700, 500, 64, 630, 470, 639, 479, 4, 1},
      {"one pixel", 5, 5, 5, 5, 64, 5, 5, 5, 5, 0, 0},
      {"wholly outside", 640, 0, 700, 10, 64, 0, 0, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dospc::Settings s;
    s.window_granularity_kb = c.granularity_kb;
    Boot(s);
    g2a::Set640x480();
    T::PSET(0, 0, 0);  // window at position 0
    const dospc::micros before = m().now();
    T::FILLBOX(int16_t(c.x), int16_t(c.y), int16_t(c.x1), int16_t(c.y1), 7);
    EXPECT_EQ(m().now() - before, c.switches * 2 * dospc::Machine::kBiosCallUs);
    EXPECT_EQ(Drawn(7), c.right < 0 ? Points{} : Rect(c.left, c.top, c.right, c.bottom));
    uint16_t a = 0, b = 0;
    m().vbe.GetWindow(0, a);
    m().vbe.GetWindow(1, b);
    EXPECT_EQ(g2a::Screen.CurrentBank, c.bank);
    EXPECT_EQ(a, c.bank);
    EXPECT_EQ(b, c.bank);
  }
  // A pixel in the window already placed costs no bank call; one in another window moves it.
  const dospc::micros before = m().now();
  T::PSET(1, 1, 8);
  EXPECT_EQ(m().now(), before);
  T::PSET(256, 102, 8);
  EXPECT_EQ(m().now() - before, 2 * dospc::Machine::kBiosCallUs);
  EXPECT_EQ(Drawn(8), (Points{{1, 1}, {256, 102}}));
}

TEST_F(G2a, DrawingIntoAnEmsBufferMapsItsBlocks) {
  Boot();
  g2a::Set640x480();
  uint16_t handle = 0, frame = 0;
  ASSERT_EQ(m().ems.AllocatePages(8, handle), dospc::Ems::kOk);
  ASSERT_EQ(m().ems.GetPageFrame(frame), dospc::Ems::kOk);
  auto& s = g2a::Screen;
  s.DrawSegment = frame;
  s.DrawHandle = handle;
  s.MappedBlock = -1;
  s.ScreenWidth = s.BytesPerLine = 256;
  s.ScreenHeight = 512;
  T::PSET(0, 256, 9);  // byte 65536: logical page 4
  EXPECT_EQ(s.MappedBlock, 1);
  EXPECT_EQ(m().ems.page_data(handle, 4)[0], 9);
  T::HLINE(63, 0, 255, 4);  // bytes 16128-16383, the end of logical page 0 in block 0
  T::HLINE(64, 0, 255, 4);  // page 1
  EXPECT_EQ(s.MappedBlock, 0);
  EXPECT_EQ(m().ems.page_data(handle, 0)[16383], 4);
  EXPECT_EQ(m().ems.page_data(handle, 1)[255], 4);
  EXPECT_EQ(T::POINT(0, 256), 9);
  EXPECT_EQ(vram()[0], 0);  // the screen was not touched
  g2a::Setpage(0);
  EXPECT_EQ(s.DrawSegment, 0xA000);
  EXPECT_EQ(s.ScreenWidth, 640);
}

TEST_F(G2a, ScrollingAndPageLocks) {
  Boot();
  g2a::Set640x480();
  g2a::SetScroll(10, 20);
  EXPECT_EQ(DisplayStart(), 20u * 640 + 10);
  g2a::SetScroll(-3, 5);
  EXPECT_EQ(g2a::Screen.ScrollX, 0);
  T::ScrollUD(-50);
  EXPECT_EQ(g2a::Screen.ScrollY, 0);
  T::ScrollLR(4);
  T::ScrollUD(6);
  EXPECT_EQ(DisplayStart(), 6u * 640 + 4);
  // A locked page does not move with the scroll offsets.
  g2a::LockPage(0);
  g2a::SetScroll(100, 100);
  EXPECT_EQ(DisplayStart(), 6u * 640 + 4);
  g2a::ViewPage(1);  // unlocked: origin plus scroll
  EXPECT_EQ(DisplayStart(), (480u + 100) * 640 + 100);
  g2a::LockPage(34);  // bit 2
  EXPECT_EQ(g2a::Screen.PageLockMask, 0b101u);
  g2a::ViewPage(2);
  EXPECT_EQ(DisplayStart(), 960u * 640);
  g2a::UnLockPage(2);
  g2a::UnLockPage(0);
  EXPECT_EQ(g2a::Screen.PageLockMask, 0u);
}

TEST_F(G2a, FrameBufferSurvivesSetpage) {
  Boot();
  g2a::Set640x480();
  g2a::SetFrameBuffer(1024, 9999);
  EXPECT_EQ(g2a::Screen.ScreenWidth, 1024);
  EXPECT_EQ(g2a::Screen.ScreenHeight, 4096);
  EXPECT_EQ(g2a::Pages(), 0);
  g2a::Setpage(0);
  EXPECT_EQ(g2a::Screen.ScreenWidth, 1024);
  EXPECT_EQ(g2a::Screen.BytesPerLine, 1024);
  EXPECT_EQ(g2a::Screen.ScreenHeight, 4096);
  T::PSET(1000, 3000, 2);
  EXPECT_EQ(vram()[3000u * 1024 + 1000], 2);
  g2a::SetFrameBuffer(1024, 10);  // below the mode's height: the mode's height
  EXPECT_EQ(g2a::Screen.ScreenHeight, 480);
  EXPECT_EQ(g2a::Pages(), 4096 / 480 - 1);
}

}  // namespace
