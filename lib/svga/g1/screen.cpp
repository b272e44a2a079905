// First generation: mode search and set, the 320x200 mode, text-mode reset.
#include <algorithm>

#include "dospc/machine.h"
#include "g1/target.h"
#include "tarvik/svga/common.h"

namespace g1 {

ScreenState Screen;
svgacore::MouseState Mouse;

namespace {

// Stores the font's address and cell size in the parameter block, where PRINT reads them on every
// call.
void SelectFont(uint8_t which) {
  svgacore::FontChoice f = svgacore::RomFont(which);
  ParamBlock& p = Screen.Params;
  p.FontSegment = f.segment;
  p.FontOffset = f.offset;
  p.FontWidth = f.width;
  p.FontHeight = f.height;
}

// An 8-bit request matches on size and depth alone, so its mask arguments are ignored. Other
// depths need all three mask sizes equal: a 16-bit request for 5, 6, 5 rejects a 16-bit mode
// reporting 5, 5, 5.
bool Accepts(const svgacore::ModeInfo& mi, int x, int y, int bits, int r, int g, int b) {
  if (mi.XResolution != x || mi.YResolution != y) return false;
  if (bits == 8 && mi.BitsPerPixel == 8) return true;
  return mi.BitsPerPixel == bits && mi.RedMaskSize == r && mi.GreenMaskSize == g &&
         mi.BlueMaskSize == b;
}

}  // namespace

void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits) {
  auto& m = dospc::pc();
  m.note_activity();
  ParamBlock& p = Screen.Params;
  p.ScrollX = p.ScrollY = 0;
  m.video_bios.SetMode(0x13);
  InitSVGACode();

  Screen.Controller.clear();
  m.vbe.ReturnControllerInfo(Screen.Controller.bytes);
  if (!Screen.Controller.signature_is_vesa()) {
    svgacore::FatalMessage(ResetScreen, "VESA not supported", true);
  }

  // The first accepted mode in list order wins; at most 512 entries, ended by FFFFh.
  const uint32_t list = (uint32_t(Screen.Controller.mode_list_segment()) << 4) +
                        Screen.Controller.mode_list_offset();
  int found = -1;
  for (uint32_t i = 0; i < 512; ++i) {
    // Entries are 16-bit words at a linear address: with segment C000h and offset 0100h, entry 3
    // is read at C0106h.
    uint16_t number = m.memory.read16(list + 2 * i);
    if (number == 0xFFFF) break;
    // Each query overwrites Screen.Mode, so the loop must stop right at the match; one more query
    // would replace the data used below for the frame height, bank shift and mouse range.
    m.vbe.ReturnModeInfo(number, Screen.Mode.raw());
    if (Accepts(Screen.Mode, XRes, YRes, Bits, RedBits, GreenBits, BlueBits)) {
      found = number;
      break;
    }
  }
  // found is an int so that -1 differs from every 16-bit mode number; cast for SetMode it would
  // become FFFFh, the list's own end mark.
  if (found < 0) svgacore::FatalMessage(ResetScreen, "Vesa Mode not supported", false);

  // -1 lies outside 0-255, so PUT treats no colour as transparent until SetMaskColor is called.
  p.MaskColor = -1;
  p.PageOriginX = p.PageOriginY = p.ViewOriginX = p.ViewOriginY = 0;
  Screen.Is320x200 = false;
  // The mode information block still describes the accepted mode.
  m.vbe.SetMode(uint16_t(found));
  p.MinFrameHeight = Screen.Mode.YResolution;
  p.BankShift = svgacore::BankShiftFor(Screen.Mode.WinGranularity);
  p.CurrentBank = 0;  // the BIOS leaves the window at position 0 after a mode set
  SelectFont(svgacore::kFont8x16);

  InitSVGAMouse();
  svgacore::MouseRangeCall(0, 0, Screen.ScreenWidth(), Screen.ScreenHeight());
  // Sensitivity 32 horizontal, 64 vertical, double-speed threshold 64; 8 and 16 mickeys
  // per 8 pixels.
  svgacore::MouseCall(0x001A, 32, 64, 64);
  svgacore::MouseCall(0x0013, 0, 0, 64);
  svgacore::MouseCall(0x000F, 0, 8, 16);
}

// Uses BIOS mode 13h directly, with no mode list search. Controller information is still fetched,
// because the page count at the end is derived from its memory size.
void Set320x200() {
  auto& m = dospc::pc();
  m.note_activity();
  ParamBlock& p = Screen.Params;
  p.ScrollX = p.ScrollY = 0;
  Screen.Controller.clear();
  m.vbe.ReturnControllerInfo(Screen.Controller.bytes);  // no signature test here
  m.video_bios.SetMode(0x13);
  p.BankShift = 0;
  p.CurrentBank = 0;
  // No mode information is requested here, so the fields that drawing depends on are filled in by
  // hand.
  Screen.Mode.XResolution = 320;
  Screen.Mode.YResolution = 200;
  Screen.Mode.BitsPerPixel = 8;
  Screen.Mode.BytesPerScanLine = 320;
  p.PageOriginX = p.PageOriginY = p.ViewOriginX = p.ViewOriginY = 0;
  p.MaskColor = -1;
  p.MinFrameHeight = 200;
  // Switches PageOrigin to its 256 KB page layout and makes SetFrameBuffer return without effect.
  Screen.Is320x200 = true;
  InitSVGACode();
  SelectFont(svgacore::kFont8x8);
  InitSVGAMouse();
  svgacore::MouseRangeCall(0, 0, 320, 200);
  // Each page of this mode takes 256 KB of video memory.
  uint16_t status = m.vbe.SetDisplayStart(0, 0);
  // A high byte of 01h is the VBE status for a failed call; without a movable display start only
  // page 0 can be used.
  if ((status >> 8) == 0x01) {
    Screen.Mode.NumberOfImagePages = 0;
  } else {
    // Memory is counted in 64 KB blocks, four to a page, and the result is the highest page
    // number, not a count. 1 MB gives 16 / 4 - 1 = 3, so pages 0 to 3; under 256 KB gives -1,
    // which is clamped to 0.
    int pages = Screen.Controller.total_memory() / 4 - 1;
    Screen.Mode.NumberOfImagePages = uint8_t(std::clamp(pages, 0, 255));
  }
}

void Set512x384() { SetVESAMode(512, 384, 8, 0, 0, 0); }
void Set640x400() { SetVESAMode(640, 400, 8, 0, 0, 0); }
void Set640x480() { SetVESAMode(640, 480, 8, 0, 0, 0); }
void Set800x600() { SetVESAMode(800, 600, 8, 0, 0, 0); }
void Set1024x768() { SetVESAMode(1024, 768, 8, 0, 0, 0); }
void Set1152x864() { SetVESAMode(1152, 864, 8, 0, 0, 0); }
void Set1280x1024() { SetVESAMode(1280, 1024, 8, 0, 0, 0); }
void Set1600x1200() { SetVESAMode(1600, 1200, 8, 0, 0, 0); }

// Converts 64 KB blocks to bytes, 16 blocks giving 1048576. The block count is the one read by the
// last mode set.
int32_t VideoMemory() { return int32_t(uint32_t(Screen.Controller.total_memory()) << 16); }

void SetMaskColor(int16_t C) { Screen.Params.MaskColor = C; }

void ResetScreen() {
  // The handler goes before the switch to text mode, so no mouse event reaches the graphics
  // pointer code afterwards.
  svgacore::RemoveEventHandler();
  svgacore::TextMode();
  Screen.Mode.XResolution = 0;  // drawing does nothing until the next mode set
}

}  // namespace g1
