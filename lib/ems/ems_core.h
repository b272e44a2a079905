// The expanded-memory services shared by every form, over a form trait F:
//
//   static constexpr uint16_t kExtraPages;  AllExpMem: Bytes \ 16384 + this many pages
//   static constexpr bool kTestAllocation;  IsEMMInstalled also allocates one page
//   [[noreturn]] static void Critical();    "EMM:Critical Error" and the end
//   static uint16_t AllocationFailed(uint8_t status);  what a failing 43h gives
//   static void Allocated(uint16_t handle);  after a successful 43h
//   static void Released(uint16_t handle);   after a successful 45h
//
//   41h page frame   42h page counts   43h allocate   44h map   45h release
//   46h version      5801h mappable page count
#pragma once

#include <cstring>

#include "dospc/machine.h"

namespace emscore {

inline constexpr const char* kCritical = "EMM:Critical Error";
inline constexpr const char* kOutOfMemory = "Error:Out of expanded memory";

template <class F>
struct Ems {
  static dospc::Ems& E() { return dospc::pc().ems; }
  static void Check(uint8_t status) {
    if (status != dospc::Ems::kOk) F::Critical();
  }

  // The INT 67h vector's segment holds the manager's device name at offset 0Ah.
  static int IsEMMInstalled() {
    auto& m = dospc::pc();
    const dospc::FarPtr v = m.dos.GetVector(0x67);
    char name[8];
    m.memory.copy_out(name, dospc::FarPtr{v.segment, 0x0A}.linear(), sizeof name);
    if (std::memcmp(name, "EMMXXXX0", 8) != 0) return 0;
    if constexpr (F::kTestAllocation) {
      uint16_t handle = 0;
      if (E().AllocatePages(1, handle) != dospc::Ems::kOk) return 0;
      E().DeallocatePages(handle);
    }
    return -1;
  }

  // AL holds two BCD digits: 40h is 4.0.
  static float GetEMMVersion() {
    uint8_t bcd = 0;
    Check(E().GetVersion(bcd));
    return float(bcd >> 4) + float(bcd & 0x0F) / 10.0f;
  }

  static uint16_t PageFrameAddr() {
    uint16_t segment = 0;
    Check(E().GetPageFrame(segment));
    return segment;
  }

  static int TotalPages() {
    uint16_t unallocated = 0, total = 0;
    Check(E().GetPageCounts(unallocated, total));
    return total;
  }

  static int UnallocatedPages() {
    uint16_t unallocated = 0, total = 0;
    Check(E().GetPageCounts(unallocated, total));
    return unallocated;
  }

  static int MappablePages() {
    uint16_t count = 0;
    Check(E().GetMappableCount(count));
    return count;
  }

  static uint16_t AllExpMem(int32_t bytes) {
    const uint32_t pages = uint32_t(bytes) / dospc::Ems::kPageSize + F::kExtraPages;
    uint16_t handle = 0;
    const uint8_t status = E().AllocatePages(uint16_t(pages), handle);
    if (status != dospc::Ems::kOk) return F::AllocationFailed(status);
    F::Allocated(handle);
    return handle;
  }

  static void DeallExpMem(uint16_t handle) {
    Check(E().DeallocatePages(handle));
    F::Released(handle);
  }

  static void MapLogicalPages(uint16_t handle, int physical, int logical) {
    Check(E().MapPage(uint8_t(physical), uint16_t(logical), handle));
  }

  // 5800h into the caller's table at Segment:Offset of the machine's memory.
  static void GetMappableArray(uint16_t offset, uint16_t segment) {
    dospc::Regs r;
    r.ax = 0x5800;
    r.es = segment;
    r.di = offset;
    E().Call(r);
    Check(r.ah());
  }
};

}  // namespace emscore

// The basic services of one form, defined through Ems<F>.
#define TARVIK_EMS_DEFINE_BASIC_SERVICES(F)                                                         \
  int IsEMMInstalled() { return emscore::Ems<F>::IsEMMInstalled(); }                                \
  float GetEMMVersion() { return emscore::Ems<F>::GetEMMVersion(); }                                \
  uint16_t PageFrameAddr() { return emscore::Ems<F>::PageFrameAddr(); }                             \
  int TotalPages() { return emscore::Ems<F>::TotalPages(); }                                        \
  int UnallocatedPages() { return emscore::Ems<F>::UnallocatedPages(); }                            \
  int MappablePages() { return emscore::Ems<F>::MappablePages(); }                                  \
  uint16_t AllExpMem(int32_t Bytes) { return emscore::Ems<F>::AllExpMem(Bytes); }                   \
  void DeallExpMem(uint16_t handle) { emscore::Ems<F>::DeallExpMem(handle); }                       \
  void MapLogicalPages(uint16_t handle, int physicalpage, int logicalpage) {                        \
    emscore::Ems<F>::MapLogicalPages(handle, physicalpage, logicalpage);                            \
  }
