// Standard module: screen image files, Melt, ClearScreen, Timer2 and Font.
#include "graphics_fixture.h"
#include "tarvik/std/screen.h"

namespace {

using namespace stdmod;
using stdtest::Bytes;
using stdtest::GraphicsTest;

class ScreenTest : public GraphicsTest {
 protected:
  void Fill13(const std::function<uint8_t(int, int)>& f) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) screen13()[y * 320 + x] = f(x, y);
  }
  uint8_t Pixel(int x, int y) { return screen13()[y * 320 + x]; }
  std::string ScreenBytes() { return {reinterpret_cast<char*>(screen13()), 64000}; }

  // Mode 12h: four bit planes, each a quarter of video memory.
  uint8_t Pixel12(int x, int y) {
    const uint32_t plane = m().vga.memory_size() / 4, at = uint32_t(y) * 80 + uint32_t(x) / 8;
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p)
      if (m().vga.memory()[p * plane + at] & (0x80 >> (x & 7))) c |= uint8_t(1 << p);
    return c;
  }
  void Fill12(uint8_t color) {
    const uint32_t plane = m().vga.memory_size() / 4;
    for (int p = 0; p < 4; ++p) std::memset(m().vga.memory() + p * plane, (color >> p & 1) ? 0xFF : 0, 80 * 480);
  }
};

TEST_F(ScreenTest, SaveScreenWritesHeaderAndScreen) {
  Mode13();
  Fill13([](int x, int y) { return uint8_t(x * y); });
  SaveScreen("SHOT.SCR");
  const std::string file = dostest::read_host(c / "SHOT.SCR");
  ASSERT_EQ(file.size(), 64007u);
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x00\xFA", 7));
  EXPECT_EQ(file.substr(7), ScreenBytes());

  const std::string saved = ScreenBytes();
  std::memset(screen13(), 0, 64000);
  LoadScreen("shot.scr");
  EXPECT_EQ(ScreenBytes(), saved);
}

TEST_F(ScreenTest, LoadScreenTakesTheLengthWord) {
  Mode13();
  Fill13([](int, int) { return uint8_t(9); });
  // Another segment and offset in the header, 100 bytes long: they go to A000:0000.
  Bytes b = {0xFD, 0x00, 0xB8, 0x10, 0x00, 100, 0};
  for (int i = 0; i < 200; ++i) b.push_back(uint8_t(i));
  WriteFile("PART.SCR", b);
  LoadScreen("PART.SCR");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(screen13()[i], i);
  EXPECT_EQ(screen13()[100], 9);
  // A file shorter than its length word gives what it holds.
  WriteFile("SHORT.SCR", {0xFD, 0, 0xA0, 0, 0, 0x00, 0xFA, 1, 2, 3});
  LoadScreen("SHORT.SCR");
  EXPECT_EQ(screen13()[2], 3);
  EXPECT_EQ(screen13()[3], 3);  // from the first file
  EXPECT_EQ(screen13()[100], 9);
  // The largest length word still ends inside the 64 KB window.
  Bytes big = {0xFD, 0, 0xA0, 0, 0, 0xFF, 0xFF};
  big.resize(7 + 70000, 4);
  WriteFile("BIG.SCR", big);
  LoadScreen("BIG.SCR");
  EXPECT_EQ(screen13()[63999], 4);
  EXPECT_EQ(ExitStatus([] { LoadScreen("NONE.SCR"); }), 1);
  EXPECT_NE(screen().find("File not found: NONE.SCR"), std::string::npos) << screen();
}

TEST_F(ScreenTest, FailedSaveScreenKeepsTheOldFile) {
  Mode13();
  dostest::write_host(c / "OLD.SCR", "old");
  // The 64007 bytes go out in several writes: fail the first, one in the middle, the sync.
  const dospc::Dos::FaultPlan plans[] = {{.fail_write = 1}, {.fail_write = 8}, {.sync_errno = 28}};
  for (const auto& plan : plans) {
    dos().set_fault_plan(plan);
    EXPECT_EQ(ExitStatus([] { SaveScreen("OLD.SCR"); }), 1);
    EXPECT_EQ(dostest::read_host(c / "OLD.SCR"), "old");
    EXPECT_EQ(dostest::host_names(c), (std::vector<std::string>{"OLD.SCR"}));
    Mode13();
  }
}

