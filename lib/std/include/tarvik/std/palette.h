// Standard module: VGA DAC palette entries, whole-palette fades and palette files.
//
// A DAC entry is three 6-bit intensities (0-63). Palette files are text: 256 lines
// ending in CR LF, line i for entry i, each value two digits wide ("05", " 63") and the
// three separated by one blank (" 63  32 05").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stdmod {

struct RGBRecord {
  int16_t Red = 0, Green = 0, Blue = 0;
  constexpr bool operator==(const RGBRecord&) const = default;
};

// The palette saved by the last Palette::FadeOut, read by Palette::FadeIn.
struct SavedPaletteRecord {
  std::array<int16_t, 256> Red{}, Green{}, Blue{};
};

// Module state of the palette routines; all zero at program start.
struct PaletteModuleState {
  RGBRecord RGB;                    // the entry a fade works on
  SavedPaletteRecord SavedPalette;  // zero until the first FadeOut
};
extern PaletteModuleState PaletteState;

// DAC entry Color2Change := (R, G, B); each value goes to the DAC as its low byte.
void ChangePal(int Color2Change, int R, int G, int B);

namespace Palette {
// Read and write one DAC entry (pixel mask 3C6h set to FFh first).
void GetColor(int Attr, RGBRecord& RGB);
void SetColor(int Attr, const RGBRecord& RGB);
// Saves the palette into SavedPalette, then fades every entry to black in 64 steps.
void FadeOut();
// Raises every entry towards SavedPalette in 64 steps.
void FadeIn();

// One step of a fade for one entry: each intensity above 0 down by one, or each below
// its target up by one.
constexpr RGBRecord FadeOutStep(RGBRecord c) {
  return {int16_t(c.Red > 0 ? c.Red - 1 : c.Red), int16_t(c.Green > 0 ? c.Green - 1 : c.Green),
          int16_t(c.Blue > 0 ? c.Blue - 1 : c.Blue)};
}
constexpr RGBRecord FadeInStep(RGBRecord c, RGBRecord target) {
  return {int16_t(c.Red < target.Red ? c.Red + 1 : c.Red),
          int16_t(c.Green < target.Green ? c.Green + 1 : c.Green),
          int16_t(c.Blue < target.Blue ? c.Blue + 1 : c.Blue)};
}
}  // namespace Palette

// Reads a palette file into the DAC. A missing file, or one of fewer than 256 lines, is
// a run-time error that ends the program.
void LoadPal(std::string_view Filename);
// Writes the DAC into a palette file, replacing an existing one only once it is whole.
void SavePal(std::string_view Filename);

// The line of a palette file for one entry, without its CR LF.
std::string PaletteFileLine(const RGBRecord& c);
// The entry a line of a palette file gives, read as LoadPal reads it: the item as a
// text field is read (leading blanks skipped, ending at a comma), then characters 1-3,
// 4-6 and 8-10 each as a number, integer part.
RGBRecord ReadPaletteLine(std::string_view item);

}  // namespace stdmod
