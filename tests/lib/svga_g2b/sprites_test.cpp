// G2b: GET/PUT in 8 and 16 bits with the viewport, the mask colour and blending; PRINT in
// direct colour; EMS buffers as drawing targets and the EMS put and get.
#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/svga_fixture.h"
#include "lib/text_model.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g2b.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g2b::Tarvik;

class G2bSprites : public MachineTest {
 protected:
  void SetUp() override {
    g2b::Screen = {};
    g2b::Drawing = {};
    g2b::EMSBuffers = {};
    g2b::Mouse = {};
    Boot();
  }
  uint16_t At16(int x, int y) {
    const uint8_t* p = vram() + uint32_t(y) * g2b::Screen.BytesPerLine + uint32_t(x) * 2;
    return uint16_t(p[0] | (p[1] << 8));
  }
  // A colour value of 5:6:5 components as stored.
  static uint16_t Pack(int c) { return uint16_t(((c >> 16 & 31) << 11) | ((c >> 8 & 63) << 5) | (c & 31)); }
  uint8_t At8(int x, int y) { return vram()[uint32_t(y) * g2b::Screen.BytesPerLine + uint32_t(x)]; }
};

TEST_F(G2bSprites, GetIgnoresRectanglesLeftOfTheScreen) {
  g2b::Set640x480(8);
  std::vector<uint8_t> a(8, 0x55);
  T::GET(-10, 0, -9, 1, a);
  EXPECT_EQ(a, std::vector<uint8_t>(8, 0x55));
  T::GET(0, -5, 1, -2, a);
  EXPECT_EQ(a, std::vector<uint8_t>(8, 0x55));
  T::PSET(0, 0, 9);
  T::GET(1, 1, 0, 0, a);
  EXPECT_EQ(a, (std::vector<uint8_t>{1, 0, 1, 0, 9, 0, 0, 0}));
  // GET clips to the screen, not the viewport.
  g2b::SetViewPort(100, 100, 200, 200);
  T::GET(0, 0, 1, 1, a);
  EXPECT_EQ(a[4], 9);
}

