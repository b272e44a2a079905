// Uncompressed 8-bit BMP decoder: the 54-byte file header and BITMAPINFOHEADER, the
// 256-entry palette behind it, and the rows read bottom-up, each with one read straight
// into the memory the target names for it (video memory, a row buffer).
#pragma once

#include <cstdint>
#include <span>

#include "tarvik/imageio/palette.h"
#include "tarvik/imageio/source.h"

namespace imageio {

struct BmpHeader {
  uint16_t type = 0;         // 4D42h, the letters BM
  uint32_t data_offset = 0;  // of the pixel rows
  int32_t width = 0, height = 0;
  uint16_t bits = 0;         // bits per pixel
  uint32_t compression = 0;
  // A file row: width bytes padded to a multiple of 4 (0 for a width that is not positive).
  int64_t RowBytes() const { return width > 0 ? int64_t(width) + ((-int64_t(width)) & 3) : 0; }
};

// The 54 header bytes from the start of the file; bytes past its end read as zeros.
BmpHeader ReadBmpHeader(Source& src);

class BmpTarget {
 public:
  virtual ~BmpTarget() = default;
  virtual void SetPalette(int first, std::span<const Rgb6> entries) = 0;
  // The image rows (0 = top) the target shows, of an image `height` rows tall: first to
  // last inclusive, within 0 .. height - 1. Rows outside are skipped without reading.
  struct RowRange {
    int64_t first = 0, last = -1;
  };
  virtual RowRange Rows(int64_t height) = 0;
  // Memory for image row r, whose file row is `row_bytes` long: the first bytes of the
  // row are read into it (empty: the row is skipped).
  virtual std::span<uint8_t> Row(int64_t r, int64_t row_bytes) = 0;
  // After the read of row r: how many bytes arrived (fewer at the end of the file).
  virtual void RowRead(int64_t r, size_t bytes) {}
};

enum class BmpStatus {
  Done,
  UnknownType,  // "Unknown type.": not BM, or compressed
  Not8Bit,      // "Not an 8 bit image."
};

const char* BmpMessage(BmpStatus status);

// Rows are read from image row height - 1 (the file's first) up to row 0.
BmpStatus DecodeBmp8(Source& src, BmpTarget& target);

}  // namespace imageio
