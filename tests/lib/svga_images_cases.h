// Image import and snapshot cases shared by the two SVGA forms that have them. Each test
// binary instantiates them with its form's traits (Form below):
//   kG1; Reset(); Set640x480(); Set800x600(); CLS(c); SetMaskColor(c); MaskColor();
//   PRINT(x, y, text, c, b); LoadGIF, LoadBMP, LoadPCX, snapshot;
//   BytesPerLine(); NotGifMessage(signature); NotEightBitMessage.
// Files are made byte by byte in a fresh directory that is drive C:.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/svga_fixture.h"
#include "lib/svga_image_files.h"

namespace svgaimagestest {

namespace fs = std::filesystem;
using svgafiles::Bytes;
using svgafiles::Rgb8;

template <class Form>
class SvgaImages : public libtest::MachineTest {
 protected:
  void SetUp() override {
    Form::Reset();
    dir_ = fs::temp_directory_path() / ("svga_images_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_.drive_c = dir_.string();
    settings_.data_dir = (dir_ / "no-data").string();
    Boot(settings_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteFile(const std::string& name, const Bytes& b) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
  }
  Bytes ReadFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  uint8_t At(int x, int y) { return vram()[uint32_t(y) * uint32_t(Form::BytesPerLine()) + uint32_t(x)]; }
  std::array<uint8_t, 3> Dac(int i) {
    m().out(0x3C7, uint8_t(i));
    std::array<uint8_t, 3> v{};
    for (auto& c : v) c = m().in(0x3C9);
    return v;
  }
  void SetDac(int i, uint8_t r, uint8_t g, uint8_t b) {
    m().out(0x3C8, uint8_t(i));
    m().out(0x3C9, r), m().out(0x3C9, g), m().out(0x3C9, b);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::istringstream in(TextScreen());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // A palette whose entries all differ: entry i = (i, 255 - i, i * 7).
  static std::vector<Rgb8> Ramp(int n) {
    std::vector<Rgb8> p;
    for (int i = 0; i < n; ++i) p.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    return p;
  }
  static uint8_t Pat(int x, int y) { return uint8_t(1 + (x * 3 + y * 17) % 200); }

  fs::path dir_;
  dospc::Settings settings_;
};

TYPED_TEST_SUITE_P(SvgaImages);

// XRes x YRes of an 800x600 page: the background fills exactly that area, and the image,
// at its own position, is cut at column XRes and row YRes.
TYPED_TEST_P(SvgaImages, GifFillsAndLimitsToTheGivenArea) {
  using F = TypeParam;
  F::Set800x600();
  F::CLS(9);
  svgafiles::GifSpec s;
  s.left = 600, s.top = 470, s.width = 100, s.height = 20;
  s.global = this->Ramp(256);
  s.background = 5;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) pixels.push_back(this->Pat(x, y));
  this->WriteFile("PIC.GIF", svgafiles::MakeGif(s, pixels));
  F::LoadGIF("PIC", 640, 480);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint8_t want = x < 640 && y < 480 ? 5 : 9;
      if (x >= 600 && x < 640 && y >= 470 && y < 480) want = this->Pat(x - 600, y - 470);
      ASSERT_EQ(this->At(x, y), want) << x << "," << y;
    }
  // The global table from entry 0, each intensity \ 4.
  EXPECT_EQ(this->Dac(0), (std::array<uint8_t, 3>{0, 63, 0}));
  EXPECT_EQ(this->Dac(200), (std::array<uint8_t, 3>{50, 13, uint8_t((200 * 7 % 256) / 4)}));

  // Interlaced, 16 rows from row 2 with YRes 10: the passes go on past the limit, so
  // every row above it is drawn (row r in colour 30 + r), none from row 10 on.
  svgafiles::GifSpec i;
  i.top = 2, i.width = 4, i.height = 16, i.interlaced = true, i.background = 1;
  std::vector<uint8_t> passes;
  for (int r : {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}) passes.insert(passes.end(), 4, uint8_t(30 + r));
  this->WriteFile("I.GIF", svgafiles::MakeGif(i, passes));
  F::CLS(9);
  F::LoadGIF("I", 6, 10);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 7; ++x) {
      const uint8_t want = x >= 6 || y >= 10 ? 9 : x < 4 && y >= 2 ? 30 + (y - 2) : 1;
      EXPECT_EQ(this->At(x, y), want) << x << "," << y;
    }
}

// ".GIF" is added unless the name's last four characters, in upper case, are ".GIF".
TYPED_TEST_P(SvgaImages, GifDefaultExtension) {
  using F = TypeParam;
  const struct {
    const char* file;
    uint8_t background;
  } files[] = {{"LOGO.GIF", 1}, {"LOGO.PIC", 2}, {"LOGO.PIC.GIF", 3}, {"LOGO.GIF.GIF", 4}};
  for (const auto& f : files) {
    svgafiles::GifSpec s;
    s.background = f.background;
    this->WriteFile(f.file, svgafiles::MakeGif(s, {f.background}));
  }
  const struct {
    const char* name;
    uint8_t background;
  } cases[] = {{"LOGO.gif", 1}, {"LOGO", 1}, {"LOGO.PIC", 3}, {"logo.Gif", 1}};
  F::Set640x480();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    F::CLS(0);
    F::LoadGIF(c.name, 20, 10);
    EXPECT_EQ(this->At(19, 9), c.background);
    EXPECT_EQ(this->At(20, 9), 0);
  }
}

