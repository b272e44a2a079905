// Palette entries as the decoders hand them to a target: 6-bit DAC intensities, already
// reduced from the file's 8-bit values the way each format does it.
#pragma once

#include <cstdint>

namespace imageio {

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Rgb6&) const = default;
};

// GIF: value \ 4.
constexpr uint8_t GifIntensity(uint8_t v) { return uint8_t(v / 4); }
// PCX: the integer part of value / 4.05 (255 gives 62), exactly: value * 20 / 81.
constexpr uint8_t PcxIntensity(uint8_t v) { return uint8_t(v * 20 / 81); }
// BMP: value / 4.05 rounded (255 gives 63, 128 gives 32). value * 20 / 81 is never
// exactly half-way, so rounding up from .5 is the same as any other rounding.
constexpr uint8_t BmpIntensity(uint8_t v) { return uint8_t((v * 40 + 81) / 162); }

}  // namespace imageio
