// The S and L keys: the file-name prompt on the panel at the bottom of the screen, and
// saving and loading CursorGrid as a .CUR file.
#include <string_view>

#include "ptredit.h"
#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/keys.h"

namespace ptredit {
namespace {

constexpr int kMaxNameKeys = 8;

void DrawPanel() {
  Tarvik::FILLBOX(0, 450, 639, 479, kDarkGrey);
  Tarvik::FILLBOX(2, 452, 637, 477, kLightGrey);
  Tarvik::FILLBOX(4, 454, 635, 475, kWhite);
}

std::string WaitForKey() {
  for (;;) {
    std::string k = runtime::inkey();
    if (!k.empty()) return k;
  }
}

// The panel with `message` and "*Press A Key*", until a key is pressed.
void PanelMessage(const std::string& message) {
  DrawPanel();
  Tarvik::PRINT(10, 457, message + "    *Press A Key*", kBlack, kWhite);
  WaitForKey();
}

void ShowName(const std::string& name) {
  std::string shown = "Filename: " + name;
  if (name.size() < 8) shown.append(8 - name.size(), ' ');
  Tarvik::PRINT(10, 457, shown + ".CUR", kBlack, kWhite);
}

// Asks for a name of one to eight keys; "" when the user typed none, or typed one that
// DOS cannot use (the panel has said so).
std::string FileNamePrompt() {
  DrawPanel();
  Tarvik::PRINT(10, 457, "Filename:         .CUR", kBlack, kWhite);
  std::string name;
  int n = 1;  // one more than the keys accepted
  for (;;) {
    const std::string key = WaitForKey();
    if (key == "\b") {
      if (n > 1) {
        --n;
        name.pop_back();
        ShowName(name);
      }
    } else if (key == "\r") {
      break;
    } else if (key != "." && n <= kMaxNameKeys) {
      ++n;
      name += key;  // an extended key adds its two characters
      ShowName(name);
    }
  }
  if (n == 1) {
    PanelMessage("Filename must be at least 1 character!");
    return {};
  }
  if (!runtime::usable_file_base_name(name)) {
    PanelMessage("Filename has characters DOS cannot use!");
    return {};
  }
  return name;
}

void ClearPanel() { Tarvik::FILLBOX(0, 450, 639, 479, kBlack); }

}  // namespace

void SaveCursor() {
  const std::string name = FileNamePrompt();
  if (!name.empty()) {
    // A save that fails says why; the old file and the image being edited are kept.
    const auto failed = runtime::trap([&] { cursorfile::Save(name + ".CUR", GridValues(State.CursorGrid)); });
    if (failed) PanelMessage(failed->text());
  }
  ClearPanel();
}

void LoadCursor() {
  const std::string name = FileNamePrompt();
  if (!name.empty()) {
    const cursorfile::LoadResult loaded = cursorfile::Load(name + ".CUR");
    if (!loaded.error.empty()) {
      PanelMessage(loaded.error);
    } else {
      // Drawn cell by cell in file order, as the cells are taken.
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          State.CursorGrid[x][y] = loaded.values[size_t(y * kSide + x)];
          DrawCell(x, y);
        }
    }
  }
  ClearPanel();
}

}  // namespace ptredit
