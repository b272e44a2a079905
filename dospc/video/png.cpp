// PNG files of what the screen shows (libpng's simplified writer).
#include <png.h>

#include "dospc/machine.h"
#include "dospc/render.h"

namespace dospc {

// Writes the rendered screen to a PNG file. save_screenshot asks for an indexed frame first, so
// text and 8-bit modes are stored with their palette; when render_indexed declines, as it does for
// direct-colour modes, the screen is rendered again as 32-bit pixels. Both writers return false
// with the path and libpng's message in error.
bool write_png(const std::string& path, const IndexedFrame& f, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(f.width);
  image.height = png_uint_32(f.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = png_uint_32(f.colors);
  std::vector<png_byte> colormap(size_t(f.colors) * 3);
  // Palette entries are 0x00RRGGBB: 0x00AA5500 becomes the bytes AA, 55, 00.
  for (int i = 0; i < f.colors; ++i) {
    colormap[3 * i] = png_byte(f.palette[i] >> 16);
    colormap[3 * i + 1] = png_byte(f.palette[i] >> 8);
    colormap[3 * i + 2] = png_byte(f.palette[i]);
  }
  // A row stride of 0 tells libpng that rows follow one another without padding.
  if (!png_image_write_to_file(&image, path.c_str(), 0, f.pixels.data(), 0, colormap.data())) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

bool write_png(const std::string& path, const RgbFrame& f, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(f.width);
  image.height = png_uint_32(f.height);
  image.format = PNG_FORMAT_BGRA;  // 0xFFRRGGBB in little-endian memory is B, G, R, A
  if (!png_image_write_to_file(&image, path.c_str(), 0, f.pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

bool save_screenshot(const Machine& m, const std::string& path, std::string& error) {
  IndexedFrame indexed;
  if (render_indexed(m, indexed)) return write_png(path, indexed, error);
  RgbFrame rgb;
  render_rgb(m, rgb);
  return write_png(path, rgb, error);
}

}  // namespace dospc
