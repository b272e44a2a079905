// The state behind dospc::Dos: drives, the handle table, the command processor.
// Private to dospc/dos.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/paths.h"
#include "dospc/dos.h"

namespace dospc {

namespace dosfs {
class CommandProcessor;
}

struct Dos::Impl {
  struct OpenFile {
    bool used = false;
    int fd = -1;
    OpenAccess access = OpenAccess::Read;
    std::string target;  // host path of the file
    std::string temp;    // a created file: the host file written beside `target`
    // Read-ahead of a file opened for reading only: bytes [base, base + len) of the
    // file, `pos` of them consumed; the host position is then base + len. Programs read
    // row by row (one DOS call a row), which this turns into a few large host reads.
    std::unique_ptr<uint8_t[]> ahead;  // kAhead bytes, allocated at the first read
    int64_t ahead_base = 0;
    size_t ahead_pos = 0, ahead_len = 0;
    bool buffered() const { return access == OpenAccess::Read; }
  };

  static constexpr size_t kAhead = 64 * 1024;

  Impl(Machine& m, Dos& dos);
  ~Impl();

  // Writes text to the screen as the console device does: tabs to the next multiple
  // of 8 columns, everything else through the BIOS teletype.
  void console_write(std::string_view text);

  // One host write of file data, with the test seam's faults; returns bytes written or
  // -1 with errno set.
  long host_write(int fd, const void* data, size_t bytes);
  // Opens the host file that `path` names for `access`: the file itself, else, for a
  // read of a bare name, the data directory's file of that name. Only a regular file
  // inside its drive's folder is opened (dosfs::open_regular); `fd` is -1 on an error.
  uint16_t open_host(std::string_view path, OpenAccess access, int& fd, std::string& host) const;
  // Puts a created file in place (or drops it when `commit` is false).
  uint16_t finish(OpenFile& f, bool commit);

  Machine& m;
  Dos& dos;
  dosfs::Drives drives;
  std::string data_dir;
  std::array<OpenFile, Dos::kHandles> files;
  FaultPlan faults;
  int writes_since_plan = 0;
  unsigned temp_counter = 0;
  std::unique_ptr<dosfs::CommandProcessor> shell;
};

}  // namespace dospc
