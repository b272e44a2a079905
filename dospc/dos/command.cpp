// The command processor: one command line at a time.
//
//   line      := ["@"] command-word tail, with "> file", ">> file" and "< file" anywhere
//   internal  := CD/CHDIR, COPY, DEL/ERASE, DIR, ECHO, IF, MEM, REM, and "X:" for a drive
//   otherwise := a program (.COM, .EXE) or batch file (.BAT), see program.cpp
//
// The command word ends at a blank, "/", ";", "," or "=", so "dir/o/b" is DIR with two
// switches; "CD.." , "CD\" and "ECHO." work as on DOS. A redirection's file is opened
// before the command runs; when it cannot be, nothing runs. Batch files take %0-%9 and %%.
#include "dos/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dospc/machine.h"

namespace dospc::dosfs {

namespace {

class FileOutput : public Output {
 public:
  explicit FileOutput(int fd) : fd_(fd) {}
  ~FileOutput() override { ::close(fd_); }
  void write(std::string_view text) override {
    while (!text.empty() && !failed_) {
      ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;  // a full disk: the rest of the output is lost, as on DOS
        break;
      }
      text.remove_prefix(size_t(n));
    }
  }

 private:
  int fd_;
  bool failed_ = false;
};

struct Redirects {
  bool has_out = false, append = false, has_in = false;
  std::string out, in;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Takes the redirections out of `line`; false on a redirection without a file name.
bool take_redirects(std::string_view line, std::string& rest, Redirects& r) {
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c != '>' && c != '<') {
      rest += c;
      ++i;
      continue;
    }
    bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !is_blank(line[i]) && line[i] != '<' && line[i] != '>' &&
           line[i] != '|')
      ++i;
    std::string name(line.substr(start, i - start));
    if (name.empty()) return false;
    if (c == '<') {
      r.has_in = true;
      r.in = name;
    } else {
      r.has_out = true;
      r.append = append;
      r.out = name;
    }
    // "a>x b" leaves "a b"; "echo hi>x" leaves "echo hi".
    if (!rest.empty() && !is_blank(rest.back()) && i < line.size() && !is_blank(line[i]))
      rest += ' ';
  }
  return true;
}

bool word_end(char c) { return is_blank(c) || c == '/' || c == ';' || c == ',' || c == '='; }

}  // namespace

void LineEndFilter::write(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && !last_cr_) {
      out_.write(text.substr(start, i - start));
      out_.write("\r\n");
      start = i + 1;
    }
    last_cr_ = text[i] == '\r';
  }
  out_.write(text.substr(start));
}

std::vector<std::string> split_words(std::string_view tail) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && is_blank(tail[i])) ++i;
    size_t start = i;
    while (i < tail.size() && !is_blank(tail[i])) ++i;
    if (i > start) words.emplace_back(tail.substr(start, i - start));
  }
  return words;
}

CommandProcessor::CommandProcessor(Machine& m, Dos& dos, Dos::Impl& state)
    : m_(m), dos_(dos), state_(state) {}

int CommandProcessor::run_line(const std::string& line) {
  ScreenOutput screen(state_);
  Context ctx{&screen, -1, 0};
  run(line, ctx);
  return errorlevel_;
}

std::string CommandProcessor::prompt() const {
  return state_.drives.dos_cwd(state_.drives.current_drive()) + ">";
}

