// G2a: Tarvik.PRINT with the BIOS fonts and with a font image loaded into the XMS block,
// the XMS services, GET/PUT, and EMS buffers whose tables live in the XMS block.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "lib/svga_fixture.h"
#include "lib/text_model.h"
#include "tarvik/svga_g2a.h"

namespace {

using libtest::MachineTest;
using libtest::Points;
namespace T = g2a::Tarvik;
namespace fs = std::filesystem;

class G2aText : public MachineTest {
 protected:
  void SetUp() override {
    g2a::Screen = {};
    g2a::Mouse = {};
    g2a::Offscreen = {};
    dir_ = fs::temp_directory_path() / ("g2a_text_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    dospc::Settings s;
    s.drive_c = dir_.string();
    s.data_dir = dir_.string();
    Boot(s);
    g2a::Set640x480();
    T::CLS(7);
  }
  void TearDown() override { fs::remove_all(dir_); }
  Points Drawn(uint8_t color) { return Find8(0, 640, 640, 480, color); }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // A font image: width, height, then glyph k row r = (k + r) * 37 (every row differs).
  static std::vector<uint8_t> FontFile(int width, int height, std::vector<uint8_t>& glyphs) {
    glyphs.assign(size_t(256) * height, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = uint8_t((i / height + i % height) * 37 + 1);
    std::vector<uint8_t> f(4 + glyphs.size());
    f[0] = uint8_t(width), f[1] = uint8_t(width >> 8), f[2] = uint8_t(height), f[3] = uint8_t(height >> 8);
    std::copy(glyphs.begin(), glyphs.end(), f.begin() + 4);
    return f;
  }
  fs::path dir_;
};

TEST_F(G2aText, BiosFontTransparentAndSolid) {
  int h = 0;
  const auto g16 = libtest::RomGlyphs(m(), 0x06, h);
  T::PRINT(0, 0, "AB", 15, -1);
  auto want = libtest::ModelText(0, 0, "AB", g16, 8, 16, 640, 480);
  EXPECT_EQ(Drawn(15), want.fg);
  EXPECT_EQ(Drawn(7).size(), size_t(640 * 480) - want.fg.size());
  T::CLS(7);
  T::PRINT(-5, 470, "AB", 15, 0);
  want = libtest::ModelText(-5, 470, "AB", g16, 8, 16, 640, 480);
  EXPECT_EQ(Drawn(15), want.fg);
  EXPECT_EQ(Drawn(0), want.bg);
  // Set320x200 selects the 8x8 font, Set640x480 the 8x16 one.
  g2a::Set320x200();
  EXPECT_EQ(g2a::Screen.FontHeight, 8);
  g2a::Set640x480();
  EXPECT_EQ(g2a::Screen.FontHeight, 16);
}

TEST_F(G2aText, LoadedFontsOfTenAndSixPixels) {
  for (int width : {10, 6, 8}) {
    SCOPED_TRACE(width);
    std::vector<uint8_t> glyphs;
    WriteFile("W.FNT", FontFile(width, 16, glyphs));
    T::LoadFONT("w.fnt");
    T::CLS(7);
    T::PRINT(3, 4, "Hi!", 12, 1);
    auto want = libtest::ModelText(3, 4, "Hi!", glyphs, width, 16, 640, 480);
    EXPECT_EQ(Drawn(12), want.fg);
    EXPECT_EQ(Drawn(1), want.bg);
    // Columns 8 and 9 of a 10-pixel cell are background.
    if (width == 10) {
      for (int r = 0; r < 16; ++r) EXPECT_EQ(vram()[(4 + r) * 640 + 3 + 8], 1);
    }
  }
}

// Cells cut by the left, right and bottom edges at every column phase (the row bits
// repeat every 16 columns of a wide cell), and rows that cross the end of a 64 KB window
// (row 102 of 640 x 480 at column 256) or end just before it.
TEST_F(G2aText, LoadedFontsClippedAndAcrossAWindowEnd) {
  const struct {
    int x, y;
  } spots[] = {{-9, 3}, {-15, 3}, {-27, 3}, {617, 3}, {620, 470}, {230, 95}, {250, 90}, {212, 95}};
  const std::string text = "Hi!\xDB@";
  for (int width : {6, 8, 10, 20}) {
    std::vector<uint8_t> glyphs;
    WriteFile("W.FNT", FontFile(width, 16, glyphs));
    T::LoadFONT("W.FNT");
    for (const auto& s : spots) {
      for (int16_t b : {1, -1}) {
        SCOPED_TRACE(testing::Message() << width << " at " << s.x << "," << s.y << " bg " << b);
        T::CLS(7);
        T::PRINT(int16_t(s.x), int16_t(s.y), text, 12, b);
        const auto want = libtest::ModelText(s.x, s.y, text, glyphs, width, 16, 640, 480);
        EXPECT_EQ(Drawn(12), want.fg);
        if (b >= 0) EXPECT_EQ(Drawn(1), want.bg);
        else EXPECT_EQ(size_t(std::count(vram(), vram() + 640 * 480, 7)), size_t(640 * 480) - want.fg.size());
      }
    }
  }
}

TEST_F(G2aText, LoadedFontOutlivesRomFontAndModeChanges) {
  std::vector<uint8_t> glyphs;
  WriteFile("Tarvik.Fnt", FontFile(8, 16, glyphs));
  T::LoadFONT("Tarvik.Fnt");
  EXPECT_TRUE(g2a::Offscreen.FontLoaded);
  // The image lives in the XMS block at offset 0.
  ASSERT_TRUE(g2a::Offscreen.XMSHandle != 0);
  EXPECT_EQ(m().xms.block_data(g2a::Offscreen.XMSHandle)[4 + 65 * 16], glyphs[65 * 16]);
  g2a::SetROMFont(0);
  g2a::Set800x600();
  T::CLS(7);
  T::PRINT(0, 0, "Az", 15, 0);
  auto want = libtest::ModelText(0, 0, "Az", glyphs, 8, 16, 800, 600);
  EXPECT_EQ(Find8(0, 800, 800, 600, 15), want.fg);
}

TEST_F(G2aText, ShortMissingAndLongFontFiles) {
  std::vector<uint8_t> glyphs;
  auto full = FontFile(8, 16, glyphs);
  // 4,099 bytes: the last glyph row stays zero.
  WriteFile("SHORT.FNT", std::vector<uint8_t>(full.begin(), full.end() - 1));
  T::LoadFONT("SHORT.FNT");
  T::PRINT(0, 0, "\xFF", 15, 0);
  auto want = libtest::ModelText(0, 0, "\xFF", glyphs, 8, 16, 640, 480);
  for (int c = 0; c < 8; ++c) want.fg.erase({c, 15});
  EXPECT_EQ(Drawn(15), want.fg);
  // 1 MB: only the first 4,100 bytes are read.
  full.resize(1 << 20, 0xFF);
  WriteFile("LONG.FNT", full);
  T::LoadFONT("LONG.FNT");
  T::CLS(7);
  T::PRINT(0, 0, "\xFF", 15, 0);
  EXPECT_EQ(Drawn(15), libtest::ModelText(0, 0, "\xFF", glyphs, 8, 16, 640, 480).fg);
  // A missing file is created empty: width 0, nothing drawn.
  T::LoadFONT("NONE.FNT");
  EXPECT_TRUE(fs::exists(dir_ / "NONE.FNT"));
  T::CLS(7);
  T::PRINT(0, 0, "AB", 15, 0);
  EXPECT_EQ(Drawn(7).size(), size_t(640 * 480));
  // A header that asks for taller glyphs than the image holds reads blanks past it.
  std::vector<uint8_t> tall = {8, 0, 200, 0};
  tall.resize(4100, 0xFF);
  WriteFile("TALL.FNT", tall);
  T::LoadFONT("TALL.FNT");
  T::CLS(7);
  // Glyph 01h is bytes 200-399 of the image (all set); glyph FFh lies past its end.
  T::PRINT(0, 0, "\x01\xFF", 15, 0);
  EXPECT_EQ(Drawn(15), Rect(0, 0, 7, 199));
  EXPECT_EQ(Drawn(0), Rect(8, 0, 15, 199));
}

// ptredit's font: the shipped file, found in the data directory, 8x16 in code page 437
// order (the cursor editor's legend shows code F9h).
TEST_F(G2aText, ShippedFontFromTheDataDirectory) {
  std::ifstream in(std::string(SUITE_DATA_DIR) + "/Tarvik.Fnt", std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), 4100u);
  ASSERT_EQ(file[0] | (file[1] << 8), 8);
  ASSERT_EQ(file[2] | (file[3] << 8), 16);
  dospc::Settings s;
  s.drive_c = dir_.string();
  s.data_dir = SUITE_DATA_DIR;
  Boot(s);
  g2a::Offscreen = {};
  g2a::Set640x480();
  T::CLS(7);
  T::LoadFONT("Tarvik.Fnt");
  EXPECT_FALSE(fs::exists(dir_ / "Tarvik.Fnt"));  // read where it is, not created here
  const std::vector<uint8_t> glyphs(file.begin() + 4, file.end());
  const std::string text = "\xF9 A\xDB";
  T::PRINT(0, 0, text, 15, 0);
  const auto want = libtest::ModelText(0, 0, text, glyphs, 8, 16, 640, 480);
  EXPECT_EQ(Drawn(15), want.fg);
  EXPECT_GT(want.fg.size(), 16u + 2u);  // the bullet and A are not blank, DBh is a full block
  EXPECT_TRUE(std::all_of(glyphs.begin() + 0xDB * 16, glyphs.begin() + 0xDC * 16, [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(G2aText, XmsServices) {
  EXPECT_EQ(g2a::IsXMSInstalled(), -1);
  const int32_t free_before = g2a::FreeXMSmemory();
  EXPECT_EQ(free_before, 4096 * 1024);
  const uint16_t h = g2a::AllocateXMS(65536 + 1023);  // 64 KB: whole kilobytes only
  ASSERT_NE(h, 0);
  EXPECT_EQ(m().xms.block_size(h), 65536u);
  EXPECT_EQ(g2a::FreeXMSmemory(), free_before - 65536);
  m().memory.write16(0x30000, 0xBEEF);
  g2a::MoveToXMS(h, 0x3000, 0, 2, 100);
  EXPECT_EQ(m().xms.block_data(h)[100], 0xEF);
  g2a::MoveFromXMS(h, 0x3000, 0x10, 2, 100);
  EXPECT_EQ(m().memory.read16(0x30010), 0xBEEF);
  g2a::DeallocateXMS(h);
  EXPECT_EQ(g2a::FreeXMSmemory(), free_before);
}

TEST_F(G2aText, NoXmsDriver) {
  dospc::Settings s;
  s.xms_kb = 0;
  s.drive_c = dir_.string();  // the empty font file it creates stays in the test's folder
  Boot(s);
  g2a::Offscreen = {};
  g2a::Set640x480();
  T::CLS(7);
  EXPECT_EQ(g2a::IsXMSInstalled(), 0);
  EXPECT_EQ(g2a::FreeXMSmemory(), 0);
  EXPECT_EQ(g2a::AllocateXMS(1024), 0);
  const uint32_t ivt = m().memory.read32(0);
  T::LoadFONT("Tarvik.Fnt");  // nothing to keep it in: the image reads as zeros
  EXPECT_EQ(m().memory.read32(0), ivt);
  T::PRINT(0, 0, "AB", 15, 0);
  EXPECT_EQ(Drawn(7).size(), size_t(640 * 480));
}

TEST_F(G2aText, GetPutAndMask) {
  for (int x = 0; x < 8; ++x) T::PSET(int16_t(10 + x), 10, int16_t(x));
  std::vector<uint8_t> a(4 + 8);
  T::GET(17, 10, 10, 10, a);
  EXPECT_EQ(a, (std::vector<uint8_t>{7, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}));
  g2a::SetMaskColor(0);
  T::PUT(-2, 0, a);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(vram()[x], x + 2);
  EXPECT_EQ(vram()[6], 7);
  g2a::SetMaskColor(-1);
  T::PUT(0, 1, a);
  EXPECT_EQ(vram()[640], 0);
}

TEST_F(G2aText, EmsBufferOfHundredByFifty) {
  uint16_t h = 0;
  ASSERT_EQ(m().ems.AllocatePages(1, h), dospc::Ems::kOk);
  g2a::DefineEMSbufferSize(h, 100, 50, 3);  // width and height
  EXPECT_EQ(g2a::Screen.DrawSegment, 0xA000);  // not selected yet
  // The tables are words of the XMS block: width - 1 and height - 1 of the handle, the
  // handle of the page.
  const uint8_t* block = m().xms.block_data(g2a::Offscreen.XMSHandle);
  EXPECT_EQ(block[0x1004 + 2 * h], 99);
  EXPECT_EQ(block[0x1204 + 2 * h], 49);
  EXPECT_EQ(block[0x1404 + 2 * 3], h);
  g2a::SetEMSpage(3);
  EXPECT_EQ(g2a::Screen.ScreenWidth, 100);
  EXPECT_EQ(g2a::Screen.ScreenHeight, 50);
  T::CLS(4);
  T::PSET(99, 49, 9);
  T::PSET(100, 0, 8);  // outside the buffer
  T::PRINT(0, 0, "A", 15, -1);
  const uint8_t* page = m().ems.page_data(h, 0);
  EXPECT_EQ(page[49 * 100 + 99], 9);
  EXPECT_EQ(page[100], 4);  // (0, 1), not (100, 0)
  EXPECT_EQ(std::count(page, page + 5000, 8), 0);
  // Back on the screen, put the buffer's window (90, 40)-(99, 49) at (0, 0).
  g2a::Setpage(0);
  EXPECT_EQ(g2a::Screen.ScreenWidth, 640);
  g2a::SetMaskColor(-1);
  T::EMSPutx(0, 0, h, 99, 49, 90, 40);
  EXPECT_EQ(vram()[9 * 640 + 9], 9);
  EXPECT_EQ(vram()[0], 4);
  EXPECT_EQ(vram()[10], 7);
  // EMSGet records the grabbed size; EMSput draws it back.
  T::EMSGet(0, 0, 19, 9, h);
  T::CLS(0);
  T::EMSput(100, 100, h);
  EXPECT_EQ(vram()[109 * 640 + 109], 9);
  EXPECT_EQ(vram()[100 * 640 + 119], 7);
  EXPECT_EQ(vram()[100 * 640 + 120], 0);
  EXPECT_EQ(vram()[110 * 640 + 100], 0);
}

}  // namespace

namespace {

// With a version 3.2 manager there is no window outside the page frame: the copies use
// physical page 0, which the drawing target's blocks also use, so a copy from one EMS
// buffer into another (the drawing target) must still give the source's pixels.
TEST_F(G2aText, EmsCopyBetweenBuffersThroughPageZero) {
  dospc::Settings s;
  s.ems_version_bcd = 0x32;
  Boot(s);
  g2a::Offscreen = {};
  g2a::Set640x480();
  EXPECT_EQ(g2a::Screen.EmsWindowSegment, 0xE000);
  EXPECT_EQ(g2a::Screen.EmsWindowPage, 0);
  uint16_t src = 0, dst = 0;
  ASSERT_EQ(m().ems.AllocatePages(3, src), dospc::Ems::kOk);
  ASSERT_EQ(m().ems.AllocatePages(3, dst), dospc::Ems::kOk);
  // 200 x 200: rows cross the 16 KB pages.
  for (uint32_t i = 0; i < 40000; ++i) m().ems.page_data(src, uint16_t(i / 16384))[i % 16384] = uint8_t(i % 251);
  g2a::DefineEMSbufferSize(src, 200, 200, 1);
  g2a::DefineEMSbufferSize(dst, 200, 200, 2);
  g2a::SetEMSpage(2);
  g2a::SetMaskColor(-1);
  T::EMSput(0, 0, src);
  for (uint32_t i = 0; i < 40000; i += 97) {
    ASSERT_EQ(m().ems.page_data(dst, uint16_t(i / 16384))[i % 16384], uint8_t(i % 251)) << i;
  }
  // Drawing into the target afterwards maps its own block again.
  T::PSET(199, 199, 255);
  EXPECT_EQ(m().ems.page_data(dst, 2)[39999 - 32768], 255);
  EXPECT_EQ(m().ems.page_data(src, 2)[39999 - 32768], uint8_t(39999 % 251));
  // And back: the target's last rows into the source buffer's first rows.
  T::EMSGetx(0, 0, src, 0, 120, 199, 199);
  for (uint32_t i = 0; i < 80 * 200; i += 13) {
    const uint32_t from = 120 * 200 + i;
    const uint8_t want = from == 39999 ? 255 : uint8_t(from % 251);
    ASSERT_EQ(m().ems.page_data(src, uint16_t(i / 16384))[i % 16384], want) << i;
  }
  EXPECT_EQ(m().ems.page_data(src, 0)[79 * 200 + 199], 255);
}

}  // namespace
