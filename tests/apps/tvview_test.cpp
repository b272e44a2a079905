// tvview end to end: the real program, headless, on files made byte by byte and on files
// written by ImageMagick, checked through its `shot` screens and its snapshot files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "lib/svga_image_files.h"
#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
using svgafiles::Bytes;
using svgafiles::Rgb8;

const std::string kTvview = std::string(SUITE_BIN_DIR) + "/tvview";
const std::string kUsage = "Usage: tvview [--mode13] [--snapshot OUT.BMP] FILE";
// Shows the image, saves the screen, then the key that ends the program.
const std::string kShotThenKey = "wait 500ms\nshot shown.png\nkey SPACE\nwait 500ms\n";

void Write(const fs::path& p, const Bytes& b) { write_file(p, std::string(b.begin(), b.end())); }

std::vector<Rgb8> Ramp() {
  std::vector<Rgb8> p;
  for (int i = 0; i < 256; ++i) p.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  return p;
}
uint8_t Pat(int x, int y) { return uint8_t(1 + (x * 3 + y * 17) % 200); }

// An 8-bit BMP file as written by snapshot (or anyone): size, palette, indexes top-down.
struct Bmp8 {
  int width = 0, height = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> indexes;
  uint32_t rgb(int x, int y) const { return palette[indexes[size_t(y) * width + x]]; }
};
bool ReadBmp8(const fs::path& p, Bmp8& out) {
  const std::string f = read_file(p);
  if (f.size() < 1078 || f[0] != 'B' || f[1] != 'M') return false;
  auto le32 = [&](size_t at) {
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
           uint32_t(uint8_t(f[at + 3])) << 24;
  };
  out.width = int(le32(18));
  out.height = int(le32(22));
  const size_t offset = le32(10), row = size_t(out.width + 3) & ~size_t(3);
  if (f.size() < offset + row * size_t(out.height)) return false;
  for (int i = 0; i < 256; ++i) {
    const size_t at = 54 + 4 * size_t(i);
    out.palette.push_back(uint32_t(uint8_t(f[at + 2])) << 16 | uint32_t(uint8_t(f[at + 1])) << 8 | uint8_t(f[at]));
  }
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.indexes.push_back(uint8_t(f[offset + size_t(out.height - 1 - y) * row + size_t(x)]));
  return true;
}

class Tvview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTvview)) << kTvview;
    dir_ = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  RunResult Run(const std::vector<std::string>& args, const std::string& script = kShotThenKey) {
    return run_headless(kTvview, dir_, script, args);
  }
  fs::path dir_;
};

// The screen is the smallest of 640x480, 800x600 and 1024x768 that holds the image, the
// image drawn from (0, 0) with its palette.
TEST_F(Tvview, ScreenSizeComesFromTheHeader) {
  auto bmp = [](int w, int h) { return svgafiles::MakeBmp(w, h, Pat, Ramp()); };
  auto pcx = [](int w, int h) {
    Bytes data;
    for (int y = 0; y < h; ++y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < w; ++x) row.push_back(Pat(x, y));
      Bytes rle = svgafiles::PcxRle(row);
      data.insert(data.end(), rle.begin(), rle.end());
    }
    return svgafiles::MakePcx(w, h, w, data, Ramp());
  };
  auto gif = [](int w, int h, int left, int top) {
    svgafiles::GifSpec s;
    s.screen_width = w, s.screen_height = h;
    s.left = left, s.top = top, s.width = w - left, s.height = h - top;
    s.global = Ramp();
    std::vector<uint8_t> pixels;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) pixels.push_back(Pat(left + x, top + y));
    return svgafiles::MakeGif(s, pixels);
  };
  // A GIF frame that reaches past its logical screen decides the size too.
  Bytes wide_frame = gif(700, 300, 600, 0);
  wide_frame[6] = 100, wide_frame[7] = 0;
  const struct {
    const char* file;
    Bytes bytes;
    int w, h, screen_w, screen_h, left, top;
  } cases[] = {
      {"SMALL.GIF", gif(300, 200, 0, 0), 300, 200, 640, 480, 0, 0},
      {"EXACT.BMP", bmp(640, 480), 640, 480, 640, 480, 0, 0},
      {"MID.BMP", bmp(641, 300), 641, 300, 800, 600, 0, 0},
      {"TALL.PCX", pcx(200, 590), 200, 590, 800, 600, 0, 0},
      {"BIG.PCX", pcx(900, 610), 900, 610, 1024, 768, 0, 0},
      {"FRAME.GIF", wide_frame, 700, 300, 800, 600, 600, 0},
      {"HUGE.BMP", bmp(1100, 20), 1100, 20, 1024, 768, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(dir_ / c.file, c.bytes);
    RunResult r = Run({c.file});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    PngFile png;
    ASSERT_TRUE(read_png((dir_ / "shown.png").string(), png));
    EXPECT_EQ(png.width, c.screen_w);
    EXPECT_EQ(png.height, c.screen_h);
    for (int y = c.top; y < std::min(c.h, c.screen_h); ++y)
      for (int x = c.left; x < std::min(c.w, c.screen_w); ++x) ASSERT_EQ(png.index(x, y), Pat(x, y)) << x << "," << y;
    // The palette of the file: entry 100 is (100, 155, 188) reduced to 6 bits.
    EXPECT_NE(png.palette[100], png.palette[101]);
    fs::remove(dir_ / "shown.png");
  }
}

