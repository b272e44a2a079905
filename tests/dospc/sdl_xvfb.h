// A virtual X server for the window tests and benchmarks: starts Xvfb on a free display
// with its screen in a file, runs host tools (xdotool) with a time limit, reads pixels off
// the screen, and sends what a window manager would (the close request) through Xlib,
// which is loaded at run time so that the test binaries need no X11 link.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dospc::xtest {

inline std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// The environment of this process with `extra` ("NAME=value") put in front.
inline std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env = extra;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const std::string& x : extra) overridden |= x.compare(0, name.size() + 1, name + "=") == 0;
    if (!overridden) env.push_back(entry);
  }
  return env;
}

inline std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (std::string& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A child process; killed (with its process group) when still running at destruction.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { kill_now(); }

  // Starts `argv` with `env`; stdout and stderr to the given files (empty: inherited).
  // The child is killed when the thread that started it ends, so that an interrupted test
  // leaves no X server behind.
  bool start(std::vector<std::string> argv, const std::vector<std::string>& extra_env,
             const std::string& out_file = {}, const std::string& err_file = {},
             const std::string& cwd = {}) {
    std::vector<std::string> env = environment_with(extra_env);
    auto cargv = c_strings(argv);
    auto cenv = c_strings(env);
    std::string exe = argv[0].find('/') == std::string::npos ? find_program(argv[0]) : argv[0];
    if (exe.empty()) return false;
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {  // only async-signal-safe calls from here on
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      setpgid(0, 0);
      if (!out_file.empty()) {
        int fd = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 1);
      }
      if (!err_file.empty()) {
        int fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
      }
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
      execve(exe.c_str(), cargv.data(), cenv.data());
      _exit(127);
    }
    pid_ = pid;
    return true;
  }

  pid_t pid() const { return pid_; }

  // Exit status (128 + signal when killed by one), or nullopt when still running after
  // `timeout_s`.
  std::optional<int> wait(double timeout_s) {
    if (pid_ <= 0) return status_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    for (;;) {
      int st = 0;
      pid_t r = waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void kill_now() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a tool to its end (at most `timeout_s`), returning its standard output, or
// nullopt when it failed or ran too long.
inline std::optional<std::string> run_tool(const std::vector<std::string>& argv,
                                           const std::vector<std::string>& env,
                                           double timeout_s = 10) {
  char tmpl[] = "/tmp/dospc-tool-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return std::nullopt;
  close(fd);
  Child c;
  std::optional<std::string> out;
  if (c.start(argv, env, tmpl, "/dev/null")) {
    std::optional<int> st = c.wait(timeout_s);
    if (st && *st == 0) out = read_file(tmpl);
  }
  std::remove(tmpl);
  return out;
}

// A screen grab, 0x00RRGGBB per pixel.
struct Grab {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Xvfb on a free display, its screen mapped into a file (XWD format, 32 bits a pixel).
class VirtualDisplay {
 public:
  static constexpr int kWidth = 1024, kHeight = 768;

  // nullptr with `why` set when there is no Xvfb or it does not start. Screens of a depth
  // other than 24 cannot be grabbed.
  static std::unique_ptr<VirtualDisplay> start(std::string& why, int depth = 24) {
    if (find_program("Xvfb").empty()) {
      why = "Xvfb is not installed (Debian package xvfb)";
      return nullptr;
    }
    auto d = std::unique_ptr<VirtualDisplay>(new VirtualDisplay);
    char tmpl[] = "/tmp/dospc-xvfb-XXXXXX";
    if (!mkdtemp(tmpl)) {
      why = "no temporary directory";
      return nullptr;
    }
    d->dir_ = tmpl;
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe";
      return nullptr;
    }
    // Xvfb writes the display number it chose to the descriptor -displayfd names.
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]),
                                     "-screen", "0", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x" + std::to_string(depth),
                                     "-fbdir", d->dir_, "-nolisten", "tcp", "-noreset"};
    bool started = d->server_.start(argv, {}, "/dev/null", d->dir_ + "/xvfb.log");
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (started && std::chrono::steady_clock::now() < deadline) {
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[16];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, size_t(n));
      if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (!started || number.empty()) {
      why = "Xvfb did not start: " + read_file(d->dir_ + "/xvfb.log");
      return nullptr;
    }
    d->display_ = ":" + number;
    return d;
  }

  ~VirtualDisplay() {
    server_.kill_now();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  const std::string& display() const { return display_; }
  pid_t server_pid() const { return server_.pid(); }
  std::vector<std::string> env() const { return {"DISPLAY=" + display_}; }

  // xdotool with this display; its output, or nullopt when it failed.
  std::optional<std::string> xdotool(std::vector<std::string> args, double timeout_s = 10) const {
    args.insert(args.begin(), "xdotool");
    return run_tool(args, env(), timeout_s);
  }

  // A rectangle of the screen as it is now.
  Grab grab(int x, int y, int w, int h) const {
    Grab g;
    std::ifstream in(dir_ + "/Xvfb_screen0", std::ios::binary);
    uint8_t header[100];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return g;
    auto field = [&](int i) {
      return uint32_t(header[4 * i]) << 24 | uint32_t(header[4 * i + 1]) << 16 |
             uint32_t(header[4 * i + 2]) << 8 | header[4 * i + 3];
    };
    const uint32_t header_size = field(0), sw = field(4), sh = field(5), byte_order = field(7),
                   bpp = field(11), bytes_per_line = field(12), ncolors = field(19);
    if (bpp != 32 || x < 0 || y < 0 || w <= 0 || h <= 0 || uint32_t(x + w) > sw ||
        uint32_t(y + h) > sh) {
      return g;
    }
    const std::streamoff data = std::streamoff(header_size) + std::streamoff(ncolors) * 12;
    g.width = w;
    g.height = h;
    g.pixels.resize(size_t(w) * h);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int r = 0; r < h; ++r) {
      in.seekg(data + std::streamoff(y + r) * bytes_per_line + std::streamoff(x) * 4);
      in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
      for (int c = 0; c < w; ++c) {
        const uint8_t* p = &row[size_t(c) * 4];
        uint32_t v = byte_order == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                                     : (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        g.pixels[size_t(r) * w + c] = v & 0xFFFFFF;
      }
    }
    return g;
  }

 private:
  VirtualDisplay() = default;
  std::string dir_, display_;
  Child server_;
};

