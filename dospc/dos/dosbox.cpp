// Real DOS programs (the user's librarian and linker) run in DOSBox.
//
// Each run gets a private folder (mkdtemp) that holds everything of the run and is
// removed at its end, whatever the end:
//   dosbox.conf  DOSBox's configuration: no window, no sound, fast cycles, and an
//                autoexec that mounts every drive of this PC at its own letter on its own
//                host folder (but Z:, DOSBox's own), mounts the private folder at a free
//                letter and calls RUN.BAT
//   RUN.BAT      the same current directory on every drive and the same current drive,
//                the program with its command tail as typed, its output redirected into
//                OUT.TXT, its exit code counted into LEVEL.TXT, then EXIT (DOSBox ends)
//   IN.TXT       a copy of the "<" file, when there is one
//   OUT.TXT      what the program writes to standard output: copied to the screen or to
//                the ">" file as it grows, byte for byte (DOS programs end their own lines)
//   LEVEL.TXT    one line per "IF ERRORLEVEL n" that held (n = 1...255), so its line
//                count is the exit code; it is there only when the program has run.
// DOSBox reads no configuration of the user's (-conf names ours alone) and starts in the
// private folder. It runs as a host child does: Ctrl-Break, the window closing and the
// headless wall-clock limit end it; DOSPC_DOS_TIMEOUT bounds it on its own.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>

#include "dos/command.h"
#include "dospc/machine.h"

namespace dospc::dosfs {

namespace {

namespace fs = std::filesystem;

// ERRORLEVEL when the program could not end by itself (stopped, or DOSBox failed).
constexpr int kStoppedErrorlevel = 255;

// Batch text (the autoexec is one too): "%" would start a parameter.
std::string batch_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

bool write_file(const std::string& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  while (!text.empty() && ok) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) text.remove_prefix(size_t(n));
  }
  return ::close(fd) == 0 && ok;
}

bool copy_fd_to_file(int in_fd, const std::string& path) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(in_fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, size_t(n));
  return n == 0 && write_file(path, text);
}

// The run's private folder, removed with all it holds.
struct PrivateDir {
  std::string path;
  PrivateDir() {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "dospc-dosbox.XXXXXX").string();
    if (ec) tmpl = "/tmp/dospc-dosbox.XXXXXX";
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~PrivateDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  std::string file(const char* name) const { return path + "/" + name; }
};

