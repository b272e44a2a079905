// The sprite document and its .pm2 file: the New Sprite dialog, the save routine with
// its progress window, the sprite chooser and the reader of both file layouts.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "dospc/machine.h"
#include "formats/pm2_file.h"
#include "pixmold.h"
#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/number.h"
#include "runtime/shell.h"

namespace pixmold {
namespace {

// A size typed into the dialog: its leading number rounded, or 0 when that is far out
// of range (a typed "9E9" must be asked again, not overflow).
int16_t TypedSize(const std::string& text) {
  double v = runtime::val(text);
  if (!(std::fabs(v) < 32767)) return 0;
  return runtime::cint(v);
}

// SpriteGrid(column, row) as the painter indexes it: outside 0..100 is the
// run-time error a BASIC array gives.
float& Cell(int col, int row) {
  if (col < 0 || col > 100 || row < 0 || row > 100) dospc::pc().fatal("Subscript out of range");
  return State.SpriteGrid[col][row];
}

// A sprite file read through the run-time: its errors end the program with their message.
class FileItems : public formats::ItemSource {
 public:
  explicit FileItems(runtime::File& f) : f_(f) {}
  std::string Line() override { return f_.line_input(); }
  double Number() override { return f_.input_number(); }

 private:
  runtime::File& f_;
};

// The names of the files (not directories) of the current directory, as DOS lists them.
std::set<std::string> FileNames() {
  std::set<std::string> names;
  dospc::FindData found;
  for (uint16_t err = dospc::pc().dos.FindFirst("*.*", 0, found); err == dospc::dos_error::kOk;
       err = dospc::pc().dos.FindNext(found)) {
    names.insert(found.name);
  }
  return names;
}

// The chooser's layout: columns of 31 names, 100 pixels apart from x = 20; eight of
// them are on the window at a time.
constexpr int kColumnNames = 31;
constexpr int kShownColumns = 8;
constexpr int kColumnChars = 12;     // characters of a 100-pixel column
constexpr int16_t kListRight = 788;  // the last pixel column inside the window

// Name I as the chooser draws it at X: cut to its column and to the window.
std::string ShownName(int I, int16_t X) {
  const int fits = std::min(kColumnChars, (kListRight + 1 - X) / 8);
  return State.FileList[I].substr(0, size_t(std::max(fits, 0)));
}

// The position of name I while the window shows the columns from FirstColumn on.
void NamePosition(int I, int FirstColumn, int16_t& X, int16_t& Y) {
  X = int16_t(20 + 100 * ((I - 1) / kColumnNames - FirstColumn));
  Y = int16_t(30 + 15 * ((I - 1) % kColumnNames));
}

void DrawFileColumns(int N, int FirstColumn) {
  const int last = std::min(N, (FirstColumn + kShownColumns) * kColumnNames);
  for (int I = FirstColumn * kColumnNames + 1; I <= last; ++I) {
    int16_t X, Y;
    NamePosition(I, FirstColumn, X, Y);
    Tarvik::PRINT(X, Y, ShownName(I, X), 15, 0);
  }
}

// Runs the listing command into "dir.pmd" and puts the .PM2 names of its files into
// FileList; returns how many. Only this run's listing counts: an old "dir.pmd" is
// removed first. When the command cannot write it (an old read-only one is in the
// way), the same names in the same order come straight from the directory.
int ListSpriteFiles() {
  namespace de = dospc::dos_error;
  const uint16_t removed = dospc::pc().dos.Delete("dir.pmd");
  runtime::shell("dir/o/b >dir.pmd");
  const std::set<std::string> files = FileNames();
  auto sprite_name = [](const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".PM2") == 0;
  };
  std::vector<std::string> names;
  if ((removed == de::kOk || removed == de::kFileNotFound) && files.count("DIR.PMD")) {
    runtime::File list("dir.pmd", runtime::Mode::Input);
    while (!list.eof() && names.size() < 1000) {
      std::string name = list.line_input();
      // A directory named like a sprite file is listed too, but cannot be opened.
      if (sprite_name(name) && files.count(name)) names.push_back(std::move(name));
    }
  } else {
    // "dir /O" orders by the name before the extension, which is ".PM2" for them all.
    std::copy_if(files.begin(), files.end(), std::back_inserter(names), sprite_name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return a.compare(0, a.size() - 4, b, 0, b.size() - 4) < 0;
    });
    if (names.size() > 1000) names.resize(1000);
  }
  // FileList holds 1000; further names are not listed.
  for (size_t i = 0; i < names.size(); ++i) State.FileList[i + 1] = names[i];
  return int(names.size());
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
    do {
      InputField(25, 140, "Name: ", 6);
    } while (!runtime::usable_file_base_name(State.EntryText));
    State.SpriteFileName = State.EntryText + ".pm2";
    DialogButton(buttons.LeftX, buttons.LeftY, buttons.LeftCaption, 4);
    DialogButton(buttons.RightX, buttons.RightY, buttons.RightCaption, 8);
    if (TwoButtonChoice(buttons, 1, ChoiceForm::NewSprite) == 1) break;
  }
  ClosePopup();
  return EditSprite();
}

