// Expanded-memory module, variant G2b: transfers between a handle's memory and a file,
// page by page through physical page 0 of the page frame (44h to map, DOS 3Fh/40h on the
// file). The drawing core is told afterwards that the frame no longer holds what it
// mapped. A DOS error, or a write that the disk could not take whole, ends the program
// with the run-time error naming the file.
#include <algorithm>
#include <string>

#include "ems_core.h"
#include "runtime/errors.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g2b.h"

namespace g2b::Tarvik {
namespace {

constexpr uint32_t kPage = dospc::Ems::kPageSize;

[[noreturn]] void Fail(uint16_t dos_code, std::string_view name) {
  runtime::fail(runtime::error_from_dos(dos_code), name);
}

// Opened for reading and writing as raw bytes; a missing file is created.
uint16_t OpenBinary(std::string_view name, bool for_writing) {
  auto& dos = dospc::pc().dos;
  uint16_t handle = 0;
  uint16_t err = dos.Open(name, for_writing ? dospc::OpenAccess::ReadWrite : dospc::OpenAccess::Read, handle);
  if (err == dospc::dos_error::kFileNotFound) err = dos.Create(name, handle);
  if (err != dospc::dos_error::kOk) Fail(err, name);
  return handle;
}

// Calls step(frame pointer, count) for every piece of Bytes bytes from EMSOffset, each
// with its logical page mapped into physical page 0; step returns false to stop.
template <class Step>
void PageByPage(uint16_t handle, int32_t EMSOffset, int32_t Bytes, Step&& step) {
  auto& m = dospc::pc();
  const uint16_t frame = PageFrameAddr();
  const uint32_t offset = uint32_t(EMSOffset);
  uint32_t left = Bytes > 0 ? uint32_t(Bytes) : 0;
  uint32_t logical = offset / kPage;
  uint32_t position = offset & (kPage - 1);
  MapLogicalPages(handle, 0, int(logical));
  bool mapped = true;
  while (left > 0) {
    if (!mapped) MapLogicalPages(handle, 0, int(logical));
    mapped = false;
    // The frame's memory is the mapped page itself, so its address is taken after
    // every mapping.
    const uint32_t n = std::min(kPage - position, left);
    if (!step(m.memory.ptr(frame, uint16_t(position)), n)) return;
    left -= n;
    position = 0;
    ++logical;
  }
}

void Seek(uint16_t file, int32_t FilePos, std::string_view name) {
  uint32_t at = 0;
  if (uint16_t err = dospc::pc().dos.Seek(file, dospc::SeekFrom::Start, FilePos, at)) Fail(err, name);
}

void Close(uint16_t file, std::string_view name) {
  ForgetEMSMapping();
  if (uint16_t err = dospc::pc().dos.Close(file)) Fail(err, name);
}

}  // namespace

void EMSToFile(std::string_view Filename, uint16_t handle, int32_t FilePos, int32_t EMSOffset, int32_t Bytes) {
  auto& dos = dospc::pc().dos;
  const uint16_t file = OpenBinary(Filename, true);
  Seek(file, FilePos, Filename);
  PageByPage(handle, EMSOffset, Bytes, [&](uint8_t* p, uint32_t n) {
    uint16_t done = 0;
    const uint16_t err = dos.Write(file, p, uint16_t(n), done);
    if (err != dospc::dos_error::kOk) Fail(err, Filename);
    if (done != n) {
      dos.Abandon(file);
      runtime::fail(runtime::Error::DiskFull, Filename);
    }
    return true;
  });
  // A write of 0 bytes ends the file right after the data.
  uint16_t done = 0;
  if (uint16_t err = dos.Write(file, nullptr, 0, done)) Fail(err, Filename);
  Close(file, Filename);
}

void FileToEMS(std::string_view Filename, uint16_t handle, int32_t FilePos, int32_t EMSOffset, int32_t Bytes) {
  auto& dos = dospc::pc().dos;
  const uint16_t file = OpenBinary(Filename, false);
  Seek(file, FilePos, Filename);
  PageByPage(handle, EMSOffset, Bytes, [&](uint8_t* p, uint32_t n) {
    uint16_t done = 0;
    const uint16_t err = dos.Read(file, p, uint16_t(n), done);
    if (err != dospc::dos_error::kOk) Fail(err, Filename);
    return done == n;  // the end of the file ends the transfer
  });
  Close(file, Filename);
}

}  // namespace g2b::Tarvik
