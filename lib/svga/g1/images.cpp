// G1's image import and snapshot: the shared loaders with G1's rules.
#include "common/images_impl.h"
#include "tarvik/svga_g1.h"

namespace g1 {
namespace {

struct Form {
  static constexpr bool kG1 = true;
  static int ScreenWidth() { return Screen.ScreenWidth(); }
  static int ScreenHeight() { return Screen.ScreenHeight(); }
  static int BytesPerLine() { return Screen.BytesPerLine(); }
  static int32_t MaskColor() { return Screen.Params.MaskColor; }
  static void SetMaskColor(int32_t c) { g1::SetMaskColor(int16_t(c)); }
  static void PSET(int16_t x, int16_t y, int16_t c) { Tarvik::PSET(x, y, c); }
  static void LINE(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c, int16_t s) {
    Tarvik::LINE(x, y, x1, y1, c, s);
  }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) {
    Tarvik::FILLBOX(x, y, x1, y1, c);
  }
  static void PUT(int16_t x, int16_t y, std::span<const uint8_t> a) { Tarvik::PUT(x, y, a); }
  static void GET(int16_t x, int16_t y, int16_t x1, int16_t y1, std::span<uint8_t> a) {
    Tarvik::GET(x, y, x1, y1, a);
  }
  static void PRINT(int16_t x, int16_t y, std::string_view t, int16_t c, int16_t b) {
    Tarvik::PRINT(x, y, t, c, b);
  }
  static void ResetScreen() { g1::ResetScreen(); }
};

}  // namespace

namespace Tarvik {
void LoadGIF(std::string_view Filename, int XRes, int YRes) { svgaimages::LoadGIF<Form>(Filename, XRes, YRes); }
void LoadBMP(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadBMP<Form>(Filename, Xpos, Ypos); }
void LoadPCX(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadPCX<Form>(Filename, Xpos, Ypos); }
void snapshot(std::string_view Filename) { svgaimages::snapshot<Form>(Filename); }
}  // namespace Tarvik

}  // namespace g1
