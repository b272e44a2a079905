// G2b: drawing page and shown page.
#include "lib/svga_fixture.h"
#include "tarvik/svga_g2b.h"

namespace {

// Checks at 800x600 in 8 bits that the page drawn on and the page shown are chosen independently.
// Setpage moves the drawing origin and restores the screen's geometry, while ViewPage moves the
// display start. Screen and Mouse are globals, so they are cleared before the mode set fills them
// in again.
class G2bPages : public libtest::MachineTest {
 protected:
  void SetUp() override {
    g2b::Screen = {};
    g2b::Mouse = {};
    Boot();
    g2b::Set800x600(8);
  }
  uint32_t DisplayStart() { return m().vga.display().start; }
};

TEST_F(G2bPages, SetpageLimitsASignedBytePage) {
  ASSERT_EQ(g2b::Pages(), 7);
  // Only the low byte counts, read as signed, and is then limited to 0 through Pages(), the
  // highest page number: 255 becomes -1 and so 0, 257 becomes 1.
  const std::pair<int, int> cases[] = {{3, 3}, {99, 7}, {-1, 0}, {255, 0}, {257, 1}};
  for (auto [page, drawn] : cases) {
    g2b::Setpage(page);
    EXPECT_EQ(g2b::GetPage(), drawn) << page;
    EXPECT_EQ(g2b::Screen.PageOriginY, drawn * 600) << page;
  }
  g2b::Setpage(1);
  g2b::Tarvik::PSET(0, 0, 3);
  // Page 1 begins at row 600, so its first pixel is byte 600 * 800 = 480000.
  EXPECT_EQ(vram()[480000], 3);
}

TEST_F(G2bPages, SetpageReturnsToTheWholeScreen) {
  g2b::SetViewPort(10, 10, 20, 20);
  // As after drawing into an off-screen buffer of another size.
  g2b::Screen.ScreenWidth = 100;
  g2b::Screen.BytesPerLine = 100;
  g2b::Screen.DrawSegment = 0xE000;
  g2b::Screen.MappedBlock = 3;
  g2b::Setpage(0);
  const auto& s = g2b::Screen;
  EXPECT_EQ(s.ScreenWidth, 800);
  EXPECT_EQ(s.BytesPerLine, 800);
  EXPECT_EQ(s.DrawSegment, 0xA000);
  EXPECT_EQ(s.MappedBlock, -1);
  EXPECT_EQ(s.ViewportX1, 0);
  EXPECT_EQ(s.ViewportX2, 800);
  EXPECT_EQ(s.ViewportY2, 600);
}

TEST_F(G2bPages, ViewPageIgnoresBadAndCurrentPages) {
  g2b::ViewPage(2);
  EXPECT_EQ(DisplayStart(), 1200u * 800);
  EXPECT_EQ(g2b::Screen.ViewPageNo, 2);
  // One past the highest page, a negative page, and the page already shown.
  for (int p : {8, -1, 2}) {
    g2b::ViewPage(p);
    EXPECT_EQ(g2b::Screen.ViewPageNo, 2) << p;
    EXPECT_EQ(DisplayStart(), 1200u * 800) << p;
  }
  g2b::ViewPage(1);
  g2b::Set800x600(8);  // back to page 0, so page 1 shows again
  EXPECT_EQ(g2b::Screen.ViewPageNo, 0);
  g2b::ViewPage(1);
  EXPECT_EQ(DisplayStart(), 600u * 800);
}

TEST_F(G2bPages, ViewPageWithAShownPointerWaitsForARetraceToStart) {
  m().wait_for(3000);  // outside the retrace
  g2b::ViewPage(1);    // no pointer: no wait
  EXPECT_FALSE(m().vga.in_retrace());
  // Setting the flag alone is enough to make ViewPage wait; no pointer is drawn.
  g2b::Mouse.CursorVisible = 1;
  g2b::ViewPage(2);
  EXPECT_EQ(DisplayStart(), 1200u * 800);
  EXPECT_TRUE(m().vga.in_retrace());
  EXPECT_LT(m().now() % dospc::Vga::kFrameUs, 50);  // just after the retrace began
  g2b::Mouse.CursorVisible = 0;
}

}  // namespace
