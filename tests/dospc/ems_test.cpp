// The expanded-memory manager: handles and page counts, mapping as a view, the move
// record, the status codes, and how programs find the manager.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "dospc/machine.h"

namespace dospc {
namespace {

Settings ems_settings(uint32_t kb, uint8_t version = 0x40) {
  Settings s;
  s.ems_kb = kb;
  s.ems_version_bcd = version;
  return s;
}

// The 18-byte move record of function 5700h.
std::array<uint8_t, Ems::kMoveRecordSize> move_record(uint32_t length, uint8_t src_type,
                                                      uint16_t src_handle, uint16_t src_offset,
                                                      uint16_t src_seg_page, uint8_t dst_type,
                                                      uint16_t dst_handle, uint16_t dst_offset,
                                                      uint16_t dst_seg_page) {
  std::array<uint8_t, Ems::kMoveRecordSize> r{};
  auto put16 = [&](size_t at, uint16_t v) {
    r[at] = uint8_t(v);
    r[at + 1] = uint8_t(v >> 8);
  };
  put16(0, uint16_t(length));
  put16(2, uint16_t(length >> 16));
  r[4] = src_type;
  put16(5, src_handle);
  put16(7, src_offset);
  put16(9, src_seg_page);
  r[11] = dst_type;
  put16(12, dst_handle);
  put16(14, dst_offset);
  put16(16, dst_seg_page);
  return r;
}

constexpr uint8_t kConventional = 0, kExpanded = 1;

class EmsTest : public testing::Test {
 protected:
  explicit EmsTest(Settings s = ems_settings(4096)) : m(std::move(s)) { set_current_machine(&m); }
  ~EmsTest() override { set_current_machine(nullptr); }

  uint16_t allocate(uint16_t pages) {
    uint16_t h = 0;
    EXPECT_EQ(m.ems.AllocatePages(pages, h), Ems::kOk);
    return h;
  }
  // Fills every page of `h` with a pattern that tells handle, page and offset apart.
  void fill(uint16_t h, uint16_t pages) {
    for (uint16_t p = 0; p < pages; ++p) {
      uint8_t* d = m.ems.page_data(h, p);
      for (uint32_t i = 0; i < Ems::kPageSize; ++i) d[i] = uint8_t(h * 31 + p * 7 + i);
    }
  }
  static uint8_t pattern(uint16_t h, uint16_t p, uint32_t i) { return uint8_t(h * 31 + p * 7 + i); }

  Machine m;
};

TEST_F(EmsTest, AllocationCountsPagesAndReportsShortages) {
  uint16_t free = 0, total = 0;
  ASSERT_EQ(m.ems.GetPageCounts(free, total), Ems::kOk);
  EXPECT_EQ(total, 256);
  EXPECT_EQ(free, 256);

  struct Step {
    uint16_t pages;
    uint8_t want_status;
    uint16_t want_free;
  };
  const Step steps[] = {
      {0, Ems::kZeroPages, 256},     {257, Ems::kNotEnoughTotal, 256},
      {200, Ems::kOk, 56},           {57, Ems::kNotEnoughFree, 56},
      {1, Ems::kOk, 55},             {55, Ems::kOk, 0},
      {1, Ems::kNotEnoughFree, 0},
  };
  std::vector<uint16_t> handles;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "allocate " << s.pages);
    uint16_t h = 0xBEEF;
    EXPECT_EQ(m.ems.AllocatePages(s.pages, h), s.want_status);
    if (s.want_status == Ems::kOk) handles.push_back(h);
    ASSERT_EQ(m.ems.GetPageCounts(free, total), Ems::kOk);
    EXPECT_EQ(free, s.want_free);
    EXPECT_EQ(total, 256);
  }
  // User handles start at 1; handle 0 belongs to the operating system.
  EXPECT_EQ(handles, (std::vector<uint16_t>{1, 2, 3}));

