// Script pieces that drive ptredit headless: start, end, clicks, colours, the prompt.
#pragma once

#include <string>

namespace testsupport {

// The title, a key to leave it, the editor drawn.
inline const std::string kStart = "wait 500ms\nkey SPACE\nwait 300ms\n";
inline const std::string kQuit = "key ESC\nwait 300ms\n";

inline std::string Click(const char* button, int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50ms\nclick " + button + "\nwait 100ms\n";
}
// The colour's box of the palette strip: 4 pixels wide (5 rows of 48, then 240-255).
inline std::string PickColor(int c) {
  const int i = c < 240 ? c % 48 : c - 240, r = c < 240 ? c / 48 : 5;
  return Click("right", 363 + 4 * i + 1, 300 + 5 * r + 2);
}
inline std::string PaintCell(int x, int y) { return Click("left", 25 + 10 * x, 25 + 10 * y); }
inline std::string Prompt(const std::string& key, const std::string& typed) {
  return "key " + key + "\nwait 100ms\n" + typed + "key ENTER\nwait 200ms\n";
}

}  // namespace testsupport
