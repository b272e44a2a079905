// The window's key table (host key position -> set-1 make code and E0h flag).
#if __has_include(<SDL2/SDL_scancode.h>)
#include "frontend/sdl_keymap.h"

#include <SDL2/SDL_keyboard.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dospc {
namespace {

using sdl::key_for_scancode;

struct Expected {
  SDL_Scancode scancode;
  uint8_t code;
  // Tells apart keys that share a make code: 1Ch is Enter without the flag and keypad Enter with
  // it.
  bool extended;
  // Used only in failure messages.
  const char* what;
};

// Set 1 as the PC/XT keyboard numbered its keys, plus the E0h keys of the 101-key one.
const Expected kProgramKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, "Esc"},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, "Backspace"},
    {SDL_SCANCODE_TAB, 0x0F, false, "Tab"},
    {SDL_SCANCODE_RETURN, 0x1C, false, "Enter"},
    {SDL_SCANCODE_LCTRL, 0x1D, false, "left Ctrl"},
    {SDL_SCANCODE_RCTRL, 0x1D, true, "right Ctrl"},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, "left Shift"},
    {SDL_SCANCODE_RSHIFT, 0x36, false, "right Shift"},
    {SDL_SCANCODE_LALT, 0x38, false, "left Alt"},
    {SDL_SCANCODE_RALT, 0x38, true, "right Alt"},
    {SDL_SCANCODE_SPACE, 0x39, false, "Space"},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, "Caps Lock"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false, "Num Lock"},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, "Scroll Lock"},
    {SDL_SCANCODE_F11, 0x57, false, "F11"},
    {SDL_SCANCODE_F12, 0x58, false, "F12"},
    {SDL_SCANCODE_UP, 0x48, true, "Up"},
    {SDL_SCANCODE_LEFT, 0x4B, true, "Left"},
    {SDL_SCANCODE_RIGHT, 0x4D, true, "Right"},
    {SDL_SCANCODE_DOWN, 0x50, true, "Down"},
    {SDL_SCANCODE_HOME, 0x47, true, "Home"},
    {SDL_SCANCODE_END, 0x4F, true, "End"},
    {SDL_SCANCODE_PAGEUP, 0x49, true, "Page Up"},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, "Page Down"},
    {SDL_SCANCODE_INSERT, 0x52, true, "Insert"},
    {SDL_SCANCODE_DELETE, 0x53, true, "Delete"},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, "keypad Enter"},
    {SDL_SCANCODE_KP_8, 0x48, false, "keypad 8 (Up without E0)"},
};

// The fatal check returns from this helper only, before the empty optional would be dereferenced.
// The calling loop goes on, so one run reports every unmapped key.
void expect_key(SDL_Scancode sc, uint8_t code, bool extended, const std::string& what) {
  std::optional<Key> k = key_for_scancode(sc);
  ASSERT_TRUE(k.has_value()) << what << " is not mapped";
  EXPECT_EQ(k->code, code) << what;
  EXPECT_EQ(k->extended, extended) << what;
}

TEST(SdlKeymap, NamedKeysHaveTheirSet1Codes) {
  for (const Expected& e : kProgramKeys) expect_key(e.scancode, e.code, e.extended, e.what);
}

// Letters need a row table because SDL numbers them alphabetically while set 1 numbers them by
// position. Digits and F1 to F10 run in step in both, so one offset serves each group.
TEST(SdlKeymap, LettersDigitsAndFunctionKeysFollowTheKeyboardRows) {
  // Letters: codes run along each row of the keyboard.
  const std::pair<const char*, uint8_t> rows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E},
                                                  {"ZXCVBNM", 0x2C}};
  for (auto [row, first] : rows) {
    for (int i = 0; row[i]; ++i) {
      // SDL's letter scancodes are consecutive from A, so 'W' is SDL_SCANCODE_A + 22. As the
      // second key of its row it must give 10h + 1 = 11h.
      SDL_Scancode sc = SDL_Scancode(SDL_SCANCODE_A + (row[i] - 'A'));
      expect_key(sc, uint8_t(first + i), false, std::string("letter ") + row[i]);
    }
  }
  // Digits 1-9 are 02h-0Ah and 0 is 0Bh; SDL numbers them 1..9, 0 as well.
  for (int i = 0; i < 10; ++i) {
    // For i = 9 this is SDL_SCANCODE_0, the code after 9, which must give 02h + 9 = 0Bh. The
    // label's modulo turns 10 into "0".
    expect_key(SDL_Scancode(SDL_SCANCODE_1 + i), uint8_t(0x02 + i), false,
               "digit " + std::to_string((i + 1) % 10));
  }
  // Stops at F10 (3Bh + 9 = 44h). F11 and F12 are 57h and 58h, outside the run, so they stand in
  // kProgramKeys.
  for (int i = 0; i < 10; ++i) {
    expect_key(SDL_Scancode(SDL_SCANCODE_F1 + i), uint8_t(0x3B + i), false,
               "F" + std::to_string(i + 1));
  }
}

