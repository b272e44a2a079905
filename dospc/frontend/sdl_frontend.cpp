// The window front end: one SDL2 window that shows what the virtual PC's screen shows
// and feeds the host's keyboard and pointer to the machine.
//
//   pump()        host input (keys by position to set-1 codes, the pointer and buttons
//                 to the mouse driver, closing the window), then the frame when one is due
//   next_event()  the next frame time (70 Hz, the VGA's own rate, just after the retrace);
//                 "now" once host input woke idle(), so that it is delivered at once
//   idle()        sleeps in SDL_WaitEventTimeout until the machine's next event or host
//                 input: a program that only waits costs next to no CPU
//   show_frame()  renders the picture, compares it with the last one shown, and only when
//                 it changed looks the palette up and presents it, integer-scaled when it
//                 fits the window, letterboxed otherwise
//
// Two ways to the screen, the same picture on both: SDL's accelerated renderer (the
// palette looked up into a streaming texture, scaled by the GPU), or the window surface
// (the palette looked up and scaled straight into the surface, put on screen without
// OpenGL). Without a GPU, OpenGL is a software rasterizer that costs more CPU than the
// whole frame, a thread per core and tens of MB, so there the surface is used.
//
// Keys that the window keeps for itself (no program sees them): Alt+Enter toggles full
// screen, Ctrl+Alt+P saves a PNG of the screen into the current directory.
#include "frontend/sdl_frontend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "dospc/machine.h"
#include "dospc/render.h"
#include "frontend/sdl_keymap.h"

namespace dospc {
namespace {

// The text-mode cursor blinks on for 8 frames and off for 8, as the VGA blinks it.
constexpr micros kCursorBlinkUs = 8 * Vga::kFrameUs;
// The mouse driver's virtual screen in text modes (8x8 virtual pixels per 80-column cell).
constexpr int kTextVirtualWidth = 640;
constexpr int kTextVirtualHeight = 200;
// A new window takes at most this share of the desktop.
constexpr int kDesktopPercent = 90;

// Frames are shown just after each vertical retrace ends: what a program changed during
// the retrace (the palette of a fade step) is in the frame, and the time the present takes
// does not eat the 1 ms retrace that a program polling port 3DAh waits for.
micros next_frame_time(micros now) {
  const micros t = now - Vga::kRetraceUs;
  if (t < 0) return Vga::kRetraceUs;
  return (t / Vga::kFrameUs + 1) * Vga::kFrameUs + Vga::kRetraceUs;
}

double wall_now_s() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool same_frame(const IndexedFrame& a, const IndexedFrame& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette &&
         a.pixels == b.pixels;
}

// Screenshot names: the title's letters and digits, then a number not yet taken ("" when
// all are).
std::string screenshot_path(const std::string& title) {
  std::string base;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') base += c;
  }
  if (base.empty()) base = "screen";
  std::error_code ec;
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "-%03d.png", n);
    std::string path = base + name;
    if (!std::filesystem::exists(path, ec)) return path;
  }
  return {};
}

// --- choosing the way to the screen ---------------------------------------------------

constexpr double kProbeTimeoutS = 10;

// The OpenGL renderer that SDL's accelerated renderer gets on this display, "" when it
// gets none. Runs in the child process that probe_gl_renderer() starts.
std::string gl_renderer_here() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info;
  if (!r || SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return {};
  // The renderer's context is current; glGetString(GL_RENDERER) names what draws.
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : info.name;
}

// gl_renderer_here() in a child process: loading the OpenGL driver brings its threads and
// memory into a process for good, which is what the window surface saves. Asked once per
// display.
std::string probe_gl_renderer() {
  static std::map<std::string, std::string> known;
  const char* d = std::getenv("DISPLAY");
  const std::string display = d ? d : "";
  if (auto it = known.find(display); it != known.end()) return it->second;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    close(fds[0]);
    // The driver's complaints would be the program's; the answer goes through the pipe.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    const std::string name = gl_renderer_here();
    ssize_t ignored = write(fds[1], name.data(), name.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string name;
  const double deadline = wall_now_s() + kProbeTimeoutS;
  bool done = false;
  while (!done) {
    const double left = deadline - wall_now_s();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, int(left * 1000) + 1) < 0) break;
    char buf[256];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) name.append(buf, size_t(n));
    done = n == 0;
  }
  close(fds[0]);
  if (!done) {
    kill(pid, SIGKILL);
    name.clear();
  }
  int status;
  waitpid(pid, &status, 0);
  known[display] = name;
  return name;
}

