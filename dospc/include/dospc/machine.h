// The virtual DOS PC: one instance per program, reached through pc().
//
// Machine time (micros) advances by the cost of what the program does (about 1 us per
// port access, a few us per BIOS call) and, when the program only polls its input, jumps
// to the next thing that can change what it sees (a headless front end) or sleeps until
// then (a window). Every poll also delivers the input and frames that are due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dospc/dos.h"
#include "dospc/ems.h"
#include "dospc/frontend.h"
#include "dospc/keyboard.h"
#include "dospc/memory.h"
#include "dospc/mouse.h"
#include "dospc/settings.h"
#include "dospc/types.h"
#include "dospc/video.h"

namespace dospc {

// What a poll reads, so that an idle program is woken only by what it waits for.
enum class Poll : uint8_t { Keyboard = 1, Retrace = 2, Timer = 4, Mouse = 8, Other = 16 };

class Machine {
  Settings settings_;  // first: the devices read it while they are built
  std::vector<std::function<void(Regs&)>> natives_;  // and may install native handlers

 public:
  static constexpr micros kPortAccessUs = 1;
  static constexpr micros kBiosCallUs = 5;
  static constexpr micros kTickUs = 54925;  // 65536 / 1.193182 MHz
  // The script ran out and the program polled for this long: exit status 3.
  static constexpr micros kStarvedUs = 10'000'000;

  explicit Machine(Settings settings);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const Settings& settings() const { return settings_; }
  void set_frontend(FrontEnd* fe) { frontend_ = fe; }
  FrontEnd* frontend() const { return frontend_; }

  // Devices.
  Memory memory;
  Vga vga;
  VideoBios video_bios;
  Vbe vbe;
  Keyboard keyboard;
  MouseDriver mouse;
  Ems ems;
  Xms xms;
  Dos dos;

  // Ports: 3C6h-3C9h DAC, 3DAh input status, 40h timer 0, 60h keyboard, 201h game port.
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);

  // Time.
  micros now() const { return now_; }
  // The cost of an action of the program (port access, BIOS call).
  void spend(micros us) {
    now_ += us;
    if (now_ >= next_due_) [[unlikely]] service();
  }
  // Called by every input poll (port reads above, INT 16h, INT 33h status, the tick
  // count): delivers what is due and detects a program that only waits.
  void poll(Poll kind = Poll::Other);
  // Lets the machine run for `us` without the program doing anything (BIOS waits).
  void wait_for(micros us);
  // Waits until `done()` holds, letting machine time pass as a polling loop would.
  void wait_until(const std::function<bool()>& done, Poll kind = Poll::Other);
  // Note that the program changed something (a port write, a drawing call), so the
  // polls around it are not idle.
  // (A load first: drawing calls this on every call, and a store each time would crowd
  // the stores of the drawing itself.)
  void note_activity() {
    if (idle_polls_ != 0) idle_polls_ = 0;
  }
  // Ticks since midnight at 18.2 Hz (also at 0040:006C).
  uint32_t ticks() const;
  // Front ends call this when they deliver input, which ends an idle streak and
  // restarts the count towards "the script ran out" (exit status 3).
  void note_input() { idle_polls_ = 0; last_input_ = now_; }
  // Ctrl-Break through the default INT 1Bh handler: the program ends at the next poll.
  void request_break() { break_pending_ = true; }
  // Ends a headless run whose wall-clock limit has passed (exit status 4). Polls check
  // it every so often; a wait that polls seldom (an outside program's run) calls it.
  void check_wall_clock();

  // Native code: host functions that stand at real-mode addresses (interrupt vectors,
  // the mouse event handler, the XMS entry point). Calling an address that has no host
  // function does nothing, as a bare IRET would.
  FarPtr install_native(std::function<void(Regs&)> fn);
  void call_far(FarPtr address, Regs& r);
  FarPtr vector(uint8_t n) const { return memory.read_far(uint32_t(n) * 4); }
  void set_vector(uint8_t n, FarPtr p) { memory.write_far(uint32_t(n) * 4, p); }
  // Runs the handler behind interrupt vector `n`.
  void raise(uint8_t n, Regs& r) { call_far(vector(n), r); }

