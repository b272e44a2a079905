// First generation: GET and PUT, the two routine-table slots that copy image arrays.
// Both clip to the screen and work in 8 bits per pixel; PUT skips pixels equal to
// MaskColor when it is 0-255; GET always writes the header.
#include "g1/target.h"
#include "tarvik/svga/sprites.h"

namespace g1 {

std::span<uint8_t> ImageBuffer;

namespace {
using Blit = svgacore::Blit<Target, svgacore::P8>;
bool NoMode() { return Screen.ScreenWidth() == 0; }
}  // namespace

// X, Y, X1, Y1 (ordered here first) into ImageBuffer.
void RoutineGET() {
  ParamBlock& p = Screen.Params;
  if (p.X > p.X1) std::swap(p.X, p.X1);
  if (p.Y > p.Y1) std::swap(p.Y, p.Y1);
  Blit::Get(p.X, p.Y, p.X1, p.Y1, ImageBuffer, Screen.ScreenWidth(), Screen.ScreenHeight(), true);
}

// ImageBuffer at (X, Y), MaskColor transparent.
void RoutinePUT() {
  const ParamBlock& p = Screen.Params;
  Blit::Put(p.X, p.Y, ImageBuffer, svgacore::MaskFor(p.MaskColor, 8));
}

int32_t GetArraySize(int Xsize, int Ysize) { return int32_t(svgacore::ArraySize(Xsize, Ysize, 1)); }

namespace Tarvik {

void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array) {
  if (NoMode()) return;
  ParamBlock& p = Screen.Params;
  p.X = X;
  p.Y = Y;
  p.X1 = X1;
  p.Y1 = Y1;
  ImageBuffer = Array;
  if (Routine r = Screen.RoutineTable[kGET]) r();
  ImageBuffer = {};
}

void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array) {
  if (NoMode()) return;
  ParamBlock& p = Screen.Params;
  p.X = X;
  p.Y = Y;
  // The routine only reads the array.
  ImageBuffer = std::span<uint8_t>(const_cast<uint8_t*>(Array.data()), Array.size());
  if (Routine r = Screen.RoutineTable[kPUT]) r();
  ImageBuffer = {};
}

}  // namespace Tarvik
}  // namespace g1
