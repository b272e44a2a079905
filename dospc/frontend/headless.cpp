// The headless front end: virtual time, input from a script, pictures into files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "dos/paths.h"
#include "dospc/machine.h"
#include "dospc/render.h"
#include "frontend/script.h"

namespace dospc {
namespace {

// Replays a parsed script against the machine clock. make_headless_frontend reads the script file
// and has parse_script turn it into events in time order; pump then hands over each event once
// machine time has reached it, to the keyboard, the mouse driver or an output file. next_ is the
// position they share: input_pending and next_event report from it and pump moves it forward
// without ever going back, so the events must be sorted before they get here.
class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  bool realtime() const override { return false; }
  bool input_pending() const override { return next_ < events_.size(); }
  micros next_event(const Machine&) const override {
    return next_ < events_.size() ? events_[next_].at : kNever;
  }

  void pump(Machine& m) override {
    // Whatever is due goes out in one call, so a late pump catches up: with events at 0, 50000 and
    // 100000 and the clock at 60000, the first two run and the third waits.
    while (next_ < events_.size() && events_[next_].at <= m.now()) {
      // next_ moves on before the event runs, so an event whose handling leaves pump early is not
      // delivered a second time.
      const ScriptEvent& e = events_[next_++];
      m.note_input();
      run(m, e);
    }
  }

 private:
  void run(Machine& m, const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    std::string error;
    switch (e.kind) {
      case K::KeyDown: m.keyboard.press(e.key); break;
      case K::KeyUp: m.keyboard.release(e.key); break;
      case K::MouseMove: m.mouse.host_move(e.x, e.y); break;
      case K::ButtonDown: m.mouse.host_button(MouseDriver::Button(e.x), true); break;
      case K::ButtonUp: m.mouse.host_button(MouseDriver::Button(e.x), false); break;
      case K::Shot:
        // A picture that cannot be saved is reported with its script line, and the script goes on.
        if (!save_screenshot(m, e.path, error)) {
          std::fprintf(stderr, "dospc: script line %d: cannot save %s\n", e.line, error.c_str());
        }
        break;
      case K::Dump: {
        std::ofstream out(e.path, std::ios::binary);
        out << m.video_bios.text_screen_utf8();
        // A failed open shows here too, since writing to a stream that did not open leaves it
        // failed.
        if (!out) std::fprintf(stderr, "dospc: script line %d: cannot write %s\n", e.line, e.path.c_str());
        break;
      }
      case K::Quit: m.end_program(0);
    }
  }

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> make_headless_frontend(Machine&, const std::string& script_path,
                                                 std::string& error) {
  std::vector<ScriptEvent> events;
  // An empty path is no error: the front end then has no events, and input_pending is false from
  // the start.
  if (!script_path.empty()) {
    // Opened as the DOS file layer opens files: a FIFO or a device is refused at once.
    uint16_t refused = 0;
    // The empty folder turns off the check on where the file lies, so a script may be anywhere on
    // the host.
    int fd = dosfs::open_regular(script_path, O_RDONLY, "", refused);
    if (fd < 0) {
      error = "cannot read the script " + script_path +
              (refused == dos_error::kAccessDenied ? ": not a readable regular file" : ": no such file");
      return nullptr;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    // An interrupted read is tried again; the loop ends with n at 0 for the end of the file or
    // below 0 for a real error, which the test after the close relies on.
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, size_t(n));
    ::close(fd);
    if (n < 0) {
      error = "cannot read the script " + script_path;
      return nullptr;
    }
    if (!parse_script(text, events, error)) {
      error = script_path + ": " + error;
      return nullptr;
    }
  }
  return std::make_unique<HeadlessFrontEnd>(std::move(events));
}

}  // namespace dospc
