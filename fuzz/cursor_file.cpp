// The .CUR reader on arbitrary text: it reads at most 256 numbers, never past the text,
// and what it reads as a whole file writes back as the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const cursorfile::ParseResult r = cursorfile::ParseText(text);
  if (r.count < 0 || r.count > cursorfile::kCells) std::abort();
  if ((r.status == cursorfile::ParseStatus::Ok) != (r.count == cursorfile::kCells)) std::abort();
  if (r.status == cursorfile::ParseStatus::Ok) {
    const cursorfile::ParseResult again = cursorfile::ParseText(cursorfile::FileText(r.values));
    if (again.status != cursorfile::ParseStatus::Ok || again.values != r.values) std::abort();
  }
  return 0;
}
