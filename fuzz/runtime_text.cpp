// The run-time's text readers (INPUT #, LINE INPUT #, GET, VAL) on arbitrary file
// bytes: .pm2 sprites, .CUR pointers, palette files and the directory listing are read
// through them. Bad input may end the program with a run-time error, nothing worse.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "dospc/machine.h"
#include "runtime/runtime.h"

namespace {

dospc::Machine& machine(std::string& dir) {
  static std::string drive;
  static dospc::Machine* m = [] {
    char tmpl[] = "/tmp/fuzz_runtime_text.XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    drive = tmpl;
    dospc::Settings s;
    s.drive_c = drive;
    auto* made = new dospc::Machine(s);
    dospc::set_current_machine(made);
    return made;
  }();
  dir = drive;
  return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string dir;
  machine(dir);
  std::ofstream(dir + "/in.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  uint8_t pick = size ? data[0] : 0;
  try {
    runtime::File f("IN.TXT", runtime::Mode::Input);
    // Every read takes at least one byte, so the loop ends with the file.
    for (unsigned i = 0; !f.eof(); ++i) {
      switch ((pick >> (i % 4 * 2)) & 3) {
        case 0: f.input_number(); break;
        case 1: f.input_string(); break;
        case 2: f.line_input(); break;
        default: {
          char b[7];
          f.get(b, sizeof b);
        }
      }
    }
  } catch (const dospc::ProgramExit&) {
    // A run-time error ended the "program": expected for text that is no number.
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double v = runtime::val(text);
  size_t n = runtime::numeral_length(text);
  if (n > size) std::abort();
  (void)v;
  return 0;
}
