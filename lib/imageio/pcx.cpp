// PCX decoder.
//
//   0    manufacturer (10)        3    bits per pixel of a plane (8)
//   4-11 Xmin, Ymin, Xmax, Ymax   66   bytes per line (16-bit)
//   128  run-length data: a byte below C0h is one pixel; C0h + n repeats the next byte n times
//   end - 768: 256 colours of red, green, blue (entry 0 is not loaded)
#include "tarvik/imageio/pcx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imageio {

const char* PcxMessage(PcxStatus status) {
  switch (status) {
    case PcxStatus::UnknownType: return "Unknown type.";
    case PcxStatus::Not8Bit: return "Not an 8 bit image.";
    default: return "";
  }
}

PcxStatus DecodePcx(Source& src, PcxTarget& target, const PcxLimits& limits) {
  const uint64_t length = src.Length();
  if (length == 0) return PcxStatus::Empty;

  // A header cut short reads as zeros from where the file ends.
  uint8_t h[128] = {};
  src.Seek(0);
  src.Read(h);
  if (h[0] != 10) return PcxStatus::UnknownType;
  if (h[3] != 8) return PcxStatus::Not8Bit;
  const int ymin = int16_t(Le16(h + 6)), ymax = int16_t(Le16(h + 10));
  const int height = std::abs(ymax - ymin) + 1;
  const int bytes_per_line = Le16(h + 66);

  // The colour table: the last 768 bytes, entries 1-255 from 765 bytes before the end.
  // A file too short to hold one has none.
  if (length >= 768 + 128) {
    uint8_t rgb[765];
    src.Seek(length - 765);
    if (src.Read(rgb) == sizeof rgb) {
      Rgb6 entries[255];
      for (int i = 0; i < 255; ++i)
        entries[i] = {PcxIntensity(rgb[3 * i]), PcxIntensity(rgb[3 * i + 1]),
                      PcxIntensity(rgb[3 * i + 2])};
      target.SetPalette(1, entries);
    }
  }

  src.Seek(128);
  ByteReader in(src);
  const int last_row = std::min(height, limits.y_limit);
  // Each row ends at bytes_per_line; with none, every pixel or run is a row of one.
  const int row_len = std::max(bytes_per_line, 1);
  std::vector<uint8_t> row(static_cast<size_t>(row_len));
  for (int y = 0; y < last_row; ++y) {
    int x = 0, drawn = 0;  // drawn: the end of the last pixel or run that starts below x_limit
    bool ended = false;
    while (x < row_len) {
      int b = in.Get();
      if (b < 0) {
        ended = true;
        break;
      }
      int n = 1;
      if (b >= 0xC0) {
        const int count = b - 0xC0;
        b = in.Get();
        if (b < 0) {
          ended = true;
          break;
        }
        if (count == 0) continue;  // a run of no pixels draws nothing and does not move x
        // A run that goes past the end of the row is cut there.
        n = std::min(count, row_len - x);
        std::memset(row.data() + x, b, size_t(n));
      } else {
        row[size_t(x)] = uint8_t(b);
      }
      if (x < limits.x_limit) drawn = x + n;
      x += n;
    }
    if (drawn > 0) target.PlotRow(0, y, std::span(row.data(), size_t(drawn)));
    if (ended) break;
  }
  return PcxStatus::Done;
}

}  // namespace imageio
