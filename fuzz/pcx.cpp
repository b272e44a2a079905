// PCX decoder on arbitrary bytes: pixels and runs only inside the limits, runs in order,
// palette entries within the table.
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
  void Plot(int x, int y, uint8_t) override {
    if (x < 0 || y < 0 || x >= 320 || y >= 200) std::abort();
  }
  void Run(int x1, int x2, int y, uint8_t) override {
    // A run starts on the screen and never reaches past 65535 bytes per line.
    if (x1 < 0 || x1 >= 320 || x2 < x1 || x2 > 65535 || y < 0 || y >= 200) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  imageio::MemorySource src({data, size});
  CheckedTarget target;
  imageio::DecodePcx(src, target, {320, 200});
  return 0;
}
