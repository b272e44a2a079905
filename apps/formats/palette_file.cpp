// Palette files read as LoadPal reads them.
#include "formats/palette_file.h"

#include "formats/text_items.h"
#include "tarvik/std/palette.h"

namespace formats {

Palette ReadPaletteFile(std::string_view text) {
  TextItems items(text);
  Palette palette{};
  for (auto& entry : palette) {
    const stdmod::RGBRecord c = stdmod::ReadPaletteLine(items.String());
    entry = {uint8_t(c.Red & 63), uint8_t(c.Green & 63), uint8_t(c.Blue & 63)};
  }
  return palette;
}

}  // namespace formats
