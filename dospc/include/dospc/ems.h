// The expanded-memory manager (INT 67h, LIM EMS). Every function returns the status
// that the manager leaves in AH: 0 for success, else a LIM status code.
//
// Physical pages 0-3 form the page frame at E000h; pages 4-7 lie at D000h-DC00h.
// A mapped physical page is a view into the handle's logical page.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dospc/types.h"

namespace dospc {

class Machine;

class Ems {
 public:
  static constexpr uint32_t kPageSize = 16384;
  static constexpr int kPhysicalPages = 8;
  static constexpr int kMaxHandles = 255;
  // LIM status codes.
  enum : uint8_t {
    kOk = 0x00, kInternalError = 0x80, kInvalidHandle = 0x83, kUndefinedFunction = 0x84,
    kNoHandles = 0x85, kNotEnoughTotal = 0x87, kNotEnoughFree = 0x88, kZeroPages = 0x89,
    kLogicalOutOfRange = 0x8A, kPhysicalOutOfRange = 0x8B
  };

  explicit Ems(Machine& m);
  ~Ems();

  bool installed() const;

  uint8_t GetStatus();                                          // 40h
  uint8_t GetPageFrame(uint16_t& segment);                      // 41h
  uint8_t GetPageCounts(uint16_t& unallocated, uint16_t& total);  // 42h
  uint8_t AllocatePages(uint16_t pages, uint16_t& handle);      // 43h
  uint8_t MapPage(uint8_t physical, uint16_t logical, uint16_t handle);  // 44h (FFFFh unmaps)
  uint8_t DeallocatePages(uint16_t handle);                     // 45h
  uint8_t GetVersion(uint8_t& bcd);                             // 46h
  uint8_t GetHandleCount(uint16_t& count);                      // 4Bh
  // 4Dh: writes (handle, pages) word pairs for every open handle; count = handles.
  uint8_t GetAllHandlePages(uint8_t* list, uint16_t& count);
  // 5700h: the 18-byte move record (length, source type/handle/offset/segment-or-page,
  // destination type/handle/offset/segment-or-page).
  uint8_t MoveRegion(const uint8_t* record);
  // 5800h: (segment, physical page) word pairs sorted by segment; 5801h: their count.
  uint8_t GetMappableArray(uint8_t* table, uint16_t& count);
  uint8_t GetMappableCount(uint16_t& count);

  // Direct view of a handle's logical page (nullptr when it has none), for tests.
  uint8_t* page_data(uint16_t handle, uint16_t logical);
  uint16_t physical_page_segment(int physical) const;

 private:
  struct Handle {
    bool open = false;
    std::vector<std::unique_ptr<uint8_t[]>> pages;
  };
  uint8_t* resolve(uint8_t type, uint16_t handle, uint16_t offset, uint16_t seg_or_page,
                   uint32_t index, uint8_t& status);
  void unmap_pages_of(uint16_t handle);

  Machine& m_;
  uint16_t total_pages_;
  uint16_t free_pages_;
  std::vector<Handle> handles_;
  struct Mapping {
    uint16_t handle = 0xFFFF;
    uint16_t logical = 0xFFFF;
  };
  Mapping mapped_[kPhysicalPages];
};

// The extended-memory driver: found through INT 2Fh AX=4300h (AL=80h) and AX=4310h
// (entry point in ES:BX). Functions return AX (1 success, 0 failure) and an error in BL.
class Xms {
 public:
  explicit Xms(Machine& m);
  bool installed() const;
  FarPtr entry_point() const { return entry_; }
  void Int2F(Regs& r);  // AX=4300h, 4310h
  void Call(Regs& r);   // the entry point, by AH: 00h, 08h, 09h, 0Ah, 0Bh

  uint16_t QueryFree(uint16_t& largest_kb, uint16_t& total_kb, uint8_t& error);  // 08h
  uint16_t Allocate(uint16_t kb, uint16_t& handle, uint8_t& error);              // 09h
  uint16_t Free(uint16_t handle, uint8_t& error);                                // 0Ah
  // 0Bh: the 16-byte move record (length, source handle and offset, destination handle
  // and offset; handle 0 means a real-mode segment:offset).
  uint16_t Move(const uint8_t* record, uint8_t& error);

  uint8_t* block_data(uint16_t handle);  // for tests
  uint32_t block_size(uint16_t handle) const;

 private:
  Machine& m_;
  FarPtr entry_{};
  uint32_t free_kb_;
  std::vector<std::vector<uint8_t>> blocks_;  // index = handle - 1
  std::vector<bool> used_;
};

}  // namespace dospc
