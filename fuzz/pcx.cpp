// PCX decoder on arbitrary bytes: rows only inside the limits, each starting at column 0,
// never longer than 65535 bytes per line, with a pixel below the column limit; palette
// entries within the table.
#include <cstdint>
#include <cstdlib>

#include "tarvik/imageio/pcx.h"

namespace {

class CheckedTarget final : public imageio::PcxTarget {
 public:
  void SetPalette(int first, std::span<const imageio::Rgb6> entries) override {
    if (first < 0 || first + entries.size() > 256) std::abort();
    for (const auto& e : entries)
      if (e.r > 63 || e.g > 63 || e.b > 63) std::abort();
  }
  void PlotRow(int x, int y, std::span<const uint8_t> pixels) override {
    if (x != 0 || y < 0 || y >= 200 || pixels.empty() || pixels.size() > 65535) std::abort();
    // Every byte is read, so AddressSanitizer sees a row that runs past its buffer.
    for (uint8_t p : pixels) sum_ += p;
  }

 private:
  unsigned sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  imageio::MemorySource src({data, size});
  CheckedTarget target;
  imageio::DecodePcx(src, target, {320, 200});
  return 0;
}
