// The virtual PC of a fuzz target that reads its input as a DOS file: one machine serves
// every run, with drive C: in a fresh temporary directory.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "dospc/machine.h"

namespace fuzzpc {

struct Pc {
  dospc::Machine& machine;
  std::string drive;  // host directory of drive C:

  // Replaces the host file `name` of drive C: with `size` bytes of `data`.
  void WriteFile(const char* name, const uint8_t* data, size_t size) const {
    std::ofstream(drive + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  // One key, and only that, in the BIOS buffer: for the messages that wait for a key.
  void KeyWaiting() const {
    while (machine.keyboard.PeekKey()) machine.keyboard.ReadKey();
    const auto space = *dospc::key_by_name("SPACE");
    machine.keyboard.press(space);
    machine.keyboard.release(space);
  }
};

// The target's machine, made at the first call with the settings `adjust` gives
// (drive C: set here). `name` names the temporary directory.
template <class Adjust>
const Pc& Machine(const char* name, Adjust adjust) {
  static const Pc* pc = [&] {
    std::string tmpl = std::string("/tmp/") + name + ".XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    dospc::Settings s;
    s.drive_c = tmpl;
    adjust(s);
    auto* made = new dospc::Machine(s);
    dospc::set_current_machine(made);
    return new Pc{*made, tmpl};
  }();
  return *pc;
}

}  // namespace fuzzpc
