// Shared set-up of the SVGA drawing benchmarks: one virtual PC with an 800x600 page, a
// host page of the same size for the plain loops, fixed pseudo-random positions, and the
// peer libraries' 8- and 32-bit surfaces (each only when installed).
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dospc/machine.h"
#include "support/ratios.h"
#include "tarvik/svga_g1.h"
#include "tarvik/svga_g2b.h"

// Peer headers come last: they define macros of their own.
#ifdef BENCH_HAVE_PIXMAN
#include <pixman.h>
#endif
#ifdef BENCH_HAVE_SDL2
#include <SDL.h>
#endif
#ifdef BENCH_HAVE_ALLEGRO4
#include <allegro.h>
#endif

namespace svgabench {

constexpr int kW = 800, kH = 600;

// The virtual PC, made once and kept for the run.
inline dospc::Machine& Pc() {
  static dospc::Machine* m = [] {
    auto* machine = new dospc::Machine(dospc::Settings{});
    dospc::set_current_machine(machine);
    return machine;
  }();
  return *m;
}
inline void G2b8() {
  Pc();
  g2b::Set800x600(8);
}
inline void G2b32() {
  Pc();
  g2b::Set800x600(32);
}
inline void G1() {
  Pc();
  g1::Set800x600();
}

// Host pages for the plain loops.
inline uint8_t* Page8() {
  static std::vector<uint8_t> p(size_t(kW) * kH);
  return p.data();
}
inline uint32_t* Page32() {
  static std::vector<uint32_t> p(size_t(kW) * kH);
  return p.data();
}

// Fixed pseudo-random values, the same for every contender.
struct Pt {
  int x, y;
};
inline std::vector<Pt> Points(int n, int x0, int x1, int y0, int y1, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Pt> v(static_cast<size_t>(n));
  for (auto& p : v) {
    p.x = std::uniform_int_distribution<int>(x0, x1)(rng);
    p.y = std::uniform_int_distribution<int>(y0, y1)(rng);
  }
  return v;
}

#ifdef BENCH_HAVE_ALLEGRO4
inline BITMAP* Allegro(int depth) {
  static bool up = [] {
    install_allegro(SYSTEM_NONE, &errno, nullptr);
    return true;
  }();
  (void)up;
  static BITMAP* b8 = create_bitmap_ex(8, kW, kH);
  static BITMAP* b32 = create_bitmap_ex(32, kW, kH);
  return depth == 8 ? b8 : b32;
}
#endif

#ifdef BENCH_HAVE_SDL2
inline SDL_Surface* Sdl(int depth) {
  static SDL_Surface* s8 = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
  static SDL_Surface* s32 = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  return depth == 8 ? s8 : s32;
}
#endif

#ifdef BENCH_HAVE_PIXMAN
inline uint32_t* PixmanBits8() {
  static std::vector<uint32_t> p(size_t(kW) * kH / 4);
  return p.data();
}
#endif

}  // namespace svgabench
