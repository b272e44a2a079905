// The shared decoders with targets other than the 320x200 screen: the limits and row
// ranges an SVGA page loader gives them.
#include <climits>
#include <stdexcept>
#include <map>
#include <random>
#include <unordered_map>

#include <functional>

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

// Greedy LZW of `pixels` with minimum code size 8, as encoders write it: strings of the
// table, including the one added by the code before (the decoder's not-yet-known case).
// A full table is kept (codes from far back in the stream) unless `clear_when_full`.
Bytes LzwCodes(const std::vector<uint8_t>& pixels, bool clear_when_full) {
  CodeWriter w(8);
  std::unordered_map<uint32_t, int> table;
  int next = 258;
  w.Code(w.clear());
  int cur = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const uint32_t key = uint32_t(cur) << 8 | pixels[i];
    if (auto it = table.find(key); it != table.end()) {
      cur = it->second;
      continue;
    }
    w.Code(cur);
    if (next < 4096) {
      table[key] = next++;
    } else if (clear_when_full) {
      w.Code(w.clear());
      table.clear();
      next = 258;
    }
    cur = pixels[i];
  }
  w.Code(cur);
  w.Code(w.end());
  return w.Finish();
}

// Rows into host memory, each row at most once.
struct RowPage final : imageio::GifTarget {
  int width, height;
  std::vector<uint8_t> px;
  std::vector<int> rows_seen;
  RowPage(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h), 0xEE), rows_seen(size_t(h)) {}
  void Start(const imageio::GifScreen&) override {}
  void PlotRow(int x, int y, std::span<const uint8_t> p) override {
    ASSERT_LE(size_t(x) + p.size(), size_t(width));
    ASSERT_EQ(rows_seen[size_t(y)]++, 0) << "row " << y << " twice";
    std::copy(p.begin(), p.end(), px.begin() + long(size_t(y) * size_t(width) + size_t(x)));
  }
};

