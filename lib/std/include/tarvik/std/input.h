// Standard module: input devices. Keys by raw scan code (port 60h), the BIOS keyboard
// buffer and lock bits, Ctrl-Break, the game-port joystick, and the mouse driver through
// the module's own caller routine.
#pragma once

#include <cstdint>
#include <string>

namespace stdmod {

// Module state of the input routines.
struct InputState {
  // The 57-byte caller routine, built by MouseInit from its list of hexadecimal texts;
  // empty before.
  std::string MouseCaller;
};
extern InputState Input;

// The byte the keyboard controller delivered last: a set-1 make code, or make + 128.
int KeyScan();
// Empties the BIOS type-ahead buffer (head := tail).
void ClearKeyBuffer();
// Nr 1 Caps Lock, 2 Num Lock, 3 Scroll Lock; State 1 on, 0 off (see input.cpp).
void LockKeys(int Nr, int State);
// Ctrl-Break runs the user timer-tick handler (INT 1Ch) instead: its vector is copied
// over INT 1Bh's. Never undone by the module.
void DisableBreak();
// Joystick A position and buttons 1 and 2, and button 2 of joystick B (-1 held, 0 not).
void StickStatus(int16_t& JoyX, int16_t& JoyY, int16_t& But1, int16_t& But2, int16_t& But3);

// Builds MouseCaller, resets the driver (function 0) and enables it (function 20h).
void MouseInit();
// The driver with AX, BX, CX, DX; the four registers come back in the same variables.
void MouseDriver(int16_t& AX, int16_t& BX, int16_t& CX, int16_t& DX);
void MouseShow();
void MouseHide();
void MousePut(int16_t X, int16_t Y);
void MouseRange(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
void MouseStatus(int16_t& Lb, int16_t& Rb, int16_t& XMouse, int16_t& YMouse);

}  // namespace stdmod
