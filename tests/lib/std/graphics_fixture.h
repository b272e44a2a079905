// A machine with drive C: in a fresh host directory, for the standard module's palette,
// screen, effect and image routines; module state reset for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dospc/dos_fixture.h"
#include "tarvik/std/effects.h"
#include "support/image_files.h"
#include "tarvik/std/palette.h"

namespace stdtest {

using imagefiles::Bytes;

class GraphicsTest : public dostest::DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    stdmod::PaletteState = {};
    stdmod::EffectsState = {};
    m();
  }

  // Back to a clean text screen and default palette, the keyboard buffer empty.
  void Boot() {
    m().video_bios.SetMode(0x03);
    while (m().keyboard.PeekKey()) m().keyboard.ReadKey();
  }
  // One key press (Space) into the BIOS buffer.
  void TypeKey() {
    auto key = dospc::key_by_name("SPACE");
    m().keyboard.press(*key);
    m().keyboard.release(*key);
  }
  bool KeyWaiting() { return m().keyboard.PeekKey().has_value(); }

  uint8_t* screen13() { return m().vga.window(); }
  void Mode13() { m().video_bios.SetMode(0x13); }
  std::array<uint8_t, 3> Dac(int i) { return m().vga.dac()[i]; }

  void WriteFile(const std::string& name, const Bytes& b) {
    dostest::write_host(c / name, std::string(b.begin(), b.end()));
  }

  // Runs f, which must end the program; the exit status (-1 when it returned).
  int ExitStatus(const std::function<void()>& f) {
    try {
      f();
    } catch (const dospc::ProgramExit& e) {
      return e.status;
    }
    return -1;
  }
};

// Little-endian fields for fixtures built byte by byte.
using imagefiles::Put16;
using imagefiles::Put32;

}  // namespace stdtest