bool is_software_rasterizer(std::string name) {
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (name.find(soft) != std::string::npos) return true;
  }
  return false;
}

// A 32-bit window surface format with 8-bit red, green and blue: its shifts, or nullopt
// for any other format.
struct SurfacePixel {
  int r_shift, g_shift, b_shift;
  uint32_t opaque;  // the alpha bits, if the format has them
  uint32_t operator()(uint32_t rgb) const {
    return (((rgb >> 16) & 0xFF) << r_shift) | (((rgb >> 8) & 0xFF) << g_shift) |
           ((rgb & 0xFF) << b_shift) | opaque;
  }
};
std::optional<SurfacePixel> surface_pixel_for(uint32_t format) {
  int bpp;
  uint32_t r, g, b, a;
  if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) {
    return std::nullopt;
  }
  auto shift_of = [](uint32_t mask) { return mask ? __builtin_ctz(mask) : -1; };
  for (uint32_t mask : {r, g, b}) {
    if (mask == 0 || mask >> shift_of(mask) != 0xFF) return std::nullopt;
  }
  return SurfacePixel{shift_of(r), shift_of(g), shift_of(b), a};
}

}  // namespace

struct SdlWindow::Impl {
  explicit Impl(Machine& machine) : m(machine) {}

  Machine& m;
  std::string title;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // nullptr: frames go through the window surface
  SDL_Texture* texture = nullptr;
  SurfacePixel surface_pixel{};       // the window surface's pixel format
  std::vector<int> columns;           // picture column under each surface column
  int columns_picture_w = 0;          // the picture width `columns` was made for
  int tex_w = 0, tex_h = 0;  // picture size in pixels
  int pixel_w = 1;           // window width of one picture pixel (40-column text: 2)
  bool text_mode = true;
  SDL_Rect dst{};  // where the picture goes, in renderer output pixels

  // The frame last shown and the one being rendered; swapped when they differ.
  enum class Shown { Nothing, Indexed, Rgb };
  Shown shown = Shown::Nothing;
  IndexedFrame shown_indexed, next_indexed;
  RgbFrame shown_rgb, next_rgb;
  ShownBytes shown_bytes;  // what the shown direct-colour frame was made from

  micros next_frame = 0;
  double wall_origin_s = 0;  // wall clock (steady, s) at machine time 0, as last seen
  bool have_wall_origin = false;
  bool need_present = true;   // the window needs the picture again (exposed, resized)
  bool input_waiting = false; // idle() was woken by host input
  std::optional<SDL_Event> stashed;  // the event that woke idle()
  bool fullscreen = false;
  bool pointer_hidden = false;
  std::bitset<SDL_NUM_SCANCODES> held;       // keys passed to the machine, still down
  std::bitset<SDL_NUM_SCANCODES> swallowed;  // keys the window kept for itself, still down
  Stats stats;

  ~Impl() {
    m.mouse.on_program_move = nullptr;
    if (pointer_hidden) SDL_ShowCursor(SDL_ENABLE);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  // --- geometry --------------------------------------------------------------------

  // Window size for a picture of `dw` x `dh` display pixels: DOSPC_SCALE times, or the
  // largest whole multiple that fits the desktop, or scaled down to fit it.
  void window_size_for(int dw, int dh, int& ww, int& wh) const {
    int max_w = dw, max_h = dh;
    SDL_Rect bounds;
    int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      max_w = bounds.w * kDesktopPercent / 100;
      max_h = bounds.h * kDesktopPercent / 100;
    }
    int scale = m.settings().window_scale;
    if (scale > 0) {
      ww = dw * scale;
      wh = dh * scale;
      return;
    }
    scale = std::min(max_w / dw, max_h / dh);
    if (scale >= 1) {
      ww = dw * scale;
      wh = dh * scale;
    } else {
      double f = std::min(double(max_w) / dw, double(max_h) / dh);
      ww = std::max(1, int(dw * f));
      wh = std::max(1, int(dh * f));
    }
  }

