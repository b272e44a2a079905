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
  // threshold, 1Ah sensitivity, 1Fh disable, 20h enable. Without a driver no register
  // changes (function 00h thus leaves AX = 0); function 03h still polls the machine.
  void Call(Regs& r);

  // Host side: the pointer moves to (x, y) in pixels of the current mode; a button
  // goes down or up. Both fire the event handler when its mask matches.
  void host_move(int x, int y);
  void host_button(Button b, bool down);

  static constexpr int kButtons = 3;

  int x() const { return x_; }
  int y() const { return y_; }
  uint16_t buttons() const { return buttons_; }
  bool cursor_shown() const { return show_count_ == 0; }
  int min_x() const { return min_x_; }
  int max_x() const { return max_x_; }
  int min_y() const { return min_y_; }
  int max_y() const { return max_y_; }
  uint16_t handler_mask() const { return mask_; }
  FarPtr handler() const { return handler_; }
  bool enabled() const { return enabled_; }
  uint16_t mickey_ratio_x() const { return mickeys_x_; }
  uint16_t mickey_ratio_y() const { return mickeys_y_; }
  uint16_t double_speed_threshold() const { return threshold_; }
  // As function 1Ah set them (BX, CX, DX).
  uint16_t sensitivity_x() const { return sens_x_; }
  uint16_t sensitivity_y() const { return sens_y_; }
  uint16_t sensitivity_threshold() const { return sens_threshold_; }

  // Called when a program moves the pointer itself (function 04h), so that a window
  // front end can move the host pointer along.
  std::function<void(int x, int y)> on_program_move;

 private:
  void reset();
  void fire(uint16_t condition);
  void clamp();
  // Host input reaches the driver only when it is installed and enabled.
  bool takes_host_input() const;

  Machine& m_;
  int x_ = 320, y_ = 100;
  uint16_t buttons_ = 0;
  int show_count_ = -1;  // the driver's cursor is shown while 0 (reset: -1; 01h +1, 02h -1)
  // Motion in eighths of a mickey since the reset (SI/DI of the handler call are the
  // whole mickeys, modulo 2^16).
  int64_t motion_x_8_ = 0, motion_y_8_ = 0;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  uint16_t mask_ = 0;
  FarPtr handler_{};
  uint16_t mickeys_x_ = 8, mickeys_y_ = 16, threshold_ = 64;
  uint16_t sens_x_ = 50, sens_y_ = 50, sens_threshold_ = 50;
  bool enabled_ = true;
};

}  // namespace dospc
