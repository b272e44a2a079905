// The code file and the two help pages of pixmold.
#include "dospc/machine.h"
#include "pixmold.h"
#include "runtime/shell.h"

namespace pixmold {
namespace {

// Shows the editor's two help screens and writes the BASIC code file for the main menu. Both help
// screens keep their text in a static table of HelpLine rows, each holding a height, a colour and
// a string, and print it over a PaneWindow before waiting for a key. They differ in paging: the
// menu's help closes the pop-up and draws on page 0, while the editor's help is built on page 4
// and then shown. Both end with page 0 drawn on and visible.
struct HelpLine {
  int16_t y, colour;
  const char* text;
};

}  // namespace

// The message goes to whatever page is current. From the main menu that is page 2, where y 500 to
// 545 lies below the menu box, which ends at y 210.
void GenerateCodeFile() {
  runtime::shell("COPY PMII_1.DAT CODE.BAS");
  Tarvik::PRINT(1, 500, "The File CODE.BAS, which contains the sub-routines", 15, -1);
  Tarvik::PRINT(1, 515, "necessary to load the sprites made with this program,", 15, -1);
  Tarvik::PRINT(1, 530, "has been generated and saved to the same directory as", 15, -1);
  Tarvik::PRINT(1, 545, "Pixmold II", 15, -1);
}

void MenuHelp() {
  static const HelpLine kLines[] = {
      {30, 7, "Pixmold II help"},
      {60, 9, " *Getting Started*"},
      {75, 7, "To create a new sprite choose New at the Main Menu"},
      {90, 7, "by pressing the `n' key.  You will then be asked for"},
      {105, 7, "an X size and a Y size. This will tell the program "},
      {120, 7, "how big to make the grid for your sprite. EG: x = 11"},
      {135, 7, "y = 22  then you will have an 11x22 grid on which to"},
      {150, 7, "draw. "},
      {165, 7, "Next you will see four windows. Sprite, Keys,"},
      {180, 7, "Actual Size, and Palette.  In the Palette window you"},
      {195, 7, "choose the color you want to draw with from 256"},
      {210, 7, "different colors.  Move the white selection square"},
      {225, 7, "to the color you want and then press F5 to switch to"},
      {240, 7, "draw mode.  Move the drawing cursor to any position"},
      {255, 7, "and press the space bar to place a point.  You will"},
      {270, 7, "also see a point appear in the Actual size window. "},
      {285, 7, "This is where the actual size of the sprite is seen."},
      {300, 7, "REMEMBER:  The size of the sprite in your program"},
      {315, 7, "depends on the screen resolution.  For instance: "},
      {330, 7, "An image will be much larger in mode 13h (320x200)"},
      {345, 7, "than in 800x600 SVGA."},
      {360, 7, "When you want to save your sprite,  press F2. "},
      {375, 9, "*Extended Commands etc...*"},
      {390, 7, "For more help please run pmhelp.exe"},
      {410, 15, "Press any key to close"},
  };
  // ClosePopup makes page 0 current and visible, so the pane and text below land on the screen in
  // view. The pane is drawn while the palette is dark, the text after the fade-in.
  ClosePopup();
  Palette::FadeOut();
  PaneWindow(1, 1, 790, 590, "Help");
  Palette::FadeIn();
  for (const auto& line : kLines) Tarvik::PRINT(10, line.y, line.text, line.colour, -1);
  WaitForKeyPress();
  Palette::FadeOut();
  Tarvik::CLS(0);
  Palette::FadeIn();
}

void EditorHelp() {
  static const HelpLine kLines[] = {
      {40, 11, "Getting Started ============================="},
      {55, 7, "To Edit or create a sprite:"},
      {70, 7, "Select Color Select mode or draw mode by pressing F5"},
      {85, 7, "then useing the arrow keys to switch colors or move"},
      {100, 7, "the drawing box.  When in draw mode,  press space to"},
      {115, 7, "fill a square. "},
      {130, 11, "Useing your sprite in a program ============"},
      {145, 7, "To use the sprite in a program,  you will need to"},
      {160, 7, "create the file `Code.bas'.  PMII will automatically"},
      {175, 7, "generate this file for you by selecting this option"},
      {190, 7, "at the main menu."},
      {220, 14, "For more Detailed Help and information,  run pmhelp.exe"},
  };
  // The page is filled while another is still on view, and ViewPage(4) follows only once the
  // palette is dark, so the help appears complete.
  svga::Setpage(4);
  PaneWindow(1, 1, 799, 599, "PMII V2.0 Help");
  for (const auto& line : kLines) Tarvik::PRINT(5, line.y, line.text, line.colour, -1);
  Palette::FadeOut();
  svga::ViewPage(4);
  Palette::FadeIn();
  WaitForKeyPress();
  Palette::FadeOut();
  // CLS has to run while page 4 is still the drawing page. After Setpage(0) it would wipe page 0,
  // which is shown again next.
  Tarvik::CLS(0);
  svga::Setpage(0);
  svga::ViewPage(0);
  Palette::FadeIn();
}

}  // namespace pixmold
