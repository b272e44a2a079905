// .CUR pointer files through the DOS services of the machine the program runs on; the
// text layer is the shared formats/cursor_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cursor_file.h"

namespace cursorfile {

// Writes `name` (a DOS name, the extension included) beside an existing file and puts it
// in that file's place only once it is complete. A failure is the run-time error naming
// the file (it ends the program unless trapped); the old file stays as it was.
void Save(std::string_view name, const Values& values);

struct LoadResult {
  std::string error;  // "" when the file was read; else what the user is told
  Values values{};
};

// Reads `name` whole before anything is used, so a caller changes nothing unless the
// file is a cursor file. Errors: "File not found", the run-time message of another DOS
// failure, or "Not a cursor file: " and the ParseStatusText. At most kMaxFileBytes are
// read; a cursor file is about 1.3 KB.
constexpr uint32_t kMaxFileBytes = 1u << 20;
LoadResult Load(std::string_view name);

}  // namespace cursorfile
