// First generation: one image per EMS handle, copied between the screen and the handle's
// pages through physical page 0 of the page frame. The handle's memory holds a 4-byte
// header, width - 1 and height - 1 each stored high byte first, then the rows.
#include <algorithm>

#include "g1/target.h"
#include "tarvik/svga/ems_copy.h"

namespace g1 {
namespace {

using Pager = svgacore::EmsPager;

bool Frame(uint16_t& segment) {
  return dospc::pc().ems.GetPageFrame(segment) == dospc::Ems::kOk;
}

}  // namespace

namespace Tarvik {

void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle) {
  uint16_t frame = 0;
  if (Screen.ScreenWidth() == 0 || !Frame(frame)) return;
  const int l = std::min(X, X1), r = std::max(X, X1), t = std::min(Y, Y1), b = std::max(Y, Y1);
  const uint16_t w1 = uint16_t(r - l), h1 = uint16_t(b - t);
  const uint8_t header[4] = {uint8_t(w1 >> 8), uint8_t(w1), uint8_t(h1 >> 8), uint8_t(h1)};
  Pager pages(handle, Pager::Via::Window, frame, 0);
  pages.Write(0, header, 4);
  svgacore::EmsGet<Target, svgacore::P8>(pages, 4, w1 + 1, h1 + 1, l, t, r, b, 0, 0, Screen.ScreenWidth(),
                                        Screen.ScreenHeight());
}

void EMSput(int16_t X, int16_t Y, uint16_t handle) {
  uint16_t frame = 0;
  if (Screen.ScreenWidth() == 0 || !Frame(frame)) return;
  Pager pages(handle, Pager::Via::Window, frame, 0);
  uint8_t header[4];
  pages.Read(0, header, 4);
  const int w = ((header[0] << 8) | header[1]) + 1, h = ((header[2] << 8) | header[3]) + 1;
  svgacore::EmsPut<Target, svgacore::P8>(pages, 4, w, h, 0, 0, w - 1, h - 1, X, Y,
                                        svgacore::MaskFor(Screen.Params.MaskColor, 8), false);
}

}  // namespace Tarvik
}  // namespace g1