  uint16_t count = 0;
  ASSERT_EQ(m.ems.GetHandleCount(count), Ems::kOk);
  EXPECT_EQ(count, 4);
  std::vector<uint8_t> list(4 * 256, 0xCC);
  ASSERT_EQ(m.ems.GetAllHandlePages(list.data(), count), Ems::kOk);
  ASSERT_EQ(count, 4);
  const uint16_t want[] = {0, 0, 1, 200, 2, 1, 3, 55};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list[2 * i] | (list[2 * i + 1] << 8), want[i]) << i;
  EXPECT_EQ(list[16], 0xCC);  // nothing written past the open handles

  ASSERT_EQ(m.ems.DeallocatePages(1), Ems::kOk);
  ASSERT_EQ(m.ems.GetPageCounts(free, total), Ems::kOk);
  EXPECT_EQ(free, 200);
  EXPECT_EQ(m.ems.GetHandleCount(count), Ems::kOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(allocate(10), 1);  // the freed handle is used again
}

TEST_F(EmsTest, PhysicalPagesAreViewsIntoTheHandlesPages) {
  const uint16_t h = allocate(3);
  const uint32_t frame = uint32_t(kEmsFrameSegment) * 16;
  ASSERT_EQ(m.ems.MapPage(0, 1, h), Ems::kOk);

  // A byte written through the frame lands in logical page 1 and only there.
  m.memory.write8(frame + 5, 0xAB);
  EXPECT_EQ(m.ems.page_data(h, 1)[5], 0xAB);
  EXPECT_EQ(m.ems.page_data(h, 0)[5], 0);
  EXPECT_EQ(m.ems.page_data(h, 2)[5], 0);
  // And the page's own bytes are what the frame shows, at once: no copy either way.
  m.ems.page_data(h, 1)[0x3FFF] = 0x5A;
  EXPECT_EQ(m.memory.read8(frame + 0x3FFF), 0x5A);
  EXPECT_EQ(m.memory.ptr(frame), m.ems.page_data(h, 1));

  // Remapping shows the other page; the first keeps what was written.
  m.ems.page_data(h, 2)[5] = 0x22;
  ASSERT_EQ(m.ems.MapPage(0, 2, h), Ems::kOk);
  EXPECT_EQ(m.memory.read8(frame + 5), 0x22);
  ASSERT_EQ(m.ems.MapPage(0, 1, h), Ems::kOk);
  EXPECT_EQ(m.memory.read8(frame + 5), 0xAB);

  // The same logical page in two physical pages is one memory.
  ASSERT_EQ(m.ems.MapPage(3, 1, h), Ems::kOk);
  m.memory.write8(frame + 3 * Ems::kPageSize + 9, 0x99);
  EXPECT_EQ(m.memory.read8(frame + 9), 0x99);

  // Unmapping (logical FFFFh) leaves the open bus.
  ASSERT_EQ(m.ems.MapPage(0, 0xFFFF, h), Ems::kOk);
  EXPECT_EQ(m.memory.read8(frame + 5), 0xFF);
  m.memory.write8(frame + 5, 0x01);
  EXPECT_EQ(m.ems.page_data(h, 1)[5], 0xAB);  // the write reaches no page
}

TEST_F(EmsTest, EveryPhysicalPageSitsAtItsSegment) {
  const uint16_t want[8] = {0xE000, 0xE400, 0xE800, 0xEC00, 0xD000, 0xD400, 0xD800, 0xDC00};
  const uint16_t h = allocate(8);
  fill(h, 8);
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(m.ems.physical_page_segment(p), want[p]);
    // Logical page 7 - p into physical page p.
    ASSERT_EQ(m.ems.MapPage(uint8_t(p), uint16_t(7 - p), h), Ems::kOk);
  }
  for (int p = 0; p < 8; ++p) {
    const uint32_t base = uint32_t(want[p]) * 16;
    for (uint32_t i : {0u, 1u, 0x2000u, 0x3FFFu}) {
      EXPECT_EQ(m.memory.read8(base + i), pattern(h, uint16_t(7 - p), i)) << p << " " << i;
    }
  }
  // Memory just outside the mapped pages is not part of them.
  m.memory.write8(0xCFFFF, 0x42);
  EXPECT_EQ(m.memory.read8(0xCFFFF), 0x42);
  EXPECT_EQ(m.ems.page_data(h, 3)[0x3FFF], pattern(h, 3, 0x3FFF));
}

