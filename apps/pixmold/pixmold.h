// pixmold: the editor's shared state and its screens. Every routine is named as the
// screens of the editor are: program flow (main.cpp), dialog widgets (widgets.cpp),
// the sprite document and file (document.cpp), the editing screen (editor.cpp), the
// code file and the help pages (help.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The library forms this program is built with: the standard module and SVGA form G1.
#include "tarvik/std/input.h"
#include "tarvik/std/palette.h"
#include "tarvik/svga_g1.h"

namespace pixmold {

namespace svga = g1;
namespace Tarvik = g1::Tarvik;
namespace Palette = stdmod::Palette;
using stdmod::ClearKeyBuffer;
using stdmod::KeyScan;

// Scan codes the editor tests.
enum Scan : int {
  kEsc = 1, kE = 18, kO = 24, kEnter = 28, kG = 34, kH = 35, kN = 49, kSpace = 57,
  kF1 = 59, kF2 = 60, kF4 = 62, kF5 = 63, kF10 = 68, kUp = 72, kLeft = 75, kRight = 77,
  kDown = 80
};

// State shared by every screen of the editor, for the whole run.
struct EditorState {
  // SpriteGrid[column][row], both 0..100; cells 1..100 are used, index 0 never.
  std::array<std::array<float, 101>, 101> SpriteGrid{};
  int16_t SpriteWidth = 0;
  int16_t SpriteHeight = 0;
  std::string SpriteFileName;
  std::string EntryText;               // text of the last completed InputField
  std::array<std::string, 1001> FileList;  // names found by the chooser, from index 1
  float ScreenReady = 0;               // 1: the editing screen is already drawn
};
extern EditorState State;

// How an editing run ended: F10 leads to the main menu, Esc ends the program.
enum class EditEnd { ToMenu, Esc };

// Program flow.
void TitleScreen();
void MainMenu();

// Dialog widgets.
void PopupWindow(int16_t X, int16_t Y, int16_t W, int16_t H, const std::string& Title);
void PaneWindow(int16_t X, int16_t Y, int16_t W, int16_t H, const std::string& Title);
void ShadowText(int16_t X, int16_t Y, const std::string& Text);
void InputField(int16_t X, int16_t Y, const std::string& Prompt, int MaxLen);
void DialogButton(int16_t X, int16_t Y, const std::string& Caption, int16_t CaptionColour);
void ClosePopup();
// The two-button choice: the buttons are drawn by the caller; returns 1 (left) or 2.
struct ButtonPair {
  int16_t LeftX, LeftY;
  std::string LeftCaption;
  int16_t RightX, RightY;
  std::string RightCaption;
};
enum class ChoiceForm { Plain, NewSprite };
int TwoButtonChoice(const ButtonPair& buttons, int Choice, ChoiceForm form);

// Keys.
// Waits for the next key press (a key that puts an entry into the keyboard buffer).
void WaitForKeyPress();
// Waits up to 1 second or until the next key press.
void WaitSecondOrKey();

// Sprite document and file.
EditEnd NewSpriteDialog();
// False when the file could not be written: the save window said why, the file on disk
// and the sprite are as they were.
bool WriteSpriteFile();
EditEnd OpenSpriteDialog();
EditEnd ReadSpriteFile();

// Editing screen.
void DrawEditorScreen();
EditEnd EditSprite();

// Code file and help.
void GenerateCodeFile();
void MenuHelp();
void EditorHelp();

}  // namespace pixmold
