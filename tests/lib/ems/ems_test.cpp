// The expanded-memory module in its three forms: page counts, version, presence, the
// failure table, and G2b's buffers, image arrays, region moves and file transfers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "lib/svga_fixture.h"
#include "tarvik/ems_g1.h"
#include "tarvik/ems_g2a.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g1.h"
#include "tarvik/svga_g2a.h"
#include "tarvik/svga_g2b.h"

namespace {

using libtest::MachineTest;
namespace fs = std::filesystem;

// The basic services of one form, for tables over the three.
struct FormOps {
  const char* name;
  // Returns -1 when expanded memory is usable and 0 when it is not.
  int (*installed)();
  // Takes a size in bytes and returns a handle; 0 means the request was refused and the program
  // goes on.
  uint16_t (*alloc)(int32_t);
  // Arguments are the handle, the physical page, and the logical page within the handle.
  void (*map)(uint16_t, int, int);
  float (*version)();
};
// The order matters: the test tables refer to a form by its index here.
const FormOps kForms[] = {
    {"G1", g1::IsEMMInstalled, g1::AllExpMem, g1::MapLogicalPages, g1::GetEMMVersion},
    {"G2a", g2a::IsEMMInstalled, g2a::AllExpMem, g2a::MapLogicalPages, g2a::GetEMMVersion},
    {"G2b", g2b::IsEMMInstalled, g2b::AllExpMem, g2b::MapLogicalPages, g2b::GetEMMVersion},
};

class Ems : public MachineTest {
 protected:
  void SetUp() override {
    // These globals outlive a machine, so they are cleared to keep one test's mode and buffer
    // records out of the next.
    g1::Screen = {};
    g2a::Screen = {};
    g2b::Screen = {};
    g2b::EMSBuffers = {};
    // The process number keeps test processes running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("ems_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    BootIn();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // May be called again within a test to start over with a fresh machine. Files in dir_ stay,
  // since only TearDown removes them.
  void BootIn(dospc::Settings s = {}) {
    s.drive_c = dir_.string();
    s.data_dir = dir_.string();
    Boot(s);
  }
  uint16_t Pages(uint16_t handle) {
    // Room for 256 entries of two words, handle and page count, low byte first. A handle that is
    // not in the list gives 0.
    std::vector<uint8_t> list(1024);
    uint16_t count = 0;
    m().ems.GetAllHandlePages(list.data(), count);
    for (uint16_t i = 0; i < count; ++i)
      if ((list[4 * i] | (list[4 * i + 1] << 8)) == handle) return uint16_t(list[4 * i + 2] | (list[4 * i + 3] << 8));
    return 0;
  }
  std::vector<uint8_t> ReadFile(const std::string& name) {
    std::ifstream f(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  fs::path dir_;
};

TEST_F(Ems, AllocationPageCountsPerForm) {
  // G1 allocates bytes / 16384 + 2 pages, the other two forms bytes / 16384 + 1, with the division
  // rounded down. So 16384 bytes give 3 or 2 pages, and 100,000 bytes give 6 + 1 = 7 in G2a.
  const struct {
    int form;
    int32_t bytes;
    uint16_t pages;
  } cases[] = {{0, 16384, 3}, {0, 16383, 2}, {0, 0, 2},     {1, 16384, 2}, {1, 16383, 1},
               {1, 100000, 7}, {2, 16384, 2}, {2, 16383, 1}, {2, 32768, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << kForms[c.form].name << " " << c.bytes);
    const uint16_t h = kForms[c.form].alloc(c.bytes);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Pages(h), c.pages);
  }
  EXPECT_EQ(g2b::TotalPages(), 256);
  // Nothing is freed in the loop, so all nine allocations count: 23 pages are gone and 233 remain.
  EXPECT_EQ(g2b::UnallocatedPages(), 256 - (3 + 2 + 2 + 2 + 1 + 7 + 2 + 1 + 3));
  EXPECT_EQ(g1::PageFrameAddr(), 0xE000);
  EXPECT_EQ(g2a::MappablePages(), 8);
}

TEST_F(Ems, VersionNumber) {
  // The version is one BCD byte, with the major number in the high digit.
  for (auto [bcd, want] : {std::pair{uint8_t(0x32), 3.2f}, {uint8_t(0x40), 4.0f}}) {
    dospc::Settings s;
    s.ems_version_bcd = bcd;
    BootIn(s);
    for (const auto& f : kForms) EXPECT_FLOAT_EQ(f.version(), want) << f.name;
  }
}

TEST_F(Ems, PresenceWithNoFreePageAndWithoutManager) {
  uint16_t unallocated = 0, total = 0, h = 0;
  m().ems.GetPageCounts(unallocated, total);
  // Taking every page separates the two meanings of presence: G1 and G2a still find the manager,
  // while G2b has to obtain a test page and answers 0.
  ASSERT_EQ(m().ems.AllocatePages(total, h), dospc::Ems::kOk);
  EXPECT_EQ(g1::IsEMMInstalled(), -1);
  EXPECT_EQ(g2a::IsEMMInstalled(), -1);
  EXPECT_EQ(g2b::IsEMMInstalled(), 0);
  m().ems.DeallocatePages(h);
  EXPECT_EQ(g2b::IsEMMInstalled(), -1);
  uint16_t after = 0;
  m().ems.GetPageCounts(after, total);
  EXPECT_EQ(after, total);  // the test page was released again
  dospc::Settings none;
  none.ems_kb = 0;
  BootIn(none);
  for (const auto& f : kForms) EXPECT_EQ(f.installed(), 0) << f.name;
}

TEST_F(Ems, MapBeyondTheHandlesPagesIsCritical) {
  for (const auto& f : kForms) {
    SCOPED_TRACE(f.name);
    BootIn();
    // 16383 bytes give two pages in G1 and one in the others, so logical page 0 exists in all
    // three forms and page 5 in none.
    const uint16_t h = f.alloc(16383);
    f.map(h, 0, 0);
    f.map(h, 3, 0);
    EXPECT_EQ(ExitStatus([&] { f.map(h, 0, 5); }), 1);
    EXPECT_NE(TextScreen().find("EMM:Critical Error"), std::string::npos);
  }
}

TEST_F(Ems, RefusedAllocations) {
  const struct {
    int form;
    bool more_than_total;
    int status;  // -1: returns
    const char* message;
  } cases[] = {
      {0, true, 1, "EMM:Critical Error"},           {0, false, 1, "EMM:Critical Error"},
      {1, true, 1, "Error:Out of expanded memory"}, {1, false, -1, nullptr},
      {2, true, 1, "Error:Out of expanded memory"}, {2, false, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << kForms[c.form].name << " " << c.more_than_total);
    BootIn();
    // Starting in graphics gives the later mode check its meaning: G1 must have switched back to
    // text, and G2b must not have.
    if (c.form == 0) g1::Set640x480();
    if (c.form == 2) g2b::Set640x480(8);
    uint16_t h = 0;
    if (!c.more_than_total) m().ems.AllocatePages(250, h);  // 6 pages left of 256
    // 300 pages exceed the total of 256. Ten pages are within the total but more than the 6 left
    // free, which G2a and G2b answer with handle 0.
    const int32_t bytes = c.more_than_total ? 300 * 16384 : 10 * 16384;
    // Differs from 0, so the check below shows that the call really returned 0.
    uint16_t got = 0xFFFF;
    EXPECT_EQ(ExitStatus([&] { got = kForms[c.form].alloc(bytes); }), c.status);
    if (c.status < 0) {
      EXPECT_EQ(got, 0);
    } else {
      // G1 and G2a return to text mode first; G2b prints with the mode unchanged.
      const bool text = m().vga.display().kind == dospc::DisplayMode::Kind::Text;
      EXPECT_EQ(text, c.form != 2);
      if (text) EXPECT_NE(TextScreen().find(c.message), std::string::npos);
    }
  }
}

TEST_F(Ems, ServicesThatFailAreCriticalInG2bToo) {
  g2b::Set640x480(8);
  // Handle 77 was never allocated on this machine.
  EXPECT_EQ(ExitStatus([] { g2b::DeallExpMem(77); }), 1);
  EXPECT_NE(m().vga.display().kind, dospc::DisplayMode::Kind::Text);
  dospc::Settings old;
  old.ems_version_bcd = 0x32;  // no 5800h and 5801h
  BootIn(old);
  EXPECT_EQ(ExitStatus([] { g2a::GetMappableArray(0, 0x3000); }), 1);
  EXPECT_NE(TextScreen().find("EMM:Critical Error"), std::string::npos);
  BootIn();
  g2a::GetMappableArray(0, 0x3000);
  // Segment D000h lies below the page frame at E000h, so it must be the first entry.
  EXPECT_EQ(m().memory.read16(0x30000 + 2 * 0), 0xD000);  // sorted by segment
}

TEST_F(Ems, FileTransferAcrossAPageBoundary) {
  const uint16_t h = g2b::AllExpMem(3 * 16384);
  // The term with p makes the two pages differ, so reading from the wrong page is noticed.
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 16384; ++i) m().ems.page_data(h, uint16_t(p))[i] = uint8_t(i * 3 + p * 101);
  // A longer file: the data go at FilePos 10, and the file ends right after them.
  std::ofstream(dir_ / "OUT.BIN", std::ios::binary) << std::string(5000, 'x');
  // Any value but -1 will do here; it lets the check below show that the transfer resets the
  // field.
  g2b::Screen.MappedBlock = 3;
  // Copies 1000 bytes from EMS offset 16000: 384 from the end of page 0, then 616 from page 1. The
  // lower-case name must reach the existing OUT.BIN, which shrinks from 5000 to 10 + 1000 bytes.
  g2b::Tarvik::EMSToFile("out.bin", h, 10, 16000, 1000);
  EXPECT_EQ(g2b::Screen.MappedBlock, -1);
  auto f = ReadFile("OUT.BIN");
  ASSERT_EQ(f.size(), 1010u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 10), std::string(10, 'x'));
  for (int i = 0; i < 384; ++i) ASSERT_EQ(f[10 + i], m().ems.page_data(h, 0)[16000 + i]) << i;
  for (int i = 0; i < 616; ++i) ASSERT_EQ(f[394 + i], m().ems.page_data(h, 1)[i]) << i;
  // And back into another place: 1000 bytes from file byte 10 to EMS byte 20000.
  g2b::Tarvik::FileToEMS("OUT.BIN", h, 10, 20000, 1000);
  // EMS byte 20000 is byte 3616 of page 1, clear of the 616 source bytes at that page's start.
  for (int i = 0; i < 384; ++i) ASSERT_EQ(m().ems.page_data(h, 1)[20000 - 16384 + i], m().ems.page_data(h, 0)[16000 + i]);
  // Reading past the end of the file stops there; a missing file is created.
  g2b::Tarvik::EMSToFile("NEW.BIN", h, 0, 0, 16384 + 5);
  EXPECT_EQ(ReadFile("NEW.BIN").size(), 16389u);
  // From byte 16380 the file has only 9 bytes left. The last, file byte 16388, came from page 1
  // byte 4 and must land at byte 8 of page 2.
  g2b::Tarvik::FileToEMS("NEW.BIN", h, 16380, 32768, 100);
  EXPECT_EQ(m().ems.page_data(h, 2)[8], m().ems.page_data(h, 1)[4]);
}

TEST_F(Ems, ArrayPutOfIndexThreeAtEightAndSixteenBits) {
  for (int bits : {8, 16}) {
    SCOPED_TRACE(bits);
    BootIn();
    g2b::EMSBuffers = {};
    g2b::Set640x480(bits);
    const unsigned bpp = bits / 8;
    // Room for five 16x16 images at two bytes per pixel, enough for both depths.
    const uint16_t h = g2b::AllExpMem(16 * 16 * 5 * 2);
    g2b::Tarvik::DefineEMSArray(16, 16, h);
    // The limits are the highest coordinates, not the sizes, and are looked up by handle.
    EXPECT_EQ(g2b::EMSBuffers.XMax[h], 15);
    EXPECT_EQ(g2b::EMSBuffers.YMax[h], 15);
    uint8_t* mem = m().ems.page_data(h, 0);
    // Image 3 starts after three images of 256 pixels: byte 768 at 8 bits, byte 1536 at 16 bits.
    for (unsigned i = 0; i < 256 * bpp; ++i) mem[3 * 256 * bpp + i] = uint8_t(i * 7 + 1);
    // At 8 bits the pattern holds each of the 256 colours once, and all of them must arrive on the
    // screen, so none may be masked out.
    g2b::SetMaskColor(-1);
    g2b::Tarvik::EMSArrayPut(100, 50, h, 3);
    const uint32_t pitch = g2b::Screen.BytesPerLine;
    for (unsigned y = 0; y < 16; ++y)
      for (unsigned i = 0; i < 16 * bpp; ++i)
        ASSERT_EQ(vram()[(50 + y) * pitch + 100 * bpp + i], mem[(bits == 8 ? 768 : 1536) + y * 16 * bpp + i]);
    // EMSArrayGet fills image 1 from the screen.
    g2b::Tarvik::EMSArrayGet(100, 50, h, 1);
    // Image 1, read back from the screen, must equal image 3, so get and put agree on layout and
    // position.
    EXPECT_TRUE(std::equal(mem + 256 * bpp, mem + 512 * bpp, mem + 768 * bpp));
  }
}

TEST_F(Ems, FreeBuffersReleasesOnlyAllExpMemHandles) {
  const uint16_t a = g2b::AllExpMem(1000), b = g2b::AllExpMem(40000);
  uint16_t other = 0;
  ASSERT_EQ(m().ems.AllocatePages(2, other), dospc::Ems::kOk);
  g2b::DeallExpMem(a);
  // The number of a freed handle now belongs to a block taken directly from the manager.
  // DeallExpMem must therefore have dropped it from G2b's records, or FreeEMSBuffers would release
  // someone else's page.
  const uint16_t reused = [&] {
    uint16_t h = 0;
    m().ems.AllocatePages(1, h);  // takes a's number again
    return h;
  }();
  EXPECT_EQ(reused, a);
  g2b::FreeEMSBuffers();
  EXPECT_EQ(Pages(b), 0);
  EXPECT_EQ(Pages(other), 2);
  EXPECT_EQ(Pages(reused), 1);
}

TEST_F(Ems, RegionMoves) {
  const uint16_t a = g2b::AllExpMem(20000), b = g2b::AllExpMem(20000);
  for (int i = 0; i < 16384; ++i) m().ems.page_data(a, 0)[i] = uint8_t(i);
  m().ems.page_data(a, 1)[0] = 0x77;
  // One byte more than a page, so the move has to go on into the second page: its byte 0 arrives
  // and byte 1 stays 0.
  g2b::MoveEMSToEMS(a, b, 16385);
  EXPECT_EQ(m().ems.page_data(b, 0)[300], uint8_t(300));
  EXPECT_EQ(m().ems.page_data(b, 1)[0], 0x77);
  EXPECT_EQ(m().ems.page_data(b, 1)[1], 0);
  // Ten bytes go to 3000:0004, linear 30004h. The last has value 9; an eleventh would have put 10
  // where 0 is expected.
  g2b::MoveEMSToMemory(a, 0x3000, 4, 10);
  EXPECT_EQ(m().memory.read8(0x30004 + 9), 9);
  EXPECT_EQ(m().memory.read8(0x30004 + 10), 0);
}

}  // namespace
