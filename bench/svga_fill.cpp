// SVGA fills on an 800x600 page: CLS, FILLBOX 100x100 and 8x8, HLINE of 800 pixels at
// 8 bits, and FILLBOX 100x100 at 32 bits, against the plain stores and the peers.
#include <cwchar>

#include "svga_peers.h"

namespace {

using namespace svgabench;
namespace T2 = g2b::Tarvik;
namespace T1 = g1::Tarvik;

// Top-left corners for the box fills, in two tables of 256 that are built on the first call and
// then shared by the benchmarks here. The ranges keep a whole box on the page: with size 100, x
// goes up to 700, so the last column is 799. Only 100 and 8 have tables; another size would get
// the corners for 8, and a larger box could then run off the page.
const std::vector<Pt>& Boxes(int size) {
  static std::vector<Pt> b100 = Points(256, 0, kW - 100, 0, kH - 100, 1);
  static std::vector<Pt> b8 = Points(256, 0, kW - 8, 0, kH - 8, 2);
  return size == 100 ? b100 : b8;
}

// --- CLS ---------------------------------------------------------------------------

void CLS_g2b(benchmark::State& st) {
  // Set up before the loop, so that it is not part of the measured time.
  G2b8();
  int c = 0;
  // The colour runs through 0 to 255 and starts again, the same sequence in each CLS benchmark
  // here.
  for (auto _ : st) T2::CLS(c++ & 0xFF);
}
void CLS_g1(benchmark::State& st) {
  G1();
  int c = 0;
  for (auto _ : st) T1::CLS(int16_t(c++ & 0xFF));
}
void CLS_memset(benchmark::State& st) {
  int c = 0;
  for (auto _ : st) {
    // One call covers the page because its rows follow each other without padding: 800 * 600 =
    // 480000 bytes.
    std::memset(Page8(), c++ & 0xFF, size_t(kW) * kH);
    // Makes the compiler assume that the page is read here; without it, stores that nothing reads
    // could be dropped or merged.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CLS_g2b);
BENCHMARK(CLS_g1);
BENCHMARK(CLS_memset);
// The bool exists only so that the call runs before main. Both names must match registered
// benchmarks exactly: if either has no time, for example because a filter left it out, the line is
// silently not printed.
bool r1 = benchsupport::ratio("CLS_g2b", "CLS_memset", "< 1.2");
bool r2 = benchsupport::ratio("CLS_g1", "CLS_memset", "< 1.2");

// --- FILLBOX at 8 bits --------------------------------------------------------------

template <int N>
void FILLBOX_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    // The mask wraps the index at the table's 256 entries, so it must change with the table's
    // length. Each fill starts at entry 0, so library, limit and peers draw the same boxes in the
    // same order.
    Pt p = Boxes(N)[i++ & 255];
    // FILLBOX takes both corners inclusive, hence the - 1: a box of 100 at x = 700 ends at 799.
    T2::FILLBOX(int16_t(p.x), int16_t(p.y), int16_t(p.x + N - 1), int16_t(p.y + N - 1), 7);
  }
}
template <int N>
void FILLBOX_g1(benchmark::State& st) {
  G1();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(N)[i++ & 255];
    T1::FILLBOX(int16_t(p.x), int16_t(p.y), int16_t(p.x + N - 1), int16_t(p.y + N - 1), 7);
  }
}
template <int N>
void FILLBOX_memset_rows(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(N)[i++ & 255];
    // One byte per pixel and kW bytes per row: the corner (10, 2) lies at 2 * 800 + 10 = 1610.
    uint8_t* row = Page8() + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < N; ++y, row += kW) std::memset(row, 7, N);
    benchmark::ClobberMemory();
  }
}
// The name is needed for the ratio lines, as the template would otherwise register as
// "FILLBOX_g2b<100>" and not be found.
BENCHMARK(FILLBOX_g2b<100>)->Name("FILLBOX100_g2b");
BENCHMARK(FILLBOX_g1<100>)->Name("FILLBOX100_g1");
BENCHMARK(FILLBOX_memset_rows<100>)->Name("FILLBOX100_memset_rows");
BENCHMARK(FILLBOX_g2b<8>)->Name("FILLBOX8_g2b");
BENCHMARK(FILLBOX_g1<8>)->Name("FILLBOX8_g1");
BENCHMARK(FILLBOX_memset_rows<8>)->Name("FILLBOX8_memset_rows");
bool r3 = benchsupport::ratio("FILLBOX100_g2b", "FILLBOX100_memset_rows", "< 1.3");
bool r4 = benchsupport::ratio("FILLBOX100_g1", "FILLBOX100_memset_rows", "< 1.3");
// Without a goal the ratio is printed for information and can't be marked MISSED.
bool r5 = benchsupport::ratio("FILLBOX8_g2b", "FILLBOX8_memset_rows");
bool r6 = benchsupport::ratio("FILLBOX8_g1", "FILLBOX8_memset_rows");

