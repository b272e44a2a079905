// The host-side readers of the programs' text files on arbitrary bytes: the .pm2 reader
// of both layouts and the palette file reader over INPUT # rules in memory. Bad input
// may throw FormatError, nothing worse.
#include <cstdint>
#include <string_view>

#include "formats/palette_file.h"
#include "formats/pm2_file.h"
#include "formats/text_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    formats::TextItems items(text);
    formats::pm2::Grid grid{};
    const formats::pm2::Sizes sizes = formats::pm2::Read(items, grid);
    if (sizes.width >= 0 && sizes.width <= formats::pm2::kMaxSide && sizes.height >= 1 &&
        sizes.height <= formats::pm2::kMaxSide) {
      formats::pm2::FileText(grid, sizes.width, sizes.height);
    }
  } catch (const formats::FormatError&) {
  }
  try {
    formats::ReadPaletteFile(text);
  } catch (const formats::FormatError&) {
  }
  return 0;
}
