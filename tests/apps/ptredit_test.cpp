// ptredit end to end: the real program, headless, driven by scripts; files and screen
// pixels read back. The prompt's messages are compared with the panel drawn by the
// library in this process.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/ptredit_pc.h"
#include "support/png_file.h"
#include "support/ptredit_script.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
const std::string kPtredit = std::string(SUITE_BIN_DIR) + "/ptredit";

std::string CurText(const cursorfile::Values& v) { return cursorfile::FileText(v); }

cursorfile::Values Distinct() {
  cursorfile::Values v{};
  for (int i = 0; i < 256; ++i) v[size_t(i)] = int16_t(i);
  return v;
}

PngFile Shot(const fs::path& p) {
  PngFile png;
  EXPECT_TRUE(read_png(p.string(), png)) << p;
  return png;
}

// The grid square and the preview pixel of every cell, as `values` give them.
void ExpectScreenShows(const PngFile& png, const cursorfile::Values& v, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t want = uint8_t(v[size_t(16 * y + x)]);
      wrong += png.index(301 + x, 21 + y) != want;
      for (int py = 21 + 10 * y; py <= 29 + 10 * y; ++py)
        for (int px = 21 + 10 * x; px <= 29 + 10 * x; ++px) wrong += png.index(px, py) != want;
    }
  EXPECT_EQ(wrong, 0) << what << ": pixels of the grid and preview that differ";
}

// Rows 450-479 as the prompt panel shows `text`, drawn by the library here.
std::vector<uint8_t> PanelWith(const std::string& text) {
  ptreditest::EditorPc pc;
  ptredit::Tarvik::FILLBOX(0, 450, 639, 479, 8);
  ptredit::Tarvik::FILLBOX(2, 452, 637, 477, 7);
  ptredit::Tarvik::FILLBOX(4, 454, 635, 475, 15);
  ptredit::Tarvik::PRINT(10, 457, text, 0, 15);
  std::vector<uint8_t> rows;
  for (int y = 450; y < 480; ++y)
    for (int x = 0; x < 640; ++x) rows.push_back(pc.pixel(x, y));
  return rows;
}

std::vector<uint8_t> PanelOf(const PngFile& png) {
  return {png.indexes.begin() + 450 * 640, png.indexes.begin() + 480 * 640};
}

// The panel of a shot against the one drawn here: where they first differ, or "".
std::string PanelDifference(const PngFile& png, const std::string& text) {
  const std::vector<uint8_t> shown = PanelOf(png), want = PanelWith(text);
  int differ = 0, first = -1;
  for (size_t i = 0; i < want.size(); ++i)
    if (shown[i] != want[i] && differ++ == 0) first = int(i);
  if (!differ) return {};
  return std::to_string(differ) + " pixels differ, the first at (" + std::to_string(first % 640) + ", " +
         std::to_string(450 + first / 640) + "): " + std::to_string(shown[size_t(first)]) + " shown, " +
         std::to_string(want[size_t(first)]) + " expected for \"" + text + "\"";
}