TEST_F(EmsTest, DeallocatingUnmapsTheHandlesPages) {
  const uint16_t a = allocate(2), b = allocate(1);
  ASSERT_EQ(m.ems.MapPage(0, 1, a), Ems::kOk);
  ASSERT_EQ(m.ems.MapPage(1, 0, b), Ems::kOk);
  m.memory.write8(0xE4000, 0x77);
  ASSERT_EQ(m.ems.DeallocatePages(a), Ems::kOk);
  EXPECT_EQ(m.memory.read8(0xE0000), 0xFF);
  EXPECT_EQ(m.memory.read8(0xE4000), 0x77);  // the other handle's page stays
  EXPECT_EQ(m.ems.page_data(a, 0), nullptr);
  // A write through the freed page reaches no page of any handle.
  const uint16_t c = allocate(2);
  m.memory.write8(0xE0000, 0x12);
  EXPECT_EQ(m.ems.page_data(c, 0)[0], 0);
  EXPECT_EQ(m.ems.page_data(c, 1)[0], 0);
  EXPECT_EQ(m.ems.page_data(b, 0)[0], 0x77);
}

TEST_F(EmsTest, ErrorStatuses) {
  const uint16_t h = allocate(2);
  struct Case {
    const char* what;
    uint8_t status;
    uint8_t want;
  };
  uint16_t unused = 0;
  const Case cases[] = {
      {"map logical page past the handle's pages", m.ems.MapPage(0, 2, h), 0x8A},
      {"map into physical page 8", m.ems.MapPage(8, 0, h), 0x8B},
      {"map with a handle never opened", m.ems.MapPage(0, 0, 7), 0x83},
      {"map with handle FFFFh", m.ems.MapPage(0, 0, 0xFFFF), 0x83},
      {"release a handle never opened", m.ems.DeallocatePages(9), 0x83},
      {"allocate no pages", m.ems.AllocatePages(0, unused), 0x89},
      {"release the handle", m.ems.DeallocatePages(h), 0x00},
      {"release it again", m.ems.DeallocatePages(h), 0x83},
      {"map a released handle", m.ems.MapPage(0, 0, h), 0x83},
      {"release the system handle", m.ems.DeallocatePages(0), 0x00},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, c.want) << c.what;
  uint16_t count = 0;
  ASSERT_EQ(m.ems.GetHandleCount(count), Ems::kOk);
  EXPECT_EQ(count, 1);  // the system handle stays open

  Regs r;
  r.ax = 0x6000;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0x84);  // a function the manager does not have
}

TEST_F(EmsTest, RunsOutOfHandles) {
  uint16_t h = 0;
  int opened = 0;
  while (m.ems.AllocatePages(1, h) == Ems::kOk) ++opened;
  EXPECT_EQ(m.ems.AllocatePages(1, h), Ems::kNoHandles);
  EXPECT_EQ(opened, Ems::kMaxHandles - 1);  // all but the system handle
}

