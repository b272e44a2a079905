// The run-time's text readers (INPUT #, LINE INPUT #, GET, VAL) on arbitrary file
// bytes: .pm2 sprites, .CUR pointers, palette files and the directory listing are read
// through them. Bad input may end the program with a run-time error, nothing worse.
#include <stdlib.h>

#include <cstdint>
#include <string_view>

#include "fuzz_machine.h"
#include "runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzpc::Machine("fuzz_runtime_text", [](dospc::Settings&) {}).WriteFile("in.txt", data, size);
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
