// Sprite files and PNG pixels to and from pictures of palette indexes.
#include "convert.h"

#include <climits>
#include <cmath>

#include "dospc/render.h"
#include "formats/cursor_file.h"
#include "formats/pm2_file.h"

namespace tvconv {
namespace {

using formats::FormatError;
namespace pm2 = formats::pm2;

// The colour the editor paints for a cell value: rounded (halves to even), low byte.
uint8_t CellColour(float v) {
  // The test is negated so that a NaN, which fails every comparison, is refused along with large
  // values; the conversion to int below then stays in range. 300.4 rounds to 300 and gives 44, -1
  // gives 255, 2.5 gives 2.
  if (!(std::fabs(v) < 32767.5f)) throw FormatError("holds a colour value out of range");
  return uint8_t(int(std::nearbyint(v)));
}

struct Rgb {
  int r, g, b;
};

int Distance(const Rgb& a, const Rgb& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

class NearestColour {
 public:
  // Converts the palette once to the 8-bit scale of PNG pixels, so that Distance compares like
  // with like.
  explicit NearestColour(const formats::Palette& palette) {
    for (size_t i = 0; i < 256; ++i) {
      colours_[i] = {dospc::dac_to_8bit(palette[i][0]), dospc::dac_to_8bit(palette[i][1]),
                     dospc::dac_to_8bit(palette[i][2])};
    }
  }

  // Colour 0 is the transparent one: an opaque pixel takes the nearest of 1-255 unless it
  // is exactly colour 0 and none of those is.
  uint8_t operator()(const Rgb& pixel) const {
    // Only a strictly smaller distance replaces the best, so among equal entries the lowest index
    // wins; an exact match ends the search.
    int best = 1, best_distance = INT_MAX;
    for (int i = 1; i < 256 && best_distance > 0; ++i) {
      const int d = Distance(pixel, colours_[size_t(i)]);
      if (d < best_distance) best = i, best_distance = d;
    }
    if (best_distance > 0 && Distance(pixel, colours_[0]) == 0) return 0;
    return uint8_t(best);
  }

 private:
  std::array<Rgb, 256> colours_{};
};

}  // namespace

IndexedImage SpriteImage(std::string_view pm2_text) {
  formats::TextItems items(pm2_text);
  pm2::Grid grid{};
  const pm2::Sizes sizes = pm2::Read(items, grid);
  // The sizes come from the file, so they are checked before they size the picture or index the
  // grid.
  if (sizes.width < 1 || sizes.height < 1 || sizes.width > pm2::kMaxSide || sizes.height > pm2::kMaxSide) {
    throw FormatError("has a size of " + std::to_string(sizes.width) + " x " + std::to_string(sizes.height) +
                      " (a sprite is 1 to 100 cells each way)");
  }
  IndexedImage image{sizes.width, sizes.height, {}};
  image.pixels.reserve(size_t(image.width) * size_t(image.height));
  for (int row = 1; row <= image.height; ++row) {
    // The grid is indexed column first and from 1, the picture row by row from 0: column 2 of row
    // 1 becomes pixel 1.
    for (int col = 1; col <= image.width; ++col) image.pixels.push_back(CellColour(grid[size_t(col)][size_t(row)]));
  }
  return image;
}

std::string SpriteText(const IndexedImage& image) {
  // Cells outside the picture stay zero. The picture must fit the grid, as the loops index it by
  // the picture's own size.
  pm2::Grid grid{};
  for (int row = 1; row <= image.height; ++row) {
    for (int col = 1; col <= image.width; ++col) grid[size_t(col)][size_t(row)] = image.At(col - 1, row - 1);
  }
  return pm2::FileText(grid, int16_t(image.width), int16_t(image.height));
}

IndexedImage PointerImage(std::string_view cur_text) {
  const cursorfile::ParseResult parsed = cursorfile::ParseText(cur_text);
  if (parsed.status != cursorfile::ParseStatus::Ok) {
    throw FormatError(std::string("holds ") + cursorfile::ParseStatusText(parsed.status));
  }
  IndexedImage image{cursorfile::kSide, cursorfile::kSide, {}};
  for (int16_t v : parsed.values) image.pixels.push_back(uint8_t(v));
  return image;
}

std::string PointerText(const IndexedImage& image) {
  cursorfile::Values values{};
  // The count is that of the pointer's values, so the image must hold at least as many pixels.
  for (size_t i = 0; i < values.size(); ++i) values[i] = image.pixels[i];
  return cursorfile::FileText(values);
}

IndexedImage PaletteIndexes(const PngPixels& png, int scale, const formats::Palette& palette) {
  // The division drops any remainder, so both sides should already be multiples of scale.
  IndexedImage image{png.width / scale, png.height / scale, {}};
  image.pixels.reserve(size_t(image.width) * size_t(image.height));
  const NearestColour nearest(palette);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Index of the block's top-left pixel: with scale 2 and a PNG 32 wide, x = 3, y = 1 gives 1
      // * 2 * 32 + 3 * 2 = 70, column 6 of row 2.
      const size_t i = size_t(y) * size_t(scale) * size_t(png.width) + size_t(x) * size_t(scale);
      if (png.indexed) {
        image.pixels.push_back(png.indexes[i]);
        continue;
      }
      const uint8_t* p = &png.rgba[4 * i];
      image.pixels.push_back(p[3] < 128 ? 0 : nearest({p[0], p[1], p[2]}));
    }
  }
  return image;
}

}  // namespace tvconv
