// Image files built byte by byte for the loader tests: GIF87a with a root-code LZW
// stream (or any code sequence), 8-bit PCX and 8-bit BMP.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace stdtest {

struct Rgb8 {
  uint8_t r, g, b;
};

// LZW codes packed least-significant bit first, the code size following the decoder's
// table as it grows (every code but a clear or the first after one adds an entry).
class CodeWriter {
 public:
  explicit CodeWriter(int min_code_size) : m_(min_code_size) { Reset(); }
  // Sizes outside the format (for refusal tests) are written as 12-bit codes.
  int clear() const { return m_ < 12 ? 1 << m_ : 4096; }
  int end() const { return clear() + 1; }
  int next() const { return next_; }
  void Code(int code) {
    acc_ |= uint64_t(code) << bits_;
    bits_ += size_;
    while (bits_ >= 8) {
      out_.push_back(uint8_t(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
    if (code == clear()) {
      Reset();
      return;
    }
    if (code == end()) return;
    if (first_) {
      first_ = false;
      return;
    }
    if (next_ < 4096) {
      ++next_;
      if (next_ > (1 << size_) - 1 && size_ < 12) ++size_;
    }
  }
  Bytes Finish() {
    if (bits_ > 0) out_.push_back(uint8_t(acc_));
    bits_ = 0;
    acc_ = 0;
    return out_;
  }

 private:
  void Reset() {
    size_ = std::min(m_ + 1, 12);
    next_ = clear() + 2;
    first_ = true;
  }
  int m_, size_ = 0, next_ = 0, bits_ = 0;
  bool first_ = true;
  uint64_t acc_ = 0;
  Bytes out_;
};

// Pixels as root codes, with a clear code whenever the table would make codes wider.
inline Bytes LzwRoots(int m, const std::vector<uint8_t>& pixels) {
  CodeWriter w(m);
  w.Code(w.clear());
  for (uint8_t p : pixels) {
    if (w.next() >= (1 << (m + 1)) - 2) w.Code(w.clear());
    w.Code(p);
  }
  w.Code(w.end());
  return w.Finish();
}

// Data in sub-blocks of up to 255 bytes and the zero-length block that ends them.
inline void PutSubBlocks(Bytes& out, const Bytes& data, size_t block = 255) {
  for (size_t i = 0; i < data.size(); i += block) {
    size_t n = std::min(block, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
  }
  out.push_back(0);
}

struct GifSpec {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  bool local_table = false;
  std::vector<Rgb8> global;  // empty: no global colour table; else 2^k entries
  uint8_t background = 0;
  uint8_t aspect = 0;
  std::vector<Bytes> before_image;  // blocks between the colour table and the image
  int min_code_size = 8;
};

// The file up to the image data; then the caller appends sub-blocks and the trailer.
inline Bytes GifHead(const GifSpec& s) {
  Bytes b = {'G', 'I', 'F', '8', '7', 'a'};
  Put16(b, 320);
  Put16(b, 200);
  uint8_t flags = 0;
  if (!s.global.empty()) {
    int n = 0;
    while ((2 << n) < int(s.global.size())) ++n;
    flags = uint8_t(0x80 | n);
  }
  b.push_back(flags);
  b.push_back(s.background);
  b.push_back(s.aspect);
  for (const auto& c : s.global) b.insert(b.end(), {c.r, c.g, c.b});
  for (const auto& blk : s.before_image) b.insert(b.end(), blk.begin(), blk.end());
  b.push_back(0x2C);
  Put16(b, s.left);
  Put16(b, s.top);
  Put16(b, s.width);
  Put16(b, s.height);
  b.push_back(uint8_t((s.local_table ? 0x80 : 0) | (s.interlaced ? 0x40 : 0)));
  if (s.local_table) b.insert(b.end(), 6, 0);
  b.push_back(uint8_t(s.min_code_size));
  return b;
}

// A whole GIF whose pixels, in file order, are `pixels`.
inline Bytes MakeGif(const GifSpec& s, const std::vector<uint8_t>& pixels) {
  Bytes b = GifHead(s);
  PutSubBlocks(b, LzwRoots(s.min_code_size, pixels));
  b.push_back(0x3B);
  return b;
}

// An extension block: label and data sub-blocks.
inline Bytes Extension(uint8_t label, const Bytes& data) {
  Bytes b = {0x21, label};
  PutSubBlocks(b, data);
  return b;
}

// 8-bit PCX: the header, the run-length bytes as given, the palette behind its marker.
inline Bytes MakePcx(int width, int height, int bytes_per_line, const Bytes& data,
                     const std::vector<Rgb8>& palette, uint8_t manufacturer = 10, uint8_t bits = 8) {
  Bytes b(128, 0);
  b[0] = manufacturer;
  b[1] = 5;
  b[2] = 1;
  b[3] = bits;
  auto put = [&](size_t at, unsigned v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  };
  put(4, 0);
  put(6, 0);
  put(8, unsigned(width - 1));
  put(10, unsigned(height - 1));
  b[65] = 1;
  put(66, unsigned(bytes_per_line));
  b.insert(b.end(), data.begin(), data.end());
  b.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    Rgb8 c = i < int(palette.size()) ? palette[i] : Rgb8{0, 0, 0};
    b.insert(b.end(), {c.r, c.g, c.b});
  }
  return b;
}

// 8-bit BMP with 256 palette entries; rows bottom-up, padded to 4 bytes with `fill`.
inline Bytes MakeBmp(int32_t width, int32_t height, const std::function<uint8_t(int, int)>& pixel,
                     const std::vector<Rgb8>& palette = {}, uint16_t bits = 8,
                     uint32_t compression = 0, uint8_t fill = 0xEE) {
  const int rows = height > 0 ? height : 0;
  const int cols = width > 0 ? width : 0;
  const int row_bytes = cols + ((-cols) & 3);
  Bytes b = {'B', 'M'};
  Put32(b, uint32_t(1078 + row_bytes * rows));
  Put32(b, 0);
  Put32(b, 1078);
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  for (int i = 0; i < 256; ++i) {
    Rgb8 c = i < int(palette.size()) ? palette[i] : Rgb8{0, 0, 0};
    b.insert(b.end(), {c.b, c.g, c.r, 0});
  }
  for (int r = rows - 1; r >= 0; --r) {
    for (int x = 0; x < cols; ++x) b.push_back(pixel(x, r));
    for (int x = cols; x < row_bytes; ++x) b.push_back(fill);
  }
  return b;
}

}  // namespace stdtest
