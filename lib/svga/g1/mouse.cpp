// First generation: the software mouse pointer (8 bits per pixel) and what a mode set
// prepares for it. Every routine does nothing while no SVGA mode is set.
#include "common/mouse_pointer.h"
#include "g1/target.h"

namespace g1 {
namespace {

struct PointerForm {
  static svgacore::MouseState& M() { return Mouse; }
  static bool Active() { return Screen.ScreenWidth() != 0; }
  static constexpr bool kQueriesDriver = false;
  static constexpr bool kShapeRebuild = false;
  static constexpr bool kCoreShapeShows = true;
  static constexpr bool kLocationRedraws = false;
  // In the 320x200 mode the drawn pointer follows SetLocation at the next mouse event.
  static bool LocationRecords() { return !Screen.Is320x200; }
  static constexpr bool kThreshold = true;
  static unsigned BytesPerPixel() { return 1; }
  static uint16_t& PageOriginX() { return Screen.Params.PageOriginX; }
  static uint16_t& PageOriginY() { return Screen.Params.PageOriginY; }
  static uint16_t ViewOriginX() { return Screen.Params.ViewOriginX; }
  static uint16_t ViewOriginY() { return Screen.Params.ViewOriginY; }
  static int32_t PutMask() { return Screen.Params.MaskColor; }
  static void SetPutMask(int32_t c) { Screen.Params.MaskColor = int16_t(c); }
  static uint8_t BlendLevel() { return 0; }
  static void SetBlendLevel(uint8_t) {}
  static void Get(int16_t x, int16_t y, int16_t x1, int16_t y1, std::span<uint8_t> a) {
    Tarvik::GET(x, y, x1, y1, a);
  }
  static void Put(int16_t x, int16_t y, std::span<const uint8_t> a) { Tarvik::PUT(x, y, a); }
  using Target = g1::Target;
  struct OnScreen {};  // the screen is this form's only drawing target
  template <class F>
  static bool WithPixel(F f) {
    return f(svgacore::P8{});
  }
};

using Pointer = svgacore::Pointer<PointerForm>;

}  // namespace

void InitSVGAMouse() {
  Mouse.CursorVisible = 0;
  Mouse.MouseMaskColor = 255;
  Mouse.CursorImage = svgacore::DefaultPointerImage(1);
  svgacore::SetPointerHeader(Mouse.CursorSave);
  svgacore::SetPointerHeader(Mouse.CursorFlip);
  // Movement and the left and right buttons (no middle-button events in this form).
  svgacore::InstallEventHandler(Mouse, 0x1F);
}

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

}  // namespace g1
