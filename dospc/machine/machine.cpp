// The machine: ports, time, native handlers and program end (machine.h).
//
// Ports handled here:
//   40h        timer channel 0: the high byte of the count, 255 -> 0 once per tick
//   60h        keyboard controller data (Keyboard)
//   201h       game port: write starts the one-shots, read gives axes and buttons
//   3C6h-3C9h  DAC, 3DAh input status (Vga)
#include "dospc/machine.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "video/rom_data.h"

namespace dospc {
namespace {

// Consecutive polls without any change after which the program counts as waiting.
constexpr int kIdlePolls = 16;
// A realtime machine may run ahead of the wall clock by this much before it sleeps.
constexpr micros kMaxAheadUs = 2000;
// Default handlers: vector targets in the BIOS ROM.
constexpr FarPtr kBiosIret{0xF000, 0xFF53};

}  // namespace

Machine* g_current_machine = nullptr;

Machine* set_current_machine(Machine* m) {
  Machine* old = g_current_machine;
  g_current_machine = m;
  return old;
}

Machine::Machine(Settings settings)
    : settings_(std::move(settings)),
      vga(*this),
      video_bios(*this),
      vbe(*this),
      keyboard(*this),
      mouse(*this),
      ems(*this),
      xms(*this),
      dos(*this) {
  wall_start_s_ = wall_s();
  // Interrupt vectors: everything points at a bare IRET but Ctrl-Break, whose default
  // handler asks DOS to end the program.
  for (int n = 0; n < 256; ++n) {
    if (memory.read_far(uint32_t(n) * 4) == FarPtr{}) set_vector(uint8_t(n), kBiosIret);
  }
  set_vector(0x33, install_native([this](Regs& r) { mouse.Call(r); }));
  set_vector(0x2F, install_native([this](Regs& r) { xms.Int2F(r); }));
  set_vector(0x1B, install_native([this](Regs&) {
    memory.write8(bda::kBreakFlag, 0x80);
    request_break();
  }));
  // ROM 8x8 font: codes 0-127 at F000:FA6E, the upper half right behind it.
  memory.copy_in(kRomFont8x8.linear(), rom::kFont8x8, sizeof rom::kFont8x8);
  video_bios.SetMode(0x03);
}

Machine::~Machine() {
  if (g_current_machine == this) g_current_machine = nullptr;
}

double Machine::wall_s() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- ports ------------------------------------------------------------------------

uint8_t Machine::in(uint16_t port) {
  spend(kPortAccessUs);
  switch (port) {
    case 0x40: {
      poll(Poll::Timer);
      micros into_tick = now_ - (next_tick_ - kTickUs);
      int64_t count = 65535 - into_tick * 65536 / kTickUs;
      if (count < 0) count = 0;
      return uint8_t(count >> 8);
    }
    case 0x60:
      poll(Poll::Keyboard);
      return keyboard.port60();
    case 0x201: {
      poll(Poll::Other);
      if (!settings_.joystick) return 0xFF;
      // Joystick A centred: each axis one-shot runs for about 0.5 ms; no buttons held.
      // Joystick B is absent: its axis bits never drop.
      uint8_t v = 0xFF;
      if (game_port_fired_ >= 0 && now_ - game_port_fired_ >= 500) v &= uint8_t(~0x03);
      return v;
    }
    case 0x3DA:
      poll(Poll::Retrace);
      return vga.in(port);
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9:
      return vga.in(port);
    default:
      return 0xFF;
  }
}

void Machine::out(uint16_t port, uint8_t value) {
  spend(kPortAccessUs);
  note_activity();
  switch (port) {
    case 0x201:
      game_port_fired_ = now_;
      break;
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9:
      vga.out(port, value);
      break;
    default:
      break;
  }
}

// --- time -------------------------------------------------------------------------

uint32_t Machine::ticks() const { return memory.read32(bda::kTicks); }

void Machine::service() {
  if (frontend_ && frontend_->realtime()) pace_to_wall();
  while (now_ >= next_tick_) {
    uint32_t t = memory.read32(bda::kTicks) + 1;
    if (t >= 0x1800B0) {
      t = 0;
      memory.write8(bda::kMidnight, 1);
    }
    memory.write32(bda::kTicks, t);
    next_tick_ += kTickUs;
    Regs r;
    raise(0x1C, r);
  }
  keyboard.run_until(now_);
  if (frontend_ && now_ >= frontend_->next_event(*this)) frontend_->pump(*this);
  next_due_ = std::min({next_tick_, keyboard.next_repeat(),
                        frontend_ ? frontend_->next_event(*this) : kNever});
  if (frontend_ && frontend_->realtime()) next_due_ = std::min(next_due_, now_ + 1000);
}

void Machine::pace_to_wall() {
  micros wall = micros((wall_s() - wall_start_s_) * 1e6);
  if (now_ > wall + kMaxAheadUs) {
    std::this_thread::sleep_for(std::chrono::microseconds(now_ - wall));
  } else if (now_ < wall) {
    now_ = wall;  // the program computed for a while: machine time catches up
  }
}

micros Machine::next_machine_event() const {
  micros t = std::min(next_tick_, keyboard.next_repeat());
  if (frontend_) t = std::min(t, frontend_->next_event(*this));
  if (idle_kinds_ & (uint8_t(Poll::Retrace) | uint8_t(Poll::Other))) {
    t = std::min(t, vga.next_retrace_edge());
  }
  if (idle_kinds_ & uint8_t(Poll::Timer)) {
    t = std::min(t, now_ + 1000);  // the timer count changes continuously
  }
  return t;
}

void Machine::poll(Poll kind) {
  idle_kinds_ |= uint8_t(kind);
  if (break_pending_) {
    break_pending_ = false;
    for (char c : std::string("^C\r\n")) video_bios.Teletype(uint8_t(c));
    end_program(1);
  }
  if (++polls_since_wall_check_ >= 1024) {
    polls_since_wall_check_ = 0;
    check_wall_clock();
  }
  // A program that draws between its input polls (a loop that redraws its screen on
  // every pass) never looks idle; once a script has run out it ends the same way.
  constexpr uint8_t kInputPolls = uint8_t(Poll::Keyboard) | uint8_t(Poll::Mouse);
  if ((uint8_t(kind) & kInputPolls) && now_ >= last_input_ + kStarvedUs && frontend_ &&
      !frontend_->realtime() && !frontend_->input_pending()) {
    end_starved();
  }
  if (++idle_polls_ >= kIdlePolls) go_idle();
}

void Machine::end_starved() {
  std::fprintf(stderr, "dospc: the script ran out and the program waited for input for %d s\n",
               int(kStarvedUs / 1'000'000));
  end_program(3);
}

void Machine::go_idle() {
  idle_polls_ = 0;
  // In a window, machine time first catches up with the wall clock (a long present may
  // have left it behind), so that the sleep ends at the wall time of the next event.
  if (frontend_ && frontend_->realtime()) pace_to_wall();
  micros target = next_machine_event();
  // Only a program that polls the keyboard or the mouse can starve for input; one that
  // watches the clock or the retrace is waiting for time to pass.
  bool waits_for_input = idle_kinds_ & (uint8_t(Poll::Keyboard) | uint8_t(Poll::Mouse));
  bool input_may_come = frontend_ && frontend_->input_pending();
  if (waits_for_input && !input_may_come) {
    micros starved_at = last_input_ + kStarvedUs;
    if (now_ >= starved_at) end_starved();
    target = std::min(target, starved_at);
  }
  if (target == kNever || target <= now_) return;
  if (frontend_ && frontend_->realtime()) {
    frontend_->idle(*this, target);
    pace_to_wall();
  } else {
    now_ = target;
  }
  idle_kinds_ = 0;
  if (now_ >= next_due_) service();
}

void Machine::check_wall_clock() {
  // The limit is for headless program runs; a machine without a front end (tests,
  // fuzzing) and a window are not limited.
  if (!frontend_ || frontend_->realtime()) return;
  if (wall_s() - wall_start_s_ > settings_.timeout_s) {
    std::fprintf(stderr, "dospc: the wall-clock limit of %g s was reached\n", settings_.timeout_s);
    end_program(4);
  }
}

void Machine::wait_for(micros us) {
  micros until = now_ + us;
  wait_until([&] { return now_ >= until; }, Poll::Timer);
}

void Machine::wait_until(const std::function<bool()>& done, Poll kind) {
  while (!done()) {
    spend(1);
    poll(kind);
  }
}

// --- native code and program end ------------------------------------------------

FarPtr Machine::install_native(std::function<void(Regs&)> fn) {
  natives_.push_back(std::move(fn));
  return FarPtr{kNativeSegment, uint16_t(natives_.size() - 1)};
}

void Machine::call_far(FarPtr address, Regs& r) {
  if (address.segment != kNativeSegment || address.offset >= natives_.size()) return;
  natives_[address.offset](r);
}

void Machine::end_program(int status) { throw ProgramExit{status}; }

void Machine::fatal(const std::string& message) {
  if (vga.display().kind != DisplayMode::Kind::Text) video_bios.SetMode(0x03);
  for (char c : message) video_bios.Teletype(uint8_t(c));
  video_bios.Teletype('\r');
  video_bios.Teletype('\n');
  end_program(1);
}

}  // namespace dospc
