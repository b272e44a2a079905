// GIF87a decoder.
//
//   signature "GIF87a" | logical screen descriptor (7 bytes) | global colour table
//   blocks: 21h extension (label, sub-blocks up to a 0 length) ... 2Ch image descriptor
//   image descriptor (9 bytes) | LZW minimum code size | data sub-blocks
//
// Codes are taken least-significant bit first across sub-block boundaries. The string
// tables are fixed 4096-entry arrays; no entry is added once the table is full, and a
// prefix chain is never followed further than the output stack holds.
#include "tarvik/imageio/gif.h"

#include <cstring>

namespace imageio {

const char* GifMessage(GifStatus status) {
  switch (status) {
    case GifStatus::Done: return "";
    case GifStatus::NotGif87a: return "Not a GIF87a file.";
    case GifStatus::BadScreenDescriptor: return "Bad screen descriptor.";
    case GifStatus::UnknownExtension: return "Unknown extension type.";
    case GifStatus::LocalColormap: return "Can't handle local colormaps.";
  }
  return "";
}

namespace {

constexpr int kTableSize = 4096;
constexpr int kMaxCodeSize = 12;

// The image data: sub-blocks of up to 255 bytes, one in memory at a time.
class CodeReader {
 public:
  explicit CodeReader(ByteReader& in) : in_(in) {}

  // The next code of `size` bits; false at the end of the data.
  bool Next(int size, int& code) {
    while (bits_ < size) {
      int b = NextByte();
      if (b < 0) return false;
      acc_ |= uint32_t(b) << bits_;
      bits_ += 8;
    }
    code = int(acc_ & ((1u << size) - 1));
    acc_ >>= size;
    bits_ -= size;
    return true;
  }

 private:
  int NextByte() {
    if (pos_ == len_) {
      if (ended_) return -1;
      int n = in_.Get();
      // A zero-length sub-block ends the data, as does the end of the file.
      if (n <= 0) {
        ended_ = true;
        return -1;
      }
      len_ = in_.Read(std::span<uint8_t>(block_, size_t(n)));
      pos_ = 0;
      if (len_ < size_t(n)) ended_ = true;  // truncated: what was read still counts
      if (len_ == 0) return -1;
    }
    return block_[pos_++];
  }

  ByteReader& in_;
  uint8_t block_[255];
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;
  uint32_t acc_ = 0;
  int bits_ = 0;
};

// Where the next pixel goes: the image frame's rows in order or in the four interlace
// passes, clipped to the limits.
class PixelCursor {
 public:
  PixelCursor(const GifScreen& s, const GifLimits& lim, GifTarget& target)
      : target_(target), left_(s.left), top_(s.top), right_(s.left + s.width),
        bottom_(s.top + s.height), x_limit_(lim.x_limit), y_limit_(lim.y_limit),
        interlaced_(s.interlaced), x_(s.left), y_(s.top) {
    // An empty frame, or one that starts below the last stored row, takes no pixel.
    done_ = s.width <= 0 || s.height <= 0 || y_ >= y_limit_;
  }

  bool done() const { return done_; }

  void Put(uint8_t color) {
    if (done_) return;
    if (x_ < x_limit_ && y_ < y_limit_) target_.Plot(x_, y_, color);
    if (++x_ < right_) return;
    x_ = left_;
    NextRow();
  }

 private:
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};

  void NextRow() {
    if (!interlaced_) {
      ++y_;
      // Rows from the limit on are never shown: decoding ends with this code.
      if (y_ >= bottom_ || y_ >= y_limit_) done_ = true;
      return;
    }
    y_ += kPassStep[pass_];
    while (y_ >= bottom_) {
      if (pass_ == 3) {
        done_ = true;
        return;
      }
      ++pass_;
      y_ = top_ + kPassStart[pass_];
    }
    // A pass that has run past the limit is decoded on without storing (its rows are
    // below the screen); the later passes still have rows above the limit. Only the
    // last pass ends decoding there.
    if (y_ >= y_limit_ && pass_ == 3) done_ = true;
  }

