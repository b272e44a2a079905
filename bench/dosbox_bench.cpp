// A real DOS program (the linker's stand-in with a response file) run by the command
// processor in DOSBox, from the command to its return, against the same program run by
// DOSBox started directly, as from the shell, with its output redirected the same way.
// Each run takes most of a second, so each side runs a few times and the medians count.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "support/ratios.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A drive C: folder holding LINK.EXE and its response file, removed at the end.
struct Folder {
  fs::path c;
  Folder() {
    char tmpl[] = "/tmp/dosbox_bench.XXXXXX";
    c = ::mkdtemp(tmpl);
    fs::copy_file(fs::path(SUITE_DOS_PROGRAMS_DIR) / "LINK.EXE", c / "LINK.EXE");
    std::ofstream(c / "QBresp.tmp", std::ios::binary) << "a.obj+\r\nb.obj\r\ntarvik45.lib;\r\n";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(c, ec);
  }
};

bool have_dosbox(benchmark::State& st) {
  if (std::system("command -v dosbox >/dev/null 2>&1") == 0) return true;
  st.SkipWithError("needs DOSBox (Debian package dosbox)");
  return false;
}

void DosProgram_CommandProcessor(benchmark::State& st) {
  if (!have_dosbox(st)) return;
  Folder f;
  dospc::Settings s;
  s.drive_c = f.c.string();
  dospc::Machine m(s);
  dospc::set_current_machine(&m);
  for (auto _ : st) m.dos.Exec("link @QBresp.tmp; > build.log");
  dospc::set_current_machine(nullptr);
}
BENCHMARK(DosProgram_CommandProcessor)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void DosProgram_BareDosbox(benchmark::State& st) {
  if (!have_dosbox(st)) return;
  Folder f;
  // DOSBox's own default configuration, kept in the folder rather than the user's home.
  std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                               "HOME=" + f.c.string()};
  for (char** e = environ; *e; ++e) {
    std::string kv(*e);
    if (kv.rfind("HOME=", 0) != 0 && kv.rfind("SDL_", 0) != 0) env.push_back(kv);
  }
  std::vector<std::string> args{"dosbox", "-c", "mount c \"" + f.c.string() + "\"", "-c", "c:",
                                "-c", "link @QBresp.tmp; > build.log", "-c", "exit"};
  auto run = [&] {
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, "dosbox", &fa, nullptr, argv.data(), envp.data()) == 0)
      ::waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&fa);
  };
  run();  // the first run writes DOSBox's default configuration
  for (auto _ : st) run();
}
BENCHMARK(DosProgram_BareDosbox)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

bool r1 = benchsupport::ratio("DosProgram_CommandProcessor", "DosProgram_BareDosbox", "< 1.2");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