// Extensions before the image are skipped sub-block by sub-block, and every byte comes
// from the loader's own file while another file is open and part read.
TYPED_TEST_P(SvgaImages, GifAfterCommentWithAnotherFileOpen) {
  using F = TypeParam;
  svgafiles::GifSpec s;
  s.width = 30, s.height = 12;
  s.global = this->Ramp(256);
  Bytes comment(300);
  for (size_t i = 0; i < comment.size(); ++i) comment[i] = uint8_t('a' + i % 26);
  s.before_image = {svgafiles::Extension(0xFE, comment), svgafiles::Extension(0xF9, {1, 2, 3, 4})};
  s.block_size = 7;  // codes run across many sub-block boundaries
  std::vector<uint8_t> pixels;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) pixels.push_back(this->Pat(x, y));
  this->WriteFile("C.GIF", svgafiles::MakeGif(s, pixels));
  this->WriteFile("OTHER.DAT", Bytes(1000, 0x77));
  uint16_t other = 0, done = 0;
  ASSERT_EQ(this->m().dos.Open("OTHER.DAT", dospc::OpenAccess::Read, other), 0);
  uint8_t buf[10];
  ASSERT_EQ(this->m().dos.Read(other, buf, 10, done), 0);
  F::Set640x480();
  F::CLS(0);
  F::LoadGIF("C.GIF", 640, 480);
  for (int y = 0; y < s.height + 1; ++y)
    for (int x = 0; x < s.width + 1; ++x)
      ASSERT_EQ(this->At(x, y), x < s.width && y < s.height ? this->Pat(x, y) : 0) << x << "," << y;
  // The other file is where it was, and the loader's handle is closed again.
  uint32_t pos = 0;
  EXPECT_EQ(this->m().dos.Seek(other, dospc::SeekFrom::Current, 0, pos), 0);
  EXPECT_EQ(pos, 10u);
  this->m().dos.Close(other);
  for (int i = 0; i < 30; ++i) F::LoadGIF("C.GIF", 640, 480);  // would run out of handles
  EXPECT_EQ(this->At(1, 1), this->Pat(1, 1));
}

// Without a mode LoadGIF still loads the palette; the other loaders do nothing.
TYPED_TEST_P(SvgaImages, WithoutAModeOnlyTheGifPaletteLoads) {
  using F = TypeParam;
  svgafiles::GifSpec s;
  s.global = {{200, 100, 40}, {0, 0, 0}};
  this->WriteFile("A.GIF", svgafiles::MakeGif(s, {1}));
  this->WriteFile("A.BMP", svgafiles::MakeBmp(4, 4, [](int, int) { return 1; }, {{0, 0, 0}, {255, 255, 255}}));
  this->WriteFile("A.PCX", svgafiles::MakePcx(4, 1, 4, {0xC4, 1}, {{0, 0, 0}, {255, 255, 255}}));
  F::LoadGIF("A", 640, 480);
  EXPECT_EQ(this->Dac(0), (std::array<uint8_t, 3>{50, 25, 10}));
  const auto before = this->Dac(1);
  F::LoadBMP("A", 0, 0);
  F::LoadPCX("A", 0, 0);
  F::snapshot("SNAP");
  EXPECT_EQ(this->Dac(1), before);
  EXPECT_FALSE(fs::exists(this->dir_ / "SNAP.bmp"));
}