TEST_F(G2bSprites, PutClipsToTheViewport) {
  g2b::Set640x480(8);
  g2b::SetViewPort(10, 20, 30, 40);  // columns 10-29, rows 20-39
  std::vector<uint8_t> a(4 + 100, 6);
  a[0] = 9, a[1] = 0, a[2] = 9, a[3] = 0;
  g2b::SetMaskColor(-1);
  const struct {
    int x, y;
    Points want;
  } cases[] = {
      {5, 15, Rect(10, 20, 14, 24)},  {25, 35, Rect(25, 35, 29, 39)}, {12, 22, Rect(12, 22, 21, 31)},
      {0, 0, {}},                     {30, 20, {}},                   {10, 40, {}},
      {-32000, 25, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    g2b::SetViewPort(0, 0, 640, 480);
    T::CLS(0);
    g2b::SetViewPort(10, 20, 30, 40);
    T::PUT(int16_t(c.x), int16_t(c.y), a);
    EXPECT_EQ(Find8(0, 640, 640, 480, 6), c.want);
  }
}

TEST_F(G2bSprites, SixteenBitMaskAndEvenMix) {
  g2b::Set640x480(16);
  ASSERT_EQ(g2b::Screen.BytesPerPixel, 2);
  const int32_t red = g2b::RGB2Color(255, 0, 0), blue = g2b::RGB2Color(0, 0, 255);
  T::FILLBOX(0, 0, 3, 0, red);
  T::PSET(1, 0, blue);
  std::vector<uint8_t> a(size_t(g2b::GetArraySize(4, 1)));
  EXPECT_EQ(a.size(), 12u);
  T::GET(0, 0, 3, 0, a);
  const int32_t green = g2b::RGB2Color(0, 255, 0);
  T::FILLBOX(0, 1, 3, 1, green);
  g2b::SetMaskColor(blue);  // packed so that it compares with the stored pixels
  T::PUT(0, 1, a);
  EXPECT_EQ(At16(0, 1), 0xF800);  // 5:6:5
  EXPECT_EQ(At16(1, 1), 0x07E0);
  // Level 1: PUT mixes evenly with what is there.
  g2b::SetMaskColor(-1);
  g2b::SetBlendLevel(1);
  T::PUT(0, 1, a);
  EXPECT_EQ(At16(0, 1), 0xF000);  // each half masked with 7BEFh
  EXPECT_EQ(At16(1, 1), 0x03E0 + 0x000F);
  g2b::SetBlendLevel(0);
}

// PUT against a pixel-by-pixel model in every pixel size, and GET reading it back: widths
// from one pixel to rows of many 16-byte pieces with an overlapping last one, rows on both
// sides of the end of the first window and across it, a left part cut off (by the
// viewport for PUT, the screen for GET), and mask colours none, one the image holds, and
// one wider than the pixels (which matches nothing).
TEST_F(G2bSprites, PutMatchesAPixelModel) {
  for (int bits : {8, 16, 24, 32}) {
    g2b::Set800x600(bits);
    const unsigned B = g2b::Screen.BytesPerPixel;
    const uint32_t pitch = g2b::Screen.BytesPerLine, frame = pitch * 600;
    for (uint32_t i = 0; i < frame; ++i) vram()[i] = uint8_t(i * 13 + i / 4099);
    const std::vector<uint8_t> screen(vram(), vram() + frame);
    const uint32_t key = 0x21212121u >> (32 - 8 * B);  // the transparent pixel as stored
    const int y = int(65536 / pitch) - 2, h = 5;
    for (int w : {1, 2, 3, 5, 8, 13, 16, 17, 31, 40, 64, 100, 129, 300}) {
      std::vector<uint8_t> a(size_t(g2b::GetArraySize(w, h)));
      a[0] = uint8_t(w - 1), a[1] = uint8_t((w - 1) >> 8), a[2] = uint8_t(h - 1);
      for (size_t i = 4; i < a.size(); ++i) a[i] = uint8_t(i * 7 + 1);
      for (size_t px = 0; px < size_t(w) * h; px += 1 + px % 3) std::memcpy(&a[4 + px * B], &key, B);
      for (int x : {-3, 211}) {
        for (int32_t mask : {-1, int32_t(key), int32_t((uint64_t(1) << (8 * B)) + key)}) {
          SCOPED_TRACE(testing::Message() << bits << " bits, width " << w << " at " << x << ", mask " << mask);
          std::copy(screen.begin(), screen.end(), vram());
          std::vector<uint8_t> want = screen;
          for (int r = 0; r < h; ++r)
            for (int c = std::max(0, -x); c < w; ++c) {
              const uint8_t* src = &a[4 + (size_t(r) * w + c) * B];
              uint32_t v = 0;
              std::memcpy(&v, src, B);
              if (mask >= 0 && v == uint32_t(mask)) continue;
              std::memcpy(&want[(y + r) * pitch + (x + c) * B], src, B);
            }
          g2b::Screen.MaskColor = mask;  // as stored: SetMaskColor would pack it at 16 bits
          T::PUT(int16_t(x), int16_t(y), a);
          const auto diff = std::mismatch(want.begin(), want.end(), vram());
          ASSERT_TRUE(diff.first == want.end()) << "first wrong byte at " << (diff.first - want.begin());
          // GET of the same rectangle reads the screen back; the columns left of it keep
          // the array's bytes.
          std::vector<uint8_t> back(a.size(), 0xEE);
          T::GET(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1), back);
          for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
              for (unsigned k = 0; k < B; ++k)
                ASSERT_EQ(back[4 + (size_t(r) * w + c) * B + k], x + c < 0 ? 0xEE : want[(y + r) * pitch + (x + c) * B + k])
                    << c << "," << r;
        }
      }
    }
  }
  g2b::Screen.MaskColor = -1;
}

TEST_F(G2bSprites, PrintInDirectColourAndInTheViewport) {
  g2b::Set640x480(16);
  int h = 0;
  const auto g16 = libtest::RomGlyphs(m(), 0x06, h);
  const int32_t white = g2b::RGB2Color(255, 255, 255), grey = g2b::RGB2Color(128, 128, 128);
  g2b::SetViewPort(4, 0, 640, 10);
  T::PRINT(0, 0, "AB", white, grey);
  auto want = libtest::ModelText(0, 0, "AB", g16, 8, 16, 640, 10);
  Points fg, bg;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      if (At16(x, y) == 0xFFFF) fg.insert({x, y});
      if (At16(x, y) == 0x8410) bg.insert({x, y});
    }
  std::erase_if(want.fg, [](auto p) { return p.first < 4; });
  std::erase_if(want.bg, [](auto p) { return p.first < 4; });
  EXPECT_EQ(fg, want.fg);
  EXPECT_EQ(bg, want.bg);
}

