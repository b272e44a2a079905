// The mouse driver (INT 33h): position in virtual pixels kept inside its range,
// buttons, the user event handler (function 0Ch), and the host pointer that moves it.
#pragma once

#include <cstdint>
#include <functional>

#include "dospc/types.h"

namespace dospc {

class Machine;

class MouseDriver {
 public:
  enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };
  // Event-handler condition bits (function 0Ch mask and AX of the call).
  enum : uint16_t {
    kMoved = 0x01, kLeftDown = 0x02, kLeftUp = 0x04, kRightDown = 0x08, kRightUp = 0x10,
    kMiddleDown = 0x20, kMiddleUp = 0x40
  };

  explicit MouseDriver(Machine& m);

  bool installed() const;

  // INT 33h by AX: 00h reset, 01h show, 02h hide, 03h status, 04h position, 07h/08h
  // range, 0Ch event handler (ES:DX, mask CX), 0Fh mickey ratio, 13h double-speed
  // threshold, 1Ah sensitivity, 20h enable. Without a driver nothing changes.
  void Call(Regs& r);

  // Host side: the pointer moves to (x, y) in pixels of the current mode; a button
  // goes down or up. Both fire the event handler when its mask matches.
  void host_move(int x, int y);
  void host_button(Button b, bool down);

  int x() const { return x_; }
  int y() const { return y_; }
  uint16_t buttons() const { return buttons_; }
  bool cursor_shown() const { return show_count_ > 0; }
  int min_x() const { return min_x_; }
  int max_x() const { return max_x_; }
  int min_y() const { return min_y_; }
  int max_y() const { return max_y_; }
  uint16_t handler_mask() const { return mask_; }

  // Called when a program moves the pointer itself (function 04h), so that a window
  // front end can move the host pointer along.
  std::function<void(int x, int y)> on_program_move;

 private:
  void reset();
  void fire(uint16_t condition);
  void clamp();

  Machine& m_;
  int x_ = 0, y_ = 0;
  uint16_t buttons_ = 0;
  int show_count_ = 0;  // the driver's cursor is shown while > 0 (starts at -1 after reset)
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  uint16_t mask_ = 0;
  FarPtr handler_{};
  uint16_t mickeys_x_ = 8, mickeys_y_ = 16, threshold_ = 64;
  uint16_t sens_x_ = 50, sens_y_ = 50, sens_threshold_ = 50;
  bool enabled_ = true;
};

}  // namespace dospc
