// G2a: drawing page, shown page, logical frame buffer, scrolling, page locks.
#include <algorithm>

#include "g2a/form.h"

namespace g2a {
namespace {

int16_t NonNegative(int v) { return int16_t(std::clamp(v, 0, 32767)); }

// The display start follows the scroll offsets unless the shown page is locked.
void MoveDisplayStart() {
  if (G2::Locked(Screen.ViewPageNo)) return;
  dospc::pc().vbe.SetDisplayStart(uint16_t(Screen.ViewOriginX + Screen.ScrollX),
                                  uint16_t(Screen.ViewOriginY + Screen.ScrollY));
}

}  // namespace

int Pages() { return Screen.ImagePages; }
int GetPage() { return Screen.DrawPage; }
void Setpage(int P) { G2::Setpage(P); }
void ViewPage(int P) { G2::ViewPage(P); }

void SetFrameBuffer(int X, int Y) {
  svgacore::ApplyFrameBuffer({Screen.ScreenWidth, Screen.BytesPerLine, Screen.ScreenHeight,
                              Screen.ImagePages, Screen.MinFrameHeight},
                             X, Y);
  // Setpage restores these, so they follow the new geometry (bytes per line included,
  // or the next Setpage would pair the new width with the old line length).
  Screen.SavedWidth = Screen.ScreenWidth;
  Screen.SavedHeight = Screen.ScreenHeight;
  Screen.SavedBytesPerLine = Screen.BytesPerLine;
}

void SetScroll(int Xpos, int Ypos) {
  Screen.ScrollX = NonNegative(Xpos);
  Screen.ScrollY = NonNegative(Ypos);
  MoveDisplayStart();
}

void LockPage(int Page) { Screen.PageLockMask |= 1u << (Page & 31); }
void UnLockPage(int Page) { Screen.PageLockMask &= ~(1u << (Page & 31)); }

namespace Tarvik {

void ScrollLR(int16_t pixels) {
  Screen.ScrollX = NonNegative(Screen.ScrollX + pixels);
  MoveDisplayStart();
}

void ScrollUD(int16_t pixels) {
  Screen.ScrollY = NonNegative(Screen.ScrollY + pixels);
  MoveDisplayStart();
}

}  // namespace Tarvik
}  // namespace g2a