bool WriteSpriteFile() {
  PopupWindow(20, 20, 300, 100, "Saveing...");
  Tarvik::FILLBOX(59, 44, 160, 66, 0);
  Tarvik::BOX(59, 44, 160, 66, 27);
  Tarvik::LINE(59, 44, 160, 44, 22, -1);
  Tarvik::LINE(59, 44, 59, 66, 22, -1);
  // The file replaces the old one only when it is complete: a failed save keeps it,
  // and the window says why instead of "Done.".
  const auto failure = runtime::trap([] {
    runtime::File f(State.SpriteFileName, runtime::Mode::Output);
    f.print_line(formats::pm2::kHeader);
    f.print_line(formats::pm2::SizeLine(State.SpriteWidth));
    f.print_line(formats::pm2::SizeLine(State.SpriteHeight));
    for (int K = 1; K <= 100; ++K) {
      Tarvik::LINE(int16_t(59 + K), 45, int16_t(59 + K), 65, 9, -1);
      Tarvik::PRINT(165, 46, runtime::number_text(K) + "% ", 8, 24);
      if (K <= State.SpriteHeight) f.print_line(formats::pm2::RowLine(State.SpriteGrid, K, State.SpriteWidth));
    }
    f.close();
  });
  ShadowText(40, 70, failure ? failure->text() : "Done.");
  ShadowText(40, 85, "Press any key to continue");
  WaitForKeyPress();
  ClosePopup();
  return !failure;
}

EditEnd OpenSpriteDialog() {
  ClosePopup();
  Palette::FadeOut();
  Tarvik::CLS(152);
  PaneWindow(1, 1, 790, 525, "Load Sprite (*.pm2, *.spr)");
  const int N = ListSpriteFiles();
  int FirstColumn = 0;  // the first column on the window; the columns scroll beyond eight
  DrawFileColumns(N, FirstColumn);
  if (N == 0) {
    // Nothing to open: say so, and let Enter lead back to the menu.
    Tarvik::PRINT(20, 30, "No sprite files (.PM2) here. Press Enter for the menu.", 7, 0);
    Palette::FadeIn();
    while (KeyScan() != kEnter) {
    }
    return EditEnd::ToMenu;
  }
  int Sel = 1;
  int16_t X, Y;
  NamePosition(Sel, FirstColumn, X, Y);
  Tarvik::PRINT(X, Y, ShownName(Sel, X), 11, 1);
  Palette::FadeIn();
  auto move = [&](int dsel) {
    Tarvik::PRINT(X, Y, ShownName(Sel, X), 15, 0);
    Sel += dsel;
    const int column = (Sel - 1) / kColumnNames;
    if (column < FirstColumn || column >= FirstColumn + kShownColumns) {
      // Scroll by a column, so that the selection stays on the window.
      FirstColumn = column < FirstColumn ? column : column - kShownColumns + 1;
      Tarvik::FILLBOX(4, 22, kListRight, 523, 0);
      DrawFileColumns(N, FirstColumn);
    }
    NamePosition(Sel, FirstColumn, X, Y);
    Tarvik::PRINT(X, Y, ShownName(Sel, X), 11, 1);
  };
  for (;;) {
    if (KeyScan() == kDown) {
      ClearKeyBuffer();
      if (Y + 15 <= 480 && Sel + 1 <= N) move(1);
      WaitSecondOrKey();
    }
    if (KeyScan() == kUp) {
      ClearKeyBuffer();
      if (Y - 15 >= 30) move(-1);
      WaitSecondOrKey();
    }
    if (KeyScan() == kRight) {
      ClearKeyBuffer();
      if (Sel + kColumnNames <= N) move(kColumnNames);
    }
    if (KeyScan() == kLeft) {
      ClearKeyBuffer();
      if (Sel - kColumnNames >= 1) move(-kColumnNames);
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
  FileItems items(f);
  try {
    const formats::pm2::Sizes sizes = formats::pm2::Read(items, State.SpriteGrid);
    State.SpriteWidth = sizes.width;
    State.SpriteHeight = sizes.height;
  } catch (const formats::pm2::SizeOverflow&) {
    runtime::fail(runtime::Error::Overflow, f.name());
  } catch (const formats::pm2::OutsideGrid&) {
    dospc::pc().fatal("Subscript out of range");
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
