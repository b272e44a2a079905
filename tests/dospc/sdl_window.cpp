// The window front end in a real window on a virtual X server (Xvfb), driven by real
// key and pointer events (xdotool): the demonstration program end to end, then the
// keyboard, the mouse and the picture's placement with a machine in this process. What
// the picture goes through (SDL's renderer, which on Xvfb is OpenGL's software
// rasterizer, or the window surface) is run both ways. Skipped when Xvfb or xdotool is
// missing; every wait is bounded.
#if __has_include(<SDL2/SDL.h>)
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "dospc/machine.h"
#include "dospc/render.h"
#include "frontend/sdl_frontend.h"
#include "sdl_xvfb.h"

namespace dospc {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using xtest::Grab;
using xtest::VirtualDisplay;

// The virtual X server, shared by the tests of this file.
VirtualDisplay* g_display = nullptr;
std::string g_no_display_reason;

class SdlWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (xtest::find_program("xdotool").empty()) {
      g_no_display_reason = "xdotool is not installed (Debian package xdotool)";
      return;
    }
    g_display = VirtualDisplay::start(g_no_display_reason).release();
  }
  static void TearDownTestSuite() {
    delete g_display;
    g_display = nullptr;
  }
  void SetUp() override {
    if (!g_display) GTEST_SKIP() << g_no_display_reason;
    char tmpl[] = "/tmp/dospc-sdl-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  const VirtualDisplay& x() const { return *g_display; }

  std::optional<std::string> xdotool(std::vector<std::string> args) const {
    return x().xdotool(std::move(args));
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<Geometry> geometry(const std::string& window) const {
    auto out = xdotool({"getwindowgeometry", "--shell", window});
    if (!out) return std::nullopt;
    std::map<std::string, int> v;
    std::istringstream in(*out);
    for (std::string line; std::getline(in, line);) {
      auto eq = line.find('=');
      if (eq != std::string::npos) v[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return Geometry{v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]};
  }

  std::string dir_;
};

template <class F>
bool eventually(F done, std::chrono::milliseconds timeout = 10s) {
  auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A PNG file as 0x00RRGGBB pixels.
Grab read_png(const std::string& path) {
  Grab g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return g;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return g;
  g.width = int(image.width);
  g.height = int(image.height);
  g.pixels.resize(size_t(g.width) * g.height);
  for (size_t i = 0; i < g.pixels.size(); ++i) {
    g.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  }
  return g;
}

size_t differing_pixels(const Grab& a, const Grab& b) {
  if (a.width != b.width || a.height != b.height) return size_t(-1);
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// --- the demonstration program, as a user runs it -------------------------------------

class DemoProgram {
 public:
  DemoProgram(const VirtualDisplay& x, const std::string& dir, const std::string& render = "auto")
      : dir_(dir) {
    std::string exe = std::string(SUITE_BIN_DIR) + "/dospc-demo";
    started_ = std::filesystem::exists(exe) &&
               child_.start({exe}, {"DISPLAY=" + x.display(), "DOSPC_FRONTEND=sdl", "DOSPC_RENDER=" + render},
                            dir + "/out.txt", dir + "/err.txt", dir);
  }
  bool started() const { return started_; }
  // Whether the program has an OpenGL library loaded.
  bool loaded_opengl() const {
    return xtest::read_file("/proc/" + std::to_string(child_.pid()) + "/maps").find("/libGL") != std::string::npos;
  }
  std::optional<int> wait(double s) { return child_.wait(s); }
  std::string out() const { return xtest::read_file(dir_ + "/out.txt"); }
  std::string err() const { return xtest::read_file(dir_ + "/err.txt"); }

 private:
  std::string dir_;
  xtest::Child child_;
  bool started_ = false;
};

// The X window id of the demo's window, found by its title ("" when none shows up).
std::string demo_window(const VirtualDisplay& x) {
  auto found = x.xdotool({"search", "--sync", "--name", "^dospc-demo$"}, 15);
  if (!found) return {};
  std::istringstream in(*found);
  std::string id;
  in >> id;
  return id;
}

// DOSPC_RENDER, and whether the program then loads OpenGL.
struct RenderCase {
  const char* render;
  bool opengl;
};
class SdlDemoTest : public SdlWindowTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(SdlDemoTest, ShowsItsPictureTakesAScreenshotAndReadsAKey) {
  DemoProgram demo(x(), dir_, GetParam().render);
  ASSERT_TRUE(demo.started()) << "no " << SUITE_BIN_DIR << "/dospc-demo";
  std::string window = demo_window(x());
  ASSERT_FALSE(window.empty()) << "no window titled dospc-demo; stderr: " << demo.err();

  // The mode set resizes the window from the text screen's 720x400 to 640x480.
  std::optional<Geometry> g;
  ASSERT_TRUE(eventually([&] {
    g = geometry(window);
    return g && g->width == 640 && g->height == 480;
  })) << "window is " << (g ? std::to_string(g->width) + "x" + std::to_string(g->height) : "?");

  // Ctrl+Alt+P: the window saves what the screen shows and says so; the program, which
  // waits for a key, does not see it.
  ASSERT_TRUE(xdotool({"mousemove", "--window", window, "320", "240"}));
  ASSERT_TRUE(xdotool({"windowfocus", window}));
  ASSERT_TRUE(xdotool({"key", "ctrl+alt+p"}));
  ASSERT_TRUE(eventually([&] {
    return demo.err().find("Screenshot saved to dospc-demo-001.png") != std::string::npos;
  })) << "stderr: " << demo.err();
  Grab shot = read_png(dir_ + "/dospc-demo-001.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  EXPECT_EQ(shot.at(0, 0), 0xFFFFFFu) << "the demo's white frame";
  EXPECT_EQ(shot.at(1, 1), 0x000000u) << "the first band: colour 0";
  std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
  EXPECT_GT(colours.size(), 200u) << "the boxes of the default palette";

  // The window shows exactly that picture, pixel for pixel.
  Grab screen;
  EXPECT_TRUE(eventually([&] {
    screen = x().grab(g->x, g->y, 640, 480);
    return differing_pixels(screen, shot) == 0;
  }, 5s)) << differing_pixels(screen, shot) << " pixels of the window differ from the screenshot";

  // Xvfb has no GPU: the automatic choice keeps OpenGL out of the program.
  EXPECT_EQ(demo.loaded_opengl(), GetParam().opengl);

  // A key: the demo goes back to text mode, tells which key it was, ends with status 0,
  // and its text screen goes to standard output.
  ASSERT_TRUE(xdotool({"key", "a"}));
  std::optional<int> status = demo.wait(10);
  ASSERT_TRUE(status.has_value()) << "the demo did not end after the key";
  EXPECT_EQ(*status, 0) << demo.err();
  EXPECT_NE(demo.out().find("Key pressed: scan code 1Eh, character 61h."), std::string::npos)
      << "stdout: " << demo.out();
}

INSTANTIATE_TEST_SUITE_P(Render, SdlDemoTest,
                         ::testing::Values(RenderCase{"auto", false}, RenderCase{"software", false},
                                           RenderCase{"gpu", true}),
                         [](const auto& info) { return std::string(info.param.render); });

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheProgramWithStatus0) {
  DemoProgram demo(x(), dir_);
  ASSERT_TRUE(demo.started());
  std::string window = demo_window(x());
  ASSERT_FALSE(window.empty()) << demo.err();
  ASSERT_TRUE(eventually([&] {
    auto g = geometry(window);
    return g && g->width == 640;
  }));
  xtest::Xlib xlib(x().display());
  ASSERT_TRUE(xlib.ok()) << "no libX11.so.6";
  ASSERT_TRUE(xlib.request_close(std::stoul(window)));
  std::optional<int> status = demo.wait(10);
  ASSERT_TRUE(status.has_value()) << "the demo did not end when its window was closed";
  EXPECT_EQ(*status, 0) << demo.err();
  // It was in graphics mode: no text screen to print.
  EXPECT_EQ(demo.out().find("Key pressed"), std::string::npos);
}

TEST_F(SdlWindowTest, ClosingInTextModeStillPrintsTheTextScreen) {
  std::optional<std::string> saved;
  if (const char* d = std::getenv("DISPLAY")) saved = d;
  setenv("DISPLAY", x().display().c_str(), 1);
  setenv("DOSPC_FRONTEND", "sdl", 1);
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    auto found = x().xdotool({"search", "--sync", "--name", "^dospc-close-test$"}, 15);
    xtest::Xlib xlib(x().display());
    if (found && xlib.ok()) closed = xlib.request_close(std::stoul(*found));
  });
  bool waited_out = false;
  testing::internal::CaptureStdout();
  int status = run_program({"dospc-close-test", SUITE_DATA_DIR}, 0, nullptr,
                           [&](Machine& m, const std::vector<std::string>&) {
                             for (char c : std::string("Still here")) m.video_bios.Teletype(uint8_t(c));
                             // Waits for a key that never comes; the close ends it.
                             for (auto end = Clock::now() + 20s; Clock::now() < end;) m.keyboard.PeekKey();
                             waited_out = true;
                           });
  std::string out = testing::internal::GetCapturedStdout();
  closer.join();
  unsetenv("DOSPC_FRONTEND");
  if (saved) {
    setenv("DISPLAY", saved->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  ASSERT_TRUE(closed) << "no close request sent";
  EXPECT_FALSE(waited_out) << "closing the window did not end the program";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind("Still here", 0), 0u) << out;
}

// --- a machine in this process in a window ------------------------------------------

class SdlMachineTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (const char* d = std::getenv("DISPLAY")) saved_display_ = d;
    setenv("DISPLAY", x().display().c_str(), 1);
    display_set_ = true;
    Settings settings;
    settings.render = render();
    machine_ = std::make_unique<Machine>(settings);
    previous_ = set_current_machine(machine_.get());
    std::string error;
    window_ = SdlWindow::open(*machine_, "dospc-window-test", error);
    ASSERT_TRUE(window_) << error;
    machine_->set_frontend(window_.get());
    id_ = std::to_string(window_->x11_window());
    ASSERT_NE(id_, "0");
    // Xvfb has no GPU, so only `gpu` takes SDL's renderer.
    EXPECT_EQ(window_->stats().surface, render() != Settings::RenderKind::Gpu) << window_->stats().renderer;
  }
  virtual Settings::RenderKind render() const { return Settings::RenderKind::Auto; }
  void TearDown() override {
    if (machine_) machine_->set_frontend(nullptr);
    window_.reset();
    if (machine_) set_current_machine(previous_);
    machine_.reset();
    if (display_set_ && saved_display_) {
      setenv("DISPLAY", saved_display_->c_str(), 1);
    } else if (display_set_) {
      unsetenv("DISPLAY");
    }
    SdlWindowTest::TearDown();
  }

  Machine& m() { return *machine_; }

  // Runs the machine as a program that polls its keyboard would, until `done` or 10 s.
  template <class F>
  bool run_until(F done, std::chrono::milliseconds timeout = 10s) {
    auto deadline = Clock::now() + timeout;
    while (!done()) {
      if (Clock::now() >= deadline) return false;
      m().in(0x60);
    }
    return true;
  }
  void run_for(std::chrono::milliseconds t) {
    auto until = Clock::now() + t;
    run_until([&] { return Clock::now() >= until; }, t + 1s);
  }

  // Moves the host pointer into the window and gives it the keyboard.
  void focus() {
    ASSERT_TRUE(xdotool({"mousemove", "--window", id_, "5", "5"}));
    ASSERT_TRUE(xdotool({"windowfocus", id_}));
    run_for(100ms);
  }

  std::vector<uint16_t> drain_keys() {
    std::vector<uint16_t> keys;
    while (m().keyboard.PeekKey()) keys.push_back(m().keyboard.ReadKey());
    return keys;
  }

  void set_mode(uint16_t vbe_mode) {
    ASSERT_EQ(m().vbe.SetMode(vbe_mode), Vbe::kOk);
    const DisplayMode& d = m().vga.display();
    ASSERT_TRUE(run_until([&] {
      return window_->stats().picture_width == d.width && window_->stats().picture_height == d.height;
    }));
    run_for(100ms);  // the X server settles the new size
  }

  void mouse_call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    m().mouse.Call(r);
  }

  // Waits until the window shows a w x h picture whose pixel (x, y) is want(x, y)
  // (0xRRGGBB) with its top left corner at (x0, y0) of the window, pixel for pixel; the
  // number of pixels that differ at the end.
  template <class Want>
  size_t wait_for_picture(int w, int h, Want want, int x0 = 0, int y0 = 0) {
    size_t differ = size_t(-1);
    eventually([&] {
      run_for(30ms);
      auto g = geometry(id_);
      if (!g) return false;
      Grab screen = x().grab(g->x + x0, g->y + y0, w, h);
      if (screen.width != w) return false;
      differ = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) differ += screen.at(x, y) != (want(x, y) & 0xFFFFFF);
      }
      return differ == 0;
    }, 5s);
    return differ;
  }
  size_t wait_for_picture(const IndexedFrame& f, int x0 = 0, int y0 = 0) {
    return wait_for_picture(f.width, f.height, [&](int x, int y) { return f.palette[f.pixels[size_t(y) * f.width + x]]; },
                            x0, y0);
  }

  std::optional<std::string> saved_display_;
  bool display_set_ = false;
  std::unique_ptr<Machine> machine_;
  Machine* previous_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
  std::string id_;
};