// Rows bottom-up, each drawn from Xpos for exactly width pixels (never the fill bytes),
// clipped to the screen on every side.
TYPED_TEST_P(SvgaImages, BmpRowsClippedToTheScreen) {
  using F = TypeParam;
  const struct {
    int w, h, x0, y0;
  } cases[] = {{100, 50, -20, -10}, {102, 7, 5, 3}, {37, 30, 780, 590}, {3, 2, 0, 0}};
  F::Set800x600();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.x0 << "," << c.y0);
    F::CLS(0);
    this->WriteFile("IMG.BMP", svgafiles::MakeBmp(c.w, c.h, [](int x, int y) { return SvgaImages<F>::Pat(x, y); }, this->Ramp(256)));
    F::LoadBMP("IMG", c.x0, c.y0);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const int ix = x - c.x0, iy = y - c.y0;
        const bool in = ix >= 0 && ix < c.w && iy >= 0 && iy < c.h;
        ASSERT_EQ(this->At(x, y), in ? this->Pat(ix, iy) : 0) << x << "," << y;
      }
  }
  // All 256 entries, each rounded(value / 4.05): 255 gives 63, 128 gives 32.
  this->WriteFile("PAL.BMP", svgafiles::MakeBmp(1, 1, [](int, int) { return 0; }, {{255, 128, 2}, {5, 6, 7}}));
  F::LoadBMP("PAL.BMP  ", 0, 0);  // trailing blanks go, the extension stays
  EXPECT_EQ(this->Dac(0), (std::array<uint8_t, 3>{63, 32, 0}));
  EXPECT_EQ(this->Dac(1), (std::array<uint8_t, 3>{1, 1, 2}));
  // An empty name does nothing.
  F::CLS(4);
  F::LoadBMP("   ", 0, 0);
  EXPECT_EQ(this->At(0, 0), 4);
}

// Runs of n pixels drawn as lines at (Xpos + x, Ypos + row); the palette from entry 1.
TYPED_TEST_P(SvgaImages, PcxRunsAndPalette) {
  using F = TypeParam;
  F::Set640x480();
  F::CLS(0);
  this->SetDac(0, 1, 2, 3);
  // Row 0: 5 x colour 7, then 3, 200 (a single byte below C0h), then C1h C5h (colour C5h once).
  // Row 1: 8 x colour 9.
  const Bytes data = {0xC5, 0x07, 0x03, 0x50, 0xC1, 0xC5, 0xC8, 0x09};
  std::vector<Rgb8> pal = this->Ramp(256);
  pal[0] = {255, 255, 255};
  this->WriteFile("R.PCX", svgafiles::MakePcx(8, 2, 8, data, pal));
  F::LoadPCX("R", 100, 50);
  const uint8_t row0[] = {0, 7, 7, 7, 7, 7, 3, 0x50, 0xC5, 0};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(this->At(99 + x, 50), row0[x]) << x;
    EXPECT_EQ(this->At(99 + x, 51), x >= 1 && x <= 8 ? 9 : 0) << x;
  }
  EXPECT_EQ(this->At(100, 52), 0);
  EXPECT_EQ(this->Dac(0), (std::array<uint8_t, 3>{1, 2, 3}));  // entry 0 untouched
  // int(value / 4.05): 255 gives 62.
  EXPECT_EQ(this->Dac(1), (std::array<uint8_t, 3>{0, 62, 1}));
  EXPECT_EQ(this->Dac(255), (std::array<uint8_t, 3>{62, 0, uint8_t((255 * 7 % 256) * 20 / 81)}));
  // A missing or empty file draws nothing.
  this->WriteFile("EMPTY.PCX", {});
  F::CLS(6);
  F::LoadPCX("EMPTY", 0, 0);
  F::LoadPCX("NOSUCH", 0, 0);
  EXPECT_EQ(this->At(0, 0), 6);
}

