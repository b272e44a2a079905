// The software mouse pointer on an 800x600 page: Tarvik.Updatemouse after a move (the
// background put back, the new square saved, the image put with its mask colour) in the
// three forms at 8 bits and in G2b at 32 bits, against the least any pointer move costs,
// two 16x16 block copies (the square saved and put back) done with memcpy on a host page.
// Goal: within 3x of that limit. Beside it: a move through the driver (host_move: the
// driver's event and the handler's stores), the same two block copies made with the
// library's GET and PUT, and a plain host loop doing all a pointer move does (copy back,
// copy out, masked copy in) to show how much of the ratio is the work itself.
#include "svga_peers.h"
#include "tarvik/svga_g2a.h"

namespace {

using namespace svgabench;

// Positions the pointer visits: a walk of 1 to 8 pixels per step in X and Y, as a hand
// moves the mouse between two passes of a main loop (the 256th step leads back to the
// first), or jumps anywhere on the page. Every step moves the pointer.
enum class Path { Walk, Jumps };
const std::vector<Pt>& Spots(Path path) {
  static std::vector<Pt> walk = [] {
    std::vector<Pt> v(256);
    std::vector<Pt> steps = Points(128, 1, 8, 1, 8, 22);
    Pt p{400, 300};
    for (size_t i = 0; i < 128; ++i) {
      // Out along the steps and back along them reversed.
      v[i] = p;
      const int sx = (i / 16) % 2 ? -1 : 1, sy = (i / 32) % 2 ? -1 : 1;
      p.x += sx * steps[i].x;
      p.y += sy * steps[i].y;
    }
    for (size_t i = 128; i < 256; ++i) v[i] = v[255 - i];
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i].x == v[i - 1].x && v[i].y == v[i - 1].y) v[i].x += 1;
    return v;
  }();
  static std::vector<Pt> jumps = [] {
    std::vector<Pt> v = Points(256, 0, kW - 16, 0, kH - 16, 21);
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i].x == v[i - 1].x && v[i].y == v[i - 1].y) v[i].x ^= 2;
    return v;
  }();
  return path == Path::Walk ? walk : jumps;
}

// The event handler's stores, then the pointer routine: what a program's main loop does
// after the mouse moved.
template <class Set, class On, class Update>
void Run(benchmark::State& st, Path path, svgacore::MouseState& mouse, Set set, On on, Update update) {
  Pc();
  set();
  on();
  const std::vector<Pt>& spots = Spots(path);
  size_t i = 0;
  for (auto _ : st) {
    const Pt p = spots[i++ & 255];
    mouse.MouseXPos = uint16_t(p.x);
    mouse.MouseYPos = uint16_t(p.y);
    update();
  }
}

template <Path path>
void Updatemouse_g2b8(benchmark::State& st) {
  Run(st, path, g2b::Mouse, [] { g2b::Set800x600(8); }, g2b::Tarvik::MouseOn, g2b::Tarvik::Updatemouse);
}
template <Path path>
void Updatemouse_g2b32(benchmark::State& st) {
  Run(st, path, g2b::Mouse, [] { g2b::Set800x600(32); }, g2b::Tarvik::MouseOn, g2b::Tarvik::Updatemouse);
}
template <Path path>
void Updatemouse_g2a(benchmark::State& st) {
  Run(st, path, g2a::Mouse, [] { g2a::Set800x600(); }, g2a::Tarvik::MouseOn, g2a::Tarvik::Updatemouse);
}
template <Path path>
void Updatemouse_g1(benchmark::State& st) {
  Run(st, path, g1::Mouse, [] { g1::Set800x600(); }, g1::Tarvik::MouseOn, g1::Tarvik::Updatemouse);
}

// The same through the driver: host_move calls the event handler, then Updatemouse.
void MoveAndUpdatemouse_g2b8(benchmark::State& st) {
  auto& m = Pc();
  g2b::Set800x600(8);
  g2b::Tarvik::MouseOn();
  size_t i = 0;
  for (auto _ : st) {
    const Pt p = Spots(Path::Walk)[i++ & 255];
    m.mouse.host_move(p.x, p.y);
    g2b::Tarvik::Updatemouse();
  }
}

