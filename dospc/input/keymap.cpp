// Key names and the US keyboard layout: set-1 make codes and the BIOS characters.
#include "input/keymap.h"

#include <array>
#include <cctype>
#include <string>

namespace dospc {
namespace {

// Translates keys in three directions: a name to a key, a character to the key and Shift that type
// it, and a key with the shift-state byte to the word the BIOS buffer receives. Two constant
// tables feed these lookups, one of key names and one of main-key characters indexed by make code.
// The functions keep no state, so a result depends on the arguments alone. Keyboard passes in the
// current shift byte and queues a result unless it is 0.
struct NamedKey {
  const char* name;
  Key key;
};

// Names must be upper case, since key_by_name upper-cases its input before comparing. HOME and KP7
// share code 0x47 and differ only in the second field.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", {0x01}}, {"1", {0x02}}, {"2", {0x03}}, {"3", {0x04}}, {"4", {0x05}}, {"5", {0x06}},
    {"6", {0x07}}, {"7", {0x08}}, {"8", {0x09}}, {"9", {0x0A}}, {"0", {0x0B}},
    {"MINUS", {0x0C}}, {"EQUALS", {0x0D}}, {"BACKSPACE", {0x0E}}, {"TAB", {0x0F}},
    {"Q", {0x10}}, {"W", {0x11}}, {"E", {0x12}}, {"R", {0x13}}, {"T", {0x14}}, {"Y", {0x15}},
    {"U", {0x16}}, {"I", {0x17}}, {"O", {0x18}}, {"P", {0x19}}, {"LBRACKET", {0x1A}},
    {"RBRACKET", {0x1B}}, {"ENTER", {0x1C}}, {"CTRL", {0x1D}}, {"A", {0x1E}}, {"S", {0x1F}},
    {"D", {0x20}}, {"F", {0x21}}, {"G", {0x22}}, {"H", {0x23}}, {"J", {0x24}}, {"K", {0x25}},
    {"L", {0x26}}, {"SEMICOLON", {0x27}}, {"QUOTE", {0x28}}, {"BACKQUOTE", {0x29}},
    {"LSHIFT", {0x2A}}, {"BACKSLASH", {0x2B}}, {"Z", {0x2C}}, {"X", {0x2D}}, {"C", {0x2E}},
    {"V", {0x2F}}, {"B", {0x30}}, {"N", {0x31}}, {"M", {0x32}}, {"COMMA", {0x33}},
    {"PERIOD", {0x34}}, {"SLASH", {0x35}}, {"RSHIFT", {0x36}}, {"KPSTAR", {0x37}},
    {"ALT", {0x38}}, {"SPACE", {0x39}}, {"CAPSLOCK", {0x3A}}, {"F1", {0x3B}}, {"F2", {0x3C}},
    {"F3", {0x3D}}, {"F4", {0x3E}}, {"F5", {0x3F}}, {"F6", {0x40}}, {"F7", {0x41}},
    {"F8", {0x42}}, {"F9", {0x43}}, {"F10", {0x44}}, {"NUMLOCK", {0x45}},
    {"SCROLLLOCK", {0x46}}, {"KP7", {0x47}}, {"KP8", {0x48}}, {"KP9", {0x49}},
    {"KPMINUS", {0x4A}}, {"KP4", {0x4B}}, {"KP5", {0x4C}}, {"KP6", {0x4D}}, {"KPPLUS", {0x4E}},
    {"KP1", {0x4F}}, {"KP2", {0x50}}, {"KP3", {0x51}}, {"KP0", {0x52}}, {"KPPERIOD", {0x53}},
    {"F11", {0x57}}, {"F12", {0x58}},
    // The grey keys of the 101-key keyboard send E0h first.
    {"HOME", {0x47, true}}, {"UP", {0x48, true}}, {"PGUP", {0x49, true}},
    {"LEFT", {0x4B, true}}, {"RIGHT", {0x4D, true}}, {"END", {0x4F, true}},
    {"DOWN", {0x50, true}}, {"PGDN", {0x51, true}}, {"INS", {0x52, true}},
    {"DEL", {0x53, true}}, {"RCTRL", {0x1D, true}}, {"RALT", {0x38, true}},
    {"KPENTER", {0x1C, true}}, {"KPSLASH", {0x35, true}},
};

// Characters of the main keys, unshifted and shifted, indexed by make code.
struct Chars {
  char normal, shifted;
};
// Built at compile time. Codes not filled here stay zero, which the lookups read as "no
// character".
constexpr std::array<Chars, 0x3A> kChars = [] {
  std::array<Chars, 0x3A> t{};
  const char* row1 = "1234567890-=";
  const char* row1s = "!@#$%^&*()_+";
  for (int i = 0; i < 12; ++i) t[0x02 + i] = {row1[i], row1s[i]};
  const char* q = "qwertyuiop[]";
  const char* qs = "QWERTYUIOP{}";
  for (int i = 0; i < 12; ++i) t[0x10 + i] = {q[i], qs[i]};
  const char* a = "asdfghjkl;'`";
  const char* as = "ASDFGHJKL:\"~";
  // Twelve keys from 0x1E end at 0x29, the backquote. 0x2A, left Shift, stays empty.
  for (int i = 0; i < 12; ++i) t[0x1E + i] = {a[i], as[i]};
  t[0x2B] = {'\\', '|'};
  const char* z = "zxcvbnm,./";
  const char* zs = "ZXCVBNM<>?";
  for (int i = 0; i < 10; ++i) t[0x2C + i] = {z[i], zs[i]};
  t[0x39] = {' ', ' '};
  return t;
}();

bool is_letter(uint8_t code) {
  return (code >= 0x10 && code <= 0x19) || (code >= 0x1E && code <= 0x26) ||
         (code >= 0x2C && code <= 0x32);
}

}  // namespace

