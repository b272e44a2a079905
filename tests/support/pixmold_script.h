// Script pieces that drive pixmold headless: to the main menu, a new sprite, a save.
#pragma once

#include <string>

namespace testsupport {

// From the start to the main menu: the title screen is up after about 5 s of machine
// time, the menu about 8 s after the key that leaves it.
inline const std::string kToMenu = "wait 7s\nkey ENTER\nwait 9s\n";
// The New Sprite dialog filled in: width, height, name, then OK; the editor is drawn.
inline std::string new_sprite(int w, int h, const std::string& name) {
  return "key N\nwait 5s\ntype " + std::to_string(w) + "\nkey ENTER\ntype " + std::to_string(h) +
         "\nkey ENTER\ntype " + name + "\nkey ENTER\nwait 2s\nkey ENTER\nwait 6s\n";
}
// F2, OK, the progress window, any key to close it.
inline const std::string kSave = "key F2\nwait 4s\nkey ENTER\nwait 6s\nkey SPACE\nwait 3s\n";

}  // namespace testsupport
