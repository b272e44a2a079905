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

