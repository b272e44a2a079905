// The keyboard controller and the BIOS keyboard handler.
//
//   port 60h          the last byte delivered: make code, make + 80h on release, E0h
//                     before the code of a grey key
//   0040:0017/0018    shift state (bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt,
//                     4 Scroll Lock, 5 Num Lock, 6 Caps Lock, 7 Insert) and held locks
//   0040:001A/001C    head and tail of the 16-word type-ahead buffer (0040:001E-003D)
//   INT 16h           00h read (waits), 01h peek, 02h shift state
//   INT 1Bh           raised by Ctrl-Break (Ctrl + Scroll Lock)
#include "dospc/machine.h"
#include "input/keymap.h"

namespace dospc {
namespace {

constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScroll = 0x10, kNum = 0x20, kCaps = 0x40, kInsert = 0x80;

}  // namespace

Keyboard::Keyboard(Machine& m) : m_(m) {}

void Keyboard::press(Key key) {
  m_.note_input();
  deliver(key, true);
  held_ = true;
  held_key_ = key;
  next_repeat_ = m_.now() + kTypematicDelayUs;
}

void Keyboard::release(Key key) {
  m_.note_input();
  deliver(key, false);
  if (held_ && held_key_ == key) held_ = false;
}

void Keyboard::run_until(micros now) {
  while (held_ && now >= next_repeat_) {
    deliver(held_key_, true);
    next_repeat_ += kTypematicPeriodUs;
  }
}

void Keyboard::deliver(Key key, bool make) {
  last_byte_ = make ? key.code : uint8_t(key.code | 0x80);
  bool repeat = make && held_ && held_key_ == key && m_.now() >= next_repeat_;
  update_shift(key, make && !repeat);
  if (make) bios_keystroke(key);
}

void Keyboard::update_shift(Key key, bool first_make) {
  Memory& mem = m_.memory;
  uint8_t s = mem.read8(bda::kShiftState);
  uint8_t held = mem.read8(bda::kShiftState2);
  auto set = [&](uint8_t bit, bool on) { s = on ? uint8_t(s | bit) : uint8_t(s & ~bit); };
  bool make = !(last_byte_ & 0x80);
  switch (key.code) {
    case 0x2A: if (!key.extended) set(kLeftShift, make); break;
    case 0x36: set(kRightShift, make); break;
    case 0x1D: set(kCtrl, make); break;
    case 0x38: set(kAlt, make); break;
    case 0x3A:
      if (first_make) s ^= kCaps;
      held = make ? uint8_t(held | 0x40) : uint8_t(held & ~0x40);
      break;
    case 0x45:
      if (first_make) s ^= kNum;
      held = make ? uint8_t(held | 0x20) : uint8_t(held & ~0x20);
      break;
    case 0x46:
      if (first_make && !(s & kCtrl)) s ^= kScroll;
      held = make ? uint8_t(held | 0x10) : uint8_t(held & ~0x10);
      break;
    case 0x52:
      if (first_make && (key.extended || !(s & kNum))) s ^= kInsert;
      break;
    default: break;
  }
  mem.write8(bda::kShiftState, s);
  mem.write8(bda::kShiftState2, held);
}

void Keyboard::bios_keystroke(Key key) {
  uint8_t shift = m_.memory.read8(bda::kShiftState);
  if (key.code == 0x46 && (shift & kCtrl)) {  // Ctrl-Break
    m_.memory.write16(bda::kKbdHead, m_.memory.read16(bda::kKbdTail));
    push_buffer(0x0000);
    Regs r;
    m_.raise(0x1B, r);
    return;
  }
  uint16_t word = dospc::bios_keystroke(key, shift);
  if (word != 0) push_buffer(word);
}

void Keyboard::push_buffer(uint16_t word) {
  Memory& mem = m_.memory;
  uint16_t start = mem.read16(bda::kKbdBufStartPtr), end = mem.read16(bda::kKbdBufEndPtr);
  uint16_t tail = mem.read16(bda::kKbdTail);
  uint16_t next = uint16_t(tail + 2);
  if (next >= end) next = start;
  if (next == mem.read16(bda::kKbdHead)) return;  // full: the key is lost (the BIOS beeps)
  mem.write16(bda::kBase + tail, word);
  mem.write16(bda::kKbdTail, next);
}

std::optional<uint16_t> Keyboard::PeekKey() {
  m_.spend(Machine::kBiosCallUs);
  m_.poll(Poll::Keyboard);
  Memory& mem = m_.memory;
  uint16_t head = mem.read16(bda::kKbdHead);
  if (head == mem.read16(bda::kKbdTail)) return std::nullopt;
  return mem.read16(bda::kBase + head);
}

uint16_t Keyboard::ReadKey() {
  std::optional<uint16_t> key;
  m_.wait_until([&] { return (key = PeekKey()).has_value(); }, Poll::Keyboard);
  Memory& mem = m_.memory;
  uint16_t head = uint16_t(mem.read16(bda::kKbdHead) + 2);
  if (head >= mem.read16(bda::kKbdBufEndPtr)) head = mem.read16(bda::kKbdBufStartPtr);
  mem.write16(bda::kKbdHead, head);
  return *key;
}

uint8_t Keyboard::ShiftState() {
  m_.spend(Machine::kBiosCallUs);
  m_.poll(Poll::Keyboard);
  return m_.memory.read8(bda::kShiftState);
}

}  // namespace dospc
