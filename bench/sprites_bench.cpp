// Image arrays and EMS buffers on an 800x600 page at 8 bits: PUT of 100x100 without a mask
// colour against memcpy of the same rows, PUT of 16x16 and 100x100 with a mask colour
// against Allegro's draw_sprite and SDL's colour-key blit (a disc sprite also against
// SDL's run-length colour-key blit), and EMSPutx of a 500x350 window against memcpy of
// its rows.
#include "svga_peers.h"
#include "tarvik/ems_g2b.h"

namespace {

using namespace svgabench;
namespace T2 = g2b::Tarvik;
namespace T1 = g1::Tarvik;

const std::vector<Pt>& Spots(int size) {
  static std::vector<Pt> s100 = Points(256, 0, kW - 100, 0, kH - 100, 11);
  static std::vector<Pt> s16 = Points(256, 0, kW - 16, 0, kH - 16, 12);
  return size == 100 ? s100 : s16;
}

// What an N x N image array holds: every pixel set; every third pixel the mask colour 0;
// or a filled disc on a background of the mask colour, as a real sprite is.
enum class Shape { Solid, Holes, Disc };

template <int N>
const std::vector<uint8_t>& Sprite(Shape shape) {
  static auto make = [](Shape sh) {
    std::vector<uint8_t> a(4 + N * N);
    a[0] = uint8_t(N - 1), a[2] = uint8_t(N - 1);
    const double c = (N - 1) / 2.0, r2 = N * N / 4.0;
    for (int i = 0; i < N * N; ++i) {
      const double dx = i % N - c, dy = i / N - c;
      const bool clear = (sh == Shape::Holes && i % 3 == 0) || (sh == Shape::Disc && dx * dx + dy * dy > r2);
      a[4 + i] = clear ? 0 : uint8_t(1 + i % 250);
    }
    return a;
  };
  static std::vector<uint8_t> solid = make(Shape::Solid), holes = make(Shape::Holes), disc = make(Shape::Disc);
  return shape == Shape::Solid ? solid : shape == Shape::Holes ? holes : disc;
}

#ifdef BENCH_HAVE_SDL2
// The image array's pixels as an SDL surface of its own.
template <int N>
SDL_Surface* SdlSprite(Shape shape) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, N, N, 8, SDL_PIXELFORMAT_INDEX8);
  for (int y = 0; y < N; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, Sprite<N>(shape).data() + 4 + y * N, N);
  return s;
}
#endif

// --- PUT without a mask colour -------------------------------------------------------

template <int N>
void PUT_g2b(benchmark::State& st) {
  G2b8();
  g2b::SetMaskColor(-1);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    T2::PUT(int16_t(p.x), int16_t(p.y), Sprite<N>(Shape::Solid));
  }
}
template <int N>
void PUT_g1(benchmark::State& st) {
  G1();
  g1::SetMaskColor(-1);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    T1::PUT(int16_t(p.x), int16_t(p.y), Sprite<N>(Shape::Solid));
  }
}
template <int N>
void PUT_memcpy_rows(benchmark::State& st) {
  size_t i = 0;
  const uint8_t* src = Sprite<N>(Shape::Solid).data() + 4;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    uint8_t* row = Page8() + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < N; ++y, row += kW) std::memcpy(row, src + y * N, N);
    benchmark::ClobberMemory();
  }
}
// The same rows into the virtual PC's video memory, which the library writes.
template <int N>
void PUT_memcpy_rows_vram(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  const uint8_t* src = Sprite<N>(Shape::Solid).data() + 4;
  uint8_t* vram = Pc().vga.memory();
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    uint8_t* row = vram + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < N; ++y, row += kW) std::memcpy(row, src + y * N, N);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PUT_g2b<100>)->Name("PUT100_g2b");
BENCHMARK(PUT_memcpy_rows_vram<100>)->Name("PUT100_memcpy_rows_vram");
BENCHMARK(PUT_g1<100>)->Name("PUT100_g1");
BENCHMARK(PUT_memcpy_rows<100>)->Name("PUT100_memcpy_rows");
bool r1 = benchsupport::ratio("PUT100_g2b", "PUT100_memcpy_rows", "< 1.3");
bool r2 = benchsupport::ratio("PUT100_g1", "PUT100_memcpy_rows", "< 1.3");