// The few Xlib calls a window manager makes to ask a window to close, loaded at run time.
class Xlib {
 public:
  explicit Xlib(const std::string& display) {
    lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(lib_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(lib_, "XCloseDisplay"));
    atom_ = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(lib_, "XInternAtom"));
    send_ = reinterpret_cast<int (*)(void*, unsigned long, int, long, void*)>(dlsym(lib_, "XSendEvent"));
    flush_ = reinterpret_cast<int (*)(void*)>(dlsym(lib_, "XFlush"));
    if (open_ && close_ && atom_ && send_ && flush_) dpy_ = open_(display.c_str());
  }
  ~Xlib() {
    if (dpy_) close_(dpy_);
    if (lib_) dlclose(lib_);
  }
  bool ok() const { return dpy_ != nullptr; }

  // WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager sends it for the close button.
  bool request_close(unsigned long window) {
    if (!dpy_) return false;
    // XClientMessageEvent laid out as Xlib defines it (LP64).
    struct {
      int type;
      unsigned long serial;
      int send_event;
      void* display;
      unsigned long window;
      unsigned long message_type;
      int format;
      long data[5];
    } ev{};
    constexpr int kClientMessage = 33;
    ev.type = kClientMessage;
    ev.display = dpy_;
    ev.window = window;
    ev.message_type = atom_(dpy_, "WM_PROTOCOLS", 0);
    ev.format = 32;
    ev.data[0] = long(atom_(dpy_, "WM_DELETE_WINDOW", 0));
    ev.data[1] = 0;  // CurrentTime
    // The XEvent union is 24 longs; pad the message to that size.
    long padded[24] = {};
    static_assert(sizeof ev <= sizeof padded);
    std::memcpy(padded, &ev, sizeof ev);
    int ok = send_(dpy_, window, 0, 0, padded);
    flush_(dpy_);
    return ok != 0;
  }

 private:
  void* lib_ = nullptr;
  void* dpy_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  unsigned long (*atom_)(void*, const char*, int) = nullptr;
  int (*send_)(void*, unsigned long, int, long, void*) = nullptr;
  int (*flush_)(void*) = nullptr;
};

// Real key events through the XTEST extension, on a connection of its own (so another
// thread may use it while the program runs), for timing a key from the X server on.
class XTestKeyboard {
 public:
  explicit XTestKeyboard(const std::string& display) {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
    keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
    flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
    fake_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
        dlsym(xtst_, "XTestFakeKeyEvent"));
    if (open_ && close_ && keycode_ && flush_ && fake_) dpy_ = open_(display.c_str());
  }
  ~XTestKeyboard() {
    if (dpy_) close_(dpy_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  bool ok() const { return dpy_ != nullptr; }

  // `keysym` as X names it (0x61 is "a"); sent to the server when this returns.
  void key(unsigned long keysym, bool down) {
    if (!dpy_) return;
    fake_(dpy_, keycode_(dpy_, keysym), down ? 1 : 0, 0);
    flush_(dpy_);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* dpy_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  unsigned char (*keycode_)(void*, unsigned long) = nullptr;
  int (*flush_)(void*) = nullptr;
  int (*fake_)(void*, unsigned, int, unsigned long) = nullptr;
};

}  // namespace dospc::xtest
