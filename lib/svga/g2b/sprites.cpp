// G2b: GET and PUT of image arrays in every pixel format. GET clips to the screen (not
// the viewport) and does nothing for a rectangle wholly left of or above it; PUT clips to
// the viewport, skips pixels equal to MaskColor, and blends as the pixel store does.
#include "g2b/form.h"
#include "tarvik/svga/sprites.h"

namespace g2b {

int32_t GetArraySize(int Xsize, int Ysize) {
  return int32_t(svgacore::ArraySize(Xsize, Ysize, Screen.BytesPerPixel));
}

namespace Tarvik {

void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array) {
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    svgacore::Blit<Target, decltype(px)>::Get(X, Y, X1, Y1, Array, Screen.ScreenWidth, Screen.ScreenHeight, false);
  });
}

void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array) {
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    using Px = decltype(px);
    svgacore::Blit<Target, Px>::Put(X, Y, Array, svgacore::MaskFor(Screen.MaskColor, Px::kBits));
  });
}

}  // namespace Tarvik
}  // namespace g2b
