// The shared text layers of the programs' files, in process: INPUT # over text, the
// .pm2 reader and writer, palette files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/palette_file.h"
#include "formats/pm2_file.h"
#include "formats/text_items.h"

namespace {

using formats::FormatError;
using formats::TextItems;
namespace pm2 = formats::pm2;

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FormatError& e) {
    return e.what();
  }
  return "";
}

TEST(TextItems, NumbersAreSeparatedByBlanksCommasAndAnyLineEnd) {
  // An empty item between two commas is 0; a Ctrl-Z ends the text.
  TextItems items(" 1, 2\r\n3\n4\r5 ,, 6 ,\t7\x1a 8");
  std::vector<double> got;
  while (!items.AtEnd()) got.push_back(items.Number());
  EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4, 5, 0, 6, 7}));
  EXPECT_EQ(ErrorOf([&] { items.Number(); }), "ends early");
  EXPECT_EQ(ErrorOf([] { TextItems("12abc").Number(); }), "holds text where a number belongs");
}

TEST(TextItems, LinesAndStrings) {
  TextItems lines("one\r\ntwo\rthree\nfour");
  for (const char* want : {"one", "two", "three", "four"}) EXPECT_EQ(lines.Line(), want);
  EXPECT_TRUE(lines.AtEnd());
  EXPECT_EQ(ErrorOf([&] { lines.Line(); }), "ends early");
  // Unquoted items end at a comma or the line end and keep inner and trailing blanks;
  // a quoted one ends at its quote.
  TextItems strings("  a b ,\"c,d\" ,e\r\n");
  EXPECT_EQ(strings.String(), "a b ");
  EXPECT_EQ(strings.String(), "c,d");
  EXPECT_EQ(strings.String(), "e");
  EXPECT_TRUE(strings.AtEnd());
}

TEST(Pm2File, WritesTheEditorsLinesAndReadsThemBack) {
  pm2::Grid grid{};
  const float rows[2][3] = {{0, 15, 15}, {4, 0, 255}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) grid[size_t(c + 1)][size_t(r + 1)] = rows[r][c];
  const std::string text = pm2::FileText(grid, 3, 2);
  EXPECT_EQ(text, "[HEADER]PMIIB Palette<>\r\n 3 \r\n 2 \r\n 0, 15, 15\r\n 4, 0, 255\r\n");

  pm2::Grid back{};
  back[3][3] = 7;  // a cell the file does not hold keeps its value
  TextItems items(text);
  const pm2::Sizes sizes = pm2::Read(items, back);
  EXPECT_EQ(sizes.width, 3);
  EXPECT_EQ(sizes.height, 2);
  EXPECT_EQ(sizes.layout, pm2::Layout::Current);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(back[size_t(c)][size_t(r)], grid[size_t(c)][size_t(r)]);
  EXPECT_EQ(back[3][3], 7);
  EXPECT_THROW(pm2::RowLine(grid, 1, 101), pm2::OutsideGrid);
}

TEST(Pm2File, OlderLayoutHoldsTenThousandValuesWhateverTheSizes) {
  std::string text = "[HEADER]PMII Palette<>\r\n 2 \r\n 1 \r\n";
  for (int row = 1; row <= 100; ++row)
    for (int col = 1; col <= 100; ++col) text += " " + std::to_string(row * 1000 + col) + (col < 100 ? "," : "\r\n");
  pm2::Grid grid{};
  TextItems items(text);
  EXPECT_EQ(pm2::Read(items, grid).layout, pm2::Layout::Old);
  EXPECT_EQ(grid[2][1], 1002);
  EXPECT_EQ(grid[100][100], 100100);
  // The same sizes in the current layout read only 2 values.
  const std::string current = "[HEADER]PMIIB Palette<abc>\r\n 2 \r\n 1 \r\n 5, 6\r\n";
  TextItems items2(current);
  EXPECT_EQ(pm2::Read(items2, grid).layout, pm2::Layout::Current);
  EXPECT_EQ(grid[2][1], 6);
  EXPECT_EQ(grid[1][2], 2001);
}

TEST(Pm2File, FaultsOfTheReader) {
  const std::string header = "[HEADER]PMIIB Palette<>\r\n";
  std::string too_wide = header + " 101 \r\n 1 \r\n";
  for (int i = 0; i < 101; ++i) too_wide += " 1,";
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "ends early"},
      {header, "ends early"},
      {header + " 3 \r\n 2 \r\n 1, 2, 3\r\n 4\r\n", "ends early"},
      {header + " 2 \r\n 1 \r\n 1, x\r\n", "holds text where a number belongs"},
      {header + " 99999 \r\n 1 \r\n", "holds a size too large for a number"},
      {header + " 101 \r\n 1 \r\n 1, 2", "ends early"},  // the end comes before the 101st value
      {too_wide, "is larger than 100 x 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    pm2::Grid grid{};
    EXPECT_EQ(ErrorOf([&] {
                TextItems items(c.text);
                pm2::Read(items, grid);
              }),
              c.error);
  }
}

TEST(PaletteFile, ReadsWhatSavePalWritesAndKeepsSixBits) {
  std::string text = "00 00 00\r\n 63  63  63\r\n 63 05  63\r\n 64 999 05\r\n";
  for (int i = 4; i < 256; ++i) text += "01 02 03\r\n";
  const formats::Palette p = formats::ReadPaletteFile(text);
  EXPECT_EQ(p[0], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(p[1], (std::array<uint8_t, 3>{63, 63, 63}));
  EXPECT_EQ(p[2], (std::array<uint8_t, 3>{63, 5, 63}));
  EXPECT_EQ(p[3], (std::array<uint8_t, 3>{0, 999 & 63, 5}));  // as the DAC keeps them
  EXPECT_EQ(p[255], (std::array<uint8_t, 3>{1, 2, 3}));
  const std::string short_file = text.substr(0, text.rfind("01 02 03\r\n"));
  EXPECT_EQ(ErrorOf([&] { formats::ReadPaletteFile(short_file); }), "ends early");
}

}  // namespace
