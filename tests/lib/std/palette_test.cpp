// Standard module: DAC entries, fades, palette files.
#include "graphics_fixture.h"

#include <random>

namespace {

using namespace stdmod;
using stdtest::GraphicsTest;

class PaletteTest : public GraphicsTest {
 protected:
  // A palette with every intensity in use.
  void RandomPalette(unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 256; ++i) ChangePal(i, rng() % 64, rng() % 64, rng() % 64);
  }
  dospc::Vga::Palette Snapshot() { return m().vga.dac(); }
};

TEST_F(PaletteTest, EntriesThroughTheDacPorts) {
  ChangePal(7, 1, 2, 3);
  ChangePal(255, 63, 0, 64 + 5);  // the DAC keeps 6 bits
  EXPECT_EQ(Dac(7), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Dac(255), (std::array<uint8_t, 3>{63, 0, 5}));

  RGBRecord c;
  m().out(0x3C6, 0x0F);
  Palette::GetColor(7, c);
  EXPECT_EQ(c, (RGBRecord{1, 2, 3}));
  EXPECT_EQ(m().vga.pixel_mask(), 0xFF);

  m().out(0x3C6, 0x0F);
  Palette::SetColor(300, {10, 20, 30});  // the index is a byte: entry 44
  EXPECT_EQ(Dac(44), (std::array<uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(m().vga.pixel_mask(), 0xFF);
}

TEST_F(PaletteTest, FadeSteps) {
  using Palette::FadeInStep;
  using Palette::FadeOutStep;
  EXPECT_EQ(FadeOutStep({0, 1, 63}), (RGBRecord{0, 0, 62}));
  EXPECT_EQ(FadeInStep({0, 5, 63}, {1, 5, 10}), (RGBRecord{1, 5, 63}));  // never down
  RGBRecord c{63, 17, 0};
  for (int i = 0; i < 64; ++i) c = FadeOutStep(c);
  EXPECT_EQ(c, (RGBRecord{}));
  for (int i = 0; i < 64; ++i) c = FadeInStep(c, {63, 17, 1});
  EXPECT_EQ(c, (RGBRecord{63, 17, 1}));
}

TEST_F(PaletteTest, FadeInBeforeAnyFadeOutChangesNothing) {
  RandomPalette(1);
  const auto before = Snapshot();
  Palette::FadeIn();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PaletteTest, FadeOutToBlackAndBack) {
  RandomPalette(2);
  ChangePal(3, 63, 63, 63);
  const auto before = Snapshot();
  const dospc::micros start = m().now();
  Palette::FadeOut();
  // 64 steps of 256 entries, paced only by the retrace bit: a visible fraction of a
  // second, less than a frame per step.
  const dospc::micros took = m().now() - start;
  EXPECT_GT(took, 64 * 256 * 6);
  EXPECT_LT(took, 64 * dospc::Vga::kFrameUs);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(Dac(i), (std::array<uint8_t, 3>{0, 0, 0})) << i;
    EXPECT_EQ(PaletteState.SavedPalette.Red[i], before[i][0]);
    EXPECT_EQ(PaletteState.SavedPalette.Green[i], before[i][1]);
    EXPECT_EQ(PaletteState.SavedPalette.Blue[i], before[i][2]);
  }
  Palette::FadeIn();
  EXPECT_EQ(Snapshot(), before);
  // FadeIn may come again; SavedPalette stays until the next FadeOut.
  ChangePal(3, 0, 0, 0);
  Palette::FadeIn();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PaletteTest, FileLines) {
  const struct {
    RGBRecord c;
    const char* line;
  } cases[] = {
      {{0, 0, 0}, "00 00 00"},
      {{63, 63, 63}, " 63  63  63"},
      {{63, 32, 5}, " 63  32 05"},
      {{5, 5, 5}, "05 05 05"},
      {{63, 5, 63}, " 63 05  63"},
      {{9, 10, 0}, "09  10 00"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(PaletteFileLine(k.c), k.line);
    // INPUT # skips the leading blanks before the characters are counted.
    std::string item = k.line;
    item.erase(0, item.find_first_not_of(' '));
    EXPECT_EQ(ReadPaletteLine(item), k.c) << k.line;
  }
}

TEST_F(PaletteTest, EveryEntryReadsBackAsWritten) {
  for (int r = 0; r < 64; ++r)
    for (int g = 0; g < 64; ++g)
      for (int b = 0; b < 64; ++b) {
        const RGBRecord c{int16_t(r), int16_t(g), int16_t(b)};
        std::string item = PaletteFileLine(c);
        item.erase(0, item.find_first_not_of(' '));
        ASSERT_EQ(ReadPaletteLine(item), c) << r << " " << g << " " << b;
      }
}

TEST_F(PaletteTest, SavePalWritesTheFileLoadPalReadsIt) {
  RandomPalette(3);
  ChangePal(0, 0, 0, 0);
  ChangePal(1, 63, 63, 63);
  const auto before = Snapshot();
  SavePal("TEST.PAL");
  const std::string text = dostest::read_host(c / "TEST.PAL");
  EXPECT_EQ(text.substr(0, 23), "00 00 00\r\n 63  63  63\r\n");
  size_t lines = 0;
  for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 256u);
  EXPECT_EQ(text.size() - text.rfind("\r\n"), 2u);

  RandomPalette(4);
  LoadPal("test.pal");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PaletteTest, LoadPalOfOddFiles) {
  std::string lines;
  lines += "63,  12 05\r\n";        // the item ends at the comma: red 63 only ...
                                    // ... and the rest of the line is entry 1's item
  lines += "  20 30 40\r\n";
  lines += "64  999 07\n";          // values beyond 63 reach the DAC as their low 6 bits
  lines += "abc\r\n";               // no numbers: all 0
  lines += "1\r\n";                 // one value
  lines += std::string(40000, '7') + "\r\n";  // a huge line: "777", "777", "777"
  for (int i = 6; i < 257; ++i) lines += " 10  10  10\r\n";  // 257 lines: the last is not read
  dostest::write_host(c / "ODD.PAL", lines);
  RandomPalette(5);
  LoadPal("ODD.PAL");
  EXPECT_EQ(Dac(0), (std::array<uint8_t, 3>{63, 0, 0}));
  EXPECT_EQ(Dac(1), (std::array<uint8_t, 3>{12, 5, 0}));  // "12 05": "12 ", "05", ""
  EXPECT_EQ(Dac(2), (std::array<uint8_t, 3>{20, 30, 0}));  // "20 30 40": "20 ", "30 ", "0"
  EXPECT_EQ(Dac(3), (std::array<uint8_t, 3>{0, 99 % 64, 7}));  // "64 ", " 99", " 07"
  EXPECT_EQ(Dac(4), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Dac(5), (std::array<uint8_t, 3>{1, 0, 0}));
  EXPECT_EQ(Dac(6), (std::array<uint8_t, 3>{777 % 256 % 64, 777 % 256 % 64, 777 % 256 % 64}));
  EXPECT_EQ(Dac(255), (std::array<uint8_t, 3>{10, 10, 10}));
}

TEST_F(PaletteTest, LoadPalMissingOrShortFileEndsTheProgram) {
  EXPECT_EQ(ExitStatus([] { LoadPal("NONE.PAL"); }), 1);
  EXPECT_NE(screen().find("File not found"), std::string::npos) << screen();

  std::string lines;
  for (int i = 0; i < 255; ++i) lines += " 10  10  10\r\n";
  dostest::write_host(c / "SHORT.PAL", lines);
  EXPECT_EQ(ExitStatus([] { LoadPal("SHORT.PAL"); }), 1);
  EXPECT_NE(screen().find("Input past end of file"), std::string::npos) << screen();
}

TEST_F(PaletteTest, FailedSavePalKeepsTheOldFile) {
  dostest::write_host(c / "KEEP.PAL", "old content\r\n");
  // The file is written in one piece at the close: a full disk there, then a failed
  // sync and a failed rename.
  const dospc::Dos::FaultPlan plans[] = {{.fail_write = 1}, {.sync_errno = 5}, {.rename_errno = 13}};
  for (const auto& plan : plans) {
    dos().set_fault_plan(plan);
    EXPECT_EQ(ExitStatus([] { SavePal("KEEP.PAL"); }), 1);
    EXPECT_EQ(dostest::read_host(c / "KEEP.PAL"), "old content\r\n");
    EXPECT_NE(screen().find("KEEP.PAL"), std::string::npos) << screen();
    EXPECT_EQ(dostest::host_names(c), (std::vector<std::string>{"KEEP.PAL"}));
  }
}

}  // namespace
