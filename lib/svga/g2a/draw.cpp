// G2a: the 8-bit drawing procedures (first-generation circle rule).
#include "g2a/form.h"

namespace g2a::Tarvik {

// Arguments go straight to the kernel; unlike the first generation, no parameter block or routine
// table lies between.
void PSET(int16_t X, int16_t Y, int16_t C) { Kernel::PSet(X, Y, uint16_t(C)); }
// The kernel's value is returned without the first generation's reduction to 8 bits.
int16_t POINT(int16_t X, int16_t Y) { return int16_t(Kernel::Point(X, Y)); }
void HLINE(int16_t Y, int16_t X1, int16_t X2, int16_t C) { Kernel::HLine(Y, X1, X2, uint16_t(C)); }
// The cast keeps the pattern's 16 bits, so a Bitscan of -1 becomes FFFFh, every bit set.
void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C, int16_t Bitscan) {
  Kernel::Line(X, Y, X1, Y1, uint16_t(C), uint16_t(Bitscan));
}
void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C) { Kernel::Box(X, Y, X1, Y1, uint16_t(C)); }
void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C) {
  Kernel::FillBox(X, Y, X1, Y1, uint16_t(C));
}
void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C) { Kernel::Circle1(CX, CY, Radius, uint16_t(C)); }
void FILLCIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C) {
  Kernel::FillCircle1(CX, CY, Radius, uint16_t(C));
}
void TRIFILL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t C) {
  Kernel::TriFill(X1, Y1, X2, Y2, X3, Y3, uint16_t(C));
}
// Only the colour is passed, so the area cleared is decided by the kernel's target, not by the
// caller.
void CLS(int16_t C) { Kernel::ClearClip(uint16_t(C)); }

}  // namespace g2a::Tarvik
