// tvbuild: its widgets driven in a machine of the test's own (a script delivers the mouse
// and keys while a widget waits), the settings file, and the real program end to end
// with stand-in LIB and LINK programs that record the response files they are given.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "tvbuild.h"
#include "widgets.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
namespace T = g2b::Tarvik;
using tvbuild::kDrawMode;
using tvbuild::kPressMode;

// SUITE_BIN_DIR is a string given at compile time; the whole path is what UserFolder::Run starts,
// whereas the widget tests call the builder's functions directly in the test process.
const std::string kTvbuild = std::string(SUITE_BIN_DIR) + "/tvbuild";

// ---------------------------------------------------------------------------------------
// Widgets in a machine of the test's own: 640x480x8, desktop colour, cursor shown.

class WidgetTest : public ::testing::Test {
 protected:
  // The machine holds a plain pointer to the front end, and frontend_ is destroyed before
  // machine_, so the pointer is cleared first. The current machine is cleared too, or the next
  // test would start with a pointer to a dead one. machine_ is still null when Start was not
  // called.
  ~WidgetTest() override {
    if (machine_) machine_->set_frontend(nullptr);
    dospc::set_current_machine(nullptr);
  }

  // Boots with `script` driving the input, then sets up the builder's screen.
  // Shots named in the script are saved in the test's folder.
  void Start(const std::string& script) {
    dir_ = fresh_dir("tvb-widget");
    std::string text = script;
    // Puts the test's folder in front of each file name after "shot ". Stepping 5 on leaves the
    // word just found behind, so the loop cannot find it again. Text to be typed that holds "shot
    // " would be changed as well.
    for (size_t at = 0; (at = text.find("shot ", at)) != std::string::npos; at += 5)
      text.insert(at + 5, dir_.string() + "/");
    write_file(dir_ / "input.script", text);
    dospc::Settings s;
    s.drive_c = dir_.string();
    dospc::set_current_machine(nullptr);
    machine_ = std::make_unique<dospc::Machine>(s);
    // From here on the library calls work on this machine, so it has to be current before the
    // screen is set up below.
    dospc::set_current_machine(machine_.get());
    std::string error;
    frontend_ = dospc::make_headless_frontend(*machine_, (dir_ / "input.script").string(), error);
    ASSERT_TRUE(frontend_) << error;
    // Without the front end attached no script line would arrive, and the loops that wait for a
    // press would not end.
    machine_->set_frontend(frontend_.get());
    // The library's state is per program; each test is a new program.
    g2b::Mouse = {};
    // The mode comes first, since the font, the clear and the cursor all belong to the graphics
    // screen it sets up.
    g2b::Set640x480(8);
    g2b::SetROMFont(1);
    T::CLS(tvbuild::kDesktopColour);
    // Shown last, on the cleared screen. Tests that draw or read pixels themselves turn the cursor
    // off and on again in pairs around that work.
    T::MouseOn();
  }

  // A dialog's polling loop until the script puts the left button down.
  void UntilPressed() {
    while (!(T::MouseB() & 1)) tvbuild::PollMouse();
  }

  // A pixel of the screen, read with the cursor hidden so that it is not in the way.
  int Pixel(int x, int y) {
    // The value is fetched before the cursor goes back on; reading afterwards could return a pixel
    // of the cursor instead of the widget.
    T::MouseOff();
    const int p = T::POINT(int16_t(x), int16_t(y));
    T::MouseOn();
    return p;
  }
  // Reads back a picture the script has saved. The file exists only once the script has got past
  // its shot line, which happens while a widget waits, so call this after the widget has returned.
  // A failed read is reported without ending the test, as ASSERT cannot be used in a function that
  // returns a value.
  PngFile Shot(const std::string& name) {
    PngFile png;
    EXPECT_TRUE(read_png((dir_ / name).string(), png)) << name;
    return png;
  }

  // The order of these three matters: members are destroyed from last to first, so the front end,
  // which was made from the machine, goes before the machine.
  fs::path dir_;
  std::unique_ptr<dospc::Machine> machine_;
  std::unique_ptr<dospc::FrontEnd> frontend_;
};

// Moves the pointer, then lets 50 ms pass so that the waiting code can poll it at the new point
// before the next event arrives.
std::string Mouse(int x, int y) { return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50ms\n"; }
// Press at one point, release at another.
std::string PressMoveRelease(int x1, int y1, int x2, int y2) {
  // The same point given twice makes a plain click. The 100 ms with the button down give the
  // polling loop time to see the press and the widget time to act on it before the pointer moves.
  return Mouse(x1, y1) + "press left\nwait 100ms\n" + Mouse(x2, y2) + "release left\nwait 100ms\n";
}

// The table climbs 5 colours in every 8 letters: each entry equals 32 + (5 x i + 3) / 8 in whole
// numbers. Letter 12 gives 32 + 63 / 8 = 39, and the last one, letter 27, gives 32 + 138 / 8 = 49.
TEST(TvbuildTitle, LetterColoursRunFrom32To49) {
  const int expected[28] = {32, 33, 33, 34, 34, 35, 36, 36, 37, 38, 38, 39, 39, 40,
                            41, 41, 42, 43, 43, 44, 44, 45, 46, 46, 47, 48, 48, 49};
  for (int i = 0; i < 28; ++i) EXPECT_EQ(tvbuild::TitleLetterColour(i), expected[i]) << "letter " << i;
}

// The empty path has to stay empty, because a lone backslash would name the root of the drive
// instead of no folder at all.
TEST(TvbuildPaths, AddBackslashOnlyWhereMissing) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"c:\\qb45", "c:\\qb45\\"}, {"c:\\qb45\\", "c:\\qb45\\"}, {"x", "x\\"}};
  for (const auto& [in, out] : cases) {
    std::string path = in;
    tvbuild::AddBackslash(path);
    EXPECT_EQ(path, out) << in;
  }
}

// The push button at (100, 100) with "Ok": hit area (97, 97)-(118, 118). The small button
// at (300, 100) with "x": hit area (297, 97)-(310, 109) going down, to y 110 coming up.
TEST_F(WidgetTest, ButtonsClickOnlyWhenReleasedOnTheButton) {
  // The release points sit on both sides of the borders: 118 is the push button's last column and
  // 119 is outside; for the small button y 110 still counts and 111 does not. The presses
  // themselves are all inside, so only the release decides.
  struct Case {
    bool small;
    int releaseX, releaseY;
    int clicked;
  } cases[] = {
      {false, 105, 105, 1}, {false, 118, 118, 1}, {false, 119, 105, 0}, {false, 105, 130, 0},
      {true, 302, 110, 1},  {true, 302, 111, 0},
  };
  std::string script;
  // All the cases go into one script, which is used up while the widgets wait. The loop below must
  // therefore take the cases in the same order as this one.
  for (const auto& c : cases)
    script += PressMoveRelease(c.small ? 302 : 105, c.small ? 102 : 105, c.releaseX, c.releaseY);
  script += "shot pressed.png\n";  // never reached before the checks below
  Start(script);
  tvbuild::PushButton(100, 100, "Ok", kDrawMode);
  tvbuild::SmallButton(300, 100, "x", 1, kDrawMode);
  for (const auto& c : cases) {
    // Returns as soon as the left button is down. The call in press mode that follows does its own
    // waiting, and its result depends on where the button comes up.
    UntilPressed();
    const int result = c.small ? tvbuild::SmallButton(300, 100, "x", 1, kPressMode)
                               : tvbuild::PushButton(100, 100, "Ok", kPressMode);
    EXPECT_EQ(result, c.clicked) << (c.small ? "small" : "push") << " released at " << c.releaseX << ","
                                 << c.releaseY;
    // Raised again either way: light left edge, raised face.
    EXPECT_EQ(Pixel(c.small ? 299 : 99, 105), 28);
    EXPECT_EQ(Pixel(c.small ? 300 : 100, 100), 26);
  }
}