// --mode13: the standard module's loaders on the 320x200 screen.
TEST_F(Tvview, ModeThirteen) {
  svgafiles::GifSpec s;
  s.width = 400, s.height = 150;
  s.global = Ramp();
  std::vector<uint8_t> pixels;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) pixels.push_back(Pat(x, y));
  Write(dir_ / "P.GIF", svgafiles::MakeGif(s, pixels));
  Write(dir_ / "P.BMP", svgafiles::MakeBmp(320, 200, Pat, Ramp()));
  for (const char* file : {"P.GIF", "P.BMP"}) {
    SCOPED_TRACE(file);
    RunResult r = Run({"--mode13", file});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    PngFile png;
    ASSERT_TRUE(read_png((dir_ / "shown.png").string(), png));
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    const int rows = file[2] == 'G' ? 150 : 200;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 320; ++x) ASSERT_EQ(png.index(x, y), Pat(x, y)) << x << "," << y;
  }
}

// --snapshot writes what is shown: the screen's size, its rows, the DAC as 8-bit values.
TEST_F(Tvview, SnapshotIsWhatIsShown) {
  Write(dir_ / "IN.BMP", svgafiles::MakeBmp(700, 500, Pat, Ramp()));
  Write(dir_ / "IN.PCX", svgafiles::MakePcx(4, 2, 4, {0xC4, 0x21, 0xC4, 0x22}, Ramp()));
  const struct {
    std::vector<std::string> args;
    int w, h;
  } cases[] = {{{"--snapshot", "OUT.BMP", "IN.BMP"}, 800, 600}, {{"--mode13", "--snapshot", "OUT.BMP", "IN.PCX"}, 320, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    RunResult r = Run(c.args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(fs::file_size(dir_ / "OUT.BMP"), uintmax_t(c.w) * c.h + 1078);
    PngFile png;
    Bmp8 bmp;
    ASSERT_TRUE(read_png((dir_ / "shown.png").string(), png));
    ASSERT_TRUE(ReadBmp8(dir_ / "OUT.BMP", bmp));
    ASSERT_EQ(bmp.width, c.w);
    ASSERT_EQ(bmp.height, c.h);
    ASSERT_EQ(png.width, c.w);
    EXPECT_EQ(bmp.indexes, png.indexes);
    // DAC (6 bits) x 4.05 rounded against the shot's DAC (6 bits, scaled its own way):
    // the same 6-bit value behind both.
    for (int i = 0; i < 256; ++i) {
      for (int shift : {16, 8, 0}) {
        const int from_bmp = int(bmp.palette[size_t(i)] >> shift & 255), from_png = int(png.palette[size_t(i)] >> shift & 255);
        ASSERT_EQ((from_bmp * 40 + 81) / 162, (from_png * 63 + 127) / 255) << i;
      }
    }
    fs::remove(dir_ / "OUT.BMP");
  }
  // The file is written before the key is awaited; without a key the viewer waits on.
  EXPECT_EQ(Run({"--snapshot", "OUT.BMP", "IN.BMP"}, "wait 100ms\n").status, 3);
  EXPECT_EQ(fs::file_size(dir_ / "OUT.BMP"), 800u * 600 + 1078);
}

// FILE and OUT.BMP are DOS names: a path below drive C: with either separator.
TEST_F(Tvview, DosPathsBelowTheCurrentDirectory) {
  fs::create_directories(dir_ / "PICS");
  Write(dir_ / "PICS" / "LOGO.BMP", svgafiles::MakeBmp(30, 20, Pat, Ramp()));
  for (const char* name : {"PICS\\LOGO.BMP", "pics/logo.bmp"}) {
    SCOPED_TRACE(name);
    RunResult r = Run({"--snapshot", "PICS\\OUT.BMP", name});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    PngFile png;
    ASSERT_TRUE(read_png((dir_ / "shown.png").string(), png));
    EXPECT_EQ(png.index(29, 19), Pat(29, 19));
    EXPECT_EQ(fs::file_size(dir_ / "PICS" / "OUT.BMP"), 640u * 480 + 1078);
  }
}

// Usage errors end with the usage line; files that are not images, are missing or are
// refused by a loader end with their message. (An unknown "--" option is refused before
// the machine starts: host_options_test.cpp.)
TEST_F(Tvview, ErrorsEndWithAMessage) {
  Write(dir_ / "TEXT.TXT", {'h', 'e', 'l', 'l', 'o'});
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, kUsage},
      {{"--snapshot"}, kUsage},
      {{"A.GIF", "B.GIF"}, kUsage},
      {{"--mode13"}, kUsage},
      {{"TEXT.TXT"}, "tvview: TEXT.TXT is not a GIF, PCX or BMP file"},
      {{"NOSUCH.GIF"}, "File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult r = Run(c.args, "wait 100ms\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// A FIFO named like a picture is refused at once in both modes (a short limit of its own
// ends the run if anything waits on it); a link out of drive C: is a missing path for
// reading and for the snapshot.
TEST_F(Tvview, HostileFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO.GIF").c_str(), 0644), 0);
  fs::path outside = dir_.string() + "-outside";
  fs::create_directories(outside);
  Write(outside / "SECRET.BMP", svgafiles::MakeBmp(30, 20, Pat, Ramp()));
  fs::create_directory_symlink(outside, dir_ / "LINK");
  Write(dir_ / "LOGO.BMP", svgafiles::MakeBmp(30, 20, Pat, Ramp()));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"FIFO.GIF"}, "Permission denied: FIFO.GIF"},
      {{"--mode13", "FIFO.GIF"}, "Permission denied: FIFO.GIF"},
      {{"LINK\\SECRET.BMP"}, "Path not found: LINK\\SECRET.BMP"},
      {{"--snapshot", "LINK\\X.BMP", "LOGO.BMP"}, "Path not found: LINK\\X.BMP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult r = run_headless(kTvview, dir_, "wait 100ms\nkey ENTER\n", c.args, {{"DOSPC_TIMEOUT", "10"}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_EQ(fs::file_size(outside / "SECRET.BMP"), fs::file_size(dir_ / "LOGO.BMP"));
  EXPECT_FALSE(fs::exists(outside / "X.BMP"));
  fs::remove_all(outside);
}

// A file a loader refuses: the message on the graphics screen at (0, 0) until a key,
// then on the text screen, status 1.
TEST_F(Tvview, LoaderMessagesWaitForAKey) {
  svgafiles::GifSpec s;
  s.signature = "GIF89a";
  Write(dir_ / "NEW.GIF", svgafiles::MakeGif(s, {1}));
  Bytes rle = svgafiles::MakeBmp(8, 8, Pat);
  rle[30] = 1;
  Write(dir_ / "RLE.BMP", rle);
  const std::pair<const char*, const char*> cases[] = {{"NEW.GIF", "Not a GIF87a file."}, {"RLE.BMP", "Unknown type."}};
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    RunResult r = Run({file});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    PngFile png;
    ASSERT_TRUE(read_png((dir_ / "shown.png").string(), png));
    EXPECT_EQ(png.width, 640);
    int white = 0, elsewhere = 0;
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        if (png.index(x, y) == 15) ++(y < 16 && x < 8 * int(std::string(message).size()) ? white : elsewhere);
    EXPECT_GT(white, 40);
    EXPECT_EQ(elsewhere, 0);
    // Without a key the program goes on waiting.
    EXPECT_EQ(Run({file}, "wait 100ms\n").status, 3);
  }
}

// --- Files written by ImageMagick ------------------------------------------------------

// ImageMagick's convert, or empty when it is not installed.
std::string Convert() {
  for (const char* c : {"convert", "magick"}) {
    const std::string probe = std::string(c) + " -version 2>/dev/null | grep -q ImageMagick";
    if (std::system(probe.c_str()) == 0) return c;
  }
  return {};
}

// The 6-bit DAC value each format makes of an 8-bit intensity, and what snapshot makes
// of that: the colour a pixel must have in the snapshot.
enum class Format { Gif, Pcx, Bmp };
uint32_t Shown(Format f, uint32_t rgb) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int v = int(rgb >> shift & 255);
    const int dac = f == Format::Gif ? v / 4 : f == Format::Pcx ? v * 20 / 81 : (v * 40 + 81) / 162;
    out |= uint32_t(std::min(255, (dac * 405 + 50) / 100)) << shift;
  }
  return out;
}

