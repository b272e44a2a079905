// DOSPC_* environment variables into Settings; a bad value names the variable.
#include "dospc/settings.h"

#include <cstdlib>
#include <sstream>

namespace dospc {
namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

[[noreturn]] void bad(const char* name, const std::string& value, const std::string& expected) {
  throw SettingsError{std::string(name) + "=" + value + ": expected " + expected};
}

long number(const char* name, long lo, long hi, long fallback) {
  const char* v = env(name);
  if (!v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  if (*end != '\0' || n < lo || n > hi) {
    bad(name, v, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return n;
}

bool on_off(const char* name, bool fallback) {
  const char* v = env(name);
  if (!v) return fallback;
  std::string s(v);
  if (s == "on" || s == "1" || s == "yes") return true;
  if (s == "off" || s == "0" || s == "no") return false;
  bad(name, s, "on or off");
}

}  // namespace

Settings Settings::from_environment() {
  Settings s;
  if (const char* fe = env("DOSPC_FRONTEND")) {
    std::string v(fe);
    if (v == "sdl") s.frontend = FrontEndKind::Sdl;
    else if (v == "headless") s.frontend = FrontEndKind::Headless;
    else bad("DOSPC_FRONTEND", v, "sdl or headless");
  } else {
    bool display = env("DISPLAY") || env("WAYLAND_DISPLAY");
    s.frontend = display ? FrontEndKind::Sdl : FrontEndKind::Headless;
  }
  if (const char* v = env("DOSPC_RENDER")) {
    std::string r(v);
    if (r == "auto") s.render = RenderKind::Auto;
    else if (r == "gpu") s.render = RenderKind::Gpu;
    else if (r == "software") s.render = RenderKind::Software;
    else bad("DOSPC_RENDER", r, "auto, gpu or software");
  }
  if (const char* v = env("DOSPC_SCRIPT")) s.script_path = v;
  if (const char* v = env("DOSPC_TIMEOUT")) {
    char* end = nullptr;
    double t = std::strtod(v, &end);
    if (*end != '\0' || !(t > 0)) bad("DOSPC_TIMEOUT", v, "a number of seconds above 0");
    s.timeout_s = t;
  }
  if (const char* v = env("DOSPC_DRIVE_C")) s.drive_c = v;
  for (char d = 'D'; d <= 'Z'; ++d) {
    std::string name = std::string("DOSPC_DRIVE_") + d;
    if (const char* v = env(name.c_str())) s.drives[d] = v;
  }
  if (const char* v = env("DOSPC_DATA_DIR")) s.data_dir = v;

  s.video_memory_kb = uint32_t(number("DOSPC_VIDEO_MEMORY_KB", 256, 65536, s.video_memory_kb));
  s.vesa = on_off("DOSPC_VESA", s.vesa);
  long g = number("DOSPC_VESA_GRANULARITY_KB", 1, 64, s.window_granularity_kb);
  if ((g & (g - 1)) != 0) bad("DOSPC_VESA_GRANULARITY_KB", std::to_string(g), "1, 2, 4, 8, 16, 32 or 64");
  s.window_granularity_kb = uint32_t(g);
  if (const char* v = env("DOSPC_VESA_HIDE")) {
    std::stringstream in(v);
    std::string item;
    while (std::getline(in, item, ',')) {
      if (item.empty()) continue;
      int w, h, b;
      char x1, x2;
      std::stringstream one(item);
      if (!(one >> w >> x1 >> h >> x2 >> b) || x1 != 'x' || x2 != 'x' || !one.eof()) {
        bad("DOSPC_VESA_HIDE", v, "a list like 800x600x8,320x200x8");
      }
      s.hidden_modes.push_back(item);
    }
  }
  if (const char* v = env("DOSPC_VESA_DISPLAY_START")) {
    std::string d(v);
    if (d == "fail") s.display_start_fails = true;
    else if (d != "ok") bad("DOSPC_VESA_DISPLAY_START", d, "ok or fail");
  }
  s.ems_kb = uint32_t(number("DOSPC_EMS_KB", 0, 32768, s.ems_kb));
  if (const char* v = env("DOSPC_EMS_VERSION")) {
    std::string ver(v);
    if (ver.size() != 3 || ver[1] != '.' || !isdigit(ver[0]) || !isdigit(ver[2])) {
      bad("DOSPC_EMS_VERSION", ver, "a version like 3.2 or 4.0");
    }
    s.ems_version_bcd = uint8_t(((ver[0] - '0') << 4) | (ver[2] - '0'));
  }
  s.xms_kb = uint32_t(number("DOSPC_XMS_KB", 0, 65535, s.xms_kb));
  s.mouse = on_off("DOSPC_MOUSE", s.mouse);
  s.joystick = on_off("DOSPC_JOYSTICK", s.joystick);
  s.window_scale = int(number("DOSPC_SCALE", 0, 8, s.window_scale));
  return s;
}

}  // namespace dospc
