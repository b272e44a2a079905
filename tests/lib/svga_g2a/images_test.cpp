// Second generation, 8-bit core: GIF, BMP and PCX import onto the drawing page and the
// snapshot, with G2a's rules (mask colour in force for BMP rows, 4-bit BMP files, the
// signature in the GIF message, every PCX pixel handed to the primitives).
#include "lib/svga_images_cases.h"
#include "tarvik/svga_g2a.h"

namespace {

struct G2aForm {
  static constexpr bool kG1 = false;
  static constexpr const char* NotEightBitMessage = "Bit type not supported";
  static std::string NotGifMessage(const std::string& read) { return "Not a GIF87a file.(" + read + ")"; }
  static void Reset() {
    g2a::Screen = {};
    g2a::Mouse = {};
    g2a::Offscreen = {};
  }
  static void Set640x480() { g2a::Set640x480(); }
  static void Set800x600() { g2a::Set800x600(); }
  static void CLS(int c) { g2a::Tarvik::CLS(int16_t(c)); }
  static void SetMaskColor(int c) { g2a::SetMaskColor(int16_t(c)); }
  static int MaskColor() { return g2a::Screen.MaskColor; }
  static int BytesPerLine() { return g2a::Screen.BytesPerLine; }
  static void PRINT(int x, int y, const std::string& t, int c, int b) {
    g2a::Tarvik::PRINT(int16_t(x), int16_t(y), t, int16_t(c), int16_t(b));
  }
  static void LoadGIF(std::string_view n, int x, int y) { g2a::Tarvik::LoadGIF(n, x, y); }
  static void LoadBMP(std::string_view n, int x, int y) { g2a::Tarvik::LoadBMP(n, x, y); }
  static void LoadPCX(std::string_view n, int x, int y) { g2a::Tarvik::LoadPCX(n, x, y); }
  static void snapshot(std::string_view n) { g2a::Tarvik::snapshot(n); }
};

}  // namespace

namespace svgaimagestest {
INSTANTIATE_TYPED_TEST_SUITE_P(G2a, SvgaImages, ::G2aForm);
}  // namespace svgaimagestest

namespace {

using G2aImages = svgaimagestest::SvgaImages<G2aForm>;
using svgafiles::Bytes;
using svgafiles::Rgb8;

// 4-bit files: 16 palette entries, two pixels a byte (high half first) for each k with
// 2k <= width - 2, rows taken from the end of the file, image row r at Ypos + r.
TEST_F(G2aImages, FourBitBmp) {
  const struct {
    int w, h, x0, y0, shown;
  } cases[] = {{5, 3, 10, 20, 4}, {6, 2, 0, 0, 6}, {1, 2, 3, 3, 0}, {8, 4, -3, -1, 8}};
  auto pixel = [](int x, int y) { return uint8_t((x * 5 + y * 3 + 1) & 15); };
  std::vector<Rgb8> pal;
  for (int i = 0; i < 16; ++i) pal.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), 128});
  g2a::Set640x480();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    g2a::Tarvik::CLS(99);
    WriteFile("F.BMP", svgafiles::MakeBmp(c.w, c.h, pixel, pal, 4));
    g2a::Tarvik::LoadBMP("F", c.x0, c.y0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const int ix = x - c.x0, iy = y - c.y0;
        const bool in = ix >= 0 && ix < c.shown && iy >= 0 && iy < c.h;
        ASSERT_EQ(At(x, y), in ? pixel(ix, iy) : 99) << x << "," << y;
      }
  }
  EXPECT_EQ(Dac(15), (std::array<uint8_t, 3>{59, 4, 32}));
  EXPECT_EQ(Dac(0), (std::array<uint8_t, 3>{0, 63, 32}));
}

// The GIF message names the six bytes read, as few as the file has.
TEST_F(G2aImages, GifMessageNamesTheBytesRead) {
  const std::pair<Bytes, std::string> cases[] = {{{'G', 'I', 'F'}, "GIF"}, {{'B', 'M', 'x', 'y', 'z', 'w', 'q'}, "BMxyzw"}};
  for (const auto& [bytes, shown] : cases) {
    Boot(settings_);
    G2aForm::Reset();
    WriteFile("S.GIF", bytes);
    g2a::Set640x480();
    TypeKey();
    EXPECT_EQ(ExitStatus([] { g2a::Tarvik::LoadGIF("S", 640, 480); }), 1);
    auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Not a GIF87a file.(" + shown + ")");
  }
}

}  // namespace