#ifdef BENCH_HAVE_SDL2
void PUT100_sdl_blit(benchmark::State& st) {
  static SDL_Surface* src = SdlSprite<100>(Shape::Solid);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(100)[i++ & 255];
    SDL_Rect d{p.x, p.y, 100, 100};
    SDL_BlitSurface(src, nullptr, Sdl(8), &d);
  }
}
BENCHMARK(PUT100_sdl_blit);
bool r3 = benchsupport::ratio("PUT100_sdl_blit", "PUT100_memcpy_rows");
#endif

// --- PUT with a mask colour ------------------------------------------------------------
// Two sprites: every third pixel clear (the worst case for runs), and a filled disc on a
// clear background (a real sprite, whose clear pixels come in long runs).

template <int N, Shape S>
void MaskedPUT_g2b(benchmark::State& st) {
  G2b8();
  g2b::SetMaskColor(0);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    T2::PUT(int16_t(p.x), int16_t(p.y), Sprite<N>(S));
  }
  g2b::SetMaskColor(-1);
}
template <int N, Shape S>
void MaskedPUT_g1(benchmark::State& st) {
  G1();
  g1::SetMaskColor(0);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    T1::PUT(int16_t(p.x), int16_t(p.y), Sprite<N>(S));
  }
  g1::SetMaskColor(-1);
}
BENCHMARK(MaskedPUT_g2b<16, Shape::Holes>)->Name("MaskedPUT16_g2b");
BENCHMARK(MaskedPUT_g1<16, Shape::Holes>)->Name("MaskedPUT16_g1");
BENCHMARK(MaskedPUT_g2b<100, Shape::Holes>)->Name("MaskedPUT100_g2b");
BENCHMARK(MaskedPUT_g1<100, Shape::Holes>)->Name("MaskedPUT100_g1");
BENCHMARK(MaskedPUT_g2b<16, Shape::Disc>)->Name("MaskedPUT16disc_g2b");
BENCHMARK(MaskedPUT_g1<16, Shape::Disc>)->Name("MaskedPUT16disc_g1");
BENCHMARK(MaskedPUT_g2b<100, Shape::Disc>)->Name("MaskedPUT100disc_g2b");
BENCHMARK(MaskedPUT_g1<100, Shape::Disc>)->Name("MaskedPUT100disc_g1");

#ifdef BENCH_HAVE_ALLEGRO4
template <int N>
void MaskedPUT_allegro(benchmark::State& st) {
  BITMAP* dst = Allegro(8);
  static BITMAP* spr = [] {
    BITMAP* b = create_bitmap_ex(8, N, N);
    // Allegro's mask colour at 8 bits is 0, as ours here.
    for (int y = 0; y < N; ++y) std::memcpy(b->line[y], Sprite<N>(Shape::Holes).data() + 4 + y * N, N);
    return b;
  }();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    draw_sprite(dst, spr, p.x, p.y);
  }
}
BENCHMARK(MaskedPUT_allegro<16>)->Name("MaskedPUT16_allegro_draw_sprite");
BENCHMARK(MaskedPUT_allegro<100>)->Name("MaskedPUT100_allegro_draw_sprite");
bool r4 = benchsupport::ratio("MaskedPUT16_g2b", "MaskedPUT16_allegro_draw_sprite", "< 1");
bool r5 = benchsupport::ratio("MaskedPUT100_g2b", "MaskedPUT100_allegro_draw_sprite", "< 1");
bool r6 = benchsupport::ratio("MaskedPUT16_g1", "MaskedPUT16_allegro_draw_sprite", "< 1");
bool r7 = benchsupport::ratio("MaskedPUT100_g1", "MaskedPUT100_allegro_draw_sprite", "< 1");
#endif

