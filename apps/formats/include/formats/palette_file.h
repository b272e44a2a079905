// Palette files ("Default.pal"): 256 entries of red, green and blue, read as LoadPal
// reads them into the DAC, without files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace formats {

// Entries 0-255: red, green, blue, 6-bit (0-63).
using Palette = std::array<std::array<uint8_t, 3>, 256>;

// Each of the first 256 items of `text` (a line, or up to a comma) through LoadPal's
// rules; a value keeps its low 6 bits, as the DAC keeps them. Throws FormatError
// "ends early" for fewer than 256 items.
Palette ReadPaletteFile(std::string_view text);

}  // namespace formats
