// SVGA shapes on an 800x600 8-bit page: PSET at random points, random 200-pixel lines
// (solid and dashed), circles and filled circles of radius 50, and triangles, against
// plain loops and Allegro's memory bitmaps.
#include <cmath>

#include "svga_peers.h"

namespace {

using namespace svgabench;
namespace T2 = g2b::Tarvik;
namespace T1 = g1::Tarvik;

// Built on first use and then kept, so every PSET contender walks the same 4096 points in the same
// order. The size must stay a power of two that matches the & 4095 in the loops; a shorter vector
// would be read past its end.
const std::vector<Pt>& RandomPoints() {
  static std::vector<Pt> p = Points(4096, 0, kW - 1, 0, kH - 1, 3);
  return p;
}

// One line from (x, y) to (x1, y1), both ends included.
struct Seg {
  int x, y, x1, y1;
};
// 200-pixel lines in every direction, wholly on the page.
const std::vector<Seg>& Lines() {
  static std::vector<Seg> v = [] {
    std::vector<Seg> out;
    // The margin of 201 keeps the far ends on the page: x starts in 201..598 and moves by at most
    // 200, giving 1..798, and y starts in 201..398, giving 1..598. PlainLine relies on this
    // because it does not clip.
    std::vector<Pt> starts = Points(1024, 201, kW - 202, 201, kH - 202, 4);
    std::mt19937 rng(5);
    for (Pt s : starts) {
      double a = std::uniform_real_distribution<double>(0, 6.283185307)(rng);
      // Rounds to the nearest pixel; at 45 degrees, 200 * 0.7071 = 141.4 gives an offset of 141 on
      // both axes.
      out.push_back({s.x, s.y, s.x + int(std::lround(200 * std::cos(a))), s.y + int(std::lround(200 * std::sin(a)))});
    }
    return out;
  }();
  return v;
}
const std::vector<Pt>& Centres() {
  // With radius 50, centres in 51..748 by 51..548 keep each circle within 1..798 by 1..598, so no
  // part of one falls off the page.
  static std::vector<Pt> p = Points(256, 51, kW - 52, 51, kH - 52, 6);
  return p;
}
struct Tri {
  int x1, y1, x2, y2, x3, y3;
};
// Triangles within 100x100 boxes.
const std::vector<Tri>& Triangles() {
  static std::vector<Tri> v = [] {
    std::vector<Tri> out;
    std::vector<Pt> origin = Points(256, 0, kW - 101, 0, kH - 101, 7);
    // Three corners for each of the 256 origins, hence 768. Offsets run 0..100 and origins end at
    // 699 and 499, so the furthest corner is (799, 599), still on the page. Corners are random, so
    // their winding order varies.
    std::vector<Pt> corner = Points(768, 0, 100, 0, 100, 8);
    for (size_t i = 0; i < origin.size(); ++i) {
      Pt o = origin[i], a = corner[3 * i], b = corner[3 * i + 1], c = corner[3 * i + 2];
      out.push_back({o.x + a.x, o.y + a.y, o.x + b.x, o.y + b.y, o.x + c.x, o.y + c.y});
    }
    return out;
  }();
  return v;
}

// Four pixels on and four off, read from the top bit down.
constexpr uint16_t kDash = 0xF0F0;

// The plain loop: Bresenham with the same stepping and pattern rotation, stored straight
// into a flat page, no clipping (every line is on the page).
void PlainLine(uint8_t* page, int x, int y, int x1, int y1, uint8_t c, uint16_t style) {
  int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
  // When d is negative the step is (sx, sy), along the longer axis only; otherwise it is the
  // diagonal (ddx, ddy). From (0,0) to (4,2), major is 4, minor 2 and d starts at 0, so d goes 0,
  // -4, 0, -4 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
  int sx = dy < dx ? 1 : 0, sy = dy < dx ? 0 : 1, ddx = 1, ddy = 1;
  int major = dy >= dx ? dy : dx, minor = dy >= dx ? dx : dy;
  int d = 2 * minor - major;
  if (x > x1) sx = -sx, ddx = -1;
  if (y > y1) sy = -sy, ddy = -1;
  uint32_t pattern = style;
  // The count is inclusive so that both end points are drawn; a line of zero length still visits
  // one pixel.
  for (int i = 0; i <= major; ++i) {
    bool on = pattern & 0x8000;
    // Rotates 16 bits left inside a 32-bit variable: 0xF0F0 becomes 0xE1E1. Without the mask, bits
    // pushed above bit 15 would come back through the right shift. The pattern moves on for unlit
    // pixels too.
    pattern = ((pattern << 1) | (pattern >> 15)) & 0xFFFF;
    if (on) page[y * kW + x] = c;
    if (d < 0) d += 2 * minor, x += sx, y += sy;
    else d += 2 * (minor - major), x += ddx, y += ddy;
  }
}

// --- PSET --------------------------------------------------------------------------

void PSET_g2b(benchmark::State& st) {
  // The mode is set before the loop, so its cost is not part of the timing.
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = RandomPoints()[i++ & 4095];
    T2::PSET(int16_t(p.x), int16_t(p.y), 5);
  }
}
void PSET_g1(benchmark::State& st) {
  G1();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = RandomPoints()[i++ & 4095];
    T1::PSET(int16_t(p.x), int16_t(p.y), 5);
  }
}
void PSET_plain(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Pt p = RandomPoints()[i++ & 4095];
    // RandomPoints yields only points on the page, so this test always passes; it adds the cost of
    // a bounds check without changing what is drawn.
    if (p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH) Page8()[p.y * kW + p.x] = 5;
    // Makes the compiler treat the page as read here; otherwise it could drop or merge stores that
    // nothing uses.
    benchmark::ClobberMemory();
  }
}
// The same with every point in the first 64 KB window: the cost without the two 4F05h
// calls (windows A and B) that a change of bank takes.
void PSET_g2b_onebank(benchmark::State& st) {
  G2b8();
  // 65535 / 800 is 81, so y runs 0..80 and the last offset is 80 * 800 + 799 = 64799. Row 81 would
  // end at 65599, past the 64 KB window.
  static std::vector<Pt> near = Points(4096, 0, kW - 1, 0, 65535 / kW - 1, 9);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = near[i++ & 4095];
    T2::PSET(int16_t(p.x), int16_t(p.y), 5);
  }
}
BENCHMARK(PSET_g2b);
BENCHMARK(PSET_g2b_onebank);
BENCHMARK(PSET_g1);
BENCHMARK(PSET_plain);
// The variable exists so that the call runs during static initialisation, before main.
bool r1 = benchsupport::ratio("PSET_g2b", "PSET_plain");

