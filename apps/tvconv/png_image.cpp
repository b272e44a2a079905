// PNG reading and writing with libpng's simplified API (png_image), from and to memory.
#include "png_image.h"

#include <png.h>

#include "dospc/render.h"
#include "host_file.h"

namespace tvconv {
namespace {

// No PNG that tvconv accepts comes near this; the bound keeps a huge file out of memory.
constexpr size_t kMaxPngBytes = size_t(64) << 20;

// Releases libpng's state however the read ends.
struct ImageGuard {
  png_image& image;
  // Runs on a throw as well, including one from check_size, so no path out of ReadPng has to free
  // the state itself.
  ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

PngPixels ReadPng(const std::string& name, const std::function<void(int, int)>& check_size) {
  const std::string bytes = ReadWholeFile(name, kMaxPngBytes);
  // The length is tested first because the signature comparison reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    throw BadFile(name, "not a PNG file");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{image};
  // Takes the message at the moment of the call, since libpng writes it into image when a step
  // fails.
  auto fail = [&] { throw BadFile(name, std::string("unreadable PNG (") + image.message + ")"); };
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) fail();
  PngPixels out;
  out.width = int(image.width);
  out.height = int(image.height);
  // Only the header has been read here, so a refused size throws before the pixel buffers are
  // allocated.
  check_size(out.width, out.height);
  const size_t count = size_t(image.width) * image.height;
  // A palette PNG read into a colour-mapped format keeps its indexes as they stand.
  out.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  if (out.indexed) {
    // The format must be set before the colour map is sized, because the macro computes the size
    // from it. The map is needed for the read but then dropped: only the indexes are returned.
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    out.indexes.resize(count);
    // A row stride of 0 means rows packed without padding, which the index y * width + x in
    // PaletteIndexes relies on.
    if (!png_image_finish_read(&image, nullptr, out.indexes.data(), 0, colormap.data())) fail();
  } else {
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(count * 4);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) fail();
  }
  return out;
}

std::string EncodeIndexedPng(const IndexedImage& image, int scale, const formats::Palette& palette) {
  const int width = image.width * scale, height = image.height * scale;
  std::vector<png_byte> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    // Dividing by scale repeats each pixel as a block: at scale 3, columns 0 to 2 come from pixel
    // 0 and 3 to 5 from pixel 1.
    for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = image.At(x / scale, y / scale);
  }
  std::vector<png_byte> colormap(256 * 4);
  for (size_t i = 0; i < 256; ++i) {
    for (size_t c = 0; c < 3; ++c) colormap[4 * i + c] = dospc::dac_to_8bit(palette[i][c]);
    // Index 0 is written fully transparent, which matches PaletteIndexes turning transparent
    // pixels back into 0.
    colormap[4 * i + 3] = i == 0 ? 0 : 255;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGBA_COLORMAP;
  // The full 256 entries are declared, so any byte in pixels is a valid index.
  png.colormap_entries = 256;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes into a string
  // of that size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, colormap.data())) {
    throw std::runtime_error(std::string("libpng: ") + png.message);
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, colormap.data())) {
    throw std::runtime_error(std::string("libpng: ") + png.message);
  }
  // The second call sets size to the bytes really written, so the string is cut to that.
  bytes.resize(size);
  return bytes;
}

}  // namespace tvconv