  // Size of what is drawn into, in pixels (above the window size on high-density displays).
  void output_size(int& ow, int& oh) const {
    if (renderer) {
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
    } else {
      SDL_GetWindowSizeInPixels(window, &ow, &oh);
    }
  }

  // The picture's place in an output of ow x oh: the largest whole scale that fits,
  // centred; a smaller output gets the picture scaled down with its aspect kept.
  void place_picture(int ow, int oh) {
    const int dw = tex_w * pixel_w, dh = tex_h;
    if (ow <= 0 || oh <= 0 || dw <= 0 || dh <= 0) {
      dst = SDL_Rect{0, 0, 0, 0};
      return;
    }
    double s = std::min(double(ow) / dw, double(oh) / dh);
    if (s >= 1) s = std::floor(s);
    dst.w = std::max(1, int(std::lround(dw * s)));
    dst.h = std::max(1, int(std::lround(dh * s)));
    dst.x = (ow - dst.w) / 2;
    dst.y = (oh - dst.h) / 2;
  }

  // Renderer output pixels per window coordinate (above 1 on high-density displays).
  void output_ratio(double& rx, double& ry) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    output_size(ow, oh);
    rx = ww > 0 ? double(ow) / ww : 1;
    ry = wh > 0 ? double(oh) / wh : 1;
  }

  // Window coordinates to the mouse driver's pixels of the current mode; `inside` tells
  // whether the point is over the picture (outside it is clamped to the picture's edge).
  void window_to_mode(int wx, int wy, int& mx, int& my, bool& inside) const {
    double rx, ry;
    output_ratio(rx, ry);
    double px = 0, py = 0;
    if (dst.w > 0 && dst.h > 0) {
      px = ((wx + 0.5) * rx - dst.x) * tex_w / dst.w;
      py = ((wy + 0.5) * ry - dst.y) * tex_h / dst.h;
    }
    inside = px >= 0 && py >= 0 && px < tex_w && py < tex_h;
    int ix = std::clamp(int(std::floor(px)), 0, std::max(0, tex_w - 1));
    int iy = std::clamp(int(std::floor(py)), 0, std::max(0, tex_h - 1));
    if (text_mode && tex_w > 0 && tex_h > 0) {
      ix = ix * kTextVirtualWidth / tex_w;
      iy = iy * kTextVirtualHeight / tex_h;
    }
    mx = ix;
    my = iy;
  }

  // The other way, to the centre of the pixel, for moving the host pointer.
  void mode_to_window(int mx, int my, int& wx, int& wy) const {
    double px = mx + 0.5, py = my + 0.5;
    if (text_mode) {
      px = px * tex_w / kTextVirtualWidth;
      py = py * tex_h / kTextVirtualHeight;
    }
    double rx, ry;
    output_ratio(rx, ry);
    double ox = dst.x + px * dst.w / std::max(1, tex_w);
    double oy = dst.y + py * dst.h / std::max(1, tex_h);
    wx = int(std::floor(ox / rx));
    wy = int(std::floor(oy / ry));
  }

  // --- frames ----------------------------------------------------------------------

  // A new picture size: a texture of that size, and the window sized to it.
  bool set_picture(int w, int h, int new_pixel_w) {
    if (renderer) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!texture) {
        std::fprintf(stderr, "dospc: cannot make a %dx%d texture: %s\n", w, h, SDL_GetError());
        tex_w = tex_h = 0;
        return false;
      }
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    tex_w = w;
    tex_h = h;
    pixel_w = new_pixel_w;
    stats.picture_width = w;
    stats.picture_height = h;
    const uint32_t flags = SDL_GetWindowFlags(window);
    if (!fullscreen && !(flags & SDL_WINDOW_MAXIMIZED)) {
      int ww, wh;
      window_size_for(w * pixel_w, h, ww, wh);
      SDL_SetWindowSize(window, ww, wh);
    }
    need_present = true;
    return true;
  }

  // The mouse driver's text cursor: the cell under the pointer with its colours inverted
  // and the intensity and blink bits cleared (screen mask 77FFh, cursor mask 7700h).
  void draw_text_pointer(IndexedFrame& f) const {
    const MouseDriver& mouse = m.mouse;
    if (!mouse.installed() || !mouse.cursor_shown()) return;
    const DisplayMode& d = m.vga.display();
    const int cols = d.width, rows = d.height;
    if (cols <= 0 || rows <= 0 || f.width <= 0 || f.height <= 0) return;
    const int col = mouse.x() * cols / kTextVirtualWidth;
    const int row = mouse.y() * rows / kTextVirtualHeight;
    if (col < 0 || row < 0 || col >= cols || row >= rows) return;
    const int cw = f.width / cols, ch = f.height / rows;
    for (int y = row * ch; y < (row + 1) * ch && y < f.height; ++y) {
      uint8_t* p = f.pixels.data() + size_t(y) * f.width;
      for (int x = col * cw; x < (col + 1) * cw && x < f.width; ++x) p[x] = uint8_t((p[x] & 7) ^ 7);
    }
  }

  void upload(const IndexedFrame& f) {
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &out, &pitch) != 0) return;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | f.palette[i];
    for (int y = 0; y < f.height; ++y) {
      const uint8_t* s = f.pixels.data() + size_t(y) * f.width;
      uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + size_t(y) * pitch);
      for (int x = 0; x < f.width; ++x) d[x] = lut[s[x]];
    }
    SDL_UnlockTexture(texture);
  }

  void upload(const RgbFrame& f) {
    SDL_UpdateTexture(texture, nullptr, f.pixels.data(), f.width * 4);
  }

  void present() {
    int ow = 0, oh = 0;
    output_size(ow, oh);
    place_picture(ow, oh);
    if (renderer) {
      // Black bars only where the picture leaves some: a clear is one more pass over the
      // whole window.
      if (dst.x > 0 || dst.y > 0 || dst.w < ow || dst.h < oh) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
      }
      if (texture && dst.w > 0) SDL_RenderCopy(renderer, texture, nullptr, &dst);
      SDL_RenderPresent(renderer);
    } else if (!present_on_surface()) {
      return;
    }
    need_present = false;
    ++stats.frames_presented;
    stats.last_present_wall_s = wall_now_s();
  }

  // The frame last shown, looked up, scaled and put into the window surface, with black
  // bars around it. The surface is fetched anew each time: a resize replaces it.
  bool present_on_surface() {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out) return false;
    place_picture(out->w, out->h);
    const SDL_Rect bars[] = {
        {0, 0, out->w, dst.y},
        {0, dst.y + dst.h, out->w, out->h - dst.y - dst.h},
        {0, dst.y, dst.x, dst.h},
        {dst.x + dst.w, dst.y, out->w - dst.x - dst.w, dst.h},
    };
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, surface_pixel(0));
    }
    if (dst.w > 0 && dst.h > 0) {
      if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
      if (shown == Shown::Indexed) {
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i) lut[i] = surface_pixel(shown_indexed.palette[i]);
        scale_into(out, shown_indexed.pixels.data(), shown_indexed.width, shown_indexed.height,
                   [&](uint8_t p) { return lut[p]; });
      } else if (shown == Shown::Rgb) {
        const SurfacePixel px = surface_pixel;
        scale_into(out, shown_rgb.pixels.data(), shown_rgb.width, shown_rgb.height,
                   [px](uint32_t p) { return px(p); });
      }
      if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    }
    return SDL_UpdateWindowSurface(window) == 0;
  }

  // A picture of pw x ph into `out` at `dst`, each output pixel the picture pixel under
  // its centre (as the renderer's nearest scaling); a row that repeats the one above is
  // copied from it.
  template <class Pixel, class Convert>
  void scale_into(SDL_Surface* out, const Pixel* picture, int pw, int ph, Convert convert) {
    // Locals: the stores through uint32_t* could otherwise alias this object's ints, which
    // would then be read again after every pixel.
    const int w = dst.w, h = dst.h;
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return;
    if (int(columns.size()) != w || columns_picture_w != pw) {
      columns.resize(size_t(w));
      for (int x = 0; x < w; ++x) columns[size_t(x)] = int((2 * int64_t(x) + 1) * pw / (2 * int64_t(w)));
      columns_picture_w = pw;
    }
    const int* column = columns.data();
    const bool same_width = w == pw;
    uint8_t* first = static_cast<uint8_t*>(out->pixels) + size_t(dst.y) * size_t(out->pitch) + size_t(dst.x) * 4;
    const size_t pitch = size_t(out->pitch);
    const uint32_t* above = nullptr;
    int above_row = -1;
    for (int y = 0; y < h; ++y) {
      const int row = int((2 * int64_t(y) + 1) * ph / (2 * int64_t(h)));
      auto* d = reinterpret_cast<uint32_t*>(first + size_t(y) * pitch);
      if (row == above_row) {
        std::memcpy(d, above, size_t(w) * 4);
        continue;
      }
      const Pixel* p = picture + size_t(row) * size_t(pw);
      if (same_width) {
        for (int x = 0; x < w; ++x) d[x] = convert(p[x]);
      } else {
        for (int x = 0; x < w; ++x) d[x] = convert(p[column[x]]);
      }
      above = d;
      above_row = row;
    }
  }

  bool show_frame(bool force) {
    ++stats.frames_rendered;
    const DisplayMode& d = m.vga.display();
    text_mode = d.kind == DisplayMode::Kind::Text;
    RenderOptions opt;
    opt.cursor = text_mode && (m.now() / kCursorBlinkUs) % 2 == 0;
    const int want_pixel_w = text_mode && d.width <= 40 ? 2 : 1;

    bool changed;
    int w, h;
    const bool indexed = render_indexed(m, next_indexed, opt);
    if (indexed) {
      if (text_mode) draw_text_pointer(next_indexed);
      w = next_indexed.width;
      h = next_indexed.height;
      changed = shown != Shown::Indexed || !same_frame(next_indexed, shown_indexed);
    } else {
      // Converted only when the bytes it shows changed: a direct-colour screen that
      // stands still would otherwise be converted 70 times a second.
      changed = take_shown_bytes(m, shown_bytes) || shown != Shown::Rgb;
      if (changed || force) render_rgb(m, next_rgb, opt);
      w = shown_bytes.width;
      h = shown_bytes.height;
    }
    if (w <= 0 || h <= 0) return false;
    if (!changed && !force && !need_present) return false;
    if (changed || force) {
      if ((w != tex_w || h != tex_h || want_pixel_w != pixel_w) &&
          !set_picture(w, h, want_pixel_w)) {
        return false;
      }
      // The surface is drawn from the shown frame at each present (it is also redrawn
      // when exposed); the texture keeps what was uploaded.
      if (indexed) {
        if (renderer) upload(next_indexed);
        std::swap(next_indexed, shown_indexed);
        shown = Shown::Indexed;
      } else {
        if (renderer) upload(next_rgb);
        std::swap(next_rgb, shown_rgb);
        shown = Shown::Rgb;
      }
    }
    present();
    return true;
  }

  // --- input -----------------------------------------------------------------------

  void show_pointer(bool show) {
    if (show == !pointer_hidden) return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    pointer_hidden = !show;
  }

  void pointer_at(int wx, int wy) {
    int mx, my;
    bool inside;
    window_to_mode(wx, wy, mx, my, inside);
    show_pointer(!inside);
    m.mouse.host_move(mx, my);
    m.note_input();
  }

  // INT 33h function 04h: the host pointer follows while it is over the window.
  void program_moved_pointer(int mx, int my) {
    if (SDL_GetMouseFocus() != window || dst.w <= 0) return;
    int wx, wy;
    mode_to_window(mx, my, wx, wy);
    SDL_WarpMouseInWindow(window, wx, wy);
  }

  void release_all_keys() {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
      if (!held.test(size_t(sc))) continue;
      held.reset(size_t(sc));
      if (auto key = sdl::key_for_scancode(SDL_Scancode(sc))) m.keyboard.release(*key);
    }
    swallowed.reset();
  }

  void toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::fprintf(stderr, "dospc: full screen not switched: %s\n", SDL_GetError());
    }
    fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    stats.fullscreen = fullscreen;
    need_present = true;
  }

  void screenshot() {
    const std::string path = screenshot_path(title);
    std::string error = "every file name up to 9999 is taken";
    if (!path.empty() && save_screenshot(m, path, error)) {
      std::fprintf(stderr, "Screenshot saved to %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "Screenshot not saved: %s\n", error.c_str());
    }
  }

  void key_event(const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    const bool down = k.type == SDL_KEYDOWN;
    if (down) {
      if (k.repeat) return;  // the machine's typematic repeats a held key, not the host's
      const bool alt = k.keysym.mod & KMOD_ALT;
      const bool ctrl = k.keysym.mod & KMOD_CTRL;
      if (alt && !ctrl && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
        swallowed.set(sc);
        toggle_fullscreen();
        return;
      }
      if (alt && ctrl && sc == SDL_SCANCODE_P) {
        swallowed.set(sc);
        screenshot();
        return;
      }
    } else if (swallowed.test(sc)) {
      swallowed.reset(sc);
      return;
    }
    const std::optional<Key> key = sdl::key_for_scancode(sc);
    if (!key) return;
    // Only transitions reach the machine: a release without its press (the key went down
    // while another window had the focus) is dropped.
    if (held.test(sc) == down) return;
    held.set(sc, down);
    if (down) {
      m.keyboard.press(*key);
    } else {
      m.keyboard.release(*key);
    }
    m.note_input();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        m.end_program(0);
      case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            m.end_program(0);
          case SDL_WINDOWEVENT_FOCUS_LOST:
            release_all_keys();
            break;
          case SDL_WINDOWEVENT_LEAVE:
            show_pointer(true);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            need_present = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        key_event(e.key);
        break;
      case SDL_MOUSEMOTION:
        pointer_at(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        pointer_at(e.button.x, e.button.y);
        MouseDriver::Button b;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: b = MouseDriver::kLeft; break;
          case SDL_BUTTON_RIGHT: b = MouseDriver::kRight; break;
          case SDL_BUTTON_MIDDLE: b = MouseDriver::kMiddle; break;
          default: return;
        }
        m.mouse.host_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        m.note_input();
        break;
      }
      default:
        break;
    }
  }
};

