// The pointer editor's routines in process: the eight transforms over a grid of distinct
// values, a held button acting once per pass of the main loop, and the .CUR reader.
#include <gtest/gtest.h>

#include <functional>

#include "apps/ptredit_pc.h"

namespace {

using ptredit::Grid;

// Cell (x, y) holds 16y + x: every value tells where it came from.
Grid Distinct() {
  Grid g{};
  // The grid is indexed column first: g[3][2] gets 16 * 2 + 3 = 35. The 256 values run from 0 to
  // 255, so they stay distinct even when the screen shows only their low byte.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) g[x][y] = int16_t(16 * y + x);
  return g;
}

// The transforms take no arguments and work in place on State.CursorGrid, so the image goes in and
// comes out through that shared state. Whatever grid was there before the call is lost.
Grid Apply(void (*transform)(), const Grid& g, int times = 1) {
  ptredit::State.CursorGrid = g;
  for (int i = 0; i < times; ++i) transform();
  return ptredit::State.CursorGrid;
}

struct Transform {
  const char* name;
  void (*run)();
  void (*inverse)();
  // Where the new cell (x, y) takes its value from in the old grid.
  std::function<std::pair<int, int>(int, int)> from;
  int order;  // applied this often it gives back the image
};

// Each mapping looks backwards, from a new cell to its source. For the left turn, new cell (0, 15)
// reads old (15 - 15, 0) = (0, 0), so the top left corner ends at the bottom left. The moves wrap
// round: moving up fills row 15 from row 0. A flip is its own inverse.
const Transform kTransforms[] = {
    {"Rotate Cursor Left", ptredit::RotateCursorLeft, ptredit::RotateCursorRight,
     [](int x, int y) { return std::pair{15 - y, x}; }, 4},
    {"Move Cursor Up", ptredit::MoveCursorUp, ptredit::MoveCursorDown,
     [](int x, int y) { return std::pair{x, y == 15 ? 0 : y + 1}; }, 16},
    {"Rotate Cursor Right", ptredit::RotateCursorRight, ptredit::RotateCursorLeft,
     [](int x, int y) { return std::pair{y, 15 - x}; }, 4},
    {"Move Cursor Left", ptredit::MoveCursorLeft, ptredit::MoveCursorRight,
     [](int x, int y) { return std::pair{x == 15 ? 0 : x + 1, y}; }, 16},
    {"Move Cursor Down", ptredit::MoveCursorDown, ptredit::MoveCursorUp,
     [](int x, int y) { return std::pair{x, y == 0 ? 15 : y - 1}; }, 16},
    {"Move Cursor Right", ptredit::MoveCursorRight, ptredit::MoveCursorLeft,
     [](int x, int y) { return std::pair{x == 0 ? 15 : x - 1, y}; }, 16},
    {"Flip Cursor on X-Axis", ptredit::FlipCursorOnXAxis, ptredit::FlipCursorOnXAxis,
     [](int x, int y) { return std::pair{15 - x, y}; }, 2},
    {"Flip Cursor on Y-Axis", ptredit::FlipCursorOnYAxis, ptredit::FlipCursorOnYAxis,
     [](int x, int y) { return std::pair{x, 15 - y}; }, 2},
};

TEST(PtreditTransforms, EachMovesEveryCellAndItsInverseAndOrderRestore) {
  const Grid start = Distinct();
  for (const Transform& t : kTransforms) {
    SCOPED_TRACE(t.name);
    const Grid moved = Apply(t.run, start);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        const auto [fx, fy] = t.from(x, y);
        // The assertion ends the test at the first wrong cell, as one wrong mapping could
        // otherwise report up to 256 of them.
        ASSERT_EQ(moved[x][y], start[fx][fy]) << "cell " << x << ", " << y;
      }
    EXPECT_EQ(Apply(t.inverse, moved), start) << "the inverse";
    EXPECT_EQ(Apply(t.run, start, t.order), start) << t.order << " times";
    // One application short of the full cycle equals the inverse: three left turns make one right
    // turn, fifteen moves up make one move down. The image must therefore still differ.
    EXPECT_NE(Apply(t.run, start, t.order - 1), start);
  }
}

TEST(PtreditTransforms, SinglePixelAtTheTopLeft) {
  Grid one{};
  one[0][0] = 45;
  // The targets are written out as plain numbers, independent of the mappings in kTransforms.
  // Comparing whole grids also catches a pixel that is copied instead of moved.
  const struct {
    void (*run)();
    int x, y;
  } cases[] = {{ptredit::RotateCursorLeft, 0, 15},  {ptredit::RotateCursorRight, 15, 0},
               {ptredit::FlipCursorOnXAxis, 15, 0}, {ptredit::FlipCursorOnYAxis, 0, 15},
               {ptredit::MoveCursorUp, 0, 15},      {ptredit::MoveCursorLeft, 15, 0},
               {ptredit::MoveCursorDown, 0, 1},     {ptredit::MoveCursorRight, 1, 0}};
  for (const auto& c : cases) {
    Grid want{};
    want[c.x][c.y] = 45;
    EXPECT_EQ(Apply(c.run, one), want) << "to " << c.x << ", " << c.y;
  }
}

