// The editing screen: the zoomed grid, the 256-colour palette, the actual-size view and
// the key legend, and the loop that paints the sprite cell by cell.
#include "pixmold.h"
#include "runtime/number.h"

namespace pixmold {
namespace {

// The state of one editing run.
struct EditRun {
  // Compared as text: "Color Select" moves the palette square, any other value the drawing cursor.
  std::string Mode = "Color Select";
  // The top left corner of one of 16 x 16 squares, 9 pixels apart: PX runs from 610 to 745, PY
  // from 330 to 465.
  int16_t PX = 610, PY = 330;  // palette selection square
  int16_t CurrentColour = 0;
  // The screen corner of cell (CellX, CellY), at 20 + 5 * (CellX - 1) and 30 + 5 * (CellY - 1):
  // cell (3, 2) is at (30, 35). Both pairs must move together, or Paint would colour one cell and
  // store another.
  int16_t GX = 20, GY = 30;    // drawing cursor
  float CellX = 1, CellY = 1;
  // -1 after a cell is painted, 0 at the start and after a successful save.
  float UnsavedChanges = 0;
};

// The colour line; its blanks wipe the end of a longer number.
void ShowColour(const EditRun& r) {
  Tarvik::PRINT(615, 485, "Color: " + runtime::number_text(r.CurrentColour) + "   ", 15, 0);
}

// Exactly one of DX and DY may be non-zero: the limit tests are joined by "or", so with a diagonal
// step room in one direction would permit a move over the edge in the other.
void ArrowStep(EditRun& r, int DX, int DY) {
  ClearKeyBuffer();
  if (r.Mode == "Color Select") {
    // From PX = 736 a step right gives 745, the last column; from there 754 is refused.
    bool can = (DX > 0 && r.PX + 9 < 750) || (DX < 0 && r.PX - 9 >= 610) ||
               (DY > 0 && r.PY + 9 < 470) || (DY < 0 && r.PY - 9 >= 330);
    if (can) {
      // Neighbouring squares share an edge, so the old frame is redrawn before the new one; the
      // other way round it would cut into the new frame.
      Tarvik::BOX(r.PX, r.PY, int16_t(r.PX + 9), int16_t(r.PY + 9), 24);
      r.PX = int16_t(r.PX + 9 * DX);
      r.PY = int16_t(r.PY + 9 * DY);
      Tarvik::BOX(r.PX, r.PY, int16_t(r.PX + 9), int16_t(r.PY + 9), 15);
      // The colour is read back from the screen, one pixel inside the frame, where
      // DrawEditorScreen filled the square with its index. At PX = 628, PY = 339 that is column 2,
      // row 1: colour 18.
      r.CurrentColour = Tarvik::POINT(int16_t(r.PX + 1), int16_t(r.PY + 1));
      ShowColour(r);
    }
  } else {
    bool can = (DX > 0 && r.CellX + 1 <= State.SpriteWidth) || (DX < 0 && r.CellX - 1 >= 1) ||
               (DY > 0 && r.CellY + 1 <= State.SpriteHeight) || (DY < 0 && r.CellY - 1 >= 1);
    if (can) {
      r.CellX += float(DX);
      r.CellY += float(DY);
      Tarvik::BOX(r.GX, r.GY, int16_t(r.GX + 5), int16_t(r.GY + 5), 23);
      r.GX = int16_t(r.GX + 5 * DX);
      r.GY = int16_t(r.GY + 5 * DY);
      Tarvik::BOX(r.GX, r.GY, int16_t(r.GX + 5), int16_t(r.GY + 5), 15);
    }
  }
  WaitSecondOrKey();
}

// Keeps three places in step: the zoomed cell, the actual-size view and SpriteGrid, from which the
// file is written. It works in either mode, at the drawing cursor.
void Paint(EditRun& r) {
  Tarvik::FILLBOX(int16_t(r.GX + 1), int16_t(r.GY + 1), int16_t(r.GX + 4), int16_t(r.GY + 4),
                  r.CurrentColour);
  Tarvik::BOX(r.GX, r.GY, int16_t(r.GX + 5), int16_t(r.GY + 5), 15);
  // The cell numbers start at 1 and change by whole steps, so the rounding is exact.
  const int col = runtime::cint(r.CellX), row = runtime::cint(r.CellY);
  Tarvik::PSET(int16_t(610 + col), int16_t(185 + row), r.CurrentColour);
  State.SpriteGrid[col][row] = r.CurrentColour;
  r.UnsavedChanges = -1;
}

// F10: true when the editing run ends for the main menu.
bool LeaveForMenu(const EditRun& r) {
  // With nothing unsaved the run ends without a question.
  if (r.UnsavedChanges != -1) return true;
  PopupWindow(20, 20, 300, 100, "Exit");
  ShadowText(25, 40, "   Are you sure you want to quit?");
  ShadowText(25, 55, "      You have unsaved changes!");
  const ButtonPair buttons{110, 95, "YES", 180, 95, "NO"};
  DialogButton(buttons.LeftX, buttons.LeftY, buttons.LeftCaption, 8);
  DialogButton(buttons.RightX, buttons.RightY, buttons.RightCaption, 4);
  const int choice = TwoButtonChoice(buttons, 2, ChoiceForm::Plain);
  ClosePopup();
  return choice == 1;
}

void SaveDialog(EditRun& r) {
  PopupWindow(20, 20, 300, 100, "Save");
  ShadowText(22, 55, "       Save sprite " + State.SpriteFileName + "?");
  const ButtonPair buttons{80, 85, "  OK  ", 160, 85, "Cancel"};
  DialogButton(buttons.LeftX, buttons.LeftY, buttons.LeftCaption, 4);
  DialogButton(buttons.RightX, buttons.RightY, buttons.RightCaption, 8);
  const int choice = TwoButtonChoice(buttons, 1, ChoiceForm::Plain);
  // The question is closed first, because WriteSpriteFile opens and closes a popup of its own.
  ClosePopup();
  // A save that failed leaves the changes unsaved.
  if (choice == 1 && WriteSpriteFile()) r.UnsavedChanges = 0;
}

}  // namespace

// Draws the empty grid only; the cells of a loaded sprite are painted afterwards by
// ReadSpriteFile.
void DrawEditorScreen() {
  const int16_t W = State.SpriteWidth, H = State.SpriteHeight;
  Palette::FadeOut();
  Tarvik::CLS(150);
  PaneWindow(1, 1, 600, 540,
             "Sprite - [" + State.SpriteFileName + "]   Zoom - " + runtime::number_text(W) + " x" +
                 runtime::number_text(H));
  PaneWindow(605, 1, 190, 300, "Keys");
  Tarvik::PRINT(615, 30, "F1: Help", 9, -1);
  Tarvik::PRINT(615, 45, "F2: Save", 9, -1);
  Tarvik::PRINT(615, 75, "F4: Load Palette", 1, -1);
  Tarvik::PRINT(615, 90, "F5: Change Mode", 9, -1);
  Tarvik::PRINT(615, 105, "F10: Menu", 9, -1);
  PaneWindow(605, 305, 190, 270, "Palette");
  PaneWindow(605, 160, 110, 141, "Actuall Size");
  Palette::FadeIn();
  // The frame lies one pixel outside the view: at width 32 the sprite takes columns 611-642
  // between edges at 610 and 643.
  Tarvik::BOX(610, 185, int16_t(611 + W), int16_t(186 + H), 15);
  // Five pixels per cell and a closing line: width 100 ends at x = 520.
  for (int X = 20; X <= 20 + 5 * W; X += 5) {
    Tarvik::LINE(int16_t(X), 30, int16_t(X), int16_t(30 + 5 * H), 26, -1);
  }
  for (int Y = 30; Y <= 30 + 5 * H; Y += 5) {
    Tarvik::LINE(20, int16_t(Y), int16_t(20 + 5 * W), int16_t(Y), 26, -1);
  }
  for (int X = 610; X <= 754; X += 9) Tarvik::LINE(int16_t(X), 330, int16_t(X), 474, 23, -1);
  for (int Y = 330; Y <= 474; Y += 9) Tarvik::LINE(610, int16_t(Y), 754, int16_t(Y), 23, -1);
  for (int J = 0; J < 16; ++J) {
    for (int I = 0; I < 16; ++I) {
      // Fills the 8 x 8 pixels between the lines with colour 16 * row + column, 0 to 255.
      // ArrowStep and EditSprite rely on this when they read the colour with POINT.
      Tarvik::FILLBOX(int16_t(611 + 9 * I), int16_t(331 + 9 * J), int16_t(618 + 9 * I),
                      int16_t(338 + 9 * J), int16_t(16 * J + I));
    }
  }
}

EditEnd EditSprite() {
  // ReadSpriteFile sets this once its cells are on the screen; drawing again would wipe them. It
  // is cleared at once, so that a later run draws its own screen.
  if (State.ScreenReady == 1) {
    State.ScreenReady = 0;
  } else {
    DrawEditorScreen();
  }
  // Mode, cursor, colour and the unsaved mark start afresh with each run.
  EditRun r;
  Tarvik::BOX(r.PX, r.PY, int16_t(r.PX + 9), int16_t(r.PY + 9), 15);
  Tarvik::PRINT(615, 500, "Mode: " + r.Mode, 15, -1);
  // The colour line names the colour under the square from the start, as after a move.
  r.CurrentColour = Tarvik::POINT(int16_t(r.PX + 1), int16_t(r.PY + 1));
  ShowColour(r);
  Tarvik::BOX(r.GX, r.GY, int16_t(r.GX + 5), int16_t(r.GY + 5), 15);
  for (;;) {
    if (KeyScan() == kRight) ArrowStep(r, 1, 0);
    if (KeyScan() == kLeft) ArrowStep(r, -1, 0);
    if (KeyScan() == kDown) ArrowStep(r, 0, 1);
    if (KeyScan() == kUp) ArrowStep(r, 0, -1);
    if (KeyScan() == kF5) {
      ClearKeyBuffer();
      if (r.Mode == "Color Select") {
        r.Mode = "Draw";
        // "Draw" and eight blanks are as long as "Color Select", so nothing of the longer name
        // remains.
        Tarvik::PRINT(615, 500, "Mode: Draw" + std::string(8, ' '), 15, 0);
      } else {
        r.Mode = "Color Select";
        Tarvik::PRINT(615, 500, "Mode: Color Select", 15, 0);
      }
      WaitSecondOrKey();
    }
    if (KeyScan() == kSpace) Paint(r);
    if (KeyScan() == kF10 && LeaveForMenu(r)) return EditEnd::ToMenu;
    if (KeyScan() == kF1) EditorHelp();
    if (KeyScan() == kF2) SaveDialog(r);
    if (KeyScan() == kEsc) return EditEnd::Esc;
  }
}

}  // namespace pixmold
