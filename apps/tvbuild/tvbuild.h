// tvbuild: the library builder's shared state and its screens. Program flow, main screen
// and menus (main_screen.cpp), the settings file (settings.cpp), the paths dialog
// (paths_dialog.cpp), the build and the log viewer (build.cpp), the component dialogs
// (components.cpp); the widgets are in widgets.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The library forms this program is built with: SVGA form G2b and its expanded-memory
// module, no standard module.
#include "tarvik/ems_g2b.h"
#include "tarvik/svga_g2b.h"

namespace tvbuild {

namespace svga = g2b;
namespace Tarvik = g2b::Tarvik;

// Positions of the component switches in BuilderSettings.ComponentSwitch, in the order
// the settings file stores them.
enum Component : int {
  kStandard = 0,
  kSound = 1,
  kKeyboard = 2,
  kSVGA = 3,
  kEMS = 4,
  kXMS = 5,
  kScrolling = 6,  // this and the six below are sub-components of SVGA
  k3D = 7,
  kMouse = 8,
  kImport = 9,
  kExport = 10,
  kBlending = 11,
  kFonts = 12,
  kTimer = 13,
  kComponentCount = 14
};

// Everything the user chooses; one instance for the whole run, all fields empty or 0 at
// start-up. Paths end with "\" once the paths dialog has closed, or are empty.
struct BuilderSettingsRecord {
  std::string Compiler45Path;  // holds lib.exe and link.exe of QuickBASIC 4.5
  std::string Library45Path;   // holds bcom45.lib, bqlb45.lib, qb.lib
  std::string Compiler71Path;  // holds lib.exe and link.exe of QuickBASIC 7.1
  std::string Library71Path;   // holds BRT71EFR.lib, QBXQLB.lib, QBX.lib
  int16_t CreateLog = 0;       // 1: keep build.log after a build
  int16_t Reserved = 0;        // read from the file and written back unchanged
  std::array<std::string, 4> ExtraObject;  // further objects or libraries; empty ones skipped
  // Check boxes store 0 or 1; the build counts any nonzero value as on.
  std::array<int16_t, kComponentCount> ComponentSwitch{};
};
extern BuilderSettingsRecord BuilderSettings;

// Colour roles of the builder's screen (default VGA palette indices).
constexpr int32_t kDesktopColour = 18;

// ---- Start-up, main screen and menus ----
// The program: "/C45" in the command tail (any case) runs the text-mode build, else the
// main screen and its loop until Escape or File > Exit.
void Start(const std::string& CommandTail);
// Sets 640x480x8, draws the desktop, title bar and menu bar, shows the cursor, then
// loads the settings. Called at start-up and after every build.
void MainScreen();
// One poll of the menu bar: with the left button down on a menu title, opens its menu
// and runs the chosen action. Returns false when the action was File > Exit (the screen
// is back in text mode and the program is to end).
bool HandleMenuBar();
// The menus as data: menu 1 File, menu 2 Setup; items padded to one length.
const std::vector<std::string>& MenuItems(int MenuNumber);
// Opens menu MenuNumber with its top left at (X, Y) while the left button is down;
// returns when it is released: 0 when released before the menu had opened, 1 for no
// row, k + 2 for row k (also for a row below the last item).
int PullDownMenu(int16_t X, int16_t Y, int MenuNumber);

// ---- Settings (tvbuild.dat in the current directory) ----
// Fills BuilderSettings from the file, creating it empty when missing. Fields the file
// does not hold whole keep their start-up values (empty, 0).
void LoadSettings();
// Writes BuilderSettings to the file; the old file stays whole when the write fails.
void SaveSettings();
// The record as the file stores it, and the record read from such bytes (fields that are
// not whole in `bytes` are left at their start-up values).
std::string EncodeSettings(const BuilderSettingsRecord& s);
BuilderSettingsRecord DecodeSettings(std::string_view bytes);
// Setup > "Program     ": the four paths and the log switch; saves when it closes.
void PathsDialog();

// ---- The build and the log viewer ----
enum class Compiler { QB45, QB71 };
// The librarian and linker response texts for the current BuilderSettings.
std::string LibrarianText(Compiler c);
std::string LinkerText(Compiler c);
// 1 when the file is missing or empty (after its message box), else 0.
int CheckFile(const std::string& Name);
// 1 when any file a build needs is missing, each one reported; else 0.
int CheckFiles45();
int CheckFiles71();
// The checks a menu build makes before it starts (for 4.5 the "~" test first); true
// when the build may go ahead.
bool PreBuildChecks(Compiler c);
// "IF EXIST Name del Name" through the command processor.
void DeleteIfExists(const std::string& Name);
// The whole build in text mode; the caller calls MainScreen afterwards.
void Build45();
void Build71();
// File > "View log                ": build.log in a scrolling viewer (needs EMS).
void ViewLog();

// ---- Component dialogs (components.cpp) ----
// Setup > "Library     ": the component switches, the sub-components dialog, the
// descriptions and the extra objects; saves the settings when it closes.
void ComponentsDialog();

}  // namespace tvbuild