// The three BIOS fonts (the 8x14 and 8x16 tables read where they lie, the 8x8 one
// copied), codes past 127 included, on the screen at 8 bits: cells cut by every edge,
// rows across the end of a window position (row 102 of 640 x 480 at column 256), one
// line in one piece; and into an EMS buffer.
TEST_F(G2bSprites, PrintWithEachBiosFont) {
  g2b::Set640x480(8);
  const std::string text = "Ab\xDB\x81 9";
  const struct {
    int nr;
    uint8_t bh;
  } fonts[] = {{0, 0x03}, {1, 0x06}, {2, 0x02}};
  const std::pair<int, int> spots[] = {{-9, 3}, {-3, 3}, {600, 3}, {620, 470}, {230, 95}, {250, 90}, {300, 200}};
  for (const auto& f : fonts) {
    int h = 0;
    const auto glyphs = libtest::RomGlyphs(m(), f.bh, h);
    g2b::SetROMFont(f.nr);
    for (auto [x, y] : spots) {
      for (int32_t b : {1, -1}) {
        SCOPED_TRACE(::testing::Message() << "font " << f.nr << " at " << x << "," << y << " bg " << b);
        T::CLS(7);
        T::PRINT(int16_t(x), int16_t(y), text, 12, b);
        const auto want = libtest::ModelText(x, y, text, glyphs, 8, h, 640, 480);
        EXPECT_EQ(Find8(0, 640, 640, 480, 12), want.fg);
        if (b >= 0) EXPECT_EQ(Find8(0, 640, 640, 480, 1), want.bg);
        else EXPECT_EQ(Find8(0, 640, 640, 480, 7).size(), size_t(640 * 480) - want.fg.size());
      }
    }
  }
  const uint16_t handle = g2b::AllExpMem(100 * 50);
  g2b::DefineEMSbufferSize(handle, 99, 49, 0);
  g2b::SetROMFont(1);
  T::CLS(7);
  T::PRINT(-4, 40, text, 12, 1);
  int h = 0;
  const auto g16 = libtest::RomGlyphs(m(), 0x06, h);
  const auto want = libtest::ModelText(-4, 40, text, g16, 8, h, 100, 50);
  Points fg;
  for (int i = 0; i < 5000; ++i)
    if (m().ems.page_data(handle, 0)[i] == 12) fg.insert({i % 100, i / 100});
  EXPECT_EQ(fg, want.fg);
  g2b::Setpage(0);
}

TEST_F(G2bSprites, PrintAndPutMixThroughTheBlenderMap) {
  g2b::Set640x480(8);
  int h = 0;
  const auto g16 = libtest::RomGlyphs(m(), 0x06, h);
  T::CLS(7);
  g2b::SetBMapColor(15, 7, 99);
  g2b::SetBlendLevel(1);
  T::PRINT(0, 0, "A", 15, -1);
  EXPECT_EQ(Find8(0, 640, 640, 480, 99), libtest::ModelText(0, 0, "A", g16, 8, 16, 640, 480).fg);
  std::vector<uint8_t> a = {1, 0, 0, 0, 15, 3};
  T::PUT(100, 100, a);
  EXPECT_EQ(At8(100, 100), 99);
  EXPECT_EQ(At8(101, 100), 3);  // no entry for 3 over 7 was set: the map's own 3
  g2b::SetBlendLevel(0);
}

TEST_F(G2bSprites, ModeSettersChooseTheFont) {
  g2b::Set640x480(8);
  EXPECT_EQ(g2b::Screen.FontHeight, 16);
  g2b::SetROMFont(2);
  EXPECT_EQ(g2b::Screen.FontHeight, 14);
  g2b::SetROMFont(-1);
  EXPECT_EQ(g2b::Screen.FontHeight, 14);
  g2b::Set320x240(8);
  EXPECT_EQ(g2b::Screen.FontHeight, 8);
  g2b::Set800x600(16);
  EXPECT_EQ(g2b::Screen.FontHeight, 16);
}