// The scripts' key names and the window must give the same PC key for the same key.
TEST(SdlKeymap, AgreesWithTheScriptKeyNames) {
  // Script key name to the host key that should mean the same. Names that follow a numbering are
  // added by the loops below.
  std::map<std::string, SDL_Scancode> by_name = {
      {"ESC", SDL_SCANCODE_ESCAPE}, {"MINUS", SDL_SCANCODE_MINUS},
      {"EQUALS", SDL_SCANCODE_EQUALS}, {"BACKSPACE", SDL_SCANCODE_BACKSPACE},
      {"TAB", SDL_SCANCODE_TAB}, {"LBRACKET", SDL_SCANCODE_LEFTBRACKET},
      {"RBRACKET", SDL_SCANCODE_RIGHTBRACKET}, {"ENTER", SDL_SCANCODE_RETURN},
      {"CTRL", SDL_SCANCODE_LCTRL}, {"SEMICOLON", SDL_SCANCODE_SEMICOLON},
      {"QUOTE", SDL_SCANCODE_APOSTROPHE}, {"BACKQUOTE", SDL_SCANCODE_GRAVE},
      {"LSHIFT", SDL_SCANCODE_LSHIFT}, {"BACKSLASH", SDL_SCANCODE_BACKSLASH},
      {"COMMA", SDL_SCANCODE_COMMA}, {"PERIOD", SDL_SCANCODE_PERIOD},
      {"SLASH", SDL_SCANCODE_SLASH}, {"RSHIFT", SDL_SCANCODE_RSHIFT},
      {"KPSTAR", SDL_SCANCODE_KP_MULTIPLY}, {"ALT", SDL_SCANCODE_LALT},
      {"SPACE", SDL_SCANCODE_SPACE}, {"CAPSLOCK", SDL_SCANCODE_CAPSLOCK},
      {"NUMLOCK", SDL_SCANCODE_NUMLOCKCLEAR}, {"SCROLLLOCK", SDL_SCANCODE_SCROLLLOCK},
      {"KPMINUS", SDL_SCANCODE_KP_MINUS}, {"KPPLUS", SDL_SCANCODE_KP_PLUS},
      {"KPPERIOD", SDL_SCANCODE_KP_PERIOD}, {"F11", SDL_SCANCODE_F11},
      {"F12", SDL_SCANCODE_F12}, {"HOME", SDL_SCANCODE_HOME}, {"UP", SDL_SCANCODE_UP},
      {"PGUP", SDL_SCANCODE_PAGEUP}, {"LEFT", SDL_SCANCODE_LEFT},
      {"RIGHT", SDL_SCANCODE_RIGHT}, {"END", SDL_SCANCODE_END}, {"DOWN", SDL_SCANCODE_DOWN},
      {"PGDN", SDL_SCANCODE_PAGEDOWN}, {"INS", SDL_SCANCODE_INSERT},
      {"DEL", SDL_SCANCODE_DELETE}, {"RCTRL", SDL_SCANCODE_RCTRL}, {"RALT", SDL_SCANCODE_RALT},
      {"KPENTER", SDL_SCANCODE_KP_ENTER}, {"KPSLASH", SDL_SCANCODE_KP_DIVIDE},
  };
  for (char c = 'A'; c <= 'Z'; ++c) by_name[std::string(1, c)] = SDL_Scancode(SDL_SCANCODE_A + (c - 'A'));
  // i = 10 stands for the key 0, which SDL places after 9 in both the top row and the keypad. That
  // pass therefore adds "0", "F10" and "KP0", the names using i % 10 except for the function keys.
  for (int i = 1; i <= 10; ++i) {
    by_name[std::to_string(i % 10)] = SDL_Scancode(SDL_SCANCODE_1 + i - 1);
    by_name["F" + std::to_string(i)] = SDL_Scancode(SDL_SCANCODE_F1 + i - 1);
    by_name["KP" + std::to_string(i % 10)] = SDL_Scancode(SDL_SCANCODE_KP_1 + i - 1);
  }
  for (const auto& [name, sc] : by_name) {
    // Two independent lookups meet here: the script's by name and the window's by scancode. Each
    // is checked for a value first, so a failure tells which side lacks the key.
    std::optional<Key> named = key_by_name(name);
    ASSERT_TRUE(named.has_value()) << name << " is no script key name";
    std::optional<Key> hosted = key_for_scancode(sc);
    ASSERT_TRUE(hosted.has_value()) << name << " is not mapped from its host key";
    // Compares the whole Key, so a right make code with a wrong E0h flag fails too.
    EXPECT_EQ(*hosted, *named) << name;
  }
}

// Walks the table itself rather than the lookup, so it also covers entries that no other test
// names. Two host keys giving one PC key would let the release of one look like the release of the
// other.
TEST(SdlKeymap, EveryPcKeyComesFromOneHostKeyOnly) {
  // Keyed by code and flag together: left and right Ctrl are both 1Dh and differ only in the flag.
  std::map<std::pair<uint8_t, bool>, SDL_Scancode> seen;
  for (const sdl::ScancodeKey& e : sdl::kScancodeKeys) {
    EXPECT_GT(e.key.code, 0) << SDL_GetScancodeName(e.scancode);
    // Set 1 marks a release by setting bit 7, as in 1Eh for A down and 9Eh for A up. A table code
    // with that bit set would read as a release.
    EXPECT_LT(e.key.code, 0x80) << "a make code has bit 7 clear";
    // `emplace` leaves an existing entry alone, so on a duplicate `it` points at the earlier
    // scancode and the message can name both.
    auto [it, fresh] = seen.emplace(std::pair{e.key.code, e.key.extended}, e.scancode);
    EXPECT_TRUE(fresh) << "scancodes " << it->second << " and " << e.scancode
                       << " give the same PC key";
  }
}

// An unmapped key must give an empty optional, not a Key with code 0.
TEST(SdlKeymap, KeysWithoutAPcKeyAreNotMapped) {
  // SDL_NUM_SCANCODES is a count, not a key: it lies one past the highest valid scancode and tests
  // the lookup at its upper limit, as SDL_SCANCODE_UNKNOWN, which is 0, does at the lower one.
  for (SDL_Scancode sc : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_PAUSE, SDL_SCANCODE_F13,
                          SDL_SCANCODE_VOLUMEUP, SDL_NUM_SCANCODES}) {
    EXPECT_FALSE(key_for_scancode(sc).has_value()) << int(sc);
  }
}

}  // namespace
}  // namespace dospc
#endif