TEST_F(EmsTest, MoveRecordBetweenConventionalAndExpandedMemory) {
  const uint16_t h = allocate(3);
  const uint32_t buf = 0x20000;  // 2000:0000
  std::vector<uint8_t> data(1000);
  std::iota(data.begin(), data.end(), 1);
  m.memory.copy_in(buf, data.data(), data.size());

  // Into the handle at offset 16000 of page 0: 384 bytes there, 616 in page 1.
  auto in = move_record(1000, kConventional, 0, 0, 0x2000, kExpanded, h, 16000, 0);
  ASSERT_EQ(m.ems.MoveRegion(in.data()), Ems::kOk);
  EXPECT_EQ(std::memcmp(m.ems.page_data(h, 0) + 16000, data.data(), 384), 0);
  EXPECT_EQ(std::memcmp(m.ems.page_data(h, 1), data.data() + 384, 616), 0);
  EXPECT_EQ(m.ems.page_data(h, 0)[15999], 0);
  EXPECT_EQ(m.ems.page_data(h, 1)[616], 0);

  // Back out to 3000:0010, a different place than it came from.
  auto out = move_record(1000, kExpanded, h, 16000, 0, kConventional, 0, 0x10, 0x3000);
  ASSERT_EQ(m.ems.MoveRegion(out.data()), Ems::kOk);
  std::vector<uint8_t> back(1000);
  m.memory.copy_out(back.data(), 0x30010, back.size());
  EXPECT_EQ(back, data);
  EXPECT_EQ(m.memory.read8(0x30010 + 1000), 0);
  EXPECT_EQ(m.memory.read8(0x3000F), 0);
}

TEST_F(EmsTest, MoveRecordBetweenExpandedRegions) {
  const uint16_t a = allocate(4), b = allocate(4);
  fill(a, 4);
  fill(b, 4);

  // Between handles: three pages' worth from page 0 of a to page 1, offset 100, of b.
  auto rec = move_record(3 * Ems::kPageSize - 100, kExpanded, a, 0, 0, kExpanded, b, 100, 1);
  ASSERT_EQ(m.ems.MoveRegion(rec.data()), Ems::kOk);
  for (uint32_t i : {0u, 1u, 16283u, 16284u, 40000u, 3u * Ems::kPageSize - 101}) {
    const uint32_t at = Ems::kPageSize + 100 + i;
    EXPECT_EQ(m.ems.page_data(b, uint16_t(at / Ems::kPageSize))[at % Ems::kPageSize],
              pattern(a, uint16_t(i / Ems::kPageSize), i % Ems::kPageSize))
        << i;
  }
  EXPECT_EQ(m.ems.page_data(b, 1)[99], pattern(b, 1, 99));

  // Within one handle, overlapping both ways: moved as if copied at once, status 92h.
  struct Case {
    uint32_t src, dst, length;
  };
  for (const Case c : {Case{0, 1000, 30000}, Case{1000, 0, 30000}, Case{16380, 16384, 8}}) {
    SCOPED_TRACE(testing::Message() << c.src << " -> " << c.dst);
    fill(a, 4);
    std::vector<uint8_t> want(4 * Ems::kPageSize);
    for (uint32_t i = 0; i < want.size(); ++i) {
      want[i] = pattern(a, uint16_t(i / Ems::kPageSize), i % Ems::kPageSize);
    }
    std::vector<uint8_t> src_bytes(want.begin() + c.src, want.begin() + c.src + c.length);
    std::copy(src_bytes.begin(), src_bytes.end(), want.begin() + c.dst);
    auto r = move_record(c.length, kExpanded, a, uint16_t(c.src % Ems::kPageSize),
                         uint16_t(c.src / Ems::kPageSize), kExpanded, a,
                         uint16_t(c.dst % Ems::kPageSize), uint16_t(c.dst / Ems::kPageSize));
    EXPECT_EQ(m.ems.MoveRegion(r.data()), Ems::kMovedOverlapping);
    for (uint32_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(m.ems.page_data(a, uint16_t(i / Ems::kPageSize))[i % Ems::kPageSize], want[i])
          << "byte " << i;
    }
  }
  // Disjoint regions of one handle move with status 0.
  auto apart = move_record(100, kExpanded, a, 0, 0, kExpanded, a, 0, 2);
  EXPECT_EQ(m.ems.MoveRegion(apart.data()), Ems::kOk);
}

