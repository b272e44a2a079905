// Programs named by a command: looked up as DOS does and started directly.
//
// The name is taken in the directory it gives, else in the current directory; without
// an extension NAME.COM, NAME.EXE and NAME.BAT are tried in that order, case-insensitively.
// A .BAT file is run line by line by this command processor; a real DOS program (see
// is_dos_executable) runs in DOSBox (dosbox.cpp). A host program is started with
// posix_spawn and an argument vector (the command tail split at blanks), in the host
// directory of the DOS current directory, so no host shell ever sees the text.
// Its standard output goes to the screen or the redirection, its standard error to the
// screen; lone LFs become CR LF on the way, as DOS programs end their lines. Standard
// input is the redirection, else nothing: keys typed meanwhile stay in the BIOS buffer
// for the program, as they would on DOS. Machine time runs with the wall clock while
// the program runs, so the front end keeps pumping; when the program ends meanwhile
// (Ctrl-Break, the window closed, the wall-clock limit), the child is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "dos/command.h"
#include "dospc/machine.h"

extern char** environ;

namespace dospc::dosfs {

namespace {

// Kills and reaps a child that is still running when the wait is left by an exception
// (the program ended meanwhile).
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

bool ext_is(std::string_view name, std::string_view ext) {
  return name.size() > ext.size() && iequal(name.substr(name.size() - ext.size()), ext);
}

}  // namespace

void CommandProcessor::run_program(const std::string& name, std::string_view tail, const Context& ctx) {
  Resolved r;
  if (name.empty() || has_wildcards(name) ||
      state_.drives.resolve(name, r) != Status::Ok || r.leaf.empty() || r.leaf[0] == '.') {
    ctx.out->line("Bad command or file name");
    return;
  }
  std::string host;
  bool has_ext = r.leaf.find('.') != std::string::npos;
  if (has_ext) {
    if (r.exists && !r.is_dir &&
        (ext_is(r.leaf, ".COM") || ext_is(r.leaf, ".EXE") || ext_is(r.leaf, ".BAT")))
      host = r.host();
  } else {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) {
      std::string found = find_name(r.host_dir, r.leaf + ext);
      if (!found.empty()) {
        std::string p = r.host_dir + "/" + found;
        struct stat st;
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            leads_inside(p, state_.drives.real_root(r.drive))) {
          host = p;
          break;
        }
      }
    }
  }
  if (host.empty()) {
    ctx.out->line("Bad command or file name");
    return;
  }
  std::vector<std::string> args = split_words(tail);
  if (ext_is(host, ".BAT")) {
    std::vector<std::string> batch_args{name};
    batch_args.insert(batch_args.end(), args.begin(), args.end());
    run_batch(host, r.drive, batch_args, ctx);
    return;
  }
  if (is_dos_executable(host)) {
    std::string dos_path = std::string(1, r.drive) + ":\\";
    for (const auto& d : r.dirs) dos_path += upper(d) + "\\";
    run_dos(host, dos_path + upper(host.substr(host.rfind('/') + 1)), tail, ctx);
    return;
  }
  run_host(host, args, ctx);
}

void CommandProcessor::run_host(const std::string& host, const std::vector<std::string>& args,
                                const Context& ctx) {
  ChildSpec launch;
  launch.path = host;
  launch.argv.push_back(host);
  launch.argv.insert(launch.argv.end(), args.begin(), args.end());
  launch.cwd = host_cwd();
  launch.in_fd = ctx.in_fd;
  ScreenOutput screen(state_);
  LineEndFilter out_filter(*ctx.out);
  LineEndFilter err_filter(screen);
  ChildEnd end = run_child(launch, out_filter, err_filter);
  if (end.spawn_error != 0) {
    std::string name = upper(host.substr(host.rfind('/') + 1));
    int err = end.spawn_error;
    ctx.out->line(err == ENOEXEC || err == EACCES ? "Cannot execute " + name
                  : err == ENOMEM                 ? std::string("Not enough memory")
                                                  : "Cannot run " + name);
    return;
  }
  if (WIFEXITED(end.status)) errorlevel_ = WEXITSTATUS(end.status);
  else if (WIFSIGNALED(end.status)) errorlevel_ = (128 + WTERMSIG(end.status)) & 0xFF;
}

