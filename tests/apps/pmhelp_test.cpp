// pmhelp run headless: the menu, the seven pages, the keys that do nothing, the title
// bar's ramp and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "dospc/render.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "support/screen_text.h"

namespace {

using namespace testsupport;
const std::string kPmhelp = std::string(SUITE_BIN_DIR) + "/pmhelp";

// Every 640x480 mode set selects the video BIOS 8x16 character set (Font8x16).
bool GlyphBit(const std::string& text, int dx, int dy) {
  if (dx < 0 || dy < 0 || dy >= 16 || dx >= int(text.size()) * 8) return false;
  uint8_t row = Font8x16()[size_t(uint8_t(text[size_t(dx / 8)])) * 16 + size_t(dy)];
  return (row >> (7 - dx % 8)) & 1;
}

// Where `text` was drawn at (x, y) with the grey-on-dark-grey shadow over the window
// colour 24, every pixel of its cells and of the shadow's extra column and row is as
// expected. Lines 15 pixels apart overlap in their 16-row cells, so a line between two
// others is checked only in rows 2-14 of its cell (`Rows::kInner`). Returns the first
// wrong pixel as a message, or "".
enum class Rows { kAll, kInner };
std::string CheckShadowText(const PngFile& png, int x, int y, const std::string& text, Rows rows = Rows::kAll) {
  const int w = int(text.size()) * 8 + 1;
  const int first = rows == Rows::kAll ? 0 : 2, last = rows == Rows::kAll ? 16 : 14;
  for (int dy = first; dy <= last; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      int want = GlyphBit(text, dx, dy) ? 7 : GlyphBit(text, dx - 1, dy - 1) ? 8 : 24;
      int got = png.index(x + dx, y + dy);
      if (got != want)
        return "\"" + text + "\" at (" + std::to_string(x + dx) + ", " + std::to_string(y + dy) +
               "): colour " + std::to_string(got) + ", expected " + std::to_string(want);
    }
  }
  return "";
}

// The title in white at (5, 4) over the gradient: white exactly on the glyph pixels.
std::string CheckTitle(const PngFile& png, const std::string& title) {
  for (int dy = 0; dy < 15; ++dy) {
    for (int dx = 0; dx < int(title.size()) * 8; ++dx) {
      bool white = png.index(5 + dx, 4 + dy) == 15;
      if (white != GlyphBit(title, dx, dy))
        return "title \"" + title + "\" wrong at (" + std::to_string(5 + dx) + ", " +
               std::to_string(4 + dy) + ")";
    }
  }
  return "";
}

// The colour of column A of a title bar whose first column is `first`: nine columns of
// 100, then ten of each next colour, not above 163.
int RampColour(int a, int first) {
  int n = a - first + 1;
  return n < 10 ? 100 : std::min(163, 100 + (n - 10) / 10 + 1);
}

// What each page must show: the title, its first line, its closing line and height, and
// one further line with its number (from 0).
struct PageCheck {
  std::string title, first, closing;
  int closing_y;
  int other_index;
  std::string other;
};
const std::array<PageCheck, 7> kPages = {{
    {"What Is a Sprite?", "A sprite is a rendered object in a program that can be moved by the program",
     "Press ESC to return to the main menu.", 200, 7,
     "includeing SVGA via the Tarvik.Library availible from Tarvik software"},
    {"Drawing Hints", "One of the best hints I can give is to use shading where ever possible.",
     "Press ESC to return to the main menu", 300, 14, "quickly and with very little flicker on my 486."},
    {"Editing a Sprite", "To load and edit a sprite:", "Press ESC to return to the main menu", 300, 13,
     "be located in the same directory as Pixmold II."},
    {"Loading a sprite in your own program",
     "In order to use a sprite in your own program,  you will need ",
     "Press ESC to return to the main menu", 300, 9, "EX: LoadSprite\"Sprite\", MySprite()"},
    {"Animations", "Animations are fairly simple to do,  but take time if you want",
     "Press ESC to return to the main menu", 300, 9, "to create smooth flickerless anims.  "},
    {"Advanced hints", "Most of the information about PMII has been covered in other",
     "Press ESC to return to the main menu", 300, 14, "statment."},
    {"The Tarvik suite developers", "Pixmold II is written by the Tarvik suite developers as part of the PMII",
     "Press ESC to return to the main menu", 300, 15, "Happy spriting!"},
}};

