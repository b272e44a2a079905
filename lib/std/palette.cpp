// Standard module: DAC palette, fades and palette files.
//
//   3C6h pixel mask (FFh before each Palette access)
//   3C7h read index, then red, green, blue from 3C9h
//   3C8h write index, then red, green, blue to 3C9h (the index advances after blue)
//   3DAh bit 3: vertical retrace (each fade step waits while it is set)
#include "tarvik/std/palette.h"

#include <cmath>

#include "dospc/machine.h"
#include "runtime/file.h"
#include "runtime/number.h"

namespace stdmod {

PaletteModuleState PaletteState;

void ChangePal(int Color2Change, int R, int G, int B) {
  auto& m = dospc::pc();
  m.out(0x3C8, uint8_t(Color2Change));
  m.out(0x3C9, uint8_t(R));
  m.out(0x3C9, uint8_t(G));
  m.out(0x3C9, uint8_t(B));
}

namespace Palette {

void GetColor(int Attr, RGBRecord& RGB) {
  auto& m = dospc::pc();
  m.out(0x3C6, 0xFF);
  m.out(0x3C7, uint8_t(Attr));
  RGB.Red = m.in(0x3C9);
  RGB.Green = m.in(0x3C9);
  RGB.Blue = m.in(0x3C9);
}

void SetColor(int Attr, const RGBRecord& RGB) {
  auto& m = dospc::pc();
  m.out(0x3C6, 0xFF);
  m.out(0x3C8, uint8_t(Attr));
  m.out(0x3C9, uint8_t(RGB.Red));
  m.out(0x3C9, uint8_t(RGB.Green));
  m.out(0x3C9, uint8_t(RGB.Blue));
}

namespace {

constexpr int kFadeSteps = 64;  // enough for any 6-bit intensity to reach its end

// The only pacing of a fade: a step never starts during the vertical retrace.
void WaitWhileRetrace() {
  auto& m = dospc::pc();
  while (m.in(0x3DA) & 0x08) {
  }
}

}  // namespace

void FadeOut() {
  auto& s = PaletteState;
  for (int i = 0; i < 256; ++i) {
    GetColor(i, s.RGB);
    s.SavedPalette.Red[i] = s.RGB.Red;
    s.SavedPalette.Green[i] = s.RGB.Green;
    s.SavedPalette.Blue[i] = s.RGB.Blue;
  }
  for (int step = 0; step < kFadeSteps; ++step) {
    WaitWhileRetrace();
    for (int i = 0; i < 256; ++i) {
      GetColor(i, s.RGB);
      s.RGB = FadeOutStep(s.RGB);
      SetColor(i, s.RGB);
    }
  }
}

void FadeIn() {
  auto& s = PaletteState;
  for (int step = 0; step < kFadeSteps; ++step) {
    WaitWhileRetrace();
    for (int i = 0; i < 256; ++i) {
      GetColor(i, s.RGB);
      s.RGB = FadeInStep(s.RGB, {s.SavedPalette.Red[i], s.SavedPalette.Green[i],
                                 s.SavedPalette.Blue[i]});
      SetColor(i, s.RGB);
    }
  }
}

}  // namespace Palette

namespace {

// "05" below 10, " 63" from 10 on.
std::string TwoDigits(int v) {
  std::string t = runtime::integer_text(v);  // " 5", " 63"
  if (v >= 0 && v < 10) t[0] = '0';
  return t;
}

// MID$(text, start, 3) read as a number, integer part. Three characters hold at most
// "9E9", so the value fits; it is kept within 16 bits all the same.
int16_t Field(std::string_view item, size_t start) {
  if (start > item.size()) return 0;
  double v = std::trunc(runtime::val(item.substr(start - 1, 3)));
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return int16_t(v);
}

}  // namespace

std::string PaletteFileLine(const RGBRecord& c) {
  return TwoDigits(c.Red) + " " + TwoDigits(c.Green) + " " + TwoDigits(c.Blue);
}

RGBRecord ReadPaletteLine(std::string_view item) {
  return {Field(item, 1), Field(item, 4), Field(item, 8)};
}

void LoadPal(std::string_view Filename) {
  runtime::File f(Filename, runtime::Mode::Input);
  for (int i = 0; i < 256; ++i) {
    RGBRecord c = ReadPaletteLine(f.input_string());
    ChangePal(i, c.Red, c.Green, c.Blue);
  }
  f.close();
}

void SavePal(std::string_view Filename) {
  runtime::File f(Filename, runtime::Mode::Output);
  RGBRecord c;
  for (int i = 0; i < 256; ++i) {
    Palette::GetColor(i, c);
    f.print_line(PaletteFileLine(c));
  }
  f.close();
}

}  // namespace stdmod