// Every pixel of a file ImageMagick wrote, shown by tvview and saved with --snapshot, has
// the colour ImageMagick reads in it, through the format's reduction to 6 bits.
TEST_F(Tvview, ImageMagickFilesShowPixelForPixel) {
  const std::string convert = Convert();
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const struct {
    const char* file;
    const char* output;  // convert's output options, coder and name
    Format format;
    int w, h, screen_w;
  } cases[] = {
      {"PLASMA.GIF", "gif87:PLASMA.GIF", Format::Gif, 301, 203, 640},
      // Uncompressed: the loaders read no RLE8 BMP; PCX data is always run-length.
      {"PLASMA.BMP", "-compress None BMP3:PLASMA.BMP", Format::Bmp, 701, 503, 800},
      {"PLASMA.PCX", "-compress RLE PLASMA.PCX", Format::Pcx, 645, 481, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string make = "cd '" + dir_.string() + "' && " + convert + " -seed 7 -size " + std::to_string(c.w) +
                             "x" + std::to_string(c.h) + " plasma:fractal -colors 200 -type palette " + c.output +
                             " && " + convert + " " + c.file + " -depth 8 rgb:expected.rgb";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const std::string expected = read_file(dir_ / "expected.rgb");
    ASSERT_EQ(expected.size(), size_t(c.w) * c.h * 3);
    // PCX leaves DAC entry 0 as it was (black): its pixels show black, whatever the
    // file's entry 0 is.
    const std::string file = read_file(dir_ / c.file);
    ASSERT_GT(file.size(), 768u);
    const size_t pal0 = file.size() - 768;
    const uint32_t pcx_entry0 = uint32_t(uint8_t(file[pal0])) << 16 | uint32_t(uint8_t(file[pal0 + 1])) << 8 | uint8_t(file[pal0 + 2]);

    RunResult r = Run({"--snapshot", "SNAP.BMP", c.file}, "wait 500ms\nkey SPACE\nwait 500ms\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Bmp8 snap;
    ASSERT_TRUE(ReadBmp8(dir_ / "SNAP.BMP", snap));
    ASSERT_EQ(snap.width, c.screen_w);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const size_t at = (size_t(y) * c.w + x) * 3;
        const uint32_t im = uint32_t(uint8_t(expected[at])) << 16 | uint32_t(uint8_t(expected[at + 1])) << 8 | uint8_t(expected[at + 2]);
        uint32_t want = Shown(c.format, im);
        if (c.format == Format::Pcx && snap.indexes[size_t(y) * snap.width + x] == 0) {
          EXPECT_EQ(im, pcx_entry0);
          want = 0;
        }
        if (snap.rgb(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << snap.rgb(x, y) << " for ImageMagick's " << im;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
