// G2b instance of the cases shared by the second-generation forms.
#include "lib/svga_g2_cases.h"
#include "tarvik/svga_g2b.h"

namespace {

namespace T = g2b::Tarvik;

struct G2bForm {
  static void Reset() {
    g2b::Screen = {};
    g2b::Mouse = {};
    g2b::EMSBuffers = {};
    g2b::Drawing.BlendLevel = 0;
  }
  static void Set640x480() { g2b::Set640x480(8); }
  // From 8 to 32 bits: the saved background of the old mode is a quarter of the new one.
  static void SetOtherMode() { g2b::Set640x480(32); }
  static void ResetScreen() { g2b::ResetScreen(); }
  static void CLS(int c) { T::CLS(c); }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) { T::FILLBOX(x, y, x1, y1, c); }
  static void PSET(int16_t x, int16_t y, int16_t c) { T::PSET(x, y, c); }
  static void Setpage(int p) { g2b::Setpage(p); }
  static void SetViewPort(int x1, int y1, int x2, int y2) { g2b::SetViewPort(x1, y1, x2, y2); }
  // The form's buffers are defined by their largest coordinates, which selects them.
  static void SelectBuffer(uint16_t handle, int w, int h) { g2b::DefineEMSbufferSize(handle, w - 1, h - 1, 3); }
  static void MouseOn() { T::MouseOn(); }
  static void MouseOff() { T::MouseOff(); }
  static void Updatemouse() { T::Updatemouse(); }
  static uint32_t BytesPerPixel() { return g2b::Screen.BytesPerPixel; }
  static uint32_t BytesPerLine() { return g2b::Screen.SavedBytesPerLine; }
  static uint32_t White() { return g2b::Screen.BytesPerPixel == 1 ? 15 : 0x00FFFFFF; }
};

}  // namespace

namespace svgag2test {
INSTANTIATE_TYPED_TEST_SUITE_P(G2b, SvgaG2, ::G2bForm);
}  // namespace svgag2test
