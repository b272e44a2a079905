// PNG files through libpng's simplified API: reading any PNG as palette indexes or RGBA,
// writing an indexed PNG whose colour 0 is transparent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/palette_file.h"

namespace tvconv {

// Palette indexes, row by row.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A PNG's pixels: an indexed PNG's indexes as they stand, any other PNG (grey, RGB,
// with or without alpha) as 8-bit red, green, blue, alpha.
struct PngPixels {
  int width = 0, height = 0;
  bool indexed = false;
  std::vector<uint8_t> indexes;  // indexed: one per pixel
  std::vector<uint8_t> rgba;     // otherwise: four per pixel
};

// Reads the PNG file `name`. `check_size` sees the width and height before any pixel is
// read and throws to refuse them. BadFile when the file is no PNG or libpng cannot
// decode it.
PngPixels ReadPng(const std::string& name, const std::function<void(int, int)>& check_size);

// The bytes of an indexed PNG of `image`, each pixel a `scale` x `scale` block, with
// `palette` (6-bit entries, 63 -> 255) and entry 0 transparent through the tRNS chunk.
std::string EncodeIndexedPng(const IndexedImage& image, int scale, const formats::Palette& palette);

}  // namespace tvconv
