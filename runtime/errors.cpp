// Run-time errors: the message on the text screen and the end of the program.
#include "runtime/errors.h"

#include <string>

#include "dospc/dos.h"
#include "dospc/machine.h"

namespace runtime {

// Turns run-time errors into message text and decides where a failure goes. `fail` packs the error
// and the file name into a TrappedError; while a `trap` call is running it throws that object,
// otherwise it hands the text to the machine's `fatal`. The shared counter `g_traps` makes this
// choice, so `trap` raises it before its body runs.
const char* error_text(Error e) {
  switch (e) {
    case Error::FileNotFound: return "File not found";
    case Error::InputPastEnd: return "Input past end of file";
    case Error::PathNotFound: return "Path not found";
    case Error::PermissionDenied: return "Permission denied";
    case Error::DiskFull: return "Disk full";
    case Error::BadFileName: return "Bad file name";
    case Error::BadFileMode: return "Bad file mode";
    case Error::TooManyFiles: return "Too many files";
    case Error::DeviceIoError: return "Device I/O error";
    case Error::TypeMismatch: return "Type mismatch";
    case Error::Overflow: return "Overflow";
    case Error::LineBufferOverflow: return "Line buffer overflow";
  }
  return "Device I/O error";
}

Error error_from_dos(uint16_t dos_code) {
  namespace de = dospc::dos_error;
  switch (dos_code) {
    case de::kFileNotFound: return Error::FileNotFound;
    case de::kPathNotFound:
    case de::kInvalidDrive: return Error::PathNotFound;
    case de::kTooManyOpenFiles: return Error::TooManyFiles;
    case de::kAccessDenied: return Error::PermissionDenied;
    case de::kDiskFull: return Error::DiskFull;
    case de::kInvalidHandle:
    case de::kInvalidAccess: return Error::BadFileMode;
    // Codes without a case land here, success included, so callers must rule out success first.
    default: return Error::DeviceIoError;
  }
}

namespace {

int g_traps = 0;  // how many `trap` calls are running

}  // namespace

std::string TrappedError::text() const {
  std::string message = error_text(error);
  if (!file.empty()) message += ": " + file;
  return message;
}

std::optional<TrappedError> trap(const std::function<void()>& body) {
  // The destructor lowers the count even when an exception of another type passes through `trap`.
  // Counting, instead of a flag, keeps an outer `trap` active after an inner one returns.
  struct Depth {
    Depth() { ++g_traps; }
    ~Depth() { --g_traps; }
  } depth;
  try {
    body();
  } catch (const TrappedError& e) {
    return e;
  }
  return std::nullopt;
}

void fail(Error e, std::string_view file, std::string_view detail) {
  TrappedError error{e, std::string(file)};
  // `detail` is not carried along: a trapping caller gets the error and the file name only.
  if (g_traps > 0) throw error;
  std::string message = error.text();
  if (!detail.empty()) {
    message += ' ';
    message += detail;
  }
  dospc::pc().fatal(message);
}

}  // namespace runtime
