// G2a's image import and snapshot: the shared loaders with G2a's rules.
#include "common/images_impl.h"
#include "g2a/form.h"
#include "tarvik/svga_g2a.h"

namespace g2a {
namespace {

// Connects the shared image loaders and the snapshot to this module. The trait supplies the screen
// geometry and the drawing procedures, and the public entries at the end only instantiate the
// shared templates with it. Width, height and line length are read from Screen at the time of the
// call, not stored.
struct ImageForm {
  static constexpr bool kG1 = false;
  static int ScreenWidth() { return Screen.ScreenWidth; }
  static int ScreenHeight() { return Screen.ScreenHeight; }
  static int BytesPerLine() { return Screen.BytesPerLine; }
  static void StoreRow(int64_t x, int64_t y, std::span<const uint8_t> px) { svgaimages::StoreRowOn<Target>(x, y, px); }
  static uint8_t* PageRow(int64_t, int64_t, size_t) { return nullptr; }  // rows go through PUT
  // With auto, the compiler cannot choose among overloads, so a second overload of any procedure
  // bound here would stop compilation.
  static constexpr auto PSET = &Tarvik::PSET;
  static constexpr auto FILLBOX = &Tarvik::FILLBOX;
  static constexpr auto PUT = &Tarvik::PUT;
  static constexpr auto GET = &Tarvik::GET;
  static constexpr auto PRINT = &Tarvik::PRINT;
  static constexpr auto ResetScreen = &g2a::ResetScreen;
};

}  // namespace

namespace Tarvik {
void LoadGIF(std::string_view Filename, int XRes, int YRes) { svgaimages::LoadGIF<ImageForm>(Filename, XRes, YRes); }
void LoadBMP(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadBMP<ImageForm>(Filename, Xpos, Ypos); }
void LoadPCX(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadPCX<ImageForm>(Filename, Xpos, Ypos); }
void snapshot(std::string_view Filename) { svgaimages::snapshot<ImageForm>(Filename); }
}  // namespace Tarvik

}  // namespace g2a
