// First generation: drawing page, shown page, logical frame buffer, scrolling.
#include <algorithm>

#include "dospc/machine.h"
#include "g1/target.h"
#include "tarvik/svga/common.h"

namespace g1 {
namespace {

struct Origin {
  uint16_t x, y;
};

// Page P starts at (0, P x ScreenHeight); in the 320x200 mode at (64 P, 819 P), which
// with 320-byte lines is P x 256 KB.
Origin PageOrigin(int page) {
  if (Screen.Is320x200) return {uint16_t(64 * page), uint16_t(819 * page)};
  return {0, uint16_t(page * Screen.ScreenHeight())};
}

int LimitPage(int page) { return std::clamp(page, 0, int(Screen.ImagePages())); }

int16_t AddScroll(int16_t now, int pixels) {
  return int16_t(std::clamp(int(now) + pixels, 0, 32767));
}

}  // namespace

int Pages() { return Screen.ImagePages(); }

void Setpage(int P) {
  if (Screen.ScreenWidth() == 0) return;
  Origin o = PageOrigin(LimitPage(P));
  Screen.Params.PageOriginX = o.x;
  Screen.Params.PageOriginY = o.y;
}

void ViewPage(int P) {
  if (Screen.ScreenWidth() == 0) return;
  ParamBlock& p = Screen.Params;
  p.ScrollX = p.ScrollY = 0;
  Origin o = PageOrigin(LimitPage(P));
  if (o.y == p.ViewOriginY) return;
  const uint16_t old_x = p.ViewOriginX, old_y = p.ViewOriginY;
  p.ViewOriginX = o.x;
  p.ViewOriginY = o.y;
  auto& m = dospc::pc();
  m.note_activity();
  // A shown pointer is carried in every mode: drawn on the new page before it shows,
  // removed from the old one after the retrace.
  const bool shown = Mouse.CursorVisible;
  if (shown) CursorToNewPage(old_x, old_y);
  if (Screen.Is320x200) {
    svgacore::WaitRetraceEnd();
    m.vbe.SetDisplayStart(p.ViewOriginX, p.ViewOriginY);
  } else {
    m.vbe.SetDisplayStart(p.ViewOriginX, p.ViewOriginY);
    if (shown) svgacore::WaitRetraceEnd();
  }
  if (shown) CursorOffOldPage(old_x, old_y);
}

void SetFrameBuffer(int X, int Y) {
  if (Screen.ScreenWidth() == 0 || Screen.Is320x200) return;
  svgacore::ApplyFrameBuffer({Screen.Mode.XResolution, Screen.Mode.BytesPerScanLine,
                              Screen.Mode.YResolution, Screen.Mode.NumberOfImagePages,
                              Screen.Params.MinFrameHeight},
                             X, Y);
}

namespace Tarvik {

void ScrollLR(int16_t pixels) {
  ParamBlock& p = Screen.Params;
  p.ScrollX = AddScroll(p.ScrollX, pixels);
  dospc::pc().vbe.SetDisplayStart(uint16_t(p.ScrollX), uint16_t(p.ScrollY));
}

void ScrollUD(int16_t pixels) {
  ParamBlock& p = Screen.Params;
  p.ScrollY = AddScroll(p.ScrollY, pixels);
  dospc::pc().vbe.SetDisplayStart(uint16_t(p.ScrollX), uint16_t(p.ScrollY));
}

}  // namespace Tarvik
}  // namespace g1