// Fills the shown page with a pattern that tells every pixel's place.
void draw_pattern(Machine& m) {
  const DisplayMode& d = m.vga.display();
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) m.vga.memory()[d.start + y * d.pitch + x] = uint8_t((x + 3 * y) % 64 + 32);
  }
}

// The tests of what the window shows, run on both ways to the screen.
class SdlPathTest : public SdlMachineTest, public ::testing::WithParamInterface<Settings::RenderKind> {
 protected:
  Settings::RenderKind render() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Render, SdlPathTest,
                         ::testing::Values(Settings::RenderKind::Software, Settings::RenderKind::Gpu),
                         [](const auto& info) {
                           return std::string(info.param == Settings::RenderKind::Gpu ? "gpu" : "software");
                         });

TEST_F(SdlMachineTest, KeysArriveAsSet1CodesAndUsCharacters) {
  focus();
  struct Case {
    const char* keys;      // xdotool key names
    uint16_t bios;         // the word INT 16h reads
    uint8_t last_port60;   // the key's break code, which the controller delivers last
  } cases[] = {
      {"a", 0x1E61, 0x9E},         {"shift+a", 0x1E41, 0x9E},  {"5", 0x0635, 0x86},
      {"shift+5", 0x0625, 0x86},   {"Return", 0x1C0D, 0x9C},   {"Escape", 0x011B, 0x81},
      {"space", 0x3920, 0xB9},     {"BackSpace", 0x0E08, 0x8E}, {"F1", 0x3B00, 0xBB},
      {"F10", 0x4400, 0xC4},       {"Up", 0x4800, 0xC8},       {"Right", 0x4D00, 0xCD},
      {"slash", 0x352F, 0xB5},     {"shift+bracketleft", 0x1A7B, 0x9A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // With Shift, xdotool may let go of Shift before or after the key; without it, port
    // 60h ends on the key's own break code (after E0h for the grey keys).
    const bool with_shift = std::string(c.keys).find('+') != std::string::npos;
    ASSERT_TRUE(xdotool({"key", c.keys}));
    std::vector<uint16_t> keys;
    ASSERT_TRUE(run_until([&] {
      for (uint16_t k : drain_keys()) keys.push_back(k);
      const uint8_t last = m().keyboard.port60();
      return !keys.empty() && (with_shift ? (last == 0xAA || last == c.last_port60) &&
                                                (m().keyboard.ShiftState() & 3) == 0
                                          : last == c.last_port60);
    })) << "port 60h ends on " << std::hex << int(m().keyboard.port60());
    ASSERT_EQ(keys.size(), 1u);
    // Grey keys may carry E0h in the character byte; what identifies them is the scan code.
    if ((c.bios & 0xFF) == 0) {
      EXPECT_EQ(keys[0] >> 8, c.bios >> 8) << std::hex << keys[0];
    } else {
      EXPECT_EQ(keys[0], c.bios) << std::hex << keys[0];
    }
  }
}

TEST_F(SdlMachineTest, ShiftAndLockKeysKeepTheShiftStateByte) {
  focus();
  struct Case {
    const char* key;
    uint8_t bit;
  } held[] = {{"Shift_L", 0x02}, {"Shift_R", 0x01}, {"Control_L", 0x04}, {"Alt_L", 0x08}};
  for (const Case& c : held) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(xdotool({"keydown", c.key}));
    EXPECT_TRUE(run_until([&] { return (m().keyboard.ShiftState() & c.bit) != 0; }));
    ASSERT_TRUE(xdotool({"keyup", c.key}));
    EXPECT_TRUE(run_until([&] { return (m().keyboard.ShiftState() & c.bit) == 0; }));
  }
  const Case locks[] = {{"Caps_Lock", 0x40}, {"Num_Lock", 0x20}, {"Scroll_Lock", 0x10}};
  for (const Case& c : locks) {
    SCOPED_TRACE(c.key);
    const bool was_on = m().keyboard.ShiftState() & c.bit;
    ASSERT_TRUE(xdotool({"key", c.key}));
    EXPECT_TRUE(run_until([&] { return bool(m().keyboard.ShiftState() & c.bit) != was_on; }));
    ASSERT_TRUE(xdotool({"key", c.key}));
    EXPECT_TRUE(run_until([&] { return bool(m().keyboard.ShiftState() & c.bit) == was_on; }));
  }
}

