// Whole files on the host, for tvconv: reading with a bound, and replacing safely.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvconv {

// A file that cannot be used; `what()` is the whole line for the user ("NAME: reason").
class BadFile : public std::runtime_error {
 public:
  BadFile(const std::string& name, const std::string& reason)
      : std::runtime_error(name + ": " + reason) {}
};

// The bytes of `path`; BadFile when it cannot be read or holds more than `max_bytes`.
std::string ReadWholeFile(const std::string& path, size_t max_bytes);

// Writes `bytes` into a new file beside `path`, syncs it and renames it into place, so
// `path` is either the old file or the new one whole. An existing file's permission bits
// are kept. BadFile on failure, with nothing left behind.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace tvconv