TEST_F(WidgetTest, ButtonLooksPressedWhileHeld) {
  // The picture is taken between press and release, while PushButton has not yet returned. By the
  // time the test can read the screen itself, the button is drawn raised again.
  Start(Mouse(105, 105) + "press left\nwait 100ms\nshot held.png\nrelease left\nwait 100ms\n");
  tvbuild::PushButton(100, 100, "Ok", kDrawMode);
  UntilPressed();
  EXPECT_EQ(tvbuild::PushButton(100, 100, "Ok", kPressMode), 1);
  // Compared with the raised button of the test above, the left edge has gone from 28 to 23 and
  // the face from 26 to 24, so the light seems to fall on the opposite side.
  PngFile held = Shot("held.png");
  EXPECT_EQ(held.index(99, 110), 23) << "left edge dark";
  EXPECT_EQ(held.index(116, 110), 28) << "right edge light";  // w = 15
  EXPECT_EQ(held.index(100, 100), 24) << "pressed face";
}

TEST_F(WidgetTest, ButtonInPressModeWithButtonUpDoesNothing) {
  Start("wait 100ms\n");
  // The script presses nothing, so the widget finds the button up and must return at once instead
  // of waiting for a release. It was not drawn before either, which is why the edge pixel still
  // has the desktop colour.
  EXPECT_EQ(tvbuild::PushButton(100, 100, "Ok", kPressMode), 0);
  EXPECT_EQ(Pixel(99, 105), tvbuild::kDesktopColour) << "nothing drawn";
}

TEST_F(WidgetTest, CheckBoxTogglesOnlyWhenReleasedInside) {
  // Two presses on the box: the first is released inside and toggles it, the second is released at
  // x 140 and must leave it as it was.
  Start(PressMoveRelease(105, 105, 108, 108) + PressMoveRelease(105, 105, 140, 105));
  // Passed by reference: the widget writes the new state here, and the second press starts from
  // what the first one left.
  int16_t state = 0;
  tvbuild::CheckBox(100, 100, state, "Caption", 15, 1, kDrawMode);
  // 120 + 100 is even, so one of the grey dots falls on this pixel; the checkerboard test below
  // has the full pattern.
  EXPECT_EQ(Pixel(120, 100), 8) << "stipple over the caption";
  UntilPressed();
  tvbuild::CheckBox(100, 100, state, "Caption", 15, 1, kPressMode);
  EXPECT_EQ(state, 1) << "released inside";
  EXPECT_EQ(Pixel(105, 105), 1) << "the mark";
  EXPECT_NE(Pixel(120, 100), 8) << "the caption drawn again, without stipple";
  // Drawn over with a clear box's stipple, to see that the press redraws it.
  T::MouseOff();
  // Wipes the box and its mark with colour 4. The outside release leaves the state alone, so the
  // colours found afterwards can only come from the widget drawing itself again.
  T::FILLBOX(100, 100, 110, 110, 4);
  T::MouseOn();
  UntilPressed();
  tvbuild::CheckBox(100, 100, state, "Caption", 15, 1, kPressMode);
  EXPECT_EQ(state, 1) << "released outside";
  EXPECT_EQ(Pixel(105, 105), 1) << "redrawn";
  EXPECT_EQ(Pixel(101, 101), 29);
}

TEST_F(WidgetTest, ClearCheckBoxGreysItsCaptionWithACheckerboard) {
  Start("wait 100ms\n");
  // 2 has its lowest bit clear, so it counts as off, and drawing the box writes the cleaned value
  // 0 back to the variable.
  int16_t state = 2;  // only the lowest bit counts
  tvbuild::CheckBox(100, 100, state, "Ab", 15, -1, kDrawMode);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(Pixel(105, 105), 29) << "no mark";
  // Rows 100..112, columns 112..132: dots where column + row is even (the first row
  // starts at 112, the next at 113 ...); the caption shows between them.
  for (int y = 100; y <= 112; ++y)
    for (int x = 112; x <= 132; ++x)
      if ((x + y) % 2 == 0) {
        EXPECT_EQ(Pixel(x, y), 8) << x << "," << y;
      }
  // 113 + 100 and 112 + 101 are both odd, so these two pixels lie between the dots. Without them a
  // solid block of colour 8 would pass the loop above.
  EXPECT_NE(Pixel(113, 100), 8);
  EXPECT_NE(Pixel(112, 101), 8);
}

// The field at (220, 145); a click puts it into editing, the keys follow.
TEST_F(WidgetTest, TextFieldTakesOnlyItsCharacters) {
  // Capitals become small letters, and the space and - / ? ; < = > ` | ! are dropped. Backspace
  // removes from the end: "abc" less two characters plus "Z" gives "az". Escape gives back the
  // text from before editing, and of 130 typed characters 128 are kept.
  struct Case {
    std::string before, keys, after;
  } cases[] = {
      {"", "type Ab\nkey ENTER\n", "ab"},
      {"", "type a b-c/d?e;f<g=h>i`j|k!l\nkey ENTER\n", "abcdefghijkl"},
      {"", "type ._:[]~\\9\nkey ENTER\n", "._:[]~\\9"},
      {"abc", "key BACKSPACE BACKSPACE\ntype Z\nkey ENTER\n", "az"},
      {"c:\\qb45", "type xyz\nkey BACKSPACE\ntype Q\nkey ESC\n", "c:\\qb45"},
      {"", "type " + std::string(130, 'x') + "\nkey ENTER\n", std::string(128, 'x')},
  };
  std::string script;
  // The keys must come after the click, since it is the press that gets the test out of
  // UntilPressed and into the field's editing loop.
  for (const auto& c : cases) script += PressMoveRelease(225, 150, 225, 150) + c.keys;
  Start(script);
  for (const auto& c : cases) {
    UntilPressed();
    // The field takes its starting text as an argument and returns the edited one, so each case
    // begins from its own "before" and not from what the last case typed.
    EXPECT_EQ(tvbuild::TextField(220, 145, c.before, kPressMode), c.after) << c.keys;
  }
}

// Editing starts with the caret off; half a second of the time-of-day clock later it
// shows (character 22, a bar in the lower half of the cell), then goes off again.
TEST_F(WidgetTest, TextFieldCaretBlinksByTheClock) {
  // By the script's waits the pictures fall about 350, 850 and 1400 ms after the press, or 200,
  // 700 and 1250 ms after the release. With a change every 500 ms, each lies well inside its own
  // phase, whichever of the two the blinking starts from. Shorter or longer waits can move a
  // picture onto a change.
  Start(PressMoveRelease(225, 150, 225, 150) + "wait 100ms\nshot off.png\nwait 500ms\nshot on.png\nwait 550ms\nshot off2.png\nkey ENTER\n");
  UntilPressed();
  EXPECT_EQ(tvbuild::TextField(220, 145, "", kPressMode), "");
  // Counts the pixels of colour 0 in the first character cell, 8 x 16 from (221, 146). The field
  // is empty, so no letter can add to the count; a result above 8 means more than a single row of
  // the cell.
  auto caretPixels = [&](const std::string& name) {
    PngFile png = Shot(name);
    int n = 0;
    for (int y = 146; y < 162; ++y)
      for (int x = 221; x < 229; ++x) n += png.index(x, y) == 0;
    return n;
  };
  EXPECT_EQ(caretPixels("off.png"), 0);
  EXPECT_GT(caretPixels("on.png"), 8);
  EXPECT_EQ(caretPixels("off2.png"), 0);
}

