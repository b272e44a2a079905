// Image arrays (GET and PUT) over the drawing kernel's target, in any pixel format.
//
// An image array, little-endian: width - 1 (16-bit), height - 1 (16-bit), then the pixels
// row by row in the stored pixel format. The arrays live in host memory (a span); every
// access is bounded by the span, so a header that promises more pixels than the array
// holds draws (or fills) only the rows and pixels that are there.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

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
// A mask for pixels of B bytes: a colour wider than the pixels matches none of them.
template <unsigned B>
Mask FitMask(Mask mask) {
  if constexpr (B < 4) {
    if (mask.raw >> (8 * B)) mask.on = false;
  }
  return mask;
}

template <class T, class Px>
struct Blit {
  using K = Draw<T, Px>;
  static constexpr unsigned B = Px::kBytes;

  // Lanes of the pixel's size for the vector select (none for 3-byte pixels).
  using Lane = LaneOf<B>;

  // n bytes (whole pixels) of src to the target at p, as an opaque store does: a copy,
  // or with a mask colour the source pixels that differ from it (unchanged pixels are
  // written back as they were).
  static void Opaque(uint8_t* p, size_t pitch, const uint8_t* src, size_t stride, size_t n, size_t rows, Mask mask) {
    if (!mask.on) return Rows(p, pitch, src, stride, n, rows, CopyOp{});
    if constexpr (B != 3) {
      Rows(p, pitch, src, stride, n, rows, SelectOp<Lane>{Lane(mask.raw)});
    } else {
      for (; rows > 0; --rows, p += pitch, src += stride)
        for (size_t j = 0; j < n; j += B) {
          const uint32_t v = LoadPixel<Px>(src + j);
          if (v != mask.raw) StorePixel<Px>(p + j, v);
        }
    }
  }

