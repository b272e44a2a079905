// Reading the PNG files of `shot` in tests: palette indexes and the palette as written.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct PngFile {
  int width = 0, height = 0;
  bool paletted = false;
  std::vector<uint8_t> indexes;        // paletted: one byte per pixel
  std::vector<uint32_t> rgb;           // every image: 0xRRGGBB per pixel
  std::vector<uint32_t> palette;       // paletted: 0xRRGGBB per entry
  uint8_t index(int x, int y) const { return indexes[size_t(y) * width + x]; }
  uint32_t pixel(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// False when the file is missing or not a PNG.
inline bool read_png(const std::string& path, PngFile& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_png(png, info, PNG_TRANSFORM_PACKING | PNG_TRANSFORM_STRIP_16, nullptr);
  out.width = int(png_get_image_width(png, info));
  out.height = int(png_get_image_height(png, info));
  int type = png_get_color_type(png, info);
  int channels = png_get_channels(png, info);
  png_bytepp rows = png_get_rows(png, info);
  out.paletted = type == PNG_COLOR_TYPE_PALETTE;
  if (out.paletted) {
    png_colorp pal = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &pal, &n);
    for (int i = 0; i < n; ++i) out.palette.push_back((uint32_t(pal[i].red) << 16) | (pal[i].green << 8) | pal[i].blue);
  }
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (out.paletted) {
        uint8_t i = rows[y][x];
        out.indexes.push_back(i);
        out.rgb.push_back(i < out.palette.size() ? out.palette[i] : 0);
      } else {
        const png_byte* p = rows[y] + x * channels;
        out.rgb.push_back((uint32_t(p[0]) << 16) | (p[1] << 8) | p[2]);
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace testsupport
