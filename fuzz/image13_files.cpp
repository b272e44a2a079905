// The standard module's file readers on arbitrary bytes, through DOS files on a virtual
// PC: LoadGIF, LoadPCX, LoadBMP (into the 320x200 screen), LoadPal and LoadScreen. The
// first byte picks the reader; the rest is the file. A bad file may end the "program"
// with its message, nothing worse: no access outside the video window (AddressSanitizer
// watches video memory's allocation), no hang.
#include <cstdint>

#include "fuzz_machine.h"
#include "tarvik/std/image13.h"
#include "tarvik/std/palette.h"
#include "tarvik/std/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzzpc::Pc& pc = fuzzpc::Machine("fuzz_image13_files", [](dospc::Settings& s) {
    s.video_memory_kb = 256;
    s.timeout_s = 1e12;  // one machine serves every run: no wall-clock limit of a program
  });
  pc.WriteFile("in.dat", data + 1, size - 1);
  try {
    pc.KeyWaiting();  // the loaders' messages wait for one
    pc.machine.video_bios.SetMode(0x13);
    switch (data[0] % 5) {
      case 0: stdmod::LoadGIF("IN.DAT"); break;
      case 1: stdmod::LoadPCX("IN.DAT"); break;
      case 2: stdmod::LoadBMP("IN.DAT"); break;
      case 3: stdmod::LoadPal("IN.DAT"); break;
      default: stdmod::LoadScreen("IN.DAT"); break;
    }
  } catch (const dospc::ProgramExit&) {
  }
  return 0;
}
