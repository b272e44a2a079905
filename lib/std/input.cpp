// Standard module: input devices.
//
//   KeyScan         port 60h             ClearKeyBuffer  0040:001A := 0040:001C (low byte)
//   LockKeys        0040:0017 bits       DisableBreak    0000:006C := 0000:0070 (4 bytes)
//   StickStatus     game port 201h       Mouse*          INT 33h through MouseDriver
#include "tarvik/std/input.h"

#include <cstdlib>

#include "dospc/machine.h"

namespace stdmod {

InputState Input;

int KeyScan() { return dospc::pc().in(0x60); }

// One byte store: the BIOS keyboard handler never sees half an update.
void ClearKeyBuffer() {
  auto& mem = dospc::pc().memory;
  mem.write8(dospc::bda::kKbdHead, mem.read8(dospc::bda::kKbdTail));
}

// Caps Lock and Scroll Lock: State 1 sets the bit, anything else clears it. Num Lock:
// 1 sets it, 0 clears it, anything else leaves it. Only the chosen bit changes.
void LockKeys(int Nr, int State) {
  auto& mem = dospc::pc().memory;
  uint8_t shift = mem.read8(dospc::bda::kShiftState);
  switch (Nr) {
    case 1:
      shift = State == 1 ? (shift | 0x40) : (shift & ~0x40);
      break;
    case 2:
      if (State == 1) shift |= 0x20;
      else if (State == 0) shift &= ~0x20;
      break;
    case 3:
      shift = State == 1 ? (shift | 0x10) : (shift & ~0x10);
      break;
    default:
      return;
  }
  mem.write8(dospc::bda::kShiftState, shift);
}

void DisableBreak() {
  auto& mem = dospc::pc().memory;
  mem.write32(0x1B * 4, mem.read32(0x1C * 4));
}

namespace {

// Fires the game port's one-shots and counts the reads until the axis bit drops: one
// count per port access, about a microsecond each. The loop is busy measuring, not
// waiting for input, so it tells the machine so (which keeps machine time from jumping
// ahead under it). A bit that never drops (no joystick) stops the count at the limit
// and reads as 0.
int MeasureAxis(uint8_t bit) {
  constexpr int kLimit = 4000;
  auto& m = dospc::pc();
  m.out(0x201, 0);
  for (int count = 0; count < kLimit; ++count) {
    m.note_activity();
    if (!(m.in(0x201) & bit)) return count;
  }
  return 0;
}

// The buttons read 0 while held.
int16_t Held(uint8_t port, uint8_t bit) { return (port & bit) ? 0 : -1; }

}  // namespace

void StickStatus(int16_t& JoyX, int16_t& JoyY, int16_t& But1, int16_t& But2, int16_t& But3) {
  JoyX = int16_t(MeasureAxis(0x01));
  JoyY = int16_t(MeasureAxis(0x02));
  uint8_t port = dospc::pc().in(0x201);
  But1 = Held(port, 0x10);  // joystick A, button 1
  But2 = Held(port, 0x20);  // joystick A, button 2
  But3 = Held(port, 0x80);  // joystick B, button 2
}

// The caller routine: push bp; mov bp,sp; loads AX, BX, CX, DX from the four near
// addresses on the stack; push ds; pop es; int 33h; stores the four registers back; pop
// bp; retf 8.
static const char* const kMouseCallerHex[57] = {
    "55", "89", "E5", "8B", "5E", "0C", "8B", "07", "50", "8B", "5E", "0A", "8B", "07", "50",
    "8B", "5E", "08", "8B", "0F", "8B", "5E", "06", "8B", "17", "5B", "58", "1E", "07", "CD",
    "33", "53", "8B", "5E", "0C", "89", "07", "58", "8B", "5E", "0A", "89", "07", "8B", "5E",
    "08", "89", "0F", "8B", "5E", "06", "89", "17", "5D", "CA", "08", "00"};

void MouseInit() {
  Input.MouseCaller.clear();
  for (const char* hex : kMouseCallerHex) Input.MouseCaller.push_back(char(std::strtol(hex, nullptr, 16)));
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseDriver(ax, bx, cx, dx);  // reset
  ax = 32, bx = 0, cx = 0, dx = 0;
  MouseDriver(ax, bx, cx, dx);  // enable
}

// The virtual PC runs no x86 code, so this does what running MouseCaller does: the four
// registers from the variables, INT 33h, the four registers back. Before MouseInit the
// routine does not exist, and nothing is called.
void MouseDriver(int16_t& AX, int16_t& BX, int16_t& CX, int16_t& DX) {
  if (Input.MouseCaller.empty()) return;
  dospc::Regs r;
  r.ax = uint16_t(AX);
  r.bx = uint16_t(BX);
  r.cx = uint16_t(CX);
  r.dx = uint16_t(DX);
  dospc::pc().mouse.Call(r);
  AX = int16_t(r.ax);
  BX = int16_t(r.bx);
  CX = int16_t(r.cx);
  DX = int16_t(r.dx);
}

namespace {
void Call(int16_t ax, int16_t cx = 0, int16_t dx = 0) {
  int16_t bx = 0;
  MouseDriver(ax, bx, cx, dx);
}
}  // namespace

void MouseShow() { Call(1); }
void MouseHide() { Call(2); }
void MousePut(int16_t X, int16_t Y) { Call(4, X, Y); }

void MouseRange(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  Call(7, X1, X2);
  Call(8, Y1, Y2);
}

void MouseStatus(int16_t& Lb, int16_t& Rb, int16_t& XMouse, int16_t& YMouse) {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseDriver(ax, bx, cx, dx);
  Lb = (bx & 1) ? -1 : 0;
  Rb = (bx & 2) ? -1 : 0;
  XMouse = cx;
  YMouse = dx;
}

}  // namespace stdmod
