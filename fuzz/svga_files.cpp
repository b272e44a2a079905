// The SVGA module's image loaders on arbitrary bytes, through DOS files on a virtual PC:
// Tarvik.LoadGIF, Tarvik.LoadPCX and Tarvik.LoadBMP of the forms that have them (G1 and
// G2a; G2b has no image import) onto a page of a 640x480 mode.
//
//   byte 0      the form and loader (modulo 6), and the drawing page (page 1 when
//               byte 0 / 6 is odd)
//   bytes 1-8   the position: two 32-bit little-endian signed numbers (Xpos, Ypos; for
//               LoadGIF XRes, YRes)
//   the rest    the file
//
// The file is IN.GIF for every loader (LoadGIF would add ".GIF" to any other name).
// A bad file may end the "program" with its message, nothing worse: no access outside
// video memory or the window (AddressSanitizer watches their allocations), no hang (the
// run's -timeout), no runaway allocation.
#include <cstdint>

#include "fuzz_machine.h"
#include "tarvik/svga_g1.h"
#include "tarvik/svga_g2a.h"

namespace {

int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 9;
  if (size < kHeader) return 0;
  const fuzzpc::Pc& pc = fuzzpc::Machine("fuzz_svga_files", [](dospc::Settings& s) {
    s.video_memory_kb = 1024;  // three 640x480 pages
    s.timeout_s = 1e12;        // one machine serves every run: no wall-clock limit of a program
  });
  pc.WriteFile("in.gif", data + kHeader, size - kHeader);
  const int which = data[0] % 6, page = (data[0] / 6) % 2;
  const int32_t x = Le32(data + 1), y = Le32(data + 5);
  try {
    pc.KeyWaiting();  // the loaders' messages wait for one
    if (which < 3) {
      g1::Set640x480();
      g1::Setpage(page);
    } else {
      g2a::Set640x480();
      g2a::Setpage(page);
    }
    switch (which) {
      case 0: g1::Tarvik::LoadGIF("IN.GIF", x, y); break;
      case 1: g1::Tarvik::LoadPCX("IN.GIF", x, y); break;
      case 2: g1::Tarvik::LoadBMP("IN.GIF", x, y); break;
      case 3: g2a::Tarvik::LoadGIF("IN.GIF", x, y); break;
      case 4: g2a::Tarvik::LoadPCX("IN.GIF", x, y); break;
      default: g2a::Tarvik::LoadBMP("IN.GIF", x, y); break;
    }
  } catch (const dospc::ProgramExit&) {
  }
  return 0;
}
