// The window front end's figures, on a virtual X server (Xvfb) started for the run, or on
// the desktop of $DISPLAY when there is no Xvfb or DOSPC_BENCH_DESKTOP=1 asks for it (the
// key benchmarks then type into the focused window, so they run there only when asked):
//
//   ShowFrame800x600x8/<way>       a changed 800x600 8-bit frame: render, compare with the
//                                  last, palette lookup, upload, present; auto (the
//                                  window's own choice), gpu (SDL's accelerated renderer),
//                                  software (the window surface); goal < 4 ms, and
//                                  at most 1.5x the plain work below
//   PlainSurface800x600x8          that plain work: the 8-bit frame looked up into 32 bits
//                                  in an SDL window surface and put on the X server
//   ShowFrame800x600x8_Unchanged   a frame time at which nothing changed (render, compare)
//   KeyToFrame                     a key press sent through XTEST until the present of the
//                                  frame that shows the program's reaction (goal <= 2 frames)
//   WaitForKey10s/<how>            CPU of a program that waits 10 s for a key, by INT 16h
//                                  AH=00h or by polling port 60h (goal < 5% of one core)
//   Fade64Steps                    CPU of a palette fade paced by the retrace bit, measured
//                                  as the waits are (goal < 20% of one core)
//   WindowProgram/<program>/<way>  resident memory and threads of a program with its window
//                                  open, started as a user starts it (goal < 40 MB, <= 4
//                                  threads)
#include <sys/resource.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "../tests/dospc/sdl_xvfb.h"
#include "dospc/machine.h"
#include "frontend/sdl_frontend.h"
#include "support/ratios.h"

