// ptredit: the editor of 16x16 mouse-pointer images. Shared state and the routines of
// its screen and main loop (editor.cpp), the file-name prompt and the cursor files
// (files.cpp) and the eight transforms (transforms.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cursor_file.h"
// The library forms this program is built with: the standard module and SVGA form G2a.
#include "tarvik/std/palette.h"
#include "tarvik/svga_g2a.h"

namespace ptredit {

namespace svga = g2a;
namespace Tarvik = g2a::Tarvik;

constexpr int kSide = cursorfile::kSide;
// Palette indexes of Default.pal the screen is drawn with.
constexpr int16_t kBlack = 0, kLightGrey = 7, kDarkGrey = 8, kWhite = 15;

// CursorGrid[x][y]: x the column, y the row, both 0-15. A value is a palette index as
// painted, or as read from a file (then possibly outside 0-255, drawn as its low byte).
using Grid = std::array<std::array<int16_t, kSide>, kSide>;

// The editor's state, for the whole run.
struct EditorState {
  Grid CursorGrid{};
  int16_t CurrentColor = 15;
  int TipsOn = 1;
  std::string EditorPointer;  // 256 bytes, rows top to bottom
  std::string KeyBuffer;      // the last key read: one or two characters, or empty
};
extern EditorState State;

// One of the eight buttons: the pointer is over it when x1 < X < x2 and y1 < Y < y2.
struct Button {
  int16_t x1, x2, y1, y2;
  const char* tip;
  void (*action)();
};
extern const std::array<Button, 8> kButtons;

// Start-up and the main loop.
void TitleScreen();
std::string MakeEditorPointer();
void StartOver();
// One pass of the main loop; false when Esc ended the editor (the screen is reset).
bool MainLoopPass();
// Cell (x, y) in its colour: the preview pixel and the 9x9 grid square.
void DrawCell(int x, int y);
// Every cell, between two pointer updates.
void RedrawCells();
// The editor from the title screen to Esc.
void Editor();

// The file-name prompt and the S and L keys.
void SaveCursor();
void LoadCursor();

// The eight transforms of CursorGrid, each a permutation of its cells.
void RotateCursorLeft();
void MoveCursorUp();
void RotateCursorRight();
void MoveCursorLeft();
void MoveCursorDown();
void MoveCursorRight();
void FlipCursorOnXAxis();
void FlipCursorOnYAxis();

// The grid as the 256 values of a cursor file, and back.
cursorfile::Values GridValues(const Grid& g);
Grid GridOf(const cursorfile::Values& v);

}  // namespace ptredit
