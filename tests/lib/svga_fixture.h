// A virtual PC for the library's unit tests, with helpers to read video memory, the text
// screen and the exit status of a fatal error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "dospc/machine.h"

namespace libtest {

using Points = std::set<std::pair<int, int>>;

class MachineTest : public ::testing::Test {
 protected:
  ~MachineTest() override { dospc::set_current_machine(nullptr); }

  // A new machine with `s` (the default machine when omitted).
  dospc::Machine& Boot(dospc::Settings s = {}) {
    dospc::set_current_machine(nullptr);
    machine_ = std::make_unique<dospc::Machine>(std::move(s));
    dospc::set_current_machine(machine_.get());
    return *machine_;
  }
  dospc::Machine& m() { return *machine_; }

  uint8_t* vram() { return machine_->vga.memory(); }

  // Points whose byte at linear address origin + y * pitch + x holds `color`, over w x h.
  Points Find8(uint32_t origin, uint32_t pitch, int w, int h, uint8_t color) {
    Points p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (vram()[origin + uint32_t(y) * pitch + uint32_t(x)] == color) p.insert({x, y});
    return p;
  }

  // Runs f, which must end the program; returns the exit status (-1 when it returned).
  static int ExitStatus(const std::function<void()>& f) {
    try {
      f();
    } catch (const dospc::ProgramExit& e) {
      return e.status;
    }
    return -1;
  }

  std::string TextScreen() { return machine_->video_bios.text_screen_utf8(); }

  // Puts one key into the BIOS buffer (press and release of Space).
  void TypeKey() {
    auto key = dospc::key_by_name("SPACE");
    machine_->keyboard.press(*key);
    machine_->keyboard.release(*key);
  }
  bool KeyWaiting() { return machine_->keyboard.PeekKey().has_value(); }

  // Every pixel of a rectangle.
  static Points Rect(int l, int t, int r, int b) {
    Points p;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) p.insert({x, y});
    return p;
  }

 private:
  std::unique_ptr<dospc::Machine> machine_;
};

// The circle points of the first-generation rule, straight from its four passes.
inline Points OldRuleCircle(int cx, int cy, int r) {
  Points p;
  if (r < 0) return p;
  for (int pass = 0; pass < 4; ++pass) {
    int x = 0, y = r, d = 3 - 2 * r;
    do {
      switch (pass) {
        case 0: p.insert({cx - x, cy - y}), p.insert({cx + x, cy - y}); break;
        case 1: p.insert({cx - y, cy - x}), p.insert({cx + y, cy - x}); break;
        case 2: p.insert({cx + y, cy + x}), p.insert({cx - y, cy + x}); break;
        case 3: p.insert({cx + x, cy + y}), p.insert({cx - x, cy + y}); break;
      }
      ++x;
      if (d <= 0) {
        d += 4 * x;
      } else {
        d += 4 * (x - y) + 10;
        --y;
      }
    } while (x <= y);
  }
  return p;
}

}  // namespace libtest
