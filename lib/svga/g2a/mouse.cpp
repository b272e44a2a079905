// G2a: the software mouse pointer (8 bits per pixel). The default arrow is the initial
// content of CursorImage; the core MouseShape only copies the image, the string form
// hides, copies and shows.
#include "common/mouse_pointer.h"
#include "g2a/form.h"

namespace g2a {
namespace {

struct PointerForm {
  static svgacore::MouseState& M() { return Mouse; }
  static bool Active() { return true; }
  static constexpr bool kQueriesDriver = false;
  static constexpr bool kShapeRebuild = false;
  static constexpr bool kCoreShapeShows = false;
  // SetLocation only moves the driver's pointer: the drawn one follows at the next event.
  static constexpr bool kLocationRedraws = false;
  static bool LocationRecords() { return false; }
  static constexpr bool kThreshold = false;
  static unsigned BytesPerPixel() { return 1; }
  static uint16_t& PageOriginX() { return Screen.PageOriginX; }
  static uint16_t& PageOriginY() { return Screen.PageOriginY; }
  static uint16_t ViewOriginX() { return Screen.ViewOriginX; }
  static uint16_t ViewOriginY() { return Screen.ViewOriginY; }
  static int32_t PutMask() { return Screen.MaskColor; }
  static void SetPutMask(int32_t c) { Screen.MaskColor = int16_t(c); }
  static uint8_t BlendLevel() { return 0; }
  static void SetBlendLevel(uint8_t) {}
  static void Get(int16_t x, int16_t y, int16_t x1, int16_t y1, std::span<uint8_t> a) {
    Tarvik::GET(x, y, x1, y1, a);
  }
  static void Put(int16_t x, int16_t y, std::span<const uint8_t> a) { Tarvik::PUT(x, y, a); }
  using Target = g2a::Target;
  using OnScreen = svgacore::ScreenAsTarget<Form>;
  template <class F>
  static bool WithPixel(F f) {
    return f(svgacore::P8{});
  }
};

using Pointer = svgacore::Pointer<PointerForm>;

}  // namespace

void CursorToNewPage(uint16_t, uint16_t) { Pointer::ToNewPage(); }
void CursorOffOldPage(uint16_t old_view_x, uint16_t old_view_y) {
  Pointer::OffOldPage(old_view_x, old_view_y);
}

void SetMouseMaskColor(int16_t C) { Pointer::SetMouseMaskColor(C); }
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
}  // namespace Tarvik

}  // namespace g2a
