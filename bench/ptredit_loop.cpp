// The pointer editor's main loop. Its redraw (Tarvik.Updatemouse, the 256 preview
// pixels and 256 grid squares of 9x9, Tarvik.Updatemouse) against a plain host loop
// that writes the same pixels into a linear 640x480 frame (goal: within 2x), and the
// whole pass with its readouts and tip line beside it.
//
//   RedrawFloor    the redraw's stores in the editor's order (each cell's preview pixel,
//                  then its square), moving the 64 KB window through the virtual BIOS
//                  whenever the next store lies in the other bank, written inline with
//                  no drawing library: what that order costs on the virtual card
//                  before any library work
//
//   IdleInWindow   the real program in a window on a virtual X server (Xvfb), waiting
//                  at its editor screen for 5 s: CPU of one core (goal < 5%), though
//                  every pass of its loop redraws the grid
#include <signal.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "../tests/dospc/sdl_xvfb.h"
#include "dospc/machine.h"
#include "ptredit.h"
#include "support/ratios.h"

namespace {

dospc::Machine& EditorPc() {
  static dospc::Machine* m = [] {
    dospc::Settings s;
    s.data_dir = SUITE_DATA_DIR;
    auto* machine = new dospc::Machine(s);
    dospc::set_current_machine(machine);
    ptredit::svga::Set640x480();
    ptredit::Tarvik::LoadFONT("Tarvik.Fnt");
    ptredit::State.EditorPointer = ptredit::MakeEditorPointer();
    ptredit::StartOver();
    // A painted image, and the pointer over the grid, as while the user edits.
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) ptredit::State.CursorGrid[x][y] = int16_t(x * 16 + y);
    machine->mouse.host_move(100, 100);
    return machine;
  }();
  return *m;
}

void EditorRedraw(benchmark::State& st) {
  EditorPc();
  for (auto _ : st) ptredit::RedrawCells();
}
BENCHMARK(EditorRedraw);

void EditorPass(benchmark::State& st) {
  EditorPc();
  for (auto _ : st) ptredit::MainLoopPass();
}
BENCHMARK(EditorPass);

// The same pixels into a host frame: 256 single pixels and 256 squares of 9 rows of 9.
void PlainRedraw(benchmark::State& st) {
  static std::vector<uint8_t> frame(640 * 480);
  uint8_t* f = frame.data();
  const ptredit::Grid& grid = ptredit::State.CursorGrid;
  for (auto _ : st) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = uint8_t(grid[x][y]);
        f[(21 + y) * 640 + 301 + x] = v;
        for (int r = 0; r < 9; ++r) std::memset(f + (21 + 10 * y + r) * 640 + 21 + 10 * x, v, 9);
      }
    benchmark::DoNotOptimize(f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainRedraw);

void RedrawFloor(benchmark::State& st) {
  dospc::Machine& m = EditorPc();
  const ptredit::Grid& grid = ptredit::State.CursorGrid;
  uint16_t bank = ptredit::svga::Screen.CurrentBank;
  uint8_t* window = m.vga.window();
  for (auto _ : st) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = uint8_t(grid[x][y]);
        uint32_t a = uint32_t(21 + y) * 640 + uint32_t(301 + x);
        if (a >> 16 != bank) window = m.vbe.SetWindowsAThenB(bank = uint16_t(a >> 16));
        window[a & 0xFFFF] = v;
        const uint64_t pattern = v * 0x0101010101010101ull;
        a = uint32_t(21 + 10 * y) * 640 + uint32_t(21 + 10 * x);
        if (a >> 16 == (a + 8 * 640 + 8) >> 16) {  // the square in one bank
          if (a >> 16 != bank) window = m.vbe.SetWindowsAThenB(bank = uint16_t(a >> 16));
          for (uint8_t *p = window + (a & 0xFFFF), *end = p + 9 * 640; p != end; p += 640) {
            std::memcpy(p, &pattern, 8);
            p[8] = v;
          }
          continue;
        }
        for (int r = 0; r < 9; ++r, a += 640) {
          if (a >> 16 != bank) window = m.vbe.SetWindowsAThenB(bank = uint16_t(a >> 16));
          std::memcpy(window + (a & 0xFFFF), &pattern, 8);
          window[(a & 0xFFFF) + 8] = v;
        }
      }
    benchmark::ClobberMemory();
  }
  // The window back where the library believes it is.
  m.vbe.SetWindowsAThenB(ptredit::svga::Screen.CurrentBank);
}
BENCHMARK(RedrawFloor);

double CpuSeconds(pid_t pid) {
  std::string stat = dospc::xtest::read_file("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; in >> field; ++i)  // fields 14 and 15: user and system clock ticks
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

void IdleInWindow(benchmark::State& st) {
  std::string why;
  auto x = dospc::xtest::VirtualDisplay::start(why);
  if (!x) {
    st.SkipWithError(why.c_str());
    return;
  }
  char tmpl[] = "/tmp/ptredit-idle-XXXXXX";
  if (!mkdtemp(tmpl)) {
    st.SkipWithError("no temporary directory");
    return;
  }
  const std::string dir = tmpl;
  for (auto _ : st) {
    dospc::xtest::Child editor;
    std::vector<std::string> env = x->env();
    env.push_back("DOSPC_FRONTEND=sdl");
    if (!editor.start({std::string(SUITE_BIN_DIR) + "/ptredit"}, env, dir + "/out.txt", dir + "/err.txt", dir)) {
      st.SkipWithError("no ptredit");
      return;
    }
    auto found = x->xdotool({"search", "--sync", "--name", "^ptredit$"}, 15);
    std::istringstream ids(found ? *found : "");
    std::string window;
    ids >> window;
    if (window.empty() || !x->xdotool({"windowfocus", "--sync", window}) ||
        !x->xdotool({"mousemove", "--window", window, "100", "100"}) || !x->xdotool({"key", "space"})) {
      st.SkipWithError("the window did not take the key that ends the title");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds(editor.pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = CpuSeconds(editor.pid()) - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.counters["cpu_percent"] = 100 * cpu / wall;
    if (editor.wait(0)) st.SkipWithError("the editor ended early");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(IdleInWindow)->Iterations(1)->Unit(benchmark::kSecond);

bool r1 = benchsupport::ratio("EditorRedraw", "PlainRedraw", "<= 2");
bool r2 = benchsupport::ratio("RedrawFloor", "PlainRedraw");
bool r3 = benchsupport::ratio("EditorRedraw", "RedrawFloor");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