TEST_F(G2bSprites, ABufferLargerThanItsHandleNeverDrawsIntoAnother) {
  g2b::Set640x480(8);
  // Handle a has 2 pages (32 KB) but is defined as 640x200 (128 KB, blocks 0 and 1);
  // handle b's pages are mapped into the frame first.
  const uint16_t a = g2b::AllExpMem(16384), b = g2b::AllExpMem(4 * 16384);
  for (int i = 0; i < 4; ++i) m().ems.MapPage(uint8_t(i), uint16_t(i), b);
  std::vector<uint8_t> before;
  for (int p = 0; p < 5; ++p) before.insert(before.end(), m().ems.page_data(b, uint16_t(p)),
                                           m().ems.page_data(b, uint16_t(p)) + 16384);
  g2b::DefineEMSbufferSize(a, 639, 199, 0);
  T::CLS(9);  // reaches block 1, which handle a does not have
  std::vector<uint8_t> after;
  for (int p = 0; p < 5; ++p) after.insert(after.end(), m().ems.page_data(b, uint16_t(p)),
                                          m().ems.page_data(b, uint16_t(p)) + 16384);
  EXPECT_EQ(after, before) << "another buffer's pages are untouched";
  EXPECT_EQ(m().ems.page_data(a, 1)[16383], 9) << "the buffer's own pages are drawn";
  g2b::Setpage(0);
}

TEST_F(G2bSprites, EmsBufferOfHundredByFifty) {
  g2b::Set640x480(8);
  const uint16_t h = g2b::AllExpMem(100 * 50);
  g2b::DefineEMSbufferSize(h, 99, 49, 7);
  EXPECT_EQ(g2b::Screen.ScreenWidth, 100);
  EXPECT_EQ(g2b::Screen.ScreenHeight, 50);
  EXPECT_EQ(g2b::Screen.ViewportX2, 100);
  T::CLS(3);
  T::PSET(100, 0, 9);  // outside: nothing
  T::PSET(99, 49, 8);
  T::PRINT(0, 0, "A", 15, -1);
  const uint8_t* mem = m().ems.page_data(h, 0);
  EXPECT_EQ(std::count(mem, mem + 5000, 9), 0);
  EXPECT_EQ(mem[100], 3);
  EXPECT_EQ(mem[4999], 8);
  EXPECT_GT(std::count(mem, mem + 5000, 15), 10);
  // Back on the screen.
  g2b::Setpage(0);
  EXPECT_EQ(g2b::Screen.ScreenWidth, 640);
  EXPECT_EQ(g2b::Screen.ViewportX2, 640);
  T::CLS(0);
  T::EMSput(10, 10, h);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(At8(10 + x, 10 + y), mem[y * 100 + x]) << x << "," << y;
  EXPECT_EQ(At8(110, 10), 0);
  // A window whose left and top lie before the buffer moves the target along.
  T::CLS(0);
  T::EMSPutx(0, 0, h, 99, 49, -5, -3);
  EXPECT_EQ(At8(5 + 99, 3 + 49), 8);
  EXPECT_EQ(At8(4, 3), 0);
  // The mask colour applies; selecting the buffer again by its page number.
  T::CLS(0);
  g2b::SetMaskColor(3);
  T::EMSput(0, 0, h);
  EXPECT_EQ(At8(0, 1), 0);
  EXPECT_EQ(At8(99, 49), 8);
  g2b::SetMaskColor(-1);
  g2b::SetEMSpage(7);
  EXPECT_EQ(g2b::Screen.DrawHandle, h);
  EXPECT_EQ(g2b::Screen.ScreenWidth, 100);
}