TEST_F(WidgetTest, TextFieldShowsTheLast15Characters) {
  Start("wait 100ms\n");
  // Of the 20 letters the last 15 begin at "f", so the first five, "abcde", must have moved out on
  // the left.
  const std::string text = "abcdefghijklmnopqrst";  // 20
  tvbuild::TextField(220, 145, text, kDrawMode);
  // The same characters printed where the field's text starts, on the field's face.
  T::MouseOff();
  // The two spaces stand for the empty rest of the field: 15 + 2 cells of 8 pixels make the 136
  // columns compared below. Printing at y 300 keeps this reference clear of the field.
  T::PRINT(221, 300, "fghijklmnopqrst  ", 0, 29);
  T::MouseOn();
  // ASSERT ends the test at the first pixel that differs; otherwise one wrong letter could print a
  // long list from the 2176 pixels compared.
  for (int dy = 0; dy < 16; ++dy)
    for (int dx = 0; dx < 136; ++dx)
      ASSERT_EQ(Pixel(221 + dx, 146 + dy), Pixel(221 + dx, 300 + dy)) << dx << "," << dy;
}

TEST_F(WidgetTest, MessageBoxTakesTheWiderOfTitleAndMessage) {
  // The half width is (8 x characters + 3) / 2, rounded down, for the longer of the two texts. The
  // 22-character title gives 179 / 2 = 89, which puts the outline at x 230 and 410; the
  // 28-character message gives 227 / 2 = 113.
  struct Case {
    std::string message, title;
    int halfWidth;
  } cases[] = {
      {"ok", "A title longer than it", (8 * 22 + 3) / 2},
      {"c:\\qb45\\lib.exe is not there", "Error", (8 * 28 + 3) / 2},
  };
  std::string script;
  // Each box stays open until its Escape, so the script takes the picture before that key. The
  // pauses let one box close and the next one open.
  for (size_t i = 0; i < std::size(cases); ++i)
    script += "wait 200ms\nshot box" + std::to_string(i) + ".png\nkey ESC\nwait 100ms\n";
  Start(script + Mouse(600, 400));
  for (size_t i = 0; i < std::size(cases); ++i) {
    tvbuild::MessageBox(320, 100, cases[i].message, cases[i].title);
    PngFile box = Shot("box" + std::to_string(i) + ".png");
    const int h = cases[i].halfWidth;
    EXPECT_EQ(box.index(320 - h - 1, 150), 15) << "outline, case " << i;
    EXPECT_EQ(box.index(320 + h + 1, 150), 15);
    EXPECT_EQ(box.index(320 - h - 2, 150), tvbuild::kDesktopColour);
    EXPECT_EQ(box.index(320 - h, 150), 8) << "body";
    // The lines above look at the saved picture of the open box, while this one reads the live
    // screen after MessageBox has returned.
    EXPECT_EQ(Pixel(320 - h - 1, 150), tvbuild::kDesktopColour) << "erased when closed";
  }
}

// The File menu at (3, 21): 199 x 71, rows k at 25+16k < y < 40+16k.
TEST_F(WidgetTest, MenuResultFollowsTheReleasePoint) {
  // An item's result is its row + 2, which leaves 1 for a release beside the menu and 0 for one
  // made before it has opened. Row 3 covers 73 < y < 88, so y 80 gives 5. At y 40 neither row 0 (y
  // < 40) nor row 1 (y > 41) matches. At y 90 row 4 matches, still inside the menu, which ends
  // near y 92.
  struct Case {
    int x, y, result;
  } cases[] = {
      {50, 30, 2},   // row 0
      {50, 80, 5},   // row 3, "Exit"
      {50, 40, 2},   // between rows 0 and 1: the row before is kept
      {50, 90, 6},   // below the last item, inside the band: a row without an item
      {300, 60, 1},  // beside the menu
  };
  std::string script;
  // The pointer passes over row 0 at (50, 30) on its way to each release point. This gives the
  // case at y 40 an earlier row to keep, and shows that leaving the menu drops that row again.
  for (const auto& c : cases) script += Mouse(10, 10) + "press left\nwait 100ms\n" + Mouse(50, 30) + Mouse(c.x, c.y) + "release left\nwait 100ms\n";
  Start(script);
  for (const auto& c : cases) {
    UntilPressed();
    EXPECT_EQ(tvbuild::PullDownMenu(3, 21, 1), c.result) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(3, 40), tvbuild::kDesktopColour) << "the screen behind is back";
  }
}

TEST_F(WidgetTest, MenuReleasedWhileOpeningReturns0AndRestoresTheScreen) {
  // No press is scripted, so the menu finds the button up from the start.
  Start("wait 100ms\n");
  T::MouseOff();
  // The whole screen gets one colour that is not the desktop's, so a single pixel left over from
  // the menu, or put back as plain desktop, shows in the loop below.
  T::FILLBOX(0, 0, 639, 479, 5);
  T::MouseOn();
  EXPECT_EQ(tvbuild::PullDownMenu(54, 21, 2), 0) << "the button is up before the menu has opened";
  for (int y = 21; y <= 21 + 39; ++y)
    for (int x = 54; x <= 54 + 103; ++x) ASSERT_EQ(Pixel(x, y), 5) << x << "," << y;
}

// A picture in EMS of 500 x `rows`, row r in colour 100 + r % 50.
uint16_t StripedPicture(int rows) {
  // One byte for each pixel of columns 0 to 500, with one row to spare: 700 rows take 501 x 701 =
  // 351,201 bytes.
  const uint16_t handle = g2b::AllExpMem(501 * (rows + 1));
  g2b::DefineEMSbufferSize(handle, 500, int16_t(rows), 0);
  // The colour repeats every 50 rows, so a pixel on the screen tells which picture row it shows:
  // row 10 is 110 and row 699 is 149.
  for (int r = 0; r < rows; ++r) T::LINE(0, int16_t(r), 500, int16_t(r), 100 + r % 50, -1);
  // Turns drawing back to the screen; the lines above went into the picture, and the caller's
  // widgets would follow them there.
  g2b::Setpage(0);
  return handle;
}

// The view (60, 50)-(560, 400): V = 350; a 700-row picture gives I = 350 x 0.5 / 2 = 87.
TEST_F(WidgetTest, ThumbDraggedPastTheTrackStaysAtItsEndAndPullsThePointer) {
  // The press at y 140 is on the thumb, whose middle rests at 137. The drag then goes to y 470,
  // well below the track's end at 400.
  Start(Mouse(566, 140) + "press left\nwait 100ms\n" + Mouse(566, 470) + "wait 100ms\nrelease left\nwait 100ms\n");
  const uint16_t handle = StripedPicture(700);
  // With first at 1 the call lays the view out anew: it ignores these values for offset and thumb,
  // sets both to the top position and clears first, so that the next call carries on from there.
  int16_t height = 700, first = 1, offset = -1, thumb = 0;
  EXPECT_EQ(tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(thumb, 50 + 87) << "clamped to the top";
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(Pixel(100, 60), 100 + 10) << "picture row 10";
  UntilPressed();
  EXPECT_EQ(tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb), 0);
  EXPECT_EQ(thumb, 400 - 87) << "held at the bottom of the track";
  EXPECT_EQ(T::MouseY(), 400 - 87) << "the pointer came along";
  // The middle of the thumb can go down to 400 - 87 = 313, which is 176 below its top position of
  // 137. 700 x 176 / 350 = 352, and the picture's last row then shows at y 50 + 699 - 352 = 397.
  EXPECT_EQ(offset, 352) << "the last rows show";  // 700 x (313 - 87 - 50) / 350
  EXPECT_EQ(Pixel(100, 50 + 699 - offset), 100 + 699 % 50) << "the picture's last row";
  // The thumb reaches 87 rows up from its middle, so its upper outline is at 313 - 87 = 226.
  EXPECT_EQ(Pixel(563, 400 - 87 - 87), 21) << "thumb outline";
  EXPECT_EQ(Pixel(570, 60), 1) << "track above the thumb";
}