  // n pixels of src to the target from linear address a (already clipped), one window
  // piece at a time: opaque stores in one pass per piece, else pixel by pixel through
  // the pixel store, skipping pixels equal to the mask.
  static void PutRow(Window<T>& w, uint32_t a, const uint8_t* src, uint32_t n, Mask mask) {
    mask = FitMask<B>(mask);
    const uint8_t level = T::BlendLevel();
    const uint8_t* map = T::BlenderMap();
    const Mix mix = MixFor(StoreKind::Side, Px::kBits, level, map != nullptr);
    if (mix == Mix::Opaque && !mask.on) {
      uint32_t bytes = n * B;
      while (bytes > 0) {
        uint32_t run;
        uint8_t* p = w.At(a, run);
        uint32_t k = std::min(run, bytes);
        Rows(p, 0, src, 0, k, 1, CopyOp{});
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
          Opaque(p, 0, s, 0, size_t(whole) * B, 1, mask);  // only reached with a mask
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

  // n pixels of the target from linear address a into dst.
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

  // The last of the rows first..last (the first at byte `at` of a source or destination,
  // rows `stride` apart) whose `bytes` bytes lie wholly in its first `available` bytes;
  // first - 1 when none does. A division only where that space ends among the rows.
  static int LastWhole(int first, int last, int64_t at, int64_t stride, uint32_t bytes, int64_t available) {
    if (available >= at + int64_t(last - first) * stride + bytes) return last;
    const int64_t rows = available >= at + bytes ? (available - at - bytes) / stride + 1 : 0;
    return int(std::min<int64_t>(last, first + rows - 1));
  }

  // The rows first..last of `bytes` bytes each, the first at linear address a of the
  // target: block(p, r, k) for the k rows from row r on that lie in the window piece at
  // p, split(a, r) for a row that crosses the end of the window.
  template <class Block, class Split>
  [[gnu::always_inline]] static void EachBlock(Window<T>& w, uint32_t a, int first, int last, uint32_t bytes,
                                               Block&& block, Split&& split) {
    const uint32_t pitch = T::BytesPerLine();
    for (int row = first; row <= last;) {
      uint32_t run;
      uint8_t* p = w.At(a, run);
      if (run < bytes) {
        split(a, row);
        ++row, a += pitch;
        continue;
      }
      int k = last - row + 1;
      if (run < uint64_t(k - 1) * pitch + bytes) k = int((run - bytes) / pitch + 1);
      block(p, row, k);
      row += k, a += uint32_t(k) * pitch;
    }
  }

  // H rows of W source pixels, `stride` bytes apart from src on, with the top-left corner
  // at (x, y), clipped to the clip rectangle. Only the first `available` bytes from src
  // on are read: a row they end in is drawn as far as they go, the rows after it not.
  static void PutRect(int x, int y, const uint8_t* src, int64_t stride, int64_t W, int64_t H, int64_t available,
                      Mask mask) {
    const int64_t right = x + W - 1, bottom = y + H - 1;
    if (right < T::ClipX1() || bottom < T::ClipY1() || x >= T::ClipX2() || y >= T::ClipY2()) return;
    const int first = std::max(y, T::ClipY1());
    const int last = int(std::min<int64_t>(bottom, T::ClipY2() - 1));
    const int skip = std::max(0, T::ClipX1() - x);
    const int n = int(std::min<int64_t>(right, T::ClipX2() - 1) - (x + skip) + 1);
    if (n <= 0) return;
    mask = FitMask<B>(mask);
    Window<T> w;
    const uint32_t pitch = T::BytesPerLine();
    uint32_t a = K::Address(x + skip, first);
    int64_t at = int64_t(first - y) * stride + int64_t(skip) * B;
    int row = first;
    const bool opaque = MixFor(StoreKind::Side, Px::kBits, T::BlendLevel(), T::BlenderMap() != nullptr) == Mix::Opaque;
    if (opaque) {
      // The common case: rows that the source holds whole, as many at a time as lie in
      // the piece of the target that the window shows.
      const uint32_t bytes = uint32_t(n) * B;
      const int whole = LastWhole(first, last, at, stride, bytes, available);
      EachBlock(w, a, first, whole, bytes, [&](uint8_t* p, int i, int k) {
        Opaque(p, pitch, src + at + (i - first) * stride, size_t(stride), bytes, size_t(k), mask);
      }, [&](uint32_t ra, int i) { PutRow(w, ra, src + at + (i - first) * stride, uint32_t(n), mask); });
      const int done = whole - first + 1;
      row += done, a += uint32_t(done) * pitch, at += done * stride;
    }
    for (; row <= last; ++row, a += pitch, at += stride) {
      const int64_t fit = std::min<int64_t>(n, (available - at) / B);
      if (fit <= 0) break;
      PutRow(w, a, src + at, uint32_t(fit), mask);
    }
  }

  // PUT: the array with its top-left corner at (x, y), clipped to the clip rectangle.
  static void Put(int x, int y, std::span<const uint8_t> array, Mask mask) {
    if (array.size() < 4) return;
    const int64_t W = int64_t(ArrayWord(array, 0)) + 1, H = int64_t(ArrayWord(array, 2)) + 1;
    PutRect(x, y, array.data() + 4, W * B, W, H, int64_t(array.size()) - 4, mask);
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
    // Rows the array holds whole, as many at a time as lie in one window piece.
    uint8_t* const dst = array.data() + 4;
    const int64_t at = int64_t(first - t) * row_bytes + int64_t(skip) * B;
    const uint32_t bytes = uint32_t(n) * B, pitch = T::BytesPerLine();
    const int whole = LastWhole(first, last, at, row_bytes, bytes, available);
    EachBlock(w, K::Address(left, first), first, whole, bytes, [&](const uint8_t* p, int i, int k) {
      Rows(dst + at + (i - first) * row_bytes, size_t(row_bytes), p, pitch, bytes, size_t(k), CopyOp{});
    }, [&](uint32_t ra, int i) { GetRow(w, ra, dst + at + (i - first) * row_bytes, uint32_t(n)); });
    for (int row = std::max(first, whole + 1); row <= last; ++row) {
      const int64_t from = int64_t(row - t) * row_bytes + int64_t(skip) * B;
      int64_t fit = std::min<int64_t>(n, (available - from) / B);
      if (fit <= 0) break;
      GetRow(w, K::Address(left, row), dst + from, uint32_t(fit));
    }
  }
};

}  // namespace svgacore