TEST_F(SdlMachineTest, AHeldKeyRepeatsAtTheMachinesRateNotTheHosts) {
  focus();
  drain_keys();
  ASSERT_TRUE(xdotool({"keydown", "a"}));
  // About 1 s held: the first make code, then one every 100 ms from 500 ms on.
  run_for(1000ms);
  ASSERT_TRUE(xdotool({"keyup", "a"}));
  ASSERT_TRUE(run_until([&] { return m().keyboard.port60() == 0x9E; }));
  std::vector<uint16_t> keys = drain_keys();
  for (uint16_t k : keys) EXPECT_EQ(k, 0x1E61);
  EXPECT_GE(keys.size(), 5u);
  EXPECT_LE(keys.size(), 9u);
}

// Without a window manager X leaves the window's size alone, so this checks SDL's own
// state of the window, that Enter never reaches the program, and the picture after.
TEST_P(SdlPathTest, AltEnterTogglesFullScreenWithoutReachingTheProgram) {
  set_mode(0x101);  // 640x480, 256 colours
  draw_pattern(m());
  IndexedFrame f;
  ASSERT_TRUE(render_indexed(m(), f));
  ASSERT_EQ(wait_for_picture(f), 0u);
  focus();
  drain_keys();
  ASSERT_TRUE(xdotool({"key", "alt+Return"}));
  ASSERT_TRUE(run_until([&] { return window_->stats().fullscreen; }));
  ASSERT_TRUE(xdotool({"key", "alt+Return"}));
  ASSERT_TRUE(run_until([&] { return !window_->stats().fullscreen; }));
  ASSERT_TRUE(run_until([&] { return m().keyboard.port60() == 0xB8; }));  // Alt let go
  EXPECT_TRUE(drain_keys().empty()) << "Enter reached the program";
  // Without a window manager SDL keeps the desktop's size for the window after full
  // screen; a resize brings both back to one size, and the picture to its place.
  ASSERT_TRUE(xdotool({"windowsize", id_, "800", "600"}));
  EXPECT_EQ(wait_for_picture(f, 80, 60), 0u) << "pixels differ from the picture after full screen";
}