TEST_F(WidgetTest, ViewNoTallerThanItsPictureHasNoBarAndIgnoresClicksBesideIt) {
  // Pressed and dragged where the bar of a longer picture would be, to show that this area does
  // nothing when there is no bar.
  Start(PressMoveRelease(566, 200, 566, 300));
  // The picture has 360 rows although the height passed is 100. ScrollView raises the height to
  // the view's 350, and the rows it then shows must exist in the buffer.
  const uint16_t handle = StripedPicture(360);
  int16_t height = 100, first = 1, offset = 0, thumb = 0;
  tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb);
  EXPECT_EQ(height, 350) << "raised to the view";
  EXPECT_EQ(Pixel(570, 200), tvbuild::kDesktopColour) << "no bar";
  UntilPressed();
  EXPECT_EQ(tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb), 0);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(Pixel(570, 200), tvbuild::kDesktopColour);
}

TEST_F(WidgetTest, ViewCloseButtonReportsTheClick) {
  Start(PressMoveRelease(554, 54, 554, 54));
  const uint16_t handle = StripedPicture(360);
  int16_t height = 360, first = 1, offset = 0, thumb = 0;
  tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb);
  EXPECT_EQ(Pixel(552, 51), 26) << "the close button over the picture";
  UntilPressed();
  // The result tells the caller to close the view: 1 for the close button, where the drag and the
  // click beside the view in the tests above gave 0.
  EXPECT_EQ(tvbuild::ScrollView(60, 50, 560, 400, height, handle, first, 1, 0, offset, thumb), 1);
}

// ---------------------------------------------------------------------------------------
// The settings file.

std::string Word(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// A text is stored as its length in two bytes, low byte first, and then its characters without an
// end mark: "c:\qb45\" is 08 00 and the eight characters.
std::string Field(const std::string& s) { return Word(int(s.size())) + s; }

TEST(TvbuildSettings, RecordIsStoredFieldByField) {
  tvbuild::BuilderSettingsRecord s;
  s.Compiler45Path = "c:\\qb45\\";
  s.CreateLog = 1;
  // A negative value shows that the integer keeps its bits: -2 is stored as FFFE and comes back as
  // it was.
  s.Reserved = -2;
  s.ExtraObject = {"a.obj", "", "", "my.lib"};
  s.Library45Path = "c:\\qb45\\lib\\";
  s.Compiler71Path = "d:\\";
  s.Library71Path = "";
  s.ComponentSwitch[tvbuild::kStandard] = 1;
  s.ComponentSwitch[tvbuild::kTimer] = 1;
  // Fourteen switches of two bytes, in the order of the component numbers: the first one, twelve
  // zeros in 24 bytes, and the last one.
  std::string switches = Word(1) + std::string(24, '\0') + Word(1);
  const std::string bytes = Field("c:\\qb45\\") + Word(1) + Word(0xFFFE) + Field("a.obj") + Field("") + Field("") +
                            Field("my.lib") + Field("c:\\qb45\\lib\\") + Field("d:\\") + Field("") + switches;
  EXPECT_EQ(tvbuild::EncodeSettings(s), bytes);
  // Seven empty texts and two integers take 2 bytes each, 18 in all, but the four extra entries
  // are separate: with the three paths and Compiler45Path that makes eight texts, so 16 + 4 + 28
  // for the switches = 48.
  EXPECT_EQ(tvbuild::EncodeSettings({}), std::string(48, '\0')) << "empty fields: 48 bytes";
  const auto back = tvbuild::DecodeSettings(bytes + "old bytes after the record");
  EXPECT_EQ(tvbuild::EncodeSettings(back), bytes) << "read back exactly, Reserved kept";
}

// A damaged file loads the fields that are whole; the rest keep their start-up values.
TEST(TvbuildSettings, DamagedFileLoadsWhatIsWhole) {
  // A whole beginning for the cases below: one path and two integers, so that what follows it can
  // be damaged while these three must still load.
  const std::string head = Field("c:\\qb45\\") + Word(1) + Word(7);
  // A field counts only when all its bytes are there: a count of 8 with 4 characters after it
  // leaves the path empty, and one byte of an integer leaves 0. A count of 32768 is refused
  // although 40,000 characters follow. In the last case six empty texts follow "e.obj", and then 9
  // bytes make four whole switches and half of a fifth.
  struct Case {
    std::string name, bytes;
    std::string compiler45;
    int createLog, reserved;
    std::string extra0;
  } cases[] = {
      {"empty", "", "", 0, 0, ""},
      {"inside the first count", "\x08", "", 0, 0, ""},
      {"count past the end", Field("c:\\qb45\\").substr(0, 6), "", 0, 0, ""},
      {"inside an integer", Field("c:\\qb45\\") + Word(1) + "\x07", "c:\\qb45\\", 1, 0, ""},
      {"count 65535", head + Word(0xFFFF) + std::string(100, 'x'), "c:\\qb45\\", 1, 7, ""},
      {"count 32768", head + Word(0x8000) + std::string(40000, 'x'), "c:\\qb45\\", 1, 7, ""},
      {"inside the switches", head + Field("e.obj") + std::string(6 * 2 + 9, '\0'), "c:\\qb45\\", 1, 7, "e.obj"},
  };
  for (const auto& c : cases) {
    const auto s = tvbuild::DecodeSettings(c.bytes);
    EXPECT_EQ(s.Compiler45Path, c.compiler45) << c.name;
    EXPECT_EQ(s.CreateLog, c.createLog) << c.name;
    EXPECT_EQ(s.Reserved, c.reserved) << c.name;
    EXPECT_EQ(s.ExtraObject[0], c.extra0) << c.name;
    EXPECT_EQ(s.ExtraObject[1], "") << c.name;
    EXPECT_EQ(s.Library71Path, "") << c.name;
  }
  // Switches: the whole ones are read, a half one and the rest stay 0.
  std::string bytes = head + std::string(2 * 7, '\0') + Word(1) + Word(1) + "\x01";
  // The 14 zero bytes are seven empty texts, the other entries and paths, so the switches start
  // right after them: two words of 1, and then a single byte that is half of the third.
  const auto s = tvbuild::DecodeSettings(bytes);
  EXPECT_EQ(s.ComponentSwitch[0], 1);
  EXPECT_EQ(s.ComponentSwitch[1], 1);
  EXPECT_EQ(s.ComponentSwitch[2], 0);
}

// These tests need only a drive C and a current machine, as loading and saving do not touch the
// screen; so there is no front end and no script.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    dir_ = fresh_dir("tvb-settings");
    dospc::Settings s;
    s.drive_c = dir_.string();
    machine_ = std::make_unique<dospc::Machine>(s);
    dospc::set_current_machine(machine_.get());
  }
  // Runs before the members are destroyed, so the current-machine pointer is gone before the
  // machine it points to.
  ~SettingsFileTest() override { dospc::set_current_machine(nullptr); }
  fs::path dir_;
  std::unique_ptr<dospc::Machine> machine_;
};

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
  const std::string old = tvbuild::EncodeSettings({});
  write_file(dir_ / "tvbuild.dat", old);
  // BuilderSettings is a global of the test process and may still hold another test's values.
  tvbuild::BuilderSettings = {};
  tvbuild::BuilderSettings.Compiler45Path = "c:\\new\\";
  machine_->dos.set_fault_plan({.fail_write = 1});
  // Stays -1 when SaveSettings returns normally, so a failure that goes unnoticed cannot be taken
  // for the expected status 1.
  int status = -1;
  try {
    tvbuild::SaveSettings();
  } catch (const dospc::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 1) << "the run-time error ends the program";
  EXPECT_EQ(read_file(dir_ / "tvbuild.dat"), old);
  // tvbuild.dat must be the sole entry in the folder, as a failed save has to clear up whatever
  // else it created.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file left";
}

