// G2b: drawing page, shown page, viewport.
#include <algorithm>

#include "g2b/form.h"

namespace g2b {

int Pages() { return Screen.ImagePages; }
int GetPage() { return Screen.DrawPage; }
void Setpage(int P) { G2::Setpage(P); }
void ViewPage(int P) { G2::ViewPage(P); }

// Negative values become 0; X above the width becomes the width, Y above the height
// becomes height - 1 (exactly the height stays); then each pair is ordered.
void SetViewPort(int X1, int Y1, int X2, int Y2) {
  const int w = Screen.ScreenWidth, h = Screen.ScreenHeight;
  auto fix_x = [&](int v) { return std::min(std::max(v, 0), w); };
  auto fix_y = [&](int v) {
    v = std::max(v, 0);
    return v > h ? std::max(h - 1, 0) : v;
  };
  X1 = fix_x(X1);
  X2 = fix_x(X2);
  Y1 = fix_y(Y1);
  Y2 = fix_y(Y2);
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  Screen.ViewportX1 = uint16_t(X1);
  Screen.ViewportY1 = uint16_t(Y1);
  Screen.ViewportX2 = uint16_t(X2);
  Screen.ViewportY2 = uint16_t(Y2);
}

}  // namespace g2b
