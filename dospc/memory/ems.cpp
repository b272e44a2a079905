// The expanded-memory manager, INT 67h by AH (status in AH, 0 = success):
//   40h  status                          41h  page frame segment in BX (E000h)
//   42h  BX = unallocated pages, DX = total pages
//   43h  allocate BX pages: handle in DX (0 pages: 89h)
//   44h  map logical page BX of handle DX into physical page AL (BX = FFFFh unmaps)
//   45h  release handle DX and its pages   46h  version in AL (BCD)
//   4Bh  BX = open handles                 4Dh  (handle, pages) pairs at ES:DI, BX = count
//   5700h  move a region by the 18-byte record at DS:SI (4.0)
//   5800h  (segment, physical page) pairs at ES:DI, CX = count; 5801h  CX = count (4.0)
//
// The device header "EMMXXXX0" sits at kEmmDeviceSegment:0000 (name at 0Ah) and INT 67h
// points into that segment, which is how programs find the manager. Physical pages are
// views: the 16 KB chunk of the address space is remapped onto the handle's page, so a
// write through the frame lands in the page itself. Unmapped pages read the open bus.
#include "dospc/ems.h"

#include <algorithm>
#include <cstring>

#include "dospc/machine.h"

namespace dospc {

namespace {

constexpr char kDeviceName[8] = {'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};
constexpr uint32_t kConventionalEnd = 0x100000;
constexpr uint32_t kMaxRegion = 0x100000;  // a move is at most 1 MB

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return le16(p) | (uint32_t(le16(p + 2)) << 16); }
void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

}  // namespace

Ems::Ems(Machine& m)
    : m_(m),
      installed_(m.settings().ems_kb != 0),
      version_(m.settings().ems_version_bcd),
      total_pages_(uint16_t(std::min<uint32_t>(m.settings().ems_kb / 16, 0xFFFF))),
      free_pages_(total_pages_) {
  if (!installed_) return;
  handles_.resize(kMaxHandles);
  handles_[0].open = true;  // the operating system's handle, with no pages

  // Character-device header: no next driver, then the name that identifies the manager.
  uint8_t* header = m_.memory.ptr(kEmmDeviceSegment, 0);
  std::memset(header, 0, 0x12);
  put16(header + 0, 0xFFFF);
  put16(header + 2, 0xFFFF);
  put16(header + 4, 0xC000);  // character device, IOCTL supported
  std::memcpy(header + 0x0A, kDeviceName, sizeof kDeviceName);
  m_.set_vector(0x67, FarPtr{kEmmDeviceSegment, 0});

  for (int p = 0; p < physical_pages(); ++p) map_physical(p, m_.memory.open_bus());
}

Ems::~Ems() {
  if (!installed_) return;
  for (int p = 0; p < physical_pages(); ++p) map_physical(p, nullptr);
}

bool Ems::installed() const { return installed_; }

int Ems::physical_pages() const { return version_ >= 0x40 ? kPhysicalPages : 4; }

uint16_t Ems::physical_page_segment(int physical) const {
  return physical < 4 ? uint16_t(kEmsFrameSegment + physical * 0x400)
                      : uint16_t(0xD000 + (physical - 4) * 0x400);
}

void Ems::map_physical(int physical, uint8_t* host) {
  m_.memory.map_chunk(Memory::chunk_of(uint32_t(physical_page_segment(physical)) * 16), host);
}

bool Ems::valid_handle(uint16_t handle) const {
  return handle < handles_.size() && handles_[handle].open;
}

uint8_t* Ems::page_data(uint16_t handle, uint16_t logical) {
  if (!valid_handle(handle) || logical >= handles_[handle].pages.size()) return nullptr;
  return handles_[handle].pages[logical].get();
}

void Ems::unmap_pages_of(uint16_t handle) {
  for (int p = 0; p < kPhysicalPages; ++p) {
    if (mapped_[p].handle != handle) continue;
    mapped_[p] = Mapping{};
    map_physical(p, m_.memory.open_bus());
  }
}

uint8_t Ems::GetStatus() {
  m_.spend(Machine::kBiosCallUs);
  return installed_ ? kOk : kInternalError;
}

uint8_t Ems::GetPageFrame(uint16_t& segment) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  segment = kEmsFrameSegment;
  return kOk;
}