TEST_F(SettingsFileTest, HugeFileLoadsItsRecordOnly) {
  tvbuild::BuilderSettingsRecord want;
  want.Library71Path = "c:\\qb71\\";
  want.ComponentSwitch[tvbuild::kFonts] = 1;
  // The 3 MB after the record are bytes of FF, which would show up as wrong switches if reading
  // ran past the fourteenth.
  write_file(dir_ / "tvbuild.dat", tvbuild::EncodeSettings(want) + std::string(3 << 20, '\xFF'));
  tvbuild::LoadSettings();
  EXPECT_EQ(tvbuild::EncodeSettings(tvbuild::BuilderSettings), tvbuild::EncodeSettings(want));
}

// ---------------------------------------------------------------------------------------
// The program end to end.

// A user's folder: QuickBASIC 4.5 and 7.1 below C:\qb45 and C:\qb71 (tools and libraries
// in one folder each), the stand-in tools as LIB.EXE and LINK.EXE, and tvbuild.dat.
struct UserFolder {
  fs::path dir;
  explicit UserFolder(const std::string& name) : dir(fresh_dir(name)) {}

  void InstallCompilers() {
    const std::map<std::string, std::vector<std::string>> libraries = {
        {"qb45", {"bcom45.lib", "bqlb45.lib", "qb.lib"}}, {"qb71", {"BRT71EFR.lib", "QBXQLB.lib", "QBX.lib"}}};
    for (const auto& [folder, files] : libraries) {
      fs::create_directories(dir / folder);
      for (const char* tool : {"LIB.EXE", "LINK.EXE"})
        fs::copy_file(TVBUILD_STAND_IN, dir / folder / tool, fs::copy_options::overwrite_existing);
      for (const auto& f : files) write_file(dir / folder / f, "library");
    }
  }
  // Writes through the builder's own encoder; the byte layout itself is checked separately in
  // RecordIsStoredFieldByField.
  void Settings(const tvbuild::BuilderSettingsRecord& s) { write_file(dir / "tvbuild.dat", tvbuild::EncodeSettings(s)); }
  std::string File(const std::string& name) const { return read_file(dir / name); }
  bool Has(const std::string& name) const { return fs::exists(dir / name); }
  PngFile Shot(const std::string& name) const {
    PngFile png;
    EXPECT_TRUE(read_png((dir / name).string(), png)) << name;
    return png;
  }
  // Runs the real program with the folder as its drive. Nothing of its memory can be seen from
  // here, so the tests judge it by its exit status, its output, the files it leaves and the
  // pictures the script saves.
  RunResult Run(const std::string& script, std::vector<std::string> args = {},
                std::map<std::string, std::string> env = {}) const {
    return run_headless(kTvbuild, dir, script, std::move(args), std::move(env));
  }
};

tvbuild::BuilderSettingsRecord Paths() {
  tvbuild::BuilderSettingsRecord s;
  s.Compiler45Path = s.Library45Path = "c:\\qb45\\";
  s.Compiler71Path = s.Library71Path = "c:\\qb71\\";
  return s;
}

// Starts from the four compiler paths and adds switches and extra entries. The order of the list
// does not matter, since each component sets its own switch; the object table decides the order in
// the response files.
tvbuild::BuilderSettingsRecord With(std::initializer_list<tvbuild::Component> on,
                                    std::array<std::string, 4> extra = {}) {
  auto s = Paths();
  for (auto c : on) s.ComponentSwitch[c] = 1;
  s.ExtraObject = extra;
  return s;
}

