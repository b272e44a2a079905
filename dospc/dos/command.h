// The command processor: parses a command line, sets up its redirections and runs an
// internal command, a batch file or a host program. Private to dospc/dos.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_impl.h"

namespace dospc {
class Machine;
}

namespace dospc::dosfs {

// Where a command's output goes: the screen or a redirected file.
class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string_view text) = 0;
  void line(std::string_view text) {
    write(text);
    write("\r\n");
  }
};

// The screen, through the console device.
class ScreenOutput : public Output {
 public:
  explicit ScreenOutput(Dos::Impl& s) : s_(s) {}
  void write(std::string_view text) override { s_.console_write(text); }

 private:
  Dos::Impl& s_;
};

// Output that goes nowhere (NUL, and what DOSBox itself prints).
class NulOutput : public Output {
 public:
  void write(std::string_view) override {}
};

// Text written by host programs, which end lines with LF alone: turns each lone LF into
// CR LF on its way to an Output, as DOS programs write them.
class LineEndFilter : public Output {
 public:
  explicit LineEndFilter(Output& out) : out_(out) {}
  void write(std::string_view text) override;

 private:
  Output& out_;
  bool last_cr_ = false;
};

class CommandProcessor {
 public:
  static constexpr int kMaxBatchDepth = 16;

  CommandProcessor(Machine& m, Dos& dos, Dos::Impl& state);
  // Runs one command line on the screen; returns ERRORLEVEL.
  int run_line(const std::string& line);

 private:
  struct Context {
    Output* out;
    int in_fd;  // -1: console input
    int depth;  // batch nesting
  };

  void run(std::string_view line, const Context& ctx);
  void dispatch(const std::string& word, std::string_view tail, const Context& ctx);

  // Internal commands (builtins.cpp). `tail` is the text after the command word.
  void cmd_cd(std::string_view tail, const Context& ctx);
  void cmd_copy(std::string_view tail, const Context& ctx);
  void cmd_del(std::string_view tail, const Context& ctx);
  void cmd_dir(std::string_view tail, const Context& ctx);
  void cmd_echo(std::string_view tail, const Context& ctx);
  void cmd_if(std::string_view tail, const Context& ctx);
  void cmd_mem(std::string_view tail, const Context& ctx);

  // Programs (program.cpp): looks `name` up as DOS does and runs what it finds.
  void run_program(const std::string& name, std::string_view tail, const Context& ctx);
  void run_host(const std::string& host, const std::vector<std::string>& args, const Context& ctx);
  // A real DOS program (dosbox.cpp): `dos_path` is its full DOS name ("C:\QB45\LINK.EXE").
  void run_dos(const std::string& host, const std::string& dos_path, std::string_view tail,
               const Context& ctx);

  // A child process, started with posix_spawn and an argument vector (never a shell).
  struct ChildSpec {
    std::string path;               // looked up on PATH when it holds no "/"
    std::vector<std::string> argv;  // argv[0] included
    std::vector<std::string> env;   // NAME=VALUE entries that replace the inherited ones
    std::string cwd;                // host directory it starts in
    int in_fd = -1;                 // standard input; -1: /dev/null
    double timeout_s = 0;           // wall-clock limit (then SIGTERM, SIGKILL); 0: none
  };
  struct ChildEnd {
    int spawn_error = 0;  // errno when it could not be started
    bool timed_out = false;  // stopped at the limit
    int status = 0;          // waitpid status otherwise
  };
  // Runs the child to its end while the machine keeps running (so Ctrl-Break, the window
  // closing and the headless wall-clock limit end the program, and the child with it):
  // its standard output goes to `out`, its standard error to `err`; `each_round` is
  // called as it runs and once after it has ended.
  ChildEnd run_child(const ChildSpec& launch, Output& out, Output& err,
                     const std::function<void()>& each_round = {});
  // The host directory of the current DOS directory.
  std::string host_cwd() const;
  // `host` is a file of `drive`, found by run_program.
  void run_batch(const std::string& host, char drive, const std::vector<std::string>& args,
                 const Context& ctx);

  std::string prompt() const;

  Machine& m_;
  Dos& dos_;
  Dos::Impl& state_;
  int errorlevel_ = 0;
  bool echo_ = true;
};

// True for a file that DOS would load as a program but the host cannot start: one with
// an "MZ" or "ZM" header, or any other bytes, which DOS loads as a .COM image whatever its
// extension. An ELF image, a "#!" script, an empty or unreadable file are left to the host.
bool is_dos_executable(const std::string& host_path);

// Words of a command tail, split at blanks and tabs.
std::vector<std::string> split_words(std::string_view tail);

}  // namespace dospc::dosfs
