// First generation: Tarvik.PRINT and the BIOS font choice.
//
// PRINT draws each glyph row with Tarvik.LINE: two neighbouring cells at a time, first
// the background pass over their 16 pixels with the inverted row bits of both characters
// as the line pattern, then the foreground pass with the row bits themselves. A last
// character without a neighbour gets a 9-pixel line whose ninth pattern bit is 0. Only a
// colour of exactly -1 skips its pass; a line whose pattern has no set bit would draw
// nothing and is left out. The pixels are those of the second generation's PRINT with the
// same 8-pixel font.
#include <vector>

#include "g1/target.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga/text.h"

namespace g1 {

void SetROMFont(int Nr) {
  static constexpr uint8_t kTables[] = {svgacore::kFont8x8, svgacore::kFont8x16, 0x02};
  if (Nr < 0 || Nr > 2) return;
  svgacore::FontChoice f = svgacore::RomFont(kTables[Nr]);
  ParamBlock& p = Screen.Params;
  p.FontSegment = f.segment;
  p.FontOffset = f.offset;
  p.FontWidth = f.width;
  p.FontHeight = f.height;
}

namespace Tarvik {

void PRINT(int16_t X, int16_t Y, std::string_view text, int16_t C, int16_t B) {
  if (Screen.ScreenWidth() == 0) return;
  text = svgacore::UpToZero(text);
  const ParamBlock& p = Screen.Params;
  if (text.empty() || p.FontHeight == 0) return;
  static std::vector<uint8_t> table;
  const svgacore::FontImage f =
      svgacore::FontTable(p.FontSegment, p.FontOffset, 8, p.FontHeight, dospc::kVideoWindowSegment, text, table);
  for (size_t i = 0; i < text.size(); i += 2) {
    const bool pair = i + 1 < text.size();
    const uint8_t* g0 = f.glyphs + size_t(uint8_t(text[i])) * f.height;
    const uint8_t* g1 = pair ? f.glyphs + size_t(uint8_t(text[i + 1])) * f.height : nullptr;
    const int x = X + int(i) * 8;
    const int x_end = x + (pair ? 15 : 8);
    for (unsigned r = 0; r < f.height; ++r) {
      const uint16_t bits = uint16_t((g0[r] << 8) | (pair ? g1[r] : 0));
      // Without a neighbour the second byte is 0, and so is the ninth bit of its
      // inverted pattern.
      const uint16_t clear = pair ? uint16_t(~bits) : uint16_t(~bits & 0xFF00);
      const int16_t y = int16_t(Y + int(r));
      if (B != -1 && clear != 0) LINE(int16_t(x), y, int16_t(x_end), y, B, int16_t(clear));
      if (C != -1 && bits != 0) LINE(int16_t(x), y, int16_t(x_end), y, C, int16_t(bits));
    }
  }
}

}  // namespace Tarvik
}  // namespace g1
