// The shared decoders with targets other than the 320x200 screen: the limits and row
// ranges an SVGA page loader gives them.
#include <climits>
#include <map>

#include "image_files.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/pcx.h"

namespace {

using namespace stdtest;
using Pixels = std::map<std::pair<int, int>, uint8_t>;

struct Page : imageio::GifTarget, imageio::PcxTarget, imageio::BmpTarget {
  Pixels px;
  std::vector<int64_t> rows_read;
  int64_t first = 0, last = 0;
  std::vector<uint8_t> row_buffer = std::vector<uint8_t>(4096);
  int starts = 0;

  void Start(const imageio::GifScreen&) override { ++starts; }
  void Plot(int x, int y, uint8_t c) override { px[{x, y}] = c; }
  void SetPalette(int, std::span<const imageio::Rgb6>) override {}
  // The GIF and PCX rows.
  void PlotRow(int x, int y, std::span<const uint8_t> p) override {
    for (size_t i = 0; i < p.size(); ++i) px[{x + int(i), y}] = p[i];
  }
  RowRange Rows(int64_t) override { return {first, last}; }
  std::span<uint8_t> Row(int64_t, int64_t n) override {
    return {row_buffer.data(), size_t(std::min<int64_t>(n, 4096))};
  }
  void RowRead(int64_t r, size_t bytes) override {
    rows_read.push_back(r);
    for (size_t x = 0; x < bytes; ++x) px[{int(x), int(r)}] = row_buffer[x];
  }
};

TEST(ImageIo, GifLimitsOfALargerPage) {
  GifSpec s;
  s.left = 600, s.top = 470, s.width = 50, s.height = 20;
  s.global = {{0, 0, 0}, {255, 255, 255}};
  const Bytes file = MakeGif(s, std::vector<uint8_t>(50 * 20, 1));
  imageio::MemorySource src(file);
  Page page;
  EXPECT_EQ(imageio::DecodeGif(src, page, {640, 480}).status, imageio::GifStatus::Done);
  EXPECT_EQ(page.starts, 1);
  // Columns 600-639 of rows 470-479.
  EXPECT_EQ(page.px.size(), 40u * 10u);
  EXPECT_TRUE(page.px.count({639, 479}));
  EXPECT_FALSE(page.px.count({640, 470}));
}

TEST(ImageIo, GifSignatureIsKept) {
  const Bytes file = {'G', 'I', 'F', '8', '9', 'a', 1, 2};
  imageio::MemorySource src(file);
  Page page;
  const auto r = imageio::DecodeGif(src, page);
  EXPECT_EQ(r.status, imageio::GifStatus::NotGif87a);
  EXPECT_EQ(std::string(r.signature.begin(), r.signature.end()), "GIF89a");
  EXPECT_EQ(page.starts, 0);
}

TEST(ImageIo, PcxWithoutAColumnLimit) {
  // 400 pixels a row: every pixel reaches the target, which clips on its own.
  Bytes data;
  for (int i = 0; i < 8; ++i) data.insert(data.end(), {0xF2, uint8_t(i)});  // 8 x 50
  const Bytes file = MakePcx(400, 1, 400, data, {});
  imageio::MemorySource src(file);
  Page page;
  EXPECT_EQ(imageio::DecodePcx(src, page, {INT_MAX, INT_MAX}), imageio::PcxStatus::Done);
  EXPECT_EQ(page.px.size(), 400u);
  EXPECT_EQ((page.px[{399, 0}]), 7);
}

TEST(ImageIo, BmpRowsOnlyInTheTargetsRange) {
  // A page that shows image rows 10-49 of a 100x50 image (drawn at y = -10).
  const Bytes file = MakeBmp(100, 50, [](int x, int y) { return uint8_t(x + 2 * y); });
  imageio::MemorySource src(file);
  Page page;
  page.first = 10, page.last = 60;
  EXPECT_EQ(imageio::DecodeBmp8(src, page), imageio::BmpStatus::Done);
  ASSERT_EQ(page.rows_read.size(), 40u);
  EXPECT_EQ(page.rows_read.front(), 49);
  EXPECT_EQ(page.rows_read.back(), 10);
  EXPECT_EQ((page.px[{3, 10}]), 23);
  EXPECT_EQ((page.px[{99, 49}]), uint8_t(99 + 98));
  EXPECT_EQ((page.px[{0, 9}]), 0);  // never read
}

}  // namespace
