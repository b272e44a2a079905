// The mouse driver, INT 33h by AX:
//   00h  reset: AX = FFFFh, BX = buttons; cursor hidden and centred, range 0..639 x
//        0..199, mickey ratio 8/16, threshold 64, event handler removed
//   01h  show cursor (the show counter goes up to 0)    02h  hide cursor (counter - 1)
//   03h  status: BX = buttons (bit 0 left, 1 right, 2 middle), CX = x, DX = y
//   04h  set position CX, DX (clamped to the range)
//   07h  horizontal range CX..DX                         08h  vertical range CX..DX
//   0Ch  event handler ES:DX with condition mask CX (0 removes it)
//   0Fh  mickeys per 8 pixels, CX horizontal, DX vertical
//   13h  double-speed threshold DX (0: 64)
//   1Ah  sensitivity BX horizontal, CX vertical, DX threshold
//   1Fh  disable the driver (AX = 001Fh)                 20h  enable it again
//
// The host side (host_move, host_button) stands for the mouse hardware interrupt: it
// updates position and buttons and calls the event handler when its mask matches, with
// AX = conditions, BX = buttons, CX = x, DX = y, SI/DI = motion in mickeys.
#include "dospc/mouse.h"

#include <algorithm>

#include "dospc/machine.h"

namespace dospc {

namespace {

constexpr int kDefaultMaxX = 639;
constexpr int kDefaultMaxY = 199;
constexpr uint16_t kDefaultMickeysX = 8;
constexpr uint16_t kDefaultMickeysY = 16;
constexpr uint16_t kDefaultThreshold = 64;

// Range and position registers are signed, as the driver reads them.
int as_signed(uint16_t v) { return int16_t(v); }

}  // namespace

MouseDriver::MouseDriver(Machine& m) : m_(m) { reset(); }

bool MouseDriver::installed() const { return m_.settings().mouse; }

bool MouseDriver::takes_host_input() const { return enabled_ && installed(); }

void MouseDriver::reset() {
  show_count_ = -1;
  min_x_ = 0;
  max_x_ = kDefaultMaxX;
  min_y_ = 0;
  max_y_ = kDefaultMaxY;
  x_ = (min_x_ + max_x_ + 1) / 2;
  y_ = (min_y_ + max_y_ + 1) / 2;
  mask_ = 0;
  handler_ = FarPtr{};
  mickeys_x_ = kDefaultMickeysX;
  mickeys_y_ = kDefaultMickeysY;
  threshold_ = kDefaultThreshold;
  motion_x_8_ = 0;
  motion_y_8_ = 0;
  enabled_ = true;
}

void MouseDriver::clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::Call(Regs& r) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed()) {
    // The vector leads to a bare IRET. A status loop must still let time and input
    // pass, or a program waiting for a click would never be seen to wait.
    if (r.ax == 0x0003) m_.poll(Poll::Mouse);
    return;
  }
  switch (r.ax) {
    case 0x0000:
      reset();
      r.ax = 0xFFFF;
      r.bx = kButtons;
      break;
    case 0x0001:
      if (show_count_ < 0) ++show_count_;
      break;
    case 0x0002:
      --show_count_;
      break;
    case 0x0003:
      m_.poll(Poll::Mouse);
      r.bx = buttons_;
      r.cx = uint16_t(x_);
      r.dx = uint16_t(y_);
      break;
    case 0x0004:
      x_ = as_signed(r.cx);
      y_ = as_signed(r.dx);
      clamp();
      if (on_program_move) on_program_move(x_, y_);
      break;
    case 0x0007:
    case 0x0008: {
      // A reversed pair is taken in order, as the driver does.
      const int a = as_signed(r.cx), b = as_signed(r.dx);
      const int lo = std::min(a, b), hi = std::max(a, b);
      if (r.ax == 0x0007) {
        min_x_ = lo;
        max_x_ = hi;
      } else {
        min_y_ = lo;
        max_y_ = hi;
      }
      clamp();
      break;
    }
    case 0x000C:
      mask_ = r.cx;
      handler_ = FarPtr{r.es, r.dx};
      break;
    case 0x000F:
      // Zero would divide the motion by nothing: such a ratio is ignored.
      if (r.cx != 0) mickeys_x_ = r.cx;
      if (r.dx != 0) mickeys_y_ = r.dx;
      break;
    case 0x0013:
      threshold_ = r.dx != 0 ? r.dx : kDefaultThreshold;
      break;
    case 0x001A:
      sens_x_ = r.bx;
      sens_y_ = r.cx;
      sens_threshold_ = r.dx;
      break;
    case 0x001F:
      enabled_ = false;
      r.ax = 0x001F;
      break;
    case 0x0020:
      enabled_ = true;
      break;
    default:
      break;  // functions this driver does not offer leave the registers alone
  }
}

void MouseDriver::fire(uint16_t condition) {
  const uint16_t matched = condition & mask_;
  if (matched == 0 || handler_ == FarPtr{}) return;
  Regs r;
  r.ax = matched;
  r.bx = buttons_;
  r.cx = uint16_t(x_);
  r.dx = uint16_t(y_);
  r.si = uint16_t(motion_x_8_ / 8);
  r.di = uint16_t(motion_y_8_ / 8);
  m_.call_far(handler_, r);
}

void MouseDriver::host_move(int x, int y) {
  if (!takes_host_input()) return;
  const int old_x = x_, old_y = y_;
  x_ = x;
  y_ = y;
  clamp();
  if (x_ == old_x && y_ == old_y) return;
  // Pixels back to mickeys with the current ratio (mickeys per 8 pixels).
  motion_x_8_ += int64_t(x_ - old_x) * mickeys_x_;
  motion_y_8_ += int64_t(y_ - old_y) * mickeys_y_;
  fire(kMoved);
}

void MouseDriver::host_button(Button b, bool down) {
  if (!takes_host_input() || b < kLeft || b > kMiddle) return;
  const uint16_t bit = uint16_t(1u << b);
  if (((buttons_ & bit) != 0) == down) return;  // no change, no event
  buttons_ = down ? uint16_t(buttons_ | bit) : uint16_t(buttons_ & ~bit);
  static constexpr uint16_t kDown[] = {kLeftDown, kRightDown, kMiddleDown};
  static constexpr uint16_t kUp[] = {kLeftUp, kRightUp, kMiddleUp};
  fire(down ? kDown[b] : kUp[b]);
}

}  // namespace dospc
