// Real DOS programs through the command processor: which files go to DOSBox, the
// settings that choose and bound it, and runs through real DOSBox (skipped, saying so,
// when it is not installed).
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

#include "dos_fixture.h"
#include "support/dos_programs.h"

namespace {

using namespace dostest;
using testsupport::install_dos_programs;
using testsupport::lib_output;
using testsupport::link_output;

// Temporary files of the runs go to a folder of the test's own, so that one left
// behind shows.
class DosPrograms : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    tmp = base / "tmp";
    fs::create_directories(tmp);
    if (const char* t = std::getenv("TMPDIR")) old_tmpdir_ = t;
    ::setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    DosFixture::TearDown();
  }
  // No child process of the test is left, running or unreaped.
  static bool no_children() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

  fs::path tmp;

 private:
  std::string old_tmpdir_;
};

TEST_F(DosPrograms, DosExecutablesAreToldFromHostPrograms) {
  settings.dos_runner = "";  // DOSPC_DOS_RUNNER=off: a DOS program only gets its message
  install_dos_programs(c);
  write_host(c / "HEADER.EXE", std::string("MZ\x90\0\3\0\0\0", 8), 0644);
  write_host(c / "OLD.EXE", std::string("ZM\x90\0\3\0\0\0", 8), 0644);
  write_host(c / "SCRIPT.COM", "#!/bin/sh\necho from the host\n", 0755);
  write_host(c / "EMPTY.COM", "", 0755);
  fs::copy_file("/bin/echo", c / "ECHO2.COM");
  ASSERT_EQ(::mkfifo((c / "FIFO.COM").c_str(), 0755), 0);
  struct Case {
    const char* command;
    std::string shown;
  };
  for (const Case& k : std::vector<Case>{
           {"header", "Cannot run HEADER.EXE: DOS programs need DOSBox"},
           {"old.exe x", "Cannot run OLD.EXE: DOS programs need DOSBox"},
           {"lib @x.rsp", "Cannot run LIB.EXE: DOS programs need DOSBox"},  // a .COM image
           {"waitkey", "Cannot run WAITKEY.COM: DOS programs need DOSBox"},
           {"script", "from the host"},
           {"echo2 an ELF image", "an ELF image"},
           {"empty", "Cannot execute EMPTY.COM"},
           {"fifo.com", "Cannot execute FIFO.COM"},
       }) {
    SCOPED_TRACE(k.command);
    dos().Exec(std::string(k.command) + " > shown.txt");
    EXPECT_EQ(read_host(c / "shown.txt"), k.shown + "\r\n");
  }
  // The message fits one line of the screen.
  dos().Exec("link @QBresp.tmp;");
  EXPECT_NE(screen().find("Cannot run LINK.EXE: DOS programs need DOSBox\n"), std::string::npos)
      << screen();
}

