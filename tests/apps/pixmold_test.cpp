// pixmold end to end: the real program, headless, driven by scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
const std::string kPixmold = std::string(SUITE_BIN_DIR) + "/pixmold";

// From the start to the main menu: the title screen is up after about 5 s of machine
// time, the menu about 8 s after the key that leaves it.
const std::string kToMenu = "wait 7s\nkey ENTER\nwait 9s\n";
// The New Sprite dialog filled in: width, height, name, then OK; the editor is drawn.
std::string new_sprite(int w, int h, const std::string& name) {
  return "key N\nwait 5s\ntype " + std::to_string(w) + "\nkey ENTER\ntype " + std::to_string(h) +
         "\nkey ENTER\ntype " + name + "\nkey ENTER\nwait 2s\nkey ENTER\nwait 6s\n";
}
// F2, OK, the progress window, any key to close it.
const std::string kSave = "key F2\nwait 4s\nkey ENTER\nwait 6s\nkey SPACE\nwait 3s\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

TEST(Pixmold, NewSpriteSavedWithoutPaintingGivesThirteenLines) {
  auto dir = fresh_dir("pm-new");
  RunResult r = run_headless(kPixmold, dir, kToMenu + new_sprite(10, 10, "ship") + kSave + "key ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::string file = read_file(dir / "ship.pm2");
  if (file.empty()) file = read_file(dir / "SHIP.PM2");
  std::vector<std::string> expected = {"[HEADER]PMIIB Palette<>", " 10 ", " 10 "};
  for (int i = 0; i < 10; ++i) expected.push_back(" 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
  EXPECT_EQ(lines_of(file), expected);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  // Esc ends the program through the Esc exit screen.
  EXPECT_NE(r.out.find("Thankyou for useing Pixmold II!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Watch for further updates and the PMII Plus and Enhanced editions!"),
            std::string::npos);
}

TEST(Pixmold, PaintedCellsAreSavedWithTheirColours) {
  auto dir = fresh_dir("pm-paint");
  // Colour select: two steps right (colour 2) and one down (colour 18); draw mode; paint
  // cell (1, 1); right, paint cell (2, 1); down, paint (2, 2).
  std::string paint =
      "key RIGHT\nwait 1200ms\nkey RIGHT\nwait 1200ms\nkey DOWN\nwait 1200ms\n"
      "key F5\nwait 1200ms\nkey SPACE\nwait 200ms\nkey RIGHT\nwait 1200ms\nkey SPACE\nwait 200ms\n"
      "key DOWN\nwait 1200ms\nkey SPACE\nwait 200ms\n";
  RunResult r = run_headless(kPixmold, dir, kToMenu + new_sprite(12, 10, "art") + paint + kSave + "key ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string file = read_file(dir / "art.pm2");
  if (file.empty()) file = read_file(dir / "ART.PM2");
  auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 13u) << file;
  EXPECT_EQ(lines[1], " 12 ");
  EXPECT_EQ(lines[3], " 18, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
  EXPECT_EQ(lines[4], " 0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
}

TEST(Pixmold, HundredByHundredIsSavedComplete) {
  auto dir = fresh_dir("pm-100");
  RunResult r = run_headless(kPixmold, dir, kToMenu + new_sprite(100, 100, "big") + kSave + "key ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string file = read_file(dir / "big.pm2");
  if (file.empty()) file = read_file(dir / "BIG.PM2");
  auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 103u);
  std::string row = " 0";
  for (int i = 1; i < 100; ++i) row += ", 0";
  EXPECT_EQ(lines[102], row);
}

TEST(Pixmold, OlderLayoutIsReadHundredByHundred) {
  auto dir = fresh_dir("pm-old");
  // Width 20, height 10, then 100 rows of 100 values: value = row (1..100) in every cell
  // of the row, so row 2 of the sprite can only be right when 100 values make a row.
  std::string old = "[HEADER]PMII Palette<>\r\n 20 \r\n 10 \r\n";
  for (int row = 1; row <= 100; ++row) {
    for (int col = 1; col <= 100; ++col) old += (col > 1 ? "," : "") + std::string(" ") + std::to_string(row);
    old += "\r\n";
  }
  write_file(dir / "OLD.PM2", old);
  std::string open = "key O\nwait 6s\nkey ENTER\nwait 6s\nshot editor.png\n";
  RunResult r = run_headless(kPixmold, dir, kToMenu + open + kSave + "key ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  PngFile png;
  ASSERT_TRUE(read_png((dir / "editor.png").string(), png));
  // Cell (col, row) is filled inside its grid lines at (21 + 5 (col - 1), 31 + 5 (row - 1)).
  EXPECT_EQ(png.index(21 + 5 * 19 + 1, 31 + 5 * 9 + 1), 10);
  EXPECT_EQ(png.index(21 + 1, 31 + 5 * 1 + 1), 2);
  EXPECT_EQ(png.index(610 + 20, 185 + 10), 10) << "the actual-size view";
  auto lines = lines_of(read_file(dir / "OLD.PM2"));
  ASSERT_EQ(lines.size(), 13u) << "saved in the current layout, 20 x 10";
  EXPECT_EQ(lines[0], "[HEADER]PMIIB Palette<>");
  EXPECT_EQ(lines[4], " 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2");
}

TEST(Pixmold, ChooserListsOnlyPm2NamesInColumnsOf31) {
  auto dir = fresh_dir("pm-chooser");
  // 40 sprites S01 .. S40, each of one colour = its number; plus names that must not show.
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d.PM2", i);
    std::string body = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n";
    for (int row = 0; row < 10; ++row) {
      for (int col = 0; col < 10; ++col) body += (col ? ", " : " ") + std::to_string(i);
      body += "\r\n";
    }
    write_file(dir / name, body);
  }
  write_file(dir / "NOTME.SPR", "x");
  write_file(dir / "notme.txt", "x");
  // Down twice (row 3), Right: the same row of the second column is S34.
  std::string open = "key O\nwait 6s\nkey DOWN\nwait 1200ms\nkey DOWN\nwait 1200ms\nkey RIGHT\nwait 500ms\n"
                     "shot chooser.png\nkey ENTER\nwait 6s\nshot editor.png\nkey ESC\nwait 2s\n";
  RunResult r = run_headless(kPixmold, dir, kToMenu + open);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string listing = read_file(dir / "dir.pmd");
  EXPECT_NE(listing.find("NOTME.SPR"), std::string::npos) << "the listing has every name";
  PngFile chooser, editor;
  ASSERT_TRUE(read_png((dir / "chooser.png").string(), chooser));
  ASSERT_TRUE(read_png((dir / "editor.png").string(), editor));
  // The selection (blue background 1) is at column 2 (x 120), row 3 (y 60).
  EXPECT_EQ(chooser.index(121, 61), 1);
  EXPECT_EQ(chooser.index(21, 31), 0) << "the first name is no longer selected";
  // 40 names: the second column holds 9 (y 30 .. 150), nothing in a third column.
  int ink_col3 = 0;
  for (int y = 30; y < 480; ++y)
    for (int x = 220; x < 300; ++x) ink_col3 += chooser.index(x, y) == 15;
  EXPECT_EQ(ink_col3, 0);
  EXPECT_EQ(editor.index(22, 32), 34) << "S34 was opened";
}

TEST(Pixmold, GWritesCodeBasIdenticalToTheTemplate) {
  auto dir = fresh_dir("pm-code");
  RunResult r = run_headless(kPixmold, dir, kToMenu + "key G\nwait 2s\nkey E\nwait 4s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string code = read_file(dir / "CODE.BAS");
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(code, read_file(fs::path(SUITE_DATA_DIR) / "PMII_1.DAT"));
  EXPECT_NE(r.out.find("Thankyou for useing Pixmold II Enhanced!"), std::string::npos) << r.out;
}

TEST(Pixmold, F10AsksOnlyWithUnsavedChangesAndNoRestoresTheScreen) {
  auto dir = fresh_dir("pm-f10");
  std::string script = kToMenu + new_sprite(10, 10, "f") +
                       "shot before.png\n"
                       "key F10\nwait 5s\nshot menu.png\n" +  // no changes: the menu at once
                       new_sprite(10, 10, "f") +
                       "key SPACE\nwait 200ms\nshot painted.png\n"
                       "key F10\nwait 4s\nshot dialog.png\nkey ENTER\nwait 4s\nshot after_no.png\n"
                       "key F1\nwait 4s\nshot help.png\nkey SPACE\nwait 4s\nshot after_help.png\n"
                       "key ESC\nwait 2s\n";
  RunResult r = run_headless(kPixmold, dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  PngFile before, menu, painted, dialog, after_no, help, after_help;
  ASSERT_TRUE(read_png((dir / "before.png").string(), before));
  ASSERT_TRUE(read_png((dir / "menu.png").string(), menu));
  ASSERT_TRUE(read_png((dir / "painted.png").string(), painted));
  ASSERT_TRUE(read_png((dir / "dialog.png").string(), dialog));
  ASSERT_TRUE(read_png((dir / "after_no.png").string(), after_no));
  ASSERT_TRUE(read_png((dir / "help.png").string(), help));
  ASSERT_TRUE(read_png((dir / "after_help.png").string(), after_help));
  EXPECT_EQ(menu.index(100, 14), 4) << "the menu's red title bar";
  EXPECT_EQ(before.index(400, 14), 1) << "the editor's blue title bar";
  EXPECT_EQ(dialog.index(100, 30), 4) << "the Exit dialog's red title bar";
  EXPECT_EQ(after_no.indexes, painted.indexes) << "NO leaves the screen as it was";
  EXPECT_NE(help.indexes, painted.indexes);
  EXPECT_EQ(after_help.indexes, painted.indexes) << "the quick help leaves the screen as it was";
}

TEST(Pixmold, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  auto dir = fresh_dir("pm-ro");
  const std::string old = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n" + [] {
    std::string rows;
    for (int r = 0; r < 10; ++r) rows += " 7, 7, 7, 7, 7, 7, 7, 7, 7, 7\r\n";
    return rows;
  }();
  write_file(dir / "KEEP.PM2", old);
  fs::permissions(dir / "KEEP.PM2", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunResult r = run_headless(kPixmold, dir, kToMenu + "key O\nwait 6s\nkey ENTER\nwait 6s\nkey SPACE\nwait 200ms\n" + kSave);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("KEEP.PM2"), std::string::npos) << "the message names the file: " << r.out;
  EXPECT_EQ(read_file(dir / "KEEP.PM2"), old);
  int left_over = 0;
  for (auto& e : fs::directory_iterator(dir)) left_over += e.path().filename().string().find("KEEP") != std::string::npos;
  EXPECT_EQ(left_over, 1) << "no temporary file stays behind";
}

TEST(Pixmold, DamagedSpriteFilesEndWithAMessage) {
  const std::string header = "[HEADER]PMIIB Palette<>\r\n";
  std::string too_wide = header + " 101 \r\n 10 \r\n";
  for (int i = 0; i < 200; ++i) too_wide += " 1,";
  const std::pair<std::string, const char*> cases[] = {
      {header + " 10 \r\n 10 \r\n 1, 2, 3\r\n", "Input past end of file"},
      {header + " 10 \r\n 10 \r\n abc, 2\r\n", "Type mismatch"},
      {too_wide, "Subscript out of range"},
      {"", "Input past end of file"},
  };
  for (const auto& [body, message] : cases) {
    auto dir = fresh_dir("pm-bad");
    write_file(dir / "BAD.PM2", body);
    RunResult r = run_headless(kPixmold, dir, kToMenu + "key O\nwait 6s\nkey ENTER\nwait 6s\n");
    EXPECT_EQ(r.status, 1) << body;
    EXPECT_NE(r.out.find(message), std::string::npos) << body << " -> " << r.out;
  }
}

}  // namespace
