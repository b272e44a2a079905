// G2a: Tarvik.PRINT, the BIOS font choice and the loadable font image.
//
// Tarvik.LoadFONT reads 4,100 bytes of a font file (16-bit width, 16-bit height, then
// the glyphs) into the module's XMS block; from then on every PRINT fetches that image
// with one block move and uses it, whatever BIOS font is chosen later.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "g2a/offscreen.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga/module_data.h"
#include "tarvik/svga/text.h"

namespace g2a {

void SetROMFont(int Nr) {
  static constexpr uint8_t kTables[] = {svgacore::kFont8x8, svgacore::kFont8x16, 0x02};
  if (Nr < 0 || Nr > 2) return;
  G2::SelectFont(kTables[Nr]);
}

namespace Tarvik {

void PRINT(int16_t X, int16_t Y, std::string_view text, int16_t C, int16_t B) {
  text = svgacore::UpToZero(text);
  if (text.empty()) return;
  static std::vector<uint8_t> font;
  svgacore::FontImage f;
  if (Offscreen.FontLoaded) {
    font.resize(kFontImageBytes);  // every byte is the block's (zeros when the move fails)
    BlockRead(0, font.data(), kFontImageBytes);
    f.width = uint16_t(font[0] | (font[1] << 8));
    f.height = uint16_t(font[2] | (font[3] << 8));
    f.glyphs = font.data() + 4;
    f.size = kFontImageBytes - 4;  // glyph rows past the image are blank
  } else {
    f = svgacore::FontTable(Screen.FontSegment, Screen.FontOffset, Screen.FontWidth, Screen.FontHeight,
                            Screen.DrawSegment, text, font);
  }
  svgacore::Text<Target, svgacore::P8>::Print(X, Y, text, f, C >= 0, uint16_t(C), B >= 0, uint16_t(B));
}

void LoadFONT(std::string_view Filename) {
  EnsureXMSBlock();
  auto& m = dospc::pc();
  // Opened as BASIC opens a binary file: a missing file is created empty.
  uint16_t handle = 0;
  bool open = m.dos.Open(Filename, dospc::OpenAccess::Read, handle) == dospc::dos_error::kOk;
  if (!open && m.dos.Create(Filename, handle) == dospc::dos_error::kOk) open = true;
  std::vector<uint8_t> buffer(svgacore::kFontBufferBytes, 0);
  if (open) {
    uint16_t done = 0;
    m.dos.Read(handle, buffer.data(), uint16_t(kFontImageBytes), done);
  }
  BlockWrite(0, buffer.data(), kFontImageBytes);
  Offscreen.FontLoaded = true;
  if (open) m.dos.Close(handle);
}

}  // namespace Tarvik
}  // namespace g2a