std::optional<Key> key_by_name(std::string_view name) {
  std::string upper;
  // The cast keeps a negative char out of toupper, where it would be undefined.
  for (char c : name) upper += char(std::toupper(uint8_t(c)));
  for (const auto& k : kNamedKeys) {
    if (upper == k.name) return k.key;
  }
  return std::nullopt;
}

// Searches main keys only, so '*' gives Shift with the 8 key, not the keypad star. Space matches
// as unshifted first.
std::optional<TypedKey> key_for_char(char ch) {
  for (uint8_t code = 0; code < kChars.size(); ++code) {
    if (kChars[code].normal == 0) continue;
    if (kChars[code].normal == ch) return TypedKey{Key{code}, false};
    if (kChars[code].shifted == ch) return TypedKey{Key{code}, true};
  }
  return std::nullopt;
}

uint16_t bios_keystroke(Key key, uint8_t shift) {
  const bool shifted = shift & 0x03, ctrl = shift & 0x04, alt = shift & 0x08;
  const bool caps = shift & 0x40, num = shift & 0x20;
  const uint8_t c = key.code;
  auto word = [](uint8_t scan, uint8_t ch) { return uint16_t((scan << 8) | ch); };

  // Alt outranks Ctrl, which outranks Shift. Shift+F3 gives 0x54 + 2 = 0x56, so the word is
  // 0x5600.
  if (c >= 0x3B && c <= 0x44) {  // F1-F10
    uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shifted ? 0x54 : 0x3B;
    return word(uint8_t(base + c - 0x3B), 0);
  }
  if (c == 0x57 || c == 0x58) {  // F11, F12
    uint8_t base = alt ? 0x8B : ctrl ? 0x89 : shifted ? 0x87 : 0x85;
    return word(uint8_t(base + c - 0x57), 0);
  }
  // Keypad minus and plus are left out because they give their character whatever Num Lock says.
  if (key.extended || (c >= 0x47 && c <= 0x53 && c != 0x4A && c != 0x4E)) {
    if (key.extended && c == 0x1C) return word(0x1C, ctrl ? 0x0A : 0x0D);
    if (key.extended && c == 0x35) return word(0x35, '/');
    // Shift reverses Num Lock: with just one of them active, code 0x47 gives '7' (0x4737),
    // otherwise 0x4700.
    if (!key.extended && (num != shifted)) {  // keypad digits
      static const char kPad[] = "789-456+1230.";
      return word(c, uint8_t(kPad[c - 0x47]));
    }
    if (ctrl) {
      switch (c) {
        case 0x4B: return word(0x73, 0);
        case 0x4D: return word(0x74, 0);
        case 0x4F: return word(0x75, 0);
        case 0x51: return word(0x76, 0);
        case 0x47: return word(0x77, 0);
        case 0x49: return word(0x84, 0);
        default: break;
      }
    }
    return word(c, 0);
  }
  // Handled before the Alt test, so Alt does not change these words.
  switch (c) {
    case 0x01: return word(c, 0x1B);
    case 0x0E: return word(c, ctrl ? 0x7F : 0x08);
    case 0x0F: return shifted ? word(c, 0) : word(c, 0x09);
    case 0x1C: return word(c, ctrl ? 0x0A : 0x0D);
    case 0x37: return word(c, '*');
    case 0x4A: return word(c, '-');
    case 0x4E: return word(c, '+');
    default: break;
  }
  // The size test must come first, as it guards the index.
  if (c >= kChars.size() || kChars[c].normal == 0) return 0;  // shift, lock and other keys
  if (alt) {
    // Top-row keys get scan codes of their own: Alt+1 gives 0x7800 and Alt+= gives 0x8300.
    if (c >= 0x02 && c <= 0x0D) return word(uint8_t(0x78 + c - 0x02), 0);
    return word(c, 0);
  }
  char normal = kChars[c].normal;
  if (ctrl) {
    // Ctrl+C gives 3, so the word is 0x2E03.
    if (is_letter(c)) return word(c, uint8_t(normal - 'a' + 1));
    switch (normal) {
      case '2': return word(c, 0);
      case '6': return word(c, 0x1E);
      case '-': return word(c, 0x1F);
      case '[': return word(c, 0x1B);
      case ']': return word(c, 0x1D);
      case '\\': return word(c, 0x1C);
      case ' ': return word(c, ' ');
      default: return 0;
    }
  }
  bool upper = shifted;
  // Caps Lock inverts Shift for letters only: with both, A gives 'a', while Shift+1 stays '!'.
  if (is_letter(c) && caps) upper = !upper;
  return word(c, uint8_t(upper ? kChars[c].shifted : normal));
}

}  // namespace dospc