namespace {

using namespace dospc;
using Clock = std::chrono::steady_clock;
constexpr int kW = 800, kH = 600;
constexpr unsigned long kKeysymA = 0x61;

std::unique_ptr<xtest::VirtualDisplay> g_xvfb;  // when this run started its own server
std::string g_display;
bool g_may_type = false;  // real key events may be sent to g_display

double now_s() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double cpu_s() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of the X server we started (0 for someone else's server).
double xserver_cpu_s() {
  if (!g_xvfb) return 0;
  std::string stat = xtest::read_file("/proc/" + std::to_string(g_xvfb->server_pid()) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; in >> field; ++i) {  // fields 14 and 15: user and system clock ticks
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) {
      stime = std::atof(field.c_str());
      break;
    }
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The 800x600 8-bit test picture: a pattern of every colour.
uint8_t PatternPixel(uint32_t i) { return uint8_t(i * 7 + i / kW); }

Settings WithRender(Settings::RenderKind render) {
  Settings s;
  s.render = render;
  return s;
}

// A machine in 800x600x8 in a window, the picture the pattern.
struct WindowPc {
  explicit WindowPc(Settings::RenderKind render = Settings::RenderKind::Auto) : m(WithRender(render)) {
    set_current_machine(&m);
    window = SdlWindow::open(m, "dospc-bench", error);
    if (!window) return;
    m.set_frontend(window.get());
    m.vbe.SetMode(0x103);
    for (uint32_t i = 0; i < kW * kH; ++i) m.vga.memory()[i] = PatternPixel(i);
    window->show_frame(m);
    // The keyboard goes to this window: the pointer over it and the input focus.
    std::string id = std::to_string(window->x11_window());
    std::vector<std::string> env = {"DISPLAY=" + g_display};
    xtest::run_tool({"xdotool", "mousemove", "--window", id, "400", "300"}, env);
    xtest::run_tool({"xdotool", "windowfocus", id}, env);
    settle(0.2);
  }
  ~WindowPc() {
    m.set_frontend(nullptr);
    window.reset();
    set_current_machine(nullptr);
  }
  // Lets the machine run for a while, as a program polling its keyboard.
  void settle(double s) {
    double until = now_s() + s;
    while (now_s() < until) m.in(0x60);
  }
  bool usable(benchmark::State& st) {
    if (window) return true;
    st.SkipWithError(("no window: " + error).c_str());
    return false;
  }

  Machine m;
  std::string error;
  std::unique_ptr<SdlWindow> window;
};

void Memcpy800x600x32(benchmark::State& st) {
  std::vector<uint32_t> a(kW * kH, 0x123456), b(kW * kH);
  for (auto _ : st) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH * 4);
}
// The figures that ratio lines compare are medians of repetitions: other work on the
// machine (the X server's among it) moves single runs by tens of percent.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(Memcpy800x600x32)->Apply(Repeated);

void ShowFrame800x600x8(benchmark::State& st, Settings::RenderKind render) {
  WindowPc pc(render);
  if (!pc.usable(st)) return;
  uint32_t at = 0;
  const uint64_t presented = pc.window->stats().frames_presented;
  for (auto _ : st) {
    at = (at + 7919) % (kW * kH);  // one pixel changes: the whole frame goes up again
    pc.m.vga.memory()[at] ^= 0x55;
    pc.window->show_frame(pc.m);
  }
  st.SetLabel(pc.window->stats().renderer);
  st.counters["presented_per_call"] =
      double(pc.window->stats().frames_presented - presented) / double(st.iterations());
}
BENCHMARK_CAPTURE(ShowFrame800x600x8, auto, Settings::RenderKind::Auto)->Apply(Repeated);
BENCHMARK_CAPTURE(ShowFrame800x600x8, gpu, Settings::RenderKind::Gpu)->Apply(Repeated);
BENCHMARK_CAPTURE(ShowFrame800x600x8, software, Settings::RenderKind::Software)->Apply(Repeated);

// The least a changed frame costs on the window surface: the same 800x600 window, the
// frame looked up from 8 to 32 bits straight into the surface, and the surface put on the
// X server. No comparison, no scaling, no machine.
void PlainSurface800x600x8(benchmark::State& st) {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    st.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* w = SDL_CreateWindow("dospc-bench-plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
  SDL_Surface* out = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!out || out->format->BytesPerPixel != 4 || out->w != kW || out->h != kH) {
    st.SkipWithError("no 800x600 32-bit window surface");
  } else {
    std::vector<uint8_t> frame(kW * kH);
    for (uint32_t i = 0; i < kW * kH; ++i) frame[i] = PatternPixel(i);
    std::array<uint32_t, 256> lut;
    for (int i = 0; i < 256; ++i) lut[size_t(i)] = SDL_MapRGB(out->format, uint8_t(i), uint8_t(i * 3), uint8_t(i * 5));
    uint32_t at = 0;
    for (auto _ : st) {
      at = (at + 7919) % (kW * kH);
      frame[at] ^= 0x55;
      out = SDL_GetWindowSurface(w);
      for (int y = 0; y < kH; ++y) {
        const uint8_t* s = frame.data() + size_t(y) * kW;
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch));
        for (int x = 0; x < kW; ++x) d[x] = lut[s[x]];
      }
      SDL_UpdateWindowSurface(w);
    }
  }
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}
BENCHMARK(PlainSurface800x600x8)->Apply(Repeated);

void ShowFrame800x600x8_Unchanged(benchmark::State& st) {
  WindowPc pc;
  if (!pc.usable(st)) return;
  const uint64_t presented = pc.window->stats().frames_presented;
  for (auto _ : st) pc.window->show_frame(pc.m);
  st.counters["presented_per_call"] =
      double(pc.window->stats().frames_presented - presented) / double(st.iterations());
}
BENCHMARK(ShowFrame800x600x8_Unchanged)->Unit(benchmark::kMillisecond);

