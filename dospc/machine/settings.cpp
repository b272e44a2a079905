// DOSPC_* environment variables into Settings; a bad value names the variable.
#include "dospc/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program. The array holds "NAME=value" strings and ends with
// a null pointer; unknown_names() walks it.
extern char** environ;

namespace dospc {
namespace {

// Every DOSPC_ name the machine reads (the further drives as DOSPC_DRIVE_D ... _Z);
// any other DOSPC_ name in the environment is warned about. A new setting adds its line.
constexpr const char* kKnownNames[] = {
    "DOSPC_FRONTEND",
    "DOSPC_RENDER",
    "DOSPC_SCRIPT",
    "DOSPC_TIMEOUT",
    "DOSPC_DRIVE_C",
    "DOSPC_DATA_DIR",
    "DOSPC_VIDEO_MEMORY_KB",
    "DOSPC_VESA",
    "DOSPC_VESA_GRANULARITY_KB",
    "DOSPC_VESA_HIDE",
    "DOSPC_VESA_DISPLAY_START",
    "DOSPC_EMS_KB",
    "DOSPC_EMS_VERSION",
    "DOSPC_XMS_KB",
    "DOSPC_MOUSE",
    "DOSPC_JOYSTICK",
    "DOSPC_SCALE",
    "DOSPC_DOS_RUNNER",
    "DOSPC_DOS_TIMEOUT",
    "DOSPC_BENCH_DESKTOP",  // read by the window benchmark, not by the machine
};

// Exactly one capital letter from D to Z may follow the prefix, so DOSPC_DRIVE_d and
// DOSPC_DRIVE_DD count as unknown. Drive C has its own line in the table.
bool is_further_drive(std::string_view name) {
  constexpr std::string_view kDrive = "DOSPC_DRIVE_";
  return name.size() == kDrive.size() + 1 && name.substr(0, kDrive.size()) == kDrive &&
         name.back() >= 'D' && name.back() <= 'Z';
}

bool is_known(std::string_view name) {
  return is_further_drive(name) ||
         std::find(std::begin(kKnownNames), std::end(kKnownNames), name) != std::end(kKnownNames);
}

bool is_setting(std::string_view name) { return name.substr(0, 6) == "DOSPC_"; }

// Names without the DOSPC_ prefix, such as DISPLAY, skip the table check.
const char* env(const char* name) {
  // A setting missing from the table would be warned about as a typo: caught at once.
  if (is_setting(name) && !is_known(name))
    throw std::logic_error(std::string(name) + " is not in kKnownNames");
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so the parsers below get at least one character or take
  // their default.
  return (v && *v) ? v : nullptr;
}

// run_program() catches this error, prints the message and returns status 2. As it never returns,
// callers need no value after it.
[[noreturn]] void bad(const char* name, const std::string& value, const std::string& expected) {
  throw SettingsError{std::string(name) + "=" + value + ": expected " + expected};
}

enum class HostKind { Folder, File };

// A setting that names a host folder or file must name an existing one of that kind.
std::string host_path(const char* name, HostKind kind) {
  const char* v = env(name);
  if (!v) return {};
  const char* what = kind == HostKind::Folder ? "a folder" : "a regular file";
  struct stat st;
  // stat follows symbolic links, so a link to a folder passes as a folder.
  if (::stat(v, &st) != 0) bad(name, v, std::string(what) + " (" + std::strerror(errno) + ")");
  bool right = kind == HostKind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
  if (!right) {
    bad(name, v, std::string(what) + ", not " +
                     (S_ISDIR(st.st_mode) ? "a folder" : S_ISREG(st.st_mode) ? "a file" : "a device or pipe"));
  }
  return v;
}

long number(const char* name, long lo, long hi, long fallback) {
  const char* v = env(name);
  if (!v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  // Parsing must reach the end of the text: "64k" and "0x40" stop at the letter and are refused. A
  // number too big for long comes back as the largest long, which the upper limit then catches.
  // The fallback itself is not checked against the range.
  if (*end != '\0' || n < lo || n > hi) {
    bad(name, v, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return n;
}

double seconds(const char* name, double fallback) {
  const char* v = env(name);
  if (!v) return fallback;
  char* end = nullptr;
  double t = std::strtod(v, &end);
  // strtod also accepts "nan". Every comparison with NaN is false, so !(t > 0) refuses it where t
  // <= 0 would let it through.
  if (*end != '\0' || !(t > 0) || t > Settings::kMaxTimeoutS) {
    bad(name, v,
        "a number of seconds above 0, at most " + std::to_string(long(Settings::kMaxTimeoutS)));
  }
  return t;
}

bool on_off(const char* name, bool fallback) {
  const char* v = env(name);
  if (!v) return fallback;
  std::string s(v);
  // The match is exact and case-sensitive: "On" or "true" is an error, not a default.
  if (s == "on" || s == "1" || s == "yes") return true;
  if (s == "off" || s == "0" || s == "no") return false;
  bad(name, s, "on or off");
}

}  // namespace

// Starts from the defaults in Settings and overrides only what the environment sets. The first bad
// value throws, so later variables are not looked at in that run.
Settings Settings::from_environment() {
  Settings s;
  if (const char* fe = env("DOSPC_FRONTEND")) {
    std::string v(fe);
    if (v == "sdl") s.frontend = FrontEndKind::Sdl;
    else if (v == "headless") s.frontend = FrontEndKind::Headless;
    else bad("DOSPC_FRONTEND", v, "sdl or headless");
  } else {
    // With no front end named, an X11 or Wayland display selects the window. If that window can't
    // be opened, run_program() goes on headless.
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
  s.script_path = host_path("DOSPC_SCRIPT", HostKind::File);
  s.timeout_s = seconds("DOSPC_TIMEOUT", s.timeout_s);
  s.drive_c = host_path("DOSPC_DRIVE_C", HostKind::Folder);
  for (char d = 'D'; d <= 'Z'; ++d) {
    std::string name = std::string("DOSPC_DRIVE_") + d;
    // Only drives that are set get an entry; host_path() returns an empty string for the others.
    if (std::string dir = host_path(name.c_str(), HostKind::Folder); !dir.empty()) s.drives[d] = dir;
  }
  s.data_dir = host_path("DOSPC_DATA_DIR", HostKind::Folder);

  s.video_memory_kb = uint32_t(number("DOSPC_VIDEO_MEMORY_KB", 256, 65536, s.video_memory_kb));
  s.vesa = on_off("DOSPC_VESA", s.vesa);
  long g = number("DOSPC_VESA_GRANULARITY_KB", 1, 64, s.window_granularity_kb);
  // A power of two has a single bit set, so g & (g - 1) is 0: 16 & 15 gives 0, while 48 & 47 gives
  // 32 and is refused.
  if ((g & (g - 1)) != 0) bad("DOSPC_VESA_GRANULARITY_KB", std::to_string(g), "1, 2, 4, 8, 16, 32 or 64");
  s.window_granularity_kb = uint32_t(g);
  if (const char* v = env("DOSPC_VESA_HIDE")) {
    std::stringstream in(v);
    std::string item;
    while (std::getline(in, item, ',')) {
      // Doubled commas are tolerated.
      if (item.empty()) continue;
      int w, h, b;
      char x1, x2;
      std::stringstream one(item);
      // Reading the last number must run into the end of the item, which sets eof. In "800x600x8b"
      // it stops at the b, eof stays unset and the whole list is refused.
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
  // 0 leaves the expanded-memory manager uninstalled. Otherwise Ems divides by its 16 KB page size
  // and drops the rest: 100 KB gives 6 pages.
  s.ems_kb = uint32_t(number("DOSPC_EMS_KB", 0, 32768, s.ems_kb));
  if (const char* v = env("DOSPC_EMS_VERSION")) {
    std::string ver(v);
    if (ver.size() != 3 || ver[1] != '.' || !isdigit(ver[0]) || !isdigit(ver[2])) {
      bad("DOSPC_EMS_VERSION", ver, "a version like 3.2 or 4.0");
    }
    // One digit per nibble: "3.2" becomes 32h and "4.0" becomes 40h, the value from which Ems
    // offers its 4.0 functions.
    s.ems_version_bcd = uint8_t(((ver[0] - '0') << 4) | (ver[2] - '0'));
  }
  s.xms_kb = uint32_t(number("DOSPC_XMS_KB", 0, 65535, s.xms_kb));
  s.mouse = on_off("DOSPC_MOUSE", s.mouse);
  s.joystick = on_off("DOSPC_JOYSTICK", s.joystick);
  s.window_scale = int(number("DOSPC_SCALE", 0, 8, s.window_scale));
  if (const char* v = env("DOSPC_DOS_RUNNER")) {
    std::string r(v);
    // "off" empties the runner and "dosbox" keeps the default; other text is taken as a path.
    if (r == "off") {
      s.dos_runner.clear();
    } else if (r != "dosbox") {
      // A path: made absolute here, as DOSBox is started in a folder of its own.
      std::error_code ec;
      std::string path = std::filesystem::absolute(r, ec).string();
      // The text as typed must contain a slash, so a program in the current folder is given as
      // "./name"; a bare name is refused even if such a file exists there.
      if (r.find('/') == std::string::npos || ec || !std::filesystem::is_regular_file(path, ec) ||
          ::access(path.c_str(), X_OK) != 0)
        bad("DOSPC_DOS_RUNNER", r, "dosbox, off, or the path of a DOSBox binary");
      s.dos_runner = path;
    }
  }
  s.dos_timeout_s = seconds("DOSPC_DOS_TIMEOUT", s.dos_timeout_s);
  return s;
}

std::vector<std::string> Settings::unknown_names() {
  std::vector<std::string> unknown;
  // The views point into the environment block; emplace_back copies a name into a string of its
  // own before it is returned.
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    if (is_setting(name) && !is_known(name)) unknown.emplace_back(name);
  }
  // Sorted so that the warnings don't depend on the order of the environment.
  std::sort(unknown.begin(), unknown.end());
  return unknown;
}

std::string Settings::known_names() {
  std::string list;
  for (const char* name : kKnownNames) {
    if (!list.empty()) list += ", ";
    list += name;
    // The further drives are matched by pattern and have no table line, so their range is added by
    // hand behind drive C.
    if (std::string_view(name) == "DOSPC_DRIVE_C") list += ", DOSPC_DRIVE_D ... DOSPC_DRIVE_Z";
  }
  return list;
}

}  // namespace dospc
