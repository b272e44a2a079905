// Text on an 800x600 page at 8 bits: PRINT of 40 characters with the 8x16 font and a
// transparent background in each form, against Allegro's textout_ex of 40 characters with
// its 8x8 font; and G2b's PRINT of one character (the labels and caret of tvbuild's
// dialogs), where the cost of a call outweighs the pixels, against textout_ex of one.
#include <string>

#include "svga_peers.h"
#include "tarvik/svga_g2a.h"

namespace {

using namespace svgabench;

const std::string& Text40() {
  static std::string s = "The quick brown fox jumps over the lazy ";
  return s;
}
const std::vector<Pt>& Spots() {
  static std::vector<Pt> s = Points(256, 0, kW - 320, 0, kH - 16, 21);
  return s;
}

void PRINT40_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g2b::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), Text40(), 15, -1);
  }
}
void PRINT40_g2a(benchmark::State& st) {
  Pc();
  g2a::Set800x600();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g2a::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), Text40(), 15, -1);
  }
}
// G2a with the font image in the XMS block (one block move per call), as ptredit runs:
// a machine of its own whose data directory holds Tarvik.Fnt.
void PRINT40_g2a_loaded(benchmark::State& st) {
  static dospc::Machine* m = [] {
    dospc::Settings s;
    s.data_dir = SUITE_DATA_DIR;
    return new dospc::Machine(s);
  }();
  dospc::Machine* before = dospc::set_current_machine(m);
  g2a::Offscreen = {};
  g2a::Set800x600();
  g2a::Tarvik::LoadFONT("Tarvik.Fnt");
  if (!g2a::Offscreen.FontLoaded) st.SkipWithError("Tarvik.Fnt not loaded");
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g2a::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), Text40(), 15, -1);
  }
  dospc::set_current_machine(before);
}
void PRINT40_g1(benchmark::State& st) {
  G1();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g1::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), Text40(), 15, -1);
  }
}
// One character with the 8x16 font the mode set selects, and with the 8x8 ROM font of
// Allegro's own size.
void PRINT1_g2b(benchmark::State& st) {
  G2b8();
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g2b::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), "A", 15, -1);
  }
}
void PRINT1_g2b_8x8(benchmark::State& st) {
  G2b8();
  g2b::SetROMFont(0);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    g2b::Tarvik::PRINT(int16_t(p.x), int16_t(p.y), "A", 15, -1);
  }
  g2b::SetROMFont(1);
}
BENCHMARK(PRINT40_g2b);
BENCHMARK(PRINT1_g2b);
BENCHMARK(PRINT1_g2b_8x8);
BENCHMARK(PRINT40_g2a);
BENCHMARK(PRINT40_g1);

#ifdef BENCH_HAVE_ALLEGRO4
void PRINT40_allegro_textout_8x8(benchmark::State& st) {
  BITMAP* dst = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    textout_ex(dst, font, Text40().c_str(), p.x, p.y, 15, -1);
  }
}
BENCHMARK(PRINT40_allegro_textout_8x8);
void PRINT1_allegro_textout_8x8(benchmark::State& st) {
  BITMAP* dst = Allegro(8);
  size_t i = 0;
  for (auto _ : st) {
    Pt p = Spots()[i++ & 255];
    textout_ex(dst, font, "A", p.x, p.y, 15, -1);
  }
}
BENCHMARK(PRINT1_allegro_textout_8x8);
bool r1 = benchsupport::ratio("PRINT40_g2b", "PRINT40_allegro_textout_8x8", "<= 1");
bool r2 = benchsupport::ratio("PRINT40_g2a", "PRINT40_allegro_textout_8x8", "<= 1");
bool r3 = benchsupport::ratio("PRINT40_g2a_loaded", "PRINT40_allegro_textout_8x8", "<= 1");
bool r4 = benchsupport::ratio("PRINT40_g1", "PRINT40_allegro_textout_8x8", "<= 1");
bool r5 = benchsupport::ratio("PRINT1_g2b", "PRINT1_allegro_textout_8x8", "<= 1");
bool r6 = benchsupport::ratio("PRINT1_g2b_8x8", "PRINT1_allegro_textout_8x8", "<= 1");
#endif
BENCHMARK(PRINT40_g2a_loaded);

}  // namespace

BENCH_MAIN_WITH_RATIOS()
