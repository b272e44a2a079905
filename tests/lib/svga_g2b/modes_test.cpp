// G2b: mode search by depth, messages, the 13h fallback, IsVESA, the mode list.
#include <sstream>
#include <vector>

#include "lib/svga_fixture.h"
#include "tarvik/svga_g2b.h"

namespace {

using libtest::MachineTest;

class G2bModes : public MachineTest {
 protected:
  void SetUp() override {
    g2b::Screen = {};
    g2b::Mouse = {};
  }
  std::string FirstLine() {
    std::istringstream in(TextScreen());
    std::string line;
    std::getline(in, line);
    return line;
  }
};

TEST_F(G2bModes, DepthChoosesTheModeAndPixelSize) {
  const struct {
    int bits;
    uint16_t mode;
    int code, bytes, shift;
  } cases[] = {{8, 0x101, 0, 1, 0}, {15, 0x110, 1, 2, 1}, {16, 0x111, 2, 2, 1}, {24, 0x112, 4, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    Boot();
    g2b::Set640x480(c.bits);
    const auto& s = g2b::Screen;
    EXPECT_EQ(m().vga.display().bios_mode, c.mode);
    EXPECT_EQ(g2b::GetBitsPerPixel(), c.bits);
    EXPECT_EQ(g2b::ColorDepth(), c.code);
    EXPECT_EQ(s.BytesPerPixel, c.bytes);
    EXPECT_EQ(s.PixelShift, c.shift);
    EXPECT_EQ(g2b::GetScreenWidth(), 640);
    EXPECT_EQ(g2b::GetScreenHeight(), 480);
    EXPECT_EQ(g2b::GetBytesPerLine(), 640 * c.bytes);
    EXPECT_EQ(s.ViewportX2, 640);
    EXPECT_EQ(s.ViewportY2, 480);
    EXPECT_EQ(s.SavedWidth, 640);
    EXPECT_EQ(s.SavedBytesPerLine, 640 * c.bytes);
    EXPECT_EQ(s.DrawSegment, 0xA000);
    EXPECT_EQ(s.FontHeight, 16);
    EXPECT_EQ(m().mouse.handler_mask(), 0x7F);
    EXPECT_EQ(m().mouse.max_x(), 640);
    EXPECT_EQ(g2b::Mouse.ShapeRebuild, 1);
  }
  // 32 bits: the 8:8:8 mode with 4-byte pixels.
  Boot();
  g2b::Set800x600(32);
  EXPECT_EQ(g2b::GetBitsPerPixel(), 32);
  EXPECT_EQ(g2b::ColorDepth(), 3);
  EXPECT_EQ(g2b::GetBytesPerLine(), 3200);
}

TEST_F(G2bModes, SearchProbesModeNumbersNotTheList) {
  Boot();
  m().memory.write16(dospc::FarPtr{dospc::kVideoRomSegment, 0x0100}.linear(), 0xFFFF);
  g2b::Set800x600(8);
  EXPECT_EQ(m().vga.display().bios_mode, 0x103);
}

TEST_F(G2bModes, FailuresAndThe13hFallback) {
  dospc::Settings no_vesa;
  no_vesa.vesa = false;
  dospc::Settings hidden;
  hidden.hidden_modes = {"800x600x8", "320x200x8", "320x200x16"};
  const struct {
    const char* what;
    dospc::Settings settings;
    void (*call)();
    const char* message;
    bool waits;
  } cases[] = {
      {"no VBE BIOS", no_vesa, [] { g2b::Set640x480(8); }, "VESA not supported", true},
      {"no mode", hidden, [] { g2b::Set800x600(8); }, "VESA: Mode not found", false},
      {"bad depth", {}, [] { g2b::Set640x480(12); }, "VESA: Mode not found", false},
      // The VBE BIOS has the 4-bit planar 800x600 mode 102h, which no depth of this form
      // draws in; nor is any other depth a mode.
      {"4-bit depth", {}, [] { g2b::Set800x600(4); }, "VESA: Mode not found", false},
      {"1-bit depth", {}, [] { g2b::Set640x480(1); }, "VESA: Mode not found", false},
      {"depth 0", {}, [] { g2b::Set320x200(0); }, "VESA: Mode not found", false},
      {"bad depth without VBE", no_vesa, [] { g2b::Set800x600(4); }, "VESA not supported", true},
      {"no 16-bit 320x200", hidden, [] { g2b::Set320x200(16); }, "VESA: Mode not found", false},
      {"mode list without VBE", no_vesa, [] { g2b::Tarvik::ModeList(0); }, "VESA not supported", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Boot(c.settings);
    TypeKey();
    EXPECT_EQ(ExitStatus(c.call), 1);
    EXPECT_EQ(FirstLine(), c.message);
    EXPECT_EQ(m().vga.display().kind, dospc::DisplayMode::Kind::Text);
    EXPECT_EQ(KeyWaiting(), !c.waits);
  }
  // 320x200 at 8 bits falls back to BIOS mode 13h with one page.
  Boot(hidden);
  g2b::Set320x200(8);
  EXPECT_EQ(m().vga.display().bios_mode, 0x13);
  EXPECT_EQ(g2b::Pages(), 0);
  EXPECT_EQ(g2b::GetBytesPerLine(), 320);
  EXPECT_EQ(g2b::Screen.FontHeight, 8);
  g2b::Tarvik::PSET(319, 199, 4);
  EXPECT_EQ(vram()[63999], 4);
}

TEST_F(G2bModes, IsVESA) {
  Boot();
  EXPECT_EQ(g2b::IsVESA(), -1);
  dospc::Settings no_vesa;
  no_vesa.vesa = false;
  Boot(no_vesa);
  EXPECT_EQ(g2b::IsVESA(), 0);  // even right after a block that held the signature
}

TEST_F(G2bModes, ModeListDescribesUsableModes) {
  Boot();
  EXPECT_EQ(g2b::Tarvik::ModeList(0), "640x400 8 Bits (100h)");
  EXPECT_EQ(g2b::Tarvik::ModeList(1), "640x480 8 Bits (101h)");
  EXPECT_EQ(g2b::Tarvik::ModeList(2), "800x600 4 Bits (102h)");
  int n = int(m().vbe.modes().size());  // every depth of this BIOS counts
  EXPECT_NE(g2b::Tarvik::ModeList(n - 1), "");
  EXPECT_EQ(g2b::Tarvik::ModeList(n), "");
  EXPECT_EQ(g2b::Tarvik::ModeList(-1), "");
}

TEST_F(G2bModes, MaskColorPackedInHiColour) {
  Boot();
  g2b::Set640x480(16);
  g2b::SetMaskColor(0x1F3F1F);
  EXPECT_EQ(g2b::Screen.MaskColor, 0xFFFF);
  g2b::SetMaskColor(-1);
  EXPECT_EQ(g2b::Screen.MaskColor, -1);
  g2b::Set640x480(32);  // a mode set keeps it
  EXPECT_EQ(g2b::Screen.MaskColor, -1);
  g2b::SetMaskColor(0x123456);
  EXPECT_EQ(g2b::Screen.MaskColor, 0x123456);
}

// Setting the mode that is already set makes no BIOS mode set, yet drawing starts again
// from window position 0, where the module believes the window is.
TEST_F(G2bModes, SettingTheCurrentModeAgainPutsTheWindowBack) {
  Boot();
  g2b::Set640x480(8);
  g2b::Tarvik::PSET(0, 400, 5);  // bank 3
  EXPECT_NE(m().vga.window_offset(), 0u);
  g2b::Set640x480(8);
  EXPECT_EQ(m().vga.window_offset(), 0u);
  g2b::Tarvik::PSET(1, 0, 6);
  EXPECT_EQ(vram()[1], 6);
  EXPECT_EQ(vram()[400 * 640], 5);
}

}  // namespace