// Real LZW streams: long strings of a full table kept to the end, over more rows than
// the decoder's row buffer holds at once; short noisy strings with clear codes; the
// interlace passes with strings across row ends; data that stops inside a row.
TEST(ImageIo, GifLzwStreamsDecodeToTheirPixels) {
  std::mt19937 rng(3);
  const struct Case {
    const char* what;
    int w, h;
    bool interlaced, clear_when_full;
    size_t cut;  // bytes of LZW data dropped from the end (0: all there)
    std::function<uint8_t(int, int)> pixel;
  } cases[] = {
      {"flat, full table kept", 1100, 1000, false, false, 0,
       [](int x, int y) { return uint8_t((x / 97 + y / 61) % 3); }},
      {"noise, clears", 300, 200, false, true, 0,
       [&](int x, int) { return uint8_t(rng() % 5 + (x & 1)); }},
      {"interlaced", 37, 29, true, true, 0, [](int x, int y) { return uint8_t((x / 4 + y) % 7); }},
      {"data cut short", 64, 40, false, true, 300, [](int x, int y) { return uint8_t((x * y) % 11); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image(size_t(c.w) * size_t(c.h));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) image[size_t(y) * size_t(c.w) + size_t(x)] = c.pixel(x, y);
    // The stream holds the rows in pass order when interlaced.
    std::vector<int> order;
    for (int y = 0; y < c.h; ++y) order.push_back(y);
    if (c.interlaced) {
      order.clear();
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < c.h; y += step) order.push_back(y);
    }
    std::vector<uint8_t> stream;
    for (int y : order) stream.insert(stream.end(), image.begin() + long(y) * c.w, image.begin() + long(y + 1) * c.w);
    Bytes lzw = LzwCodes(stream, c.clear_when_full);
    lzw.resize(lzw.size() - c.cut);
    GifSpec s;
    s.width = c.w, s.height = c.h, s.interlaced = c.interlaced;
    Bytes file = GifHead(s);
    PutSubBlocks(file, lzw);
    file.push_back(0x3B);

    imageio::MemorySource src(file);
    RowPage page(c.w, c.h);
    imageio::DecodeGif(src, page, {c.w, c.h});
    if (c.cut == 0) {
      ASSERT_EQ(page.px, image);
      continue;
    }
    // Every pixel up to where the data stops, none after it.
    size_t decoded = 0;
    while (decoded < image.size() && page.px[decoded] == image[decoded]) ++decoded;
    EXPECT_GT(decoded, image.size() / 4);
    EXPECT_LT(decoded, image.size());
    for (size_t i = decoded; i < image.size(); ++i) ASSERT_EQ(page.px[i], 0xEE) << i;
  }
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

TEST(ImageIo, PcxRowsEndWithTheLastRunStartedBeforeTheLimit) {
  // 30 bytes a line, column limit 10. Row 0: 8 singles, a 13-pixel run from 8 (drawn to
  // 20 although it passes the limit), a zero-length run, then singles from 21 (not drawn).
  // Row 1: a run of 63, cut at the end of the line. Row 2: the file ends after 3 pixels.
  Bytes data;
  for (int x = 0; x < 8; ++x) data.push_back(uint8_t(x + 1));
  data.insert(data.end(), {0xCD, 50, 0xC0, 99});
  for (int x = 21; x < 30; ++x) data.push_back(60);
  data.insert(data.end(), {0xFF, 70, 5, 6, 7});
  Bytes file = MakePcx(30, 3, 30, data, {});
  file.resize(128 + data.size());  // no colour table: the data runs to the end
  imageio::MemorySource src(file);
  Page page;
  EXPECT_EQ(imageio::DecodePcx(src, page, {10, 200}), imageio::PcxStatus::Done);
  for (int x = 0; x < 30; ++x) {
    SCOPED_TRACE(x);
    ASSERT_EQ(page.px.count({x, 0}), x <= 20 ? 1u : 0u);
    if (x <= 20) EXPECT_EQ((page.px[{x, 0}]), x < 8 ? x + 1 : 50);
    EXPECT_EQ((page.px[{x, 1}]), 70);
    ASSERT_EQ(page.px.count({x, 2}), x < 3 ? 1u : 0u);
    if (x < 3) EXPECT_EQ((page.px[{x, 2}]), 5 + x);
  }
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

// A height far beyond the data: only the rows the file holds are read, the last one as
// far as it goes; the target fails the test at the first read past them.
TEST(ImageIo, BmpRowsEndWithTheFile) {
  struct Bounded final : Page {
    int64_t height = 0;
    size_t reads = 0, allowed = 0;
    std::span<uint8_t> Row(int64_t r, int64_t n) override {
      if (++reads > allowed) throw std::runtime_error("row " + std::to_string(r) + " read past the end of the file");
      return Page::Row(r, n);
    }
  };
  const struct {
    int32_t height;
    size_t cut;     // bytes taken off the end of the file
    size_t rows;    // rows that start inside the file
    size_t last;    // bytes of the last of them
  } cases[] = {{INT32_MAX, 0, 2, 20}, {INT32_MAX, 30, 1, 10}, {1000000, 15, 2, 5}, {3, 40, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << ", cut " << c.cut);
    // 20 x 2 pixels: 1,118 bytes.
    Bytes file = MakeBmp(20, 2, [](int x, int y) { return uint8_t(1 + x + 20 * y); });
    ASSERT_EQ(file.size(), 1118u);
    for (int i = 0; i < 4; ++i) file[22 + size_t(i)] = uint8_t(uint32_t(c.height) >> (8 * i));
    file.resize(file.size() - c.cut);
    imageio::MemorySource src(file);
    Bounded page;
    page.first = 0, page.last = INT64_MAX;
    page.allowed = c.rows;
    EXPECT_EQ(imageio::DecodeBmp8(src, page), imageio::BmpStatus::Done);
    ASSERT_EQ(page.rows_read.size(), c.rows);
    // The file's first row is image row height - 1 (its bottom row, y = 1 of the 20 x 2).
    for (size_t i = 0; i < c.rows; ++i) {
      const int64_t r = int64_t(c.height) - 1 - int64_t(i);
      EXPECT_EQ(page.rows_read[i], r);
      const size_t bytes = i + 1 == c.rows ? c.last : 20;
      for (size_t x = 0; x < 20; ++x) {
        const auto at = page.px.find({int(x), int(r)});
        if (x < bytes) {
          ASSERT_TRUE(at != page.px.end()) << x;
          EXPECT_EQ(at->second, uint8_t(1 + x + 20 * (1 - i))) << x;
        } else {
          EXPECT_TRUE(at == page.px.end()) << x;
        }
      }
    }
  }
}

}  // namespace
