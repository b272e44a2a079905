// Image files built byte by byte for the loader tests (standard module, SVGA module and
// the image viewer): GIF87a with a root-code LZW stream (or any code sequence), 8-bit PCX,
// 8- and 4-bit BMP. Plain bytes, no machine: the tests write them into drive C:.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace imagefiles {

using Bytes = std::vector<uint8_t>;

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};

inline void Put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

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

// Data in sub-blocks of up to `block` bytes and the zero-length block that ends them.
inline void PutSubBlocks(Bytes& out, const Bytes& data, size_t block = 255) {
  for (size_t i = 0; i < data.size(); i += block) {
    size_t n = std::min(block, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
  }
  out.push_back(0);
}

// An extension block: label and data sub-blocks.
inline Bytes Extension(uint8_t label, const Bytes& data) {
  Bytes b = {0x21, label};
  PutSubBlocks(b, data);
  return b;
}

struct GifSpec {
  int screen_width = 320, screen_height = 200;  // the logical screen
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;  // the pixels are then given in the file's (pass) order
  bool local_table = false;
  std::vector<Rgb8> global;  // empty: no global colour table; else 2^k entries
  uint8_t background = 0;
  uint8_t aspect = 0;
  std::string signature = "GIF87a";
  std::vector<Bytes> before_image;  // blocks between the colour table and the image
  int min_code_size = 8;
  int block_size = 255;  // of the image data's sub-blocks
};

// The file up to the image data; then the caller appends sub-blocks and the trailer.
inline Bytes GifHead(const GifSpec& s) {
  Bytes b(s.signature.begin(), s.signature.end());
  Put16(b, unsigned(s.screen_width));
  Put16(b, unsigned(s.screen_height));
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
  Put16(b, unsigned(s.left));
  Put16(b, unsigned(s.top));
  Put16(b, unsigned(s.width));
  Put16(b, unsigned(s.height));
  b.push_back(uint8_t((s.local_table ? 0x80 : 0) | (s.interlaced ? 0x40 : 0)));
  if (s.local_table) b.insert(b.end(), 6, 0);
  b.push_back(uint8_t(s.min_code_size));
  return b;
}

// A whole GIF whose pixels, in file order, are `pixels`.
inline Bytes MakeGif(const GifSpec& s, const std::vector<uint8_t>& pixels) {
  Bytes b = GifHead(s);
  PutSubBlocks(b, LzwRoots(s.min_code_size, pixels), size_t(s.block_size));
  b.push_back(0x3B);
  return b;
}

inline Bytes MakePcx(int width, int height, int bytes_per_line, const Bytes& data,
                     const std::vector<Rgb8>& palette, uint8_t manufacturer = 10, uint8_t bits = 8) {
  Bytes b;
  b.reserve(128 + data.size() + 769);
  b.resize(128);
  b[0] = manufacturer;
  b[1] = 5;
  b[2] = 1;
  b[3] = bits;
  auto put = [&](size_t at, unsigned v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  };
  put(8, unsigned(width - 1));
  put(10, unsigned(height - 1));
  b[65] = 1;
  put(66, unsigned(bytes_per_line));
  b.insert(b.end(), data.begin(), data.end());
  b.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    Rgb8 c = i < int(palette.size()) ? palette[size_t(i)] : Rgb8{};
    b.insert(b.end(), {c.r, c.g, c.b});
  }
  return b;
}

// PCX run-length bytes of one row of pixels: runs of equal pixels, single bytes where
// they are below C0h.
inline Bytes PcxRle(const std::vector<uint8_t>& row) {
  Bytes out;
  for (size_t i = 0; i < row.size();) {
    size_t n = 1;
    while (i + n < row.size() && row[i + n] == row[i] && n < 63) ++n;
    if (n == 1 && row[i] < 0xC0) {
      out.push_back(row[i]);
    } else {
      out.push_back(uint8_t(0xC0 + n));
      out.push_back(row[i]);
    }
    i += n;
  }
  return out;
}

// BMP of 8 or 4 bits per pixel, rows bottom-up padded to 4 bytes with `fill`; 8-bit files
// carry 256 palette entries, 4-bit files 16. pixel(x, y) with y = 0 at the top.
inline Bytes MakeBmp(int32_t width, int32_t height, const std::function<uint8_t(int, int)>& pixel,
                     const std::vector<Rgb8>& palette = {}, uint16_t bits = 8,
                     uint32_t compression = 0, uint8_t fill = 0xEE) {
  const int rows = std::max(height, 0), cols = std::max(width, 0);
  const int entries = bits == 4 ? 16 : 256;
  const int data_bytes = bits == 4 ? (cols + 1) / 2 : cols;
  const int row_bytes = data_bytes + ((-data_bytes) & 3);
  const uint32_t offset = 54 + 4 * uint32_t(entries);
  Bytes b = {'B', 'M'};
  Put32(b, offset + uint32_t(row_bytes * rows));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  for (int i = 0; i < entries; ++i) {
    Rgb8 c = i < int(palette.size()) ? palette[size_t(i)] : Rgb8{};
    b.insert(b.end(), {c.b, c.g, c.r, 0});
  }
  for (int r = rows - 1; r >= 0; --r) {
    if (bits == 4) {
      for (int x = 0; x < cols; x += 2)
        b.push_back(uint8_t((pixel(x, r) << 4) | (x + 1 < cols ? pixel(x + 1, r) & 15 : 0)));
    } else {
      for (int x = 0; x < cols; ++x) b.push_back(pixel(x, r));
    }
    b.insert(b.end(), size_t(row_bytes - data_bytes), fill);
  }
  return b;
}

}  // namespace imagefiles
