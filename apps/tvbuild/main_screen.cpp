// tvbuild's start-up, main screen, menu bar and pull-down menus, and the text-mode build.
#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/console.h"
#include "runtime/keys.h"
#include "tvbuild.h"
#include "widgets.h"

namespace tvbuild {

namespace {

namespace console = runtime::console;

// The menu titles' active areas on the menu bar and where their menus open.
constexpr int16_t kFileArea[4] = {4, 4, 52, 19};
// Both areas are left, top, right, bottom with inclusive edges, as MouseInBox tests them. They
// must not overlap, since HandleMenuBar tests File first; column 53 belongs to neither.
constexpr int16_t kSetupArea[4] = {54, 4, 109, 19};

// The row of a pull-down menu under the pointer: 1 for none, k + 2 for row k. Between
// rows (and on the menu's edges) the previous row is kept.
int MenuRowState(int16_t X, int16_t Y, int16_t width, int previous) {
  const int x = Tarvik::MouseX(), y = Tarvik::MouseY();
  for (int k = 0; k <= 6; ++k)
    if (X <= x && x <= X + width && Y + 4 + 16 * k < y && y < Y + 19 + 16 * k) return k + 2;
  // Keeping the previous row in the gaps stops the highlight from flickering as the pointer
  // crosses from one item to the next.
  if (X - 1 < x && x < X + width + 1 && Y + 4 < y && y < Y + 116) return previous;
  return 1;
}

// Every item is printed again on each change, which also clears the old highlight. Background 24
// matches the menu's fill; state 1 matches no item, so nothing is highlighted.
void MenuTexts(int16_t X, int16_t Y, const std::vector<std::string>& items, int state) {
  Tarvik::MouseOff();
  for (size_t i = 0; i < items.size(); ++i)
    Tarvik::PRINT(int16_t(X + 4), int16_t(Y + 4 + 16 * int(i)), items[i], 0, state == int(i) + 2 ? 22 : 24);
  Tarvik::MouseOn();
}

bool LeftButtonDown() { return Tarvik::MouseB() & 1; }

// /C45: asks for the 4.5 compiler path in text mode and builds; nothing is saved.
void CommandLineBuild() {
  // Loading first supplies the path offered in the prompt as well as the library path and switches
  // the build works from. An empty answer keeps the loaded path.
  LoadSettings();
  console::print_line();
  console::print("QB45 Location[" + BuilderSettings.Compiler45Path + "]:");
  const std::string typed = runtime::line_input();
  if (!typed.empty()) BuilderSettings.Compiler45Path = typed;
  Build45();
}

}  // namespace

// The lists are static, so the returned reference stays valid for the whole run. An unknown number
// gives the empty list.
const std::vector<std::string>& MenuItems(int MenuNumber) {
  static const std::vector<std::string> kFile = {"Build Qbasic 4.5 Library", "Build Qbasic 7.1 Library",
                                                 "View log                ", "Exit                    "};
  static const std::vector<std::string> kSetup = {"Program     ", "Library     "};
  static const std::vector<std::string> kNone;
  return MenuNumber == 1 ? kFile : MenuNumber == 2 ? kSetup : kNone;
}

int PullDownMenu(int16_t X, int16_t Y, int MenuNumber) {
  const auto& items = MenuItems(MenuNumber);
  size_t longest = 0;
  for (const auto& item : items) longest = std::max(longest, item.size());
  // For the File menu, 24 characters and 4 items give 8 * 24 + 7 = 199 and 16 * 4 + 7 = 71. These
  // are offsets to the far edges, so the saved area is one pixel larger each way.
  const int16_t width = int16_t(8 * longest + 7), height = int16_t(16 * items.size() + 7);

  Tarvik::MouseOff();
  std::vector<uint8_t> behind(size_t(svga::GetArraySize(width + 1, height + 1)));
  // The background must be taken before the first menu line is drawn and with the cursor hidden,
  // or the cursor's image would be put back with it.
  Tarvik::GET(X, Y, int16_t(X + width), int16_t(Y + height), behind);
  auto close = [&](int result) {
    Tarvik::MouseOff();
    Tarvik::PUT(X, Y, behind);
    Tarvik::MouseOn();
    return result;
  };
  // The menu unrolls downwards; letting go of the button meanwhile closes it unchosen.
  for (int16_t g = 1; g <= height; ++g) {
    Tarvik::FILLBOX(int16_t(X + 1), int16_t(Y + 1), int16_t(X + width - 1), int16_t(Y + g - 1), 24);
    Tarvik::BOX(X, Y, int16_t(X + width), int16_t(Y + g), 15);
    Tarvik::BOX(int16_t(X + 1), int16_t(Y + 1), int16_t(X + width - 1), int16_t(Y + g - 1), 27);
    PollMouse();
    if (!LeftButtonDown()) return close(0);
  }
  Tarvik::MouseOn();
  // State 0 differs from the 1 given for a pointer still on the menu title, so the first pass
  // prints the items, which the unrolling has not drawn.
  int state = 0;
  do {
    PollMouse();
    Tarvik::Updatemouse();
    const int now = MenuRowState(X, Y, width, state);
    if (now != state) {
      state = now;
      MenuTexts(X, Y, items, state);
    }
  } while (LeftButtonDown());
  return close(state);
}

void MainScreen() {
  svga::Set640x480(8);
  svga::SetROMFont(1);
  Tarvik::CLS(kDesktopColour);
  // 80 blanks of 8 pixels fill the 640-pixel width, and 464 + 16 = 480 puts the strip at the
  // bottom edge.
  Tarvik::PRINT(0, 464, std::string(80, ' '), 15, 22);
  TitleText(210, 464, "Tarvik.Library Builder v2.02");
  Tarvik::BOX(3, 3, 110, 20, 15);
  Tarvik::PRINT(5, 4, " File ", 15, 22);
  Tarvik::PRINT(54, 4, " Setup ", 15, 22);
  Tarvik::MouseOn();
  LoadSettings();
}

bool HandleMenuBar() {
  if (!LeftButtonDown()) return true;
  if (MouseInBox(kFileArea[0], kFileArea[1], kFileArea[2], kFileArea[3])) {
    // Results are row + 2, so case 2 is the first item. Results 0, 1 and those below the last item
    // match no case and do nothing.
    switch (PullDownMenu(3, 21, 1)) {
      case 2:
        // The build leaves the graphics screen for text mode, so MainScreen has to set it up
        // again; after a failed check the screen is still in place.
        if (PreBuildChecks(Compiler::QB45)) {
          Build45();
          MainScreen();
        }
        break;
      case 3:
        if (PreBuildChecks(Compiler::QB71)) {
          Build71();
          MainScreen();
        }
        break;
      case 4:
        ViewLog();
        break;
      case 5:
        // Start returns at once on false, so the text screen must be restored here; the Escape
        // path does it after its loop.
        svga::ResetScreen();
        return false;
    }
  } else if (MouseInBox(kSetupArea[0], kSetupArea[1], kSetupArea[2], kSetupArea[3])) {
    switch (PullDownMenu(54, 21, 2)) {
      case 2:
        PathsDialog();
        break;
      case 3:
        ComponentsDialog();
        break;
    }
  }
  return true;
}

void Start(const std::string& CommandTail) {
  std::string upper = CommandTail;
  // The cast matters because toupper is undefined for negative values, which a plain char above
  // 127 can have.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("/C45") != std::string::npos) return CommandLineBuild();
  MainScreen();
  for (;;) {
    if (!HandleMenuBar()) return;
    Tarvik::Updatemouse();
    if (EscapePressed()) break;
  }
  svga::ResetScreen();
}

}  // namespace tvbuild
