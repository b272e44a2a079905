// G2a's image import and snapshot: the shared loaders with G2a's rules.
#include "common/images_impl.h"
#include "tarvik/svga_g2a.h"

namespace g2a {
namespace {

struct Form {
  static constexpr bool kG1 = false;
  static int ScreenWidth() { return Screen.ScreenWidth; }
  static int ScreenHeight() { return Screen.ScreenHeight; }
  static int BytesPerLine() { return Screen.BytesPerLine; }
  static int32_t MaskColor() { return Screen.MaskColor; }
  static void SetMaskColor(int32_t c) { g2a::SetMaskColor(int16_t(c)); }
  static constexpr auto PSET = &Tarvik::PSET;
  static constexpr auto LINE = &Tarvik::LINE;
  static constexpr auto FILLBOX = &Tarvik::FILLBOX;
  static constexpr auto PUT = &Tarvik::PUT;
  static constexpr auto GET = &Tarvik::GET;
  static constexpr auto PRINT = &Tarvik::PRINT;
  static constexpr auto ResetScreen = &g2a::ResetScreen;
};

}  // namespace

namespace Tarvik {
void LoadGIF(std::string_view Filename, int XRes, int YRes) { svgaimages::LoadGIF<Form>(Filename, XRes, YRes); }
void LoadBMP(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadBMP<Form>(Filename, Xpos, Ypos); }
void LoadPCX(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadPCX<Form>(Filename, Xpos, Ypos); }
void snapshot(std::string_view Filename) { svgaimages::snapshot<Form>(Filename); }
}  // namespace Tarvik

}  // namespace g2a
