// Host keys to PC keys: SDL scancodes (the key's position on a US keyboard) to set-1
// make codes, with the E0h prefix flag for the keys that the enhanced keyboard added
// (arrows and the block above them, right Ctrl and Alt, keypad Enter and /, the Windows
// keys). The one table of the window front end; tests/dospc/sdl_keymap.cpp checks it.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <optional>

#include "dospc/keyboard.h"

namespace dospc::sdl {

struct ScancodeKey {
  SDL_Scancode scancode;
  Key key;
};

inline constexpr std::array kScancodeKeys = {
    // Main block, row by row.
    ScancodeKey{SDL_SCANCODE_ESCAPE, {0x01, false}},
    ScancodeKey{SDL_SCANCODE_1, {0x02, false}},
    ScancodeKey{SDL_SCANCODE_2, {0x03, false}},
    ScancodeKey{SDL_SCANCODE_3, {0x04, false}},
    ScancodeKey{SDL_SCANCODE_4, {0x05, false}},
    ScancodeKey{SDL_SCANCODE_5, {0x06, false}},
    ScancodeKey{SDL_SCANCODE_6, {0x07, false}},
    ScancodeKey{SDL_SCANCODE_7, {0x08, false}},
    ScancodeKey{SDL_SCANCODE_8, {0x09, false}},
    ScancodeKey{SDL_SCANCODE_9, {0x0A, false}},
    ScancodeKey{SDL_SCANCODE_0, {0x0B, false}},
    ScancodeKey{SDL_SCANCODE_MINUS, {0x0C, false}},
    ScancodeKey{SDL_SCANCODE_EQUALS, {0x0D, false}},
    ScancodeKey{SDL_SCANCODE_BACKSPACE, {0x0E, false}},
    ScancodeKey{SDL_SCANCODE_TAB, {0x0F, false}},
    ScancodeKey{SDL_SCANCODE_Q, {0x10, false}},
    ScancodeKey{SDL_SCANCODE_W, {0x11, false}},
    ScancodeKey{SDL_SCANCODE_E, {0x12, false}},
    ScancodeKey{SDL_SCANCODE_R, {0x13, false}},
    ScancodeKey{SDL_SCANCODE_T, {0x14, false}},
    ScancodeKey{SDL_SCANCODE_Y, {0x15, false}},
    ScancodeKey{SDL_SCANCODE_U, {0x16, false}},
    ScancodeKey{SDL_SCANCODE_I, {0x17, false}},
    ScancodeKey{SDL_SCANCODE_O, {0x18, false}},
    ScancodeKey{SDL_SCANCODE_P, {0x19, false}},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET, {0x1A, false}},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET, {0x1B, false}},
    ScancodeKey{SDL_SCANCODE_RETURN, {0x1C, false}},
    ScancodeKey{SDL_SCANCODE_LCTRL, {0x1D, false}},
    ScancodeKey{SDL_SCANCODE_A, {0x1E, false}},
    ScancodeKey{SDL_SCANCODE_S, {0x1F, false}},
    ScancodeKey{SDL_SCANCODE_D, {0x20, false}},
    ScancodeKey{SDL_SCANCODE_F, {0x21, false}},
    ScancodeKey{SDL_SCANCODE_G, {0x22, false}},
    ScancodeKey{SDL_SCANCODE_H, {0x23, false}},
    ScancodeKey{SDL_SCANCODE_J, {0x24, false}},
    ScancodeKey{SDL_SCANCODE_K, {0x25, false}},
    ScancodeKey{SDL_SCANCODE_L, {0x26, false}},
    ScancodeKey{SDL_SCANCODE_SEMICOLON, {0x27, false}},
    ScancodeKey{SDL_SCANCODE_APOSTROPHE, {0x28, false}},
    ScancodeKey{SDL_SCANCODE_GRAVE, {0x29, false}},
    ScancodeKey{SDL_SCANCODE_LSHIFT, {0x2A, false}},
    ScancodeKey{SDL_SCANCODE_BACKSLASH, {0x2B, false}},
    ScancodeKey{SDL_SCANCODE_Z, {0x2C, false}},
    ScancodeKey{SDL_SCANCODE_X, {0x2D, false}},
    ScancodeKey{SDL_SCANCODE_C, {0x2E, false}},
    ScancodeKey{SDL_SCANCODE_V, {0x2F, false}},
    ScancodeKey{SDL_SCANCODE_B, {0x30, false}},
    ScancodeKey{SDL_SCANCODE_N, {0x31, false}},
    ScancodeKey{SDL_SCANCODE_M, {0x32, false}},
    ScancodeKey{SDL_SCANCODE_COMMA, {0x33, false}},
    ScancodeKey{SDL_SCANCODE_PERIOD, {0x34, false}},
    ScancodeKey{SDL_SCANCODE_SLASH, {0x35, false}},
    ScancodeKey{SDL_SCANCODE_RSHIFT, {0x36, false}},
    ScancodeKey{SDL_SCANCODE_KP_MULTIPLY, {0x37, false}},
    ScancodeKey{SDL_SCANCODE_LALT, {0x38, false}},
    ScancodeKey{SDL_SCANCODE_SPACE, {0x39, false}},
    ScancodeKey{SDL_SCANCODE_CAPSLOCK, {0x3A, false}},
    ScancodeKey{SDL_SCANCODE_F1, {0x3B, false}},
    ScancodeKey{SDL_SCANCODE_F2, {0x3C, false}},
    ScancodeKey{SDL_SCANCODE_F3, {0x3D, false}},
    ScancodeKey{SDL_SCANCODE_F4, {0x3E, false}},
    ScancodeKey{SDL_SCANCODE_F5, {0x3F, false}},
    ScancodeKey{SDL_SCANCODE_F6, {0x40, false}},
    ScancodeKey{SDL_SCANCODE_F7, {0x41, false}},
    ScancodeKey{SDL_SCANCODE_F8, {0x42, false}},
    ScancodeKey{SDL_SCANCODE_F9, {0x43, false}},
    ScancodeKey{SDL_SCANCODE_F10, {0x44, false}},
    ScancodeKey{SDL_SCANCODE_NUMLOCKCLEAR, {0x45, false}},
    ScancodeKey{SDL_SCANCODE_SCROLLLOCK, {0x46, false}},
    // Keypad: the old keyboard's cursor keys, no prefix.
    ScancodeKey{SDL_SCANCODE_KP_7, {0x47, false}},
    ScancodeKey{SDL_SCANCODE_KP_8, {0x48, false}},
    ScancodeKey{SDL_SCANCODE_KP_9, {0x49, false}},
    ScancodeKey{SDL_SCANCODE_KP_MINUS, {0x4A, false}},
    ScancodeKey{SDL_SCANCODE_KP_4, {0x4B, false}},
    ScancodeKey{SDL_SCANCODE_KP_5, {0x4C, false}},
    ScancodeKey{SDL_SCANCODE_KP_6, {0x4D, false}},
    ScancodeKey{SDL_SCANCODE_KP_PLUS, {0x4E, false}},
    ScancodeKey{SDL_SCANCODE_KP_1, {0x4F, false}},
    ScancodeKey{SDL_SCANCODE_KP_2, {0x50, false}},
    ScancodeKey{SDL_SCANCODE_KP_3, {0x51, false}},
    ScancodeKey{SDL_SCANCODE_KP_0, {0x52, false}},
    ScancodeKey{SDL_SCANCODE_KP_PERIOD, {0x53, false}},
    ScancodeKey{SDL_SCANCODE_NONUSBACKSLASH, {0x56, false}},  // the 102nd key
    ScancodeKey{SDL_SCANCODE_F11, {0x57, false}},
    ScancodeKey{SDL_SCANCODE_F12, {0x58, false}},
    // Keys of the enhanced keyboard: E0h, then the code of the old key in their place.
    ScancodeKey{SDL_SCANCODE_KP_ENTER, {0x1C, true}},
    ScancodeKey{SDL_SCANCODE_RCTRL, {0x1D, true}},
    ScancodeKey{SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
    // Print Screen sends E0 2A E0 37 on a real keyboard; its own code is the E0 37.
    ScancodeKey{SDL_SCANCODE_PRINTSCREEN, {0x37, true}},
    ScancodeKey{SDL_SCANCODE_RALT, {0x38, true}},
    ScancodeKey{SDL_SCANCODE_HOME, {0x47, true}},
    ScancodeKey{SDL_SCANCODE_UP, {0x48, true}},
    ScancodeKey{SDL_SCANCODE_PAGEUP, {0x49, true}},
    ScancodeKey{SDL_SCANCODE_LEFT, {0x4B, true}},
    ScancodeKey{SDL_SCANCODE_RIGHT, {0x4D, true}},
    ScancodeKey{SDL_SCANCODE_END, {0x4F, true}},
    ScancodeKey{SDL_SCANCODE_DOWN, {0x50, true}},
    ScancodeKey{SDL_SCANCODE_PAGEDOWN, {0x51, true}},
    ScancodeKey{SDL_SCANCODE_INSERT, {0x52, true}},
    ScancodeKey{SDL_SCANCODE_DELETE, {0x53, true}},
    ScancodeKey{SDL_SCANCODE_LGUI, {0x5B, true}},
    ScancodeKey{SDL_SCANCODE_RGUI, {0x5C, true}},
    ScancodeKey{SDL_SCANCODE_APPLICATION, {0x5D, true}},
    // Pause (E1 1D 45 E1 9D C5, no break code) has no single make code: not mapped.
};

// The PC key at a host key's position; nullopt for keys a PC keyboard does not have.
inline std::optional<Key> key_for_scancode(SDL_Scancode sc) {
  // A direct table indexed by scancode, built once from the list above.
  static const auto table = [] {
    std::array<std::optional<Key>, SDL_NUM_SCANCODES> t{};
    for (const ScancodeKey& e : kScancodeKeys) t[e.scancode] = e.key;
    return t;
  }();
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return std::nullopt;
  return table[sc];
}

}  // namespace dospc::sdl
