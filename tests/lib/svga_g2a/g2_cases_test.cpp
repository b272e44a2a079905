// G2a instance of the cases shared by the second-generation forms.
#include "lib/svga_g2_cases.h"
#include "tarvik/svga_g2a.h"

namespace {

namespace T = g2a::Tarvik;

struct G2aForm {
  static void Reset() {
    g2a::Screen = {};
    g2a::Mouse = {};
    g2a::Offscreen = {};  // its XMS block belongs to the machine of the last test
  }
  static void Set640x480() { g2a::Set640x480(); }
  static void SetOtherMode() { g2a::Set800x600(); }
  static void ResetScreen() { g2a::ResetScreen(); }
  static void CLS(int c) { T::CLS(int16_t(c)); }
  static void FILLBOX(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t c) { T::FILLBOX(x, y, x1, y1, c); }
  static void PSET(int16_t x, int16_t y, int16_t c) { T::PSET(x, y, c); }
  static void Setpage(int p) { g2a::Setpage(p); }
  static void SetViewPort(int, int, int, int) {}
  // The form's buffers are defined by width and height and selected by page number.
  static void SelectBuffer(uint16_t handle, int w, int h) {
    g2a::DefineEMSbufferSize(handle, w, h, 3);
    g2a::SetEMSpage(3);
  }
  static void MouseOn() { T::MouseOn(); }
  static void MouseOff() { T::MouseOff(); }
  static void Updatemouse() { T::Updatemouse(); }
  static uint32_t BytesPerPixel() { return 1; }
  static uint32_t BytesPerLine() { return g2a::Screen.SavedBytesPerLine; }
  static uint32_t White() { return 15; }
};

}  // namespace

namespace svgag2test {
INSTANTIATE_TYPED_TEST_SUITE_P(G2a, SvgaG2, ::G2aForm);
}  // namespace svgag2test