// --- SdlWindow ---------------------------------------------------------------------

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(Machine& m, const std::string& title,
                                           std::string& error) {
  // The terminal's Ctrl+C still ends the process as it does for any other command.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives the window the focus is a click of the program too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Before SDL starts here: the probe's child process must not share its connection.
  std::string gl_renderer;
  bool use_surface = m.settings().render == Settings::RenderKind::Software;
  if (m.settings().render == Settings::RenderKind::Auto) {
    gl_renderer = probe_gl_renderer();
    use_surface = gl_renderer.empty() || is_software_rasterizer(gl_renderer);
  }
  // The window surface straight to the X server (or the compositor), never through a
  // texture of OpenGL's.
  if (use_surface) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(m);  // from here on its destructor cleans up
  impl->title = title;

  // The picture decides the first window size.
  const bool indexed = render_indexed(m, impl->next_indexed);
  int w = indexed ? impl->next_indexed.width : 0, h = indexed ? impl->next_indexed.height : 0;
  if (!indexed) {
    render_rgb(m, impl->next_rgb);
    w = impl->next_rgb.width;
    h = impl->next_rgb.height;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  int ww, wh;
  impl->window_size_for(w, h, ww, wh);
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ww, wh, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->stats.gl_renderer = gl_renderer;
  std::optional<SurfacePixel> pixel;
  if (use_surface) pixel = surface_pixel_for(SDL_GetWindowPixelFormat(impl->window));
  if (pixel && SDL_GetWindowSurface(impl->window)) {
    impl->surface_pixel = *pixel;
    impl->stats.surface = true;
    impl->stats.renderer = "window surface";
  } else {
    // A window surface of another pixel format (not 32 bits of 8-bit colours) goes through
    // SDL's software renderer, which converts, still without OpenGL; where there is no
    // window surface at all, through whatever renderer SDL can make.
    const uint32_t first = use_surface ? SDL_RENDERER_SOFTWARE : 0, then = use_surface ? 0 : SDL_RENDERER_SOFTWARE;
    for (uint32_t flags : {first, then}) {
      if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
    }
    if (!impl->renderer) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && info.name) impl->stats.renderer = info.name;
  }
  // Characters come from the machine's own US keyboard, not from the host's text input.
  SDL_StopTextInput();

  Impl* self = impl.get();
  m.mouse.on_program_move = [self](int x, int y) { self->program_moved_pointer(x, y); };
  auto fe = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
  fe->show_frame(m);
  return fe;
}