// The drawing page as an 8-bit BMP: header, palette from the DAC (x 4.05, rounded), rows
// bottom-up; an older, longer file of the name is replaced whole.
TYPED_TEST_P(SvgaImages, SnapshotOfAnEightHundredBySixHundredPage) {
  using F = TypeParam;
  F::Set800x600();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) this->vram()[uint32_t(y) * 800 + uint32_t(x)] = uint8_t(x + y * 3);
  this->SetDac(1, 63, 32, 0);
  this->SetDac(2, 1, 31, 62);
  this->WriteFile("SHOT.bmp", Bytes(1'000'000, 0xAA));
  F::snapshot("SHOT  ");
  const Bytes f = this->ReadFile("SHOT.bmp");
  ASSERT_EQ(f.size(), 800u * 600 + 1078);
  auto le32 = [&](size_t at) { return uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24); };
  auto le16 = [&](size_t at) { return unsigned(f[at] | f[at + 1] << 8); };
  EXPECT_EQ(le16(0), 0x4D42u);
  EXPECT_EQ(le32(2), 800u * 600 + 1078);
  EXPECT_EQ(le32(6), 0u);
  EXPECT_EQ(le32(10), 1078u);
  EXPECT_EQ(le32(14), 40u);
  EXPECT_EQ(le32(18), 800u);
  EXPECT_EQ(le32(22), 600u);
  EXPECT_EQ(le16(26), 1u);
  EXPECT_EQ(le16(28), 8u);
  for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(le32(at), 0u) << at;
  // Entries as blue, green, red, 0: 63 -> 255, 32 -> 130, 31 -> 126, 62 -> 251, 1 -> 4.
  EXPECT_EQ(Bytes(f.begin() + 54 + 4, f.begin() + 54 + 12), (Bytes{0, 130, 255, 0, 251, 126, 4, 0}));
  // The first row in the file is screen row 599, the last is row 0.
  for (int x = 0; x < 800; ++x) {
    ASSERT_EQ(f[1078 + size_t(x)], uint8_t(x + 599 * 3)) << x;
    ASSERT_EQ(f[1078 + 599 * 800 + size_t(x)], uint8_t(x)) << x;
  }
  // Loaded back, the file gives the same page and, within the 6-bit rounding, the DAC.
  F::CLS(0);
  F::LoadBMP("SHOT.bmp", 0, 0);
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 3) ASSERT_EQ(this->At(x, y), uint8_t(x + y * 3)) << x << "," << y;
  EXPECT_EQ(this->Dac(1), (std::array<uint8_t, 3>{63, 32, 0}));
  EXPECT_EQ(this->Dac(2), (std::array<uint8_t, 3>{1, 31, 62}));
  // Default extension and the empty name.
  F::snapshot("NEW");
  EXPECT_EQ(fs::file_size(this->dir_ / "NEW.bmp"), 800u * 600 + 1078);
  F::snapshot("   ");
  EXPECT_EQ(std::distance(fs::directory_iterator(this->dir_), fs::directory_iterator()), 2);
}