TEST_P(SdlPathTest, ADirectColourScreenShowsItsPixels) {
  set_mode(0x112);  // 640x480, 24 bits a pixel
  const DisplayMode& d = m().vga.display();
  ASSERT_EQ(d.bits, 24);
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      uint8_t* p = m().vga.memory() + d.start + y * d.pitch + x * 3;
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);  // blue, green, red
    }
  }
  EXPECT_EQ(wait_for_picture(d.width, d.height, [](int x, int y) {
              return uint32_t(uint8_t(x ^ y)) << 16 | uint32_t(uint8_t(y)) << 8 | uint8_t(x);
            }), 0u);
}

TEST_P(SdlPathTest, ThePointerMovesTheDriverAndFiresItsHandler) {
  set_mode(0x101);  // 640x480, 256 colours
  mouse_call(0x0007, 0, 639);
  mouse_call(0x0008, 0, 479);
  struct Call {
    uint16_t conditions, buttons, x, y;
  };
  std::vector<Call> calls;
  FarPtr handler = m().install_native([&](Regs& r) { calls.push_back({r.ax, r.bx, r.cx, r.dx}); });
  Regs r;
  r.ax = 0x000C;
  r.cx = 0x7F;
  r.es = handler.segment;
  r.dx = handler.offset;
  m().mouse.Call(r);

  ASSERT_TRUE(xdotool({"mousemove", "--window", id_, "100", "50"}));
  ASSERT_TRUE(run_until([&] { return m().mouse.x() == 100 && m().mouse.y() == 50; }))
      << m().mouse.x() << "," << m().mouse.y();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().conditions & MouseDriver::kMoved, MouseDriver::kMoved);
  EXPECT_EQ(calls.back().x, 100);
  EXPECT_EQ(calls.back().y, 50);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "host pointer shown over the picture";

  calls.clear();
  ASSERT_TRUE(xdotool({"click", "1"}));
  ASSERT_TRUE(run_until([&] { return calls.size() >= 2; }));
  EXPECT_EQ(calls[0].conditions, MouseDriver::kLeftDown);
  EXPECT_EQ(calls[0].buttons, 1);
  EXPECT_EQ(calls[1].conditions, MouseDriver::kLeftUp);
  EXPECT_EQ(calls[1].buttons, 0);

  ASSERT_TRUE(xdotool({"mousedown", "3"}));
  EXPECT_TRUE(run_until([&] { return m().mouse.buttons() == 2; }));
  ASSERT_TRUE(xdotool({"mouseup", "3"}));
  EXPECT_TRUE(run_until([&] { return m().mouse.buttons() == 0; }));

  // Beyond the driver's range the pointer stays at its edge.
  mouse_call(0x0007, 0, 299);
  ASSERT_TRUE(xdotool({"mousemove", "--window", id_, "400", "60"}));
  EXPECT_TRUE(run_until([&] { return m().mouse.y() == 60; }));
  EXPECT_EQ(m().mouse.x(), 299);
  mouse_call(0x0007, 0, 639);

  // Function 04h: the host pointer follows.
  mouse_call(0x0004, 200, 120);
  run_for(100ms);
  auto g = geometry(id_);
  ASSERT_TRUE(g);
  auto loc = xdotool({"getmouselocation", "--shell"});
  ASSERT_TRUE(loc);
  std::map<std::string, int> v;
  std::istringstream in(*loc);
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) v[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  EXPECT_EQ(v["X"] - g->x, 200);
  EXPECT_EQ(v["Y"] - g->y, 120);
  EXPECT_EQ(m().mouse.x(), 200);
  EXPECT_EQ(m().mouse.y(), 120);
}

