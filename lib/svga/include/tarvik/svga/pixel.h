// Pixel formats of the SVGA drawing kernel: how a colour value is packed into the bytes
// stored per pixel, unpacked again, and mixed with the pixel already there.
//
//   bits  colour value              stored bytes (little-endian)
//   8     index in the low byte     1: the index
//   15    00RRGGBB, 5:5:5           2: R*1024 + G*32 + B (bit 15 = 0)
//   16    00RRGGBB, 5:6:5           2: R*2048 + G*32 + B
//   24    00RRGGBB, 8:8:8           3: B, G, R
//   32    00RRGGBB (top byte kept)  4
#pragma once

#include <cstdint>
#include <cstring>

namespace svgacore {

// How a store combines the new colour with the pixel already there.
enum class Mix : uint8_t {
  Opaque,   // the packed colour
  Map,      // 8-bit: BlenderMap[new * 256 + old]
  General,  // per component: old + ((new - old) * level >> 8)
  Even,     // per component: old / 2 + new / 2
};

// Which blending rule a store follows; the rules differ by routine.
enum class StoreKind : uint8_t {
  Point,  // PSET, LINE, CIRCLE
  Span,   // HLINE and what is built on it: FILLBOX, FILLCIRCLE, TRIFILL, BOX top and bottom
  Side,   // BOX sides, PUT, PRINT
};

// The mix a store of `kind` uses at `bits` per pixel and blend `level`.
constexpr Mix MixFor(StoreKind kind, unsigned bits, unsigned level, bool have_map) {
  if (level == 0) return Mix::Opaque;
  switch (bits) {
    case 8:
      return (level == 1 && have_map) ? Mix::Map : Mix::Opaque;
    case 15:
    case 16:
      if (kind == StoreKind::Side) return level == 1 ? Mix::Even : Mix::Opaque;
      return Mix::General;
    case 32:
      return kind == StoreKind::Side ? Mix::Opaque : Mix::General;
    case 24:
      return (kind == StoreKind::Point && level == 1) ? Mix::Even : Mix::Opaque;
    default:
      return Mix::Opaque;
  }
}

namespace detail {
// out = old + ((new - old) * level) >> 8, arithmetic shift, within one component.
constexpr uint32_t mix_component(uint32_t old_c, uint32_t new_c, int level) {
  int d = (int(new_c) - int(old_c)) * level;
  return uint32_t(int(old_c) + (d >> 8));
}
}  // namespace detail

struct P8 {
  static constexpr unsigned kBits = 8, kBytes = 1, kShift = 0;
  static constexpr uint32_t pack(uint32_t c) { return c & 0xFF; }
  static constexpr uint32_t unpack(uint32_t raw) { return raw & 0xFF; }
  static constexpr uint32_t mix(uint32_t old_raw, uint32_t, int) { return old_raw; }
  static constexpr uint32_t even(uint32_t, uint32_t new_raw) { return new_raw; }
};

// 15 and 16 bits: one body, the green width is the difference.
template <unsigned GreenBits>
struct PHi {
  static constexpr unsigned kBits = GreenBits == 5 ? 15 : 16, kBytes = 2, kShift = 1;
  static constexpr unsigned kRedPos = 5 + GreenBits;
  static constexpr uint32_t kGreenMask = (1u << GreenBits) - 1;
  static constexpr uint32_t kEvenMask = GreenBits == 5 ? 0x3DEF : 0x7BEF;
  static constexpr uint32_t pack(uint32_t c) {
    return (((c >> 16) & 31) << kRedPos) | (((c >> 8) & kGreenMask) << 5) | (c & 31);
  }
  static constexpr uint32_t unpack(uint32_t raw) {
    return (((raw >> kRedPos) & 31) << 16) | (((raw >> 5) & kGreenMask) << 8) | (raw & 31);
  }
  static constexpr uint32_t mix(uint32_t old_raw, uint32_t new_raw, int level) {
    uint32_t r = detail::mix_component((old_raw >> kRedPos) & 31, (new_raw >> kRedPos) & 31, level);
    uint32_t g = detail::mix_component((old_raw >> 5) & kGreenMask, (new_raw >> 5) & kGreenMask, level);
    uint32_t b = detail::mix_component(old_raw & 31, new_raw & 31, level);
    return ((r & 31) << kRedPos) | ((g & kGreenMask) << 5) | (b & 31);
  }
  static constexpr uint32_t even(uint32_t old_raw, uint32_t new_raw) {
    return ((old_raw >> 1) & kEvenMask) + ((new_raw >> 1) & kEvenMask);
  }
};
using P15 = PHi<5>;
using P16 = PHi<6>;

// 24 and 32 bits: 8-bit components in the low three bytes.
template <unsigned Bytes>
struct PTrue {
  static constexpr unsigned kBits = Bytes * 8, kBytes = Bytes, kShift = Bytes == 4 ? 2 : 1;
  static constexpr uint32_t pack(uint32_t c) { return Bytes == 4 ? c : (c & 0xFFFFFF); }
  static constexpr uint32_t unpack(uint32_t raw) { return Bytes == 4 ? raw : (raw & 0xFFFFFF); }
  // A mixed 32-bit pixel gets 0 in its fourth byte.
  static constexpr uint32_t mix(uint32_t old_raw, uint32_t new_raw, int level) {
    uint32_t out = 0;
    for (unsigned s = 0; s < 24; s += 8) {
      out |= (detail::mix_component((old_raw >> s) & 0xFF, (new_raw >> s) & 0xFF, level) & 0xFF) << s;
    }
    return out;
  }
  static constexpr uint32_t even(uint32_t old_raw, uint32_t new_raw) {
    return ((old_raw >> 1) & 0x7F7F7F) + ((new_raw >> 1) & 0x7F7F7F);
  }
};
using P24 = PTrue<3>;
using P32 = PTrue<4>;

// Loads and stores of one packed pixel (little-endian, any alignment).
template <class Px>
inline uint32_t LoadPixel(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, Px::kBytes);
  return v;
}
template <class Px>
inline void StorePixel(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, Px::kBytes);
}

// Calls f with a value of the pixel format for `bits` (8 for anything unknown).
template <class F>
inline decltype(auto) WithFormat(unsigned bits, F&& f) {
  switch (bits) {
    case 15: return f(P15{});
    case 16: return f(P16{});
    case 24: return f(P24{});
    case 32: return f(P32{});
    default: return f(P8{});
  }
}

}  // namespace svgacore
