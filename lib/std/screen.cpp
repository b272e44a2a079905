// Standard module: screen image files of the 320x200 mode.
//
//   SaveScreen  OPEN FOR OUTPUT (replacing safely), header + 64000 bytes of A000:0000
//   LoadScreen  DOS open, 7-byte header, one DOS read (function 3Fh) into A000:0000
#include "tarvik/std/screen.h"

#include <algorithm>
#include <string>

#include "dospc/machine.h"
#include "runtime/errors.h"
#include "runtime/file.h"

namespace stdmod {

namespace {

constexpr uint16_t kScreenBytes = 64000;
constexpr uint8_t kImageMark = 0xFD;

}  // namespace

void SaveScreen(std::string_view Filename) {
  const uint8_t header[7] = {kImageMark, 0x00, 0xA0, 0x00, 0x00,
                             uint8_t(kScreenBytes & 0xFF), uint8_t(kScreenBytes >> 8)};
  runtime::File f(Filename, runtime::Mode::Output);
  f.put(header, sizeof header);
  f.put(dospc::pc().vga.window(), kScreenBytes);
  f.close();
}

void LoadScreen(std::string_view Filename) {
  auto& dos = dospc::pc().dos;
  const std::string name(Filename);
  if (name.empty() || !dospc::Dos::IsValidPath(name)) runtime::fail(runtime::Error::BadFileName, name);
  uint16_t h = 0;
  if (uint16_t err = dos.Open(name, dospc::OpenAccess::Read, h))
    runtime::fail(runtime::error_from_dos(err), name);
  uint8_t header[7] = {};
  uint16_t done = 0;
  uint16_t err = dos.Read(h, header, sizeof header, done);
  if (!err && done == sizeof header) {
    // The length word is at most 65535: the data always fits the 64 KB window.
    const uint16_t length = uint16_t(header[5] | (header[6] << 8));
    err = dos.Read(h, dospc::pc().vga.window(), length, done);
  }
  dos.Close(h);
  if (err) runtime::fail(runtime::error_from_dos(err), name);
}

}  // namespace stdmod
