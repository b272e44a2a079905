// tvbuild's component dialogs end to end: the real program, headless, driven with the
// mouse; the switches are read back from tvbuild.dat and the viewer from the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "descriptions.h"
#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
const std::string kTvbuild = std::string(SUITE_BIN_DIR) + "/tvbuild";

// Switch positions in the settings file.
enum Switch {
  kStandard, kSound, kKeyboard, kSVGA, kEMS, kXMS,
  kScrolling, k3D, kMouse, kImport, kExport, kBlending, kFonts, kTimer
};
constexpr std::array<Switch, 7> kSubComponents = {kScrolling, k3D, kMouse, kImport, kExport, kBlending, kFonts};

struct Settings {
  std::string compiler45, library45, compiler71, library71;
  int16_t create_log = 0, reserved = 0;
  std::array<std::string, 4> extra;
  std::array<int16_t, 14> switches{};
};

// tvbuild.dat: strings as a 16-bit count and their bytes, integers 16-bit, little-endian.
std::string Encode(const Settings& s) {
  std::string out;
  auto word = [&](int v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  auto text = [&](const std::string& t) { word(int(t.size())), out += t; };
  text(s.compiler45);
  word(s.create_log);
  word(s.reserved);
  for (const auto& e : s.extra) text(e);
  text(s.library45);
  text(s.compiler71);
  text(s.library71);
  for (int16_t v : s.switches) word(v);
  return out;
}

// Rows of the components dialog, top to bottom, and of the sub-components dialog.
enum LibraryRow { kRowStandard, kRowEMS, kRowSound, kRowSVGA, kRowKeyboard, kRowXMS, kRowTimer };
enum SubRow { kRow3D, kRowMouse, kRowScrolling, kRowImport, kRowExport, kRowBlending, kRowFonts };

std::string Click(int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 100ms\nclick left\nwait 300ms\n";
}
// The main screen, then Setup > "Library     " (the second row of the Setup menu).
const std::string kOpenComponents =
    "wait 1s\nmouse 60 10\nwait 100ms\npress left\nwait 1500ms\nmouse 60 48\nwait 200ms\nrelease left\nwait 1s\n";
std::string ClickLibraryBox(LibraryRow r) { return Click(215, 115 + 16 * r); }
std::string ClickLibraryInfo(LibraryRow r) { return Click(367, 116 + 16 * r); }
const std::string kOpenSubComponents = Click(380, 164);
std::string ClickSubBox(SubRow r) { return Click(416, 189 + 16 * r); }
std::string ClickSubInfo(SubRow r) { return Click(558, 189 + 16 * r); }
const std::string kComponentsOk = Click(297, 368);
const std::string kSubComponentsOk = Click(492, 313);
std::string ClickExtraField(int i) { return Click(230, 275 + 20 * i); }
// Escape on the main screen ends the program.
const std::string kQuit = "key ESC\nwait 1s\n";
// The pointer parked on the desktop, away from every dialog.
const std::string kPark = "mouse 620 300\nwait 300ms\n";

PngFile Shot(const fs::path& dir, const std::string& name) {
  PngFile png;
  EXPECT_TRUE(read_png((dir / name).string(), png)) << name;
  return png;
}

TEST(TvbuildComponents, ChosenComponentsAndExtraObjectsAreSaved) {
  auto dir = fresh_dir("tvb-choose");
  // Standard, EMS, SVGA (which brings its seven sub-components) and Timer on; a name in
  // the first extra field, a second field edited and given up with Escape; a second
  // Escape closes the dialog, which saves.
  std::string script = kOpenComponents + ClickLibraryBox(kRowStandard) + ClickLibraryBox(kRowEMS) +
                       ClickLibraryBox(kRowSVGA) + ClickLibraryBox(kRowTimer) + ClickExtraField(0) +
                       "type MY.OBJ\nkey ENTER\nwait 300ms\n" + ClickExtraField(1) +
                       "type gone\nkey ESC\nwait 300ms\nkey ESC\nwait 500ms\n" + kQuit;
  RunResult r = run_headless(kTvbuild, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  Settings want;
  for (Switch s : {kStandard, kEMS, kSVGA, kTimer}) want.switches[s] = 1;
  for (Switch s : kSubComponents) want.switches[s] = 1;
  want.extra[0] = "my.obj";
  EXPECT_EQ(read_file(dir / "tvbuild.dat"), Encode(want));
}

// The SVGA switch sets all seven sub-components to its own new state whenever it
// changes, and leaves them alone otherwise.
TEST(TvbuildComponents, SvgaSwitchCouplesItsSubComponents) {
  struct Case {
    int svga_clicks;
    int16_t svga_after;
    std::array<int16_t, 7> subs_after;
  };
  const std::array<int16_t, 7> mixed = {1, 0, 1, 0, 1, 0, 1};
  const Case cases[] = {
      {0, 1, mixed},                  // untouched: the mixed choice stays
      {1, 0, {0, 0, 0, 0, 0, 0, 0}},  // off: all off
      {2, 1, {1, 1, 1, 1, 1, 1, 1}},  // off and on again: all on, whatever they were
  };
  for (const Case& c : cases) {
    auto dir = fresh_dir("tvb-couple");
    Settings before;
    before.switches[kSVGA] = 1;
    before.reserved = 0x1234;
    for (size_t i = 0; i < kSubComponents.size(); ++i) before.switches[kSubComponents[i]] = mixed[i];
    write_file(dir / "tvbuild.dat", Encode(before));
    std::string script = kOpenComponents;
    for (int i = 0; i < c.svga_clicks; ++i) script += ClickLibraryBox(kRowSVGA);
    RunResult r = run_headless(kTvbuild, dir, script + kComponentsOk + kQuit);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    Settings want = before;
    want.switches[kSVGA] = c.svga_after;
    for (size_t i = 0; i < kSubComponents.size(); ++i) want.switches[kSubComponents[i]] = c.subs_after[i];
    EXPECT_EQ(read_file(dir / "tvbuild.dat"), Encode(want)) << c.svga_clicks << " clicks on SVGA";
  }
}

// The sub-components' boxes take clicks only while SVGA is on; with SVGA off they are
// drawn once and are dead.
TEST(TvbuildComponents, SubComponentBoxesAreDeadWhileSvgaIsOff) {
  for (int16_t svga : {0, 1}) {
    auto dir = fresh_dir("tvb-dead");
    Settings before;
    before.switches[kSVGA] = svga;
    for (Switch s : kSubComponents) before.switches[s] = svga;
    write_file(dir / "tvbuild.dat", Encode(before));
    std::string script = kOpenComponents + kOpenSubComponents + ClickSubBox(kRow3D) + ClickSubBox(kRowFonts) +
                         kPark + "shot sub.png\n" + kSubComponentsOk + kComponentsOk + kQuit;
    RunResult r = run_headless(kTvbuild, dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    Settings want = before;
    if (svga) want.switches[k3D] = want.switches[kFonts] = 0;
    EXPECT_EQ(read_file(dir / "tvbuild.dat"), Encode(want)) << "SVGA " << svga;
    // A set box has its mark (colour 1) in the middle, a clear one its face (29).
    PngFile sub = Shot(dir, "sub.png");
    const int mouse_mark = svga ? 1 : 29;
    EXPECT_EQ(sub.index(416, 189 + 16 * kRow3D), 29) << "SVGA " << svga;
    EXPECT_EQ(sub.index(416, 189 + 16 * kRowMouse), mouse_mark) << "SVGA " << svga;
    EXPECT_EQ(sub.index(416, 189 + 16 * kRowFonts), 29) << "SVGA " << svga;
  }
}

// The video BIOS 8x8 character set, which the viewer draws its text in.
bool Glyph8x8Bit(unsigned char c, int dx, int dy) {
  static const std::vector<uint8_t> font = [] {
    std::ifstream in(std::string(SUITE_DATA_DIR) + "/fonts/font8x8.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return (font.at(size_t(c) * 8 + size_t(dy)) >> (7 - dx)) & 1;
}

// Every pixel of the cells of `line` drawn at (x, y) is white (15) on the glyph and blue
// (1) elsewhere. Returns the first wrong pixel as a message, or "".
std::string CheckViewerLine(const PngFile& png, int x, int y, const std::string& line) {
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < int(line.size()) * 8; ++dx) {
      const int want = Glyph8x8Bit(uint8_t(line[size_t(dx / 8)]), dx % 8, dy) ? 15 : 1;
      const int got = png.index(x + dx, y + dy);
      if (got != want)
        return "\"" + line + "\" at (" + std::to_string(x + dx) + ", " + std::to_string(y + dy) + "): colour " +
               std::to_string(got) + ", expected " + std::to_string(want);
    }
  return "";
}

TEST(TvbuildComponents, FontLoadingDescriptionShowsItsLinesAsWritten) {
  auto dir = fresh_dir("tvb-text");
  RunResult r = run_headless(kTvbuild, dir,
                             kOpenComponents + kOpenSubComponents + ClickSubInfo(kRowFonts) + kPark +
                                 "shot text.png\nkey ESC\nwait 300ms\n" + kSubComponentsOk + kComponentsOk + kQuit);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  PngFile png = Shot(dir, "text.png");
  // The window (90, 180)-(553, 247), one line every 8 rows from its top.
  const std::vector<std::string> lines = {
      "",
      " The Font Loanding library is a sub library to the SVGA ",
      " library, therefor it cannot run without it.",
      " This libray is necessary for loading custom font files.",
      "",
      " Sub/function list:",
      "",
      " Tarvik.LoadFONT (Filename)",
  };
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(CheckViewerLine(png, 90, 180 + 8 * int(i), lines[i]), "");
  // Below the text the picture is blank down to the view's last row.
  for (int y = 180 + 64; y <= 247; ++y) EXPECT_EQ(png.index(300, y), 1) << y;
}

// Each description has the lines its window was sized for, and every window is at most 4
// rows taller than its text, so the picture (text + 4 rows) covers the whole view.
TEST(TvbuildComponents, DescriptionsFitTheirWindows) {
  struct Want {
    int number, x1, y1, x2, y2, lines;
  };
  const Want table[] = {
      {1, 100, 95, 500, 350, 40},  {2, 50, 95, 590, 360, 33},   {3, 120, 120, 520, 330, 26},
      {4, 100, 95, 500, 350, 50},  {5, 100, 140, 500, 224, 10}, {6, 50, 130, 600, 315, 23},
      {7, 90, 130, 560, 270, 17},  {41, 30, 120, 610, 250, 16}, {42, 90, 120, 550, 300, 22},
      {43, 90, 170, 550, 290, 15}, {44, 90, 180, 550, 270, 11}, {45, 90, 180, 550, 262, 10},
      {46, 90, 180, 553, 270, 11}, {47, 90, 180, 553, 247, 8},
  };
  for (const Want& w : table) {
    const tvbuild::Description* d = tvbuild::FindDescription(w.number);
    ASSERT_NE(d, nullptr) << w.number;
    EXPECT_EQ((std::array<int, 4>{d->X1, d->Y1, d->X2, d->Y2}), (std::array<int, 4>{w.x1, w.y1, w.x2, w.y2}))
        << w.number;
    EXPECT_EQ(int(d->Lines.size()), w.lines) << w.number;
    EXPECT_LE(d->Y2 - d->Y1, 8 * int(d->Lines.size()) + 4) << w.number;
  }
  EXPECT_EQ(tvbuild::FindDescription(8), nullptr);
}

// A description drawn over the dialog and put away again leaves every pixel of the screen
// as it was: with the close button (SVGA, a picture taller than its window, with a bar,
// scrolled to its end) and with Escape (Keyboard, no bar).
TEST(TvbuildComponents, ClosedDescriptionRestoresTheScreenBehindIt) {
  auto dir = fresh_dir("tvb-restore");
  // SVGA's thumb (centre y 176 at the top of the track) dragged past the track's end.
  const std::string drag = "mouse 509 176\nwait 100ms\npress left\nwait 100ms\nmouse 509 470\nwait 300ms\n"
                           "release left\nwait 300ms\n";
  std::string script = kOpenComponents + kPark + "shot before.png\n" + ClickLibraryInfo(kRowSVGA) + kPark +
                       "shot svga.png\n" + drag + kPark + "shot svga_end.png\n" + Click(495, 99) + kPark +
                       "shot after_close.png\n" +
                       ClickLibraryInfo(kRowKeyboard) + kPark + "shot keyboard.png\nkey ESC\nwait 300ms\n" + kPark +
                       "shot after_escape.png\n" + kComponentsOk + kQuit;
  RunResult r = run_headless(kTvbuild, dir, script);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  PngFile before = Shot(dir, "before.png"), svga = Shot(dir, "svga.png"), svga_end = Shot(dir, "svga_end.png");
  PngFile keyboard = Shot(dir, "keyboard.png");
  PngFile after_close = Shot(dir, "after_close.png"), after_escape = Shot(dir, "after_escape.png");
  ASSERT_EQ(before.indexes.size(), size_t(640 * 480));
  // SVGA's window (100, 95)-(500, 350): its second line, and the bar's thumb outline at
  // the top of the track right of the view.
  EXPECT_EQ(CheckViewerLine(svga, 100, 95 + 8, " The SVGA library contains the basic drawing"), "");
  EXPECT_EQ(svga.index(503 + 6, 95), 21) << "the thumb's outline";
  // At the track's end the view's 256 rows start at picture row 146: the last line, row
  // 392 of the picture, is on screen row 341.
  EXPECT_EQ(CheckViewerLine(svga_end, 100, 95 + 392 - 146, " Tarvik.PUT (X, Y, Array())"), "");
  // Keyboard's window (100, 140)-(500, 224) holds its 80 rows: no bar beside it.
  EXPECT_EQ(CheckViewerLine(keyboard, 100, 140 + 8 * 5, " Sub/function list:"), "");
  for (int y = 140; y <= 224; ++y) ASSERT_EQ(keyboard.index(503 + 6, y), before.index(503 + 6, y)) << y;
  EXPECT_TRUE(after_close.indexes == before.indexes) << "closed with the close button";
  EXPECT_TRUE(after_escape.indexes == before.indexes) << "closed with Escape";
}

TEST(TvbuildComponents, WithoutExpandedMemoryADescriptionIsAMessage) {
  auto dir = fresh_dir("tvb-noems");
  // The message box is shown and closed with Escape; the dialog stays, whole, and takes a
  // click.
  std::string script = kOpenComponents + kPark + "shot before.png\n" + ClickLibraryInfo(kRowStandard) + kPark +
                       "shot message.png\nkey ESC\nwait 300ms\n" + kPark + "shot after.png\n" +
                       ClickLibraryBox(kRowStandard) + kComponentsOk + kQuit;
  RunResult r = run_headless(kTvbuild, dir, script, {}, {{"DOSPC_EMS_KB", "0"}});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  Settings want;
  want.switches[kStandard] = 1;
  EXPECT_EQ(read_file(dir / "tvbuild.dat"), Encode(want));
  PngFile message = Shot(dir, "message.png");
  // The box is 195 wide centred on 320 from y 100: body colour 8, the message on blue.
  EXPECT_EQ(message.index(224, 120), 8);
  EXPECT_EQ(message.index(226, 140), 1);
  // The box is erased with the desktop colour; the dialog it covered comes back whole.
  EXPECT_TRUE(Shot(dir, "after.png").indexes == Shot(dir, "before.png").indexes);
}

}  // namespace

namespace {

// Too little expanded memory for a description's picture ends the builder with the
// library's message, drawn where the screen is; the terminal is told it too.
TEST(TvbuildComponents, OutOfExpandedMemoryEndsWithTheMessageInTheTerminal) {
  auto dir = fresh_dir("tvb-lowems");
  std::string script = kOpenComponents + kPark + ClickLibraryInfo(kRowSVGA) + "wait 500ms\n";
  RunResult r = run_headless(kTvbuild, dir, script, {}, {{"DOSPC_EMS_KB", "64"}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Error:Out of expanded memory\n"), std::string::npos) << r.out;
}

}  // namespace