TEST_F(EmsTest, MoveRecordErrors) {
  const uint16_t h = allocate(2);
  ASSERT_EQ(m.ems.MapPage(0, 0, h), Ems::kOk);  // page 0 of h at E000:0000
  struct Case {
    const char* what;
    std::array<uint8_t, Ems::kMoveRecordSize> record;
    uint8_t want;
  };
  const Case cases[] = {
      {"handle not open", move_record(10, kExpanded, 5, 0, 0, kConventional, 0, 0, 0x2000), 0x83},
      {"logical page past the handle", move_record(10, kConventional, 0, 0, 0x2000, kExpanded, h, 0, 2), 0x8A},
      {"runs past the handle's pages", move_record(2 * Ems::kPageSize - 9, kExpanded, h, 10, 0, kConventional, 0, 0, 0x2000), 0x93},
      {"offset beyond a page", move_record(10, kExpanded, h, 0x4000, 0, kConventional, 0, 0, 0x2000), 0x95},
      {"longer than 1 MB", move_record(0x100001, kConventional, 0, 0, 0, kConventional, 0, 0, 0), 0x96},
      {"memory type 2", move_record(10, 2, 0, 0, 0x2000, kConventional, 0, 0, 0x3000), 0x98},
      {"wraps past 1 MB", move_record(0x20, kConventional, 0, 0xFFF0, 0xF000, kExpanded, h, 0, 1), 0xA2},
      {"into the frame showing the source", move_record(0x100, kExpanded, h, 0x80, 0, kConventional, 0, 0, 0xE000), 0x94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> p0(m.ems.page_data(h, 0), m.ems.page_data(h, 0) + Ems::kPageSize);
    EXPECT_EQ(m.ems.MoveRegion(c.record.data()), c.want);
    EXPECT_EQ(std::memcmp(m.ems.page_data(h, 0), p0.data(), p0.size()), 0) << "moved anyway";
  }
  // The whole handle, exactly, is fine.
  auto all = move_record(2 * Ems::kPageSize, kExpanded, h, 0, 0, kConventional, 0, 0, 0x2000);
  EXPECT_EQ(m.ems.MoveRegion(all.data()), Ems::kOk);
}

// The register interface: records and tables in the machine's memory.
TEST_F(EmsTest, RegisterInterface) {
  Regs r;
  r.ax = 0x4100;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(r.bx, kEmsFrameSegment);

  r = Regs{};
  r.ax = 0x4300;
  r.bx = 2;
  m.ems.Call(r);
  ASSERT_EQ(r.ah(), 0);
  const uint16_t h = r.dx;
  EXPECT_EQ(h, 1);

  r = Regs{};
  r.ax = 0x4200;
  m.ems.Call(r);
  EXPECT_EQ(r.bx, 254);
  EXPECT_EQ(r.dx, 256);

  r = Regs{};
  r.ax = 0x4400;  // AL = physical page 0
  r.bx = 1;
  r.dx = h;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(m.memory.ptr(uint32_t(kEmsFrameSegment) * 16), m.ems.page_data(h, 1));

  // 5700h with the record at DS:SI: 5 bytes from 2000:0100 into page 1 at offset 3.
  const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
  m.memory.copy_in(0x20100, hello, sizeof hello);
  auto rec = move_record(5, kConventional, 0, 0x100, 0x2000, kExpanded, h, 3, 1);
  m.memory.copy_in(0x21000, rec.data(), rec.size());
  r = Regs{};
  r.ax = 0x5700;
  r.ds = 0x2100;
  r.si = 0;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(std::memcmp(m.ems.page_data(h, 1) + 3, hello, 5), 0);

  // 5800h: the mappable pages by segment at ES:DI.
  r = Regs{};
  r.ax = 0x5800;
  r.es = 0x2200;
  r.di = 0x10;
  m.ems.Call(r);
  ASSERT_EQ(r.ah(), 0);
  ASSERT_EQ(r.cx, 8);
  const uint16_t want[] = {0xD000, 4, 0xD400, 5, 0xD800, 6, 0xDC00, 7,
                           0xE000, 0, 0xE400, 1, 0xE800, 2, 0xEC00, 3};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.memory.read16(0x22010 + 2 * i), want[i]) << i;

  r = Regs{};
  r.ax = 0x5801;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(r.cx, 8);

  r = Regs{};
  r.ax = 0x4600;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(r.al(), 0x40);

  r = Regs{};
  r.ax = 0x4500;
  r.dx = h;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0);
  r.ax = 0x4500;
  m.ems.Call(r);
  EXPECT_EQ(r.ah(), 0x83);
}

