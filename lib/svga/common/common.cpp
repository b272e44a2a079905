// Shared services of the SVGA module forms (common.h).
#include "tarvik/svga/common.h"

#include <cstdio>

#include "dospc/machine.h"

namespace svgacore {

// Halves 64 until it is no larger than kb and counts the halvings: 16 gives 2, 4 gives 4. Zero and
// anything above 64 give 0, the same as a granularity of 64.
uint8_t BankShiftFor(uint16_t kb) {
  if (kb == 0 || kb > 64) return 0;
  uint8_t shift = 0;
  for (uint16_t g = 64; g > kb && shift < 6; g = uint16_t(g / 2)) ++shift;
  return shift;
}

FontChoice RomFont(uint8_t bh) {
  FontChoice f;
  uint16_t bytes = 0;
  dospc::FarPtr p = dospc::pc().video_bios.GetFont(bh, bytes);
  f.segment = p.segment;
  f.offset = p.offset;
  f.width = 8;
  // A glyph 8 pixels wide takes one byte per row, so the bytes per character are also the height.
  f.height = bytes;
  return f;
}

void TextMode() {
  auto& m = dospc::pc();
  m.video_bios.SetMode(0x01);
  m.video_bios.SetMode(0x03);
}

// reset runs first, so the text is printed after its mode change. G2::NoModeFound is [[noreturn]]
// and ends with this call, so end_program must not come back.
void FatalMessage(void (*reset)(), const char* text, bool wait_for_key) {
  reset();
  auto& m = dospc::pc();
  for (const char* c = text; *c; ++c) m.video_bios.Teletype(uint8_t(*c));
  m.video_bios.Teletype('\r');
  m.video_bios.Teletype('\n');
  if (wait_for_key) m.keyboard.ReadKey();
  m.end_program(1);
}

void WaitRetraceEnd() {
  auto& m = dospc::pc();
  // A call in mid-retrace skips this loop and returns at the end of the retrace already running.
  while (!(m.in(0x3DA) & 0x08)) {
  }
  while (m.in(0x3DA) & 0x08) {
  }
}

void WaitRetraceStart() {
  auto& m = dospc::pc();
  // Lets a retrace already running pass, so that the caller gets a whole one from its start.
  while (m.in(0x3DA) & 0x08) {
  }
  while (!(m.in(0x3DA) & 0x08)) {
  }
}

void MouseCall(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  dospc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  dospc::pc().mouse.Call(r);
}

// The handler keeps a reference to state, which must therefore outlive the installation.
void InstallEventHandler(MouseState& state, uint16_t mask) {
  auto& m = dospc::pc();
  // The handler runs inside the driver's call and stores the three values, nothing else.
  dospc::FarPtr h = m.install_native([&state](dospc::Regs& r) {
    state.MouseXPos = r.cx;
    state.MouseYPos = r.dx;
    state.MouseButtons = r.bx;
  });
  dospc::Regs r;
  r.ax = 0x000C;
  r.cx = mask;
  r.es = h.segment;
  r.dx = h.offset;
  m.mouse.Call(r);
}

void RemoveEventHandler() { MouseCall(0x000C, 0, 0, 0); }

void MouseRangeCall(int x1, int y1, int x2, int y2) {
  MouseCall(0x0007, 0, uint16_t(x1), uint16_t(x2));
  MouseCall(0x0008, 0, uint16_t(y1), uint16_t(y2));
}

std::string ModeDescription(const ModeInfo& info, uint16_t number) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ux%u %u Bits (%Xh)", unsigned(info.XResolution),
                unsigned(info.YResolution), unsigned(info.BitsPerPixel), unsigned(number));
  return buf;
}

}  // namespace svgacore

namespace svgacore {

void ApplyFrameBuffer(FrameGeometry g, int X, int Y) {
  auto& m = dospc::pc();
  m.note_activity();
  uint16_t bytes = 0, pixels = 0, max_lines = 0;
  if (X != g.width) {
    m.vbe.SetScanLineLength(uint16_t(X), bytes, pixels, max_lines);
    g.bytes_per_line = pixels;
    g.width = pixels;
  }
  // Needed even when the width stays: max_lines is still 0 then, and the height limit and page
  // count depend on it.
  m.vbe.GetScanLineLength(bytes, pixels, max_lines);
  if (Y != g.height) {
    int h = Y;
    if (h < g.min_height) h = g.min_height;
    else if (h > max_lines) h = max_lines;
    g.height = uint16_t(h);
  }
  // The highest page number, counted from 0: 1200 lines at height 480 hold 2 whole pages, giving
  // 1. A height above max_lines gives -1, kept at 0.
  int pages = g.height ? max_lines / g.height - 1 : 0;
  g.image_pages = uint8_t(pages < 0 ? 0 : pages > 255 ? 255 : pages);
  MouseRangeCall(0, 0, g.width, g.height);
}

}  // namespace svgacore
