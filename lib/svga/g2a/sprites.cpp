// G2a: GET and PUT of image arrays (8 bits per pixel, clipped to the screen or the EMS
// buffer that is the drawing target; PUT skips pixels equal to MaskColor when it is
// 0-255; GET always writes the header).
#include "g2a/form.h"
#include "tarvik/svga/sprites.h"

namespace g2a {

namespace {
using Blit = svgacore::Blit<Target, svgacore::P8>;
}

int32_t GetArraySize(int Xsize, int Ysize) { return int32_t(svgacore::ArraySize(Xsize, Ysize, 1)); }

namespace Tarvik {

void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array) {
  Blit::Get(X, Y, X1, Y1, Array, Screen.ScreenWidth, Screen.ScreenHeight, true);
}

void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array) {
  Blit::Put(X, Y, Array, svgacore::MaskFor(Screen.MaskColor, 8));
}

}  // namespace Tarvik
}  // namespace g2a