uint8_t Ems::GetPageCounts(uint16_t& unallocated, uint16_t& total) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  unallocated = free_pages_;
  total = total_pages_;
  return kOk;
}

uint8_t Ems::AllocatePages(uint16_t pages, uint16_t& handle) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (pages == 0) return kZeroPages;
  if (pages > total_pages_) return kNotEnoughTotal;
  if (pages > free_pages_) return kNotEnoughFree;
  auto slot = std::find_if(handles_.begin() + 1, handles_.end(),
                           [](const Handle& h) { return !h.open; });
  if (slot == handles_.end()) return kNoHandles;
  slot->open = true;
  slot->pages.clear();
  for (uint16_t i = 0; i < pages; ++i) {
    slot->pages.push_back(std::make_unique<uint8_t[]>(kPageSize));  // zero-filled
  }
  free_pages_ = uint16_t(free_pages_ - pages);
  handle = uint16_t(slot - handles_.begin());
  return kOk;
}

uint8_t Ems::MapPage(uint8_t physical, uint16_t logical, uint16_t handle) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (!valid_handle(handle)) return kInvalidHandle;
  if (physical >= physical_pages()) return kPhysicalOutOfRange;
  if (logical == 0xFFFF) {
    mapped_[physical] = Mapping{};
    map_physical(physical, m_.memory.open_bus());
    return kOk;
  }
  Handle& h = handles_[handle];
  if (logical >= h.pages.size()) return kLogicalOutOfRange;
  mapped_[physical] = Mapping{handle, logical};
  map_physical(physical, h.pages[logical].get());
  return kOk;
}

uint8_t Ems::DeallocatePages(uint16_t handle) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (!valid_handle(handle)) return kInvalidHandle;
  unmap_pages_of(handle);
  Handle& h = handles_[handle];
  free_pages_ = uint16_t(free_pages_ + h.pages.size());
  h.pages.clear();
  // Releasing the operating system's handle only takes its pages; it stays open.
  if (handle != 0) h.open = false;
  return kOk;
}

uint8_t Ems::GetVersion(uint8_t& bcd) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  bcd = version_;
  return kOk;
}

uint8_t Ems::GetHandleCount(uint16_t& count) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  count = uint16_t(std::count_if(handles_.begin(), handles_.end(),
                                 [](const Handle& h) { return h.open; }));
  return kOk;
}

uint8_t Ems::GetAllHandlePages(uint8_t* list, uint16_t& count) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  count = 0;
  for (size_t i = 0; i < handles_.size(); ++i) {
    if (!handles_[i].open) continue;
    put16(list + 4 * count, uint16_t(i));
    put16(list + 4 * count + 2, uint16_t(handles_[i].pages.size()));
    ++count;
  }
  return kOk;
}

Ems::Region Ems::region_at(const uint8_t* p) {
  return Region{p[0], le16(p + 1), le16(p + 3), le16(p + 5)};
}

uint8_t Ems::check_region(const Region& r, uint32_t length) const {
  if (r.type == 0) {
    const uint32_t linear = uint32_t(r.seg_or_page) * 16 + r.offset;
    return linear + length > kConventionalEnd ? kConventionalWrap : kOk;
  }
  if (!valid_handle(r.handle)) return kInvalidHandle;
  if (r.offset >= kPageSize) return kOffsetOutOfRange;
  const size_t pages = handles_[r.handle].pages.size();
  if (r.seg_or_page >= pages) return kLogicalOutOfRange;
  const uint64_t end = uint64_t(r.seg_or_page) * kPageSize + r.offset + length;
  return end > pages * uint64_t(kPageSize) ? kBeyondHandle : kOk;
}