// EMSPutx against a pixel model: a window whose rows cross the buffer's 16 KB pages (at
// 24 bits also with pixels split between two pages), put where the viewport cuts off rows
// above and below and columns on the left, with and without a mask colour.
TEST_F(G2bSprites, EmsPutxMatchesAPixelModel) {
  for (int bits : {8, 24}) {
    g2b::Set800x600(bits);
    const unsigned B = g2b::Screen.BytesPerPixel;
    const int W = 640, H = 400;
    const uint16_t h = g2b::AllExpMem(W * H * int(B));
    g2b::DefineEMSbufferSize(h, W - 1, H - 1, 2);
    g2b::Setpage(0);
    const uint32_t bytes = uint32_t(W * H) * B;
    std::vector<uint8_t> buffer(bytes);
    for (uint32_t i = 0; i < bytes; ++i) buffer[i] = uint8_t(i * 11 + i / 1021);
    for (uint32_t p = 0; p * 16384 < bytes; ++p)
      std::copy_n(buffer.begin() + p * 16384, std::min(16384u, bytes - p * 16384), m().ems.page_data(h, uint16_t(p)));
    g2b::SetViewPort(30, 40, 700, 300);
    const int x1 = g2b::Screen.ViewportX1, y1 = g2b::Screen.ViewportY1;
    const int x2 = g2b::Screen.ViewportX2, y2 = g2b::Screen.ViewportY2;
    const uint32_t pitch = g2b::Screen.BytesPerLine, frame = pitch * 600;
    const uint32_t key = 0x7E7E7Eu >> (24 - 8 * B);
    for (int32_t mask : {-1, int32_t(key)}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, mask " << mask);
      std::fill_n(vram(), frame, uint8_t(0x5A));
      std::vector<uint8_t> want(vram(), vram() + frame);
      const int tx = 10, ty = 20, sx = 20, sy = 5, sx1 = 519, sy1 = 369;
      for (int r = 0; r <= sy1 - sy; ++r)
        for (int c = 0; c <= sx1 - sx; ++c) {
          const int X = tx + c, Y = ty + r;
          if (X < x1 || X >= x2 || Y < y1 || Y >= y2) continue;
          const uint8_t* src = &buffer[(size_t(sy + r) * W + size_t(sx + c)) * B];
          uint32_t v = 0;
          std::memcpy(&v, src, B);
          if (mask >= 0 && v == uint32_t(mask)) continue;
          std::memcpy(&want[Y * pitch + X * B], src, B);
        }
      g2b::Screen.MaskColor = mask;
      T::EMSPutx(tx, ty, h, sx, sy, sx1, sy1);
      const auto diff = std::mismatch(want.begin(), want.end(), vram());
      ASSERT_TRUE(diff.first == want.end()) << "first wrong byte at " << (diff.first - want.begin());
    }
    g2b::Screen.MaskColor = -1;
  }
}

TEST_F(G2bSprites, EmsGetAndCopiesBetweenBuffers) {
  g2b::Set640x480(16);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) T::PSET(int16_t(x), int16_t(y), int32_t((x * 31 + y * 7) & 0x1F1F1F));
  // 300 x 40 pixels of 2 bytes: rows cross the 16 KB pages.
  const uint16_t a = g2b::AllExpMem(300 * 40 * 2), b = g2b::AllExpMem(300 * 40 * 2);
  T::EMSGet(0, 0, 299, 39, a);
  EXPECT_EQ(g2b::EMSBuffers.XMax[a], 299);
  EXPECT_EQ(g2b::EMSBuffers.YMax[a], 39);
  // Buffer a to buffer b while b is the drawing target.
  g2b::DefineEMSbufferSize(b, 299, 39, 1);
  T::EMSput(0, 0, a);
  g2b::Setpage(0);
  T::CLS(0);
  T::EMSput(200, 300, b);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(At16(200 + x, 300 + y), Pack((x * 31 + y * 7) & 0x1F1F1F)) << x << "," << y;
  // EMSGetx into the middle of a buffer, clipped to it.
  T::FILLBOX(0, 0, 9, 9, g2b::RGB2Color(255, 255, 255));
  T::EMSGetx(295, 35, b, 0, 0, 9, 9);
  const uint8_t* last = m().ems.page_data(b, uint16_t((39 * 300 + 299) * 2 / 16384));
  const uint32_t off = ((39 * 300 + 299) * 2) % 16384;
  EXPECT_EQ(last[off] | (last[off + 1] << 8), 0xFFFF);
}

}  // namespace
