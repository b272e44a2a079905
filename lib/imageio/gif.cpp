// GIF87a decoder.
//
//   signature "GIF87a" | logical screen descriptor (7 bytes) | global colour table
//   blocks: 21h extension (label, sub-blocks up to a 0 length) ... 2Ch image descriptor
//   image descriptor (9 bytes) | LZW minimum code size | data sub-blocks
//
// Codes are taken least-significant bit first across sub-block boundaries. The string
// tables are fixed 4096-entry arrays; no entry is added once the table is full. Strings
// are written straight into a row buffer, eight bytes at a time from the table.
#include "tarvik/imageio/gif.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
// No string is longer than the table has entries (each entry adds one byte to an
// earlier one), so this much room after the output position holds any code's string.
constexpr size_t kMaxString = kTableSize;
// A string's last piece is stored as 8 bytes and may write up to 7 bytes past its end.
constexpr size_t kOverWrite = 8;

// The image data: sub-blocks gathered into one run of bytes (their length bytes left
// out), read into a 64-bit accumulator eight bytes at a time.
class CodeReader {
 public:
  explicit CodeReader(ByteReader& in) : in_(in) {}

  // The next code of `size` bits; false at the end of the data.
  [[gnu::always_inline]] bool Next(int size, int& code) {
    if (bits_ < size) [[unlikely]] {
      if (!Refill(size)) return false;
    }
    code = int(acc_ & ((1u << size) - 1));
    acc_ >>= size;
    bits_ -= size;
    return true;
  }

 private:
  // At least `size` bits into the accumulator, false when the data ends first. Bits
  // above bits_ may already hold the next bytes; OR-ing them in again changes nothing.
  bool Refill(int size) {
    if (end_ - pos_ < 8) Gather();
    if (end_ - pos_ >= 8) {
      uint64_t v;
      std::memcpy(&v, data_ + pos_, 8);
      acc_ |= v << bits_;
      pos_ += size_t(63 - bits_) >> 3;
      bits_ |= 56;
      return true;
    }
    while (bits_ < size && pos_ < end_) {
      acc_ |= uint64_t(data_[pos_++]) << bits_;
      bits_ += 8;
    }
    return bits_ >= size;
  }

  // Appends sub-blocks until eight bytes are buffered or the data has ended. A zero-length
  // sub-block ends the data, as does the end of the file; a sub-block cut short by the
  // end of the file still counts as far as it goes.
  void Gather() {
    const size_t rest = end_ - pos_;
    std::memmove(data_, data_ + pos_, rest);
    pos_ = 0;
    end_ = rest;
    while (!ended_ && end_ < 8) {
      int n = in_.Get();
      if (n <= 0) {
        ended_ = true;
        break;
      }
      size_t got = in_.Read(std::span<uint8_t>(data_ + end_, size_t(n)));
      end_ += got;
      if (got < size_t(n)) ended_ = true;
    }
  }

  ByteReader& in_;
  uint8_t data_[8 + 255];
  size_t pos_ = 0, end_ = 0;
  bool ended_ = false;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

// The decoded pixels in stream order, and the image rows they make: the frame's rows
// in order or in the four interlace passes, each handed to the target (cut at the
// limits) as soon as it is complete.
class PixelRows {
 public:
  PixelRows(const GifScreen& s, const GifLimits& lim, GifTarget& target)
      : target_(target), left_(s.left), top_(s.top), width_(size_t(std::max(s.width, 0))),
        bottom_(s.top + s.height), y_limit_(lim.y_limit), interlaced_(s.interlaced), y_(s.top) {
    // An empty frame, or one that starts below the last stored row, takes no pixel.
    done_ = s.width <= 0 || s.height <= 0 || y_ >= y_limit_;
    if (done_) return;
    shown_ = size_t(std::clamp<int64_t>(int64_t(lim.x_limit) - left_, 0, int64_t(width_)));
    // Room for the whole frame when it is small, else for rows up to kBuffer bytes.
    const uint64_t frame = uint64_t(width_) * uint64_t(s.height);
    cap_ = size_t(std::min<uint64_t>(frame, std::max(kBuffer, 2 * width_))) + kMaxString + kOverWrite;
    buf_.reset(new uint8_t[cap_]);
  }

