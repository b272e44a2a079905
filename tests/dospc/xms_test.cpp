// The extended-memory driver: found through INT 2Fh, called through its entry point.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "dospc/machine.h"

namespace dospc {
namespace {

// Checks the extended-memory driver the way a program uses it: INT 2Fh reports its presence and
// hands out a far entry point, and functions are then called there with their number in AH. Tests
// that use call(), move() or allocate() must first store the result of find_driver() in entry.
// Allocating, freeing and moving return AX = 1 for success, or AX = 0 with an error code in BL.
// Memory is given in KB, and 0 makes a machine without the driver.
Settings xms_settings(uint32_t kb) {
  Settings s;
  s.xms_kb = kb;
  return s;
}

// The 16-byte move record of function 0Bh.
std::array<uint8_t, 16> move_record(uint32_t length, uint16_t src_handle, uint32_t src_offset,
                                    uint16_t dst_handle, uint32_t dst_offset) {
  // The record is packed: length at 0, source handle at 4 and offset at 6, destination handle at
  // 10 and offset at 12. It is built byte by byte because a plain struct would normally get
  // padding before the offset at 6.
  std::array<uint8_t, 16> r{};
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
  };
  put32(0, length);
  r[4] = uint8_t(src_handle);
  r[5] = uint8_t(src_handle >> 8);
  put32(6, src_offset);
  r[10] = uint8_t(dst_handle);
  r[11] = uint8_t(dst_handle >> 8);
  put32(12, dst_offset);
  return r;
}

// With handle 0 a move's offset is a real-mode address with the segment in the high word:
// 1000:2340 becomes 10002340h.
uint32_t seg_off(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 16) | offset; }

constexpr uint32_t kRecordAt = 0x7000;  // 0700:0000, where the tests put move records

class XmsTest : public testing::Test {
 protected:
  explicit XmsTest(Settings s = xms_settings(4096)) : m(std::move(s)) { set_current_machine(&m); }
  ~XmsTest() override { set_current_machine(nullptr); }

  // The program's way in: INT 2Fh AX=4300h, then AX=4310h for the entry point.
  FarPtr find_driver() {
    Regs r;
    r.ax = 0x4300;
    m.xms.Int2F(r);
    // Without the 80h answer the entry point is not asked for, and the null pointer tells the test
    // there is no driver.
    if (r.al() != 0x80) return FarPtr{};
    r = Regs{};
    r.ax = 0x4310;
    m.xms.Int2F(r);
    return FarPtr{r.es, r.bx};
  }

  Regs call(uint8_t function, uint16_t dx = 0) {
    Regs r;
    r.ax = uint16_t(function << 8);
    r.dx = dx;
    m.call_far(entry, r);
    return r;
  }

  Regs move(const std::array<uint8_t, 16>& record) {
    m.memory.copy_in(kRecordAt, record.data(), record.size());
    Regs r;
    r.ax = 0x0B00;
    // DS:SI points to the record. Segment 0700h with offset 0 is exact because kRecordAt is a
    // multiple of 16.
    r.ds = uint16_t(kRecordAt >> 4);
    r.si = 0;
    m.call_far(entry, r);
    return r;
  }

  uint16_t allocate(uint16_t kb) {
    // Function 09h takes the size in DX and returns the handle there too. A failed expectation
    // does not stop the test, so the returned handle may then be meaningless.
    Regs r = call(0x09, kb);
    EXPECT_EQ(r.ax, 1);
    return r.dx;
  }

  Machine m;
  FarPtr entry{};
};

TEST_F(XmsTest, FoundThroughInt2FAndAnswersItsVersion) {
  entry = find_driver();
  ASSERT_NE(entry, FarPtr{});
  EXPECT_EQ(entry, m.xms.entry_point());
  Regs r = call(0x00);
  EXPECT_EQ(r.ax, 0x0300);
  // Another AX of INT 2Fh is not the driver's business.
  Regs other;
  other.ax = 0x1600;
  m.xms.Int2F(other);
  EXPECT_EQ(other.ax, 0x1600);
}

TEST_F(XmsTest, AllocateQueryAndFree) {
  entry = find_driver();
  Regs q = call(0x08);
  EXPECT_EQ(q.ax, 4096);
  EXPECT_EQ(q.dx, 4096);

  const uint16_t a = allocate(64);
  const uint16_t b = allocate(1000);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(m.xms.block_size(a), 64u * 1024);
  q = call(0x08);
  // AX is the largest free block and DX the total, both in KB: 4096 - 1064 = 3032.
  EXPECT_EQ(q.ax, 4096 - 1064);
  EXPECT_EQ(q.dx, 4096 - 1064);

  Regs r = call(0x09, 4096);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA0);

  r = call(0x0A, a);
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(m.xms.block_data(a), nullptr);
  // Freeing twice must be refused, as must handle 0, which stands for conventional memory in
  // moves.
  r = call(0x0A, a);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA2);
  r = call(0x0A, 0);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA2);
  EXPECT_EQ(call(0x08).dx, 4096 - 1000);

  // Everything that is left, then nothing is free.
  allocate(4096 - 1000);
  q = call(0x08);
  EXPECT_EQ(q.ax, 0);
  EXPECT_EQ(q.dx, 0);
  EXPECT_EQ(q.bl(), 0xA0);

  r = call(0x42);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0x80);  // not a function of this driver
}

