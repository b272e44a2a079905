// 8-bit PCX decoder: the 128-byte header, the 256-colour table at the end of the file,
// and the run-length data decoded a row at a time and drawn into a PcxTarget.
//
// Each row is the header's bytes-per-line wide; a run never reaches past its row (the
// part beyond is dropped) and the decoder stops after the image's last row, at the end
// of the file or at y_limit, whichever comes first.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

#include "tarvik/imageio/palette.h"
#include "tarvik/imageio/source.h"

namespace imageio {

class PcxTarget {
 public:
  virtual ~PcxTarget() = default;
  // DAC entries first .. first + entries.size() - 1.
  virtual void SetPalette(int first, std::span<const Rgb6> entries) = 0;
  // Pixels x .. x + pixels.size() - 1 of image row y (y below y_limit; x is 0): those of
  // every single pixel and run of the row that starts below x_limit, and no others (a
  // run that starts there may reach past it). A row the file ends in comes as far as it
  // was decoded. Clipping the rest is the target's.
  virtual void PlotRow(int x, int y, std::span<const uint8_t> pixels) = 0;
};

struct PcxLimits {
  int x_limit = 320;  // pixels and runs that start at or right of this are not drawn
  int y_limit = 200;  // decoding stops at this row
};

enum class PcxStatus {
  Done,
  Empty,        // an empty file: nothing is drawn
  UnknownType,  // "Unknown type."
  Not8Bit,      // "Not an 8 bit image."
};

const char* PcxMessage(PcxStatus status);

PcxStatus DecodePcx(Source& src, PcxTarget& target, const PcxLimits& limits = {});

}  // namespace imageio
