// G2b: the software mouse pointer in every pixel format. MouseOn reads the driver's
// position; the first MouseOn after a mode set rebuilds the default arrow in the new
// pixel format unless MouseShape came first.
#include "common/mouse_pointer.h"
#include "g2b/form.h"

namespace g2b {
namespace {

struct PointerForm {
  static svgacore::MouseState& M() { return Mouse; }
  static bool Active() { return true; }
  static constexpr bool kQueriesDriver = true;
  static constexpr bool kShapeRebuild = true;
  static constexpr bool kCoreShapeShows = true;
  static constexpr bool kLocationRedraws = true;
  static bool LocationRecords() { return true; }
  static constexpr bool kThreshold = false;
  // The size the image arrays of GET and PUT use: that of the mode's pixel format.
  static unsigned BytesPerPixel() {
    return svgacore::WithFormat(Screen.BitsPerPixel, [](auto px) { return decltype(px)::kBytes; });
  }
  static uint16_t& PageOriginX() { return Screen.PageOriginX; }
  static uint16_t& PageOriginY() { return Screen.PageOriginY; }
  static uint16_t ViewOriginX() { return Screen.ViewOriginX; }
  static uint16_t ViewOriginY() { return Screen.ViewOriginY; }
  static int32_t PutMask() { return Screen.MaskColor; }
  static void SetPutMask(int32_t c) { Screen.MaskColor = c; }
  static uint8_t BlendLevel() { return Drawing.BlendLevel; }
  static void SetBlendLevel(uint8_t l) { Drawing.BlendLevel = l; }
  static void Get(int16_t x, int16_t y, int16_t x1, int16_t y1, std::span<uint8_t> a) {
    Tarvik::GET(x, y, x1, y1, a);
  }
  static void Put(int16_t x, int16_t y, std::span<const uint8_t> a) { Tarvik::PUT(x, y, a); }
  using Target = g2b::Target;
  using OnScreen = svgacore::ScreenAsTarget<Form>;
  template <class F>
  static bool WithPixel(F f) {
    return svgacore::WithFormat(Screen.BitsPerPixel, f);
  }
};

using Pointer = svgacore::Pointer<PointerForm>;

}  // namespace

void CursorToNewPage(uint16_t, uint16_t) { Pointer::ToNewPage(); }
void CursorOffOldPage(uint16_t old_view_x, uint16_t old_view_y) {
  Pointer::OffOldPage(old_view_x, old_view_y);
}

void SetMouseMaskColor(int32_t C) { Pointer::SetMouseMaskColor(C); }
void SetLocation(int X, int Y) { Pointer::SetLocation(X, Y); }
void SetMouseRange(int X1, int Y1, int X2, int Y2) { Pointer::SetMouseRange(X1, Y1, X2, Y2); }
void SetMouseSensitivity(int H, int V) { Pointer::SetMouseSensitivity(H, V); }
void SetMouseRatio(int H, int V) { Pointer::SetMouseRatio(H, V); }

namespace Tarvik {
void MouseOn() { Pointer::MouseOn(); }
void MouseOff() { Pointer::MouseOff(); }
void Updatemouse() { Pointer::Updatemouse(); }
int MouseX() { return Pointer::MouseX(); }
int MouseY() { return Pointer::MouseY(); }
int MouseB() { return Pointer::MouseB(); }
void MouseShape(uint16_t Offset, uint16_t Segment) { Pointer::ShapeAt(Offset, Segment); }
void MouseShape(std::string_view Image) {
  Pointer::Shape({reinterpret_cast<const uint8_t*>(Image.data()), Image.size()});
}
void ResetMouseShape() { Pointer::ResetMouseShape(); }
}  // namespace Tarvik

}  // namespace g2b
