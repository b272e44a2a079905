// Scripts of the headless front end: one command a line, turned into timed events.
#pragma once

#include <string>
#include <vector>

#include "dospc/keyboard.h"
#include "dospc/types.h"

namespace dospc {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, Shot, Dump, Quit };
  micros at = 0;
  Kind kind = Kind::Quit;
  Key key{};
  int x = 0, y = 0;  // mouse position; x is the button for button events
  std::string path;
  int line = 0;
};

// Parses a whole script; on a bad line returns false with `error` naming the line.
bool parse_script(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace dospc
