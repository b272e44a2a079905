// The builder's widgets on its 640x480x8 screen:
//
//   DialogPollPass       one pass of the paths dialog's polling loop in press mode with
//                        the button up (four text fields, a check box, a button, the
//                        cursor update): every widget returns at once. Beside it, memcpy
//                        of the dialog's 201 x 334 pixels, the least a redraw would cost.
//   ScrollViewRedraw     one redraw of the log viewer's 500 x 350 view from its picture
//                        in EMS (thumb, frame, close button, the EMS put), beside memcpy
//                        of the same 500 x 350 pixels.
//   MainScreenIdle       CPU of the real program waiting on its main screen in the window
//                        (on a virtual X server) for 5 s (goal < 5% of one core).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "../tests/dospc/sdl_xvfb.h"
#include "dospc/machine.h"
#include "support/ratios.h"
#include "tvbuild.h"
#include "widgets.h"

namespace {

namespace T = g2b::Tarvik;

dospc::Machine& Builder640x480() {
  static dospc::Machine* m = [] {
    auto* machine = new dospc::Machine(dospc::Settings{});
    dospc::set_current_machine(machine);
    g2b::Set640x480(8);
    g2b::SetROMFont(1);
    T::CLS(tvbuild::kDesktopColour);
    T::MouseOn();
    return machine;
  }();
  dospc::set_current_machine(m);
  return *m;
}

void DialogPollPass(benchmark::State& st) {
  Builder640x480();
  auto& s = tvbuild::BuilderSettings;
  s.Compiler45Path = "c:\\qb45\\";
  for (auto _ : st) {
    T::Updatemouse();
    s.Compiler45Path = tvbuild::TextField(220, 145, s.Compiler45Path, tvbuild::kPressMode);
    s.Library45Path = tvbuild::TextField(220, 183, s.Library45Path, tvbuild::kPressMode);
    s.Compiler71Path = tvbuild::TextField(220, 265, s.Compiler71Path, tvbuild::kPressMode);
    s.Library71Path = tvbuild::TextField(220, 303, s.Library71Path, tvbuild::kPressMode);
    tvbuild::CheckBox(210, 353, s.CreateLog, "Create logfile", 15, 8, tvbuild::kPressMode);
    benchmark::DoNotOptimize(tvbuild::PushButton(290, 373, "Ok", tvbuild::kPressMode));
  }
}
BENCHMARK(DialogPollPass);

template <size_t W, size_t H>
void MemcpyRect(benchmark::State& st) {
  std::vector<uint8_t> src(640 * 480, 7), dst(640 * 480);
  for (auto _ : st) {
    for (size_t y = 0; y < H; ++y) std::memcpy(&dst[y * 640], &src[y * 640], W);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MemcpyRect<201, 334>)->Name("Memcpy201x334");
BENCHMARK(MemcpyRect<500, 350>)->Name("Memcpy500x350");

void ScrollViewRedraw(benchmark::State& st) {
  Builder640x480();
  // A 60-line log's picture, 501 x 485, text rows in colour 15 on 1.
  static const uint16_t handle = [] {
    const uint16_t h = g2b::AllExpMem(501 * 485);
    g2b::DefineEMSbufferSize(h, 500, 484, 0);
    T::CLS(1);
    g2b::SetROMFont(0);
    for (int16_t y = 0; y < 480; y += 8) T::PRINT(0, y, "LINK : warning L4051: cannot find library", 15, 1);
    g2b::SetROMFont(1);
    g2b::Setpage(0);
    return h;
  }();
  int16_t height = 480, offset = 0, thumb = 0;
  for (auto _ : st) {
    int16_t first = 1;  // the first call of a viewer draws everything
    benchmark::DoNotOptimize(tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb));
  }
}
BENCHMARK(ScrollViewRedraw);

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i)  // fields 14 and 15: user and system ticks
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

std::string BinDir() {
  char path[4096] = {};
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe(path, n > 0 ? size_t(n) : 0);
  return exe.substr(0, exe.rfind('/'));
}

void MainScreenIdle(benchmark::State& st) {
  std::string why;
  auto display = dospc::xtest::VirtualDisplay::start(why);
  if (!display) {
    st.SkipWithError(("no virtual X server: " + why).c_str());
    return;
  }
  char folder[] = "/tmp/tvbuild-idle-XXXXXX";
  if (!mkdtemp(folder)) {
    st.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : st) {
    dospc::xtest::Child program;
    if (!program.start({BinDir() + "/tvbuild"}, {"DISPLAY=" + display->display(), "DOSPC_FRONTEND=sdl"},
                       "/dev/null", "/dev/null", folder)) {
      st.SkipWithError("tvbuild did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // start-up and the first frames
    const double cpu0 = ProcessCpuSeconds(program.pid());
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = ProcessCpuSeconds(program.pid()) - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.counters["cpu_percent"] = 100 * cpu / wall;
    program.kill_now();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(MainScreenIdle)->Iterations(1)->Unit(benchmark::kSecond);

bool r1 = benchsupport::ratio("DialogPollPass", "Memcpy201x334", "< 0.1");
bool r2 = benchsupport::ratio("ScrollViewRedraw", "Memcpy500x350", "< 4");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
