// The extended-memory driver.
//   INT 2Fh AX=4300h  AL = 80h when the driver is there
//   INT 2Fh AX=4310h  ES:BX = the driver's entry point
// Entry point by AH (AX = 1 success, 0 failure with the error in BL):
//   00h  version: AX = 0300h (BCD), BX = revision, DX = 0 (no HMA offered)
//   08h  AX = largest free block in KB, DX = total free KB (A0h when none is free)
//   09h  allocate DX KB: handle in DX (A0h no memory, A1h no handle)
//   0Ah  free handle DX (A2h invalid handle)
//   0Bh  move by the 16-byte record at DS:SI: length, source handle, source offset,
//        destination handle, destination offset; handle 0 means real-mode memory with
//        the offset as segment:offset (A3h-A6h bad handle or offset, A7h bad length)
// Without a driver the typed calls fail with 80h (a program that never asked INT 2Fh
// has no entry point to call).
// Blocks are separate host buffers, so free memory never fragments: the largest free
// block is all the free memory.
#include <algorithm>
#include <cstring>

#include "dospc/ems.h"
#include "dospc/machine.h"

namespace dospc {

namespace {

constexpr uint16_t kVersionBcd = 0x0300;
constexpr uint16_t kRevision = 0x0100;
constexpr size_t kMaxHandles = 64;

// XMS error codes (BL).
constexpr uint8_t kNotImplemented = 0x80;
constexpr uint8_t kNoFreeMemory = 0xA0;
constexpr uint8_t kNoHandles = 0xA1;
constexpr uint8_t kInvalidHandle = 0xA2;
constexpr uint8_t kInvalidSourceHandle = 0xA3;
constexpr uint8_t kInvalidSourceOffset = 0xA4;
constexpr uint8_t kInvalidDestHandle = 0xA5;
constexpr uint8_t kInvalidDestOffset = 0xA6;
constexpr uint8_t kInvalidLength = 0xA7;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return le16(p) | (uint32_t(le16(p + 2)) << 16); }

}  // namespace

Xms::Xms(Machine& m)
    : m_(m), installed_(m.settings().xms_kb != 0), free_kb_(m.settings().xms_kb) {}

bool Xms::installed() const { return installed_; }

bool Xms::valid_handle(uint16_t handle) const {
  return handle >= 1 && handle <= used_.size() && used_[handle - 1];
}

uint8_t* Xms::block_data(uint16_t handle) {
  return valid_handle(handle) ? blocks_[handle - 1].data() : nullptr;
}

uint32_t Xms::block_size(uint16_t handle) const {
  return valid_handle(handle) ? uint32_t(blocks_[handle - 1].size()) : 0;
}

void Xms::Int2F(Regs& r) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return;  // not ours: AL stays as it was
  if (r.ax == 0x4300) {
    r.set_al(0x80);
  } else if (r.ax == 0x4310) {
    // The host code behind the entry point is made on the first request.
    if (entry_ == FarPtr{}) entry_ = m_.install_native([this](Regs& regs) { Call(regs); });
    r.es = entry_.segment;
    r.bx = entry_.offset;
  }
}

uint16_t Xms::QueryFree(uint16_t& largest_kb, uint16_t& total_kb, uint8_t& error) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) {
    largest_kb = total_kb = 0;
    error = kNotImplemented;
    return 0;
  }
  // The answers are 16-bit: more than 64 MB free is reported as 65535 KB.
  const uint16_t free_kb = uint16_t(std::min<uint32_t>(free_kb_, 0xFFFF));
  largest_kb = free_kb;
  total_kb = free_kb;
  error = free_kb == 0 ? kNoFreeMemory : 0;
  return largest_kb;
}

uint16_t Xms::Allocate(uint16_t kb, uint16_t& handle, uint8_t& error) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) {
    error = kNotImplemented;
    return 0;
  }
  if (kb > free_kb_) {
    error = kNoFreeMemory;
    return 0;
  }
  auto slot = std::find(used_.begin(), used_.end(), false);
  if (slot == used_.end()) {
    if (used_.size() >= kMaxHandles) {
      error = kNoHandles;
      return 0;
    }
    used_.push_back(false);
    blocks_.emplace_back();
    slot = used_.end() - 1;
  }
  const size_t index = size_t(slot - used_.begin());
  *slot = true;
  blocks_[index].assign(size_t(kb) * 1024, 0);
  free_kb_ -= kb;
  handle = uint16_t(index + 1);
  error = 0;
  return 1;
}

