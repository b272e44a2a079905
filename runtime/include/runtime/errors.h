// Run-time errors: what ends a program when a file or number operation fails, with the
// message on the text screen and exit status 1.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

enum class Error {
  FileNotFound,      // "File not found"
  InputPastEnd,      // "Input past end of file"
  PathNotFound,      // "Path not found"
  PermissionDenied,  // "Permission denied"
  DiskFull,          // "Disk full"
  BadFileName,       // "Bad file name"
  BadFileMode,       // "Bad file mode": an operation the file was not opened for
  TooManyFiles,      // "Too many files"
  DeviceIoError,     // "Device I/O error"
  TypeMismatch,      // "Type mismatch": text where a number is read
  Overflow,          // "Overflow"
  LineBufferOverflow,  // "Line buffer overflow": a line or item longer than a string holds
};

// The message of an error, as the run-time prints it.
const char* error_text(Error e);

// The run-time error that a DOS error code stands for.
Error error_from_dos(uint16_t dos_code);

// Ends the program: back to the text screen, the message ("Disk full: SHIP.PM2" when a
// file is named), status 1. `detail` is added after the file name when given.
// Inside `trap` it ends the trapped routine instead.
[[noreturn]] void fail(Error e, std::string_view file = {}, std::string_view detail = {});

// A run-time error that `trap` caught.
struct TrappedError {
  Error error;
  std::string file;  // the file it names, or ""
  // "Disk full: SHIP.PM2", as the message of `fail` begins.
  std::string text() const;
};

// Runs `body`, as BASIC's ON ERROR lets a program handle its own errors: a run-time
// error inside it ends `body` and is returned instead of ending the program. Files that
// `body` left open are dropped on the way out, so a file being replaced keeps its old
// content.
std::optional<TrappedError> trap(const std::function<void()>& body);

}  // namespace runtime
