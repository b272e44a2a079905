// The editor's screen and main loop: the title, Start Over (the whole screen drawn
// afresh), and one pass of the loop (keys, the redraw of every cell, the colour pick,
// the buttons, painting).
#include <cctype>
#include <cmath>
#include <vector>

#include "dospc/machine.h"
#include "ptredit.h"
#include "runtime/keys.h"
#include "runtime/number.h"

namespace ptredit {

EditorState State;

const std::array<Button, 8> kButtons = {{
    {299, 329, 50, 80, "Rotate Cursor Left", RotateCursorLeft},
    {331, 361, 50, 80, "Move Cursor Up", MoveCursorUp},
    {363, 393, 50, 80, "Rotate Cursor Right", RotateCursorRight},
    {299, 329, 82, 112, "Move Cursor Left", MoveCursorLeft},
    {331, 361, 82, 112, "Move Cursor Down", MoveCursorDown},
    {363, 393, 82, 112, "Move Cursor Right", MoveCursorRight},
    {299, 329, 114, 144, "Flip Cursor on X-Axis", FlipCursorOnXAxis},
    {363, 393, 114, 144, "Flip Cursor on Y-Axis", FlipCursorOnYAxis},
}};

namespace {

constexpr int16_t kPointerColor = 45;
constexpr char kEsc = 27;

// An icon stroke: a solid line, or a filled triangle (an arrow head).
struct Stroke {
  enum Kind { Line, Tri } kind;
  int16_t x1, y1, x2, y2, x3 = 0, y3 = 0;
};

// The icons of the eight buttons, in button order, all drawn in black.
const std::array<std::vector<Stroke>, 8> kIcons = {{
    {{Stroke::Line, 320, 75, 320, 65}, {Stroke::Line, 320, 65, 315, 65}, {Stroke::Tri, 310, 65, 315, 60, 315, 70}},
    {{Stroke::Line, 346, 75, 346, 65}, {Stroke::Tri, 341, 65, 351, 65, 346, 60}},
    {{Stroke::Line, 372, 75, 372, 65}, {Stroke::Line, 372, 65, 377, 65}, {Stroke::Tri, 377, 60, 377, 70, 382, 65}},
    {{Stroke::Line, 324, 97, 314, 97}, {Stroke::Tri, 314, 92, 314, 102, 309, 97}},
    {{Stroke::Line, 346, 87, 346, 97}, {Stroke::Tri, 341, 97, 351, 97, 346, 102}},
    {{Stroke::Line, 368, 97, 378, 97}, {Stroke::Tri, 378, 92, 378, 102, 383, 97}},
    {{Stroke::Line, 313, 121, 313, 137}, {Stroke::Line, 305, 129, 311, 129}, {Stroke::Line, 315, 129, 321, 129},
     {Stroke::Tri, 308, 126, 308, 132, 305, 129}, {Stroke::Tri, 318, 126, 318, 132, 321, 129}},
    {{Stroke::Line, 370, 129, 386, 129}, {Stroke::Line, 378, 121, 378, 127}, {Stroke::Line, 378, 131, 378, 137},
     {Stroke::Tri, 378, 121, 375, 124, 381, 124}, {Stroke::Tri, 378, 137, 375, 134, 381, 134}},
}};

const char* const kLegend[] = {
    " S  \xF9 Save Cursor", " L  \xF9 Load Cursor", " C  \xF9 Clear Area / Start Over",
    " ?  \xF9 Tips On/Off", "LMB \xF9 Plot a Point", "RMB \xF9 Pick Up Color", "ESC \xF9 Quit",
};

// The VGA input-status register: bit 3 is set during vertical retrace.
void WaitForRetrace() {
  while (!(dospc::pc().in(0x3DA) & 8)) {
  }
}

void DrawGridLines() {
  for (int16_t y = 20; y <= 180; y += 10) Tarvik::LINE(20, y, 180, y, kWhite, -1);
  for (int16_t x = 20; x <= 180; x += 10) Tarvik::LINE(x, 20, x, 180, kWhite, -1);
}

void DrawButtons() {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const Button& b = kButtons[i];
    Tarvik::FILLBOX(b.x1, b.y1, b.x2, b.y2, kDarkGrey);
    Tarvik::FILLBOX(int16_t(b.x1 + 2), int16_t(b.y1 + 2), int16_t(b.x2 - 2), int16_t(b.y2 - 2), kLightGrey);
    for (const Stroke& s : kIcons[i]) {
      if (s.kind == Stroke::Line) Tarvik::LINE(s.x1, s.y1, s.x2, s.y2, kBlack, -1);
      else Tarvik::TRIFILL(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, kBlack);
    }
  }
}

// Colours 0-239 in five rows of 48, drawn column by column; each box overlaps the next
// by its last column. Then 240-255 as a sixth row.
void DrawPaletteStrip() {
  for (int i = 0; i < 48; ++i)
    for (int r = 0; r < 5; ++r)
      Tarvik::FILLBOX(int16_t(363 + 4 * i), int16_t(300 + 5 * r), int16_t(367 + 4 * i), int16_t(304 + 5 * r),
                      int16_t(i + 48 * r));
  for (int i = 0; i < 16; ++i)
    Tarvik::FILLBOX(int16_t(363 + 4 * i), 325, int16_t(367 + 4 * i), 329, int16_t(240 + i));
}

bool Over(const Button& b, int x, int y) { return b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2; }

// The grid cell under the pointer, counted from 1 (a cell's top and left border lines
// belong to it): INT((M - 10) / 10).
int GridNumber(int mouse) { return int(std::floor((mouse - 10) / 10.0)); }

void ShowCursorImage(const std::string& image) {
  svga::SetMouseMaskColor(0);
  Tarvik::MouseShape(image);
}

// The edited image as the pointer takes it: the low byte of each cell, row by row.
std::string GridImage() {
  std::string image;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) image += char(uint8_t(State.CursorGrid[x][y]));
  return image;
}

}  // namespace

