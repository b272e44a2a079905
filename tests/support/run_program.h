// Running a program of the suite as a child process, headless, in a directory of its own.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct RunResult {
  int status = -1;     // exit status, or -1 when the program died of a signal
  std::string out;     // standard output
  std::string err;     // standard error
};

// A fresh directory under the test's temporary directory.
inline std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("suite-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Starts `exe` with `args` in `dir`, headless, with `script` as its script (none when
// empty) and the extra environment `env`; returns its process id, or -1. Output goes
// through files in `dir`.
inline pid_t start_headless(const std::string& exe, const std::filesystem::path& dir,
                            const std::string& script, std::vector<std::string> args = {},
                            std::map<std::string, std::string> env = {}) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv(*e);
    auto eq = kv.find('=');
    if (eq != std::string::npos && kv.rfind("DOSPC_", 0) != 0) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  vars["DOSPC_FRONTEND"] = "headless";
  vars["DOSPC_TIMEOUT"] = "60";
  if (!script.empty()) {
    write_file(dir / "test.script", script);
    vars["DOSPC_SCRIPT"] = (dir / "test.script").string();
  }
  for (auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> env_strings;
  for (auto& [k, v] : vars) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string out_path = (dir / "stdout.txt").string(), err_path = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits for a program that start_headless started in `dir` to end.
inline RunResult finish_headless(pid_t pid, const std::filesystem::path& dir) {
  RunResult r;
  if (pid < 0) return r;
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = read_file(dir / "stdout.txt");
  r.err = read_file(dir / "stderr.txt");
  return r;
}

// Runs `exe` to its end: start_headless, then finish_headless.
inline RunResult run_headless(const std::string& exe, const std::filesystem::path& dir,
                              const std::string& script, std::vector<std::string> args = {},
                              std::map<std::string, std::string> env = {}) {
  return finish_headless(start_headless(exe, dir, script, std::move(args), std::move(env)), dir);
}

// Pauses in a running program's script, for a test that changes the host between two of
// its steps: the script's `shot` into the FIFO `fifo` blocks the program until the
// picture is read here. Returns the picture's bytes, or "" when the program ended or
// 60 s passed first. The program goes on at once; two shots in a row into two FIFOs
// hold it between the two reads.
inline std::string take_paused_shot(pid_t pid, const std::filesystem::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string data;
  for (int waited_ms = 0; waited_ms < 60000;) {
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      data.append(buf, size_t(n));
      continue;
    }
    if (n == 0 && !data.empty()) break;  // the program wrote the picture and closed it
    if (n < 0 && errno != EAGAIN) break;
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      data.clear();  // it ended without reaching the shot
      break;
    }
    ::usleep(10000);
    waited_ms += 10;
  }
  ::close(fd);
  return data;
}

}  // namespace testsupport
