// The US keyboard layout of the BIOS keyboard handler (private to dospc).
#pragma once

#include <cstdint>

#include "dospc/keyboard.h"

namespace dospc {

// The INT 16h word (scan code << 8 | character) that a key gives with the shift-state
// byte `shift` (0040:0017); 0 for keys that put nothing in the buffer.
uint16_t bios_keystroke(Key key, uint8_t shift);

}  // namespace dospc