// The limit: the 16x16 square at the old place put back from a buffer and the square at
// the new place copied into it, row by row on a host page with the same pitch.
template <class Pixel, Path path>
void TwoBlockCopies(benchmark::State& st, Pixel* page) {
  Pixel save[16 * 16];
  std::memset(save, 0, sizeof save);
  const std::vector<Pt>& spots = Spots(path);
  Pt old = spots[0];
  size_t i = 1;
  for (auto _ : st) {
    const Pt p = spots[i++ & 255];
    Pixel* back = page + size_t(old.y) * kW + size_t(old.x);
    for (int y = 0; y < 16; ++y) std::memcpy(back + size_t(y) * kW, save + 16 * y, 16 * sizeof(Pixel));
    Pixel* from = page + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < 16; ++y) std::memcpy(save + 16 * y, from + size_t(y) * kW, 16 * sizeof(Pixel));
    benchmark::DoNotOptimize(save);
    benchmark::ClobberMemory();
    old = p;
  }
}
// What a pointer move does at the least on a host page: the old square put back, the new
// one saved, the 16x16 image put over it with colour 255 transparent.
template <Path path>
void PlainPointerMove8(benchmark::State& st) {
  uint8_t* page = Page8();
  uint8_t save[16 * 16], image[16 * 16];
  std::memset(save, 0, sizeof save);
  for (int i = 0; i < 256; ++i) image[i] = uint8_t(i % 3 ? 15 : 255);
  const std::vector<Pt>& spots = Spots(path);
  Pt old = spots[0];
  size_t i = 1;
  for (auto _ : st) {
    const Pt p = spots[i++ & 255];
    uint8_t* back = page + size_t(old.y) * kW + size_t(old.x);
    for (int y = 0; y < 16; ++y) std::memcpy(back + size_t(y) * kW, save + 16 * y, 16);
    uint8_t* to = page + size_t(p.y) * kW + size_t(p.x);
    for (int y = 0; y < 16; ++y, to += kW) {
      std::memcpy(save + 16 * y, to, 16);
      for (int x = 0; x < 16; ++x) to[x] = image[16 * y + x] == 255 ? to[x] : image[16 * y + x];
    }
    benchmark::DoNotOptimize(save);
    benchmark::ClobberMemory();
    old = p;
  }
}

// The library's own block copies: the saved square put back with Tarvik.PUT (no mask
// colour) and the new one taken with Tarvik.GET, on the virtual PC's page.
template <Path path>
void TwoBlockCopies_g2a(benchmark::State& st) {
  Pc();
  g2a::Set800x600();
  g2a::SetMaskColor(-1);
  std::vector<uint8_t> save(4 + 256);
  const std::vector<Pt>& spots = Spots(path);
  Pt old = spots[0];
  g2a::Tarvik::GET(int16_t(old.x), int16_t(old.y), int16_t(old.x + 15), int16_t(old.y + 15), save);
  size_t i = 1;
  for (auto _ : st) {
    const Pt p = spots[i++ & 255];
    g2a::Tarvik::PUT(int16_t(old.x), int16_t(old.y), save);
    g2a::Tarvik::GET(int16_t(p.x), int16_t(p.y), int16_t(p.x + 15), int16_t(p.y + 15), save);
    old = p;
  }
}

template <Path path>
void TwoBlockCopies8(benchmark::State& st) { TwoBlockCopies<uint8_t, path>(st, Page8()); }
template <Path path>
void TwoBlockCopies32(benchmark::State& st) { TwoBlockCopies<uint32_t, path>(st, Page32()); }

BENCHMARK(Updatemouse_g2b8<Path::Walk>)->Name("Updatemouse_g2b8");
BENCHMARK(Updatemouse_g2a<Path::Walk>)->Name("Updatemouse_g2a");
BENCHMARK(Updatemouse_g1<Path::Walk>)->Name("Updatemouse_g1");
BENCHMARK(Updatemouse_g2b32<Path::Walk>)->Name("Updatemouse_g2b32");
BENCHMARK(MoveAndUpdatemouse_g2b8);
BENCHMARK(TwoBlockCopies8<Path::Walk>)->Name("TwoBlockCopies8");
BENCHMARK(TwoBlockCopies32<Path::Walk>)->Name("TwoBlockCopies32");
BENCHMARK(PlainPointerMove8<Path::Walk>)->Name("PlainPointerMove8");
BENCHMARK(TwoBlockCopies_g2a<Path::Walk>)->Name("TwoBlockCopies_g2a");
// Jumps across the page: most calls move the video window twice (a BIOS call each).
BENCHMARK(Updatemouse_g2b8<Path::Jumps>)->Name("Updatemouse_jumps_g2b8");
BENCHMARK(Updatemouse_g2b32<Path::Jumps>)->Name("Updatemouse_jumps_g2b32");
BENCHMARK(TwoBlockCopies8<Path::Jumps>)->Name("TwoBlockCopies_jumps8");
BENCHMARK(TwoBlockCopies32<Path::Jumps>)->Name("TwoBlockCopies_jumps32");

bool r1 = benchsupport::ratio("Updatemouse_g2b8", "TwoBlockCopies8", "< 3");
bool r2 = benchsupport::ratio("Updatemouse_g2a", "TwoBlockCopies8", "< 3");
bool r3 = benchsupport::ratio("Updatemouse_g1", "TwoBlockCopies8", "< 3");
bool r4 = benchsupport::ratio("Updatemouse_g2b32", "TwoBlockCopies32", "< 3");
bool r5 = benchsupport::ratio("MoveAndUpdatemouse_g2b8", "TwoBlockCopies8");
bool r8 = benchsupport::ratio("PlainPointerMove8", "TwoBlockCopies8");
bool r9 = benchsupport::ratio("Updatemouse_g2a", "TwoBlockCopies_g2a", "< 3");
bool r10 = benchsupport::ratio("TwoBlockCopies_g2a", "TwoBlockCopies8");
bool r6 = benchsupport::ratio("Updatemouse_jumps_g2b8", "TwoBlockCopies_jumps8", "< 3");
bool r7 = benchsupport::ratio("Updatemouse_jumps_g2b32", "TwoBlockCopies_jumps32", "< 3");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
