// First generation: drawing and shown pages, the frame buffer, scrolling.
#include "lib/svga_fixture.h"
#include "tarvik/svga_g1.h"

namespace {

using libtest::MachineTest;

// Follows page, frame-buffer and scroll changes through the origins in g1::Screen to the display
// start of the emulated adapter, which DisplayStart reads as a byte address. SetUp boots the
// default 4 MB machine but sets no mode, so each test begins with a mode set. Timing checks place
// the virtual clock within a frame, whose first kRetraceUs microseconds are the retrace.
class G1Pages : public MachineTest {
 protected:
  void SetUp() override {
    g1::Screen = {};
    g1::Mouse = {};
    Boot();
  }
  uint32_t DisplayStart() { return m().vga.display().start; }
};

TEST_F(G1Pages, SetpageLimitsThePage) {
  g1::Set800x600();
  ASSERT_EQ(g1::Pages(), 7);
  // Page numbers are held to 0..7 and then multiplied by 600 lines: 99 becomes page 7, so 7 * 600
  // = 4200.
  const std::pair<int, int> cases[] = {{0, 0}, {2, 1200}, {7, 4200}, {99, 4200}, {-1, 0}};
  for (auto [page, y] : cases) {
    g1::Setpage(page);
    EXPECT_EQ(g1::Screen.Params.PageOriginX, 0);
    EXPECT_EQ(g1::Screen.Params.PageOriginY, y) << page;
  }
  g1::Setpage(2);
  g1::Tarvik::PSET(1, 0, 5);
  EXPECT_EQ(vram()[2 * 480000 + 1], 5);
}

TEST_F(G1Pages, ViewPageShowsALimitedPage) {
  g1::Set800x600();
  g1::ViewPage(2);
  EXPECT_EQ(g1::Screen.Params.ViewOriginY, 1200);
  EXPECT_EQ(DisplayStart(), 1200u * 800);
  g1::ViewPage(99);
  EXPECT_EQ(g1::Screen.Params.ViewOriginY, 4200);
  EXPECT_EQ(DisplayStart(), 4200u * 800);
  // The page already shown: no display-start call, but the scroll offsets are reset.
  g1::Tarvik::ScrollUD(10);
  // The start comes from the scroll offset alone, 10 * 800, while page 7 stays the recorded page;
  // that is why ViewPage(7) counts as already shown.
  EXPECT_EQ(DisplayStart(), 10u * 800);
  g1::ViewPage(7);
  EXPECT_EQ(g1::Screen.Params.ScrollY, 0);
  EXPECT_EQ(DisplayStart(), 10u * 800);
  // A mode set returns to page 0, so page 1 can be shown again.
  g1::ViewPage(1);
  g1::Set800x600();
  EXPECT_EQ(g1::Screen.Params.ViewOriginY, 0);
  g1::ViewPage(1);
  EXPECT_EQ(DisplayStart(), 600u * 800);
}

TEST_F(G1Pages, ViewPageIn320x200WaitsForTheEndOfARetrace) {
  g1::Set320x200();
  ASSERT_EQ(g1::Pages(), 15);  // 4 MB
  m().wait_for(3000);  // well outside the retrace
  g1::ViewPage(1);
  EXPECT_EQ(DisplayStart(), 262144u);
  // The display start moved right after a retrace ended.
  dospc::micros into_frame = m().now() % dospc::Vga::kFrameUs;
  EXPECT_GE(into_frame, dospc::Vga::kRetraceUs);
  EXPECT_LT(into_frame, dospc::Vga::kRetraceUs + 50);
}

TEST_F(G1Pages, ViewPageWithAShownPointerWaitsAfterTheDisplayStart) {
  g1::Set800x600();
  m().wait_for(3000);
  dospc::micros before = m().now();
  g1::ViewPage(1);  // no pointer: no wait
  EXPECT_LT(m().now() - before, 1000);
  // Set by hand, without MouseOn, to take the path that waits.
  g1::Mouse.CursorVisible = 1;
  g1::ViewPage(2);
  EXPECT_EQ(DisplayStart(), 1200u * 800);
  dospc::micros into_frame = m().now() % dospc::Vga::kFrameUs;
  EXPECT_GE(into_frame, dospc::Vga::kRetraceUs);
  EXPECT_LT(into_frame, dospc::Vga::kRetraceUs + 50);
  g1::Mouse.CursorVisible = 0;
}

TEST_F(G1Pages, FrameBufferKeepsBetweenModeHeightAndMaximum) {
  g1::Set640x480();
  g1::SetFrameBuffer(1024, 100);
  EXPECT_EQ(g1::Screen.ScreenWidth(), 1024);
  EXPECT_EQ(g1::Screen.BytesPerLine(), 1024);
  EXPECT_EQ(g1::Screen.ScreenHeight(), 480);
  EXPECT_EQ(g1::Pages(), 4096 / 480 - 1);
  EXPECT_EQ(m().mouse.max_x(), 1024);
  g1::SetFrameBuffer(1024, 9999);
  EXPECT_EQ(g1::Screen.ScreenHeight(), 4096);
  EXPECT_EQ(g1::Pages(), 0);
  g1::Tarvik::PSET(1000, 2000, 3);
  EXPECT_EQ(vram()[2000u * 1024 + 1000], 3);
  // Nothing in the 320x200 mode.
  g1::Set320x200();
  g1::SetFrameBuffer(640, 400);
  EXPECT_EQ(g1::Screen.ScreenWidth(), 320);
}

TEST_F(G1Pages, ScrollOffsetsNeverNegative) {
  g1::Set640x480();
  g1::Tarvik::ScrollUD(-5);
  EXPECT_EQ(g1::Screen.Params.ScrollY, 0);
  g1::Tarvik::ScrollUD(30);
  g1::Tarvik::ScrollLR(8);
  // 30 * 640 + 8 = 19208; the move to the left below stops at 0 and leaves the 30 lines alone.
  EXPECT_EQ(DisplayStart(), 30u * 640 + 8);
  g1::Tarvik::ScrollLR(-100);
  EXPECT_EQ(g1::Screen.Params.ScrollX, 0);
  EXPECT_EQ(DisplayStart(), 30u * 640);
}

}  // namespace