  // Ends the program with `status` (see the exit statuses in the README).
  [[noreturn]] void end_program(int status);
  // Ends the program with a fatal error: back to text mode when a graphics mode is
  // shown, `message` on its own line of the text screen, status 1.
  [[noreturn]] void fatal(const std::string& message);

 private:
  void service();
  void pace_to_wall();
  micros next_machine_event() const;
  void go_idle();
  [[noreturn]] void end_starved();  // status 3: the script ran out
  double wall_s() const;

  FrontEnd* frontend_ = nullptr;
  micros now_ = 0;
  micros next_tick_ = kTickUs;
  micros next_due_ = 0;       // earliest time service() has something to do
  micros last_input_ = 0;     // machine time of the last input the front end delivered
  int idle_polls_ = 0;
  uint8_t idle_kinds_ = 0;    // Poll kinds seen during the current idle streak
  uint32_t polls_since_wall_check_ = 0;
  double wall_start_s_ = 0;
  bool break_pending_ = false;
  micros game_port_fired_ = -1;
};

// The machine of the running program.
// (Inline: the library reaches the machine on every drawing call.)
extern Machine* g_current_machine;
inline Machine& pc() { return *g_current_machine; }
// Installs a machine as the current one (tests make their own); returns the previous.
Machine* set_current_machine(Machine* m);

// The program's data directory: data/ beside the program when there is one (installed),
// else `compiled_in` (the build tree's).
std::string find_data_dir(const std::string& compiled_in);

// Runs a program on a new virtual PC configured from the environment with the front end
// the settings choose, and returns the process exit status. `name` is shown in the
// window title; `data_dir` is where the program's shipped files are. Before the machine
// starts, "--help" prints `help` (its first line is the usage line) and "--version" the
// suite's version, both with status 0; any other argument beginning with "--" that is not
// one of `options` (the program's own) is refused with the usage line and status 2.
struct ProgramInfo {
  std::string name;
  std::string data_dir;
  std::string help = {};
  std::vector<std::string> options = {};
};
int run_program(const ProgramInfo& info, int argc, char** argv,
                const std::function<void(Machine&, const std::vector<std::string>& args)>& body);
// The answers to "--help", "--version" and unknown "--" options that run_program gives,
// for host programs that start no machine: the exit status when one of them ends the run,
// -1 when the program is to go on.
int answer_host_options(const ProgramInfo& info, int argc, char** argv);

// Makes a front end of the given kind (implemented by the front ends); nullptr with a
// message on stderr when it cannot start.
std::unique_ptr<FrontEnd> make_headless_frontend(Machine& m, const std::string& script_path,
                                                 std::string& error);
std::unique_ptr<FrontEnd> make_sdl_frontend(Machine& m, const std::string& title,
                                            std::string& error);

// --- hot paths of drawing, inline ----------------------------------------------------

inline uint8_t* Vga::set_window_offset(uint32_t offset) {
  window_offset_ = offset < memory_size_ ? offset : memory_size_;
  constexpr unsigned first = Memory::chunk_of(uint32_t(kVideoWindowSegment) << 4);
  static_assert(first + kWindowSize / Memory::kChunkSize <= Memory::kChunks);
  uint8_t* const shown = memory_.data() + window_offset_;
  m_.memory.map_chunks<kWindowSize / Memory::kChunkSize>(first, shown);
  return shown;
}

[[gnu::always_inline]] inline uint16_t Vbe::SetWindow(uint8_t window, uint16_t position) {
  m_.spend(Machine::kBiosCallUs);
  if (!present_) return 0x4F05;
  if (window > 1 || position >= window_positions_) return kFailed;
  window_pos_[window] = position;
  if (window == 0) m_.vga.set_window_offset(uint32_t(position) * granularity_);
  return kOk;
}

[[gnu::always_inline]] inline uint8_t* Vbe::SetWindowsAThenB(uint16_t position) {
  m_.spend(2 * Machine::kBiosCallUs);
  if (!present_ || position >= window_positions_) return m_.vga.window();
  window_pos_ = {position, position};
  return m_.vga.set_window_offset(uint32_t(position) * granularity_);
}

}  // namespace dospc
