// The sprite document and its .pm2 file: the New Sprite dialog, the save routine with
// its progress window, the sprite chooser and the reader of both file layouts.
#include <cmath>

#include "dospc/machine.h"
#include "pixmold.h"
#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/number.h"
#include "runtime/shell.h"

namespace pixmold {
namespace {

constexpr const char* kHeader = "[HEADER]PMIIB Palette<>";
constexpr const char* kOldHeader = "[HEADER]PMII Palette<>";

// A size typed into the dialog: its leading number rounded, or 0 when that is far out
// of range (a typed "9E9" must be asked again, not overflow).
int16_t TypedSize(const std::string& text) {
  double v = runtime::val(text);
  if (!(std::fabs(v) < 32767)) return 0;
  return runtime::cint(v);
}

// SpriteGrid(column, row) as the file reader and painter index it: outside 0..100 is the
// run-time error a BASIC array gives.
float& Cell(int col, int row) {
  if (col < 0 || col > 100 || row < 0 || row > 100) dospc::pc().fatal("Subscript out of range");
  return State.SpriteGrid[col][row];
}

int16_t FileSize(runtime::File& f) {
  double v = f.input_number();
  if (!(std::fabs(v) < 32767.5)) runtime::fail(runtime::Error::Overflow, f.name());
  return runtime::cint(v);
}

bool FileExists(const std::string& name) {
  uint16_t handle = 0;
  if (dospc::pc().dos.Open(name, dospc::OpenAccess::Read, handle) != dospc::dos_error::kOk) return false;
  dospc::pc().dos.Close(handle);
  return true;
}

}  // namespace

EditEnd NewSpriteDialog() {
  ClosePopup();
  PopupWindow(20, 20, 600, 200, "New Sprite");
  const ButtonPair buttons{25, 165, "OK", 60, 165, "Redo"};
  for (;;) {
    ShadowText(25, 60, "Select a size for the sprite that is no larger than 100x100 and");
    ShadowText(25, 75, "no smaller than 10x10,  then enter a name 6 charaters or less.");
    do {
      InputField(25, 90, "X size: ", 3);
      State.SpriteWidth = TypedSize(State.EntryText);
    } while (State.SpriteWidth < 10 || State.SpriteWidth > 100);
    do {
      InputField(25, 115, "Y size: ", 3);
      State.SpriteHeight = TypedSize(State.EntryText);
    } while (State.SpriteHeight < 10 || State.SpriteHeight > 100);
    InputField(25, 140, "Name: ", 6);
    State.SpriteFileName = State.EntryText + ".pm2";
    DialogButton(buttons.LeftX, buttons.LeftY, buttons.LeftCaption, 4);
    DialogButton(buttons.RightX, buttons.RightY, buttons.RightCaption, 8);
    if (TwoButtonChoice(buttons, 1, ChoiceForm::NewSprite) == 1) break;
  }
  ClosePopup();
  return EditSprite();
}

void WriteSpriteFile() {
  PopupWindow(20, 20, 300, 100, "Saveing...");
  Tarvik::FILLBOX(59, 44, 160, 66, 0);
  Tarvik::BOX(59, 44, 160, 66, 27);
  Tarvik::LINE(59, 44, 160, 44, 22, -1);
  Tarvik::LINE(59, 44, 59, 66, 22, -1);
  // The file replaces the old one only when it is complete: a failed save keeps it.
  runtime::File f(State.SpriteFileName, runtime::Mode::Output);
  f.print_line(kHeader);
  f.print_line(runtime::printed_number(State.SpriteWidth));
  f.print_line(runtime::printed_number(State.SpriteHeight));
  for (int K = 1; K <= 100; ++K) {
    Tarvik::LINE(int16_t(59 + K), 45, int16_t(59 + K), 65, 9, -1);
    Tarvik::PRINT(165, 46, runtime::number_text(K) + "% ", 8, 24);
    if (K <= State.SpriteHeight) {
      std::string line;
      for (int col = 1; col <= State.SpriteWidth; ++col) {
        if (col > 1) line += ",";
        line += runtime::number_text(Cell(col, K));
      }
      f.print_line(line);
    }
  }
  f.close();
  ShadowText(40, 70, "Done.");
  ShadowText(40, 85, "Press any key to continue");
  WaitForKeyPress();
  ClosePopup();
}

EditEnd OpenSpriteDialog() {
  ClosePopup();
  Palette::FadeOut();
  Tarvik::CLS(152);
  PaneWindow(1, 1, 790, 525, "Load Sprite (*.pm2, *.spr)");
  runtime::shell("dir/o/b >dir.pmd");
  // The listing's .PM2 names; FileList holds 1000, further names are not listed.
  int N = 0;
  if (FileExists("dir.pmd")) {
    runtime::File list("dir.pmd", runtime::Mode::Input);
    while (!list.eof()) {
      std::string name = list.line_input();
      if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".PM2") == 0 && N < 1000) {
        State.FileList[++N] = name;
      }
    }
  }
  int16_t X = 20, Y = 30;
  for (int I = 1; I <= N; ++I) {
    Tarvik::PRINT(X, Y, State.FileList[I], 15, 0);
    Y = int16_t(Y + 15);
    if (Y > 480) {
      X = int16_t(X + 100);
      Y = 30;
    }
  }
  if (N == 0) {
    // Nothing to open: say so, and let Enter lead back to the menu.
    Tarvik::PRINT(20, 30, "No sprite files (.PM2) here. Press Enter for the menu.", 7, 0);
    Palette::FadeIn();
    while (KeyScan() != kEnter) {
    }
    return EditEnd::ToMenu;
  }
  int Sel = 1;
  X = 20;
  Y = 30;
  Tarvik::PRINT(X, Y, State.FileList[Sel], 11, 1);
  Palette::FadeIn();
  auto move = [&](int dsel, int dx, int dy) {
    Tarvik::PRINT(X, Y, State.FileList[Sel], 15, 0);
    Sel += dsel;
    X = int16_t(X + dx);
    Y = int16_t(Y + dy);
    Tarvik::PRINT(X, Y, State.FileList[Sel], 11, 1);
  };
  for (;;) {
    if (KeyScan() == kDown) {
      ClearKeyBuffer();
      if (Y + 15 <= 480 && Sel + 1 <= N) move(1, 0, 15);
      WaitSecondOrKey();
    }
    if (KeyScan() == kUp) {
      ClearKeyBuffer();
      if (Y - 15 >= 30) move(-1, 0, -15);
      WaitSecondOrKey();
    }
    if (KeyScan() == kRight) {
      ClearKeyBuffer();
      if (Sel + 31 <= N) move(31, 100, 0);
    }
    if (KeyScan() == kLeft) {
      ClearKeyBuffer();
      if (Sel - 31 >= 1) move(-31, -100, 0);
    }
    if (KeyScan() == kEnter) break;
  }
  State.SpriteFileName = State.FileList[Sel];
  return ReadSpriteFile();
}