// --- HLINE of 800 pixels ------------------------------------------------------------

void HLINE800_g2b(benchmark::State& st) {
  G2b8();
  int y = 0;
  // The row comes first, then the two inclusive ends. The rows go from 0 to 599 and round again;
  // 600 is not a power of two, so this takes % where the box tables use a mask.
  for (auto _ : st) T2::HLINE(int16_t(y++ % kH), 0, kW - 1, 9);
}
void HLINE800_memset(benchmark::State& st) {
  // Taken once outside the loop, so that hiding the length costs nothing in the timing.
  const size_t n = benchsupport::HiddenLength(kW);
  int y = 0;
  for (auto _ : st) {
    std::memset(Page8() + size_t(y++ % kH) * kW, 9, n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(HLINE800_g2b);
BENCHMARK(HLINE800_memset);
bool r7 = benchsupport::ratio("HLINE800_g2b", "HLINE800_memset", "< 1.5");

// --- FILLBOX 100x100 at 32 bits -----------------------------------------------------

void FILLBOX100x32_g2b(benchmark::State& st) {
  G2b32();
  size_t i = 0;
  for (auto _ : st) {
    // The corners are in pixels, so the table made for 8 bits serves at 32 bits too.
    Pt p = Boxes(100)[i++ & 255];
    T2::FILLBOX(int16_t(p.x), int16_t(p.y), int16_t(p.x + 99), int16_t(p.y + 99), 0x123456);
  }
}
// The fastest plain fill of 32-bit pixels: the C library's wmemset (wchar_t is 32 bits
// here), which picks the widest stores the processor has. The compiler's own loop of
// 32-bit stores is 16-byte SSE2 stores, about 2.4x slower here.
void FILLBOX100x32_fill32(benchmark::State& st) {
  // With a 16-bit wchar_t, 100 units would cover only 50 pixels and the colour would be cut to
  // 0x3456, so such a build must stop here.
  static_assert(sizeof(wchar_t) == sizeof(uint32_t));
  const size_t n = benchsupport::HiddenLength(100);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(100)[i++ & 255];
    // The pointer counts pixels, not bytes: a step of kW is 3200 bytes.
    uint32_t* row = Page32() + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < 100; ++y, row += kW) std::wmemset(reinterpret_cast<wchar_t*>(row), wchar_t(0x123456), n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FILLBOX100x32_g2b);
BENCHMARK(FILLBOX100x32_fill32);
bool r8 = benchsupport::ratio("FILLBOX100x32_g2b", "FILLBOX100x32_fill32", "< 1.5");

// --- peers --------------------------------------------------------------------------

#ifdef BENCH_HAVE_PIXMAN
void CLS_pixman(benchmark::State& st) {
  int c = 0;
  for (auto _ : st) {
    // pixman counts the stride in 32-bit words, so 800 bytes are 200; kW must stay a multiple of
    // 4. The area is given as width and height, not as a far corner.
    pixman_fill(PixmanBits8(), kW / 4, 8, 0, 0, kW, kH, uint32_t(c++ & 0xFF));
    benchmark::ClobberMemory();
  }
}
template <int N>
void FILLBOX_pixman(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(N)[i++ & 255];
    pixman_fill(PixmanBits8(), kW / 4, 8, p.x, p.y, N, N, 7);
    benchmark::ClobberMemory();
  }
}
void HLINE800_pixman(benchmark::State& st) {
  int y = 0;
  for (auto _ : st) {
    pixman_fill(PixmanBits8(), kW / 4, 8, 0, y++ % kH, kW, 1, 9);
    benchmark::ClobberMemory();
  }
}
void FILLBOX100x32_pixman(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(100)[i++ & 255];
    // At 32 bits a pixel is one word, so the stride is kW itself.
    pixman_fill(Page32(), kW, 32, p.x, p.y, 100, 100, 0x123456);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CLS_pixman);
BENCHMARK(FILLBOX_pixman<100>)->Name("FILLBOX100_pixman");
BENCHMARK(FILLBOX_pixman<8>)->Name("FILLBOX8_pixman");
BENCHMARK(HLINE800_pixman);
BENCHMARK(FILLBOX100x32_pixman);
bool p1 = benchsupport::ratio("CLS_g2b", "CLS_pixman");
// "< 1" asks the library to beat the peer. The ratio is rounded to two decimals before the test,
// so 0.996 counts as 1.00 and is MISSED, while 0.994 passes.
bool p2 = benchsupport::ratio("FILLBOX100_g2b", "FILLBOX100_pixman", "< 1");
bool p3 = benchsupport::ratio("FILLBOX8_g2b", "FILLBOX8_pixman", "< 1");
bool p4 = benchsupport::ratio("FILLBOX8_g1", "FILLBOX8_pixman", "< 1");
bool p5 = benchsupport::ratio("HLINE800_g2b", "HLINE800_pixman");
bool p6 = benchsupport::ratio("FILLBOX100x32_g2b", "FILLBOX100x32_pixman");
#endif

#ifdef BENCH_HAVE_SDL2
void CLS_sdl(benchmark::State& st) {
  int c = 0;
  for (auto _ : st) {
    // A null rectangle means the whole surface.
    SDL_FillRect(Sdl(8), nullptr, uint32_t(c++ & 0xFF));
    benchmark::ClobberMemory();
  }
}
template <int N>
void FILLBOX_sdl(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(N)[i++ & 255];
    SDL_Rect r{p.x, p.y, N, N};
    SDL_FillRect(Sdl(8), &r, 7);
    benchmark::ClobberMemory();
  }
}
void HLINE800_sdl(benchmark::State& st) {
  int y = 0;
  for (auto _ : st) {
    SDL_Rect r{0, y++ % kH, kW, 1};
    SDL_FillRect(Sdl(8), &r, 9);
    benchmark::ClobberMemory();
  }
}
void FILLBOX100x32_sdl(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(100)[i++ & 255];
    SDL_Rect r{p.x, p.y, 100, 100};
    // SDL_FillRect takes a finished pixel value, so the number goes in as it is, without
    // SDL_MapRGB.
    SDL_FillRect(Sdl(32), &r, 0x123456);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CLS_sdl);
BENCHMARK(FILLBOX_sdl<100>)->Name("FILLBOX100_sdl");
BENCHMARK(FILLBOX_sdl<8>)->Name("FILLBOX8_sdl");
BENCHMARK(HLINE800_sdl);
BENCHMARK(FILLBOX100x32_sdl);
bool s1 = benchsupport::ratio("CLS_g2b", "CLS_sdl");
bool s2 = benchsupport::ratio("FILLBOX100_g2b", "FILLBOX100_sdl");
bool s3 = benchsupport::ratio("FILLBOX8_g2b", "FILLBOX8_sdl", "< 1");
bool s4 = benchsupport::ratio("FILLBOX8_g1", "FILLBOX8_sdl", "< 1");
bool s5 = benchsupport::ratio("HLINE800_g2b", "HLINE800_sdl");
bool s6 = benchsupport::ratio("FILLBOX100x32_g2b", "FILLBOX100x32_sdl");
#endif

#ifdef BENCH_HAVE_ALLEGRO4
void CLS_allegro(benchmark::State& st) {
  int c = 0;
  for (auto _ : st) {
    clear_to_color(Allegro(8), c++ & 0xFF);
    benchmark::ClobberMemory();
  }
}
template <int N>
void FILLBOX_allegro(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(N)[i++ & 255];
    // Allegro's corners are inclusive, as FILLBOX's are, unlike the widths that pixman and SDL
    // take.
    rectfill(Allegro(8), p.x, p.y, p.x + N - 1, p.y + N - 1, 7);
    benchmark::ClobberMemory();
  }
}
void HLINE800_allegro(benchmark::State& st) {
  int y = 0;
  for (auto _ : st) {
    // Allegro's order is x1, y, x2, whereas HLINE has the row first.
    hline(Allegro(8), 0, y++ % kH, kW - 1, 9);
    benchmark::ClobberMemory();
  }
}
void FILLBOX100x32_allegro(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Boxes(100)[i++ & 255];
    rectfill(Allegro(32), p.x, p.y, p.x + 99, p.y + 99, 0x123456);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CLS_allegro);
BENCHMARK(FILLBOX_allegro<100>)->Name("FILLBOX100_allegro");
BENCHMARK(FILLBOX_allegro<8>)->Name("FILLBOX8_allegro");
BENCHMARK(HLINE800_allegro);
BENCHMARK(FILLBOX100x32_allegro);
bool a1 = benchsupport::ratio("CLS_g2b", "CLS_allegro");
bool a2 = benchsupport::ratio("FILLBOX100_g2b", "FILLBOX100_allegro");
bool a3 = benchsupport::ratio("FILLBOX8_g2b", "FILLBOX8_allegro", "< 1");
bool a4 = benchsupport::ratio("FILLBOX8_g1", "FILLBOX8_allegro", "< 1");
bool a5 = benchsupport::ratio("HLINE800_g2b", "HLINE800_allegro");
bool a6 = benchsupport::ratio("FILLBOX100x32_g2b", "FILLBOX100x32_allegro");
#endif

}  // namespace

// Stands outside the unnamed namespace, since main must be the program's global entry point. The
// ratio lines come after the last benchmark, and a missed goal does not change the exit code,
// which stays 0.
BENCH_MAIN_WITH_RATIOS()