void TitleScreen() {
  Tarvik::BOX(198, 85, 477, 145, kPointerColor);
  Tarvik::PRINT(202, 100, "Tarvik.Library Mouse Cursor Editor", 30, 0);
  Tarvik::PRINT(220, 120, "Made with the Tarvik.Library", 20, 0);
  // "Press any key" through the grey ramp 17-31, 16, ... until a key arrives.
  int16_t c = 16;
  for (;;) {
    if (++c == 32) c = 16;
    Tarvik::PRINT(280, 460, "Press any key", c, 0);
    for (int i = 0; i < 30; ++i) WaitForRetrace();
    if (!runtime::inkey().empty()) break;  // the key is discarded
  }
}

std::string MakeEditorPointer() {
  // The arrow's first six rows, '#' colour 45 and '.' clear; the rest is clear (0).
  static const char* const kRows[6] = {"######", "#####", "####", "#####", "##.###", "#...##"};
  std::string image(256, '\0');
  for (int y = 0; y < 6; ++y)
    for (int x = 0; kRows[y][x]; ++x)
      if (kRows[y][x] == '#') image[size_t(y * 16 + x)] = char(kPointerColor);
  return image;
}

void StartOver() {
  State.CursorGrid = {};
  Tarvik::CLS(0);
  ShowCursorImage(State.EditorPointer);
  stdmod::LoadPal("Default.pal");
  Tarvik::MouseOn();
  DrawGridLines();
  Tarvik::BOX(299, 19, 318, 38, kWhite);
  for (int i = 0; i < 7; ++i) Tarvik::PRINT(20, int16_t(270 + 20 * i), kLegend[i], kWhite, kBlack);
  DrawButtons();
  DrawPaletteStrip();
  State.CurrentColor = 15;
}

