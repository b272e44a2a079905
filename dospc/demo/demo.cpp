// dospc-demo: sets a 640x480 256-colour VESA mode through the BIOS functions, draws
// through the bank window, waits for a key and tells which one it was.
#include <cstdio>
#include <cstring>
#include <string>

#include "dospc/machine.h"

namespace {

using namespace dospc;

// Finds the VESA mode number of a resolution at 8 bits, or 0.
uint16_t find_mode(Machine& m, uint16_t width, uint16_t height) {
  uint8_t info[256];
  if (m.vbe.ReturnControllerInfo(info) != Vbe::kOk || std::memcmp(info, "VESA", 4) != 0) return 0;
  FarPtr list{uint16_t(info[0x10] | (info[0x11] << 8)), uint16_t(info[0x0E] | (info[0x0F] << 8))};
  for (uint32_t at = list.linear();; at += 2) {
    uint16_t mode = m.memory.read16(at);
    if (mode == 0xFFFF) return 0;
    uint8_t mi[256];
    if (m.vbe.ReturnModeInfo(mode, mi) != Vbe::kOk) continue;
    uint16_t w = uint16_t(mi[0x12] | (mi[0x13] << 8)), h = uint16_t(mi[0x14] | (mi[0x15] << 8));
    if (w == width && h == height && mi[0x19] == 8) return mode;
  }
}

void say(Machine& m, const std::string& text) {
  for (char c : text) m.video_bios.Teletype(uint8_t(c));
}

// Pixel writer through the 64 KB window: switches banks only when needed.
class Screen {
 public:
  Screen(Machine& m, uint32_t pitch, uint32_t granularity)
      : m_(m), pitch_(pitch), granularity_(granularity) {}
  void hline(int x, int y, int width, uint8_t colour) {
    uint32_t at = uint32_t(y) * pitch_ + uint32_t(x);
    while (width > 0) {
      uint16_t bank = uint16_t(at / granularity_);
      if (bank != bank_) {
        m_.vbe.SetWindow(0, bank);
        bank_ = bank;
      }
      uint32_t offset = at - uint32_t(bank) * granularity_;
      int n = int(std::min<uint32_t>(uint32_t(width), Vga::kWindowSize - offset));
      std::memset(m_.vga.window() + offset, colour, size_t(n));
      at += uint32_t(n);
      width -= n;
    }
  }

 private:
  Machine& m_;
  uint32_t pitch_, granularity_;
  uint16_t bank_ = 0;
};

void demo(Machine& m) {
  say(m, "dospc demonstration: setting 640x480 in 256 colours...\r\n");
  uint16_t mode = find_mode(m, 640, 480);
  if (mode == 0) m.fatal("No 640x480 256-colour VESA mode on this machine.");
  uint8_t mi[256];
  m.vbe.ReturnModeInfo(mode, mi);
  m.vbe.SetMode(mode);
  Screen screen(m, uint32_t(mi[0x10] | (mi[0x11] << 8)), uint32_t(mi[0x04] | (mi[0x05] << 8)) * 1024);
  // Sixteen bands of the default palette's colours, a white frame and a box per colour.
  for (int y = 0; y < 480; ++y) screen.hline(0, y, 640, uint8_t(y / 30));
  for (int c = 0; c < 256; ++c) {
    int x = 64 + (c % 32) * 16, y = 176 + (c / 32) * 16;
    for (int row = 0; row < 14; ++row) screen.hline(x, y + row, 14, uint8_t(c));
  }
  screen.hline(0, 0, 640, 15);
  screen.hline(0, 479, 640, 15);
  for (int y = 0; y < 480; ++y) {
    screen.hline(0, y, 1, 15);
    screen.hline(639, y, 1, 15);
  }
  uint16_t key = m.keyboard.ReadKey();
  m.video_bios.SetMode(0x03);
  char line[80];
  std::snprintf(line, sizeof line, "Key pressed: scan code %02Xh, character %02Xh.\r\n", key >> 8,
                key & 0xFF);
  say(m, line);
}

}  // namespace

// What --help prints.
constexpr const char* kHelp =
    "Usage: dospc-demo [--help] [--version]\n"
    "\n"
    "dospc-demo is a small program of the virtual PC's own: it sets a 640x480 256-colour\n"
    "VESA mode, draws through the bank window, waits for a key and tells which one it was.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

int main(int argc, char** argv) {
  return dospc::run_program({"dospc-demo", SUITE_DATA_DIR, kHelp}, argc, argv,
                            [](dospc::Machine& m, const std::vector<std::string>&) { demo(m); });
}