// Each message is drawn at (0, 0) in colour 15 on 0, a key is awaited, the screen goes
// back to text mode and the program ends with status 1.
TYPED_TEST_P(SvgaImages, FailuresShowTheMessageWaitAndEnd) {
  using F = TypeParam;
  auto gif = [](auto change) {
    svgafiles::GifSpec s;
    change(s);
    return svgafiles::MakeGif(s, {1});
  };
  auto bmp = [](uint16_t bits, uint32_t compression) {
    return svgafiles::MakeBmp(8, 2, [](int, int) { return 1; }, {}, bits, compression);
  };
  Bytes not_bm = bmp(8, 0);
  not_bm[1] = 'A';
  Bytes bmp24 = bmp(8, 0);
  bmp24[28] = 24;
  const struct Case {
    const char* what;
    const char* file;
    Bytes bytes;
    void (*load)(const char*);
    std::string message;
  } cases[] = {
      {"GIF89a", "X.GIF", gif([](auto& s) { s.signature = "GIF89a"; }), [](const char* n) { F::LoadGIF(n, 640, 480); },
       F::NotGifMessage("GIF89a")},
      {"aspect ratio", "X.GIF", gif([](auto& s) { s.aspect = 49; }), [](const char* n) { F::LoadGIF(n, 640, 480); },
       "Bad screen descriptor."},
      {"block byte", "X.GIF", gif([](auto& s) { s.before_image = {{0x3B}}; }),
       [](const char* n) { F::LoadGIF(n, 640, 480); }, "Unknown extension type."},
      {"local table", "X.GIF", gif([](auto& s) { s.local_table = true; }),
       [](const char* n) { F::LoadGIF(n, 640, 480); }, "Can't handle local colormaps."},
      {"not BM", "X.BMP", not_bm, [](const char* n) { F::LoadBMP(n, 0, 0); }, "Unknown type."},
      {"RLE BMP", "X.BMP", bmp(8, 1), [](const char* n) { F::LoadBMP(n, 0, 0); }, "Unknown type."},
      {"24-bit BMP", "X.BMP", bmp24, [](const char* n) { F::LoadBMP(n, 0, 0); }, F::NotEightBitMessage},
      {"PCX maker", "X.PCX", svgafiles::MakePcx(4, 1, 4, {1, 1, 1, 1}, {}, 5),
       [](const char* n) { F::LoadPCX(n, 0, 0); }, "Unknown type."},
      {"4-bit PCX", "X.PCX", svgafiles::MakePcx(4, 1, 4, {1, 1, 1, 1}, {}, 10, 4),
       [](const char* n) { F::LoadPCX(n, 0, 0); }, "Not an 8 bit image."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No key: the loader waits for one (the machine gives up waiting with status 3),
    // with the message on the page.
    this->Boot(this->settings_);
    F::Reset();
    this->WriteFile(c.file, c.bytes);
    F::Set640x480();
    F::CLS(3);
    ASSERT_EQ(this->ExitStatus([&] { c.load(c.file); }), 3);
    std::vector<uint8_t> shown(this->vram(), this->vram() + 640 * 20);
    F::CLS(3);
    F::PRINT(0, 0, c.message, 15, 0);
    std::vector<uint8_t> want(this->vram(), this->vram() + 640 * 20);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(this->At(0, 0), 0);  // the background colour of the text
    // With a key: it is read, text mode, the message on the text screen, status 1.
    this->Boot(this->settings_);
    F::Reset();
    F::Set640x480();
    this->TypeKey();
    EXPECT_EQ(this->ExitStatus([&] { c.load(c.file); }), 1);
    EXPECT_FALSE(this->KeyWaiting());
    EXPECT_EQ(this->m().vga.display().kind, dospc::DisplayMode::Kind::Text);
    auto lines = this->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.message);
  }
}

// An image larger than the screen: G1 decodes image columns and rows only below the
// screen's size; G2a hands every pixel to the primitives, which clip.
TYPED_TEST_P(SvgaImages, PcxLargerThanTheScreen) {
  using F = TypeParam;
  const int w = 900, h = 700, x0 = -150, y0 = -100;
  Bytes data;
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < w; ++x) row.push_back(this->Pat(x / 5, y));
    Bytes rle = svgafiles::PcxRle(row);
    data.insert(data.end(), rle.begin(), rle.end());
  }
  this->WriteFile("BIG.PCX", svgafiles::MakePcx(w, h, w, data, this->Ramp(256)));
  F::Set800x600();
  F::CLS(0);
  F::LoadPCX("BIG", x0, y0);
  const int last_x = F::kG1 ? 800 + x0 : x0 + w, last_y = F::kG1 ? 600 + y0 : std::min(600, y0 + h);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      ASSERT_EQ(this->At(x, y), x < last_x && y < last_y ? this->Pat((x - x0) / 5, y - y0) : 0) << x << "," << y;
}

// G1 copies every pixel, the mask colour off for the load; G2a's row copy leaves out the
// pixels of the mask colour. Both keep the mask colour as it was.
TYPED_TEST_P(SvgaImages, BmpAndTheMaskColour) {
  using F = TypeParam;
  F::Set640x480();
  F::CLS(3);
  F::SetMaskColor(7);
  auto pixel = [](int x, int y) { return uint8_t((x + y) % 3 == 0 ? 7 : 20 + x); };
  this->WriteFile("M.BMP", svgafiles::MakeBmp(10, 4, pixel));
  F::LoadBMP("M", 2, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint8_t p = pixel(x, y);
      EXPECT_EQ(this->At(2 + x, 1 + y), p == 7 && !F::kG1 ? 3 : p) << x << "," << y;
    }
  EXPECT_EQ(F::MaskColor(), 7);
}