TEST_F(XmsTest, MoveBothWaysAndWithinABlock) {
  entry = find_driver();
  const uint16_t h = allocate(64);
  std::vector<uint8_t> data(4100);
  // The values wrap every 256 bytes, so a shift by one or two bytes shows up in the comparisons.
  std::iota(data.begin(), data.end(), 3);
  m.memory.copy_in(0x12340, data.data(), data.size());  // 1234:0000

  // Conventional 1000:2340 (the same bytes, by another segment) into the block at 60000.
  Regs r = move(move_record(4100, 0, seg_off(0x1000, 0x2340), h, 60000));
  ASSERT_EQ(r.ax, 1);
  EXPECT_EQ(std::memcmp(m.xms.block_data(h) + 60000, data.data(), data.size()), 0);
  // The bytes just before and just after the range, 60000 + 4100 = 64100, must be untouched.
  EXPECT_EQ(m.xms.block_data(h)[59999], 0);
  EXPECT_EQ(m.xms.block_data(h)[64100], 0);

  // Out of the block again, to 5000:0001.
  r = move(move_record(4100, h, 60000, 0, seg_off(0x5000, 0x0001)));
  ASSERT_EQ(r.ax, 1);
  std::vector<uint8_t> back(data.size());
  m.memory.copy_out(back.data(), 0x50001, back.size());
  EXPECT_EQ(back, data);
  EXPECT_EQ(m.memory.read8(0x50000), 0);

  // Within the block, overlapping forwards: as if copied at once.
  r = move(move_record(4100, h, 60000, h, 60002));
  ASSERT_EQ(r.ax, 1);
  EXPECT_EQ(std::memcmp(m.xms.block_data(h) + 60002, data.data(), data.size()), 0);
  // The last byte of the block can be reached.
  r = move(move_record(2, 0, seg_off(0x1234, 0), h, 65534));
  EXPECT_EQ(r.ax, 1);
}

TEST_F(XmsTest, MoveErrors) {
  entry = find_driver();
  const uint16_t h = allocate(4);  // 4096 bytes
  struct Case {
    const char* what;
    std::array<uint8_t, 16> record;
    // An offset outside the block has its own code, A4h for the source and A6h for the
    // destination. If the offset is valid but the length runs over, as with 2 bytes at 4095, the
    // code is A7h. The last case starts at linear 10FFE0h and would end at 110002h.
    uint8_t want_bl;
  };
  const Case cases[] = {
      {"odd length", move_record(3, 0, seg_off(0x2000, 0), h, 0), 0xA7},
      {"past the block's end", move_record(4098, 0, seg_off(0x2000, 0), h, 0), 0xA7},
      {"ends past the block", move_record(2, h, 4095, 0, seg_off(0x2000, 0)), 0xA7},
      {"source handle not open", move_record(2, 9, 0, h, 0), 0xA3},
      {"source offset beyond the block", move_record(2, h, 5000, 0, seg_off(0x2000, 0)), 0xA4},
      {"destination handle not open", move_record(2, h, 0, 9, 0), 0xA5},
      {"destination offset beyond the block", move_record(2, 0, seg_off(0x2000, 0), h, 4097), 0xA6},
      {"past the top of memory", move_record(0x22, 0, seg_off(0xFFFF, 0xFFF0), h, 0), 0xA7},
  };
  // A nonzero source byte, so that a refused move which copied anyway would change byte 0 of the
  // block.
  m.memory.write8(0x20000, 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Regs r = move(c.record);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), c.want_bl);
    EXPECT_EQ(m.xms.block_data(h)[0], 0) << "moved anyway";
  }
}

TEST_F(XmsTest, EveryCallCostsMachineTime) {
  entry = find_driver();
  for (uint8_t f : {0x00, 0x08, 0x09, 0x0A}) {
    const micros before = m.now();
    // The 1 is a size for 09h and a handle for 0Ah. Results are not checked, because the time is
    // due whatever the outcome.
    call(f, 1);
    EXPECT_GE(m.now() - before, Machine::kBiosCallUs) << int(f);
  }
}

class NoXmsTest : public XmsTest {
 protected:
  NoXmsTest() : XmsTest(xms_settings(0)) {}
};

TEST_F(NoXmsTest, Int2FFindsNoDriver) {
  EXPECT_FALSE(m.xms.installed());
  Regs r;
  r.ax = 0x4300;
  m.xms.Int2F(r);
  EXPECT_NE(r.al(), 0x80);
  r = Regs{};
  r.ax = 0x4310;
  // Marker values: without a driver, ES:BX must come back unchanged.
  r.es = 0x1111;
  r.bx = 0x2222;
  m.xms.Int2F(r);
  EXPECT_EQ(r.es, 0x1111);
  EXPECT_EQ(r.bx, 0x2222);
  uint16_t handle = 0;
  uint8_t error = 0;
  // There is no entry point to call here, so the method is called directly.
  EXPECT_EQ(m.xms.Allocate(1, handle, error), 0);
  EXPECT_EQ(error, 0x80);
}

}  // namespace
}  // namespace dospc
