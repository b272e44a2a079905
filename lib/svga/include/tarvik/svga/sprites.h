// Image arrays (GET and PUT) over the drawing kernel's target, in any pixel format.
//
// An image array, little-endian: width - 1 (16-bit), height - 1 (16-bit), then the pixels
// row by row in the stored pixel format. The arrays live in host memory (a span); every
// access is bounded by the span, so a header that promises more pixels than the array
// holds draws (or fills) only the rows and pixels that are there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "tarvik/svga/kernel.h"

namespace svgacore {

inline uint16_t ArrayWord(std::span<const uint8_t> a, size_t at) {
  return at + 1 < a.size() ? uint16_t(a[at] | (a[at + 1] << 8)) : 0;
}
inline void SetArrayWord(std::span<uint8_t> a, size_t at, uint16_t v) {
  if (at + 1 < a.size()) {
    a[at] = uint8_t(v);
    a[at + 1] = uint8_t(v >> 8);
  }
}

// 4 + W x H x bytes per pixel.
inline uint32_t ArraySize(int w, int h, unsigned bytes_per_pixel) {
  return uint32_t(4 + int64_t(w) * h * bytes_per_pixel);
}

// The transparent colour of a put, ready to compare with stored pixels: none for a
// negative value and, at 8 bits, for a value above 255.
struct Mask {
  bool on = false;
  uint32_t raw = 0;
};
inline Mask MaskFor(int32_t mask, unsigned bits) {
  if (mask < 0 || (bits == 8 && mask > 255)) return {};
  return {true, uint32_t(mask)};
}

// memcpy for the short rows of sprites: fixed-size moves the compiler keeps inline, the
// last ones overlapping the previous when n is not a multiple of their size.
inline void CopyRow(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 64) {
    if (n <= 128) {
      std::memcpy(d, s, 64);
      std::memcpy(d + n - 64, s + n - 64, 64);
      return;
    }
    if (n > 512) {
      std::memcpy(d, s, n);
      return;
    }
    size_t i = 0;
    for (; i + 64 <= n; i += 64) std::memcpy(d + i, s + i, 64);
    if (i < n) std::memcpy(d + n - 64, s + n - 64, 64);
  } else if (n >= 32) {
    std::memcpy(d, s, 32);
    std::memcpy(d + n - 32, s + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

template <class T, class Px>
struct Blit {
  using K = Draw<T, Px>;
  static constexpr unsigned B = Px::kBytes;

  // n pixels of src to the target from linear address a (already clipped): a block copy
  // per window piece when nothing can be transparent or mixed, else pixel by pixel
  // through the pixel store, skipping pixels equal to the mask.
  static void PutRow(Window<T>& w, uint32_t a, const uint8_t* src, uint32_t n, Mask mask) {
    const uint8_t level = T::BlendLevel();
    const uint8_t* map = T::BlenderMap();
    const Mix mix = MixFor(StoreKind::Side, Px::kBits, level, map != nullptr);
    if (mix == Mix::Opaque && !mask.on) {
      uint32_t bytes = n * B;
      while (bytes > 0) {
        uint32_t run;
        uint8_t* p = w.At(a, run);
        uint32_t k = std::min(run, bytes);
        std::memcpy(p, src, k);
        a += k;
        src += k;
        bytes -= k;
      }
      return;
    }
    Pen pen;
    pen.level = level;
    pen.map = map;
    WithMix<Px>(mix, [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      uint32_t i = 0;
      while (i < n) {
        uint32_t run;
        uint8_t* p = w.At(a + i * B, run);
        uint32_t whole = std::min(n - i, run / B);
        const uint8_t* s = src + size_t(i) * B;
        if (whole == 0) {  // a pixel split by the end of the window
          uint32_t v = LoadPixel<Px>(s);
          if (!(mask.on && v == mask.raw)) {
            pen.raw = v;
            K::template Store<M>(w, a + i * B, pen);
          }
          ++i;
          continue;
        }
        if constexpr (M == Mix::Opaque) {
          // Only reached with a mask. Unchanged pixels are written back as they were,
          // which lets the loop run without branches.
          if constexpr (B == 1) {
            const uint8_t mk = uint8_t(mask.raw);
            uint32_t j = 0;
            // Eight pixels at a time: bytes that differ from the mask colour are kept
            // from the source (high bit of each non-zero byte of s ^ mask, widened).
            constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
            const uint64_t mk8 = 0x0101010101010101ull * mk;
            for (; j + 8 <= whole; j += 8) {
              uint64_t sv, dv;
              std::memcpy(&sv, s + j, 8);
              std::memcpy(&dv, p + j, 8);
              const uint64_t x = sv ^ mk8;
              const uint64_t keep = (((((x & kLow7) + kLow7) | x) & kHigh) >> 7) * 0xFF;
              dv = (dv & ~keep) | (sv & keep);
              std::memcpy(p + j, &dv, 8);
            }
            for (; j < whole; ++j) p[j] = s[j] == mk ? p[j] : s[j];
          } else {
            for (uint32_t j = 0; j < whole; ++j) {
              uint32_t v = LoadPixel<Px>(s + j * B);
              if (v != mask.raw) StorePixel<Px>(p + j * B, v);
            }
          }
        } else {
          for (uint32_t j = 0; j < whole; ++j) {
            uint32_t v = LoadPixel<Px>(s + j * B);
            if (mask.on && v == mask.raw) continue;
            pen.raw = v;
            K::template Store<M>(w, a + (i + j) * B, pen);
          }
        }
        i += whole;
      }
    });
  }

  // n pixels from linear address a of the target into dst.
  static void GetRow(Window<T>& w, uint32_t a, uint8_t* dst, uint32_t n) {
    uint32_t bytes = n * B;
    while (bytes > 0) {
      uint32_t run;
      const uint8_t* p = w.At(a, run);
      uint32_t k = std::min(run, bytes);
      std::memcpy(dst, p, k);
      a += k;
      dst += k;
      bytes -= k;
    }
  }

  // One row of n source pixels with its left end at (x, y), clipped to the target's
  // clip rectangle.
  static void PutClippedRow(Window<T>& w, int x, int y, const uint8_t* src, int n, Mask mask) {
    if (y < T::ClipY1() || y >= T::ClipY2() || n <= 0) return;
    int skip = std::max(0, T::ClipX1() - x);
    int right = std::min(x + n - 1, T::ClipX2() - 1);
    int left = x + skip;
    if (left > right) return;
    PutRow(w, K::Address(left, y), src + size_t(skip) * B, uint32_t(right - left + 1), mask);
  }

  // PUT: the array with its top-left corner at (x, y), clipped to the clip rectangle.
  static void Put(int x, int y, std::span<const uint8_t> array, Mask mask) {
    if (array.size() < 4) return;
    const int64_t W = int64_t(ArrayWord(array, 0)) + 1, H = int64_t(ArrayWord(array, 2)) + 1;
    const int64_t right = x + W - 1, bottom = y + H - 1;
    if (right < T::ClipX1() || bottom < T::ClipY1() || x >= T::ClipX2() || y >= T::ClipY2()) return;
    const int64_t row_bytes = W * B;
    const int64_t available = int64_t(array.size()) - 4;
    const int first = std::max(y, T::ClipY1());
    const int last = int(std::min<int64_t>(bottom, T::ClipY2() - 1));
    const int skip = std::max(0, T::ClipX1() - x);
    const int n = int(std::min<int64_t>(right, T::ClipX2() - 1) - (x + skip) + 1);
    if (n <= 0) return;
    Window<T> w;
    const uint32_t pitch = T::BytesPerLine();
    uint32_t a = K::Address(x + skip, first);
    const uint8_t* src = array.data() + 4;
    int64_t at = int64_t(first - y) * row_bytes + int64_t(skip) * B;
    int row = first;
    const bool block = !mask.on && MixFor(StoreKind::Side, Px::kBits, T::BlendLevel(), T::BlenderMap() != nullptr) == Mix::Opaque;
    if (block) {
      // The common case: rows that the array holds whole, each one block move, as many
      // at a time as lie in the piece of the target that the window shows.
      const uint32_t bytes = uint32_t(n) * B;
      const int64_t whole_rows = available >= at + bytes ? (available - at - bytes) / row_bytes + 1 : 0;
      const int last_whole = int(std::min<int64_t>(last, first + whole_rows - 1));
      while (row <= last_whole) {
        uint32_t run;
        uint8_t* p = w.At(a, run);
        if (run < bytes) {  // the row crosses the end of the window
          PutRow(w, a, src + at, uint32_t(n), mask);
          ++row, a += pitch, at += row_bytes;
          continue;
        }
        const int k = int(std::min<int64_t>((run - bytes) / pitch + 1, last_whole - row + 1));
        const uint8_t* s = src + at;
        for (int j = 0; j < k; ++j, p += pitch, s += row_bytes) CopyRow(p, s, bytes);
        row += k, a += uint32_t(k) * pitch, at += int64_t(k) * row_bytes;
      }
    }
    for (; row <= last; ++row, a += pitch, at += row_bytes) {
      const int64_t fit = std::min<int64_t>(n, (available - at) / B);
      if (fit <= 0) break;
      PutRow(w, a, src + at, uint32_t(fit), mask);
    }
  }

  // GET: the rectangle with corners (x, y) and (x1, y1), in any order, into the array;
  // clipped to width x height (the screen, not the viewport). Array pixels that lie off
  // the screen keep what they held. `header_always`: the first generation writes the
  // header also for a rectangle wholly left of or above the screen.
  static void Get(int x, int y, int x1, int y1, std::span<uint8_t> array, int width, int height,
                  bool header_always) {
    int l = std::min(x, x1), r = std::max(x, x1), t = std::min(y, y1), b = std::max(y, y1);
    if (!header_always && (r < 0 || b < 0)) return;
    SetArrayWord(array, 0, uint16_t(r - l));
    SetArrayWord(array, 2, uint16_t(b - t));
    const int64_t row_bytes = int64_t(r - l + 1) * B;
    const int skip = std::max(0, -l);
    const int left = l + skip;
    const int right = std::min(r, width - 1);
    if (left >= width || t >= height || left > right) return;
    const int64_t available = int64_t(array.size()) - 4;
    const int first = std::max(t, 0), last = std::min(b, height - 1);
    const int n = right - left + 1;
    Window<T> w;
    for (int row = first; row <= last; ++row) {
      const int64_t at = int64_t(row - t) * row_bytes + int64_t(skip) * B;
      int64_t fit = std::min<int64_t>(n, (available - at) / B);
      if (fit <= 0) break;
      GetRow(w, K::Address(left, row), array.data() + 4 + at, uint32_t(fit));
    }
  }
};

}  // namespace svgacore
