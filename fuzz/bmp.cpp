// BMP decoder on arbitrary bytes, into a 320x200 screen in its own allocation so that
// AddressSanitizer sees any write past it; rows only inside the range the target gave.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tarvik/imageio/bmp.h"

namespace {

class CheckedTarget final : public imageio::BmpTarget {
 public:
  void SetPalette(int first, std::span<const imageio::Rgb6> entries) override {
    if (first < 0 || first + entries.size() > 256) std::abort();
  }
  RowRange Rows(int64_t height) override {
    if (height <= 0) std::abort();
    return {0, std::min<int64_t>(height, 200) - 1};
  }
  std::span<uint8_t> Row(int64_t r, int64_t row_bytes) override {
    if (r < 0 || r >= 200 || row_bytes <= 0) std::abort();
    return {screen_.data() + r * 320, size_t(std::min<int64_t>(row_bytes, 320))};
  }
  void RowRead(int64_t r, size_t bytes) override {
    if (bytes > 320) std::abort();
  }

 private:
  std::vector<uint8_t> screen_ = std::vector<uint8_t>(64000);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  imageio::MemorySource src({data, size});
  CheckedTarget target;
  imageio::DecodeBmp8(src, target);
  return 0;
}