#ifdef BENCH_HAVE_SDL2
// SDL's colour-key blit of the same pixels; with `rle`, SDL_RLEACCEL: SDL encodes the
// sprite into runs once, at the first blit, which is made here before the timing.
template <int N, Shape S, bool rle>
void MaskedPUT_sdl(benchmark::State& st) {
  static SDL_Surface* src = [] {
    SDL_Surface* s = SdlSprite<N>(S);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    if (rle) SDL_SetSurfaceRLE(s, 1);
    SDL_Rect d{0, 0, N, N};
    SDL_BlitSurface(s, nullptr, Sdl(8), &d);
    return s;
  }();
  if (rle && !(src->flags & SDL_RLEACCEL)) {
    st.SkipWithError("SDL did not encode the sprite into runs");
    return;
  }
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots(N)[i++ & 255];
    SDL_Rect d{p.x, p.y, N, N};
    SDL_BlitSurface(src, nullptr, Sdl(8), &d);
  }
}
BENCHMARK(MaskedPUT_sdl<16, Shape::Holes, false>)->Name("MaskedPUT16_sdl_colorkey");
BENCHMARK(MaskedPUT_sdl<100, Shape::Holes, false>)->Name("MaskedPUT100_sdl_colorkey");
BENCHMARK(MaskedPUT_sdl<16, Shape::Disc, true>)->Name("MaskedPUT16disc_sdl_colorkey_rle");
BENCHMARK(MaskedPUT_sdl<100, Shape::Disc, true>)->Name("MaskedPUT100disc_sdl_colorkey_rle");
bool r8 = benchsupport::ratio("MaskedPUT16_g2b", "MaskedPUT16_sdl_colorkey", "< 1");
bool r9 = benchsupport::ratio("MaskedPUT100_g2b", "MaskedPUT100_sdl_colorkey", "< 1");
const char* const kRleNote = "< 1; SDL encodes the sprite once beforehand";
bool r12 = benchsupport::ratio("MaskedPUT16disc_g2b", "MaskedPUT16disc_sdl_colorkey_rle", kRleNote);
bool r13 = benchsupport::ratio("MaskedPUT100disc_g2b", "MaskedPUT100disc_sdl_colorkey_rle", kRleNote);
bool r14 = benchsupport::ratio("MaskedPUT16disc_g1", "MaskedPUT16disc_sdl_colorkey_rle", kRleNote);
bool r15 = benchsupport::ratio("MaskedPUT100disc_g1", "MaskedPUT100disc_sdl_colorkey_rle", kRleNote);
#endif

// --- EMSPutx of a 500x350 window ---------------------------------------------------------

uint16_t Buffer() {
  static uint16_t h = [] {
    G2b8();
    uint16_t handle = g2b::AllExpMem(640 * 400);
    g2b::DefineEMSbufferSize(handle, 639, 399, 1);
    for (int y = 0; y < 400; y += 8) T2::FILLBOX(0, int16_t(y), 639, int16_t(y + 7), y & 0xFF);
    g2b::Setpage(0);
    return handle;
  }();
  return h;
}

void EMSPutx500x350_g2b(benchmark::State& st) {
  G2b8();
  const uint16_t h = Buffer();
  g2b::SetMaskColor(-1);
  for (auto _ : st) T2::EMSPutx(100, 100, h, 20, 20, 519, 369);
}
void EMSPutx500x350_memcpy_rows(benchmark::State& st) {
  static std::vector<uint8_t> src(640 * 400, 3);
  const size_t n = benchsupport::HiddenLength(500);
  for (auto _ : st) {
    for (int y = 0; y < 350; ++y) std::memcpy(Page8() + size_t(100 + y) * kW + 100, src.data() + size_t(20 + y) * 640 + 20, n);
    benchmark::ClobberMemory();
  }
}
// The part of EMSPutx that is the manager's: the 15 logical pages the window lies in,
// each brought into the 16 KB transfer buffer with function 5700h.
void EMSPutx500x350_page_moves(benchmark::State& st) {
  G2b8();
  const uint16_t h = Buffer();
  uint8_t rec[18] = {0x00, 0x40, 0x00, 0x00, 1};
  rec[5] = uint8_t(h), rec[6] = uint8_t(h >> 8);
  rec[17] = 0x20;  // to 2000:0000
  for (auto _ : st) {
    for (uint16_t page = 0; page < 15; ++page) {
      rec[9] = uint8_t(page);
      Pc().ems.MoveRegion(rec);
    }
  }
}
BENCHMARK(EMSPutx500x350_g2b);
BENCHMARK(EMSPutx500x350_page_moves);
BENCHMARK(EMSPutx500x350_memcpy_rows);
bool r10 = benchsupport::ratio("EMSPutx500x350_g2b", "EMSPutx500x350_memcpy_rows", "< 2");
bool r11 = benchsupport::ratio("EMSPutx500x350_page_moves", "EMSPutx500x350_memcpy_rows");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
