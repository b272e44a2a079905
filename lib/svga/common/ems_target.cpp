// The EMS pager of ems_copy.h.
#include <cstring>

#include "dospc/machine.h"
#include "tarvik/svga/ems_copy.h"
#include "tarvik/svga/module_data.h"

namespace svgacore {

namespace {
constexpr uint32_t kPage = dospc::Ems::kPageSize;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
}  // namespace

EmsPager::EmsPager(uint16_t handle, Via via, uint16_t window_segment, uint8_t window_page)
    : handle_(handle), via_(via), segment_(window_segment), physical_(window_page) {
  // The transfer buffer has a fixed place, so window_segment and window_page matter only for a
  // mapped window.
  if (via_ == Via::TransferBuffer) segment_ = kModuleDataSegment;
}

EmsPager::~EmsPager() { Flush(); }

// One 5700h move of a whole logical page between the handle and the transfer buffer.
uint8_t EmsPager::Move(bool to_ems, uint16_t logical) {
  uint8_t rec[dospc::Ems::kMoveRecordSize] = {};
  rec[0] = uint8_t(kPage), rec[1] = uint8_t(kPage >> 8), rec[2] = uint8_t(kPage >> 16);
  // The source is described from byte 4 and the destination from byte 11, seven bytes each; the
  // direction decides which side is which.
  uint8_t* conv = rec + (to_ems ? 4 : 11);
  uint8_t* ems = rec + (to_ems ? 11 : 4);
  conv[0] = 0;
  Put16(conv + 1, 0);
  Put16(conv + 3, kTransferOffset);
  Put16(conv + 5, kModuleDataSegment);
  ems[0] = 1;
  Put16(ems + 1, handle_);
  Put16(ems + 3, 0);
  Put16(ems + 5, logical);
  return dospc::pc().ems.MoveRegion(rec);
}

uint8_t* EmsPager::Page(uint16_t logical, bool for_write) {
  auto& m = dospc::pc();
  if (int32_t(logical) != current_) {
    // Must run before current_ changes: Flush writes the buffer back to the page that current_
    // names.
    Flush();
    current_ = logical;
    if (via_ == Via::TransferBuffer) {
      // A failure is remembered with the page: asking for the same page again returns null without
      // another try.
      valid_ = Move(false, logical) == dospc::Ems::kOk;
    } else {
      valid_ = m.ems.MapPage(physical_, logical, handle_) == dospc::Ems::kOk;
    }
  }
  if (!valid_) return nullptr;
  // Writes to a mapped window land in the EMS page itself; only the buffer copy needs writing
  // back.
  if (for_write && via_ == Via::TransferBuffer) dirty_ = true;
  return m.memory.ptr(segment_, via_ == Via::TransferBuffer ? kTransferOffset : 0);
}

void EmsPager::Flush() {
  if (dirty_ && current_ >= 0 && valid_) Move(true, uint16_t(current_));
  dirty_ = false;
}

// The pointer holds until another page is asked for, and is for reading, as nothing is marked
// dirty. run reaches to the page end and is set even when the result is null.
uint8_t* EmsPager::View(uint32_t at, uint32_t& run) {
  uint8_t* p = Page(uint16_t(at / kPage), false);
  run = kPage - at % kPage;
  return p ? p + at % kPage : nullptr;
}

// A page that can't be reached reads as zeros, and the loop goes on with the next.
void EmsPager::Read(uint32_t at, uint8_t* dst, uint32_t n) {
  while (n > 0) {
    const uint32_t off = at % kPage, k = std::min(n, kPage - off);
    const uint8_t* p = Page(uint16_t(at / kPage), false);
    if (p) std::memcpy(dst, p + off, k);
    else std::memset(dst, 0, k);
    at += k, dst += k, n -= k;
  }
}

// Page loads the old contents before the copy, so bytes outside the range survive a later Flush.
void EmsPager::Write(uint32_t at, const uint8_t* src, uint32_t n) {
  while (n > 0) {
    const uint32_t off = at % kPage, k = std::min(n, kPage - off);
    if (uint8_t* p = Page(uint16_t(at / kPage), true)) std::memcpy(p + off, src, k);
    at += k, src += k, n -= k;
  }
}

}  // namespace svgacore
