// Starting a program on a new virtual PC and ending it: settings, front end, the
// program's data directory, the final text screen on standard output.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "dospc/machine.h"
#include "machine/watchdog.h"

namespace dospc {
namespace {

// A headless program that polls is ended at its wall-clock limit by the machine, which
// still writes its text screen; the watchdog ends one stuck in a host call this much later.
constexpr double kWatchdogGraceS = 1;

}  // namespace

std::string find_data_dir(const std::string& compiled_in) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "data";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return compiled_in;
}

int answer_host_options(const ProgramInfo& info, int argc, char** argv) {
  const std::string usage = info.help.substr(0, info.help.find('\n'));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::printf("%s\n", info.help.c_str());
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s (Tarvik suite) %s\n", info.name.c_str(), SUITE_VERSION);
      return 0;
    }
    if (arg.rfind("--", 0) == 0 &&
        std::find(info.options.begin(), info.options.end(), arg) == info.options.end()) {
      std::fprintf(stderr, "%s: unknown option %s\n%s\n", info.name.c_str(), arg.c_str(),
                   usage.c_str());
      return 2;
    }
  }
  return -1;
}

int run_program(const ProgramInfo& info, int argc, char** argv,
                const std::function<void(Machine&, const std::vector<std::string>&)>& body) {
  if (int status = answer_host_options(info, argc, argv); status >= 0) return status;
  for (const std::string& name : Settings::unknown_names()) {
    std::fprintf(stderr, "%s: warning: unknown machine setting %s ignored; the known ones are %s\n",
                 info.name.c_str(), name.c_str(), Settings::known_names().c_str());
  }
  Settings settings;
  try {
    settings = Settings::from_environment();
  } catch (const SettingsError& e) {
    std::fprintf(stderr, "%s: bad machine setting: %s\n", info.name.c_str(), e.message.c_str());
    return 2;
  }
  if (settings.data_dir.empty()) settings.data_dir = find_data_dir(info.data_dir);
  bool sdl_asked = std::getenv("DOSPC_FRONTEND") != nullptr;

  Machine m(std::move(settings));
  Machine* previous = set_current_machine(&m);
  std::unique_ptr<FrontEnd> fe;
  std::string error;
  if (m.settings().frontend == Settings::FrontEndKind::Sdl) {
    fe = make_sdl_frontend(m, info.name, error);
    if (!fe) {
      std::fprintf(stderr, "%s: no window: %s\n", info.name.c_str(), error.c_str());
      if (sdl_asked) return 2;
      std::fprintf(stderr, "%s: running headless instead\n", info.name.c_str());
    }
  }
  if (!fe) {
    fe = make_headless_frontend(m, m.settings().script_path, error);
    if (!fe) {
      std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
      set_current_machine(previous);
      return 2;
    }
  }
  m.set_frontend(fe.get());
  std::optional<Watchdog> watchdog;
  if (!fe->realtime()) watchdog.emplace(m.settings().timeout_s + kWatchdogGraceS);

  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = 0;
  try {
    body(m, args);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: internal error: %s\n", info.name.c_str(), e.what());
    status = 1;
  }
  try {
    fe->program_ended(m);
  } catch (const ProgramExit&) {
  }
  // The exit screen stays readable in the terminal: the text screen, or what the BIOS
  // wrote on a graphics screen that the program ended in (a message left on it).
  const std::string screen = m.vga.display().kind == DisplayMode::Kind::Text
                                 ? m.video_bios.text_screen_utf8()
                                 : m.video_bios.graphics_text_utf8();
  std::fwrite(screen.data(), 1, screen.size(), stdout);
  std::fflush(stdout);
  m.set_frontend(nullptr);
  set_current_machine(previous);
  return status;
}

}  // namespace dospc
