// G2b: Tarvik.PRINT with the BIOS fonts in every pixel format, and the BIOS font choice.
#include <vector>

#include "g2b/form.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga/text.h"

namespace g2b {

void SetROMFont(int Nr) {
  static constexpr uint8_t kTables[] = {svgacore::kFont8x8, svgacore::kFont8x16, 0x02};
  if (Nr < 0 || Nr > 2) return;
  G2::SelectFont(kTables[Nr]);
}

namespace Tarvik {

// C and B are colour values; a negative one leaves its pixels unchanged. Every pixel goes
// through the pixel store (viewport, blending).
void PRINT(int16_t X, int16_t Y, std::string_view text, int32_t C, int32_t B) {
  text = svgacore::UpToZero(text);
  if (text.empty() || Screen.FontHeight == 0) return;
  static std::vector<uint8_t> table;
  const svgacore::FontImage f =
      svgacore::FontTable(Screen.FontSegment, Screen.FontOffset, Screen.FontWidth, Screen.FontHeight,
                          Screen.DrawSegment, text, table);
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    svgacore::Text<Target, decltype(px)>::Print(X, Y, text, f, C >= 0, uint32_t(C), B >= 0, uint32_t(B));
  });
}

}  // namespace Tarvik
}  // namespace g2b
