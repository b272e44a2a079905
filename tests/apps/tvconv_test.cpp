// tvconv end to end: the real program on files made by ImageMagick and by pixmold, and
// every kind of bad input and command line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "dospc/render.h"
#include "dospc/video.h"
#include "formats/cursor_file.h"
#include "formats/palette_file.h"
#include "formats/pm2_file.h"
#include "support/pixmold_script.h"
#include "support/png_file.h"
#include "support/ptredit_script.h"
#include "support/run_program.h"
#include "support/tmpfs.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
namespace pm2 = formats::pm2;

const std::string kTvconv = std::string(SUITE_BIN_DIR) + "/tvconv";
const std::string kPixmold = std::string(SUITE_BIN_DIR) + "/pixmold";
const std::string kPtredit = std::string(SUITE_BIN_DIR) + "/ptredit";

RunResult Tvconv(const fs::path& dir, std::vector<std::string> args) { return run_headless(kTvconv, dir, "", std::move(args)); }

// ImageMagick's convert: Debian's own when it is there (a `convert` earlier on PATH may be
// a stand-in), else the one on PATH; empty when there is none.
std::string Magick() {
  for (const char* c : {"/usr/bin/convert", "convert"}) {
    const std::string probe = std::string(c) + " -version 2>/dev/null | grep -q ImageMagick";
    if (std::system(probe.c_str()) == 0) return c;
  }
  return {};
}

// Runs convert with `args` in `dir`; its output on failure.
::testing::AssertionResult RunMagick(const std::string& magick, const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && " + magick + " " + args + " 2>&1";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return ::testing::AssertionFailure() << "cannot run " << command;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  if (::pclose(p) != 0) return ::testing::AssertionFailure() << command << ": " << out;
  return ::testing::AssertionSuccess();
}

// ImageMagick's reading of a picture: 8-bit red, green, blue, alpha per pixel.
std::string MagickRgba(const std::string& magick, const fs::path& dir, const std::string& file) {
  EXPECT_TRUE(RunMagick(magick, dir, file + " -depth 8 rgba:" + file + ".rgba"));
  return read_file(dir / (file + ".rgba"));
}

// A default VGA palette entry as 8-bit red, green, blue, alpha.
std::string VgaRgba(int index, uint8_t alpha = 255) {
  const auto& c = dospc::Vga::default_palette()[size_t(index)];
  return {char(dospc::dac_to_8bit(c[0])), char(dospc::dac_to_8bit(c[1])), char(dospc::dac_to_8bit(c[2])), char(alpha)};
}

struct Sprite {
  pm2::Sizes sizes;
  pm2::Grid grid{};
};
Sprite ReadSprite(const fs::path& file) {
  Sprite s;
  const std::string text = read_file(file);
  formats::TextItems items(text);
  s.sizes = pm2::Read(items, s.grid);
  return s;
}

