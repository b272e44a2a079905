// pixmold's program flow: start-up in text mode, the title screen, the main menu and its
// key loop, and the two exit screens.
#include <string>

#include "dospc/machine.h"
#include "pixmold.h"
#include "runtime/console.h"
#include "runtime/shell.h"

namespace pixmold {

// Control runs from main through StartUp to the title screen and then into MainMenu, which loops
// for good; the program ends in one of the two exit screens reached from the key loop. The menu
// calls the new and open dialogs, and their result decides whether it starts over with a cleared
// grid. State is the one object the editor's screens share, and StartUp resets it before it prints
// anything. The screen goes from text to 640x480 for the title and to 800x600 before the menu.
EditorState State;

namespace {

namespace console = runtime::console;

// The credit lines of both exit screens: three lines, an empty line, a contact line.
void CreditLines() {
  console::print_line("The graphics of Pixmold II are drawn by the Tarvik.Library, the graphics");
  console::print_line("library of the Tarvik suite. Please send changes of the code to the");
  console::print_line("Tarvik suite developers, so that everybody can have them.");
  console::print_line();
  console::print_line("Contact: the Tarvik suite developers, through the suite's project pages.");
  console::print_line();
  console::print_line();
  console::print_line();
}

// The text is written between FadeOut and FadeIn, so it comes up complete. Nothing may return from
// here: the key loop has no break after the call.
[[noreturn]] void ExitScreenE() {
  ClosePopup();
  svga::ResetScreen();
  Palette::FadeOut();
  console::color(0x07);
  console::cls();
  console::color(0x1E);
  // Eighty spaces colour the whole top row as a bar; the cursor then goes back to 1,1 so that the
  // next line is written over it.
  console::print(std::string(80, ' '));
  console::locate(1, 1);
  console::print_line("Thankyou for useing Pixmold II Enhanced!");
  console::color(0x0F);
  for (int i = 0; i < 6; ++i) console::print_line();
  CreditLines();
  Palette::FadeIn();
  dospc::pc().end_program(0);
}

[[noreturn]] void ExitScreenEsc() {
  svga::ResetScreen();
  console::color(0x07);
  console::cls();
  console::color(0x1E);
  console::print_line();
  console::locate(1, 1);
  console::print_line("Thankyou for useing Pixmold II!");
  console::color(0x70);
  console::print_line();
  console::print_line();
  console::print_line("Watch for further updates and the PMII Plus and Enhanced editions!");
  for (int i = 0; i < 4; ++i) console::print_line();
  CreditLines();
  dospc::pc().end_program(0);
}

// PopupWindow comes first because it makes page 2 the drawing page and shows it; everything after
// it is drawn in view.
void DrawMenu() {
  PopupWindow(10, 10, 350, 200, "Menu");
  ShadowText(15, 35, "Pixmold II Enhanced(V2.0)");
  Tarvik::LINE(16, 51, 191, 51, 8, -1);
  Tarvik::LINE(15, 50, 190, 50, 7, -1);
  const struct {
    int16_t y;
    const char* text;
  } items[] = {{55, "New sprite"}, {75, "Open sprite"}, {95, "Help"}, {115, "Exit PMII"},
               {145, "Generate the file `CODE.BAS'"}};
  for (const auto& item : items) {
    ShadowText(15, item.y, item.text);
    // Underlines the first letter, 8 pixels wide, which is also the item's key: "New sprite" at y
    // 55 gets its line at y 70, for N.
    Tarvik::LINE(15, int16_t(item.y + 15), 22, int16_t(item.y + 15), 7, -1);
  }
  Tarvik::PRINT(1, 400, "V2.0     V3.0 Tentative Release August 2000", 7, -1);
}

// Redraw only draws the menu again; Enter goes back to the top of MainMenu, which also clears the
// grid.
enum class MenuAction { Redraw, Enter };

// The key loop: each key tested with a fresh scan code, in this order.
MenuAction MenuKeyLoop() {
  for (;;) {
    if (KeyScan() == kE) ExitScreenE();
    // The dialog runs only if its key matched. When it ends with EditEnd::Esc the loop goes on to
    // the tests below, and the last one ends the program if Esc is still the scan code read.
    if (KeyScan() == kN && NewSpriteDialog() == EditEnd::ToMenu) return MenuAction::Enter;
    if (KeyScan() == kO && OpenSpriteDialog() == EditEnd::ToMenu) return MenuAction::Enter;
    if (KeyScan() == kG) GenerateCodeFile();
    if (KeyScan() == kH) {
      // MenuHelp closes the menu's pop-up and leaves a cleared page 0, so the menu has to be drawn
      // again. G needs no redraw, as its message leaves the menu standing.
      MenuHelp();
      return MenuAction::Redraw;
    }
    if (KeyScan() == kEsc) ExitScreenEsc();
  }
}

}  // namespace

// The picture and text are put together on page 1 and shown by ViewPage while the palette is dark.
// The screen is left cleared, still in 640x480.
void TitleScreen() {
  svga::Set640x480();
  svga::Setpage(1);
  Tarvik::LoadBMP("pm2logo.bmp", 1, 1);
  Tarvik::PRINT(1, 2, "ENHANCED V2.0", 14, -1);
  Tarvik::PRINT(1, 390, "Pixmold II Enhanced, the sprite editor of the Tarvik suite", 150, -1);
  Tarvik::PRINT(1, 405, "Graphics: the Tarvik.Library, by the Tarvik suite developers", 150, -1);
  Tarvik::PRINT(1, 420, "More about the library: see the Tarvik suite's README", 150, -1);
  Tarvik::PRINT(1, 460, "Press any key to begin", 150, -1);
  Palette::FadeOut();
  svga::ViewPage(1);
  Palette::FadeIn();
  WaitForKeyPress();
  Palette::FadeOut();
  Tarvik::CLS(0);
  Palette::FadeIn();
}

void MainMenu() {
  for (;;) {
    // Entering the menu discards the sprite being edited.
    for (int col = 1; col <= 100; ++col) {
      // Only cells 1 to 100 are in use. This sits outside the inner loop, so coming back from the
      // help does not clear the grid again.
      for (int row = 1; row <= 100; ++row) State.SpriteGrid[col][row] = 0;
    }
    Palette::FadeOut();
    Tarvik::CLS(0);
    Palette::FadeIn();
    MenuAction action;
    do {
      DrawMenu();
      action = MenuKeyLoop();
    } while (action == MenuAction::Redraw);
  }
}

}  // namespace pixmold