TEST_F(EmsTest, EveryServiceCostsMachineTime) {
  uint16_t a = 0, b = 0;
  uint8_t v = 0;
  const micros before = m.now();
  m.ems.GetPageFrame(a);
  m.ems.GetPageCounts(a, b);
  m.ems.GetVersion(v);
  EXPECT_GE(m.now() - before, 3 * Machine::kBiosCallUs);
}

// What a program does to find the manager: the segment of INT 67h, the name at 0Ah.
std::string device_name_behind_int67(Machine& m) {
  const FarPtr v = m.vector(0x67);
  std::string name(8, '\0');
  m.memory.copy_out(name.data(), FarPtr{v.segment, 0x0A}.linear(), 8);
  return name;
}

TEST_F(EmsTest, FoundThroughTheDeviceNameBehindInt67) {
  EXPECT_TRUE(m.ems.installed());
  EXPECT_EQ(m.vector(0x67).segment, kEmmDeviceSegment);
  EXPECT_EQ(device_name_behind_int67(m), "EMMXXXX0");
  EXPECT_EQ(m.dos.GetVector(0x67), m.vector(0x67));  // what DOS function 35h reports
}

class NoEmsTest : public EmsTest {
 protected:
  NoEmsTest() : EmsTest(ems_settings(0)) {}
};

TEST_F(NoEmsTest, NoNameBehindInt67AndNoServices) {
  EXPECT_FALSE(m.ems.installed());
  EXPECT_NE(device_name_behind_int67(m), "EMMXXXX0");
  std::string at_device(8, '\0');
  m.memory.copy_out(at_device.data(), FarPtr{kEmmDeviceSegment, 0x0A}.linear(), 8);
  EXPECT_NE(at_device, "EMMXXXX0");

  Regs r;
  r.ax = 0x4300;
  r.bx = 1;
  r.dx = 0x1234;
  m.ems.Call(r);
  EXPECT_EQ(r.ax, 0x4300);  // nothing answered
  EXPECT_EQ(r.dx, 0x1234);
  uint16_t h = 0;
  EXPECT_NE(m.ems.AllocatePages(1, h), Ems::kOk);
}

class Ems32Test : public EmsTest {
 protected:
  Ems32Test() : EmsTest(ems_settings(64, 0x32)) {}
};

TEST_F(Ems32Test, Version32HasTheFrameOnlyAndNoLaterFunctions) {
  uint8_t bcd = 0;
  ASSERT_EQ(m.ems.GetVersion(bcd), Ems::kOk);
  EXPECT_EQ(bcd, 0x32);
  uint16_t free = 0, total = 0;
  ASSERT_EQ(m.ems.GetPageCounts(free, total), Ems::kOk);
  EXPECT_EQ(total, 4);

  const uint16_t h = allocate(1);
  EXPECT_EQ(m.ems.MapPage(3, 0, h), Ems::kOk);
  EXPECT_EQ(m.ems.MapPage(4, 0, h), Ems::kPhysicalOutOfRange);
  uint16_t count = 0;
  EXPECT_EQ(m.ems.GetMappableCount(count), Ems::kUndefinedFunction);
  auto rec = move_record(1, kExpanded, h, 0, 0, kConventional, 0, 0, 0x2000);
  EXPECT_EQ(m.ems.MoveRegion(rec.data()), Ems::kUndefinedFunction);
  EXPECT_EQ(device_name_behind_int67(m), "EMMXXXX0");
}

}  // namespace
}  // namespace dospc