bool Ems::overlaps_mapped(const Region& conventional, const Region& expanded,
                          uint32_t length) const {
  if (length == 0) return false;
  const uint32_t conv_begin = uint32_t(conventional.seg_or_page) * 16 + conventional.offset;
  const uint32_t conv_end = conv_begin + length;
  const uint64_t exp_begin = uint64_t(expanded.seg_or_page) * kPageSize + expanded.offset;
  const uint64_t exp_end = exp_begin + length;
  for (int p = 0; p < physical_pages(); ++p) {
    if (mapped_[p].handle != expanded.handle) continue;
    const uint32_t base = uint32_t(physical_page_segment(p)) * 16;
    const uint32_t lo = std::max(conv_begin, base), hi = std::min(conv_end, base + kPageSize);
    if (lo >= hi) continue;
    // The part of the conventional region inside this physical page, as bytes of the handle.
    const uint64_t page_start = uint64_t(mapped_[p].logical) * kPageSize;
    const uint64_t a = page_start + (lo - base), b = page_start + (hi - base);
    if (a < exp_end && exp_begin < b) return true;
  }
  return false;
}

void Ems::read_region(const Region& r, uint8_t* dst, uint32_t length) {
  if (r.type == 0) {
    m_.memory.copy_out(dst, uint32_t(r.seg_or_page) * 16 + r.offset, length);
    return;
  }
  uint32_t page = r.seg_or_page, offset = r.offset;
  while (length > 0) {
    const uint32_t n = std::min(length, kPageSize - offset);
    std::memcpy(dst, handles_[r.handle].pages[page].get() + offset, n);
    dst += n;
    length -= n;
    ++page;
    offset = 0;
  }
}

void Ems::write_region(const Region& r, const uint8_t* src, uint32_t length) {
  if (r.type == 0) {
    m_.memory.copy_in(uint32_t(r.seg_or_page) * 16 + r.offset, src, length);
    return;
  }
  uint32_t page = r.seg_or_page, offset = r.offset;
  while (length > 0) {
    const uint32_t n = std::min(length, kPageSize - offset);
    std::memcpy(handles_[r.handle].pages[page].get() + offset, src, n);
    src += n;
    length -= n;
    ++page;
    offset = 0;
  }
}

uint8_t Ems::MoveRegion(const uint8_t* record) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (version_ < 0x40) return kUndefinedFunction;
  const uint32_t length = le32(record);
  const Region src = region_at(record + 4);
  const Region dst = region_at(record + 11);
  if (src.type > 1 || dst.type > 1) return kBadMemoryType;
  if (length > kMaxRegion) return kRegionTooLong;
  if (uint8_t st = check_region(src, length); st != kOk) return st;
  if (uint8_t st = check_region(dst, length); st != kOk) return st;
  if ((src.type == 0 && dst.type == 1 && overlaps_mapped(src, dst, length)) ||
      (src.type == 1 && dst.type == 0 && overlaps_mapped(dst, src, length))) {
    return kConventionalOverlap;
  }
  if (src.type == 1 && dst.type == 0) {
    // Expanded to conventional memory cannot share bytes (a mapped page was refused
    // above): straight into each 16 KB chunk of the destination.
    uint32_t at = uint32_t(dst.seg_or_page) * 16 + dst.offset, done = 0;
    while (done < length) {
      const uint32_t n = std::min<uint32_t>(length - done, uint32_t(Memory::bytes_left_in_chunk(at)));
      const uint32_t from = uint32_t(src.offset) + done;
      read_region(Region{1, src.handle, uint16_t(from % kPageSize),
                         uint16_t(src.seg_or_page + from / kPageSize)},
                  m_.memory.ptr(at), n);
      at += n;
      done += n;
    }
  } else {
    // Through a buffer, so that overlapping regions move as if copied at once.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length ? length : 1]);
    read_region(src, bytes.get(), length);
    write_region(dst, bytes.get(), length);
  }

  if (src.type == 1 && dst.type == 1 && src.handle == dst.handle && length > 0) {
    const uint64_t a = uint64_t(src.seg_or_page) * kPageSize + src.offset;
    const uint64_t b = uint64_t(dst.seg_or_page) * kPageSize + dst.offset;
    if (a < b + length && b < a + length) return kMovedOverlapping;
  }
  return kOk;
}