void DrawCell(int x, int y) {
  const int16_t v = State.CursorGrid[x][y];
  Tarvik::PSET(int16_t(301 + x), int16_t(21 + y), v);
  Tarvik::FILLBOX(int16_t(21 + 10 * x), int16_t(21 + 10 * y), int16_t(29 + 10 * x), int16_t(29 + 10 * y), v);
}

void RedrawCells() {
  Tarvik::Updatemouse();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) DrawCell(x, y);
  Tarvik::Updatemouse();
}

bool MainLoopPass() {
  if (!State.KeyBuffer.empty() && State.KeyBuffer[0] == kEsc) {
    svga::ResetScreen();
    return false;
  }
  const int mx0 = Tarvik::MouseX(), my0 = Tarvik::MouseY();
  if (State.TipsOn == 1) {
    const char* tip = nullptr;
    for (const Button& b : kButtons)
      if (Over(b, mx0, my0)) {
        tip = b.tip;
        break;
      }
    Tarvik::PRINT(20, 465, tip ? std::string(tip) : std::string(80, ' '), kWhite, kBlack);
  }
  State.KeyBuffer = runtime::inkey();
  RedrawCells();
  Tarvik::PRINT(20, 220, "Color", State.CurrentColor, kBlack);
  const int gx = GridNumber(Tarvik::MouseX()), gy = GridNumber(Tarvik::MouseY());

  std::string& key = State.KeyBuffer;
  const char k = key.size() == 1 ? char(std::toupper(uint8_t(key[0]))) : '\0';
  switch (k) {
    case 'T':
      ShowCursorImage(GridImage());
      key.clear();
      break;
    case 'R':
      ShowCursorImage(State.EditorPointer);
      key.clear();
      break;
    case 'S':
      SaveCursor();
      key.clear();
      break;
    case 'L':
      LoadCursor();
      key.clear();
      break;
    case 'C':
      StartOver();
      break;
    case '?':
    case '/':
      State.TipsOn = 1 - State.TipsOn;
      break;
    default:
      break;
  }

  if (Tarvik::MouseB() == 2) {
    Tarvik::MouseOff();
    State.CurrentColor = Tarvik::POINT(int16_t(Tarvik::MouseX()), int16_t(Tarvik::MouseY()));
    Tarvik::MouseOn();
  }

  // Nothing waits for the release: a held button acts once per pass.
  const int buttons = Tarvik::MouseB();
  for (const Button& b : kButtons)
    if (buttons == 1 && Over(b, Tarvik::MouseX(), Tarvik::MouseY())) {
      b.action();
      RedrawCells();
      break;
    }

  if (gx >= 1 && gx <= 16 && gy >= 1 && gy <= 16) {
    Tarvik::PRINT(100, 200, "X =" + runtime::number_text(gx) + " ", kWhite, kBlack);
    Tarvik::PRINT(100, 220, "Y =" + runtime::number_text(gy) + " ", kWhite, kBlack);
    if (Tarvik::MouseB() == 1) {
      State.CursorGrid[gx - 1][gy - 1] = State.CurrentColor;
      Tarvik::PSET(int16_t(300 + gx), int16_t(20 + gy), State.CurrentColor);
      Tarvik::Updatemouse();
      Tarvik::FILLBOX(int16_t(10 * gx + 11), int16_t(10 * gy + 11), int16_t(10 * gx + 19), int16_t(10 * gy + 19),
                      State.CurrentColor);
    }
  } else {
    Tarvik::PRINT(100, 200, "X =      ", kWhite, kBlack);
    Tarvik::PRINT(100, 220, "Y =      ", kWhite, kBlack);
  }
  return true;
}

void Editor() {
  svga::Set640x480();
  Tarvik::LoadFONT("Tarvik.Fnt");
  TitleScreen();
  State.EditorPointer = MakeEditorPointer();
  StartOver();
  while (MainLoopPass()) {
  }
}

}  // namespace ptredit
