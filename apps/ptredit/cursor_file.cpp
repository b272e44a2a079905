// .CUR pointer files: saving and loading over DOS.
#include "cursor_file.h"

#include <vector>

#include "dospc/dos.h"
#include "dospc/machine.h"
#include "runtime/errors.h"
#include "runtime/file.h"

namespace cursorfile {

// Moves pointer values between memory and a DOS file, with the text format left to FileText and
// ParseText. Save relies on the run-time file layer for its errors, while Load calls DOS directly
// and hands failures back as text. Load fills in values only after the whole text has parsed.
void Save(std::string_view name, const Values& values) {
  runtime::File f(name, runtime::Mode::Output);
  f.print(FileText(values));
  f.close();
}

LoadResult Load(std::string_view name) {
  dospc::Dos& dos = dospc::pc().dos;
  LoadResult r;
  uint16_t handle = 0;
  if (uint16_t err = dos.Open(name, dospc::OpenAccess::Read, handle); err != dospc::dos_error::kOk) {
    r.error = runtime::error_text(runtime::error_from_dos(err));
    return r;
  }
  std::vector<uint8_t> bytes;
  for (;;) {
    constexpr uint16_t kChunk = 0x8000;
    const size_t have = bytes.size();
    // Full reads of 32 KiB reach the 1 MiB limit after exactly 32 rounds; anything beyond is left
    // unread.
    if (have >= kMaxFileBytes) break;
    bytes.resize(have + kChunk);
    uint16_t done = 0;
    const uint16_t err = dos.Read(handle, bytes.data() + have, kChunk, done);
    bytes.resize(have + done);
    if (err != dospc::dos_error::kOk) {
      dos.Close(handle);
      r.error = runtime::error_text(runtime::error_from_dos(err));
      return r;
    }
    // A short read marks the end of the file. A length that is an exact multiple of the chunk
    // takes one more read, of 0 bytes.
    if (done < kChunk) break;
  }
  dos.Close(handle);
  if (bytes.size() > kMaxFileBytes) bytes.resize(kMaxFileBytes);
  const ParseResult parsed =
      ParseText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (parsed.status != ParseStatus::Ok) {
    r.error = std::string("Not a cursor file: ") + ParseStatusText(parsed.status);
    return r;
  }
  r.values = parsed.values;
  return r;
}

}  // namespace cursorfile