TEST_P(SdlPathTest, TextScreenShowsItsCellsTheBlinkingCursorAndTheDriversPointer) {
  for (char c : std::string("AB")) m().video_bios.Teletype(uint8_t(c));
  std::optional<Geometry> g;
  ASSERT_TRUE(eventually([&] {
    run_for(30ms);
    g = geometry(id_);
    return g && g->width == 720 && g->height == 400;
  }, 5s)) << "80x25 cells of 9x16 pixels";

  // The cursor after "AB" (row 0, column 2) shows and hides as frames go by.
  IndexedFrame on, off;
  RenderOptions with_cursor;
  with_cursor.cursor = true;
  ASSERT_TRUE(render_indexed(m(), on, with_cursor));
  ASSERT_TRUE(render_indexed(m(), off));
  auto cell_matches = [](const Grab& screen, const IndexedFrame& f, int col, int row) {
    for (int y = row * 16; y < row * 16 + 16; ++y) {
      for (int x = col * 9; x < col * 9 + 9; ++x) {
        if (screen.at(x, y) != f.palette[f.pixels[size_t(y) * f.width + x]]) return false;
      }
    }
    return true;
  };
  bool seen_on = false, seen_off = false;
  for (auto until = Clock::now() + 2s; Clock::now() < until && !(seen_on && seen_off);) {
    run_for(20ms);
    Grab screen = x().grab(g->x, g->y, 720, 400);
    ASSERT_EQ(screen.width, 720);
    EXPECT_TRUE(cell_matches(screen, on, 0, 0) && cell_matches(screen, on, 1, 0)) << "\"AB\"";
    seen_on |= cell_matches(screen, on, 2, 0);
    seen_off |= cell_matches(screen, off, 2, 0);
  }
  EXPECT_TRUE(seen_on) << "cursor never shown";
  EXPECT_TRUE(seen_off) << "cursor never hidden";

  // The pointer: text cells are 8x8 of the driver's 640x200; with the driver's cursor
  // shown, the cell under it has its colours inverted (blank black -> grey, 7).
  mouse_call(0x0001);
  const int wx = 10 * 9 + 4, wy = 3 * 16 + 4;
  ASSERT_TRUE(xdotool({"mousemove", "--window", id_, std::to_string(wx), std::to_string(wy)}));
  EXPECT_TRUE(run_until([&] {
    return m().mouse.x() == wx * 640 / 720 && m().mouse.y() == wy * 200 / 400;
  }, 5s)) << m().mouse.x() << "," << m().mouse.y();
  EXPECT_TRUE(eventually([&] {
    run_for(30ms);
    Grab cell = x().grab(g->x + 10 * 9, g->y + 3 * 16, 9, 16);
    if (cell.width != 9) return false;
    for (uint32_t p : cell.pixels) {
      if (p != off.palette[7]) return false;
    }
    return true;
  }, 5s)) << "no pointer cell at column 10, row 3";
}

