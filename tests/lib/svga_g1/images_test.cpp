// First generation: GIF, BMP and PCX import onto the drawing page and the snapshot, with
// G1's rules (mask colour off for BMP rows, PCX cut at the screen's size, 8-bit BMP only).
#include "lib/svga_images_cases.h"
#include "tarvik/svga_g1.h"

namespace {

struct G1Form {
  static constexpr bool kG1 = true;
  static constexpr const char* NotEightBitMessage = "Not an 8 bit image.";
  static std::string NotGifMessage(const std::string&) { return "Not a GIF87a file."; }
  static void Reset() {
    g1::Screen = {};
    g1::Mouse = {};
  }
  static void Set640x480() { g1::Set640x480(); }
  static void Set800x600() { g1::Set800x600(); }
  static void CLS(int c) { g1::Tarvik::CLS(int16_t(c)); }
  static void SetMaskColor(int c) { g1::SetMaskColor(int16_t(c)); }
  static int MaskColor() { return g1::Screen.Params.MaskColor; }
  static int BytesPerLine() { return g1::Screen.BytesPerLine(); }
  static void PRINT(int x, int y, const std::string& t, int c, int b) {
    g1::Tarvik::PRINT(int16_t(x), int16_t(y), t, int16_t(c), int16_t(b));
  }
  static void LoadGIF(std::string_view n, int x, int y) { g1::Tarvik::LoadGIF(n, x, y); }
  static void LoadBMP(std::string_view n, int x, int y) { g1::Tarvik::LoadBMP(n, x, y); }
  static void LoadPCX(std::string_view n, int x, int y) { g1::Tarvik::LoadPCX(n, x, y); }
  static void snapshot(std::string_view n) { g1::Tarvik::snapshot(n); }
};

}  // namespace

namespace svgaimagestest {
INSTANTIATE_TYPED_TEST_SUITE_P(G1, SvgaImages, ::G1Form);
}  // namespace svgaimagestest

namespace {

using G1Images = svgaimagestest::SvgaImages<G1Form>;

// Only 8-bit BMP files: a 4-bit one ends the program with the 8-bit message.
TEST_F(G1Images, FourBitBmpIsRefused) {
  WriteFile("F.BMP", svgafiles::MakeBmp(6, 2, [](int, int) { return 1; }, {}, 4));
  g1::Set640x480();
  TypeKey();
  EXPECT_EQ(ExitStatus([] { g1::Tarvik::LoadBMP("F", 0, 0); }), 1);
  auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Not an 8 bit image.");
}

}  // namespace


namespace {

// Whole 800x600 pictures on drawing page 1: every row lands at the page origin, the
// rows that cross a 64 KB window boundary included, and page 0 stays as it was.
TEST_F(G1Images, FullPagesOnTheSecondDrawingPage) {
  auto pat = [](int x, int y) { return uint8_t(1 + (x * 7 + y * 13) % 250); };
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) pixels.push_back(pat(x, y));
  svgafiles::GifSpec s;
  s.width = 800, s.height = 600;
  WriteFile("P.GIF", svgafiles::MakeGif(s, pixels));
  WriteFile("P.BMP", svgafiles::MakeBmp(800, 600, pat));
  svgafiles::Bytes rle;
  for (int y = 0; y < 600; ++y) {
    svgafiles::Bytes r = svgafiles::PcxRle(std::vector<uint8_t>(pixels.begin() + y * 800, pixels.begin() + (y + 1) * 800));
    rle.insert(rle.end(), r.begin(), r.end());
  }
  WriteFile("P.PCX", svgafiles::MakePcx(800, 600, 800, rle, {}));
  g1::Set800x600();
  ASSERT_GE(g1::Pages(), 1);
  for (const char* name : {"P.GIF", "P.BMP", "P.PCX"}) {
    SCOPED_TRACE(name);
    g1::Setpage(0);
    g1::Tarvik::CLS(0);
    g1::Setpage(1);
    g1::Tarvik::CLS(0);
    if (name[2] == 'G') g1::Tarvik::LoadGIF(name, 800, 600);
    if (name[2] == 'B') g1::Tarvik::LoadBMP(name, 0, 0);
    if (name[2] == 'P') g1::Tarvik::LoadPCX(name, 0, 0);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(At(x, 600 + y), pat(x, y)) << x << "," << y;
        ASSERT_EQ(At(x, y), 0) << x << "," << y;
      }
  }
}

}  // namespace
