// pixmold end to end: the real program, headless, driven by scripts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "support/pixmold_script.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/tmpfs.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
const std::string kPixmold = std::string(SUITE_BIN_DIR) + "/pixmold";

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

// A save that fails says why in the save window and returns to the editor with the
// painting; the file on disk stays as it was, and a later save writes the painting.
struct FailedSave {
  std::string open_script;  // from the menu into the editor
  std::string file;         // host name of the sprite file, in `drive`
  std::string message;      // what the save window says
  std::string old_content;  // the file before, "" for none
  std::string first_row;    // the first row once saved
};

void SaveFailsThenSucceeds(const fs::path& dir, const fs::path& drive, const FailedSave& c,
                           const std::function<void()>& make_writable) {
  const fs::path paused_fifo = dir / "paused.png", resume_fifo = dir / "resume.png";
  ASSERT_EQ(::mkfifo(paused_fifo.c_str(), 0600), 0) << std::strerror(errno);
  ASSERT_EQ(::mkfifo(resume_fifo.c_str(), 0600), 0) << std::strerror(errno);
  // Colour 2 (two steps right), draw mode, paint cell (1, 1).
  const std::string paint =
      "key RIGHT\nwait 1200ms\nkey RIGHT\nwait 1200ms\nkey F5\nwait 1200ms\nkey SPACE\nwait 200ms\n";
  const std::string failing_save =
      "key F2\nwait 4s\nkey ENTER\nwait 6s\nshot failed.png\nkey SPACE\nwait 3s\n"
      "shot paused.png\nshot resume.png\n";
  const pid_t pid = start_headless(kPixmold, dir, kToMenu + c.open_script + paint + failing_save + kSave +
                                                      "key ESC\nwait 2s\n",
                                   {}, {{"DOSPC_DRIVE_C", drive.string()}});
  ASSERT_GT(pid, 0);
  const std::string paused = take_paused_shot(pid, paused_fifo);
  // The program waits in the editor: the file is as it was, nothing was left beside it.
  EXPECT_EQ(read_file(drive / c.file), c.old_content);
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(drive)) names.push_back(e.path().filename().string());
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.find(".~dospc") == 0; }), 0);
  make_writable();
  take_paused_shot(pid, resume_fifo);
  RunResult r = finish_headless(pid, dir);
  ASSERT_FALSE(paused.empty()) << "the program did not reach the editor after the save: " << r.out;
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  write_file(dir / "editor.png", paused);
  PngFile failed, editor;
  ASSERT_TRUE(read_png((dir / "failed.png").string(), failed));
  ASSERT_TRUE(read_png((dir / "editor.png").string(), editor));
  EXPECT_EQ(TextAt(failed, 40, 70, c.message.size(), 7), c.message) << "the save window says why";
  EXPECT_EQ(editor.index(400, 14), 1) << "the editor's blue title bar";
  EXPECT_EQ(editor.index(22, 32), 2) << "the painted cell";
  EXPECT_EQ(editor.index(611, 186), 2) << "the actual-size view";
  auto lines = lines_of(read_file(drive / c.file));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[3], c.first_row);
}

const std::string kKeepOld = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n" + [] {
  std::string rows;
  for (int r = 0; r < 10; ++r) rows += " 7, 7, 7, 7, 7, 7, 7, 7, 7, 7\r\n";
  return rows;
}();