uint16_t Xms::Free(uint16_t handle, uint8_t& error) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) {
    error = kNotImplemented;
    return 0;
  }
  if (!valid_handle(handle)) {
    error = kInvalidHandle;
    return 0;
  }
  std::vector<uint8_t>& block = blocks_[handle - 1];
  free_kb_ += uint32_t(block.size() / 1024);
  block = std::vector<uint8_t>();  // give the host memory back
  used_[handle - 1] = false;
  error = 0;
  return 1;
}

uint8_t Xms::resolve(uint16_t handle, uint32_t offset, uint32_t length, bool source,
                     Side& side) {
  if (handle == 0) {
    // Real-mode memory: the offset is segment:offset; the whole run must lie below the
    // end of the address space (1 MB and the high memory area).
    side.block = nullptr;
    side.linear = FarPtr{uint16_t(offset >> 16), uint16_t(offset)}.linear();
    if (uint64_t(side.linear) + length > Memory::kSize) return kInvalidLength;
    return 0;
  }
  if (!valid_handle(handle)) return source ? kInvalidSourceHandle : kInvalidDestHandle;
  const uint64_t size = blocks_[handle - 1].size();
  if (offset > size) return source ? kInvalidSourceOffset : kInvalidDestOffset;
  if (uint64_t(offset) + length > size) return kInvalidLength;
  side.block = blocks_[handle - 1].data() + offset;
  return 0;
}

uint16_t Xms::Move(const uint8_t* record, uint8_t& error) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) {
    error = kNotImplemented;
    return 0;
  }
  const uint32_t length = le32(record);
  Side src, dst;
  // The driver moves words: an odd length is refused.
  error = (length & 1) ? kInvalidLength : 0;
  if (error == 0) error = resolve(le16(record + 4), le32(record + 6), length, true, src);
  if (error == 0) error = resolve(le16(record + 10), le32(record + 12), length, false, dst);
  if (error != 0) return 0;
  // Overlapping regions move as if copied at once: memmove within the blocks, and a
  // buffer between two places of the first megabyte (whose pages may be views of one
  // another); a block and the first megabyte never share bytes.
  if (src.block && dst.block) {
    std::memmove(dst.block, src.block, length);
  } else if (src.block) {
    m_.memory.copy_in(dst.linear, src.block, length);
  } else if (dst.block) {
    m_.memory.copy_out(dst.block, src.linear, length);
  } else {
    std::vector<uint8_t> bytes(length);
    m_.memory.copy_out(bytes.data(), src.linear, length);
    m_.memory.copy_in(dst.linear, bytes.data(), length);
  }
  return 1;
}

void Xms::Call(Regs& r) {
  uint8_t error = 0;
  switch (r.ah()) {
    case 0x00:
      m_.spend(Machine::kBiosCallUs);
      r.ax = kVersionBcd;
      r.bx = kRevision;
      r.dx = 0;
      return;
    case 0x08: {
      uint16_t largest = 0, total = 0;
      r.ax = QueryFree(largest, total, error);
      r.dx = total;
      r.set_bl(error);
      return;
    }
    case 0x09: {
      uint16_t handle = 0;
      r.ax = Allocate(r.dx, handle, error);
      if (r.ax) r.dx = handle;
      break;
    }
    case 0x0A:
      r.ax = Free(r.dx, error);
      break;
    case 0x0B: {
      uint8_t record[16];
      m_.memory.copy_out(record, FarPtr{r.ds, r.si}.linear(), sizeof record);
      r.ax = Move(record, error);
      break;
    }
    default:
      m_.spend(Machine::kBiosCallUs);
      r.ax = 0;
      error = kNotImplemented;
      break;
  }
  if (r.ax == 0) r.set_bl(error);
}

}  // namespace dospc