  GifTarget& target_;
  int left_, top_, right_, bottom_, x_limit_, y_limit_;
  bool interlaced_;
  int x_, y_;
  int pass_ = 0;
  bool done_ = false;
};

// The LZW decoder's tables: prefix code, suffix byte and the output stack.
struct LzwTables {
  uint16_t prefix[kTableSize];
  uint8_t suffix[kTableSize];
  uint8_t stack[kTableSize];
};

void DecodeImageData(ByteReader& in, int min_code_size, PixelCursor& out) {
  LzwTables t;
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  const int first_free = clear + 2;
  int next = first_free;
  int code_size = min_code_size + 1;
  int max_code = (1 << code_size) - 1;
  bool first = true;  // the stream starts as if after a clear code
  int old_code = 0;
  uint8_t first_char = 0;

  CodeReader codes(in);
  int code = 0;
  while (!out.done() && codes.Next(code_size, code)) {
    if (code == clear) {
      next = first_free;
      code_size = min_code_size + 1;
      max_code = (1 << code_size) - 1;
      first = true;
      continue;
    }
    if (code == end || code > next) return;
    if (first) {
      // A first code can only be a root; anything else is damaged data.
      if (code >= clear) return;
      out.Put(uint8_t(code));
      old_code = code;
      first_char = uint8_t(code);
      first = false;
      continue;
    }
    int sp = 0;
    int walk = code;
    if (code == next) {
      // Not in the table yet: OldCode's string followed by its own first character.
      t.stack[sp++] = first_char;
      walk = old_code;
    }
    while (walk >= first_free) {
      if (sp == kTableSize) return;  // a chain longer than any real one: damaged
      t.stack[sp++] = t.suffix[walk];
      walk = t.prefix[walk];
    }
    // Below first_free and never the clear or end code: prefixes are earlier codes.
    first_char = uint8_t(walk);
    out.Put(first_char);
    while (sp > 0) out.Put(t.stack[--sp]);
    if (next < kTableSize) {
      t.prefix[next] = uint16_t(old_code);
      t.suffix[next] = first_char;
      ++next;
      if (next > max_code && code_size < kMaxCodeSize) {
        ++code_size;
        max_code = 2 * max_code + 1;
      }
    }
    old_code = code;
  }
}

}  // namespace

GifResult DecodeGif(Source& src, GifTarget& target, const GifLimits& limits) {
  GifResult result;
  ByteReader in(src);

  result.signature_length = int(in.Read(result.signature));
  if (result.signature_length < 6 || std::memcmp(result.signature.data(), "GIF87a", 6) != 0) {
    result.status = GifStatus::NotGif87a;
    return result;
  }

  // Logical screen descriptor: width, height (ignored), flags, background, aspect ratio.
  GifScreen screen;
  uint8_t lsd[7];
  if (in.Read(lsd) < sizeof lsd || lsd[6] != 0) {
    result.status = GifStatus::BadScreenDescriptor;
    return result;
  }
  screen.background = lsd[5];
  if (lsd[4] & 0x80) {
    screen.has_global_table = true;
    screen.global_entries = 2 << (lsd[4] & 7);
    uint8_t rgb[256 * 3];
    size_t bytes = size_t(screen.global_entries) * 3;
    if (in.Read(std::span<uint8_t>(rgb, bytes)) < bytes) {
      result.status = GifStatus::BadScreenDescriptor;
      return result;
    }
    for (int i = 0; i < screen.global_entries; ++i)
      screen.global[i] = {GifIntensity(rgb[3 * i]), GifIntensity(rgb[3 * i + 1]),
                          GifIntensity(rgb[3 * i + 2])};
  }

  // Blocks up to the image descriptor; extensions are skipped whole. The end of the
  // file is no block either.
  for (;;) {
    int b = in.Get();
    if (b == 0x2C) break;
    if (b != 0x21 || in.Get() < 0) {
      result.status = GifStatus::UnknownExtension;
      return result;
    }
    for (;;) {
      int n = in.Get();
      if (n < 0 || (n > 0 && !in.Skip(size_t(n)))) {
        result.status = GifStatus::UnknownExtension;
        return result;
      }
      if (n == 0) break;
    }
  }

  // Image descriptor: left, top, width, height, flags. A file that ends inside it has
  // no image to show.
  uint8_t desc[9];
  if (in.Read(desc) < sizeof desc) return result;
  if (desc[8] & 0x80) {
    result.status = GifStatus::LocalColormap;
    return result;
  }
  screen.left = Le16(desc);
  screen.top = Le16(desc + 2);
  screen.width = Le16(desc + 4);
  screen.height = Le16(desc + 6);
  screen.interlaced = (desc[8] & 0x40) != 0;
  int min_code_size = in.Get();

  target.Start(screen);
  // Pixels are bytes: a minimum code size outside 1..8 has no meaning, and 12 or more
  // would shift past the 12-bit codes. Such data is not decoded.
  if (min_code_size < 1 || min_code_size > 8) return result;
  PixelCursor cursor(screen, limits, target);
  DecodeImageData(in, min_code_size, cursor);
  return result;
}

}  // namespace imageio
