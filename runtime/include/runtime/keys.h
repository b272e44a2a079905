// The keyboard the BASIC way: INKEY$ (one key without waiting) and LINE INPUT (a line
// typed on the text screen).
#pragma once

#include <string>

namespace runtime {

// "" when no key is waiting, else the key's character, or for an extended key (arrows,
// function keys, Alt combinations) two characters: 0 and the scan code.
std::string inkey();

// LINE INPUT from the keyboard: waits for keys and echoes them at the cursor until
// Enter, which moves to the next line; Backspace removes the last character, Esc the
// whole line; extended keys are ignored. At most 255 characters; no prompt is shown.
std::string line_input();

}  // namespace runtime
