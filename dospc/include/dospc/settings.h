// Machine settings: what the virtual PC has, read from DOSPC_* environment variables
// as a BIOS setup screen would set them. Documented in the README.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dospc {

struct Settings {
  enum class FrontEndKind { Headless, Sdl };
  // How the window puts frames on screen: through SDL's accelerated renderer (Gpu), or
  // through the window surface without OpenGL (Software); Auto picks Software when the
  // OpenGL renderer is a software rasterizer or there is none.
  enum class RenderKind { Auto, Gpu, Software };

  FrontEndKind frontend = FrontEndKind::Headless;
  RenderKind render = RenderKind::Auto;  // DOSPC_RENDER
  std::string script_path;          // DOSPC_SCRIPT
  double timeout_s = 120;           // DOSPC_TIMEOUT: wall-clock limit of a headless run
  std::string drive_c;              // DOSPC_DRIVE_C (empty: the current directory)
  std::map<char, std::string> drives;  // DOSPC_DRIVE_D ... DOSPC_DRIVE_Z
  std::string data_dir;             // the program's data directory (DOSPC_DATA_DIR overrides)

  // Video.
  uint32_t video_memory_kb = 4096;  // DOSPC_VIDEO_MEMORY_KB
  bool vesa = true;                 // DOSPC_VESA=off: no VESA BIOS extension
  uint32_t window_granularity_kb = 64;  // DOSPC_VESA_GRANULARITY_KB (1..64, power of two)
  std::vector<std::string> hidden_modes;  // DOSPC_VESA_HIDE=800x600x8,320x200x8
  bool display_start_fails = false;  // DOSPC_VESA_DISPLAY_START=fail

  // Memory managers and devices.
  uint32_t ems_kb = 4096;           // DOSPC_EMS_KB (0: no EMS manager)
  uint8_t ems_version_bcd = 0x40;   // DOSPC_EMS_VERSION=3.2
  uint32_t xms_kb = 4096;           // DOSPC_XMS_KB (0: no XMS driver)
  bool mouse = true;                // DOSPC_MOUSE=off: no mouse driver
  bool joystick = false;            // DOSPC_JOYSTICK=on: a centred joystick on the game port
  int window_scale = 0;             // DOSPC_SCALE: initial window scale (0: fit the desktop)

  // Real DOS programs.
  std::string dos_runner = "dosbox";  // DOSPC_DOS_RUNNER: "dosbox" (looked up on PATH),
                                      // an absolute path of a DOSBox binary, "" for off
  double dos_timeout_s = 120;       // DOSPC_DOS_TIMEOUT: a DOS program is stopped after this

  static constexpr double kMaxTimeoutS = 1e6;

  // Reads the DOSPC_* variables; throws SettingsError naming the variable on a bad value
  // (a number out of range, a drive or data folder that is no folder, a script that is
  // no regular file).
  static Settings from_environment();
  // DOSPC_ names in the environment that the machine does not know (typos), sorted.
  static std::vector<std::string> unknown_names();
  // The names it knows, for the warning about the others.
  static std::string known_names();
};

struct SettingsError {
  std::string message;
};

}  // namespace dospc
