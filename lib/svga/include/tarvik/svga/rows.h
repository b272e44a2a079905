// The row kernel: rows of bytes stored in vector pieces of up to 16 bytes, each piece
// made by an op (a copy, a copy with a mask colour, a fill), the way to store a row of
// its length chosen once for all rows. Drawing (fills) and image arrays (copies) share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <utility>

namespace svgacore {

// The unsigned type of a pixel of B = 1, 2 or 4 bytes (the lanes of a vector of pixels).
template <unsigned B>
using LaneOf = std::conditional_t<B == 1, uint8_t, std::conditional_t<B == 2, uint16_t, uint32_t>>;

// A vector of W bytes of lanes of U (GCC vector extensions; SSE2 for 16 bytes).
template <class U, unsigned W>
struct VecOf {
  typedef U type __attribute__((vector_size(W)));
};

// What the row kernel below stores in a piece of W bytes of the target at d, given the
// source bytes at s. A plain copy:
struct CopyOp {
  using Lane = uint8_t;
  static constexpr bool kReadsTarget = false;
  template <unsigned W>
  static auto Get(const uint8_t*, const uint8_t* s) {
    typename VecOf<uint8_t, W>::type v;
    std::memcpy(&v, s, W);
    return v;
  }
  // A long row: the C library's copy.
  static bool Long(uint8_t* d, const uint8_t* s, size_t n) {
    std::memcpy(d, s, n);
    return true;
  }
};
// The source pixel (lanes of U, the pixel's size) where it is not the mask colour `raw`,
// else the target's pixel as it was.
template <class U>
struct SelectOp {
  using Lane = U;
  static constexpr bool kReadsTarget = true;
  U raw;
  template <unsigned W>
  auto Get(const uint8_t* d, const uint8_t* s) const {
    using L = typename VecOf<U, W>::type;
    L v, old;
    std::memcpy(&v, s, W);
    std::memcpy(&old, d, W);
    return Pick(old, v);
  }
  // The same with the target's pixels `old` and the source's `v` already loaded.
  template <class L>
  L Pick(L old, L v) const {
    const L keep = v == (L{} + raw);  // all ones where the pixel is transparent
    return (old & keep) | (v & ~keep);
  }
};
// A fill with the packed pixel `pattern` repeated over 8 bytes (pixels of 1, 2 or 4
// bytes, lanes of U); the source is not read.
template <class U>
struct FillOp {
  using Lane = U;
  static constexpr bool kReadsTarget = false;
  uint64_t pattern;
  template <unsigned W>
  auto Get(const uint8_t*, const uint8_t*) const {
    const uint64_t twice[2] = {pattern, pattern};
    typename VecOf<uint8_t, W>::type v;
    std::memcpy(&v, twice, W);
    return v;
  }
  // A long row: the C library's fills (wchar_t is 32 bits here: wmemset is its dword
  // fill, for rows that start on a dword).
  bool Long(uint8_t* d, const uint8_t*, size_t n) const {
    if constexpr (sizeof(U) == 1) {
      std::memset(d, int(pattern & 0xFF), n);
      return true;
    } else {
      if (reinterpret_cast<uintptr_t>(d) & 3) return false;
      std::wmemset(reinterpret_cast<wchar_t*>(d), wchar_t(uint32_t(pattern)), n / 4);
      if (n & 3) std::memcpy(d + (n & ~size_t(3)), &pattern, 2);
      return true;
    }
  }
};

template <class V>
[[gnu::always_inline]] inline void StoreVec(uint8_t* d, const V& v) {
  std::memcpy(d, &v, sizeof v);
}

// Rows of n bytes shorter than 2W (n a whole number of lanes, at least one): two pieces
// of W bytes from both ends that meet or overlap, both made before either is stored.
template <unsigned W, class Op>
[[gnu::always_inline]] inline void ShortRows(uint8_t* d, size_t pitch, const uint8_t* s, size_t stride, size_t n,
                                             size_t rows, const Op& op) {
  if constexpr (W > sizeof(typename Op::Lane)) {
    if (n < W) return ShortRows<W / 2>(d, pitch, s, stride, n, rows, op);
  }
  for (; rows > 0; --rows, d += pitch, s += stride) {
    const auto a = op.template Get<W>(d, s), b = op.template Get<W>(d + n - W, s + n - W);
    StoreVec(d, a);
    StoreVec(d + n - W, b);
  }
}

// Rows of K pieces of 16 bytes and a last piece of L bytes that ends at byte n of the row
// (overlapping the one before where n is less than 16K + L), in straight-line code. The
// last piece is made before the others are stored, so that it sees the target as it was.
template <unsigned K, unsigned L, class Op>
[[gnu::noinline]] void FixedRows(uint8_t* d, size_t pitch, const uint8_t* s, size_t stride, size_t n, size_t rows,
                                 Op op) {
  for (; rows > 0; --rows, d += pitch, s += stride) {
    const auto last = op.template Get<L>(d + n - L, s + n - L);
#pragma GCC unroll 8
    for (unsigned k = 0; k < K; ++k) StoreVec(d + 16 * k, op.template Get<16>(d + 16 * k, s + 16 * k));
    StoreVec(d + n - L, last);
  }
}

template <class Op>
using RowsFn = void (*)(uint8_t*, size_t, const uint8_t*, size_t, size_t, size_t, Op);

// FixedRows for rows of 16 to 128 bytes, by (n - 1) / 16 and the size of the last piece
// (4, 8 or 16 bytes: the smallest that holds what the whole pieces leave).
template <class Op, size_t... K>
constexpr auto FixedRowsTable(std::index_sequence<K...>) {
  return std::array<std::array<RowsFn<Op>, 3>, sizeof...(K)>{
      {{&FixedRows<K, 4, Op>, &FixedRows<K, 8, Op>, &FixedRows<K, 16, Op>}...}};
}

// `rows` rows of n bytes (a whole number of lanes, at least one) from s, rows `stride`
// bytes apart, to d, rows `pitch` apart, as op makes them, in pieces of 16 bytes (fewer
// for rows under 16 bytes). Up to 128 bytes, the row loop for the row's length is chosen
// once; longer rows loop over the pieces, and long rows go to the op's Long (the C
// library's copies and fills) where it has one.
template <class Op>
[[gnu::noinline]] void Rows(uint8_t* d, size_t pitch, const uint8_t* s, size_t stride, size_t n, size_t rows,
                            Op op) {
  if (n < 16) return ShortRows<8>(d, pitch, s, stride, n, rows, op);
  if (n <= 128) {
    static constexpr auto kTable = FixedRowsTable<Op>(std::make_index_sequence<8>{});
    const size_t k = (n - 1) / 16, left = n - 16 * k;
    return kTable[k][left > 8 ? 2 : left > 4 ? 1 : 0](d, pitch, s, stride, n, rows, op);
  }
  for (; rows > 0; --rows, d += pitch, s += stride) {
    if constexpr (requires { op.Long(d, s, n); }) {
      if (n > 384 && op.Long(d, s, n)) continue;
    }
    const auto last = op.template Get<16>(d + n - 16, s + n - 16);
    size_t i = 0;
    // Four pieces a step keep the loop's trip count short (its exit predictable).
    for (; i + 64 < n; i += 64) {
      const auto a = op.template Get<16>(d + i, s + i), b = op.template Get<16>(d + i + 16, s + i + 16);
      const auto c = op.template Get<16>(d + i + 32, s + i + 32), e = op.template Get<16>(d + i + 48, s + i + 48);
      StoreVec(d + i, a), StoreVec(d + i + 16, b), StoreVec(d + i + 32, c), StoreVec(d + i + 48, e);
    }
    for (; i + 16 < n; i += 16) StoreVec(d + i, op.template Get<16>(d + i, s + i));
    StoreVec(d + n - 16, last);
  }
}

}  // namespace svgacore
