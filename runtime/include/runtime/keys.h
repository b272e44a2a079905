// INKEY$: one key from the BIOS keyboard buffer without waiting.
#pragma once

#include <string>

namespace runtime {

// "" when no key is waiting, else the key's character, or for an extended key (arrows,
// function keys, Alt combinations) two characters: 0 and the scan code.
std::string inkey();

}  // namespace runtime