// One run through the whole program, shared by the tests: the menu, other keys in the
// menu, every page (with other keys on the first), Esc back each time, and 8.
class PmhelpRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fresh_dir("pmhelp");
    std::string script =
        "wait 2s\nshot menu.png\n"
        // The grey cursor keys end in the scan codes of the keypad's digits (71-82).
        "key A 0 9 ESC ENTER SPACE F1 TAB UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL\n"
        "wait 2s\nshot menu_keys.png\n";
    for (int page = 1; page <= 7; ++page) {
      std::string n = std::to_string(page);
      script += "key " + n + "\nwait 2s\nshot page" + n + ".png\n";
      if (page == 1) script += "key 2 8 1 A ENTER SPACE F1\nwait 2s\nshot page1_keys.png\n";
      script += "key ESC\nwait 2s\nshot menu_after" + n + ".png\n";
    }
    script += "key 8\n";
    run_ = new RunResult(run_headless(kPmhelp, dir_, script));
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  static PngFile Shot(const std::string& name) {
    PngFile png;
    EXPECT_TRUE(read_png((dir_ / name).string(), png)) << name;
    EXPECT_TRUE(png.paletted) << name;
    EXPECT_EQ(png.width, 640) << name;
    EXPECT_EQ(png.height, 480) << name;
    // A missing or odd picture has failed above; the checks then read a black screen.
    if (png.indexes.size() != 640u * 480u || png.palette.size() != 256u) {
      png.width = 640;
      png.height = 480;
      png.indexes.assign(640u * 480u, 0);
      png.palette.assign(256u, 0);
    }
    return png;
  }

  static inline std::filesystem::path dir_;
  static inline RunResult* run_ = nullptr;
};

TEST_F(PmhelpRun, EightEndsTheProgram) {
  EXPECT_EQ(run_->status, 0) << run_->err;
}

TEST_F(PmhelpRun, MenuShowsItsWindowAndItems) {
  PngFile menu = Shot("menu.png");
  EXPECT_EQ(CheckTitle(menu, "PMII Advanced Detailed Help"), "");
  const std::pair<int, std::string> items[] = {
      {30, "1. What is a sprite?"}, {45, "2. Drawing Hints"}, {60, "3. Editing a sprite"},
      {75, "4. Loading a sprite in your own program"}, {90, "5. Creating Animations"},
      {105, "6. Advanced Hints"}, {140, "8. Exit"}};
  for (auto& [y, text] : items) EXPECT_EQ(CheckShadowText(menu, 5, y, text, Rows::kInner), "");
  // Item 7 is there too, in grey at its own height.
  int grey = 0;
  for (int x = 5; x < 400; ++x) grey += menu.index(x, 130) == 7;
  EXPECT_GT(grey, 10);
  // The frame: light edges top and left, the darker outline, the window colour.
  EXPECT_EQ(menu.index(1, 1), 27);
  EXPECT_EQ(menu.index(300, 1), 27);
  EXPECT_EQ(menu.index(1, 300), 27);
  EXPECT_EQ(menu.index(638, 300), 22);
  EXPECT_EQ(menu.index(300, 478), 22);
  EXPECT_EQ(menu.index(320, 400), 24);
  // The title bar's own frame.
  EXPECT_EQ(menu.index(300, 3), 22);
  EXPECT_EQ(menu.index(3, 10), 22);
  EXPECT_EQ(menu.index(636, 10), 27);
  EXPECT_EQ(menu.index(300, 19), 27);
  // Shown through the default palette, faded in.
  EXPECT_EQ(menu.palette[7], 0xAAAAAAu);
  EXPECT_EQ(menu.palette[15], 0xFFFFFFu);
}