  bool done() const { return done_; }
  // Where the next string goes, with room for any string and what its stores write past it.
  [[gnu::always_inline]] uint8_t* Reserve() {
    if (pos_ + kMaxString + kOverWrite > cap_) [[unlikely]] Slide();
    return buf_.get() + pos_;
  }
  // n more bytes were written at Reserve(): complete rows go to the target.
  [[gnu::always_inline]] void Advance(size_t n) {
    pos_ += n;
    if (pos_ - row_start_ >= width_) [[unlikely]] EmitRows();
  }
  // The data ended: the part of the row decoded so far.
  void Finish() {
    if (!done_ && pos_ > row_start_) Emit(pos_ - row_start_);
  }

 private:
  static constexpr size_t kBuffer = 512 * 1024;
  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};

  // Rows handed out are dropped: the row being decoded moves to the front.
  void Slide() {
    std::memmove(buf_.get(), buf_.get() + row_start_, pos_ - row_start_);
    pos_ -= row_start_;
    row_start_ = 0;
  }

  // Pixels from the row start, those left of x_limit, when the row is above y_limit.
  void Emit(size_t count) {
    const size_t n = std::min(count, shown_);
    if (n > 0 && y_ < y_limit_) target_.PlotRow(left_, y_, std::span(buf_.get() + row_start_, n));
  }

  void EmitRows() {
    while (!done_ && pos_ - row_start_ >= width_) {
      Emit(width_);
      row_start_ += width_;
      NextRow();
    }
  }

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
  int left_, top_;
  size_t width_, shown_ = 0;
  int bottom_, y_limit_;
  bool interlaced_;
  int y_;
  int pass_ = 0;
  bool done_ = false;
  std::unique_ptr<uint8_t[]> buf_;
  size_t cap_ = 0;
  size_t pos_ = 0, row_start_ = 0;  // in buf_
};

// The LZW string tables. A string is kept as 8-byte pieces: tail holds its last
// ((len - 1) % 8) + 1 bytes, and prefix is the code whose string is the rest (a whole
// number of full pieces), so a string is written with one 8-byte store per piece, last
// piece first, from values the table itself holds.
struct LzwTables {
  uint64_t tail[kTableSize];
  uint16_t len[kTableSize];
  uint16_t prefix[kTableSize];
  uint8_t first[kTableSize];
};

void DecodeImageData(ByteReader& in, int min_code_size, PixelRows& out) {
  LzwTables t;  // root entries are set here; the others are written before they are read
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  const int first_free = clear + 2;
  for (int r = 0; r < clear; ++r) {
    t.tail[r] = uint64_t(r);
    t.len[r] = 1;
    t.first[r] = uint8_t(r);
  }
  int next = first_free;
  int code_size = min_code_size + 1;
  int max_code = (1 << code_size) - 1;
  bool first = true;  // the stream starts as if after a clear code
  int old_code = 0;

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
    if (code == end || code > next) break;
    if (first) {
      if (code >= clear) break;  // a first code can only be a root; anything else is damaged data
      first = false;
    } else if (next < kTableSize) {
      // The entry the previous code makes: its string and the first byte of this code's
      // string, which for the code not yet in the table is the previous string's own.
      const int o = old_code;
      const uint8_t b = t.first[code < next ? code : o];
      const unsigned in_last = t.len[o] & 7;  // bytes in o's last piece; 0: it is full
      t.len[next] = uint16_t(t.len[o] + 1);
      t.first[next] = t.first[o];
      if (in_last != 0) {
        t.tail[next] = t.tail[o] | uint64_t(b) << (8 * in_last);
        t.prefix[next] = t.prefix[o];
      } else {
        t.tail[next] = b;
        t.prefix[next] = uint16_t(o);
      }
      ++next;
      if (next > max_code && code_size < kMaxCodeSize) {
        ++code_size;
        max_code = 2 * max_code + 1;
      }
    }
    uint8_t* const dst = out.Reserve();
    const size_t n = t.len[code];
    uint8_t* p = dst + n - (((n - 1) & 7) + 1);
    std::memcpy(p, &t.tail[code], 8);
    for (int c = t.prefix[code]; p > dst; c = t.prefix[c]) {
      p -= 8;
      std::memcpy(p, &t.tail[c], 8);
    }
    old_code = code;
    out.Advance(n);
  }
  out.Finish();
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
  PixelRows rows(screen, limits, target);
  if (!rows.done()) DecodeImageData(in, min_code_size, rows);
  return result;
}

}  // namespace imageio
