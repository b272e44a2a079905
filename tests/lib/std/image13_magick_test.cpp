// Standard module loaders against files written by another tool: ImageMagick's convert
// makes a GIF87a (plain and interlaced), an 8-bit PCX and an 8-bit BMP of one picture
// larger than the screen, and its own reading of each file is the reference. Skipped
// when ImageMagick is not installed.
#include <cmath>
#include <cstdio>

#include "graphics_fixture.h"
#include "tarvik/std/image13.h"

namespace {

using stdtest::GraphicsTest;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool HaveImageMagick() {
  return Shell("convert -version").rfind("Version: ImageMagick", 0) == 0;
}

class Image13Magick : public GraphicsTest {
 protected:
  static constexpr int kW = 347, kH = 229;

  void SetUp() override {
    GraphicsTest::SetUp();
    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const std::string dir = c.string() + "/";
    Convert("-size " + std::to_string(kW) + "x" + std::to_string(kH) +
            " -seed 7 plasma:fractal -colors 200 gif87:" + dir + "P.GIF");
  }

  void Convert(const std::string& args) {
    const std::string out = Shell("convert " + args);
    ASSERT_TRUE(out.empty()) << out;
  }

  // ImageMagick's own reading of a file: 8-bit red, green, blue per pixel.
  std::vector<uint8_t> Reference(const std::string& name) {
    const std::string rgb = c.string() + "/" + name + ".rgb";
    Convert(c.string() + "/" + name + " -depth 8 rgb:" + rgb);
    std::string s = dostest::read_host(rgb);
    EXPECT_EQ(s.size(), size_t(kW) * kH * 3);
    return {s.begin(), s.end()};
  }

  // Every screen pixel, through the DAC, is the reference colour reduced to 6 bits.
  void Compare(const std::string& name, uint8_t (*reduce)(int)) {
    const std::vector<uint8_t> ref = Reference(name);
    ASSERT_EQ(ref.size(), size_t(kW) * kH * 3);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const auto dac = Dac(screen13()[y * 320 + x]);
        const uint8_t* px = &ref[(size_t(y) * kW + x) * 3];
        const std::array<uint8_t, 3> want{reduce(px[0]), reduce(px[1]), reduce(px[2])};
        if (dac != want && ++wrong < 5)
          ADD_FAILURE() << name << " at " << x << "," << y << ": " << int(dac[0]) << " " << int(dac[1])
                        << " " << int(dac[2]) << " for " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(Image13Magick, Gif87a) {
  stdmod::LoadGIF("P");
  Compare("P.GIF", [](int v) { return uint8_t(v / 4); });
}

TEST_F(Image13Magick, InterlacedGif87a) {
  Convert(c.string() + "/P.GIF -interlace GIF gif87:" + c.string() + "/PI.GIF");
  ASSERT_TRUE(dostest::read_host(c / "PI.GIF").size() > 800);
  stdmod::LoadGIF("PI.GIF");
  Compare("PI.GIF", [](int v) { return uint8_t(v / 4); });
}

TEST_F(Image13Magick, Pcx8Bit) {
  Convert(c.string() + "/P.GIF -type Palette " + c.string() + "/P.PCX");
  Mode13();
  stdmod::LoadPCX("P");
  // Entry 0 keeps its DAC value: compare the pixels of the other entries only.
  const std::vector<uint8_t> ref = Reference("P.PCX");
  ASSERT_FALSE(ref.empty());
  int checked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint8_t index = screen13()[y * 320 + x];
      if (index == 0) continue;
      const uint8_t* px = &ref[(size_t(y) * kW + x) * 3];
      const std::array<uint8_t, 3> want{uint8_t(px[0] / 4.05), uint8_t(px[1] / 4.05), uint8_t(px[2] / 4.05)};
      ASSERT_EQ(Dac(index), want) << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, 60000);
}

TEST_F(Image13Magick, Bmp8Bit) {
  Convert(c.string() + "/P.GIF -type Palette -compress None bmp3:" + c.string() + "/P.BMP");
  Mode13();
  stdmod::LoadBMP("P");
  Compare("P.BMP", [](int v) { return uint8_t(std::lround(v / 4.05)); });
}

}  // namespace