class TvconvMagick : public ::testing::Test {
 protected:
  void SetUp() override {
    magick = Magick();
    if (magick.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  std::string magick;
};

// Indexed PNGs of several bit depths: tvconv takes their indexes into the sprite as they
// stand, and the PNG it writes back has the same indexes, the VGA palette and colour 0
// transparent.
TEST_F(TvconvMagick, IndexedPngsRoundTripIndexForIndex) {
  const struct {
    const char* make;  // convert's arguments, writing in.png
    int w, h;
  } cases[] = {
      {"-size 37x23 -seed 3 plasma:fractal -colors 200 PNG8:in.png", 37, 23},
      {"-size 100x100 -seed 5 plasma:fractal -colors 16 PNG8:in.png", 100, 100},  // 4-bit
      {"-size 1x1 xc:orange PNG8:in.png", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.make);
    const fs::path dir = fresh_dir("tvconv-indexed");
    ASSERT_TRUE(RunMagick(magick, dir, c.make));
    PngFile in;
    ASSERT_TRUE(read_png((dir / "in.png").string(), in));
    ASSERT_TRUE(in.paletted);
    RunResult r = Tvconv(dir, {"in.png", "s.pm2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Sprite s = ReadSprite(dir / "s.pm2");
    ASSERT_EQ(s.sizes.width, c.w);
    ASSERT_EQ(s.sizes.height, c.h);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) wrong += s.grid[size_t(x + 1)][size_t(y + 1)] != in.index(x, y);
    EXPECT_EQ(wrong, 0) << "cells that are not the PNG's index";

    r = Tvconv(dir, {"s.pm2", "out.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    PngFile out;
    ASSERT_TRUE(read_png((dir / "out.png").string(), out));
    ASSERT_TRUE(out.paletted);
    EXPECT_EQ(out.indexes, in.indexes);
    ASSERT_EQ(out.palette.size(), 256u);
    int palette_wrong = 0;
    for (int i = 0; i < 256; ++i) {
      const std::string v = VgaRgba(i);
      palette_wrong += out.palette[size_t(i)] != (uint32_t(uint8_t(v[0])) << 16 | uint32_t(uint8_t(v[1])) << 8 | uint8_t(v[2]));
    }
    EXPECT_EQ(palette_wrong, 0) << "entries that are not the VGA palette's";
    // What ImageMagick sees: index 0 transparent, every other pixel its VGA colour.
    const std::string rgba = MagickRgba(magick, dir, "out.png");
    ASSERT_EQ(rgba.size(), size_t(c.w) * c.h * 4);
    wrong = 0;
    for (size_t i = 0; i < out.indexes.size(); ++i) {
      const int index = out.indexes[i];
      wrong += index == 0 ? rgba[4 * i + 3] != 0 : rgba.substr(4 * i, 4) != VgaRgba(index);
    }
    EXPECT_EQ(wrong, 0);
  }
}

// An RGBA PNG of VGA colours and transparent pixels: the sprite and the PNG written back
// show every pixel as ImageMagick read it in (transparent ones as transparent).
TEST_F(TvconvMagick, RgbaPngRoundTripsPixelForPixel) {
  const fs::path dir = fresh_dir("tvconv-rgba");
  constexpr int kW = 41, kH = 29;
  std::mt19937 random(11);
  std::string rgba;
  for (int i = 0; i < kW * kH; ++i) {
    const int index = int(random() % 256);
    // Colour 0 and one pixel in five of any other colour are transparent.
    if (index == 0 || random() % 5 == 0) rgba += VgaRgba(index, uint8_t(random() % 100));
    else rgba += VgaRgba(index);
  }
  write_file(dir / "in.rgba", rgba);
  ASSERT_TRUE(RunMagick(magick, dir, "-size " + std::to_string(kW) + "x" + std::to_string(kH) + " -depth 8 rgba:in.rgba PNG32:in.png"));
  const std::string in = MagickRgba(magick, dir, "in.png");
  ASSERT_EQ(in, rgba);

  RunResult r = Tvconv(dir, {"in.png", "s.pm2"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tvconv(dir, {"s.pm2", "out.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string out = MagickRgba(magick, dir, "out.png");
  ASSERT_EQ(out.size(), in.size());
  int wrong = 0;
  for (size_t i = 0; i < in.size(); i += 4) {
    const bool transparent = uint8_t(in[i + 3]) < 128;
    wrong += transparent ? out[i + 3] != 0 : out.substr(i, 4) != in.substr(i, 4);
  }
  EXPECT_EQ(wrong, 0);
}

// The palette's nearest colour for each opaque pixel, colour 0 for transparent ones; an
// opaque pixel becomes 0 only when it is exactly colour 0 and no other entry is.
TEST_F(TvconvMagick, NearestColourAndTransparency) {
  const fs::path dir = fresh_dir("tvconv-nearest");
  // 0 black, 1 red, 2 green, 3 blue, the rest white.
  std::string pal = "00 00 00\r\n 63 00 00\r\n00  63 00\r\n00 00  63\r\n";
  for (int i = 4; i < 256; ++i) pal += " 63  63  63\r\n";
  write_file(dir / "rgbw.pal", pal);
  const struct {
    uint8_t r, g, b, a;
    int with_palette, with_vga;  // the index with rgbw.pal, with the VGA palette (-1: any)
  } cases[] = {
      {0, 0, 0, 255, 0, 16},     // black is colour 0 here; the VGA palette has it at 16 too
      {60, 10, 10, 255, 1, -1},  // near black: never 0
      {10, 200, 20, 255, 2, -1},
      {30, 20, 250, 255, 3, -1},
      {250, 250, 240, 255, 4, 15},
      {255, 0, 0, 0, 0, 0},      // transparent, whatever its colour
      {0, 0, 255, 127, 0, 0},    // below half alpha
      {0, 0, 255, 128, 3, 32},
  };
  std::string rgba;
  for (const auto& c : cases) rgba += std::string{char(c.r), char(c.g), char(c.b), char(c.a)};
  write_file(dir / "in.rgba", rgba);
  ASSERT_TRUE(RunMagick(magick, dir, "-size " + std::to_string(std::size(cases)) + "x1 -depth 8 rgba:in.rgba PNG32:in.png"));
  for (const bool custom : {true, false}) {
    SCOPED_TRACE(custom ? "rgbw.pal" : "VGA palette");
    std::vector<std::string> args = {"in.png", "s.pm2"};
    if (custom) args.insert(args.end(), {"--palette", "rgbw.pal"});
    const RunResult r = Tvconv(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Sprite s = ReadSprite(dir / "s.pm2");
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      const int want = custom ? cases[i].with_palette : cases[i].with_vga;
      if (want >= 0) EXPECT_EQ(s.grid[i + 1][1], want);
      if (cases[i].a >= 128 && (cases[i].r | cases[i].g | cases[i].b) != 0) EXPECT_NE(s.grid[i + 1][1], 0);
    }
  }
  // A grey PNG: black and white.
  write_file(dir / "in.gray", std::string{char(0), char(255)});
  ASSERT_TRUE(RunMagick(magick, dir, "-size 2x1 -depth 8 gray:in.gray -define png:color-type=0 grey.png"));
  ASSERT_EQ(Tvconv(dir, {"grey.png", "g.pm2"}).status, 0);
  EXPECT_EQ(read_file(dir / "g.pm2"), "[HEADER]PMIIB Palette<>\r\n 2 \r\n 1 \r\n 16, 15\r\n");
}

// --scale N makes each pixel an N x N block; reading with the same N gives the sprite
// back byte for byte.
TEST(Tvconv, ScaleEnlargesAndReadsBack) {
  const fs::path dir = fresh_dir("tvconv-scale");
  const std::string sprite = "[HEADER]PMIIB Palette<>\r\n 3 \r\n 2 \r\n 0, 15, 15\r\n 4, 0, 255\r\n";
  write_file(dir / "s.pm2", sprite);
  ASSERT_EQ(Tvconv(dir, {"s.pm2", "big.png", "--scale", "16"}).status, 0);
  PngFile png;
  ASSERT_TRUE(read_png((dir / "big.png").string(), png));
  ASSERT_EQ(png.width, 48);
  ASSERT_EQ(png.height, 32);
  const int cells[2][3] = {{0, 15, 15}, {4, 0, 255}};
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) wrong += png.index(x, y) != cells[y / 16][x / 16];
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(Tvconv(dir, {"big.png", "back.pm2", "--scale", "16"}).status, 0);
  EXPECT_EQ(read_file(dir / "back.pm2"), sprite);
}

// Each bad input and command line: its one line, its status, and no output file (an
// existing one stays as it was).
TEST(Tvconv, BadInputAndCommandLines) {
  const fs::path dir = fresh_dir("tvconv-bad");
  const std::string header = "[HEADER]PMIIB Palette<>\r\n";
  write_file(dir / "short.pm2", header + " 3 \r\n 2 \r\n 1, 2, 3\r\n 4\r\n");
  write_file(dir / "text.pm2", header + " 2 \r\n 1 \r\n 1, x\r\n");
  write_file(dir / "zero.pm2", header + " 0 \r\n 5 \r\n");
  write_file(dir / "huge.pm2", header + " 1 \r\n 1 \r\n 1E30\r\n");
  write_file(dir / "ok.pm2", header + " 1 \r\n 1 \r\n 7\r\n");
  write_file(dir / "fake.png", "GIF87a, not a PNG");
  write_file(dir / "short.pal", "00 00 00\r\n");
  std::string cur255;
  for (int i = 0; i < 255; ++i) cur255 += " 1 \r\n";
  write_file(dir / "short.cur", cur255);
  write_file(dir / "text.cur", " 1 \r\n x \r\n");
  // PNGs made by tvconv itself: 101 x 1 through a 101-wide sprite, and a cut one.
  std::string wide = header + " 100 \r\n 1 \r\n 1";
  for (int i = 1; i < 100; ++i) wide += ", 1";
  write_file(dir / "wide.pm2", wide + "\r\n");
  ASSERT_EQ(Tvconv(dir, {"wide.pm2", "wide.png", "--scale", "2"}).status, 0);
  ASSERT_EQ(Tvconv(dir, {"ok.pm2", "ok.png", "--scale", "3"}).status, 0);
  const std::string ok_png = read_file(dir / "ok.png");
  write_file(dir / "cut.png", ok_png.substr(0, ok_png.size() - 20));
  fs::create_directory(dir / "folder.pm2");

  const std::string usage = "Usage: tvconv IN OUT [--palette FILE.pal] [--scale N]\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"fake.png", "out.pm2"}, 1, "tvconv: fake.png: not a PNG file\n"},
      {{"wide.png", "out.pm2"}, 1, "tvconv: wide.png: 200 x 2 pixels is too large for a sprite (1 to 100 pixels each way)\n"},
      {{"wide.png", "out.pm2", "--scale", "2"}, 0, ""},  // 100 x 1 at scale 2: no fault
      {{"ok.png", "out.pm2", "--scale", "2"}, 1, "tvconv: ok.png: 3 x 3 pixels is not a multiple of the scale 2\n"},
      {{"cut.png", "out.pm2", "--scale", "3"}, 1, "tvconv: cut.png: unreadable PNG ("},
      {{"short.pm2", "out.png"}, 1, "tvconv: short.pm2: ends early\n"},
      {{"text.pm2", "out.png"}, 1, "tvconv: text.pm2: holds text where a number belongs\n"},
      {{"zero.pm2", "out.png"}, 1, "tvconv: zero.pm2: has a size of 0 x 5 (a sprite is 1 to 100 cells each way)\n"},
      {{"huge.pm2", "out.png"}, 1, "tvconv: huge.pm2: holds a colour value out of range\n"},
      {{"missing.pm2", "out.png"}, 1, "tvconv: missing.pm2: No such file or directory\n"},
      {{"folder.pm2", "out.png"}, 1, "tvconv: folder.pm2: Is a directory\n"},
      {{"ok.pm2", "out.png", "--palette", "short.pal"}, 1, "tvconv: short.pal: ends early (a palette file has 256 lines)\n"},
      {{"ok.pm2", "out.bmp"}, 1, "tvconv: out.bmp: unknown extension (.pm2, .cur or .png)\n"},
      {{"ok.spr", "out.png"}, 1, "tvconv: ok.spr: unknown extension (.pm2, .cur or .png)\n"},
      {{"short.cur", "out.png"}, 1, "tvconv: short.cur: holds fewer than 256 numbers\n"},
      {{"text.cur", "out.png"}, 1, "tvconv: text.cur: holds text that is not a number\n"},
      {{"ok.png", "out.cur"}, 1, "tvconv: ok.png: 3 x 3 pixels is not a pointer (16 x 16 pixels)\n"},
      {{"ok.png", "out.cur", "--scale", "3"}, 1, "tvconv: ok.png: 3 x 3 pixels is not a pointer (16 x 16 pixels, 48 x 48 at scale 3)\n"},
      {{"short.cur", "out.pm2"}, 1, "tvconv: out.pm2: no conversion from short.cur; one of the two must be a .png\n"},
      {{"ok.pm2", "out.pm2"}, 1, "tvconv: out.pm2: no conversion from ok.pm2; one of the two must be a .png\n"},
      {{"ok.pm2", "no/such/dir/out.png"}, 1, "tvconv: no/such/dir/out.png: No such file or directory\n"},
      {{}, 2, "tvconv: IN and OUT are needed\n" + usage},
      {{"ok.pm2"}, 2, "tvconv: IN and OUT are needed\n" + usage},
      {{"ok.pm2", "a.png", "b.png"}, 2, "tvconv: too many files: b.png\n" + usage},
      {{"ok.pm2", "out.png", "--scale", "0"}, 2, "tvconv: --scale takes a whole number from 1 to 16, not 0\n" + usage},
      {{"ok.pm2", "out.png", "--scale", "17"}, 2, "tvconv: --scale takes a whole number from 1 to 16, not 17\n" + usage},
      {{"ok.pm2", "out.png", "--scale", "2x"}, 2, "tvconv: --scale takes a whole number from 1 to 16, not 2x\n" + usage},
      {{"ok.pm2", "out.png", "--scale"}, 2, "tvconv: --scale needs a value\n" + usage},
      {{"ok.pm2", "out.png", "--palette"}, 2, "tvconv: --palette needs a value\n" + usage},
      {{"ok.pm2", "out.png", "--colour"}, 2, "tvconv: unknown option --colour\n" + usage},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const bool fine = c.status == 0;
    for (const char* out : {"out.png", "out.pm2", "out.cur"}) write_file(dir / out, "old");
    const RunResult r = Tvconv(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    if (!c.err.empty() && c.err.back() == '(') EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    else EXPECT_EQ(r.err, c.err);
    if (!fine) {
      EXPECT_EQ(read_file(dir / "out.png"), "old");
      EXPECT_EQ(read_file(dir / "out.pm2"), "old");
      EXPECT_EQ(read_file(dir / "out.cur"), "old");
    }
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tvconv-"), std::string::npos) << "left behind: " << entry.path();
  }
}

// A full disk: the old file stays byte for byte and nothing is left beside it.
TEST(Tvconv, AFullDiskKeepsTheOldFile) {
  const fs::path dir = fresh_dir("tvconv-full");
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  SmallTmpfs tmpfs(disk);
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why_not();
  write_file(dir / "s.pm2", "[HEADER]PMIIB Palette<>\r\n 1 \r\n 1 \r\n 7\r\n");
  write_file(disk / "out.png", "the old picture");
  {
    std::FILE* fill = std::fopen((disk / "fill").c_str(), "wb");
    ASSERT_NE(fill, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), fill) == block.size() && std::fflush(fill) == 0) {
    }
    std::fclose(fill);
  }
  const RunResult r = Tvconv(dir, {"s.pm2", "disk/out.png", "--scale", "16"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tvconv: disk/out.png: No space left on device\n");
  EXPECT_EQ(read_file(disk / "out.png"), "the old picture");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk)) ++files;
  EXPECT_EQ(files, 2) << "out.png and the filler only";
}

TEST(Tvconv, HelpAndVersionAsTheOtherPrograms) {
  const fs::path dir = fresh_dir("tvconv-help");
  const RunResult help = Tvconv(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tvconv IN OUT [--palette FILE.pal] [--scale N]\n", 0), 0u) << help.out;
  const RunResult version = Tvconv(dir, {"a.pm2", "--version"});
  const RunResult other = run_headless(kPixmold, dir, "", {"--version"});
  EXPECT_EQ(version.status, 0);
  ASSERT_EQ(other.out.rfind("pixmold (Tarvik suite) ", 0), 0u);
  EXPECT_EQ(version.out, "tvconv" + other.out.substr(std::string("pixmold").size()));
}

// A sprite painted and saved in pixmold becomes a PNG whose pixels ImageMagick reads as
// the sprite's colours, and comes back from the PNG byte for byte.
TEST_F(TvconvMagick, APixmoldSpriteBecomesAPngAndBack) {
  const fs::path dir = fresh_dir("tvconv-pixmold");
  // Colour 18 (two right, one down), draw mode, paint cells (1, 1), (2, 1), (2, 2).
  const std::string paint =
      "key RIGHT\nwait 1200ms\nkey RIGHT\nwait 1200ms\nkey DOWN\nwait 1200ms\n"
      "key F5\nwait 1200ms\nkey SPACE\nwait 200ms\nkey RIGHT\nwait 1200ms\nkey SPACE\nwait 200ms\n"
      "key DOWN\nwait 1200ms\nkey SPACE\nwait 200ms\n";
  const RunResult made = run_headless(kPixmold, dir, kToMenu + new_sprite(12, 10, "art") + paint + kSave + "key ESC\nwait 2s\n");
  ASSERT_EQ(made.status, 0) << made.err;
  fs::path sprite = dir / "art.pm2";
  if (!fs::exists(sprite)) sprite = dir / "ART.PM2";
  const std::string saved = read_file(sprite);
  ASSERT_FALSE(saved.empty());

  RunResult r = Tvconv(dir, {sprite.filename().string(), "art.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string rgba = MagickRgba(magick, dir, "art.png");
  ASSERT_EQ(rgba.size(), 12u * 10 * 4);
  int wrong = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool painted = (y == 0 && x < 2) || (y == 1 && x == 1);
      const std::string pixel = rgba.substr(size_t(y * 12 + x) * 4, 4);
      wrong += painted ? pixel != VgaRgba(18) : pixel[3] != 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that are not the sprite's colour";
  r = Tvconv(dir, {"art.png", "back.pm2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "back.pm2"), saved);
}

// A PNG of one's own becomes a sprite that pixmold opens and shows.
TEST_F(TvconvMagick, APngBecomesASpritePixmoldOpens) {
  const fs::path dir = fresh_dir("tvconv-open");
  std::string rgba;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) rgba += x == y ? VgaRgba(40) : x == 19 ? VgaRgba(44) : VgaRgba(0, 0);
  write_file(dir / "in.rgba", rgba);
  ASSERT_TRUE(RunMagick(magick, dir, "-size 20x10 -depth 8 rgba:in.rgba PNG32:mine.png"));
  ASSERT_EQ(Tvconv(dir, {"mine.png", "MINE.PM2"}).status, 0);
  const RunResult r = run_headless(kPixmold, dir, kToMenu + "key O\nwait 6s\nkey ENTER\nwait 6s\nshot editor.png\nkey ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  PngFile png;
  ASSERT_TRUE(read_png((dir / "editor.png").string(), png));
  // Cell (col, row) is filled inside its grid lines at (21 + 5 (col - 1), 31 + 5 (row - 1));
  // the actual-size view has the pixel at (610 + col, 185 + row).
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(png.index(21 + 5 * (i - 1) + 1, 31 + 5 * (i - 1) + 1), 40);
    EXPECT_EQ(png.index(610 + i, 185 + i), 40);
    EXPECT_EQ(png.index(21 + 5 * 19 + 1, 31 + 5 * (i - 1) + 1), 44);
  }
  EXPECT_EQ(png.index(21 + 5 * 1 + 1, 31 + 1), 0);
}

// A pointer painted and saved in ptredit becomes a PNG in the colours of Default.pal,
// colour 0 transparent, and comes back from the PNG byte for byte.
TEST_F(TvconvMagick, APtreditPointerBecomesAPngAndBack) {
  const fs::path dir = fresh_dir("tvconv-ptredit");
  const std::string script = kStart + PickColor(100) + PaintCell(0, 0) + PaintCell(5, 3) + PickColor(241) +
                             PaintCell(15, 15) + Prompt("S", "type PTR\n") + kQuit;
  const RunResult made = run_headless(kPtredit, dir, script);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string saved = read_file(dir / "PTR.CUR");
  cursorfile::Values want{};
  want[0] = want[16 * 3 + 5] = 100;
  want[255] = 241;
  ASSERT_EQ(saved, cursorfile::FileText(want));

  RunResult r = Tvconv(dir, {"PTR.CUR", "ptr.png", "--scale", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const formats::Palette pal = formats::ReadPaletteFile(read_file(fs::path(SUITE_DATA_DIR) / "Default.pal"));
  const std::string rgba = MagickRgba(magick, dir, "ptr.png");
  ASSERT_EQ(rgba.size(), 32u * 32 * 4);
  int wrong = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int v = want[size_t(16 * (y / 2) + x / 2)];
      const std::string pixel = rgba.substr(size_t(y * 32 + x) * 4, 4);
      const auto& c = pal[size_t(v)];
      const std::string colour{char(dospc::dac_to_8bit(c[0])), char(dospc::dac_to_8bit(c[1])),
                               char(dospc::dac_to_8bit(c[2])), char(255)};
      wrong += v == 0 ? pixel[3] != 0 : pixel != colour;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that are not the pointer's colour";
  r = Tvconv(dir, {"ptr.png", "back.cur", "--scale", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "back.cur"), saved);
}

}  // namespace
