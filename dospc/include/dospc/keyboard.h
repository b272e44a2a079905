// The keyboard: controller (port 60h), BIOS keyboard interrupt (type-ahead buffer and
// shift state in the BIOS data area), INT 16h, typematic repeat and Ctrl-Break.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dospc/types.h"

namespace dospc {

class Machine;

// A physical key by its set-1 make code; extended keys send an E0h prefix first.
struct Key {
  uint8_t code = 0;
  bool extended = false;
  constexpr bool operator==(const Key&) const = default;
};

// Key names of the scripts and the front ends ("A", "F10", "ESC", "UP", "LSHIFT" ...).
std::optional<Key> key_by_name(std::string_view name);
// The key and the Shift state that type `ch` on a US keyboard.
struct TypedKey {
  Key key;
  bool shift;
};
std::optional<TypedKey> key_for_char(char ch);

class Keyboard {
 public:
  static constexpr micros kTypematicDelayUs = 500'000;
  static constexpr micros kTypematicPeriodUs = 100'000;  // about 10 per second

  explicit Keyboard(Machine& m);

  // Host side: a key goes down or up. A key held down repeats its make code (and its
  // BIOS character) by itself after the typematic delay.
  void press(Key key);
  void release(Key key);

  // Port 60h: the byte the controller delivered last.
  uint8_t port60() const { return last_byte_; }

  // INT 16h. AH=00h waits for a key; AH=01h peeks (nullopt: buffer empty); AH=02h shift state.
  uint16_t ReadKey();
  std::optional<uint16_t> PeekKey();
  uint8_t ShiftState();

  // Machine time of the next typematic repeat, or kNever.
  micros next_repeat() const { return held_ ? next_repeat_ : kNever; }
  void run_until(micros now);

 private:
  void deliver(Key key, bool make);
  void bios_keystroke(Key key);
  void push_buffer(uint16_t word);
  void update_shift(Key key, bool make);

  Machine& m_;
  uint8_t last_byte_ = 0;
  bool held_ = false;
  Key held_key_;
  micros next_repeat_ = kNever;
};

}  // namespace dospc
