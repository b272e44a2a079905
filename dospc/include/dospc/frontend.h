// The seam between the virtual PC and the host: a front end supplies input, shows
// frames and decides how machine time relates to wall time.
//
// The machine calls pump() whenever machine time reaches next_event() and at least once
// per frame; it calls idle() when the program only polls input. Front ends read the
// picture with render_frame() (video/render.h) and never touch the machine's devices
// except through their host-side calls (Keyboard::press, MouseDriver::host_move ...).
#pragma once

#include "dospc/types.h"

namespace dospc {

class Machine;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // True when machine time follows the wall clock (a window); false when it is virtual
  // and may jump ahead (headless).
  virtual bool realtime() const = 0;
  // Delivers what is due at machine time `m.now()`: input, frames, screenshots.
  virtual void pump(Machine& m) = 0;
  // Machine time of the next thing this front end has to do, or kNever.
  virtual micros next_event(const Machine& m) const = 0;
  // True while scripted or host input may still come.
  virtual bool input_pending() const { return true; }
  // The program does nothing but poll until `until`: a realtime front end sleeps, waking
  // early for host input. Virtual-time front ends return at once.
  virtual void idle(Machine& m, micros until) {}
  // The program ended; the machine is still intact (for a last frame).
  virtual void program_ended(Machine& m) {}
};

}  // namespace dospc