// Copies what a file has grown by since the last call; the file need not exist yet.
class GrowingFile {
 public:
  explicit GrowingFile(std::string path) : path_(std::move(path)) {}
  ~GrowingFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  void copy_new(Output& out) {
    if (fd_ < 0 && (fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC)) < 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) out.write(std::string_view(buf, size_t(n)));
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// DOSBox shows a host name that is not a DOS 8.3 name under a made-up short one, so a
// path holding one cannot be handed over: true when every part of "C:\A\B.C" fits.
bool fits_8_3(std::string_view dos_path) {
  std::string_view rest = dos_path.substr(dos_path.find('\\') + 1);
  while (!rest.empty()) {
    std::string_view part = rest.substr(0, rest.find('\\'));
    rest.remove_prefix(std::min(rest.size(), part.size() + 1));
    size_t dot = part.find('.');
    std::string_view stem = part.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : part.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3 ||
        ext.find('.') != std::string_view::npos)
      return false;
    constexpr std::string_view kNotInNames = "\"*+,/:;<=>?[]|";
    for (char c : part)
      if (uint8_t(c) <= ' ' || kNotInNames.find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string seconds_text(double s) {
  std::ostringstream o;
  o << s;
  return o.str();
}

// DOSBox's configuration for one run: no window, no sound, fast cycles; the autoexec
// mounts every drive at its letter on its host folder (Z: stays DOSBox's own), the
// private folder at `capture`, and calls RUN.BAT there.
std::string dosbox_config(const Drives& drives, char capture, const std::string& private_dir) {
  auto mount = [](char letter, const std::string& host_dir) {
    return "mount " + std::string(1, letter) + " \"" + batch_escape(host_dir) + "\"\n";
  };
  std::string conf =
      "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\nwaitonerror=false\n"
      "priority=normal,normal\n"
      "[dosbox]\nmachine=svga_s3\nmemsize=16\n"
      "[cpu]\ncore=auto\ncycles=max\n"
      "[mixer]\nnosound=true\n"
      "[midi]\nmpu401=none\nmididevice=none\n"
      "[sblaster]\nsbtype=none\noplmode=none\n"
      "[gus]\ngus=false\n"
      "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
      "[joystick]\njoysticktype=none\n"
      "[serial]\nserial1=disabled\nserial2=disabled\n"
      "[dos]\nkeyboardlayout=none\n"
      "[ipx]\nipx=false\n"
      "[autoexec]\n@echo off\n";
  for (char d = 'A'; d < 'Z'; ++d)
    if (drives.mapped(d)) conf += mount(d, drives.root(d));
  return conf + mount(capture, private_dir) + capture + ":\\RUN.BAT\n";
}

// RUN.BAT: the current directories and drive, the program with its tail and its output
// (and input) redirected, its exit code counted, and the end of DOSBox.
std::string run_batch_text(const Drives& drives, const std::string& dos_path,
                           std::string_view tail, char capture, bool has_input) {
  const std::string cap = std::string(1, capture) + ":\\";
  std::string batch = "@echo off\r\n";
  for (char d = 'A'; d < 'Z'; ++d)
    if (drives.mapped(d)) batch += "cd " + batch_escape(drives.dos_cwd(d)) + "\r\n";
  batch += std::string(1, drives.current_drive()) + ":\r\n";
  batch += batch_escape(dos_path) + batch_escape(tail) + " >" + cap + "OUT.TXT";
  if (has_input) batch += " <" + cap + "IN.TXT";
  batch += "\r\n";
  // DOSBox opens a redirection before it tests the condition, so every line touches
  // LEVEL.TXT and only those that hold add a line.
  for (int level = 1; level <= 255; ++level)
    batch += "if errorlevel " + std::to_string(level) + " echo.>>" + cap + "LEVEL.TXT\r\n";
  return batch + "exit\r\n";
}

}  // namespace

bool is_dos_executable(const std::string& host_path) {
  // Non-blocking: a FIFO in the way must not hold the command processor.
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  char head[4] = {};
  ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, head, sizeof head) : 0;
  ::close(fd);
  if (n <= 0) return false;
  std::string_view h(head, size_t(n));
  if (h.substr(0, 2) == "MZ" || h.substr(0, 2) == "ZM") return true;
  return h != "\x7f" "ELF" && h.substr(0, 2) != "#!";
}

void CommandProcessor::run_dos(const std::string& host, const std::string& dos_path,
                               std::string_view tail, const Context& ctx) {
  const std::string name = upper(host.substr(host.rfind('/') + 1));
  const Settings& settings = m_.settings();
  const std::string needs_dosbox = "Cannot run " + name + ": DOS programs need DOSBox";
  if (settings.dos_runner.empty()) {
    ctx.out->line(needs_dosbox);
    return;
  }
  const std::string cannot = "DOSBox could not run " + name;
  const Drives& drives = state_.drives;
  std::vector<std::string> paths{dos_path};  // the program and every current directory
  for (char d = 'A'; d <= 'Z'; ++d) {
    if (!drives.mapped(d)) continue;
    paths.push_back(drives.dos_cwd(d));
    if (drives.root(d).find('"') != std::string::npos) {  // a mount cannot quote it
      ctx.out->line(cannot + ": the folder of " + d + ": holds a \" in its name");
      return;
    }
  }
  for (const auto& path : paths) {
    if (!fits_8_3(path)) {
      ctx.out->line(cannot + ": " + path + " is not an 8.3 name");
      return;
    }
  }

  // The private folder takes a letter that no drive of this PC has.
  char capture = 0;
  for (char d : std::string_view("YXWVUTSRQPONMLKJIHGFEDBA"))
    if (!drives.mapped(d)) {
      capture = d;
      break;
    }
  PrivateDir dir;
  if (dir.path.empty() || capture == 0 || dir.path.find('"') != std::string::npos) {
    ctx.out->line(cannot);
    return;
  }
  const std::string conf = dosbox_config(drives, capture, dir.path);
  const std::string batch = run_batch_text(drives, dos_path, tail, capture, ctx.in_fd >= 0);
  if (!write_file(dir.file("dosbox.conf"), conf) || !write_file(dir.file("RUN.BAT"), batch) ||
      (ctx.in_fd >= 0 && !copy_fd_to_file(ctx.in_fd, dir.file("IN.TXT")))) {
    ctx.out->line(cannot);
    return;
  }

  ChildSpec launch;
  launch.path = settings.dos_runner;
  launch.argv = {settings.dos_runner, "-conf", dir.file("dosbox.conf")};
  launch.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  launch.cwd = dir.path;
  launch.timeout_s = settings.dos_timeout_s;
  NulOutput dosbox_messages;
  GrowingFile output(dir.file("OUT.TXT"));
  ChildEnd end = run_child(launch, dosbox_messages, dosbox_messages,
                           [&] { output.copy_new(*ctx.out); });
  if (end.spawn_error == ENOENT || end.spawn_error == EACCES || end.spawn_error == ENOEXEC) {
    ctx.out->line(needs_dosbox);
    return;
  }
  if (end.spawn_error != 0) {
    ctx.out->line(cannot);
    return;
  }
  if (end.timed_out) {
    ctx.out->line(name + " was stopped after " + seconds_text(launch.timeout_s) +
                  " s (DOSPC_DOS_TIMEOUT)");
    errorlevel_ = kStoppedErrorlevel;
    return;
  }
  int level_fd = ::open(dir.file("LEVEL.TXT").c_str(), O_RDONLY | O_CLOEXEC);
  if (level_fd < 0) {
    ctx.out->line(cannot);
    errorlevel_ = kStoppedErrorlevel;
    return;
  }
  int level = 0;
  char buf[512];
  ssize_t n;
  while ((n = ::read(level_fd, buf, sizeof buf)) > 0)
    level += int(std::count(buf, buf + n, '\n'));
  ::close(level_fd);
  errorlevel_ = level & 0xFF;
}

}  // namespace dospc::dosfs
