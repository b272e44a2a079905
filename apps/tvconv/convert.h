// The conversions of tvconv between sprite and pointer files and pictures of palette
// indexes, and from a PNG's pixels to palette indexes.
#pragma once

#include <string>
#include <string_view>

#include "formats/palette_file.h"
#include "png_image.h"

namespace tvconv {

// The picture of a .pm2 file of either layout: its width x height cells, each the colour
// the editor paints (the value rounded, its low byte). formats::FormatError for a file
// that is not a sprite of 1 to 100 cells each way.
IndexedImage SpriteImage(std::string_view pm2_text);
// The .pm2 file of `image` (1 to 100 pixels each way), exactly as the editor writes it.
std::string SpriteText(const IndexedImage& image);

// The 16 x 16 picture of a .cur file: each value's low byte, as the editor shows it.
// formats::FormatError for a text that is no pointer file.
IndexedImage PointerImage(std::string_view cur_text);
// The .cur file of a 16 x 16 `image`, exactly as the editor writes it.
std::string PointerText(const IndexedImage& image);

// The palette index of each `scale` x `scale` block of `png` (its top-left pixel): an
// indexed PNG's index as it stands; otherwise 0 for a transparent pixel (alpha below
// half) and the nearest colour of `palette` for an opaque one, never 0 unless the pixel
// is exactly colour 0 and no other entry is.
IndexedImage PaletteIndexes(const PngPixels& png, int scale, const formats::Palette& palette);

}  // namespace tvconv