EditEnd ReadSpriteFile() {
  Palette::FadeOut();
  Tarvik::CLS(150);
  Tarvik::PRINT(1, 1, "Loading...", 7, -1);
  Palette::FadeIn();
  runtime::File f(State.SpriteFileName, runtime::Mode::Input);
  const std::string header = f.line_input();
  State.SpriteWidth = FileSize(f);
  State.SpriteHeight = FileSize(f);
  if (header == kOldHeader) {
    for (int row = 1; row <= 100; ++row) {
      for (int col = 1; col <= 100; ++col) Cell(col, row) = float(f.input_number());
    }
  } else {
    for (int row = 1; row <= State.SpriteHeight; ++row) {
      for (int col = 1; col <= State.SpriteWidth; ++col) {
        float v = float(f.input_number());
        Cell(col, row) = v;
      }
    }
  }
  f.close();
  DrawEditorScreen();
  for (int row = 1; row <= State.SpriteHeight; ++row) {
    for (int col = 1; col <= State.SpriteWidth; ++col) {
      const int16_t V = runtime::cint(Cell(col, row));
      const int16_t GX = int16_t(20 + 5 * (col - 1)), GY = int16_t(30 + 5 * (row - 1));
      Tarvik::FILLBOX(int16_t(GX + 1), int16_t(GY + 1), int16_t(GX + 4), int16_t(GY + 4), V);
      if (V != 0) Tarvik::PSET(int16_t(610 + col), int16_t(185 + row), V);
    }
  }
  State.ScreenReady = 1;
  return EditSprite();
}

}  // namespace pixmold
