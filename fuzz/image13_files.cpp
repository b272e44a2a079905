// The standard module's file readers on arbitrary bytes, through DOS files on a virtual
// PC: LoadGIF, LoadPCX, LoadBMP (into the 320x200 screen), LoadPal and LoadScreen. The
// first byte picks the reader; the rest is the file. A bad file may end the "program"
// with its message, nothing worse: no access outside the video window (AddressSanitizer
// watches video memory's allocation), no hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "dospc/machine.h"
#include "tarvik/std/image13.h"
#include "tarvik/std/palette.h"
#include "tarvik/std/screen.h"

namespace {

dospc::Machine& machine(std::string& dir) {
  static std::string drive;
  static dospc::Machine* m = [] {
    char tmpl[] = "/tmp/fuzz_image13_files.XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    drive = tmpl;
    dospc::Settings s;
    s.drive_c = drive;
    s.video_memory_kb = 256;
    s.timeout_s = 1e12;  // one machine serves every run: no wall-clock limit of a program
    auto* made = new dospc::Machine(s);
    dospc::set_current_machine(made);
    return made;
  }();
  dir = drive;
  return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string dir;
  dospc::Machine& m = machine(dir);
  std::ofstream(dir + "/in.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  try {
    // The loaders' messages wait for a key: one is always there.
    while (m.keyboard.PeekKey()) m.keyboard.ReadKey();
    const auto space = *dospc::key_by_name("SPACE");
    m.keyboard.press(space);
    m.keyboard.release(space);
    m.video_bios.SetMode(0x13);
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