TEST_P(SdlPathTest, ThePictureScalesByWholeStepsAndLetterboxes) {
  m().video_bios.SetMode(0x13);
  draw_pattern(m());
  IndexedFrame f;
  ASSERT_TRUE(render_indexed(m(), f));
  ASSERT_TRUE(run_until([&] { return window_->stats().picture_width == 320; }));

  // The mode change sized the window by a whole scale that fits the 1024x768 screen.
  std::optional<Geometry> g;
  EXPECT_TRUE(eventually([&] {
    run_for(30ms);
    g = geometry(id_);
    return g && g->width == 640 && g->height == 400;
  }, 5s)) << (g ? std::to_string(g->width) + "x" + std::to_string(g->height) : "?");

  struct Case {
    int window_w, window_h;
    int x0, y0;     // where the picture starts in the window
    double scale;   // window pixels per picture pixel
  } cases[] = {
      {700, 450, 30, 25, 2},   // twice, centred with bars on all sides
      {320, 400, 0, 100, 1},   // once, bars above and below
      {400, 200, 40, 0, 1},    // once, bars left and right
      {240, 150, 0, 0, 0.75},  // smaller than the picture: scaled down, aspect kept
  };
  // The picture pixel whose area holds the centre of window pixel `w` (relative to the
  // picture's corner), unless that centre lies too near a pixel edge to tell.
  auto picture_coord = [](int w, double scale) -> std::optional<int> {
    double p = (w + 0.5) / scale;
    double frac = p - std::floor(p);
    if (frac < 0.1 || frac > 0.9) return std::nullopt;
    return int(std::floor(p));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window_w) + "x" + std::to_string(c.window_h));
    ASSERT_TRUE(xdotool({"windowsize", id_, std::to_string(c.window_w), std::to_string(c.window_h)}));
    const int shown_w = int(320 * c.scale), shown_h = int(200 * c.scale);
    Grab screen;
    std::string mismatch;
    bool ok = eventually([&] {
      run_for(30ms);
      g = geometry(id_);
      if (!g || g->width != c.window_w || g->height != c.window_h) {
        mismatch = "window not resized";
        return false;
      }
      screen = x().grab(g->x, g->y, g->width, g->height);
      if (screen.width == 0) return false;
      for (int wy = 0; wy < shown_h; wy += 7) {
        for (int wx = 0; wx < shown_w; wx += 11) {
          auto px = picture_coord(wx, c.scale), py = picture_coord(wy, c.scale);
          if (!px || !py) continue;
          uint32_t want = f.palette[f.pixels[size_t(*py) * f.width + *px]];
          if (screen.at(c.x0 + wx, c.y0 + wy) != want) {
            mismatch = "window pixel " + std::to_string(wx) + "," + std::to_string(wy);
            return false;
          }
        }
      }
      // The bars are black.
      if ((c.x0 > 0 && screen.at(c.x0 / 2, c.window_h / 2) != 0) ||
          (c.y0 > 0 && screen.at(c.window_w / 2, c.y0 / 2) != 0)) {
        mismatch = "bar not black";
        return false;
      }
      return true;
    }, 5s);
    EXPECT_TRUE(ok) << mismatch;
    // The pointer over the picture maps back to the mode's pixels.
    int wx = 91, wy = 57;
    while (!picture_coord(wx, c.scale)) ++wx;
    while (!picture_coord(wy, c.scale)) ++wy;
    const int px = *picture_coord(wx, c.scale), py = *picture_coord(wy, c.scale);
    ASSERT_TRUE(xdotool({"mousemove", "--window", id_, std::to_string(c.x0 + wx),
                         std::to_string(c.y0 + wy)}));
    EXPECT_TRUE(run_until([&] { return m().mouse.x() == px && m().mouse.y() == py; }, 5s))
        << m().mouse.x() << "," << m().mouse.y() << " for " << px << "," << py;
  }
}