TEST(Pixmold, ASaveOverAReadOnlyFileReturnsToTheEditor) {
  auto dir = fresh_dir("pm-ro");
  write_file(dir / "KEEP.PM2", kKeepOld);
  fs::permissions(dir / "KEEP.PM2", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  SaveFailsThenSucceeds(dir, dir,
                        {"key O\nwait 6s\nkey ENTER\nwait 6s\n", "KEEP.PM2", "Permission denied: KEEP.PM2",
                         kKeepOld, " 2, 7, 7, 7, 7, 7, 7, 7, 7, 7"},
                        [&] { fs::permissions(dir / "KEEP.PM2", fs::perms::owner_write, fs::perm_options::add); });
}

// A real full disk: a small tmpfs as drive C: (needs root).
TEST(Pixmold, ASaveOnAFullDiskReturnsToTheEditor) {
  auto dir = fresh_dir("pm-full");
  const fs::path c = dir / "c";
  fs::create_directories(c);
  SmallTmpfs disk(c);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  const fs::path filler = c / "filler.bin";
  {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  SaveFailsThenSucceeds(dir, c,
                        {new_sprite(10, 10, "ship"), "ship.pm2", "Disk full: ship.pm2", "",
                         " 2, 0, 0, 0, 0, 0, 0, 0, 0, 0"},
                        [&] { fs::remove(filler); });
}

// G with a "CODE.BAS" that cannot be replaced: the command processor's words show on
// the menu page, through the video BIOS, and the old file stays.
TEST(Pixmold, GShowsTheCopyCommandsWordsWhenCodeBasIsReadOnly) {
  auto dir = fresh_dir("pm-code-ro");
  write_file(dir / "CODE.BAS", "old code\r\n");
  fs::permissions(dir / "CODE.BAS", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunResult r = run_headless(kPixmold, dir, kToMenu + "key G\nwait 2s\nshot menu.png\nkey E\nwait 4s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "CODE.BAS"), "old code\r\n");
  PngFile menu;
  ASSERT_TRUE(read_png((dir / "menu.png").string(), menu));
  // Light grey (7) characters in the 8x16 cells of the 800x600 screen.
  int denied_row = -1;
  for (int row = 0; row < 36 && denied_row < 0; ++row) {
    if (TextAt(menu, 0, 16 * row, 13, 7) == "Access denied") denied_row = row;
  }
  ASSERT_GE(denied_row, 0) << "no \"Access denied\" on the menu page";
  EXPECT_EQ(TextAt(menu, 0, 16 * (denied_row + 1), 24, 7), "        0 file(s) copied");
  EXPECT_LT(16 * (denied_row + 2), 500) << "above the notice";
  EXPECT_EQ(TextAt(menu, 1, 500, 10, 15), "The File C");
  EXPECT_EQ(menu.index(100, 100), 24) << "the menu window is still shown";
}

// A read-only "dir.pmd" left by an earlier run is not read: the chooser lists what is
// in the directory.
TEST(Pixmold, AStaleReadOnlyListingIsNotTrusted) {
  auto dir = fresh_dir("pm-stale");
  write_file(dir / "dir.pmd", "GONE.PM2\r\n");
  fs::permissions(dir / "dir.pmd", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string real = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n";
  for (int row = 0; row < 10; ++row) real += " 5, 5, 5, 5, 5, 5, 5, 5, 5, 5\r\n";
  write_file(dir / "REAL.PM2", real);
  RunResult r = run_headless(kPixmold, dir,
                             kToMenu + "key O\nwait 6s\nshot chooser.png\nkey ENTER\nwait 6s\nshot editor.png\n"
                                       "key ESC\nwait 2s\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  PngFile chooser, editor;
  ASSERT_TRUE(read_png((dir / "chooser.png").string(), chooser));
  ASSERT_TRUE(read_png((dir / "editor.png").string(), editor));
  EXPECT_EQ(TextAt(chooser, 20, 30, 8, 11), "REAL.PM2") << "the one name, selected";
  EXPECT_EQ(TextAt(chooser, 20, 45, 8, 15), "        ");
  EXPECT_EQ(editor.index(22, 32), 5) << "REAL.PM2 was opened";
  EXPECT_EQ(read_file(dir / "dir.pmd"), "GONE.PM2\r\n");
}

// Names DOS cannot take are asked for again; keys without a character type nothing; the
// colour line names colour 0 from the start.
TEST(Pixmold, NewSpriteNamesAreAskedAgainAndSpecialKeysTypeNothing) {
  auto dir = fresh_dir("pm-names");
  std::string script = kToMenu + "key N\nwait 5s\ntype 10\nkey ENTER\ntype 10\nkey ENTER\n" +
                       "key ENTER\n" +                 // an empty name
                       "type a*\nkey ENTER\ntype d:x\nkey ENTER\n" +
                       "type ab\nkey LEFT TAB F3\ntype c\nkey ENTER\nwait 2s\nkey ENTER\nwait 6s\n"
                       "shot editor.png\n" + kSave + "key ESC\nwait 2s\n";
  RunResult r = run_headless(kPixmold, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::vector<std::string> sprites;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.find("pm2") != std::string::npos || name.find("PM2") != std::string::npos) sprites.push_back(name);
  }
  EXPECT_EQ(sprites, std::vector<std::string>{"abc.pm2"});
  EXPECT_EQ(lines_of(read_file(dir / "abc.pm2")).size(), 13u);
  PngFile editor;
  ASSERT_TRUE(read_png((dir / "editor.png").string(), editor));
  EXPECT_EQ(TextAt(editor, 5, 4, 18, 15), "Sprite - [abc.pm2]");
  EXPECT_EQ(TextAt(editor, 615, 485, 12, 15), "Color:  0   ");
}

// More names than eight columns hold: the columns scroll so that the selection stays on
// the window; long names are cut to their column; directories are not listed.
TEST(Pixmold, ChooserWithManyAndLongNames) {
  auto dir = fresh_dir("pm-many");
  auto sprite = [](int colour) {
    std::string body = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n";
    for (int row = 0; row < 10; ++row) {
      for (int col = 0; col < 10; ++col) body += (col ? ", " : " ") + std::to_string(colour);
      body += "\r\n";
    }
    return body;
  };
  for (int i = 1; i <= 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d.PM2", i);
    write_file(dir / name, sprite(i % 256));
  }
  write_file(dir / "LONGSPRITENAME.PM2", sprite(1));
  fs::create_directories(dir / "FOLDER.PM2");
  // The list: LONGSPRITENAME.PM2, S001.PM2 ... S300.PM2. Right nine times: Sel 280, the
  // tenth column, S279.
  std::string script = kToMenu + "key O\nwait 6s\nshot first.png\n";
  for (int i = 0; i < 9; ++i) script += "key RIGHT\nwait 500ms\n";
  script += "shot scrolled.png\nkey ENTER\nwait 6s\nshot editor.png\nkey ESC\nwait 2s\n";
  RunResult r = run_headless(kPixmold, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  PngFile first, scrolled, editor;
  ASSERT_TRUE(read_png((dir / "first.png").string(), first));
  ASSERT_TRUE(read_png((dir / "scrolled.png").string(), scrolled));
  ASSERT_TRUE(read_png((dir / "editor.png").string(), editor));
  EXPECT_EQ(TextAt(first, 20, 30, 12, 11), "LONGSPRITENA") << "cut to its column";
  int past_column = 0;
  for (int y = 30; y < 46; ++y)
    for (int x = 116; x < 120; ++x) past_column += first.index(x, y) != 0;
  EXPECT_EQ(past_column, 0) << "nothing between the first two columns";
  EXPECT_EQ(TextAt(first, 20, 45, 8, 15), "S001.PM2") << "the folder is not listed";
  EXPECT_EQ(TextAt(first, 120, 30, 8, 15), "S031.PM2");
  EXPECT_EQ(TextAt(first, 720, 30, 8, 15), "S217.PM2") << "the eighth column";
  // Scrolled by two columns: the third column is first, the selection in the last.
  EXPECT_EQ(TextAt(scrolled, 20, 30, 8, 15), "S062.PM2");
  EXPECT_EQ(TextAt(scrolled, 720, 30, 8, 11), "S279.PM2");
  EXPECT_EQ(scrolled.index(721, 31), 1) << "the selection's blue background, on the window";
  EXPECT_EQ(editor.index(22, 32), 279 % 256) << "S279 was opened";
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