// Positions and sizes past the 16-bit range never wrap onto the screen, and a BMP cut
// short shows only the bytes it has.
TYPED_TEST_P(SvgaImages, FarPositionsAndCutFiles) {
  using F = TypeParam;
  F::Set640x480();
  // A 40000-pixel PCX row at Xpos 30000 lies wholly right of the screen.
  Bytes runs;
  for (int i = 0; i < 40000 / 50; ++i) runs.insert(runs.end(), {0xC0 + 50, 9});
  this->WriteFile("W.PCX", svgafiles::MakePcx(40000, 1, 40000, runs, {}));
  F::CLS(0);
  F::LoadPCX("W", 30000, 0);
  EXPECT_EQ(this->At(0, 0), 0);
  EXPECT_EQ(this->At(639, 0), 0);
  // A 40100-pixel BMP row at Xpos -40000 shows its last 100 pixels at 0..99.
  this->WriteFile("W.BMP", svgafiles::MakeBmp(40100, 1, [](int x, int) { return uint8_t(x >= 40000 ? 1 + x % 7 : 2); }));
  F::CLS(0);
  F::LoadBMP("W", -40000, 5);
  for (int x = 0; x < 101; ++x) ASSERT_EQ(this->At(x, 5), x < 100 ? 1 + (40000 + x) % 7 : 0) << x;
  // An area of 40000 x 40000 is filled on the whole screen.
  svgafiles::GifSpec g;
  g.background = 4;
  this->WriteFile("A.GIF", svgafiles::MakeGif(g, {1}));
  F::CLS(0);
  F::LoadGIF("A", 40000, 40000);
  EXPECT_EQ(this->At(639, 479), 4);
  EXPECT_EQ(this->At(0, 0), 1);
  // A BMP whose last row and a half are missing: the rows in the file are drawn, the part
  // of the row cut short only as far as it goes, the missing row not at all.
  Bytes cut = svgafiles::MakeBmp(8, 4, [](int, int y) { return uint8_t(10 + y); });
  cut.resize(cut.size() - 8 - 4);
  this->WriteFile("CUT.BMP", cut);
  F::CLS(0);
  F::LoadBMP("CUT", 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(this->At(x, y), y >= 2 || (y == 1 && x < 4) ? 10 + y : 0) << x << "," << y;
  // A header height of 2,147,483,647 over two rows of 20 pixels (1,118 bytes): image rows
  // 2,147,483,645 and 2,147,483,646 are the two in the file, drawn at y 11 and 12; the load
  // reads no rows past them.
  Bytes tall = svgafiles::MakeBmp(20, 2, [](int x, int y) { return uint8_t(1 + x + 20 * y); });
  for (int i = 0; i < 4; ++i) tall[22 + size_t(i)] = uint8_t(uint32_t(INT32_MAX) >> (8 * i));
  this->WriteFile("TALL.BMP", tall);
  F::CLS(0);
  F::LoadBMP("TALL", 30, 12 - (INT32_MAX - 1));
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool in = x >= 30 && x < 50 && (y == 11 || y == 12);
      ASSERT_EQ(this->At(x, y), in ? 1 + (x - 30) + 20 * (y - 11) : 0) << x << "," << y;
    }
}

REGISTER_TYPED_TEST_SUITE_P(SvgaImages, GifFillsAndLimitsToTheGivenArea, GifDefaultExtension,
                            GifAfterCommentWithAnotherFileOpen, WithoutAModeOnlyTheGifPaletteLoads,
                            BmpRowsClippedToTheScreen, PcxRunsAndPalette,
                            SnapshotOfAnEightHundredBySixHundredPage, FailuresShowTheMessageWaitAndEnd,
                            PcxLargerThanTheScreen, BmpAndTheMaskColour, FarPositionsAndCutFiles);

}  // namespace svgaimagestest
