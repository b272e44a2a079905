// mousedemo: the library's software mouse pointer following the mouse on an 800x600
// screen of four pages, in any pixel format of the G2b form.
//
//   mousedemo [BITS]      BITS: 8 (default), 15, 16, 24 or 32
//
// Keys: 1-4 show that page (the pointer comes along), A shows the default arrow, S a
// square pointer with a hole, Esc ends. The left button paints a dot under the hot
// spot, the right button a dot one page further on.
#include <algorithm>
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "runtime/keys.h"
#include "tarvik/svga_g2b.h"

namespace mousedemo {
namespace {

namespace T = g2b::Tarvik;
constexpr int kMaxPages = 4;
int PageCount = 1;  // as many as the mode has, up to four

int ParseBits(const std::vector<std::string>& args) {
  if (args.empty()) return 8;
  for (int b : {8, 15, 16, 24, 32})
    if (args[0] == std::to_string(b)) return b;
  dospc::pc().fatal("Usage: mousedemo [8|15|16|24|32]");
}

// A colour of the mode: the palette index at 8 bits, else the components.
int32_t Color(int r, int g, int b, int index) {
  return g2b::GetBitsPerPixel() == 8 ? index : g2b::RGB2Color(r, g, b);
}

// Page p: a background of its own with its number and a frame.
void DrawPages() {
  static const int32_t kBack[kMaxPages] = {0x203040, 0x402020, 0x204020, 0x303030};
  static const int kBackIndex[kMaxPages] = {1, 4, 2, 8};
  for (int p = 0; p < PageCount; ++p) {
    g2b::Setpage(p);
    T::CLS(Color(kBack[p] >> 16, (kBack[p] >> 8) & 255, kBack[p] & 255, kBackIndex[p]));
    T::BOX(10, 10, 789, 589, Color(255, 255, 0, 14));
    const std::string title = "Page " + std::to_string(p + 1) + " of " + std::to_string(PageCount) +
                              ": keys 1-" + std::to_string(PageCount) + " pages, A arrow, S square, Esc ends";
    T::PRINT(20, 20, title, Color(255, 255, 255, 15), -1);
  }
  g2b::Setpage(0);
}

// A square of 16 x 16 white pixels with a transparent (FFh) hole in the middle.
std::string SquarePointer() {
  const unsigned bytes = (unsigned(g2b::GetBitsPerPixel()) + 7) / 8;
  std::string s;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool hole = x >= 4 && x < 12 && y >= 4 && y < 12;
      for (unsigned b = 0; b < bytes; ++b) s += char(hole ? (b == 0 ? 0xFF : 0) : (bytes == 1 ? 15 : 0xFF));
    }
  return s;
}

void Demo(dospc::Machine&, const std::vector<std::string>& args) {
  g2b::Set800x600(ParseBits(args));
  PageCount = std::min(kMaxPages, g2b::Pages() + 1);
  DrawPages();
  T::MouseOn();
  int shown = 0;
  for (;;) {
    T::Updatemouse();
    const int buttons = T::MouseB();
    if (buttons & 3) {
      const int page = buttons & 1 ? shown : (shown + 1) % PageCount;
      g2b::Setpage(page);
      T::MouseOff();
      T::FILLCIRCLE(int16_t(T::MouseX()), int16_t(T::MouseY()), 2, Color(255, 128, 0, 12));
      T::MouseOn();
      g2b::Setpage(0);
    }
    const std::string k = runtime::inkey();
    if (k.empty()) continue;
    if (k[0] == 27) break;
    if (k[0] >= '1' && k[0] < '1' + PageCount) {
      shown = k[0] - '1';
      g2b::ViewPage(shown);
    } else if (k[0] == 'a' || k[0] == 'A') {
      T::ResetMouseShape();
    } else if (k[0] == 's' || k[0] == 'S') {
      T::MouseShape(SquarePointer());
    }
  }
  g2b::ResetScreen();
}

}  // namespace
}  // namespace mousedemo

// What --help prints.
constexpr const char* kHelp =
    "Usage: mousedemo [8|15|16|24|32] [--help] [--version]\n"
    "\n"
    "mousedemo shows the library's software mouse pointer on four pages of an 800x600\n"
    "screen at the given bits per pixel (8 when none is given).\n"
    "Keys: 1 to 4 show that page, A the default arrow, S a square pointer, Esc ends; the\n"
    "left button paints a dot under the pointer, the right button one on the next page.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

int main(int argc, char** argv) {
  return dospc::run_program({"mousedemo", SUITE_DATA_DIR, kHelp}, argc, argv, mousedemo::Demo);
}