TEST_F(PmhelpRun, TitleBarRunsThroughTheBlueRamp) {
  PngFile menu = Shot("menu.png");
  ASSERT_GE(menu.palette.size(), 164u);
  for (int k = 0; k <= 63; ++k)
    EXPECT_EQ(menu.palette[size_t(100 + k)], uint32_t(dospc::dac_to_8bit(uint8_t(k)))) << "entry " << 100 + k;
  EXPECT_EQ(menu.palette[100], 0x000000u) << "black at the left";
  EXPECT_EQ(menu.palette[163], 0x0000FFu) << "bright blue at the right";
  // Columns 3..636 carry the ramp; the bar's frame covers columns 3 and 636 and rows 3
  // and 19, the title the columns up to 5 + 27 x 8.
  for (int y = 4; y <= 18; ++y) {
    EXPECT_EQ(menu.index(4, y), 100) << "row " << y;
    EXPECT_EQ(menu.index(635, y), 163) << "row " << y;
    for (int x = 5 + 27 * 8 + 1; x <= 635; ++x) {
      ASSERT_EQ(menu.index(x, y), RampColour(x, 3)) << "at (" << x << ", " << y << ")";
    }
  }
  // Under the title the bar shows the ramp wherever the text is not.
  for (int y = 4; y <= 18; ++y)
    for (int x = 4; x <= 5 + 27 * 8; ++x)
      if (menu.index(x, y) != 15) {
        ASSERT_EQ(menu.index(x, y), RampColour(x, 3)) << "at (" << x << ", " << y << ")";
      }
}

TEST_F(PmhelpRun, OtherKeysInTheMenuChangeNothing) {
  PngFile before = Shot("menu.png"), after = Shot("menu_keys.png");
  EXPECT_TRUE(before.indexes == after.indexes);
  EXPECT_TRUE(before.palette == after.palette);
}

TEST_F(PmhelpRun, EachDigitOpensItsPageAndEscReturnsToAFreshMenu) {
  PngFile menu = Shot("menu.png");
  std::vector<std::vector<uint8_t>> seen;
  for (int page = 1; page <= 7; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const PageCheck& want = kPages[size_t(page - 1)];
    PngFile shot = Shot("page" + std::to_string(page) + ".png");
    EXPECT_EQ(CheckTitle(shot, want.title), "");
    EXPECT_EQ(CheckShadowText(shot, 5, 40, want.first, Rows::kInner), "");
    EXPECT_EQ(CheckShadowText(shot, 5, 40 + 15 * want.other_index, want.other, Rows::kInner), "");
    EXPECT_EQ(CheckShadowText(shot, 5, want.closing_y, want.closing), "");
    EXPECT_EQ(shot.index(4, 10), 100);
    EXPECT_EQ(shot.index(635, 10), 163);
    EXPECT_TRUE(shot.palette == menu.palette) << "faded in";
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), shot.indexes) == seen.end()) << "same as another page";
    seen.push_back(shot.indexes);

    PngFile back = Shot("menu_after" + std::to_string(page) + ".png");
    EXPECT_TRUE(back.indexes == menu.indexes) << "menu not redrawn as it was";
    EXPECT_TRUE(back.palette == menu.palette);
  }
}

TEST_F(PmhelpRun, LastTopicHasSixteenLines) {
  // The last page has 16 lines from y 40 to y 265 and nothing between them and the
  // closing line.
  PngFile shot = Shot("page7.png");
  for (int line = 0; line < 16; ++line) {
    int grey = 0;
    for (int y = 40 + 15 * line; y < 40 + 15 * line + 15; ++y)
      for (int x = 5; x < 637; ++x) grey += shot.index(x, y) == 7;
    EXPECT_GT(grey, 0) << "line " << line;
  }
  for (int y = 282; y < 300; ++y)
    for (int x = 2; x < 637; ++x) ASSERT_EQ(shot.index(x, y), 24) << "at (" << x << ", " << y << ")";
}

TEST_F(PmhelpRun, OtherKeysOnAPageChangeNothing) {
  PngFile before = Shot("page1.png"), after = Shot("page1_keys.png");
  EXPECT_TRUE(before.indexes == after.indexes);
  EXPECT_TRUE(before.palette == after.palette);
}

TEST(Pmhelp, EndsWithTheMessageWithoutTheMode) {
  auto dir = fresh_dir("pmhelp-nomode");
  RunResult r = run_headless(kPmhelp, dir, "", {}, {{"DOSPC_VESA_HIDE", "640x480x8"}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Vesa Mode not supported"), std::string::npos) << r.out;
}

TEST(Pmhelp, OnlyEightEnds) {
  // Esc and the other digits of the menu leave the program waiting for input.
  auto dir = fresh_dir("pmhelp-esc");
  RunResult r = run_headless(kPmhelp, dir, "wait 1s\nkey ESC 9 0\nwait 1s\n");
  EXPECT_EQ(r.status, 3) << r.err;
}

}  // namespace
