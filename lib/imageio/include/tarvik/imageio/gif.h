// GIF87a decoder: header, colour table, blocks, and LZW image data drawn row by row into
// a GifTarget.
//
// The file is read strictly in order and only up to the end of the first image's data.
// The decoder stops (without a message) on damaged data: a code above the next free
// code, a first code that is not a root, a minimum code size outside 1..8, the end of
// the data or of the file. It never writes outside its fixed 4096-entry tables, and a
// target only ever sees pixels inside the image frame and left of x_limit and above
// y_limit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tarvik/imageio/palette.h"
#include "tarvik/imageio/source.h"

namespace imageio {

// What is known when the image starts: the logical screen and the image descriptor.
struct GifScreen {
  bool has_global_table = false;
  int global_entries = 0;             // 2^(n+1): 2 .. 256
  std::array<Rgb6, 256> global{};     // the table, each intensity \ 4
  uint8_t background = 0;             // background colour index
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
};

class GifTarget {
 public:
  virtual ~GifTarget() = default;
  // The image descriptor has been accepted: set up the screen (mode, palette, background).
  virtual void Start(const GifScreen& screen) = 0;
  // The pixels x .. x + pixels.size() - 1 of row y (0 <= x, x + size <= x_limit,
  // 0 <= y < y_limit): the decoder hands out each row (cut at x_limit) once it is
  // complete, and the part decoded of a row the data ends in.
  virtual void PlotRow(int x, int y, std::span<const uint8_t> pixels) = 0;
};

struct GifLimits {
  int x_limit = 320;  // pixels are stored only left of this column
  int y_limit = 200;  // rows from here on are never stored
};

enum class GifStatus {
  Done,                 // drawn (or stopped on damaged data)
  NotGif87a,            // "Not a GIF87a file."
  BadScreenDescriptor,  // "Bad screen descriptor."
  UnknownExtension,     // "Unknown extension type."
  LocalColormap,        // "Can't handle local colormaps."
};

struct GifResult {
  GifStatus status = GifStatus::Done;
  std::array<uint8_t, 6> signature{};  // the first bytes of the file, as read
  int signature_length = 0;
};

// The message a loader prints for a status ("" for Done).
const char* GifMessage(GifStatus status);

GifResult DecodeGif(Source& src, GifTarget& target, const GifLimits& limits = {});

}  // namespace imageio