TEST(Ptredit, PaintedCellsAreSavedLineByLine) {
  auto dir = fresh_dir("pt-paint");
  // Colour 100 from the strip: the cell under (20, 20) (the corner of cell 0, 0), the one
  // whose left border line is x = 30 (cell 1, 0), and cell (3, 5); x = 19 is off the
  // grid. Black picked from an empty area clears (3, 5) again after (4, 5) was painted;
  // colour 241 paints (15, 15).
  const std::string script = kStart + PickColor(100) + Click("left", 20, 20) + Click("left", 30, 20) +
                             Click("left", 19, 60) + PaintCell(3, 5) + PaintCell(4, 5) +
                             Click("right", 600, 200) + PaintCell(3, 5) + PickColor(241) + PaintCell(15, 15) +
                             "shot painted.png\n" + Prompt("S", "type AB\nkey BACKSPACE\ntype C\n") + kQuit;
  RunResult r = run_headless(kPtredit, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  cursorfile::Values want{};
  want[0] = want[1] = want[16 * 5 + 4] = 100;
  want[255] = 241;
  EXPECT_EQ(read_file(dir / "AC.CUR"), CurText(want));
  EXPECT_FALSE(fs::exists(dir / "ABC.CUR"));
  ExpectScreenShows(Shot(dir / "painted.png"), want, "after painting");
}

TEST(Ptredit, LoadedFileFillsGridAndPreviewAndTShowsItAsThePointer) {
  auto dir = fresh_dir("pt-load");
  cursorfile::Values v = Distinct();
  v[0] = 0;  // transparent in the pointer
  v[1] = 300;  // kept as read, drawn as its low byte
  v[2] = -1;
  write_file(dir / "ARROW.CUR", CurText(v));
  // The pointer over the palette strip: what its transparent pixel lets through is known.
  const std::string script = kStart + Prompt("L", "type ARROW\n") + "shot loaded.png\n" + "mouse 400 300\nwait 50ms\n" +
                             "type t\nwait 100ms\nshot live.png\ntype R\nwait 100ms\nshot editor.png\n" +
                             Prompt("S", "type COPY\n") + kQuit;
  RunResult r = run_headless(kPtredit, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  ExpectScreenShows(Shot(dir / "loaded.png"), v, "loaded");
  EXPECT_EQ(read_file(dir / "COPY.CUR"), CurText(v)) << "values above 255 and below 0 are kept";

  const PngFile live = Shot(dir / "live.png"), editor = Shot(dir / "editor.png");
  const std::string pointer = ptredit::MakeEditorPointer();
  int live_wrong = 0, editor_wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int strip = (400 + x - 363) / 4 + 48 * ((300 + y - 300) / 5);  // the strip below
      const uint8_t cell = uint8_t(v[size_t(16 * y + x)]);
      live_wrong += live.index(400 + x, 300 + y) != (cell ? cell : strip);
      const uint8_t arrow = uint8_t(pointer[size_t(16 * y + x)]);
      editor_wrong += editor.index(400 + x, 300 + y) != (arrow ? arrow : strip);
    }
  EXPECT_EQ(live_wrong, 0) << "T: the pointer is the edited image, 0 transparent";
  EXPECT_EQ(editor_wrong, 0) << "R: the editor's own pointer again";
}

// The prompt's rules, each in a run of its own: what is typed at S, the file written
// (none: ""), and the message the panel shows instead.
TEST(Ptredit, FileNamePromptRules) {
  struct Case {
    const char* typed;
    const char* file;
    const char* message;
  } cases[] = {
      {"type A\ntype B\nkey BACKSPACE\ntype C\n", "AC.CUR", nullptr},
      {"type ABCDEFGHI\n", "ABCDEFGH.CUR", nullptr},
      {"type A.B\n", "AB.CUR", nullptr},
      {"key BACKSPACE\ntype Z\n", "Z.CUR", nullptr},
      {"", nullptr, "Filename must be at least 1 character!    *Press A Key*"},
      {"type A\nkey BACKSPACE\n", nullptr, "Filename must be at least 1 character!    *Press A Key*"},
      {"type A*\n", nullptr, "Filename has characters DOS cannot use!    *Press A Key*"},
      {"type A\\B\n", nullptr, "Filename has characters DOS cannot use!    *Press A Key*"},
      {"type A\nkey F1\n", nullptr, "Filename has characters DOS cannot use!    *Press A Key*"},
      {"key ESC\n", nullptr, "Filename has characters DOS cannot use!    *Press A Key*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto dir = fresh_dir("pt-prompt");
    const std::string script = kStart + PaintCell(0, 0) + Prompt("S", c.typed) + "shot panel.png\nkey SPACE\n" +
                               "wait 100ms\nshot after.png\n" + kQuit;
    RunResult r = run_headless(kPtredit, dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::vector<std::string> cur;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".CUR") cur.push_back(e.path().filename().string());
    if (c.file) {
      EXPECT_EQ(cur, std::vector<std::string>{c.file});
      cursorfile::Values want{};
      want[0] = 15;
      EXPECT_EQ(read_file(dir / c.file), CurText(want));
    } else {
      EXPECT_TRUE(cur.empty()) << cur.front();
      EXPECT_EQ(PanelDifference(Shot(dir / "panel.png"), c.message), "");
    }
    // The panel is cleared afterwards and editing goes on.
    const PngFile after = Shot(dir / "after.png");
    EXPECT_EQ(after.index(320, 460), 0);
    EXPECT_EQ(after.index(25, 25), 15);
  }
}

// A failed load keeps the grid and the screen, says why on the panel, and editing goes on.
TEST(Ptredit, LoadOfAMissingOrShortFileKeepsTheGrid) {
  struct Case {
    const char* name;
    std::string content;  // none: no file
    const char* message;
  };
  std::string short_file;
  for (int i = 0; i < 255; ++i) short_file += " 7 \r\n";
  std::string junk = CurText(Distinct());
  junk.replace(100, 3, "abc");
  const Case cases[] = {
      {"NOSUCH", "", "File not found    *Press A Key*"},
      {"SHORT", short_file, "Not a cursor file: fewer than 256 numbers    *Press A Key*"},
      {"EMPTY", "\r\n", "Not a cursor file: fewer than 256 numbers    *Press A Key*"},
      {"JUNK", junk, "Not a cursor file: text that is not a number    *Press A Key*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = fresh_dir("pt-badload");
    if (!c.content.empty()) write_file(dir / (std::string(c.name) + ".CUR"), c.content);
    const std::string script = kStart + PickColor(40) + PaintCell(2, 3) + "shot before.png\n" +
                               Prompt("L", std::string("type ") + c.name + "\n") + "shot panel.png\nkey SPACE\n" +
                               "wait 100ms\nshot after.png\n" + PaintCell(4, 4) + "shot painted.png\n" + kQuit;
    RunResult r = run_headless(kPtredit, dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(PanelDifference(Shot(dir / "panel.png"), c.message), "");
    EXPECT_EQ(Shot(dir / "after.png").indexes, Shot(dir / "before.png").indexes) << "the screen as it was";
    cursorfile::Values want{};
    want[16 * 3 + 2] = want[16 * 4 + 4] = 40;
    ExpectScreenShows(Shot(dir / "painted.png"), want, "editing went on");
  }
}

// A save that cannot replace the file says why on the panel; the old file stays, and the
// image being edited is saved under another name afterwards.
TEST(Ptredit, AFailedSaveKeepsTheOldFileAndTheImage) {
  auto dir = fresh_dir("pt-ro");
  const std::string old = CurText(Distinct());
  write_file(dir / "KEEP.CUR", old);
  fs::permissions(dir / "KEEP.CUR", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string script = kStart + PaintCell(6, 1) + Prompt("S", "type KEEP\n") + "shot panel.png\nkey SPACE\n" +
                             "wait 100ms\n" + Prompt("S", "type NEW\n") + kQuit;
  RunResult r = run_headless(kPtredit, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(read_file(dir / "KEEP.CUR"), old);
  EXPECT_EQ(PanelDifference(Shot(dir / "panel.png"), "Permission denied: KEEP.CUR    *Press A Key*"), "");
  cursorfile::Values want{};
  want[16 * 1 + 6] = 15;
  EXPECT_EQ(read_file(dir / "NEW.CUR"), CurText(want));
}

TEST(Ptredit, TipsFollowThePointerAndSlashOrQuestionMarkToggleThem) {
  auto dir = fresh_dir("pt-tips");
  const std::string script = kStart + "mouse 346 65\nwait 100ms\nshot up.png\n" + "type /\nwait 50ms\n" +
                             "mouse 314 97\nwait 100ms\nshot off.png\n" + "type ?\nwait 50ms\nshot on.png\n" +
                             "mouse 600 200\nwait 100ms\nshot none.png\n" + kQuit;
  RunResult r = run_headless(kPtredit, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  auto tip_line = [](const PngFile& p) {
    return std::vector<uint8_t>(p.indexes.begin() + 465 * 640, p.indexes.begin() + 480 * 640);
  };
  const PngFile up = Shot(dir / "up.png"), off = Shot(dir / "off.png"), on = Shot(dir / "on.png"),
                none = Shot(dir / "none.png");
  EXPECT_NE(tip_line(up), std::vector<uint8_t>(15 * 640, 0)) << "a tip is shown";
  EXPECT_EQ(tip_line(off), tip_line(up)) << "tips off: the old tip stays";
  EXPECT_NE(tip_line(on), tip_line(up)) << "tips on again: the tip of the button now under the pointer";
  EXPECT_EQ(tip_line(none), std::vector<uint8_t>(15 * 640, 0)) << "no button: blanks";
}

TEST(Ptredit, StartOverClearsTheGridEscEndsAndARunOutScriptEndsWithStatus3) {
  auto dir = fresh_dir("pt-clear");
  const std::string script = kStart + "shot fresh.png\n" + PickColor(9) + PaintCell(5, 5) + "type c\nwait 100ms\n" +
                             "mouse 600 200\nwait 100ms\nshot cleared.png\n" + kQuit;
  RunResult r = run_headless(kPtredit, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const PngFile fresh = Shot(dir / "fresh.png"), cleared = Shot(dir / "cleared.png");
  ExpectScreenShows(cleared, cursorfile::Values{}, "after C");
  // The same screen as at the start, but for the pointer and the readouts.
  int differ = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 640; ++x) differ += fresh.index(x, y) != cleared.index(x, y);
  EXPECT_LT(differ, 2 * 256) << "pixels differ";
  EXPECT_TRUE(r.out.empty() || r.out.find_first_not_of(" \r\n") == std::string::npos) << r.out;
  // Without Esc the editor waits on, redrawing, until the script has been out for 10 s.
  RunResult starved = run_headless(kPtredit, dir, kStart);
  EXPECT_EQ(starved.status, 3) << starved.err;
}

}  // namespace