void SdlWindow::pump(Machine& m) {
  Impl& s = *impl_;
  // The machine calls pump() right after pacing itself to the wall clock.
  s.wall_origin_s = wall_now_s() - double(m.now()) / 1e6;
  s.have_wall_origin = true;
  s.input_waiting = false;
  if (s.stashed) {
    SDL_Event e = *s.stashed;
    s.stashed.reset();
    s.handle(e);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) s.handle(e);
  if (m.now() >= s.next_frame) {
    s.show_frame(false);
    s.next_frame = next_frame_time(m.now());
  }
}

micros SdlWindow::next_event(const Machine& m) const {
  return impl_->input_waiting ? m.now() : impl_->next_frame;
}

void SdlWindow::idle(Machine& m, micros until) {
  Impl& s = *impl_;
  if (s.input_waiting) return;
  // The wall time at which machine time reaches `until`. m.now() lags the wall clock by
  // however long the last pump() took (a present can take a few ms) until the machine
  // catches up, so the machine's origin on the wall clock, seen at the start of pump()
  // (the machine has just caught up then), bounds the wait as well: waking a little early
  // costs a few polls, waking late would miss the 1 ms retrace a program waits for.
  const double now = wall_now_s();
  double deadline = now + double(until - m.now()) / 1e6;
  if (s.have_wall_origin) deadline = std::min(deadline, s.wall_origin_s + double(until) / 1e6);
  const double wait_s = std::min(deadline - now, 1.0);
  if (wait_s <= 0) return;
  // SDL waits whole milliseconds, watching for input; the rest is slept.
  if (wait_s >= 0.001) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(wait_s * 1000)) == 1) {
      s.stashed = e;
      s.input_waiting = true;
      return;
    }
  }
  const double left = now + wait_s - wall_now_s();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void SdlWindow::program_ended(Machine& m) { impl_->show_frame(false); }

bool SdlWindow::show_frame(Machine& m, bool force) { return impl_->show_frame(force); }

const SdlWindow::Stats& SdlWindow::stats() const { return impl_->stats; }

std::unique_ptr<FrontEnd> make_sdl_frontend(Machine& m, const std::string& title,
                                            std::string& error) {
  return SdlWindow::open(m, title, error);
}

}  // namespace dospc

// Last, because the X11 headers it pulls in define macros such as None and Status.
#include <SDL_syswm.h>

namespace dospc {

unsigned long SdlWindow::x11_window() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(impl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace dospc