// A 16-bit display: the window surface is not the 32-bit one that the window draws into,
// so `software` goes through SDL's software renderer, which converts.
TEST(SdlWindow16BitDisplay, SoftwareGoesThroughSdlsSoftwareRenderer) {
  std::string why;
  auto x16 = VirtualDisplay::start(why, 16);
  if (!x16) GTEST_SKIP() << why;
  std::optional<std::string> saved;
  if (const char* d = std::getenv("DISPLAY")) saved = d;
  setenv("DISPLAY", x16->display().c_str(), 1);
  Settings settings;
  settings.render = Settings::RenderKind::Software;
  Machine m(settings);
  Machine* previous = set_current_machine(&m);
  std::string error;
  auto window = SdlWindow::open(m, "dospc-16-bit-test", error);
  if (window) {
    EXPECT_FALSE(window->stats().surface);
    EXPECT_EQ(window->stats().renderer, "software");
    m.video_bios.SetMode(0x13);
    EXPECT_TRUE(window->show_frame(m));
    EXPECT_EQ(window->stats().picture_width, 320);
  }
  window.reset();
  set_current_machine(previous);
  if (saved) {
    setenv("DISPLAY", saved->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  ASSERT_TRUE(error.empty()) << error;
}

}  // namespace
}  // namespace dospc
#endif
