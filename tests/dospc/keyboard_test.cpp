// The keyboard: port 60h, the BIOS buffer and shift state, typematic repeat, Ctrl-Break.
#include <gtest/gtest.h>

#include "dospc/machine.h"

namespace dospc {
namespace {

// Presses and releases named keys on a Machine and checks what a DOS program would see: the code
// at port 60h, the words in the BIOS buffer, the shift flags at 0x417 and calls through INT 1Bh.
// Each test has its own machine, current from constructor to destructor. Reading the buffer
// empties it, so a later check sees only newer keys.
class KeyboardTest : public testing::Test {
 protected:
  KeyboardTest() : m(Settings{}) { set_current_machine(&m); }
  ~KeyboardTest() override { set_current_machine(nullptr); }
  // The lookup result is dereferenced unchecked, so the name must be one that key_by_name knows.
  Key key(const char* name) { return *key_by_name(name); }
  // Drains the BIOS buffer.
  std::vector<uint16_t> buffered() {
    std::vector<uint16_t> out;
    while (m.keyboard.PeekKey()) out.push_back(m.keyboard.ReadKey());
    return out;
  }
  Machine m;
};

TEST_F(KeyboardTest, MakeAndBreakCodesAtPort60) {
  m.keyboard.press(key("ESC"));
  EXPECT_EQ(m.in(0x60), 0x01);
  m.keyboard.release(key("ESC"));
  // 129 is 0x81, the make code 0x01 with bit 7 set.
  EXPECT_EQ(m.in(0x60), 129);
  EXPECT_EQ(m.in(0x60), 129) << "stays until the next key event";
  m.keyboard.press(key("UP"));
  EXPECT_EQ(m.in(0x60), 0x48) << "the E0 prefix comes first, the code last";
}

TEST_F(KeyboardTest, BiosCharactersWithShiftCtrlAltAndCaps) {
  struct Case {
    const char* mod;
    const char* name;
    uint16_t word;
  };
  // The high byte is the scan code, the low byte the character: 0x1E61 is key 1Eh with 'a' (61h).
  // A word of 0 marks a key that must leave the buffer empty.
  const Case cases[] = {
      {nullptr, "A", 0x1E61}, {"LSHIFT", "A", 0x1E41}, {"CTRL", "A", 0x1E01},
      {"ALT", "A", 0x1E00},   {nullptr, "1", 0x0231},  {"LSHIFT", "1", 0x0221},
      {nullptr, "ENTER", 0x1C0D}, {nullptr, "ESC", 0x011B}, {nullptr, "F1", 0x3B00},
      {"LSHIFT", "F1", 0x5400}, {nullptr, "F10", 0x4400}, {nullptr, "UP", 0x4800},
      {nullptr, "BACKSPACE", 0x0E08}, {nullptr, "SPACE", 0x3920}, {nullptr, "LSHIFT", 0},
  };
  for (const auto& c : cases) {
    if (c.mod) m.keyboard.press(key(c.mod));
    m.keyboard.press(key(c.name));
    m.keyboard.release(key(c.name));
    if (c.mod) m.keyboard.release(key(c.mod));
    auto got = buffered();
    if (c.word == 0) {
      EXPECT_TRUE(got.empty()) << c.name;
    } else {
      ASSERT_EQ(got.size(), 1u) << c.name;
      EXPECT_EQ(got[0], c.word) << (c.mod ? c.mod : "") << " " << c.name;
    }
  }
  m.keyboard.press(key("CAPSLOCK"));
  m.keyboard.release(key("CAPSLOCK"));
  EXPECT_EQ(m.memory.read8(0x417) & 0x40, 0x40);
  m.keyboard.press(key("Q"));
  m.keyboard.release(key("Q"));
  EXPECT_EQ(buffered(), std::vector<uint16_t>{0x1051});
}

TEST_F(KeyboardTest, HeldKeyRepeatsItsMakeCode) {
  m.keyboard.press(key("G"));
  // One press plus repeats from 500 ms to 1000 ms gives about 1 + 5 = 6 words, hence the bounds 5
  // and 7.
  m.wait_for(1'000'000);  // 500 ms delay, then about 10 a second
  m.keyboard.release(key("G"));
  auto got = buffered();
  EXPECT_GE(got.size(), 5u);
  EXPECT_LE(got.size(), 7u);
  for (uint16_t w : got) EXPECT_EQ(w, 0x2267);
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeys) {
  for (int i = 0; i < 20; ++i) {
    m.keyboard.press(key("X"));
    m.keyboard.release(key("X"));
  }
  // The BIOS ring has 16 slots, but one stays free because equal head and tail mean empty.
  EXPECT_EQ(buffered().size(), 15u);
}

TEST_F(KeyboardTest, CtrlBreakRunsTheInt1BVector) {
  int calls = 0;
  m.set_vector(0x1B, m.install_native([&](Regs&) { ++calls; }));
  m.keyboard.press(key("CTRL"));
  m.keyboard.press(key("SCROLLLOCK"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(m.memory.read8(0x417) & 0x10, 0) << "Ctrl-Break does not toggle Scroll Lock";
  // The default handler ends the program at the next poll.
  Machine fresh{Settings{}};
  set_current_machine(&fresh);
  fresh.keyboard.press(key("CTRL"));
  fresh.keyboard.press(key("SCROLLLOCK"));
  EXPECT_THROW(fresh.in(0x60), ProgramExit);
  // Makes m current again before fresh is destroyed at the end of the scope.
  set_current_machine(&m);
}

TEST(KeyNames, TypedCharacters) {
  auto a = key_for_char('a');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->key.code, 0x1E);
  EXPECT_FALSE(a->shift);
  auto colon = key_for_char(':');
  ASSERT_TRUE(colon);
  EXPECT_EQ(colon->key.code, 0x27);
  EXPECT_TRUE(colon->shift);
  EXPECT_FALSE(key_for_char('\x01'));
  EXPECT_FALSE(key_by_name("NOSUCHKEY"));
  // Lower case finds the key too.
  EXPECT_EQ(key_by_name("f12")->code, 0x58);
}

}  // namespace
}  // namespace dospc