std::string CommandProcessor::host_cwd() const {
  std::string cwd = state_.drives.root(state_.drives.current_drive());
  for (const auto& d : state_.drives.cwd(state_.drives.current_drive())) cwd += "/" + d;
  return cwd;
}

CommandProcessor::ChildEnd CommandProcessor::run_child(const ChildSpec& launch, Output& out,
                                                       Output& err,
                                                       const std::function<void()>& each_round) {
  ChildEnd end;
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    end.spawn_error = ENOMEM;
    return end;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    end.spawn_error = ENOMEM;
    return end;
  }
  Fd out_r{out_pipe[0]}, out_w{out_pipe[1]}, err_r{err_pipe[0]}, err_w{err_pipe[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (launch.in_fd >= 0) posix_spawn_file_actions_adddup2(&actions, launch.in_fd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_w.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_w.fd, 2);
  posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());

  std::vector<char*> argv;
  for (const auto& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The inherited environment, less the names `launch.env` gives anew.
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    std::string_view kv(*e);
    bool replaced = false;
    for (const auto& o : launch.env)
      replaced |= kv.substr(0, kv.find('=') + 1) == std::string_view(o).substr(0, o.find('=') + 1);
    if (!replaced) envp.push_back(*e);
  }
  for (const auto& o : launch.env) envp.push_back(const_cast<char*>(o.c_str()));
  envp.push_back(nullptr);

  Child child;
  bool search = launch.path.find('/') == std::string::npos;
  int error = (search ? posix_spawnp : posix_spawn)(&child.pid, launch.path.c_str(), &actions,
                                                     nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    child.pid = -1;
    end.spawn_error = error;
    return end;
  }
  out_w.reset();
  err_w.reset();

  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  auto last = started;
  bool exited = false;
  char buf[4096];
  for (;;) {
    pollfd fds[2];
    int n = 0;
    if (out_r.fd >= 0) fds[n++] = {out_r.fd, POLLIN, 0};
    if (err_r.fd >= 0) fds[n++] = {err_r.fd, POLLIN, 0};
    // With both pipes closed this only sleeps while the child runs on.
    int ready = ::poll(fds, nfds_t(n), exited ? 0 : 20);
    if (ready < 0 && errno != EINTR) break;
    bool got_data = false;
    for (int i = 0; i < n && ready > 0; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t k = ::read(fds[i].fd, buf, sizeof buf);
      bool is_out = fds[i].fd == out_r.fd;
      if (k > 0) {
        got_data = true;
        (is_out ? out : err).write(std::string_view(buf, size_t(k)));
      } else if (k == 0 || (errno != EINTR && errno != EAGAIN)) {
        (is_out ? out_r : err_r).reset();
      }
    }
    if (each_round) each_round();
    // Machine time follows the wall clock while the program runs.
    auto now = clock::now();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
    if (us > 0) {
      last = now;
      m_.spend(micros(us));
    }
    // A poll that is not idle: Ctrl-Break and the headless wall-clock limit still end
    // the program (and so the child) while it waits here.
    m_.note_activity();
    m_.poll(Poll::Other);
    m_.check_wall_clock();
    if (!exited && ::waitpid(child.pid, &end.status, WNOHANG) == child.pid) exited = true;
    // Once it has ended, what it left in the pipes is read; a descendant that keeps
    // them open does not hold the command processor.
    if (exited && !got_data) break;
    if (!exited && launch.timeout_s > 0 &&
        std::chrono::duration<double>(now - started).count() >= launch.timeout_s) {
      end.timed_out = true;
      break;  // the child is killed and reaped below
    }
  }
  if (end.timed_out) {
    // Asked to end first, so that it can close its files (what DOSBox buffered for a
    // redirection is written then); killed when it does not within a second.
    ::kill(child.pid, SIGTERM);
    for (int i = 0; i < 100 && !exited; ++i) {
      if (::waitpid(child.pid, &end.status, WNOHANG) == child.pid) exited = true;
      else ::usleep(10'000);
    }
    if (!exited) return end;  // ~Child kills it
    child.pid = -1;
    if (each_round) each_round();
    return end;
  }
  if (!exited) ::waitpid(child.pid, &end.status, 0);
  child.pid = -1;
  if (each_round) each_round();
  return end;
}

}  // namespace dospc::dosfs