namespace {

void StartUp() {
  using namespace pixmold;
  namespace console = runtime::console;
  State = EditorState{};
  console::print_line("Pixmold II Enhanced V2.0 - a sprite editor by the Tarvik suite developers");
  console::print_line();
  console::print_line();
  console::print_line();
  runtime::shell("MEM");
  console::print_line();
  console::print_line("Loading,  Please Wait...");
  // The short pause of an empty counting loop, as long as it took on the PCs of its time.
  dospc::pc().wait_for(250'000);
  Palette::FadeOut();
  console::cls();
  Palette::FadeIn();
  TitleScreen();
  // The menu and the editor need the larger mode: the code file message, for one, is printed down
  // to y 545, beyond 480 lines. MainMenu does not return, so nothing placed after it would run.
  svga::Set800x600();
  MainMenu();
}

}  // namespace

// What --help prints.
constexpr const char* kHelp =
    "Usage: pixmold [--help] [--version]\n"
    "\n"
    "pixmold is a sprite editor for QuickBASIC programs: sprites of 10x10 to 100x100 cells\n"
    "in 256 colours, painted on an 800x600 screen and saved as .pm2 text files in the\n"
    "current folder; it also writes CODE.BAS, the routines that load such sprites into your\n"
    "own program.\n"
    "\n"
    "Main menu: N new sprite, O open a .pm2 file, H help, G write CODE.BAS, E or Esc end.\n"
    "Editor: the arrow keys move the palette square, or after F5 the drawing cursor; Space\n"
    "paints the cell under the cursor; F2 saves, F1 quick help, F10 back to the menu.\n"
    "In the window: Alt+Enter full screen, Ctrl+Alt+P saves a PNG of the screen.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

int main(int argc, char** argv) {
  return dospc::run_program({"pixmold", SUITE_DATA_DIR, kHelp}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>&) { StartUp(); });
}
