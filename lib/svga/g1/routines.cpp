// First generation: the routine table and the drawing procedures that feed it.
//
// The original module places nine small machine-code routines into its data area at
// every mode set. The virtual PC runs no x86 code, so the table here holds nine host
// functions instead; what stays is the contract: the table is refilled at every mode set,
// the routines take no arguments, and everything goes in and out through ParamBlock.
#include <cstdlib>
#include <utility>

#include "g1/target.h"

namespace g1 {

// The PUT and GET slots: image arrays (sprites.cpp).
void RoutinePUT();
void RoutineGET();

namespace {

ParamBlock& PB() { return Screen.Params; }

// Orders X/X1 and Y/Y1 in the parameter block (the routines' first step).
void OrderCorners() {
  ParamBlock& p = PB();
  if (p.X > p.X1) std::swap(p.X, p.X1);
  if (p.Y > p.Y1) std::swap(p.Y, p.Y1);
}

void RoutinePSET() { Kernel::PSet(PB().X, PB().Y, uint16_t(PB().Color)); }

// Count bytes of the colour from the page origin.
void RoutineCLS() {
  if (PB().Count > 0) Kernel::ClearLinear(uint32_t(PB().Count), uint16_t(PB().Color));
}

// Rows Y..Y1, each Count + 1 pixels from X.
void RoutineFILLBOX() {
  OrderCorners();
  const ParamBlock& p = PB();
  Kernel::FillBox(p.X, p.Y, p.X + p.Count, p.Y1, uint16_t(p.Color));
}

void RoutineBOX() {
  OrderCorners();
  const ParamBlock& p = PB();
  Kernel::Box(p.X, p.Y, p.X1, p.Y1, uint16_t(p.Color));
}

void RoutineLINE() {
  const ParamBlock& p = PB();
  Kernel::Line(p.X, p.Y, p.X1, p.Y1, uint16_t(p.Color), p.Style);
}

void RoutineCIRCLE() {
  const ParamBlock& p = PB();
  Kernel::Circle1(p.X, p.Y, p.Radius, uint16_t(p.Color));
}

// Result is left alone for a pixel outside the screen.
void RoutinePOINT() {
  int32_t v = Kernel::Point(PB().X, PB().Y);
  if (v >= 0) PB().Result = int16_t(v);
}

bool NoMode() { return Screen.ScreenWidth() == 0; }
void Call(RoutineSlot slot) {
  if (Routine r = Screen.RoutineTable[slot]) r();
}

}  // namespace

void InitSVGACode() {
  static constexpr Routine kCode[kRoutines] = {RoutinePSET, RoutineCLS,  RoutineFILLBOX,
                                               RoutineBOX,  RoutineLINE, RoutineCIRCLE,
                                               RoutinePUT,  RoutineGET,  RoutinePOINT};
  for (int i = 0; i < kRoutines; ++i) Screen.RoutineTable[i] = kCode[i];
}

namespace Tarvik {

void PSET(int16_t X, int16_t Y, int16_t C) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.X = X;
  p.Y = Y;
  p.Color = C;
  Call(kPSET);
}

int16_t POINT(int16_t X, int16_t Y) {
  if (NoMode()) return -1;
  ParamBlock& p = PB();
  p.X = X;
  p.Y = Y;
  p.Result = -1;  // unset
  Call(kPOINT);
  return p.Result < 0 ? int16_t(-1) : int16_t(p.Result & 0xFF);
}

void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C, int16_t Bitscan) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.X = X;
  p.Y = Y;
  p.X1 = X1;
  p.Y1 = Y1;
  p.Color = C;
  p.Style = uint16_t(Bitscan);
  Call(kLINE);
}

void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.X = X;
  p.Y = Y;
  p.X1 = X1;
  p.Y1 = Y1;
  p.Color = C;
  Call(kBOX);
}

void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.X = X;
  p.Y = Y;
  p.X1 = X1;
  p.Y1 = Y1;
  p.Color = C;
  p.Count = std::abs(int32_t(X) - int32_t(X1));
  Call(kFILLBOX);
}

void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.X = CX;
  p.Y = CY;
  p.Radius = Radius;
  p.Color = C;
  Call(kCIRCLE);
}

void CLS(int16_t C) {
  if (NoMode()) return;
  ParamBlock& p = PB();
  p.Color = C;
  p.Count = int32_t(Screen.ScreenWidth()) * Screen.ScreenHeight();
  Call(kCLS);
}

}  // namespace Tarvik
}  // namespace g1
