// The builder's settings file on arbitrary bytes: LoadSettings reads "tvbuild.dat" from a
// drive of the machine. Whatever the file holds, the record read is one that the writer
// gives back unchanged, and no field is longer than the file could say.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "dospc/machine.h"
#include "tvbuild.h"

namespace {

const std::string& Drive() {
  static std::string drive = [] {
    char tmpl[] = "/tmp/fuzz_tvbuild_settings.XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    dospc::Settings s;
    s.drive_c = tmpl;
    dospc::set_current_machine(new dospc::Machine(s));
    return std::string(tmpl);
  }();
  return drive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& drive = Drive();
  std::ofstream(drive + "/tvbuild.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  tvbuild::LoadSettings();
  const std::string record = tvbuild::EncodeSettings(tvbuild::BuilderSettings);
  if (record.size() > size + 48) std::abort();
  if (tvbuild::EncodeSettings(tvbuild::DecodeSettings(record)) != record) std::abort();
  return 0;
}