TEST_F(ScreenTest, MeltRunsThePictureDown) {
  Mode13();
  Fill13([](int, int y) { return uint8_t(y); });
  const std::string before = ScreenBytes();
  Melt();
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Blocks move down from rows above: a pixel only gets values of rows above it.
      ASSERT_LE(Pixel(x, y), y) << x << "," << y;
      changed += Pixel(x, y) != y;
    }
  EXPECT_GT(changed, 10000);
  // Blocks cover columns 0-318 and rows 0-198 at most; row 0 is only ever read.
  for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(x, 0), 0);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(x, 199), 199);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(Pixel(319, y), y);

  // Vertical stripes only move along themselves.
  Fill13([](int x, int) { return uint8_t(x); });
  const std::string stripes = ScreenBytes();
  Melt();
  EXPECT_EQ(ScreenBytes(), stripes);
}

TEST_F(ScreenTest, MeltStopsAtEsc) {
  Mode13();
  Fill13([](int, int y) { return uint8_t(y); });
  const auto esc = *dospc::key_by_name("ESC");
  m().keyboard.press(esc);
  m().keyboard.release(esc);
  Melt();
  // One step: one 49x49 block moved down a row, every one of its pixels one lower.
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) changed += Pixel(x, y) != y;
  EXPECT_EQ(changed, 49 * 49);
  EXPECT_FALSE(KeyWaiting());

  // Another key is read and ignored.
  Fill13([](int, int y) { return uint8_t(y); });
  TypeKey();
  Melt();
  changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) changed += Pixel(x, y) != y;
  EXPECT_GT(changed, 49 * 49 * 2);
}

TEST_F(ScreenTest, ClearScreenEndStates) {
  m().video_bios.SetMode(0x12);
  Fill12(5);
  ClearScreen(1);
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; ++x) {
      const uint8_t want = x == 319 || x == 321 ? 15 : x == 320 ? 5 : 0;
      ASSERT_EQ(Pixel12(x, y), want) << x << "," << y;
    }
  for (int x : {0, 319, 320, 321, 639}) EXPECT_EQ(Pixel12(x, 479), x == 320 ? 5 : x == 319 || x == 321 ? 15 : 0);

  Fill12(5);
  ClearScreen(2);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel12(x, y), 0) << x << "," << y;

  Fill12(5);
  ClearScreen(3);
  ClearScreen(0);
  for (int y = 0; y < 480; y += 13)
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(Pixel12(x, y), 5);
}

TEST_F(ScreenTest, Timer2CountsSubTicks) {
  const int32_t a = Timer2();
  const int32_t b = Timer2();
  EXPECT_GE(b - a, 0);
  EXPECT_LT(b - a, 256);
  EXPECT_EQ(a / 256, int32_t(m().ticks() & 0xFFFFFF));
  // Half a tick on: about 128 sub-steps more; a whole tick: 256.
  const int32_t t0 = Timer2();
  m().wait_for(dospc::Machine::kTickUs / 2);
  const int32_t t1 = Timer2();
  EXPECT_NEAR(t1 - t0, 128, 4);
  m().wait_for(dospc::Machine::kTickUs);
  EXPECT_NEAR(Timer2() - t1, 256, 4);
}

TEST_F(ScreenTest, FontDrawsRomGlyphsOverTheBackground) {
  Mode13();
  Fill13([](int, int) { return uint8_t(3); });
  Font(10, 20, "Hi!", 14);
  const char text[] = "Hi! ";
  for (int i = 0; i < 5; ++i)
    for (int r = 0; r < 8; ++r) {
      const uint8_t row = i < 3 ? m().memory.read8(dospc::kRomFont8x8.linear() + uint8_t(text[i]) * 8 + r) : 0;
      for (int b = 0; b < 8; ++b)
        ASSERT_EQ(Pixel(10 + 8 * i + b, 20 + r), (row & (0x80 >> b)) ? 14 : 3) << i << " " << r << " " << b;
    }
  // Clipped at the screen's edges.
  Font(316, 196, "AB", 1);
  Font(-4, -4, "AB", 1);
  EXPECT_EQ(Pixel(0, 0), m().memory.read8(dospc::kRomFont8x8.linear() + 'A' * 8 + 4) & 0x08 ? 1 : 3);
}

}  // namespace
