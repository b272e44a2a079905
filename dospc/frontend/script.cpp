// The script format: see the README. Times are machine time from the program's start.
//
//   wait 2s | wait 250ms           key NAME...            down NAME / up NAME
//   type TEXT                      mouse X Y              press|release|click BUTTON
//   shot FILE.png                  dump FILE.txt          quit
#include "frontend/script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "dospc/mouse.h"

namespace dospc {
namespace {

// Turns script text into events sorted by machine time. parse_script walks the lines with a clock
// t that starts at 0: input commands add events at t and move it on by the hold, gap and step
// times below, wait only moves it, and shot, dump and quit leave it alone. The small parsers check
// the arguments and report success as a bool, and the first bad line ends the parse through fail.
constexpr micros kKeyHoldUs = 50'000;   // make ... break
constexpr micros kKeyGapUs = 50'000;    // break ... next key
constexpr micros kMouseStepUs = 10'000;

bool parse_duration(const std::string& s, micros& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod leaves end at the first character it did not use, so the rest is the unit: "250ms"
  // gives 250 and "ms", which makes 250000 microseconds.
  std::string unit(end);
  // Written as !(v >= 0) so that NaN is refused as well, which v < 0 would let through. The upper
  // limit applies to the number before its unit.
  if (end == s.c_str() || !(v >= 0) || v > 1e6) return false;
  if (unit == "s") out = micros(v * 1e6);
  else if (unit == "ms") out = micros(v * 1e3);
  else return false;
  return true;
}

bool parse_int(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole word must be a number, so "12px" is refused. strtol clamps a value that overflows,
  // which still falls outside the range, and the range keeps the cast to int exact.
  if (s.empty() || *end != '\0' || v < -100000 || v > 100000) return false;
  out = int(v);
  return true;
}

bool parse_button(const std::string& s, int& out) {
  if (s == "left") out = MouseDriver::kLeft;
  else if (s == "right") out = MouseDriver::kRight;
  else if (s == "middle") out = MouseDriver::kMiddle;
  else return false;
  return true;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  micros t = 0;
  int line_no = 0;
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(line_no) + ": " + why;
    return false;
  };
  // The reference points into the vector and holds only until the next add, which may move the
  // elements; set the event's fields before adding another.
  auto add = [&](micros at, ScriptEvent::Kind kind) -> ScriptEvent& {
    ScriptEvent e;
    e.at = at;
    e.kind = kind;
    e.line = line_no;
    events.push_back(e);
    return events.back();
  };
  while (std::getline(in, raw)) {
    ++line_no;
    // Without this, a type line from a script with CR LF line ends would carry the CR into its
    // text.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // `type` keeps its text whole (a # in it is typed); elsewhere # starts a comment.
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    std::string line = raw.substr(first);
    std::string cmd = line.substr(0, line.find_first_of(" \t"));
    if (cmd.empty() || cmd[0] == '#') continue;
    if (cmd == "type") {
      // Skips the command and the one blank after it; further blanks, leading or trailing, belong
      // to the text.
      std::string rest = line.size() > 5 ? line.substr(5) : "";
      if (rest.empty()) return fail("type needs text");
      for (char ch : rest) {
        auto k = key_for_char(ch);
        if (!k) return fail(std::string("cannot type the character '") + ch + "'");
        Key shift{0x2A};
        // Shift goes down before its key and up after it although the times are equal; the stable
        // sort keeps that order. For "Ab" at t = 0, shift and the A key go down at 0 and up at
        // 50000, and the B key goes down at 100000.
        if (k->shift) add(t, ScriptEvent::Kind::KeyDown).key = shift;
        add(t, ScriptEvent::Kind::KeyDown).key = k->key;
        add(t + kKeyHoldUs, ScriptEvent::Kind::KeyUp).key = k->key;
        if (k->shift) add(t + kKeyHoldUs, ScriptEvent::Kind::KeyUp).key = shift;
        t += kKeyHoldUs + kKeyGapUs;
      }
      continue;
    }
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    args.erase(args.begin());
    auto want = [&](size_t n) { return args.size() == n; };

    if (cmd == "wait") {
      micros d;
      if (!want(1) || !parse_duration(args[0], d)) return fail("wait needs a time like 2s or 250ms");
      t += d;
    } else if (cmd == "key" || cmd == "down" || cmd == "up") {
      if (args.empty() || (cmd != "key" && !want(1))) return fail(cmd + " needs a key name");
      // Several names are struck one after the other, not held together: two keys from t = 0 go
      // down at 0 and 100000. A combination takes down and up lines.
      for (const auto& name : args) {
        auto k = key_by_name(name);
        if (!k) return fail("unknown key '" + name + "'");
        if (cmd != "up") add(t, ScriptEvent::Kind::KeyDown).key = *k;
        if (cmd == "key") add(t + kKeyHoldUs, ScriptEvent::Kind::KeyUp).key = *k;
        if (cmd == "up") add(t, ScriptEvent::Kind::KeyUp).key = *k;
        t += cmd == "key" ? kKeyHoldUs + kKeyGapUs : kKeyGapUs;
      }
    } else if (cmd == "mouse") {
      int x, y;
      if (!want(2) || !parse_int(args[0], x) || !parse_int(args[1], y)) {
        return fail("mouse needs two numbers: mouse X Y");
      }
      auto& e = add(t, ScriptEvent::Kind::MouseMove);
      e.x = x;
      e.y = y;
      // Moves the clock on so that successive mouse lines do not fall on the same moment.
      t += kMouseStepUs;
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
      int b;
      if (!want(1) || !parse_button(args[0], b)) return fail(cmd + " needs left, right or middle");
      if (cmd != "release") add(t, ScriptEvent::Kind::ButtonDown).x = b;
      if (cmd == "click") add(t + kKeyHoldUs, ScriptEvent::Kind::ButtonUp).x = b;
      if (cmd == "release") add(t, ScriptEvent::Kind::ButtonUp).x = b;
      t += cmd == "click" ? kKeyHoldUs + kKeyGapUs : kKeyGapUs;
    } else if (cmd == "shot" || cmd == "dump") {
      if (!want(1)) return fail(cmd + " needs a file name");
      // Takes no script time: the event falls at t, after the gap that follows an earlier key, and
      // the stable sort keeps it ahead of later lines' events at the same time. The name is a
      // single word, so it cannot contain blanks.
      add(t, cmd == "shot" ? ScriptEvent::Kind::Shot : ScriptEvent::Kind::Dump).path = args[0];
    } else if (cmd == "quit") {
      if (!want(0)) return fail("quit takes nothing");
      // Parsing goes on after quit, so a bad line below it still fails the whole script.
      add(t, ScriptEvent::Kind::Quit);
    } else {
      return fail("unknown command '" + cmd + "'");
    }
  }
  // Events are made in order, but a key's break may come after the next line's events.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  return true;
}

}  // namespace dospc