// The left button held on "Move Cursor Up": each pass of the loop moves the image one
// row, and the screen shows each result.
TEST(PtreditLoop, AHeldButtonActsOncePerPass) {
  // The constructor resets ptredit::State, so the pointer and the grid can only be set after it.
  ptreditest::EditorPc pc;
  ptredit::State.EditorPointer = ptredit::MakeEditorPointer();
  ptredit::StartOver();
  ptredit::State.CursorGrid = Distinct();
  pc.m().mouse.host_move(346, 65);
  // The button goes down once and stays down through all three passes, so the second and third
  // moves come from the held state, not from new clicks.
  pc.m().mouse.host_button(dospc::MouseDriver::kLeft, true);
  for (int pass = 1; pass <= 3; ++pass) {
    ASSERT_TRUE(ptredit::MainLoopPass());
    const Grid want = Apply(ptredit::MoveCursorUp, Distinct(), pass);
    EXPECT_EQ(ptredit::State.CursorGrid, want) << "after pass " << pass;
    // Cell (7, 0) is followed on the screen: it starts as 7 and takes the value from the row below
    // on each pass, giving 23, 39 and 55. The preview draws one pixel per cell.
    EXPECT_EQ(pc.pixel(301 + 7, 21 + 0), uint8_t(want[7][0])) << "the preview after pass " << pass;
    // The grid draws a cell as a 9 by 9 square every 10 pixels; the offset of 4 reads its centre,
    // here (95, 25).
    EXPECT_EQ(pc.pixel(21 + 10 * 7 + 4, 21 + 4), uint8_t(want[7][0])) << "the grid after pass " << pass;
  }
  pc.m().mouse.host_button(dospc::MouseDriver::kLeft, false);
  ASSERT_TRUE(ptredit::MainLoopPass());
  EXPECT_EQ(ptredit::State.CursorGrid, Apply(ptredit::MoveCursorUp, Distinct(), 3)) << "released: no more moves";
}

TEST(PtreditLoop, EscActsAtTheTopOfTheNextPass) {
  ptreditest::EditorPc pc;
  ptredit::State.EditorPointer = ptredit::MakeEditorPointer();
  ptredit::StartOver();
  auto esc = dospc::key_by_name("ESC");
  // The key is pressed and released before the first pass, which stores it in KeyBuffer and still
  // returns true. The second pass acts on it, returns false and leaves the display in text mode.
  pc.m().keyboard.press(*esc);
  pc.m().keyboard.release(*esc);
  ASSERT_TRUE(ptredit::MainLoopPass()) << "read during this pass";
  EXPECT_EQ(ptredit::State.KeyBuffer, "\x1B");
  EXPECT_FALSE(ptredit::MainLoopPass());
  EXPECT_EQ(pc.m().vga.display().kind, dospc::DisplayMode::Kind::Text);
}

// The reader of .CUR text: separators, rounding, the first 256 numbers, and what makes
// a text no cursor file.
TEST(CursorFile, ReadsNumbersSeparatedByBlanksCommasAndLineEnds) {
  // A comma after a blank still ends the same number, but two commas in a row hold an empty field,
  // read as 0. Halves round to the even neighbour: 6.5 gives 6 and 7.5 gives 8. These are ten
  // numbers, so the loop's 10 to 255 complete the 256, each at its own index.
  std::string text = " 1 ,2\t3\r\n\r\n4\n5,,6.5 7.5 -3 300";
  for (int i = 10; i < 256; ++i) text += "\r" + std::to_string(i);
  text += " 999999 abc";  // after the 256th number: not read
  const cursorfile::ParseResult r = cursorfile::ParseText(text);
  ASSERT_EQ(r.status, cursorfile::ParseStatus::Ok);
  const int16_t head[] = {1, 2, 3, 4, 5, 0, 6, 8, -3, 300, 10};
  for (size_t i = 0; i < std::size(head); ++i) EXPECT_EQ(r.values[i], head[i]) << "number " << i;
  EXPECT_EQ(r.values[255], 255);

  const cursorfile::Values v = r.values;
  EXPECT_EQ(cursorfile::ParseText(cursorfile::FileText(v)).values, v) << "written text reads back";

  // The second text loses its last number and so has 255. A \x1A ends the text early, so the
  // numbers behind it do not count. 40000 exceeds int16_t, and 1E400 exceeds even a double. The
  // last text needs its explicit length of 6, or the string would stop at the zero byte.
  const struct {
    std::string text;
    cursorfile::ParseStatus status;
  } bad[] = {
      {"", cursorfile::ParseStatus::TooFewNumbers},
      {cursorfile::FileText(v).substr(0, cursorfile::FileText(v).rfind(" 255")), cursorfile::ParseStatus::TooFewNumbers},
      {"1 2 x3", cursorfile::ParseStatus::NotANumber},
      {"1 40000", cursorfile::ParseStatus::OutOfRange},
      {"1 1E400", cursorfile::ParseStatus::OutOfRange},
      {cursorfile::FileText(v).insert(30, "\x1A"), cursorfile::ParseStatus::TooFewNumbers},
      {std::string("1 2\0 3", 6), cursorfile::ParseStatus::NotANumber},
  };
  for (const auto& b : bad) EXPECT_EQ(cursorfile::ParseText(b.text).status, b.status) << b.text.substr(0, 20);
}

}  // namespace
