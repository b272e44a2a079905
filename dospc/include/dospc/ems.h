// The expanded-memory manager (INT 67h, LIM EMS). Every function returns the status
// that the manager leaves in AH: 0 for success, else a LIM status code.
//
// Physical pages 0-3 form the page frame at E000h; pages 4-7 lie at D000h-DC00h.
// A mapped physical page is a view into the handle's logical page.
#pragma once

#include <cstddef>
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
    kLogicalOutOfRange = 0x8A, kPhysicalOutOfRange = 0x8B, kUndefinedSubfunction = 0x8F,
    // Move record (5700h): moved, but the same handle's regions overlapped; region
    // beyond the handle's pages; conventional region over the mapped expanded one;
    // offset beyond a page; longer than 1 MB; bad memory type; past the end of 1 MB.
    kMovedOverlapping = 0x92, kBeyondHandle = 0x93, kConventionalOverlap = 0x94,
    kOffsetOutOfRange = 0x95, kRegionTooLong = 0x96, kBadMemoryType = 0x98,
    kConventionalWrap = 0xA2
  };
  static constexpr size_t kMoveRecordSize = 18;

  explicit Ems(Machine& m);
  ~Ems();

  bool installed() const;
  // Version 3.2 has only the page frame (physical pages 0-3) and no functions from 4Fh
  // on (5700h, 5800h and 5801h answer 84h); 4.0 has all eight physical pages.
  int physical_pages() const;

  // INT 67h by AH (and AL for 57h/58h), with the records and tables at DS:SI and ES:DI
  // of the machine's memory; status in AH. Without a manager nothing changes.
  void Call(Regs& r);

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
  // One side of a move record.
  struct Region {
    uint8_t type;  // 0 conventional, 1 expanded
    uint16_t handle;
    uint16_t offset;
    uint16_t seg_or_page;
  };
  static Region region_at(const uint8_t* p);
  uint8_t check_region(const Region& r, uint32_t length) const;
  bool overlaps_mapped(const Region& conventional, const Region& expanded,
                       uint32_t length) const;
  void read_region(const Region& r, uint8_t* dst, uint32_t length);
  void write_region(const Region& r, const uint8_t* src, uint32_t length);
  bool valid_handle(uint16_t handle) const;
  void map_physical(int physical, uint8_t* host);
  void unmap_pages_of(uint16_t handle);

  Machine& m_;
  bool installed_;
  uint8_t version_;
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
  bool valid_handle(uint16_t handle) const;
  // Where `length` bytes at `offset` of a move record's side are (handle 0: seg:off of
  // real-mode memory); nullptr for XMS memory means conventional memory at `linear`.
  struct Side {
    uint8_t* block = nullptr;
    uint32_t linear = 0;
  };
  uint8_t resolve(uint16_t handle, uint32_t offset, uint32_t length, bool source, Side& side);

  Machine& m_;
  FarPtr entry_{};
  bool installed_;
  uint32_t free_kb_;
  std::vector<std::vector<uint8_t>> blocks_;  // index = handle - 1
  std::vector<bool> used_;
};

}  // namespace dospc
