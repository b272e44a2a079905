// The virtual PC's own costs: a bank-switched page write, a headless palette fade, and
// turning a page into 32-bit pixels for a shot or a window frame.
#include <cstring>
#include <vector>

#include "dospc/machine.h"
#include "dospc/render.h"
#include "support/ratios.h"

namespace {

using namespace dospc;
constexpr int kW = 800, kH = 600;

// The constructor makes the machine current before setting mode 103h, 800x600 with 256 colours.
// The destructor body runs before m is destroyed, so the current pointer never outlives its
// machine. Keep one Pc at a time, as they share that pointer.
struct Pc {
  Pc() : m(Settings{}) {
    set_current_machine(&m);
    m.vbe.SetMode(0x103);
  }
  ~Pc() { set_current_machine(nullptr); }
  Machine m;
};

void PageWrite_Memset(benchmark::State& st) {
  std::vector<uint8_t> page(kW * kH);
  uint8_t c = 0;
  for (auto _ : st) {
    std::memset(page.data(), c++, page.size());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH);
}
BENCHMARK(PageWrite_Memset);

void PageWrite_ThroughBankWindow(benchmark::State& st) {
  Pc pc;
  uint8_t c = 0;
  for (auto _ : st) {
    uint32_t left = kW * kH;
    // Bank numbers rise by one per window, which covers the page without gaps only while one bank
    // step equals kWindowSize. With a 64 KiB window the 480000 bytes take seven full banks and
    // 21248 bytes of an eighth.
    for (uint16_t bank = 0; left > 0; ++bank) {
      pc.m.vbe.SetWindow(0, bank);
      uint32_t n = std::min<uint32_t>(left, Vga::kWindowSize);
      std::memset(pc.m.vga.window(), c, n);
      left -= n;
    }
    ++c;
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * kW * kH);
}
BENCHMARK(PageWrite_ThroughBankWindow);

// 64 steps, each after a retrace wait, reading and writing all 256 DAC entries.
void Fade64Steps_Headless(benchmark::State& st) {
  Pc pc;
  Machine& m = pc.m;
  for (auto _ : st) {
    for (int step = 0; step < 64; ++step) {
      // The first loop waits out a retrace already under way and the second waits for the next to
      // begin. Without the first, several steps could pass within one retrace.
      while (m.in(0x3DA) & 8) {}
      while (!(m.in(0x3DA) & 8)) {}
      uint8_t pal[768];
      m.out(0x3C7, 0);
      for (auto& v : pal) v = m.in(0x3C9);
      m.out(0x3C8, 0);
      // Stopping at 0 keeps the byte from wrapping to 255. A 6-bit entry of 63 is black after 63
      // steps, so later fades start from black but do the same port work.
      for (auto v : pal) m.out(0x3C9, v > 0 ? uint8_t(v - 1) : 0);
    }
  }
  st.counters["machine_s_per_fade"] = double(m.now()) / 1e6 / double(st.iterations());
}
BENCHMARK(Fade64Steps_Headless)->Unit(benchmark::kMillisecond);

void Frame800x600_PlainLookup(benchmark::State& st) {
  std::vector<uint8_t> page(kW * kH, 7);
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 7);
  std::vector<uint32_t> out(kW * kH);
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010101);
  for (auto _ : st) {
    for (size_t i = 0; i < page.size(); ++i) out[i] = lut[page[i]];
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Frame800x600_PlainLookup)->Unit(benchmark::kMicrosecond);

void Frame800x600_RenderRgb(benchmark::State& st) {
  Pc pc;
  // The same i * 7 pattern as in the plain loop, so both sides convert equal page bytes.
  for (uint32_t i = 0; i < kW * kH; ++i) pc.m.vga.memory()[i] = uint8_t(i * 7);
  RgbFrame frame;
  for (auto _ : st) {
    render_rgb(pc.m, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(Frame800x600_RenderRgb)->Unit(benchmark::kMicrosecond);

bool r1 = benchsupport::ratio("PageWrite_ThroughBankWindow", "PageWrite_Memset", "< 1.5");
bool r2 = benchsupport::ratio("Frame800x600_RenderRgb", "Frame800x600_PlainLookup", "under 0.25 ms a frame; the plain loop for comparison");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