// --- LINE --------------------------------------------------------------------------

template <uint16_t Style>
void LINE_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Seg s = Lines()[i++ & 1023];
    // The cast keeps all sixteen bits: 0xFFFF is passed as -1 and 0xF0F0 as -3856.
    T2::LINE(int16_t(s.x), int16_t(s.y), int16_t(s.x1), int16_t(s.y1), 6, int16_t(Style));
  }
}
template <uint16_t Style>
void LINE_g1(benchmark::State& st) {
  G1();
  size_t i = 0;
  for (auto _ : st) {
    Seg s = Lines()[i++ & 1023];
    T1::LINE(int16_t(s.x), int16_t(s.y), int16_t(s.x1), int16_t(s.y1), 6, int16_t(Style));
  }
}
template <uint16_t Style>
void LINE_plain(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) {
    Seg s = Lines()[i++ & 1023];
    PlainLine(Page8(), s.x, s.y, s.x1, s.y1, 6, Style);
    benchmark::ClobberMemory();
  }
}
// Without Name, the instances would be registered under their source spelling, such as
// LINE_g2b<0xFFFF>, and the ratio lines below would not refer to them.
BENCHMARK(LINE_g2b<0xFFFF>)->Name("LINE_solid_g2b");
BENCHMARK(LINE_g1<0xFFFF>)->Name("LINE_solid_g1");
BENCHMARK(LINE_plain<0xFFFF>)->Name("LINE_solid_plain");
BENCHMARK(LINE_g2b<kDash>)->Name("LINE_dashed_g2b");
BENCHMARK(LINE_g1<kDash>)->Name("LINE_dashed_g1");
BENCHMARK(LINE_plain<kDash>)->Name("LINE_dashed_plain");
bool r2 = benchsupport::ratio("LINE_solid_g2b", "LINE_solid_plain", "< 1.5");
bool r3 = benchsupport::ratio("LINE_dashed_g2b", "LINE_dashed_plain", "< 1.5");
bool r4 = benchsupport::ratio("LINE_solid_g1", "LINE_solid_plain");
bool r5 = benchsupport::ratio("LINE_dashed_g1", "LINE_dashed_plain");

// --- circles and triangles -----------------------------------------------------------

