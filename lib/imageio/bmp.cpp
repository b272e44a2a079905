// BMP decoder.
//
//   0  type "BM"         10 offset of the pixel data   18 width    22 height (32-bit)
//   28 bits per pixel    30 compression (0)            54 palette: 256 x blue, green, red, 0
//   rows bottom-up, each padded to a multiple of 4 bytes
#include "tarvik/imageio/bmp.h"

#include <algorithm>

namespace imageio {

const char* BmpMessage(BmpStatus status) {
  switch (status) {
    case BmpStatus::UnknownType: return "Unknown type.";
    case BmpStatus::Not8Bit: return "Not an 8 bit image.";
    default: return "";
  }
}

BmpHeader ReadBmpHeader(Source& src) {
  uint8_t h[54] = {};
  src.Seek(0);
  src.Read(h);
  BmpHeader b;
  b.type = Le16(h);
  b.data_offset = Le32(h + 10);
  b.width = int32_t(Le32(h + 18));
  b.height = int32_t(Le32(h + 22));
  b.bits = Le16(h + 28);
  b.compression = Le32(h + 30);
  return b;
}

BmpStatus DecodeBmp8(Source& src, BmpTarget& target) {
  const BmpHeader h = ReadBmpHeader(src);
  if (h.type != 0x4D42 || h.compression != 0) return BmpStatus::UnknownType;
  if (h.bits != 8) return BmpStatus::Not8Bit;

  // All 256 entries; the colour-count field is not used. Entries the file does not
  // hold whole keep their DAC values.
  uint8_t bgrx[1024];
  src.Seek(54);
  const size_t got = src.Read(bgrx) / 4;
  Rgb6 entries[256];
  for (size_t i = 0; i < got; ++i)
    entries[i] = {BmpIntensity(bgrx[4 * i + 2]), BmpIntensity(bgrx[4 * i + 1]),
                  BmpIntensity(bgrx[4 * i])};
  if (got > 0) target.SetPalette(0, std::span<const Rgb6>(entries, got));

  // A height that is not positive (a top-down file) or a width that is not positive
  // has no rows to read.
  const int64_t height = h.height, row_bytes = h.RowBytes();
  if (height <= 0 || row_bytes <= 0) return BmpStatus::Done;
  const BmpTarget::RowRange rows = target.Rows(height);
  // Only rows whose file row starts before the end of the file hold data (the last one
  // perhaps cut short): a height beyond the data never makes the loop read on past it.
  const uint64_t length = src.Length();
  const uint64_t data = length > h.data_offset ? length - h.data_offset : 0;
  const int64_t rows_in_file = int64_t(std::min<uint64_t>((data + uint64_t(row_bytes) - 1) / uint64_t(row_bytes),
                                                          uint64_t(height)));
  const int64_t first = std::max<int64_t>({rows.first, 0, height - rows_in_file});
  const int64_t last = std::min<int64_t>(rows.last, height - 1);
  for (int64_t r = last; r >= first; --r) {
    std::span<uint8_t> dst = target.Row(r, row_bytes);
    if (dst.empty()) continue;
    if (dst.size() > uint64_t(row_bytes)) dst = dst.first(size_t(row_bytes));
    src.Seek(uint64_t(h.data_offset) + uint64_t(height - 1 - r) * uint64_t(row_bytes));
    target.RowRead(r, src.Read(dst));
  }
  return BmpStatus::Done;
}

}  // namespace imageio
