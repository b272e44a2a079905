// The headless front end's scripts: timing of events and the refusal of bad lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dospc/machine.h"
#include "frontend/script.h"
#include "support/run_program.h"

namespace dospc {
namespace {

// Times are machine time in microseconds. Each `wait` moves the script's clock on, so the first
// key lands at 2 s. Indices 0 to 5 are fixed by the order of the script's keys, while the shot and
// the quit are looked up from the end.
TEST(Script, EventsAndTheirTimes) {
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(parse_script("# start\n\nwait 2s\nkey N ENTER\ntype A:\nwait 250ms\nmouse 10 20\n"
                           "click left\nshot out.png # picture\nquit\n", ev, err)) << err;
  using K = ScriptEvent::Kind;
  // A fatal check, because the indexing below would run past the end of a shorter vector.
  ASSERT_GE(ev.size(), 10u);
  EXPECT_EQ(ev[0].kind, K::KeyDown);
  EXPECT_EQ(ev[0].at, 2'000'000);
  EXPECT_EQ(ev[0].key.code, 0x31);
  EXPECT_EQ(ev[1].kind, K::KeyUp);
  // A key is held for 50 ms, and the next one goes down 100 ms after the first: N at 2.00 s, its
  // release at 2.05 s, ENTER at 2.10 s.
  EXPECT_EQ(ev[1].at, 2'050'000);
  EXPECT_EQ(ev[2].at, 2'100'000);  // ENTER
  // "A" is typed with Shift held around it.
  EXPECT_EQ(ev[4].key.code, 0x2A);
  EXPECT_EQ(ev[5].key.code, 0x1E);
  const ScriptEvent& shot = ev[ev.size() - 2];
  EXPECT_EQ(shot.kind, K::Shot);
  EXPECT_EQ(shot.path, "out.png");
  EXPECT_EQ(ev.back().kind, K::Quit);
  // Equal times are allowed, since commands with no wait between them may share a moment.
  for (size_t i = 1; i < ev.size(); ++i) EXPECT_LE(ev[i - 1].at, ev[i].at);
}

TEST(Script, BadLinesAreRefusedNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 2", "script line 1: wait"},
      {"wait\n", "script line 1"},
      {"\nkey NOPE", "script line 2: unknown key 'NOPE'"},
      {"mouse 1", "script line 1: mouse"},
      {"click up", "script line 1: click"},
      {"shot", "script line 1: shot"},
      {"jump 3", "script line 1: unknown command 'jump'"},
      {"quit now", "script line 1"},
      {"type \x01", "script line 1: cannot type"},
  };
  for (auto [text, want] : cases) {
    std::vector<ScriptEvent> ev;
    std::string err;
    EXPECT_FALSE(parse_script(text, ev, err)) << text;
    // `rfind(want, 0)` can match only at position 0, so this is a prefix test: the table may give
    // just the start of a message.
    EXPECT_EQ(err.rfind(want, 0), 0u) << text << " -> " << err;
  }
}

// A machine driven by the headless front end with the script in `script`.
struct ScriptedMachine {
  explicit ScriptedMachine(const std::filesystem::path& script) {
    set_current_machine(&m);
    fe = make_headless_frontend(m, script.string(), err);
    m.set_frontend(fe.get());
  }
  // The machine lets go of the front end before the members are destroyed.
  ~ScriptedMachine() {
    m.set_frontend(nullptr);
    set_current_machine(nullptr);
  }
  // Declared before `fe`, so it is destroyed after it; the front end is built on this machine and
  // must not outlive it.
  Machine m{Settings{}};
  std::string err;
  std::unique_ptr<FrontEnd> fe;
};

TEST(Headless, ScriptEventsReachTheMachineAtTheirTimes) {
  auto dir = testsupport::fresh_dir("headless");
  testsupport::write_file(dir / "s.txt", "wait 1s\ndump " + (dir / "t.txt").string() +
                                             "\nkey X\nmouse 30 40\nwait 5s\nquit\n");
  ScriptedMachine pc(dir / "s.txt");
  ASSERT_TRUE(pc.fe) << pc.err;
  Machine& m = pc.m;
  // The text is on the screen before machine time reaches 1 s, so the dump finds it there.
  for (char c : std::string("hello")) m.video_bios.Teletype(uint8_t(c));
  uint16_t key = m.keyboard.ReadKey();
  // Scan code 2Dh in the high byte, 'x' (78h) in the low byte: a script's `key X` comes without
  // Shift.
  EXPECT_EQ(key, 0x2D78);
  EXPECT_GE(m.now(), 1'000'000);
  EXPECT_LT(m.now(), 1'100'000) << "the key came when the script said, not later";
  EXPECT_EQ(testsupport::read_file(dir / "t.txt"), "hello\n");
  // The condition never comes true, so only the script's `quit` can end this wait. The mouse event
  // is delivered on the way.
  EXPECT_THROW(m.wait_until([] { return false; }, Poll::Keyboard), ProgramExit);
  EXPECT_EQ(m.mouse.x(), 30);
  EXPECT_GE(m.now(), 6'000'000) << "quit at its time";
}

// A program that draws between its key polls is never idle, yet it ends with status 3
// once the script has run out and 10 s of machine time have passed without input.
TEST(Headless, ABusyInputLoopEndsWhenTheScriptRanOut) {
  auto dir = testsupport::fresh_dir("headless-busy");
  testsupport::write_file(dir / "s.txt", "wait 1s\nkey X\n");
  ScriptedMachine pc(dir / "s.txt");
  ASSERT_TRUE(pc.fe) << pc.err;
  Machine& m = pc.m;
  int status = -1;
  try {
    for (;;) {
      m.note_activity();
      m.spend(100);
      if (m.keyboard.PeekKey()) m.keyboard.ReadKey();
    }
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 3);
  // Script second 1 plus 10 s without input. The 100 ms of slack above also covers the key's
  // release, 50 ms after its press.
  EXPECT_GE(m.now(), 11'000'000);
  EXPECT_LT(m.now(), 11'100'000);
}

}  // namespace
}  // namespace dospc