TEST_F(DosPrograms, WithoutDosboxInstalledTheProgramIsNamed) {
  install_dos_programs(c / "QB45");
  const fs::path empty_path = base / "nothing-here";
  fs::create_directories(empty_path);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty_path.c_str(), 1);  // the default runner "dosbox" is not found
  dos().Exec("qb45\\link @QBresp.tmp; > build.log");
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(read_host(c / "build.log"), "Cannot run LINK.EXE: DOS programs need DOSBox\r\n");
  // The caller goes on as after any failed command; nothing of the run is left.
  dos().Exec("echo next>>build.log");
  EXPECT_EQ(read_host(c / "build.log"),
            "Cannot run LINK.EXE: DOS programs need DOSBox\r\nnext\r\n");
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(DosPrograms, PathsDosboxCannotShowAreRefused) {
  // DOSBox would show these folders under made-up short names, so the run is refused
  // before DOSBox starts (this runner would fail if it were started).
  settings.dos_runner = "/bin/false";
  install_dos_programs(c / "CompilerTools");
  install_dos_programs(c / "QB45");
  fs::copy_file(c / "QB45" / "LINK.EXE", c / "QB45" / "LONGLINKER.EXE");
  fs::create_directories(c / "MyProjects");
  struct Case {
    const char* command;
    const char* shown;
  };
  for (const Case& k : std::vector<Case>{
           {"\\compilertools\\link",
            "DOSBox could not run LINK.EXE: C:\\COMPILERTOOLS\\LINK.EXE is not an 8.3 name"},
           {"qb45\\longlinker",
            "DOSBox could not run LONGLINKER.EXE: C:\\QB45\\LONGLINKER.EXE is not an 8.3 name"},
           {"cd myprojects", ""},
           {"\\qb45\\link", "DOSBox could not run LINK.EXE: C:\\MYPROJECTS is not an 8.3 name"},
       }) {
    SCOPED_TRACE(k.command);
    dos().Exec(std::string(k.command) + " > \\shown.txt");
    EXPECT_EQ(read_host(c / "shown.txt"), *k.shown ? k.shown + std::string("\r\n") : "");
  }
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST(DosProgramSettings, RunnerAndTimeLimit) {
  struct Case {
    const char* variable;
    const char* value;
    bool refused;
  };
  for (const Case& k : std::vector<Case>{
           {"DOSPC_DOS_RUNNER", "off", false},
           {"DOSPC_DOS_RUNNER", "dosbox", false},
           {"DOSPC_DOS_RUNNER", "/bin/true", false},
           {"DOSPC_DOS_RUNNER", "/no/such/dosbox", true},
           {"DOSPC_DOS_RUNNER", "/etc/passwd", true},  // not executable
           {"DOSPC_DOS_RUNNER", "/bin", true},
           {"DOSPC_DOS_RUNNER", "dosbox-x", true},
           {"DOSPC_DOS_TIMEOUT", "2.5", false},
           {"DOSPC_DOS_TIMEOUT", "0", true},
           {"DOSPC_DOS_TIMEOUT", "-1", true},
           {"DOSPC_DOS_TIMEOUT", "10s", true},
           {"DOSPC_DOS_TIMEOUT", "abc", true},
           {"DOSPC_DOS_TIMEOUT", "1e7", true},
       }) {
    SCOPED_TRACE(std::string(k.variable) + "=" + k.value);
    ::setenv(k.variable, k.value, 1);
    try {
      dospc::Settings s = dospc::Settings::from_environment();
      EXPECT_FALSE(k.refused);
      if (std::string(k.variable) == "DOSPC_DOS_TIMEOUT") EXPECT_EQ(s.dos_timeout_s, 2.5);
      else if (std::string(k.value) == "off") EXPECT_EQ(s.dos_runner, "");
      else EXPECT_EQ(s.dos_runner, k.value);
    } catch (const dospc::SettingsError& e) {
      EXPECT_TRUE(k.refused) << e.message;
      EXPECT_NE(e.message.find(k.variable), std::string::npos) << e.message;
    }
    ::unsetenv(k.variable);
  }
  dospc::Settings s = dospc::Settings::from_environment();
  EXPECT_EQ(s.dos_runner, "dosbox");
  EXPECT_EQ(s.dos_timeout_s, 120);
}

TEST_F(DosPrograms, OutputToTheScreenAndIntoRedirections) {
  SKIP_WITHOUT_DOSBOX();
  install_dos_programs(c / "QB45");
  const std::string response = "a.obj+\r\nb.obj\r\ntarvik45.lib;\r\n";
  write_host(c / "QBresp.tmp", response);

  // As the builder runs them: the linker's report into build.log, then appended to.
  EXPECT_EQ(dos().Exec("qb45\\link @QBresp.tmp; > build.log"), 0);
  EXPECT_EQ(read_host(c / "build.log"), link_output(" @QBresp.tmp;", response));
  EXPECT_EQ(dos().Exec("C:\\QB45\\LIB.EXE @qbresp.tmp >>build.log"), 0);
  EXPECT_EQ(read_host(c / "build.log"),
            link_output(" @QBresp.tmp;", response) + lib_output(" @qbresp.tmp", response));

  // On the screen; the tail goes over as typed, DOS's batch characters included.
  dos().Exec("qb45\\lib /c45  %1 a%%b \"q\" @QBresp.tmp");
  EXPECT_NE(screen().find("Librarian stand-in, command tail:  /c45  %1 a%%b \"q\" @QBresp.tmp\n"
                          "a.obj+\nb.obj\ntarvik45.lib;\n"),
            std::string::npos)
      << screen();

  // The program's exit code is ERRORLEVEL.
  EXPECT_EQ(dos().Exec("qb45\\link @missing.rsp > err.log"), 1);
  EXPECT_EQ(read_host(c / "err.log"),
            link_output(" @missing.rsp") + "Cannot open response file\r\n");

  // Nothing of the runs is left behind.
  EXPECT_EQ(host_names(c),
            (std::vector<std::string>{"QB45", "QBresp.tmp", "build.log", "err.log"}));
  EXPECT_EQ(host_names(c / "QB45"),
            (std::vector<std::string>{"LIB.EXE", "LINK.EXE", "WAITKEY.COM"}));
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(DosPrograms, SameDrivesDirectoriesAndInput) {
  SKIP_WITHOUT_DOSBOX();
  install_dos_programs(c / "QB45");
  settings.drives['D'] = (base / "d").string();
  write_host(base / "d" / "Work" / "Lib.Rsp", "on drive d\r\n");
  write_host(base / "d" / "Work" / "answer.txt", "yes\r\n");
  dos().Exec("cd qb45");
  dos().Exec("d:");
  dos().Exec("cd work");
  // C:'s current directory holds the program, D:'s the response file and the output.
  EXPECT_EQ(dos().Exec("c:lib @lib.rsp > out.txt"), 0);
  EXPECT_EQ(read_host(base / "d" / "Work" / "out.txt"), lib_output(" @lib.rsp", "on drive d\r\n"));
  // Standard input from a "<" file.
  EXPECT_EQ(dos().Exec("c:waitkey < answer.txt > out.txt"), 0);
  EXPECT_EQ(read_host(base / "d" / "Work" / "out.txt"), "Press any key\r\nKey: y\r\n");
  EXPECT_EQ(host_names(base / "d" / "Work"),
            (std::vector<std::string>{"Lib.Rsp", "answer.txt", "out.txt"}));
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(DosPrograms, TimeLimitStopsAProgramWaitingForAKey) {
  SKIP_WITHOUT_DOSBOX();
  install_dos_programs(c);
  settings.dos_timeout_s = 2;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dos().Exec("waitkey"), 255);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::seconds(2));
  EXPECT_LT(took, std::chrono::seconds(30));
  // What it wrote before it was stopped is on the screen, then the line saying so.
  EXPECT_NE(screen().find("Press any key\nWAITKEY.COM was stopped after 2 s (DOSPC_DOS_TIMEOUT)\n"),
            std::string::npos)
      << screen();
  EXPECT_TRUE(no_children());
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_EQ(host_names(c), (std::vector<std::string>{"LIB.EXE", "LINK.EXE", "WAITKEY.COM"}));
}

TEST_F(DosPrograms, ProgramEndingMeanwhileStopsDosbox) {
  SKIP_WITHOUT_DOSBOX();
  // The script closes the "window" while the DOS program waits for a key: the program
  // ends, DOSBox with it, and the run's private folder goes.
  install_dos_programs(c);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exec_until_window_closes("waitkey > out.txt"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(no_children());
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(DosPrograms, HeadlessWallClockLimitStopsDosbox) {
  SKIP_WITHOUT_DOSBOX();
  install_dos_programs(c);
  settings.timeout_s = 1;  // DOSPC_TIMEOUT
  write_host(base / "idle.txt", "wait 60s\n");
  std::string error;
  auto fe = dospc::make_headless_frontend(m(), (base / "idle.txt").string(), error);
  ASSERT_TRUE(fe) << error;
  m().set_frontend(fe.get());
  auto start = std::chrono::steady_clock::now();
  int status = -1;
  try {
    dos().Exec("waitkey");
  } catch (const dospc::ProgramExit& e) {
    status = e.status;
  }
  m().set_frontend(nullptr);
  EXPECT_EQ(status, 4);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(no_children());
  EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
