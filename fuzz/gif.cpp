// GIF87a decoder on arbitrary bytes: every pixel it hands out must lie inside the image
// frame, left of the column limit and above the row limit, every row comes at most once,
// and Start comes at most once.
#include <cstdint>
#include <cstdlib>

#include "tarvik/imageio/gif.h"

namespace {

class CheckedTarget final : public imageio::GifTarget {
 public:
  void Start(const imageio::GifScreen& s) override {
    if (started_ || s.global_entries > 256) std::abort();
    started_ = true;
    s_ = s;
  }
  // A pixel inside the image frame and the 320x200 limits.
  void Check(int x, int y) {
    if (!started_ || x < s_.left || y < s_.top || x >= s_.left + s_.width ||
        y >= s_.top + s_.height || x >= 320 || y >= 200)
      std::abort();
    ++plotted_;
  }
  // Rows as the decoder hands them out: each row at most once, each pixel checked and
  // read (so AddressSanitizer sees a row that runs past its buffer).
  void PlotRow(int x, int y, std::span<const uint8_t> pixels) override {
    if (pixels.empty() || y < 0 || y >= 200 || rows_[y]) std::abort();
    rows_[y] = true;
    for (size_t i = 0; i < pixels.size(); ++i) {
      Check(x + int(i), y);
      sum_ += pixels[i];
    }
  }

 private:
  bool started_ = false;
  imageio::GifScreen s_;
  long plotted_ = 0;
  bool rows_[200] = {};
  unsigned sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  imageio::MemorySource src({data, size});
  CheckedTarget target;
  imageio::DecodeGif(src, target, {320, 200});
  return 0;
}
