// G2a: depth codes, mode setters, the EMS window choice, mode list, text-mode reset.
#include <algorithm>
#include <vector>

#include "g2a/form.h"

namespace g2a {

ScreenState Screen;
svgacore::MouseState Mouse;

namespace {

// The format that the chosen depth code asks for.
void SetMode(int x, int y) {
  switch (Screen.DepthCode) {
    case 1: return SetVESAMode(x, y, 15, 5, 5, 5);
    case 2: return SetVESAMode(x, y, 16, 5, 6, 5);
    case 3: return SetVESAMode(x, y, 32, 8, 8, 8);
    default: return SetVESAMode(x, y, 8, 0, 0, 0);
  }
}

void SetModeSmallFont(int x, int y) {
  SetMode(x, y);
  G2::SelectFont(svgacore::kFont8x8);
}

}  // namespace

void SetColorDepth(int B) { Screen.DepthCode = (B >= 1 && B <= 3) ? uint8_t(B) : 0; }

void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits) {
  G2::SetVESAMode(XRes, YRes, Bits, RedBits, GreenBits, BlueBits);
}
void SetModeNumber(int Mode) { G2::SetModeNumber(Mode); }

void Set320x200() { SetModeSmallFont(320, 200); }
void Set320x240() { SetModeSmallFont(320, 240); }
void Set320x400() { SetModeSmallFont(320, 400); }
void Set320x480() { SetMode(320, 480); }
void Set400x300() { SetMode(400, 300); }
void Set512x384() { SetMode(512, 384); }
void Set640x350() { SetMode(640, 350); }
void Set640x400() { SetMode(640, 400); }
void Set640x480() { SetMode(640, 480); }
void Set800x600() { SetMode(800, 600); }
void Set1024x768() { SetMode(1024, 768); }
void Set1152x864() { SetMode(1152, 864); }
void Set1280x1024() { SetMode(1280, 1024); }
void Set1600x1200() { SetMode(1600, 1200); }

// The first mappable physical page above A000h that is not one of the four pages of the
// standard page frame; the frame's first page when there is none.
void ChooseEmsWindow() {
  auto& m = dospc::pc();
  if (!m.ems.installed()) return;
  uint16_t frame = 0;
  if (m.ems.GetPageFrame(frame) != dospc::Ems::kOk) return;
  uint16_t count = 0;
  m.ems.GetMappableCount(count);
  std::vector<uint8_t> table(4 * std::max<size_t>(65, count));
  uint16_t entries = 0;
  if (m.ems.GetMappableArray(table.data(), entries) != dospc::Ems::kOk) entries = 0;
  entries = std::min<uint16_t>(entries, uint16_t(table.size() / 4));
  auto word = [&](size_t at) { return uint16_t(table[at] | (table[at + 1] << 8)); };
  for (size_t i = 0; i < entries; ++i) {
    uint16_t segment = word(4 * i), page = word(4 * i + 2);
    bool in_frame = segment == frame || segment == frame + 0x400 || segment == frame + 0x800 ||
                    segment == frame + 0xC00;
    if (segment > 0xA000 && !in_frame) {
      Screen.EmsWindowSegment = segment;
      Screen.EmsWindowPage = page;
      return;
    }
  }
  Screen.EmsWindowSegment = frame;
  Screen.EmsWindowPage = 0;
}

int IsVESA() { return G2::IsVESA(); }
int32_t VideoMemory() { return int32_t(uint32_t(Screen.Controller.total_memory()) << 16); }
void SetMaskColor(int16_t C) { Screen.MaskColor = C; }
void ResetScreen() { G2::ResetScreen(); }

namespace Tarvik {
std::string ModeList(int I) { return G2::ModeList(I); }
}  // namespace Tarvik

}  // namespace g2a
