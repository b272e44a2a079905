// DOS (INT 21h) and the command processor.
//
// Every file service returns the DOS error code that INT 21h leaves in AX with the carry
// flag set, or kOk. Paths are DOS paths: an optional drive letter, "\" or "/" between
// components, names matched case-insensitively against the host directory that the
// drive maps, ".." never above the drive's root, an empty path for the current
// directory. Listings give names in upper case.
//
//   25h SetVector       35h GetVector        3Bh ChangeDirectory   3Ch Create
//   3Dh Open            3Eh Close            3Fh Read              40h Write
//   41h Delete          42h Seek             47h GetCurrentDirectory
//   4Eh FindFirst       4Fh FindNext         19h/0Eh current drive
//   Exec                the command processor (internal commands, .COM/.EXE/.BAT)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dospc/types.h"

namespace dospc {

class Machine;

// DOS error codes.
namespace dos_error {
inline constexpr uint16_t kOk = 0;
inline constexpr uint16_t kInvalidFunction = 1;
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyOpenFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kInvalidAccess = 12;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kNoMoreFiles = 18;
inline constexpr uint16_t kWriteFault = 29;
inline constexpr uint16_t kReadFault = 30;
inline constexpr uint16_t kDiskFull = 39;
}  // namespace dos_error

// Access modes of 3Dh (AL bits 0-2).
enum class OpenAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
// Origins of 42h (AL).
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// File attributes.
namespace dos_attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attr

// The disk transfer area of a search (4Eh/4Fh): the entry found and where to go on.
struct FindData {
  std::string name;        // upper case, as DOS lists it
  uint8_t attributes = 0;  // dos_attr bits
  uint32_t size = 0;
  uint16_t time = 0, date = 0;  // DOS packed time and date

  // Search state.
  std::vector<FindData> rest;
  size_t next = 0;
};

class Dos {
 public:
  static constexpr micros kCallUs = 20;          // cost of one DOS call
  static constexpr uint32_t kBytesPerUs = 1024;  // transfer speed of reads and writes
  static constexpr int kHandles = 20;            // handles 0-4 are the standard devices

  explicit Dos(Machine& m);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // 35h: the interrupt vector `n`.
  FarPtr GetVector(uint8_t n) const;
  // 25h.
  void SetVector(uint8_t n, FarPtr p);

  // 3Ch: creates a file, or replaces an existing one. The new content is written beside
  // the old file and takes its place only at Close, so a failed write keeps the old file.
  uint16_t Create(std::string_view path, uint16_t& handle);
  // 3Dh. A file opened for reading that is missing from the current directory is taken,
  // read-only, from the program's data directory (when the path is a bare name).
  uint16_t Open(std::string_view path, OpenAccess access, uint16_t& handle);
  // 3Eh. For a created file: flushes, syncs and puts it in place of the old one; on
  // failure the old file stays and the error is returned (kDiskFull, kWriteFault ...).
  uint16_t Close(uint16_t handle);
  // Closes a handle without putting a created file in place: the old file stays. For a
  // program that met an error while writing.
  uint16_t Abandon(uint16_t handle);
  // 3Fh: reads up to `count` bytes into host memory; `done` < count at the end of file.
  uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);
  // 40h: writes `count` bytes; a full disk gives kOk with `done` < count. A write of 0
  // bytes ends the file at the current position. Handles 1 and 2 write to the screen.
  uint16_t Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);
  // 41h.
  uint16_t Delete(std::string_view path);
  // 42h: moves the file position; `position` is the new one from the start.
  uint16_t Seek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position);
  // 4Eh/4Fh: files matching a pattern with * and ? (DOS rules: name and extension apart),
  // in name order; directories too when `attributes` has kDirectory. kNoMoreFiles ends.
  uint16_t FindFirst(std::string_view pattern, uint8_t attributes, FindData& found);
  uint16_t FindNext(FindData& found);
  // 3Bh / 47h (drive 0 = current, 1 = A:, ...; the path without drive and leading "\").
  uint16_t ChangeDirectory(std::string_view path);
  uint16_t GetCurrentDirectory(uint8_t drive, std::string& path) const;
  // 19h (0 = A:) / 0Eh.
  uint8_t GetCurrentDrive() const;
  uint16_t SelectDrive(uint8_t drive);

  // The command processor: runs one command line (internal command, program or batch
  // file) with its redirections and returns the exit status it keeps (ERRORLEVEL).
  int Exec(const std::string& command_line);

  // True when `path` is a well-formed DOS path (no control characters, no < > | " and,
  // unless allowed, no wildcards).
  static bool IsValidPath(std::string_view path, bool wildcards = false);
  // The host file a DOS path names (whether it exists or not); empty when the path
  // cannot name one (bad drive, missing directory).
  std::string HostPath(std::string_view path) const;

  // Test seam: makes host I/O fail as a full disk or a broken drive would. Counts start
  // when the plan is set; 0 means no fault.
  struct FaultPlan {
    int fail_write = 0;        // the Nth host write of file data fails ...
    int write_errno = 28;      // ... with this errno (ENOSPC)
    int sync_errno = 0;        // fsync at Close of a created file fails
    int rename_errno = 0;      // putting a created file in place fails
  };
  void set_fault_plan(const FaultPlan& plan);

  struct Impl;

 private:
  Impl& impl() const;

  Machine& m_;
  mutable std::unique_ptr<Impl> impl_;
};

}  // namespace dospc