void CommandProcessor::run(std::string_view line, const Context& outer) {
  // Only the first line of what was given counts, as on a DOS command line.
  line = line.substr(0, line.find_first_of("\r\n"));
  line = trim(line);
  if (!line.empty() && line[0] == '@') line = trim(line.substr(1));
  if (line.empty()) return;

  std::string rest;
  Redirects r;
  if (!take_redirects(line, rest, r)) {
    outer.out->line("Syntax error");
    return;
  }
  Context ctx = outer;

  int in_fd = -1;
  if (r.has_in) {
    std::string host;
    if (uint16_t err = state_.open_host(r.in, OpenAccess::Read, in_fd, host)) {
      outer.out->line(err == dos_error::kAccessDenied ? "Access denied" : "File not found");
      return;
    }
    ctx.in_fd = in_fd;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() {
      if (fd >= 0) ::close(fd);
    }
  } in_closer{in_fd};

  std::unique_ptr<Output> redirected;
  if (r.has_out) {
    if (iequal(r.out, "NUL")) {
      redirected = std::make_unique<NulOutput>();
    } else {
      Resolved target;
      int fd = -1;
      if (state_.drives.resolve(r.out, target) == Status::Ok && !target.leaf.empty() &&
          target.leaf[0] != '.' && !target.is_dir && !has_wildcards(target.leaf)) {
        struct stat st;
        bool read_only = target.exists && ::stat(target.host().c_str(), &st) == 0 &&
                         (st.st_mode & 0222) == 0;
        uint16_t err = dos_error::kOk;
        if (!read_only)
          fd = open_regular(target.host(), O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC),
                            state_.drives.real_root(target.drive), err);
      }
      if (fd < 0) {
        outer.out->line("File creation error");
        return;
      }
      redirected = std::make_unique<FileOutput>(fd);
    }
    ctx.out = redirected.get();
  }
  m_.spend(Dos::kCallUs);

  std::string_view cmd = rest;
  while (!cmd.empty() && is_blank(cmd.front())) cmd.remove_prefix(1);
  size_t end = 0;
  while (end < cmd.size() && !word_end(cmd[end])) ++end;
  std::string word(cmd.substr(0, end));
  std::string_view tail = cmd.substr(end);
  std::string uw = upper(word);
  // "CD..", "CD\DIR", "ECHO." : the internal command followed by its argument.
  for (const char* name : {"CHDIR", "CD", "ECHO"}) {
    std::string_view n(name);
    if (uw.size() > n.size() && uw.compare(0, n.size(), n) == 0 &&
        (uw[n.size()] == '.' || uw[n.size()] == '\\')) {
      tail = cmd.substr(n.size());
      word = std::string(n);
      break;
    }
  }
  dispatch(word, tail, ctx);
}

void CommandProcessor::dispatch(const std::string& word, std::string_view tail, const Context& ctx) {
  std::string w = upper(word);
  if (w.size() == 2 && w[1] == ':' && w[0] >= 'A' && w[0] <= 'Z') {
    if (dos_.SelectDrive(uint8_t(w[0] - 'A')) != dos_error::kOk)
      ctx.out->line("Invalid drive specification");
    return;
  }
  if (w == "CD" || w == "CHDIR") return cmd_cd(tail, ctx);
  if (w == "COPY") return cmd_copy(tail, ctx);
  if (w == "DEL" || w == "ERASE") return cmd_del(tail, ctx);
  if (w == "DIR") return cmd_dir(tail, ctx);
  if (w == "ECHO") return cmd_echo(tail, ctx);
  if (w == "IF") return cmd_if(tail, ctx);
  if (w == "MEM") return cmd_mem(tail, ctx);
  if (w == "REM") return;
  run_program(word, tail, ctx);
}

void CommandProcessor::run_batch(const std::string& host, char drive,
                                 const std::vector<std::string>& args, const Context& ctx) {
  if (ctx.depth >= kMaxBatchDepth) {
    ctx.out->line("Batch files nested too deeply");
    return;
  }
  uint16_t err = dos_error::kOk;
  int fd = open_regular(host, O_RDONLY, state_.drives.real_root(drive), err);
  if (fd < 0) {
    ctx.out->line("Batch file missing");
    return;
  }
  constexpr size_t kMaxBatchBytes = 1 << 20;
  std::string text;
  char buf[4096];
  ssize_t n;
  while (text.size() < kMaxBatchBytes && (n = ::read(fd, buf, sizeof buf)) > 0)
    text.append(buf, size_t(n));
  ::close(fd);

  Context inner = ctx;
  inner.depth = ctx.depth + 1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find_first_of("\r\n", pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view raw(text.data() + pos, eol - pos);
    pos = eol;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    if (raw.find('\x1A') != std::string_view::npos) {  // end of a DOS text file
      raw = raw.substr(0, raw.find('\x1A'));
      pos = text.size();
    }
    std::string line;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '%' && i + 1 < raw.size()) {
        char c = raw[i + 1];
        if (c == '%') {
          line += '%';
          ++i;
          continue;
        }
        if (c >= '0' && c <= '9') {
          size_t k = size_t(c - '0');
          if (k < args.size()) line += args[k];
          ++i;
          continue;
        }
      }
      line += raw[i];
    }
    std::string_view t = trim(line);
    if (t.empty() || t[0] == ':') continue;  // labels: no GOTO here
    if (echo_ && t[0] != '@') inner.out->line(prompt() + std::string(t));
    run(t, inner);
  }
  if (ctx.depth == 0) echo_ = true;  // the program's own commands are not echoed anyway
}

}  // namespace dospc::dosfs