// The end goes after each line, the last one too, so an empty string at the end of a list stands
// for one more empty line: {"a", ""} with "\n" gives "a", an end, and another end.
std::string Lines(const std::string& end, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// /C45 with Enter at the prompt (the stored path), then a key after the librarian.
const std::string kTextBuild = "wait 200ms\nkey ENTER\nwait 500ms\nkey SPACE\nwait 500ms\n";
// Menus: the File title, the Setup title, and their rows.
std::string Menu(int titleX, int row) {
  // Aims at the middle of a row: row 3 is at y 30 + 48 = 78, inside its band of 73 to 88. The 300
  // ms after the press let the menu open, because a release before that gives 0 and picks nothing.
  return Mouse(titleX, 10) + "press left\nwait 300ms\n" + Mouse(titleX, 30 + 16 * row) + "release left\nwait 300ms\n";
}
// By row: 0 builds for 4.5, 1 builds for 7.1, 2 opens the log viewer and 3 is Exit.
std::string FileMenu(int row) { return Menu(20, row); }
std::string SetupMenu(int row) { return Menu(70, row); }
// A menu build: the key after the librarian, then the main screen again.
const std::string kAfterLib = "wait 500ms\nkey SPACE\nwait 1s\n";
// Escape ends the program on the main screen but closes a box or dialog that is still open. A test
// that leaves one open therefore does not end with status 0.
const std::string kQuit = "key ESC\nwait 500ms\n";

struct ResponseCase {
  const char* name;
  tvbuild::BuilderSettingsRecord settings;
  std::string librarian, linker;
};

// The response texts, written out from the object table, for 4.5 builds through /c45.
TEST(TvbuildBuild, CommandLineBuildWritesTheResponseTexts) {
  // The librarian's lines go on with "&" and the linker's with "+". Objects keep the table's
  // order, so KBH comes before TTIME although the timer is switched on first. With SVGA off, the
  // mouse, fonts and scrolling add nothing, while sound and EMS still do; SVGAEMS needs both SVGA
  // and EMS. Empty extra entries are skipped, and the others come after VER.
  const ResponseCase cases[] = {
      {"Standard and SVGA",
       With({tvbuild::kStandard, tvbuild::kSVGA}),
       Lines("\n", {"tarvik45.lib", "y", "+files\\45\\TARVIK&", "+files\\45\\SVGA&", "+files\\Shared\\VESACORE&",
                    "+files\\45\\VER&", "+c:\\qb45\\QB.LIB", ""}),
       Lines("\n", {"/QU /NOE /INF /NOD:BCOM45.LIB files\\45\\TARVIK+", "files\\45\\SVGA+",
                    "files\\Shared\\VESACORE+", "files\\45\\VER+", "c:\\qb45\\QB.LIB", "TARVIK45.QLB", "",
                    "c:\\qb45\\BQLB45.LIB", "", ""})},
      {"every switch off",
       With({}),
       Lines("\n", {"tarvik45.lib", "y", "+files\\45\\VER&", "+c:\\qb45\\QB.LIB", ""}),
       Lines("\n", {"/QU /NOE /INF /NOD:BCOM45.LIB files\\45\\VER+", "c:\\qb45\\QB.LIB", "TARVIK45.QLB", "",
                    "c:\\qb45\\BQLB45.LIB", "", ""})},
      {"sub-components with SVGA off",
       With({tvbuild::kSound, tvbuild::kMouse, tvbuild::kFonts, tvbuild::kScrolling, tvbuild::kEMS}),
       Lines("\n", {"tarvik45.lib", "y", "+files\\45\\SOUND&", "+files\\Shared\\SBCORE&", "+files\\45\\QBEMS&",
                    "+files\\45\\VER&", "+c:\\qb45\\QB.LIB", ""}),
       Lines("\n", {"/QU /NOE /INF /NOD:BCOM45.LIB files\\45\\SOUND+", "files\\Shared\\SBCORE+", "files\\45\\QBEMS+",
                    "files\\45\\VER+", "c:\\qb45\\QB.LIB", "TARVIK45.QLB", "", "c:\\qb45\\BQLB45.LIB", "", ""})},
      {"EMS with SVGA",
       With({tvbuild::kSVGA, tvbuild::kEMS, tvbuild::kTimer, tvbuild::kKeyboard}),
       Lines("\n", {"tarvik45.lib", "y", "+files\\45\\SVGA&", "+files\\Shared\\VESACORE&", "+files\\45\\QBEMS&",
                    "+files\\Shared\\KBH&", "+files\\Shared\\TTIME&", "+files\\Shared\\SVGAEMS&", "+files\\45\\VER&",
                    "+c:\\qb45\\QB.LIB", ""}),
       Lines("\n", {"/QU /NOE /INF /NOD:BCOM45.LIB files\\45\\SVGA+", "files\\Shared\\VESACORE+", "files\\45\\QBEMS+",
                    "files\\Shared\\KBH+", "files\\Shared\\TTIME+", "files\\Shared\\SVGAEMS+", "files\\45\\VER+",
                    "c:\\qb45\\QB.LIB", "TARVIK45.QLB", "", "c:\\qb45\\BQLB45.LIB", "", ""})},
      {"extra entries",
       With({tvbuild::kXMS}, {"mylib.lib", "", "c:\\objs\\two.obj", ""}),
       Lines("\n", {"tarvik45.lib", "y", "+files\\Shared\\XMS&", "+files\\45\\VER&", "+mylib.lib&",
                    "+c:\\objs\\two.obj&", "+c:\\qb45\\QB.LIB", ""}),
       Lines("\n", {"/QU /NOE /INF /NOD:BCOM45.LIB files\\Shared\\XMS+", "files\\45\\VER+", "mylib.lib+",
                    "c:\\objs\\two.obj+", "c:\\qb45\\QB.LIB", "TARVIK45.QLB", "", "c:\\qb45\\BQLB45.LIB", "", ""})},
  };
  for (const auto& c : cases) {
    UserFolder user("tvb-c45");
    user.InstallCompilers();
    user.Settings(c.settings);
    write_file(user.dir / "tarvik45.lib", "stale");
    write_file(user.dir / "TARVIK45.QLB", "stale");
    RunResult r = user.Run(kTextBuild, {"/c45"});
    ASSERT_EQ(r.status, 0) << c.name << r.err << r.out;
    EXPECT_EQ(user.File("LIB.RSP"), c.librarian) << c.name;
    EXPECT_EQ(user.File("LINK.RSP"), c.linker) << c.name;
    // Shows that LIB ran before LINK and that both got the same response file name. The semicolon
    // after LINK's makes the linker take its defaults for prompts left unanswered.
    EXPECT_EQ(user.File("TOOLS.LOG"), "LIB @QBresp.tmp\nLINK @QBresp.tmp;\n") << c.name;
    EXPECT_FALSE(user.Has("QBresp.tmp")) << c.name;
    EXPECT_FALSE(user.Has("build.log")) << c.name << ": CreateLog 0";
    EXPECT_FALSE(user.Has("tarvik45.lib")) << c.name << ": the old outputs are removed first";
    EXPECT_FALSE(user.Has("TARVIK45.QLB")) << c.name;
  }
}

TEST(TvbuildBuild, CommandLinePromptTakesATypedPathWithoutSavingIt) {
  UserFolder user("tvb-c45-typed");
  user.InstallCompilers();
  auto s = With({});
  // The stored folder does not exist, so the tools can run only if the typed path is the one used.
  s.Compiler45Path = "c:\\nowhere\\";
  user.Settings(s);
  const std::string before = user.File("tvbuild.dat");
  // The screen is dumped before Enter, while the prompt still waits with the typed text behind it.
  RunResult r = user.Run("wait 200ms\ntype c:\\QB45\\\ndump prompt.txt\nkey ENTER\nwait 500ms\nkey SPACE\nwait 500ms\n",
                         {"/C45"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(user.File("prompt.txt").substr(0, 40), "\nQB45 Location[c:\\nowhere\\]:c:\\QB45\\\n") << "an empty line, the prompt, the echo";
  EXPECT_NE(r.out.find("-hit any key-"), std::string::npos) << r.out;
  EXPECT_EQ(user.File("TOOLS.LOG"), "LIB @QBresp.tmp\nLINK @QBresp.tmp;\n");
  EXPECT_EQ(user.File("tvbuild.dat"), before) << "the typed path is never saved";
}

TEST(TvbuildBuild, LinkerWaitsForTheKeyAfterTheLibrarian) {
  UserFolder user("tvb-c45-wait");
  user.InstallCompilers();
  user.Settings(With({}));
  // This script has no Space, so it runs out while the builder waits between the two tools; the
  // run then ends with status 3 and LINK is missing from the log.
  RunResult r = user.Run("wait 200ms\nkey ENTER\nwait 1s\n", {"/c45"});
  EXPECT_EQ(r.status, 3) << "still waiting for the key";
  EXPECT_EQ(user.File("TOOLS.LOG"), "LIB @QBresp.tmp\n");
  EXPECT_NE(r.out.find("-hit any key-"), std::string::npos) << r.out;
}

TEST(TvbuildBuild, MenuBuildFor71UsesCarriageReturnAndLineFeed) {
  UserFolder user("tvb-71");
  user.InstallCompilers();
  write_file(user.dir / "extra.obj", "object");
  auto s = With({tvbuild::kStandard, tvbuild::kSound, tvbuild::kKeyboard, tvbuild::kSVGA, tvbuild::kEMS, tvbuild::kXMS,
                 tvbuild::kScrolling, tvbuild::k3D, tvbuild::kMouse, tvbuild::kImport, tvbuild::kExport,
                 tvbuild::kBlending, tvbuild::kFonts, tvbuild::kTimer},
                {"", "extra.obj", "", ""});
  s.CreateLog = 1;
  user.Settings(s);
  RunResult r = user.Run("wait 500ms\n" + FileMenu(1) + kAfterLib + "shot after.png\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // With all switches on, this is the table's full order, with VER after the components and the
  // extra entry last.
  const std::vector<std::string> objects = {
      "files\\71\\TARVIK", "files\\71\\SOUND", "files\\shared\\SBCORE", "files\\71\\SVGA", "files\\shared\\VESACORE",
      "files\\71\\QBEMS", "files\\shared\\XMS", "files\\shared\\KBH", "files\\shared\\TTIME", "files\\shared\\SVGAEMS",
      "files\\71\\QBXMS", "files\\shared\\SVGAXMS", "files\\71\\QB3D", "files\\shared\\SVGA3D",
      "files\\shared\\SVGAMOUS", "files\\shared\\SVGASCRO", "files\\71\\IMPORT", "files\\71\\EXPORT",
      "files\\shared\\BLEND256", "files\\71\\QBUFONTS", "files\\shared\\UFONT", "files\\71\\VER", "extra.obj"};
  // Both texts are made from the one list, so they cannot disagree about the objects: "+name&" for
  // the librarian and "name+" for the linker.
  std::vector<std::string> lib = {"tarvik71.lib", "y"}, link;
  for (const auto& o : objects) lib.push_back("+" + o + "&"), link.push_back(o + "+");
  for (const char* l : {"+c:\\qb71\\QBX.LIB", "", "", "", "+c:\\qb71\\BRT71EFR.LIB", ""}) lib.push_back(l);
  // The options share a line with the first object, as in the 4.5 texts.
  link[0] = "/QU /NOE /INF /NOD:BRT71EFR.LIB " + link[0];
  for (const char* l : {"c:\\qb71\\QBX.LIB+", "c:\\qb71\\QBXQLB.LIB", "TARVIK71.QLB", "", "c:\\qb71\\BRT71EFR.LIB", "", ""})
    link.push_back(l);
  EXPECT_EQ(user.File("LIB.RSP"), Lines("\r\n", lib));
  EXPECT_EQ(user.File("LINK.RSP"), Lines("\r\n", link));
  EXPECT_EQ(user.File("build.log"), "LINK stand-in: " + std::to_string(Lines("\r\n", link).size()) +
                                        " response bytes\r\n")
      << "CreateLog 1 keeps the linker's report";
  EXPECT_FALSE(user.Has("QBresp.tmp"));
  PngFile after = user.Shot("after.png");
  EXPECT_EQ(after.width, 640) << "the main screen is back";
  EXPECT_EQ(after.index(3, 3), 15) << "menu bar frame";
  EXPECT_EQ(after.index(300, 300), tvbuild::kDesktopColour);
}

// The tools replace tvbuild.dat while the builder waits for them: the next build uses
// the file's switches, not the ones the first build had in memory.
TEST(TvbuildBuild, MainScreenRereadsTheSettingsAfterABuild) {
  UserFolder user("tvb-reread");
  user.InstallCompilers();
  user.Settings(With({}));
  // Switches on one component more than the settings the program starts with, so the two builds
  // can be told apart by TARVIK.
  write_file(user.dir / "NEW.DAT", tvbuild::EncodeSettings(With({tvbuild::kStandard})));
  RunResult r = user.Run("wait 500ms\n" + FileMenu(0) + kAfterLib + "shot first.png\n" + FileMenu(0) + kAfterLib + kQuit,
                         {}, {{"STAND_IN_COPY", "NEW.DAT tvbuild.dat"}});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The file holds the response of the last LIB run. TARVIK is there only if the second build used
  // the settings read again from the disk.
  EXPECT_EQ(user.File("LIB.RSP"),
            Lines("\n", {"tarvik45.lib", "y", "+files\\45\\TARVIK&", "+files\\45\\VER&", "+c:\\qb45\\QB.LIB", ""}));
  EXPECT_EQ(user.File("TOOLS.LOG"), "LIB @QBresp.tmp\nLINK @QBresp.tmp;\nLIB @QBresp.tmp\nLINK @QBresp.tmp;\n");
  EXPECT_EQ(user.Shot("first.png").index(110, 10), 15) << "the main screen after the first build";
}

// Each missing file has its message box, one after the other; Escape closes each.
TEST(TvbuildBuild, MissingFilesAreReportedOneByOneAndNothingRuns) {
  UserFolder user("tvb-missing");
  user.InstallCompilers();
  // Two things are missing, a tool and an extra object, so two boxes are due, and the third
  // picture must show the bare desktop.
  fs::remove(user.dir / "qb45" / "LINK.EXE");
  user.Settings(With({}, {"", "", "gone.obj", ""}));
  RunResult r = user.Run("wait 500ms\n" + FileMenu(0) + Mouse(600, 400) +
                         "wait 300ms\nshot box1.png\nkey ESC\nwait 300ms\nshot box2.png\nkey ESC\nwait 300ms\n"
                         "shot none.png\n" + kQuit);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(user.Has("TOOLS.LOG")) << "no tool ran";
  EXPECT_FALSE(user.Has("QBresp.tmp"));
  // Both names (c:\qb45\link.exe, gone.obj) are shorter than the title.
  const int h = (8 * int(std::string("Error: path or file not found").size()) + 3) / 2;
  // The title has 29 characters, so the half width is 235 / 2 = 117: the outline is at x 202 and
  // the body starts at 203, in both boxes.
  for (const char* shot : {"box1.png", "box2.png"}) {
    PngFile box = user.Shot(shot);
    EXPECT_EQ(box.index(320 - h - 1, 150), 15) << shot;
    EXPECT_EQ(box.index(320 - h, 150), 8) << shot;
  }
  EXPECT_EQ(user.Shot("none.png").index(320 - h, 150), tvbuild::kDesktopColour) << "no third box";
}

TEST(TvbuildBuild, TildeInThe45LibraryPathStopsTheBuild) {
  UserFolder user("tvb-tilde");
  user.InstallCompilers();
  auto s = With({});
  s.Library45Path = "c:\\qb45~1\\";
  user.Settings(s);
  // There is one Escape for the box, and kQuit's must reach the main screen; a second box would
  // take that key and the run would not end with status 0.
  RunResult r = user.Run("wait 500ms\n" + FileMenu(0) + "wait 300ms\nshot box.png\nkey ESC\nwait 300ms\n" + kQuit);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(user.Has("TOOLS.LOG"));
  // One box, as wide as its title.
  const int h = (8 * int(std::string("Error: Lib.exe do accept names containing (~)").size()) + 3) / 2;
  // 45 characters give 363 / 2 = 181, so the outline is at x 138.
  EXPECT_EQ(user.Shot("box.png").index(320 - h - 1, 150), 15);
}

// The log viewer's message boxes, told apart by their widths: "No log file found" (17
// characters) and "EMM: No EMS memory found" (24), both under the title "Error".
int MessageHalfWidth(int characters) { return (8 * characters + 3) / 2; }

TEST(TvbuildLog, CreateLog0LeavesNoLogAndTheViewerSaysSo) {
  UserFolder user("tvb-nolog");
  user.InstallCompilers();
  user.Settings(With({tvbuild::kStandard}));
  // The log of an earlier build. With CreateLog at 0 the new build has to remove it, or the viewer
  // would show a report that does not belong to this build.
  write_file(user.dir / "build.log", "from an earlier build\r\n");
  RunResult r = user.Run("wait 500ms\n" + FileMenu(0) + kAfterLib + FileMenu(2) + "wait 300ms\nshot box.png\nkey ESC\nwait 300ms\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(user.File("TOOLS.LOG"), "LIB @QBresp.tmp\nLINK @QBresp.tmp;\n");
  EXPECT_FALSE(user.Has("build.log"));
  PngFile box = user.Shot("box.png");
  // 17 characters give a half width of 69 and the outline at x 250. The box for the longer EMS
  // message would have its outline at 222.
  EXPECT_EQ(box.index(320 - MessageHalfWidth(17) - 1, 150), 15);
  EXPECT_EQ(box.index(320 - MessageHalfWidth(17) - 2, 150), tvbuild::kDesktopColour);
}

TEST(TvbuildLog, EmptyLogIsNoLogAndStaysAway) {
  UserFolder user("tvb-emptylog");
  write_file(user.dir / "build.log", "");
  RunResult r = user.Run("wait 500ms\n" + FileMenu(2) + "wait 300ms\nshot box.png\nkey ESC\nwait 300ms\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(user.Shot("box.png").index(320 - MessageHalfWidth(17) - 1, 150), 15);
}

TEST(TvbuildLog, ViewerNeedsExpandedMemory) {
  UserFolder user("tvb-noems");
  // The log is there and not empty, so the missing memory is what the viewer has to complain
  // about: 24 characters, outline at x 222.
  write_file(user.dir / "build.log", "a log\r\n");
  RunResult r = user.Run("wait 500ms\n" + FileMenu(2) + "wait 300ms\nshot box.png\nkey ESC\nwait 300ms\n" + kQuit, {},
                         {{"DOSPC_EMS_KB", "0"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(user.Shot("box.png").index(320 - MessageHalfWidth(24) - 1, 150), 15);
}

// The thumb's outline runs down column 563 for 2I + 1 rows from the top of the track.
int ThumbRows(const PngFile& png) {
  int rows = 0;
  for (int y = 50; y <= 400; ++y) rows += png.index(563, y) == 21;
  return rows;
}

TEST(TvbuildLog, ViewerShowsTheLogWithAThumbForItsLength) {
  struct Case {
    const char* name;
    int lines, lineBytes;
    // A line is 8 rows high. 60 lines make H = 480, and 122,500 / 480 rounds to 255, half of which
    // is 127. For 2400 rows it is 51 and 25, so 51 outline rows are counted.
    int halfThumb;  // (350 x 350 / H rounded) \ 2
  } cases[] = {
      {"60 lines", 60, 20, 255 / 2},                // H = 480
      {"cut at 30,000 bytes", 400, 100, 51 / 2},   // 300 lines read: H = 2400
  };
  for (const auto& c : cases) {
    UserFolder user("tvb-view");
    std::string log;
    // Each line is lineBytes long with its CR and LF, so 30,000 bytes hold exactly 300 lines of
    // 100.
    for (int i = 0; i < c.lines; ++i) log += std::string(size_t(c.lineBytes - 2), char('A' + i % 26)) + "\r\n";
    write_file(user.dir / "build.log", log);
    // The pointer is moved to (620, 450), outside the view and its bar, so that it covers none of
    // the pixels counted below.
    RunResult r = user.Run("wait 500ms\n" + FileMenu(2) + Mouse(620, 450) + "wait 300ms\nshot view.png\nkey ESC\nwait 300ms\nshot closed.png\n" + kQuit);
    ASSERT_EQ(r.status, 0) << c.name << r.err;
    PngFile view = user.Shot("view.png");
    EXPECT_EQ(ThumbRows(view), 2 * c.halfThumb + 1) << c.name;
    // The first line's letters in colour 15 on 1, 8 pixels a character.
    int white = 0, blue = 0;
    for (int x = 60; x < 60 + 8 * (c.lineBytes - 2); ++x)
      for (int y = 50; y < 58; ++y) white += view.index(x, y) == 15, blue += view.index(x, y) == 1;
    EXPECT_GT(white, 0) << c.name;
    EXPECT_GT(blue, 0) << c.name;
    EXPECT_EQ(view.index(300, 395), 1) << c.name << ": background below the text";
    PngFile closed = user.Shot("closed.png");
    EXPECT_EQ(closed.index(300, 200), tvbuild::kDesktopColour) << c.name << ": the viewer is gone";
    EXPECT_EQ(closed.index(570, 200), tvbuild::kDesktopColour) << c.name;
  }
}

TEST(TvbuildStart, FirstRunCreatesTheSettingsAndThePathsDialogSavesThem) {
  UserFolder user("tvb-first");
  RunResult r = user.Run("wait 500ms\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(user.Has("tvbuild.dat"));
  EXPECT_EQ(user.File("tvbuild.dat"), "") << "created empty";
  // The second run starts from the empty file, which loads as start-up values. Enter closes the
  // dialog and saves them as a complete record.
  r = user.Run("wait 500ms\n" + SetupMenu(0) + "wait 300ms\nkey ENTER\nwait 300ms\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(user.File("tvbuild.dat"), std::string(48, '\0')) << "empty fields and switches";
}

// Paths typed into the dialog are stored in lower case with a closing backslash; the
// log switch is the check box; Escape closes the dialog and keeps everything.
TEST(TvbuildStart, PathsDialogStoresWhatWasTyped) {
  UserFolder user("tvb-paths");
  auto s = tvbuild::BuilderSettingsRecord{};
  // Neither this value nor the SVGA switch below is on the dialog, so saving has to carry both
  // through unchanged.
  s.Reserved = 0x1234;
  s.ComponentSwitch[tvbuild::kSVGA] = 1;
  user.Settings(s);
  const std::string typing = PressMoveRelease(230, 150, 230, 150) + "type C:\\QB45\nkey ENTER\n" +
                             PressMoveRelease(230, 308, 230, 308) + "type d:\\qb71\\lib\\\nkey ENTER\n" +
                             PressMoveRelease(215, 358, 215, 358);
  RunResult r = user.Run("wait 500ms\n" + SetupMenu(0) + typing + "shot dialog.png\nkey ESC\nwait 300ms\nshot closed.png\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  // In file order: the typed path with its backslash added, the log switch now 1, the kept value,
  // four empty extras, two empty paths, and the 7.1 library path, whose typed backslash is not
  // doubled. The switches follow: three zeros, SVGA at 1 and ten more zeros.
  const std::string expected = Field("c:\\qb45\\") + Word(1) + Word(0x1234) + std::string(8, '\0') + Field("") +
                               Field("") + Field("d:\\qb71\\lib\\") + std::string(6, '\0') + Word(1) +
                               std::string(20, '\0');
  EXPECT_EQ(user.File("tvbuild.dat"), expected);
  PngFile dialog = user.Shot("dialog.png");
  EXPECT_EQ(dialog.index(200, 200), 15) << "outline";
  EXPECT_EQ(dialog.index(205, 200), 8) << "body";
  EXPECT_EQ(user.Shot("closed.png").index(300, 420), tvbuild::kDesktopColour) << "erased to y 433";
}

TEST(TvbuildStart, MainScreenIgnoresOtherKeysAndTheRightButtonAndEndsOnEscape) {
  UserFolder user("tvb-keys");
  // The pointer is put back to (600, 300) before the second picture, because the cursor is part of
  // the screen and the two pictures are compared pixel by pixel.
  RunResult r = user.Run("wait 500ms\n" + Mouse(600, 300) + "shot before.png\ntype xq\nkey F1 ENTER SPACE\n" +
                         Mouse(20, 10) + "click right\nwait 300ms\n" + Mouse(600, 300) + "shot after.png\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  PngFile before = user.Shot("before.png"), after = user.Shot("after.png");
  EXPECT_EQ(before.width, 640);
  EXPECT_EQ(before.height, 480);
  EXPECT_EQ(before.indexes, after.indexes) << "nothing changed";
  // The layout: desktop, title bar with the title's letters, the menu titles.
  EXPECT_EQ(before.index(300, 300), tvbuild::kDesktopColour);
  EXPECT_EQ(before.index(2, 470), 22) << "title bar";
  EXPECT_EQ(before.index(110, 10), 15) << "menu bar frame";
  EXPECT_EQ(before.index(6, 5), 22) << "File on 22";
  int titleColours = 0;
  // Counts the title's letter colours 32 to 49 over 28 cells of 8 x 16 pixels. More than 112 means
  // over four lit pixels a letter on average, which is enough to show that the text is there.
  for (int x = 210; x < 210 + 28 * 8; ++x)
    for (int y = 464; y < 480; ++y) titleColours += before.index(x, y) >= 32 && before.index(x, y) <= 49;
  EXPECT_GT(titleColours, 28 * 4);
}

TEST(TvbuildStart, FileExitEndsInTextMode) {
  UserFolder user("tvb-exit");
  // There is no Escape in this script, so a status of 0 means that the menu's Exit row ended the
  // program; otherwise the script would run out.
  RunResult r = user.Run("wait 500ms\n" + FileMenu(3) + "wait 500ms\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
}

TEST(TvbuildStart, MenuReleasedBesideItDoesNothing) {
  UserFolder user("tvb-beside");
  // The menu is opened in the normal way and the button released at (400, 300), far to its right.
  // The picture taken afterwards also shows that the screen behind the menu was put back.
  RunResult r = user.Run("wait 500ms\n" + Mouse(600, 300) + "shot before.png\n" + Mouse(20, 10) +
                         "press left\nwait 300ms\n" + Mouse(400, 300) + "release left\nwait 300ms\n" +
                         Mouse(600, 300) + "shot after.png\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(user.Shot("before.png").indexes, user.Shot("after.png").indexes);
}

}  // namespace