void CIRCLE_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Pt c = Centres()[i++ & 255];
    T2::CIRCLE(int16_t(c.x), int16_t(c.y), 50, 7);
  }
}
void CIRCLE_g1(benchmark::State& st) {
  G1();
  size_t i = 0;
  for (auto _ : st) {
    Pt c = Centres()[i++ & 255];
    T1::CIRCLE(int16_t(c.x), int16_t(c.y), 50, 7);
  }
}
void FILLCIRCLE_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Pt c = Centres()[i++ & 255];
    T2::FILLCIRCLE(int16_t(c.x), int16_t(c.y), 50, 7);
  }
}
void TRIFILL_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    const Tri& t = Triangles()[i++ & 255];
    T2::TRIFILL(int16_t(t.x1), int16_t(t.y1), int16_t(t.x2), int16_t(t.y2), int16_t(t.x3), int16_t(t.y3), 8);
  }
}
BENCHMARK(CIRCLE_g2b);
BENCHMARK(CIRCLE_g1);
BENCHMARK(FILLCIRCLE_g2b);
BENCHMARK(TRIFILL_g2b);

#ifdef BENCH_HAVE_ALLEGRO4
void PSET_allegro(benchmark::State& st) {
  // Fetched ahead of the loop, so installing Allegro and creating the bitmap on first use are not
  // timed.
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = RandomPoints()[i++ & 4095];
    putpixel(b, p.x, p.y, 5);
    benchmark::ClobberMemory();
  }
}
void LINE_solid_allegro(benchmark::State& st) {
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Seg s = Lines()[i++ & 1023];
    line(b, s.x, s.y, s.x1, s.y1, 6);
    benchmark::ClobberMemory();
  }
}
// Allegro's dashed line: do_line with a callback that keeps the pattern.
uint32_t g_pattern;
void DashedPixel(BITMAP* b, int x, int y, int c) {
  bool on = g_pattern & 0x8000;
  // The same rotation as in PlainLine, done before the test of on so that skipped pixels also
  // advance the pattern.
  g_pattern = ((g_pattern << 1) | (g_pattern >> 15)) & 0xFFFF;
  if (on) putpixel(b, x, y, c);
}
void LINE_dashed_allegro(benchmark::State& st) {
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Seg s = Lines()[i++ & 1023];
    // Each line must start the dash afresh, as PlainLine does. A horizontal line makes 201
    // callbacks, one more than a multiple of 8, so without the reset the next line would start one
    // bit into the pattern.
    g_pattern = kDash;
    do_line(b, s.x, s.y, s.x1, s.y1, 6, DashedPixel);
    benchmark::ClobberMemory();
  }
}
void CIRCLE_allegro(benchmark::State& st) {
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Pt c = Centres()[i++ & 255];
    circle(b, c.x, c.y, 50, 7);
    benchmark::ClobberMemory();
  }
}
void FILLCIRCLE_allegro(benchmark::State& st) {
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Pt c = Centres()[i++ & 255];
    circlefill(b, c.x, c.y, 50, 7);
    benchmark::ClobberMemory();
  }
}
void TRIFILL_allegro(benchmark::State& st) {
  BITMAP* b = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    const Tri& t = Triangles()[i++ & 255];
    triangle(b, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, 8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PSET_allegro);
BENCHMARK(LINE_solid_allegro);
BENCHMARK(LINE_dashed_allegro);
BENCHMARK(CIRCLE_allegro);
BENCHMARK(FILLCIRCLE_allegro);
BENCHMARK(TRIFILL_allegro);
// These comparisons stay inside the #ifdef because the Allegro benchmarks they name are registered
// only there.
bool a1 = benchsupport::ratio("PSET_g2b", "PSET_allegro", "<= 1");
bool a2 = benchsupport::ratio("PSET_g1", "PSET_allegro", "<= 1");
bool a2b = benchsupport::ratio("PSET_g2b_onebank", "PSET_allegro", "<= 1");
bool a3 = benchsupport::ratio("LINE_solid_g2b", "LINE_solid_allegro");
bool a4 = benchsupport::ratio("LINE_dashed_g2b", "LINE_dashed_allegro");
bool a5 = benchsupport::ratio("CIRCLE_g2b", "CIRCLE_allegro", "< 1");
bool a6 = benchsupport::ratio("CIRCLE_g1", "CIRCLE_allegro", "< 1");
bool a7 = benchsupport::ratio("FILLCIRCLE_g2b", "FILLCIRCLE_allegro", "< 1");
bool a8 = benchsupport::ratio("TRIFILL_g2b", "TRIFILL_allegro", "< 1");
#endif

}  // namespace

BENCH_MAIN_WITH_RATIOS()
