// G2b: drawing procedures in every pixel format, colour values, blending, MMX flag.
#include "g2b/form.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace g2b {

// Converts colours, stores the blend settings that Form hands to the shared code, and forwards
// each drawing call to the kernel WithKernel picks from Screen.BitsPerPixel at that moment. A
// colour value made in one pixel format therefore has to be made again after a change of depth.
int32_t RGB2Color(int R, int G, int B) {
  uint32_t r = uint32_t(R), g = uint32_t(G), b = uint32_t(B);
  if (Screen.BitsPerPixel == 15) {
    r >>= 3, g >>= 3, b >>= 3;
  } else if (Screen.BitsPerPixel == 16) {
    r >>= 3, g >>= 2, b >>= 3;
  }
  // Each component keeps its own byte even at 15 and 16 bits: 255, 128, 64 at 16 bits becomes 31,
  // 32, 8, giving 0x1F2008. Nothing is masked, so components must stay within 0-255.
  return int32_t((r << 16) + (g << 8) + b);
}

void Color2RGB(int32_t C, int16_t& R, int16_t& G, int16_t& B) {
  int r = (C >> 16) & 0xFF, g = (C >> 8) & 0xFF, b = C & 0xFF;
  if (Screen.BitsPerPixel == 15) {
    // The bits dropped by RGB2Color come back as zeros: 255 was stored as 31 and returns as 248.
    r <<= 3, g <<= 3, b <<= 3;
  } else if (Screen.BitsPerPixel == 16) {
    r <<= 3, g <<= 2, b <<= 3;
  }
  R = int16_t(r);
  G = int16_t(g);
  B = int16_t(b);
}

// Only the low byte is kept, so 256 stores 0.
void SetBlendLevel(int L) { Drawing.BlendLevel = uint8_t(L); }

void SetBMapColor(int FColor, int BColor, int OutColor) {
  // One row of 256 entries per FColor: FColor 2 with BColor 3 is entry 515. The masks keep the
  // index within 0-65535.
  Drawing.BlenderMap[size_t(FColor & 0xFF) * 256 + size_t(BColor & 0xFF)] = uint8_t(OutColor);
}

// The flag only chooses 8-byte stores on the original processor; fills here always use
// the widest stores the host has, with the same result.
void SetMMX(int OnOff) { Drawing.UseMMX = int16_t(OnOff); }

// CPUID function 1, EDX bit 23.
int IsMMX() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // The EDX bit is tested only after __get_cpuid reports that function 1 exists.
  if (__get_cpuid(1, &a, &b, &c, &d) && (d & (1u << 23))) return -1;
#endif
  return 0;
}

namespace Tarvik {

void PSET(int16_t X, int16_t Y, int32_t C) {
  WithKernel([&](auto k) { k.PSet(X, Y, uint32_t(C)); });
}

int32_t POINT(int16_t X, int16_t Y) {
  return WithKernel([&](auto k) { return k.Point(X, Y); });
}

void HLINE(int16_t Y, int16_t X1, int16_t X2, int32_t C) {
  WithKernel([&](auto k) { k.HLine(Y, X1, X2, uint32_t(C)); });
}

void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C, int16_t Bitscan) {
  // The casts keep the bit patterns: a Bitscan of -1 arrives as 0xFFFF.
  WithKernel([&](auto k) { k.Line(X, Y, X1, Y1, uint32_t(C), uint16_t(Bitscan)); });
}

void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C) {
  WithKernel([&](auto k) { k.Box(X, Y, X1, Y1, uint32_t(C)); });
}

void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C) {
  WithKernel([&](auto k) { k.FillBox(X, Y, X1, Y1, uint32_t(C)); });
}

void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int32_t C) {
  WithKernel([&](auto k) { k.Circle2(CX, CY, Radius, uint32_t(C)); });
}

void FILLCIRCLE(int16_t CX, int16_t CY, int16_t Radius, int32_t C) {
  WithKernel([&](auto k) { k.FillCircle2(CX, CY, Radius, uint32_t(C)); });
}

void TRIFILL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int32_t C) {
  WithKernel([&](auto k) { k.TriFill(X1, Y1, X2, Y2, X3, Y3, uint32_t(C)); });
}

void CLS(int32_t C) {
  WithKernel([&](auto k) { k.ClearClip(uint32_t(C)); });
}

}  // namespace Tarvik
}  // namespace g2b