// The program polls port 60h as the programs' key loops do and, on the key, draws; the
// time runs from the moment the X server has the key until the frame with the drawing
// has been presented.
void KeyToFrame(benchmark::State& st) {
  WindowPc pc;
  if (!pc.usable(st)) return;
  if (!g_may_type) {
    st.SkipWithError("not typing into the desktop (DOSPC_BENCH_DESKTOP=1 allows it)");
    return;
  }
  xtest::XTestKeyboard keys(g_display);
  if (!keys.ok()) {
    st.SkipWithError("no XTEST (libXtst.so.6)");
    return;
  }
  double worst = 0, sum = 0;
  int n = 0;
  for (auto _ : st) {
    std::atomic<double> pressed_at{0};
    // Spread the presses over the phase of the frame.
    const auto delay = std::chrono::microseconds(20000 + (n * 1700) % Vga::kFrameUs);
    std::thread presser([&] {
      std::this_thread::sleep_for(delay);
      pressed_at = now_s();
      keys.key(kKeysymA, true);
    });
    while (pc.m.in(0x60) != 0x1E) {}
    const uint8_t colour = uint8_t(n * 37 + 1);
    for (int y = 100; y < 200; ++y) std::memset(pc.m.vga.memory() + y * kW + 100, colour, 100);
    pc.m.note_activity();
    const uint64_t shown = pc.window->stats().frames_presented;
    while (pc.window->stats().frames_presented == shown) pc.m.in(0x60);
    const double latency = pc.window->stats().last_present_wall_s - pressed_at;
    presser.join();
    st.SetIterationTime(latency);
    worst = std::max(worst, latency);
    sum += latency;
    ++n;
    keys.key(kKeysymA, false);
    while (pc.m.in(0x60) != 0x9E) {}
    while (pc.m.keyboard.PeekKey()) pc.m.keyboard.ReadKey();
  }
  const double frame_s = Vga::kFrameUs / 1e6;
  st.counters["mean_frames"] = sum / n / frame_s;
  st.counters["worst_frames"] = worst / frame_s;
  st.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(KeyToFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void WaitForKey10s(benchmark::State& st, bool by_port60) {
  WindowPc pc;
  if (!pc.usable(st)) return;
  if (!g_may_type) {
    st.SkipWithError("not typing into the desktop (DOSPC_BENCH_DESKTOP=1 allows it)");
    return;
  }
  xtest::XTestKeyboard keys(g_display);
  if (!keys.ok()) {
    st.SkipWithError("no XTEST (libXtst.so.6)");
    return;
  }
  for (auto _ : st) {
    const double cpu0 = cpu_s(), x0 = xserver_cpu_s(), wall0 = now_s();
    std::thread presser([&] {
      std::this_thread::sleep_for(std::chrono::seconds(10));
      keys.key(kKeysymA, true);
      // Held for a moment, as a finger would: a loop on port 60h sees only the last byte.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      keys.key(kKeysymA, false);
    });
    if (by_port60) {
      while (pc.m.in(0x60) != 0x1E) {}
    } else {
      pc.m.keyboard.ReadKey();
    }
    const double wall = now_s() - wall0, cpu = cpu_s() - cpu0, xcpu = xserver_cpu_s() - x0;
    presser.join();
    st.counters["cpu_percent"] = 100 * cpu / wall;
    if (g_xvfb) st.counters["xserver_cpu_percent"] = 100 * xcpu / wall;
    st.counters["waited_s"] = wall;
    pc.settle(0.1);
    while (pc.m.keyboard.PeekKey()) pc.m.keyboard.ReadKey();
  }
}
BENCHMARK_CAPTURE(WaitForKey10s, int16h_read, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WaitForKey10s, port60h_poll, true)->Iterations(1)->Unit(benchmark::kSecond);

// A palette fade as the programs pace it, by the retrace bit only: each step waits for the
// start of a retrace. In the window a step should take one frame.
void Fade64Steps(benchmark::State& st) {
  WindowPc pc;
  if (!pc.usable(st)) return;
  Machine& m = pc.m;
  double cpu_percent = 0;
  for (auto _ : st) {
    const double t0 = now_s(), cpu0 = cpu_s(), x0 = xserver_cpu_s();
    for (int step = 0; step < 64; ++step) {
      while (m.in(0x3DA) & 8) {}
      while (!(m.in(0x3DA) & 8)) {}
      m.out(0x3C8, 0);
      for (int i = 0; i < 768; ++i) m.out(0x3C9, uint8_t((i + step) & 63));
    }
    const double wall = now_s() - t0;
    cpu_percent = 100 * (cpu_s() - cpu0) / wall;
    st.counters["frames_per_step"] = wall / (Vga::kFrameUs / 1e6) / 64;
    st.counters["cpu_percent"] = cpu_percent;
    if (g_xvfb) st.counters["xserver_cpu_percent"] = 100 * (xserver_cpu_s() - x0) / wall;
  }
  st.SetLabel(pc.window->stats().renderer + std::string(cpu_percent < 20 ? ", goal cpu < 20%" : ", goal cpu < 20% MISSED"));
}
BENCHMARK(Fade64Steps)->Iterations(3)->Unit(benchmark::kMillisecond);

// A window program as a user starts it, in a folder of its own: its resident memory
// (now and at its peak) and its threads, once its window has been up for a second.
void WindowProgram(benchmark::State& st, const char* program, const char* render) {
  const std::string exe = std::string(SUITE_BIN_DIR) + "/" + program;
  if (g_display.empty() || access(exe.c_str(), X_OK) != 0) {
    st.SkipWithError(("no display or no " + exe).c_str());
    return;
  }
  char tmpl[] = "/tmp/dospc-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    st.SkipWithError("no temporary directory");
    return;
  }
  const std::vector<std::string> env = {"DISPLAY=" + g_display};
  double rss_mb = 0, peak_mb = 0, threads = 0;
  for (auto _ : st) {
    xtest::Child child;
    if (!child.start({exe}, {"DISPLAY=" + g_display, "DOSPC_FRONTEND=sdl", std::string("DOSPC_RENDER=") + render},
                     "/dev/null", "/dev/null", tmpl)) {
      st.SkipWithError("cannot start the program");
      break;
    }
    if (!xtest::run_tool({"xdotool", "search", "--sync", "--name", std::string("^") + program + "$"}, env, 15)) {
      st.SkipWithError("its window did not show");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::istringstream status(xtest::read_file("/proc/" + std::to_string(child.pid()) + "/status"));
    for (std::string line; std::getline(status, line);) {
      const double value = std::atof(line.c_str() + line.find(':') + 1);
      if (line.rfind("VmRSS:", 0) == 0) rss_mb = value / 1024;
      if (line.rfind("VmHWM:", 0) == 0) peak_mb = value / 1024;
      if (line.rfind("Threads:", 0) == 0) threads = value;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  st.counters["rss_MB"] = rss_mb;
  st.counters["peak_rss_MB"] = peak_mb;
  st.counters["threads"] = threads;
  // The goal is the window's own choice's; `gpu` on a machine without one shows what it saves.
  const bool met = peak_mb < 40 && threads <= 4;
  if (std::string(render) == "auto") {
    st.SetLabel(met ? "goal < 40 MB, <= 4 threads" : "goal < 40 MB, <= 4 threads MISSED");
  } else {
    st.SetLabel("for comparison");
  }
}
BENCHMARK_CAPTURE(WindowProgram, dospc-demo/auto, "dospc-demo", "auto")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WindowProgram, dospc-demo/gpu, "dospc-demo", "gpu")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WindowProgram, pixmold/auto, "pixmold", "auto")->Iterations(1)->Unit(benchmark::kSecond);

bool r1 = benchsupport::ratio("ShowFrame800x600x8/auto", "Memcpy800x600x32", "time < 4 ms");
bool r2 = benchsupport::ratio("ShowFrame800x600x8/auto", "PlainSurface800x600x8", "<= 1.5");
bool r3 = benchsupport::ratio("ShowFrame800x600x8/software", "PlainSurface800x600x8", "<= 1.5");
bool r4 = benchsupport::ratio("ShowFrame800x600x8/gpu", "PlainSurface800x600x8");

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  const char* desktop = std::getenv("DOSPC_BENCH_DESKTOP");
  const bool use_desktop = display && *display && desktop && std::string(desktop) == "1";
  std::string why;
  if (!use_desktop) g_xvfb = xtest::VirtualDisplay::start(why);
  if (g_xvfb) {
    g_display = g_xvfb->display();
    g_may_type = true;
    setenv("DISPLAY", g_display.c_str(), 1);
    std::printf("(on a virtual X server, Xvfb %s)\n", g_display.c_str());
  } else if (display && *display) {
    g_display = display;
    g_may_type = use_desktop;
    std::printf("(on the desktop, DISPLAY=%s)\n", display);
  } else {
    std::printf("(no display and %s: the window benchmarks are skipped)\n", why.c_str());
  }
  benchsupport::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_xvfb.reset();
  return 0;
}
