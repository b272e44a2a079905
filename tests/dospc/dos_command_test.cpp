// The command processor: the commands the programs give, redirection, programs and
// batch files found as DOS finds them, and command text that must never reach a shell.
#include <signal.h>

#include <chrono>

#include "dos_fixture.h"

namespace {

using namespace dostest;

class DosCommand : public DosFixture {
 protected:
  // A host program for the command processor to find: prints each argument on a line,
  // copies its standard input when asked, and exits with status 3.
  void make_tool(const fs::path& p) {
    write_host(p,
               "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
               "if [ \"$1\" = cat ]; then cat; fi\n"
               "echo ran >> \"$(dirname \"$0\")/ran.log\"\n"
               "echo to-stderr >&2\n"
               "exit 3\n",
               0755);
  }
  int runs(const fs::path& dir) {
    std::string log = read_host(dir / "ran.log");
    return int(std::count(log.begin(), log.end(), '\n'));
  }
};

TEST_F(DosCommand, DirSortedBareIntoFile) {
  for (const char* n : {"b.pm2", "A.PM2", "c.Pm2", "Zed.txt", "ship.spr", "long sprite.pm2"})
    write_host(c / n, "x");
  fs::create_directories(c / "sub");
  dos().Exec("dir/o/b >dir.pmd");
  // The listing file exists before DIR runs, as on DOS, so it is listed too.
  EXPECT_EQ(read_host(c / "dir.pmd"),
            "SUB\r\nA.PM2\r\nB.PM2\r\nC.PM2\r\nDIR.PMD\r\nLONG SPRITE.PM2\r\nSHIP.SPR\r\nZED.TXT\r\n");
  dos().Exec("DIR *.pm2 /B /ON > list.txt");
  EXPECT_EQ(read_host(c / "list.txt"), "A.PM2\r\nB.PM2\r\nC.PM2\r\nLONG SPRITE.PM2\r\n");
  dos().Exec("dir *.pm2 /o-n/b > list.txt");
  EXPECT_EQ(read_host(c / "list.txt"), "LONG SPRITE.PM2\r\nC.PM2\r\nB.PM2\r\nA.PM2\r\n");
  dos().Exec("dir /b /oen > list.txt");  // by extension, then name; no grouping
  EXPECT_EQ(read_host(c / "list.txt"),
            "SUB\r\nA.PM2\r\nB.PM2\r\nC.PM2\r\nLONG SPRITE.PM2\r\nDIR.PMD\r\nSHIP.SPR\r\n"
            "LIST.TXT\r\nZED.TXT\r\n");
  dos().Exec("dir /b /o-n sub >empty.txt");
  EXPECT_EQ(read_host(c / "empty.txt"), "File not found\r\n");
  dos().Exec("dir /x");
  EXPECT_NE(screen().find("Invalid switch - /X"), std::string::npos);
  // The full listing names the directory and counts the files.
  dos().Exec("dir > full.txt");
  std::string full = read_host(c / "full.txt");
  EXPECT_NE(full.find(" Directory of C:\\\r\n"), std::string::npos);
  EXPECT_NE(full.find("SHIP     SPR          1 "), std::string::npos);
  EXPECT_NE(full.find("SUB          <DIR>"), std::string::npos);
}

TEST_F(DosCommand, CopyReplacesTheTarget) {
  write_host(data / "PMII_1.DAT", "SUB LoadSprite\r\n");
  write_host(c / "code.bas", "an older, longer CODE.BAS\r\n");
  dos().Exec("COPY PMII_1.DAT CODE.BAS");  // the template comes from the data directory
  EXPECT_EQ(read_host(c / "code.bas"), "SUB LoadSprite\r\n");
  EXPECT_NE(screen().find("        1 file(s) copied"), std::string::npos);
  EXPECT_EQ(host_names(c), std::vector<std::string>{"code.bas"});

  write_host(c / "PMII_1.DAT", "local template");  // the current directory wins
  dos().Exec("copy pmii_1.dat code.bas");
  EXPECT_EQ(read_host(c / "code.bas"), "local template");

  dos().Exec("copy missing.dat code.bas");
  EXPECT_NE(screen().find("File not found - missing.dat"), std::string::npos);
  EXPECT_EQ(read_host(c / "code.bas"), "local template");

  fs::create_directories(c / "dest");
  dos().Exec("copy code.bas DEST");
  EXPECT_EQ(read_host(c / "dest" / "code.bas"), "local template");
  dos().Exec("copy code.bas code.bas");
  EXPECT_NE(screen().find("File cannot be copied onto itself"), std::string::npos);

  write_host(c / "ro.bas", "read-only", 0444);
  dos().Exec("copy code.bas ro.bas");
  EXPECT_NE(screen().find("Access denied"), std::string::npos);
  EXPECT_EQ(read_host(c / "ro.bas"), "read-only");
}

TEST_F(DosCommand, IfExistDel) {
  write_host(c / "Tarvik45.LIB", "old library");
  dos().Exec("IF EXIST tarvik45.lib del tarvik45.lib");
  EXPECT_FALSE(fs::exists(c / "Tarvik45.LIB"));
  dos().Exec("IF EXIST tarvik45.lib del tarvik45.lib");  // nothing there: nothing happens
  EXPECT_EQ(screen().find("File not found"), std::string::npos);
  dos().Exec("del QBresp.tmp");
  EXPECT_NE(screen().find("File not found"), std::string::npos);

  write_host(c / "a.tmp", "1");
  write_host(c / "b.tmp", "2");
  write_host(c / "keep.txt", "3");
  dos().Exec("IF NOT EXIST keep.txt del keep.txt");
  EXPECT_TRUE(fs::exists(c / "keep.txt"));
  dos().Exec("erase *.TMP");
  EXPECT_EQ(host_names(c), std::vector<std::string>{"keep.txt"});
  dos().Exec("IF EXIST keep.txt");
  EXPECT_NE(screen().find("Syntax error"), std::string::npos);
}

TEST_F(DosCommand, EchoAndRedirectionBothWays) {
  dos().Exec("ECHO hello  world > out.txt");
  EXPECT_EQ(read_host(c / "out.txt"), "hello  world \r\n");
  dos().Exec("echo second>>OUT.TXT");
  EXPECT_EQ(read_host(c / "out.txt"), "hello  world \r\nsecond\r\n");
  dos().Exec("echo.>out.txt");
  EXPECT_EQ(read_host(c / "out.txt"), "\r\n");

  make_tool(c / "tool.com");
  write_host(c / "in.txt", "line one\nline two\n");
  dos().Exec("tool cat <in.txt >out.txt");
  EXPECT_EQ(read_host(c / "out.txt"), "cat\r\nline one\r\nline two\r\n");
  EXPECT_NE(screen().find("to-stderr"), std::string::npos);  // standard error stays on screen

  dos().Exec("tool cat < nothing.txt > out2.txt");
  EXPECT_NE(screen().find("File not found"), std::string::npos);
  EXPECT_FALSE(fs::exists(c / "out2.txt"));
  EXPECT_EQ(runs(c), 1);

  // A redirection that cannot be opened runs nothing.
  fs::create_directories(c / "adir");
  dos().Exec("tool x > adir");
  EXPECT_NE(screen().find("File creation error"), std::string::npos);
  EXPECT_EQ(runs(c), 1);
  dos().Exec("tool x >");
  EXPECT_NE(screen().find("Syntax error"), std::string::npos);
  EXPECT_EQ(runs(c), 1);
}

TEST_F(DosCommand, ProgramsFoundAsDosFindsThem) {
  fs::create_directories(c / "QB45");
  make_tool(c / "QB45" / "Link.Exe");
  write_host(c / "QBresp.tmp", "x");
  // With its path and without extension, as the builder runs the linker.
  EXPECT_EQ(dos().Exec("qb45\\link @QBresp.tmp; > build.log"), 3);
  EXPECT_EQ(read_host(c / "build.log"), "@QBresp.tmp;\r\n");
  EXPECT_EQ(runs(c / "QB45"), 1);
  EXPECT_EQ(dos().Exec("C:\\QB45\\LINK.EXE  a   b >build.log"), 3);
  EXPECT_EQ(read_host(c / "build.log"), "a\r\nb\r\n");
  EXPECT_EQ(runs(c / "QB45"), 2);

  // Not in the current directory, and no search path: not found.
  dos().Exec("link a");
  EXPECT_NE(screen().find("Bad command or file name"), std::string::npos);
  EXPECT_EQ(runs(c / "QB45"), 2);

  // .COM before .EXE before .BAT.
  write_host(c / "pick.bat", "echo batch\r\n");
  dos().Exec("pick > which.txt");
  EXPECT_EQ(read_host(c / "which.txt"), "C:\\>echo batch\r\nbatch\r\n");
  make_tool(c / "PICK.EXE");
  dos().Exec("pick com-or-exe > which.txt");
  EXPECT_EQ(read_host(c / "which.txt"), "com-or-exe\r\n");
  // A given extension that is not a program's.
  write_host(c / "notes.txt", "x", 0755);
  dos().Exec("notes.txt");
  EXPECT_NE(screen().find("Bad command or file name"), std::string::npos);

  // The program runs in the current DOS directory.
  write_host(c / "QB45" / "pwd.com", "#!/bin/sh\npwd\n", 0755);
  dos().Exec("cd qb45");
  dos().Exec("pwd > where.txt");
  EXPECT_EQ(read_host(c / "QB45" / "where.txt"), (c / "QB45").string() + "\r\n");
}

TEST_F(DosCommand, ShellCharactersReachNoShell) {
  make_tool(c / "tool.exe");
  const fs::path pwned = c / "pwned";
  for (const char* line : {
           "tool.exe;touch pwned",
           "tool $(touch pwned) `touch pwned` && touch pwned | touch pwned",
           "x;touch pwned",
           "$(touch pwned)",
           "`touch pwned`",
           "IF EXIST a;touch;pwned del x",
           "COPY tool.exe $(touch pwned)",
       }) {
    SCOPED_TRACE(line);
    dos().Exec(line);
    EXPECT_FALSE(fs::exists(pwned));
  }
  // The characters reach the program as its arguments.
  dos().Exec("tool $(touch&pwned) `x` a|b > args.txt");
  EXPECT_EQ(read_host(c / "args.txt"), "$(touch&pwned)\r\n`x`\r\na|b\r\n");
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(DosCommand, ProgramEndingMeanwhileStopsTheChild) {
  // The script closes the "window" while a slow tool runs: the program ends, and the
  // tool with it.
  write_host(c / "slow.com", "#!/bin/sh\necho $$ > pid.txt\nexec sleep 30\n", 0755);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exec_until_window_closes("slow"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  pid_t pid = std::stoi(read_host(c / "pid.txt"));
  EXPECT_EQ(::kill(pid, 0), -1);  // gone, and reaped
}

TEST_F(DosCommand, BatchFiles) {
  make_tool(c / "tool.com");
  write_host(c / "build.bat",
             "@echo off\r\n"
             "rem a comment\r\n"
             ":label\r\n"
             "echo first %1 and %2, 100%%\r\n"
             "tool %1\r\n"
             "if errorlevel 3 echo level three\r\n"
             "if %1==yes echo said yes\r\n");
  EXPECT_EQ(dos().Exec("BUILD yes two > log.txt"), 3);
  EXPECT_EQ(read_host(c / "log.txt"),
            "first yes and two, 100%\r\nyes\r\nlevel three\r\nsaid yes\r\n");
  write_host(c / "loop.bat", "loop\r\n");
  dos().Exec("loop > loop.txt");  // calls itself: stopped, not a hang
  EXPECT_NE(read_host(c / "loop.txt").find("Batch files nested too deeply"), std::string::npos);
}

TEST_F(DosCommand, CdAndDrives) {
  fs::create_directories(c / "Sprites" / "old");
  fs::create_directories(base / "d" / "x");
  settings.drives['D'] = (base / "d").string();
  dos().Exec("cd sprites\\OLD");
  dos().Exec("cd > ..\\cwd.txt");
  EXPECT_EQ(read_host(c / "Sprites" / "cwd.txt"), "C:\\SPRITES\\OLD\r\n");
  dos().Exec("cd..");
  dos().Exec("cd ..\\..\\..");  // stays at the root
  dos().Exec("cd > cwd.txt");
  EXPECT_EQ(read_host(c / "cwd.txt"), "C:\\\r\n");
  dos().Exec("cd nowhere");
  EXPECT_NE(screen().find("Invalid directory"), std::string::npos);
  dos().Exec("D:");
  dos().Exec("cd x");
  dos().Exec("echo on d>f.txt");
  EXPECT_EQ(read_host(base / "d" / "x" / "f.txt"), "on d\r\n");
  dos().Exec("Q:");
  EXPECT_NE(screen().find("Invalid drive specification"), std::string::npos);
}

TEST_F(DosCommand, MemReportsTheMachine) {
  settings.ems_kb = 2048;
  settings.xms_kb = 1024;
  dos().Exec("MEM > mem.txt");
  std::string mem = read_host(c / "mem.txt");
  EXPECT_NE(mem.find("    655360 bytes total conventional memory\r\n"), std::string::npos);
  EXPECT_NE(mem.find("   2097152 bytes total EMS memory\r\n"), std::string::npos);
  EXPECT_NE(mem.find("   2097152 bytes free EMS memory\r\n"), std::string::npos);
  EXPECT_NE(mem.find("   1048576 bytes available XMS memory\r\n"), std::string::npos);
  dos().Exec("mem");  // on the screen
  EXPECT_NE(screen().find("655360 bytes total conventional memory"), std::string::npos);
}

TEST_F(DosCommand, MemWithoutManagers) {
  settings.ems_kb = 0;
  settings.xms_kb = 0;
  dos().Exec("mem > mem.txt");
  std::string mem = read_host(c / "mem.txt");
  EXPECT_NE(mem.find("conventional"), std::string::npos);
  EXPECT_EQ(mem.find("EMS"), std::string::npos);
  EXPECT_EQ(mem.find("XMS"), std::string::npos);
}

}  // namespace