uint8_t Ems::GetMappableArray(uint8_t* table, uint16_t& count) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (version_ < 0x40) return kUndefinedFunction;
  // By segment: D000h-DC00h (pages 4-7) come before the frame at E000h (pages 0-3).
  static constexpr int kBySegment[kPhysicalPages] = {4, 5, 6, 7, 0, 1, 2, 3};
  count = 0;
  for (int p : kBySegment) {
    put16(table + 4 * count, physical_page_segment(p));
    put16(table + 4 * count + 2, uint16_t(p));
    ++count;
  }
  return kOk;
}

uint8_t Ems::GetMappableCount(uint16_t& count) {
  m_.spend(Machine::kBiosCallUs);
  if (!installed_) return kInternalError;
  if (version_ < 0x40) return kUndefinedFunction;
  count = uint16_t(physical_pages());
  return kOk;
}

void Ems::Call(Regs& r) {
  if (!installed_) {
    m_.spend(Machine::kBiosCallUs);  // the vector leads to a bare IRET
    return;
  }
  const uint32_t es_di = FarPtr{r.es, r.di}.linear();
  uint8_t st = kOk;
  switch (r.ah()) {
    case 0x40:
      st = GetStatus();
      break;
    case 0x41:
      st = GetPageFrame(r.bx);
      break;
    case 0x42: {
      uint16_t unallocated = 0, total = 0;
      st = GetPageCounts(unallocated, total);
      if (st == kOk) {
        r.bx = unallocated;
        r.dx = total;
      }
      break;
    }
    case 0x43:
      st = AllocatePages(r.bx, r.dx);
      break;
    case 0x44:
      st = MapPage(r.al(), r.bx, r.dx);
      break;
    case 0x45:
      st = DeallocatePages(r.dx);
      break;
    case 0x46: {
      uint8_t bcd = 0;
      st = GetVersion(bcd);
      if (st == kOk) r.set_al(bcd);
      break;
    }
    case 0x4B:
      st = GetHandleCount(r.bx);
      break;
    case 0x4D: {
      std::vector<uint8_t> list(4 * kMaxHandles);
      uint16_t count = 0;
      st = GetAllHandlePages(list.data(), count);
      if (st == kOk) {
        m_.memory.copy_in(es_di, list.data(), 4u * count);
        r.bx = count;
      }
      break;
    }
    case 0x57:
      if (r.al() == 0x00) {
        uint8_t record[kMoveRecordSize];
        m_.memory.copy_out(record, FarPtr{r.ds, r.si}.linear(), sizeof record);
        st = MoveRegion(record);
      } else {
        m_.spend(Machine::kBiosCallUs);
        st = r.al() == 0x01 ? kUndefinedFunction : kUndefinedSubfunction;  // no exchange
      }
      break;
    case 0x58:
      if (r.al() == 0x00) {
        uint8_t table[4 * kPhysicalPages];
        uint16_t count = 0;
        st = GetMappableArray(table, count);
        if (st == kOk) {
          m_.memory.copy_in(es_di, table, 4u * count);
          r.cx = count;
        }
      } else if (r.al() == 0x01) {
        st = GetMappableCount(r.cx);
      } else {
        m_.spend(Machine::kBiosCallUs);
        st = kUndefinedSubfunction;
      }
      break;
    default:
      m_.spend(Machine::kBiosCallUs);
      st = kUndefinedFunction;
      break;
  }
  r.set_ah(st);
}

}  // namespace dospc
