// First generation: mode search and set, the 320x200 mode, fatal messages, banks.
#include <sstream>
#include <vector>

#include "lib/svga_fixture.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga_g1.h"

namespace {

using libtest::MachineTest;

// Checks what a mode set leaves in the BIOS, the mouse driver and the library's globals, and how
// it fails. SetUp clears the globals but boots nothing, because tests choose their own machine
// settings; Boot has to come before a mode set or WriteModeList, which both need a machine.
// Failures are seen through ExitStatus, where -1 means the call returned, and through the text
// screen as split up by Lines.
class G1Modes : public MachineTest {
 protected:
  void SetUp() override {
    g1::Screen = {};
    g1::Mouse = {};
  }
  // The lines of the text screen.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::istringstream in(TextScreen());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Replaces the BIOS mode list (ended by FFFFh after `numbers`).
  void WriteModeList(const std::vector<uint16_t>& numbers) {
    // Entries are two bytes each from offset 100h, so a list of one puts its FFFFh at 102h. The
    // list lives in the current machine's memory, so it has to be written again after each Boot.
    uint32_t at = dospc::FarPtr{dospc::kVideoRomSegment, 0x0100}.linear();
    for (uint16_t n : numbers) m().memory.write16(at, n), at += 2;
    m().memory.write16(at, 0xFFFF);
  }
};

TEST_F(G1Modes, Set800x600SetsModeAndScreenState) {
  Boot();
  g1::Set800x600();
  const auto& s = g1::Screen;
  EXPECT_EQ(m().vga.display().bios_mode, 0x103);
  EXPECT_EQ(s.ScreenWidth(), 800);
  EXPECT_EQ(s.ScreenHeight(), 600);
  EXPECT_EQ(s.BytesPerLine(), 800);
  EXPECT_EQ(s.Mode.BitsPerPixel, 8);
  // 4,194,304 / 480,000 holds 8 whole pages; the value is the highest page number, counted from 0,
  // hence 7.
  EXPECT_EQ(s.ImagePages(), 7);  // 4 MB of 480,000-byte pages
  EXPECT_EQ(g1::Pages(), 7);
  EXPECT_EQ(s.Params.MinFrameHeight, 600);
  EXPECT_EQ(s.Params.MaskColor, -1);
  EXPECT_EQ(s.Params.BankShift, 0);
  EXPECT_EQ(s.Params.FontHeight, 16);
  EXPECT_EQ(s.Params.FontWidth, 8);
  EXPECT_FALSE(s.Is320x200);
  for (auto r : s.RoutineTable) EXPECT_NE(r, nullptr);
  EXPECT_EQ(g1::VideoMemory(), 4 * 1024 * 1024);
  // Mouse: event handler for movement and two buttons, range of the screen.
  EXPECT_EQ(m().mouse.handler_mask(), 0x1F);
  EXPECT_EQ(m().mouse.max_x(), 800);
  EXPECT_EQ(m().mouse.max_y(), 600);
  EXPECT_EQ(g1::Mouse.MouseMaskColor, 255);
  // No library call comes between the move and the checks, so the position must arrive through the
  // installed event handler.
  m().mouse.host_move(123, 45);
  EXPECT_EQ(g1::Mouse.MouseXPos, 123);
  EXPECT_EQ(g1::Mouse.MouseYPos, 45);
}

TEST_F(G1Modes, MessagesAndWhetherTheyWaitForAKey) {
  struct Case {
    const char* what;
    dospc::Settings settings;
    const char* message;
    bool waits;
  };
  dospc::Settings no_vesa;
  no_vesa.vesa = false;
  dospc::Settings no_mode;
  no_mode.hidden_modes = {"800x600x8"};
  const Case cases[] = {{"no VBE BIOS", no_vesa, "VESA not supported", true},
                        {"no 800x600 8-bit mode", no_mode, "Vesa Mode not supported", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot(c.settings);
    // Typed ahead, so that a message that waits has a key to take; the key is still in the buffer
    // afterwards only if the message did not wait.
    TypeKey();
    EXPECT_EQ(ExitStatus([] { g1::Set800x600(); }), 1);
    std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(m().vga.display().kind, dospc::DisplayMode::Kind::Text);
    EXPECT_EQ(m().vga.display().width, 80);
    EXPECT_EQ(KeyWaiting(), !c.waits);
    EXPECT_EQ(g1::Screen.ScreenWidth(), 0);
  }
}

TEST_F(G1Modes, SearchReadsTheModeListInOrder) {
  // The list, not the numbers the BIOS knows: 103h is set only when listed before FFFFh
  // and among the first 512 entries.
  struct Case {
    const char* what;
    std::vector<uint16_t> list;
    bool found;
  };
  std::vector<uint16_t> first511(511, 0x101), first512(512, 0x101);
  // With 511 or 512 fillers in front, 103h becomes entry 512, the last one searched, or entry 513,
  // one too late.
  first511.push_back(0x103);
  first512.push_back(0x103);
  const Case cases[] = {
      {"not listed", {0x101, 0x105}, false},
      {"listed", {0x101, 0x103}, true},
      {"entry 512", first511, true},
      {"entry 513", first512, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot();
    WriteModeList(c.list);
    int status = ExitStatus([] { g1::Set800x600(); });
    EXPECT_EQ(status, c.found ? -1 : 1);
    if (c.found) EXPECT_EQ(m().vga.display().bios_mode, 0x103);
  }
  // Entries after FFFFh are not read.
  Boot();
  WriteModeList({0x101});
  // Offset 100h holds 101h and 102h holds FFFFh, so this 103h sits just behind the end mark.
  m().memory.write16(dospc::FarPtr{dospc::kVideoRomSegment, 0x0104}.linear(), 0x103);
  EXPECT_EQ(ExitStatus([] { g1::Set800x600(); }), 1);
}

TEST_F(G1Modes, Set320x200PagesOf256KB) {
  dospc::Settings one_mb;
  one_mb.video_memory_kb = 1024;
  Boot(one_mb);
  g1::Set320x200();
  EXPECT_EQ(m().vga.display().bios_mode, 0x13);
  EXPECT_TRUE(g1::Screen.Is320x200);
  EXPECT_EQ(g1::Screen.Params.FontHeight, 8);
  EXPECT_EQ(g1::Pages(), 3);
  g1::Setpage(1);
  // A 256 KB page isn't a whole number of 320-byte rows: 262144 = 819 * 320 + 64, so the origin
  // needs an X part too. Page 3 starts at 786432 = 2457 * 320 + 192.
  EXPECT_EQ(g1::Screen.Params.PageOriginX, 64);
  EXPECT_EQ(g1::Screen.Params.PageOriginY, 819);
  g1::Tarvik::PSET(0, 0, 7);
  EXPECT_EQ(vram()[262144], 7);
  g1::Setpage(3);
  EXPECT_EQ(g1::Screen.Params.PageOriginX, 192);
  EXPECT_EQ(g1::Screen.Params.PageOriginY, 2457);
  EXPECT_EQ(m().mouse.max_x(), 320);
  EXPECT_EQ(m().mouse.max_y(), 200);

  dospc::Settings failing = one_mb;
  failing.display_start_fails = true;
  Boot(failing);
  g1::Set320x200();
  EXPECT_EQ(g1::Pages(), 0);
}

TEST_F(G1Modes, BankShiftForEveryGranularity) {
  const std::pair<uint32_t, int> cases[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4}, {2, 5}, {1, 6}};
  for (auto [kb, shift] : cases) {
    SCOPED_TRACE(kb);
    // The shift turns 64 KB window numbers into granularity units: 16 KB steps need 4 units per
    // window, so the shift is 2.
    EXPECT_EQ(svgacore::BankShiftFor(uint16_t(kb)), shift);
    dospc::Settings s;
    s.window_granularity_kb = kb;
    Boot(s);
    g1::Set800x600();
    EXPECT_EQ(g1::Screen.Params.BankShift, shift);
    // The pixel at address 65536 (row 81, column 736) needs bank 1 << shift.
    g1::Tarvik::PSET(736, 81, 9);
    EXPECT_EQ(g1::Screen.Params.CurrentBank, 1 << shift);
    EXPECT_EQ(vram()[65536], 9);
    EXPECT_EQ(g1::Tarvik::POINT(736, 81), 9);
  }
}

TEST_F(G1Modes, NothingHappensWithoutAMode) {
  Boot();
  // Colour 5 differs from the cleared memory, so a stray write in the first 64 KB shows.
  auto draw_everything = [] {
    g1::Tarvik::PSET(0, 0, 5);
    g1::Tarvik::FILLBOX(0, 0, 10, 10, 5);
    g1::Tarvik::BOX(0, 0, 10, 10, 5);
    g1::Tarvik::LINE(0, 0, 10, 10, 5, -1);
    g1::Tarvik::CIRCLE(10, 10, 5, 5);
    g1::Tarvik::CLS(5);
    g1::Setpage(1);
    g1::ViewPage(1);
  };
  draw_everything();
  EXPECT_EQ(g1::Tarvik::POINT(0, 0), -1);
  for (uint32_t i = 0; i < 65536; ++i) ASSERT_EQ(vram()[i], 0) << i;
  // After ResetScreen the same.
  g1::Set640x480();
  g1::ResetScreen();
  EXPECT_EQ(g1::Screen.ScreenWidth(), 0);
  EXPECT_EQ(m().mouse.handler_mask(), 0);
  draw_everything();
  for (uint32_t i = 0; i < 65536; ++i) ASSERT_EQ(vram()[i], 0) << i;
  EXPECT_EQ(g1::Screen.Params.PageOriginY, 0);
}

}  // namespace
