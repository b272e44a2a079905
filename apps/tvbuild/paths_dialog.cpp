// Setup > "Program     ": the compiler and library folders of both versions and the log
// switch. Escape, Enter and "Ok" all keep and save what was typed.
#include "runtime/keys.h"
#include "tvbuild.h"
#include "widgets.h"

namespace tvbuild {

void PathsDialog() {
  Tarvik::MouseOff();
  Tarvik::FILLBOX(200, 100, 400, 395, 8);
  Tarvik::BOX(200, 100, 400, 395, 15);
  BevelFrame(203, 103, 397, 347);
  BevelFrame(210, 125, 390, 220);
  BevelFrame(210, 245, 390, 340);
  Tarvik::PRINT(206, 106, "QuickBasic 4.5 paths:", 7, 8);
  Tarvik::PRINT(206, 225, "QuickBasic 7.1 paths:", 7, 8);
  Tarvik::PRINT(216, 128, "Compiler path", 7, 8);
  Tarvik::PRINT(216, 166, "Library path", 7, 8);
  Tarvik::PRINT(216, 248, "Compiler path", 7, 8);
  Tarvik::PRINT(216, 286, "Library path", 7, 8);
  Tarvik::MouseOn();
  // The fields are edited in the shared record itself, so there is no copy to fall back on and no
  // way to cancel the dialog as a whole.
  auto& s = BuilderSettings;
  // The first pass only draws the widgets; later passes let them react to the mouse.
  for (int mode = kDrawMode;; mode = kPressMode) {
    Tarvik::Updatemouse();
    // A clicked field runs its own key loop until Enter or Escape, so those keys end the field's
    // editing and not the dialog. Escape there brings back that field's earlier text.
    s.Compiler45Path = TextField(220, 145, s.Compiler45Path, mode);
    s.Library45Path = TextField(220, 183, s.Library45Path, mode);
    s.Compiler71Path = TextField(220, 265, s.Compiler71Path, mode);
    s.Library71Path = TextField(220, 303, s.Library71Path, mode);
    CheckBox(210, 353, s.CreateLog, "Create logfile", 15, 8, mode);
    if (PushButton(290, 373, "Ok", mode) == 1) break;
    const std::string key = runtime::inkey();
    if (key.size() == 1 && (key[0] == 27 || key[0] == 13)) break;
  }
  // This must come before saving so that the file holds the finished form: "c:\qb" becomes
  // "c:\qb\", while an empty path stays empty.
  AddBackslash(s.Compiler45Path);
  AddBackslash(s.Library45Path);
  AddBackslash(s.Compiler71Path);
  AddBackslash(s.Library71Path);
  SaveSettings();
  Tarvik::MouseOff();
  Tarvik::FILLBOX(200, 100, 400, 433, kDesktopColour);
  Tarvik::MouseOn();
}

}  // namespace tvbuild
