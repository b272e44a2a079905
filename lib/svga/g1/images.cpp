// G1's image import and snapshot: the shared loaders with G1's rules.
#include "common/images_impl.h"
#include "g1/target.h"
#include "tarvik/svga_g1.h"

namespace g1 {
namespace {

// Compile-time parameter for the shared loader templates. Its functions read Screen at each call,
// so a mode change or ResetScreen takes effect with the next row rather than being cached.
struct Form {
  static constexpr bool kG1 = true;
  static int ScreenWidth() { return Screen.ScreenWidth(); }
  static int ScreenHeight() { return Screen.ScreenHeight(); }
  static int BytesPerLine() { return Screen.BytesPerLine(); }
  // Without a mode the drawing routines do nothing.
  static void StoreRow(int64_t x, int64_t y, std::span<const uint8_t> px) {
    if (ScreenWidth() != 0) svgaimages::StoreRowOn<Target>(x, y, px);
  }
  // Null while the width is 0, which is how ResetScreen leaves it, so the pointer has to be tested
  // before anything is written through it.
  static uint8_t* PageRow(int64_t x, int64_t y, size_t n) {
    return ScreenWidth() != 0 ? svgaimages::PageRowOn<Target>(x, y, n) : nullptr;
  }
  // Taking an address into auto works only while the name has a single overload; a second PSET
  // would make this initialiser ambiguous.
  static constexpr auto PSET = &Tarvik::PSET;
  static constexpr auto FILLBOX = &Tarvik::FILLBOX;
  static constexpr auto PUT = &Tarvik::PUT;
  static constexpr auto GET = &Tarvik::GET;
  static constexpr auto PRINT = &Tarvik::PRINT;
  static constexpr auto ResetScreen = &g1::ResetScreen;
};

}  // namespace

namespace Tarvik {
void LoadGIF(std::string_view Filename, int XRes, int YRes) { svgaimages::LoadGIF<Form>(Filename, XRes, YRes); }
void LoadBMP(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadBMP<Form>(Filename, Xpos, Ypos); }
void LoadPCX(std::string_view Filename, int Xpos, int Ypos) { svgaimages::LoadPCX<Form>(Filename, Xpos, Ypos); }
void snapshot(std::string_view Filename) { svgaimages::snapshot<Form>(Filename); }
}  // namespace Tarvik

}  // namespace g1
