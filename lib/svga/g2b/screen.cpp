// G2b: colour depth, mode setters, mode list, text-mode reset.
#include <optional>

#include "g2b/form.h"

namespace g2b {

ScreenState Screen;
DrawState Drawing;
svgacore::MouseState Mouse;

namespace {

struct Format {
  int bits, r, g, b;
};

// The wanted format of a setter's B; none for any other B.
std::optional<Format> FormatOf(int bits) {
  switch (bits) {
    case 8: return Format{8, 0, 0, 0};
    case 15: return Format{15, 5, 5, 5};
    case 16: return Format{16, 5, 6, 5};
    case 24: return Format{24, 8, 8, 8};
    case 32: return Format{32, 8, 8, 8};
    default: return std::nullopt;
  }
}

// A B without a format matches no mode, not even one of that many bits that the drawing
// code cannot serve (the 4-bit planar modes).
void SetMode(int x, int y, int bits) {
  const std::optional<Format> f = FormatOf(bits);
  if (!f) {
    G2::RequireVESA();
    G2::NoModeFound();
  }
  SetColorDepth(bits);
  SetVESAMode(x, y, f->bits, f->r, f->g, f->b);
}

void SetModeSmallFont(int x, int y, int bits) {
  SetMode(x, y, bits);
  G2::SelectFont(svgacore::kFont8x8);
}

}  // namespace

void SetColorDepth(int B) {
  struct Depth {
    int bits;
    uint8_t code, bytes, shift;
  };
  // A 3-byte pixel address is x shifted by 1 plus x, hence shift 1 at 24 bits.
  static constexpr Depth kDepths[] = {{8, 0, 1, 0}, {15, 1, 2, 1}, {16, 2, 2, 1}, {32, 3, 4, 2}, {24, 4, 3, 1}};
  for (const Depth& d : kDepths) {
    if (d.bits == B) {
      Screen.DepthCode = d.code;
      Screen.BytesPerPixel = d.bytes;
      Screen.PixelShift = d.shift;
    }
  }
}

int ColorDepth() { return Screen.DepthCode; }
int GetBitsPerPixel() { return Screen.BitsPerPixel; }
int GetBytesPerLine() { return Screen.BytesPerLine; }
int GetScreenWidth() { return Screen.ScreenWidth; }
int GetScreenHeight() { return Screen.ScreenHeight; }

void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits) {
  G2::SetVESAMode(XRes, YRes, Bits, RedBits, GreenBits, BlueBits);
}
void SetModeNumber(int Mode) { G2::SetModeNumber(Mode); }

void Set320x200(int B) { SetModeSmallFont(320, 200, B); }
void Set320x240(int B) { SetModeSmallFont(320, 240, B); }
void Set320x400(int B) { SetModeSmallFont(320, 400, B); }
void Set320x480(int B) { SetMode(320, 480, B); }
void Set400x300(int B) { SetMode(400, 300, B); }
void Set512x384(int B) { SetMode(512, 384, B); }
void Set640x350(int B) { SetMode(640, 350, B); }
void Set640x400(int B) { SetMode(640, 400, B); }
void Set640x480(int B) { SetMode(640, 480, B); }
void Set720x480(int B) { SetMode(720, 480, B); }
void Set720x576(int B) { SetMode(720, 576, B); }
void Set800x600(int B) { SetMode(800, 600, B); }
void Set1024x768(int B) { SetMode(1024, 768, B); }
void Set1152x864(int B) { SetMode(1152, 864, B); }
void Set1280x960(int B) { SetMode(1280, 960, B); }
void Set1280x1024(int B) { SetMode(1280, 1024, B); }
void Set1600x1200(int B) { SetMode(1600, 1200, B); }
void Set1920x1080(int B) { SetMode(1920, 1080, B); }
void Set1920x1200(int B) { SetMode(1920, 1200, B); }
void Set1920x1440(int B) { SetMode(1920, 1440, B); }
void Set2048x1536(int B) { SetMode(2048, 1536, B); }

int IsVESA() { return G2::IsVESA(); }
int32_t VideoMemory() { return int32_t(uint32_t(Screen.Controller.total_memory()) << 16); }

// In 15- and 16-bit modes the component colour is packed, so that it compares with
// stored pixels.
void SetMaskColor(int32_t C) {
  if (C >= 0 && Screen.BitsPerPixel == 15) C = int32_t(svgacore::P15::pack(uint32_t(C)));
  else if (C >= 0 && Screen.BitsPerPixel == 16) C = int32_t(svgacore::P16::pack(uint32_t(C)));
  Screen.MaskColor = C;
}

void ResetScreen() { G2::ResetScreen(); }

namespace Tarvik {
std::string ModeList(int I) { return G2::ModeList(I); }
}  // namespace Tarvik

}  // namespace g2b
