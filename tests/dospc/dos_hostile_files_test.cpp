// Hostile things on a drive: FIFOs and sockets in place of files, symbolic links that
// lead out of the drive's folder. Every DOS path that opens a host file is tried.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstring>

#include "dos_fixture.h"
#include "machine/watchdog.h"

namespace {

using namespace dostest;
using dospc::OpenAccess;
namespace err = dospc::dos_error;

// A FIFO that nobody writes blocks a plain open() for ever: each test of them runs
// under a watchdog of its own, which ends the test binary (status 4) instead of a hang.
constexpr double kFifoLimitS = 10;

class DosHostileFiles : public DosFixture {
 protected:
  void mkfifo_at(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0) << p; }
  void socket_at(const fs::path& p) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, p.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
    ::close(fd);
  }
};

TEST_F(DosHostileFiles, FifosSocketsAndDevicesAreRefusedAtOnceByEveryOpen) {
  dospc::Watchdog limit(kFifoLimitS);
  mkfifo_at(c / "FIFO.GIF");
  socket_at(c / "SOCK.DAT");
  mkfifo_at(data / "PMII_1.DAT");  // found through the data-directory fallback
  std::vector<std::string> names = {"FIFO.GIF", "fifo.gif", "SOCK.DAT", "PMII_1.DAT"};
  // A device that never ends (as /dev/zero), where the host lets us make one (root).
  if (::mknod((c / "ZERO.PCX").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0) names.push_back("ZERO.PCX");
  for (const std::string& name : names) {
    for (OpenAccess access : {OpenAccess::Read, OpenAccess::Write, OpenAccess::ReadWrite}) {
      uint16_t h = 0;
      uint16_t expected = name == "PMII_1.DAT" && access != OpenAccess::Read
                              ? err::kFileNotFound  // the data directory is only read
                              : err::kAccessDenied;
      EXPECT_EQ(dos().Open(name, access, h), expected) << name << " access " << int(access);
    }
    uint16_t h = 0;
    if (name != "PMII_1.DAT") EXPECT_EQ(dos().Create(name, h), err::kAccessDenied) << name;
  }
  // A search lists none of them.
  dospc::FindData f;
  EXPECT_EQ(dos().FindFirst("*.*", 0, f), err::kNoMoreFiles);
  // Nothing was written beside them, and they are still what they were.
  std::vector<std::string> left = {"FIFO.GIF", "SOCK.DAT"};
  if (names.size() > 4) left.push_back("ZERO.PCX");
  EXPECT_EQ(host_names(c), left);
  EXPECT_TRUE(fs::is_fifo(c / "FIFO.GIF"));
}

TEST_F(DosHostileFiles, CommandsAndRedirectionsOnAFifoAnswerAtOnce) {
  dospc::Watchdog limit(kFifoLimitS);
  mkfifo_at(c / "FIFO.GIF");
  mkfifo_at(c / "RUN.BAT");
  write_host(c / "real.txt", "real\r\n");
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"COPY FIFO.GIF COPY.GIF", "Access denied - FIFO.GIF\n        0 file(s) copied\n"},
      {"COPY real.txt fifo.gif", "Access denied\n        0 file(s) copied\n"},
      {"ECHO in < FIFO.GIF", "Access denied\n"},
      {"ECHO out > FIFO.GIF", "File creation error\n"},
      {"ECHO more >> fifo.gif", "File creation error\n"},
      {"RUN", "Bad command or file name\n"},
      {"RUN.BAT", "Batch file missing\n"},
  };
  for (const Case& k : cases) {
    m().video_bios.SetMode(0x03);  // a clear screen for each command
    dos().Exec(k.line);
    EXPECT_EQ(screen(), k.says) << k.line;
  }
  EXPECT_EQ(host_names(c), (std::vector<std::string>{"FIFO.GIF", "RUN.BAT", "real.txt"}));
}

// Drive C: holds links to a folder and a file outside it, and links that stay inside
// (relative and absolute).
class DosLinks : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    outside = base / "outside";
    write_host(outside / "SECRET.GIF", "secret");
    write_host(c / "sub" / "pic.gif", "inside");
    fs::create_directory_symlink(outside, c / "LINK");
    fs::create_symlink(outside / "SECRET.GIF", c / "OUT.GIF");
    fs::create_symlink("../..", c / "sub" / "UP");  // ".." that the DOS path cannot see
    fs::create_directory_symlink("sub", c / "IN");
    fs::create_symlink(c / "sub" / "pic.gif", c / "ABS.GIF");
  }
  fs::path outside;
};

TEST_F(DosLinks, ALinkOutOfTheDriveIsMissingForReadingAndWriting) {
  uint16_t e = 0;
  EXPECT_EQ(read_dos("LINK\\SECRET.GIF", &e), "");
  EXPECT_EQ(e, err::kPathNotFound);
  EXPECT_EQ(read_dos("SUB\\UP\\OUTSIDE\\SECRET.GIF", &e), "");
  EXPECT_EQ(e, err::kPathNotFound);
  EXPECT_EQ(read_dos("OUT.GIF", &e), "");
  EXPECT_EQ(e, err::kFileNotFound);
  uint16_t h = 0;
  EXPECT_EQ(dos().Open("OUT.GIF", OpenAccess::ReadWrite, h), err::kFileNotFound);
  EXPECT_EQ(dos().Create("LINK\\X.BMP", h), err::kPathNotFound);
  EXPECT_EQ(dos().Delete("LINK\\SECRET.GIF"), err::kPathNotFound);
  EXPECT_EQ(dos().ChangeDirectory("LINK"), err::kPathNotFound);
  dospc::FindData f;
  EXPECT_EQ(dos().FindFirst("LINK\\*.*", 0, f), err::kPathNotFound);

  // The command processor's ways in.
  dos().Exec("COPY LINK\\SECRET.GIF C:\\");
  dos().Exec("ECHO x > OUT.GIF");
  dos().Exec("ECHO x >> LINK\\SECRET.GIF");
  dos().Exec("COPY SUB\\PIC.GIF LINK");
  EXPECT_EQ(read_host(outside / "SECRET.GIF"), "secret");
  EXPECT_EQ(host_names(outside), std::vector<std::string>{"SECRET.GIF"});

  // Replacing the link replaces the link itself; the file it led to is untouched.
  ASSERT_EQ(dos().Create("OUT.GIF", h), 0);
  uint16_t n = 0;
  ASSERT_EQ(dos().Write(h, "new", 3, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_FALSE(fs::is_symlink(c / "OUT.GIF"));
  EXPECT_EQ(read_host(c / "OUT.GIF"), "new");
  EXPECT_EQ(read_host(outside / "SECRET.GIF"), "secret");
}

TEST_F(DosLinks, LinksThatStayInsideAreFollowed) {
  EXPECT_EQ(read_dos("IN\\PIC.GIF"), "inside");
  EXPECT_EQ(read_dos("ABS.GIF"), "inside");
  ASSERT_EQ(dos().ChangeDirectory("IN"), 0);
  EXPECT_EQ(read_dos("pic.gif"), "inside");
  ASSERT_EQ(dos().ChangeDirectory("\\"), 0);

  // Listed as what they lead to; the links out are not listed.
  std::vector<std::string> names;
  dospc::FindData f;
  for (uint16_t e = dos().FindFirst("*.*", dospc::dos_attr::kDirectory, f); e == 0; e = dos().FindNext(f))
    names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ABS.GIF", "IN", "SUB"}));

  // Writing through a directory link inside writes inside; replacing a file link
  // replaces the link, not the file it names.
  dos().Exec("COPY ABS.GIF IN\\COPY.GIF");
  EXPECT_EQ(read_host(c / "sub" / "COPY.GIF"), "inside");
  uint16_t h = 0, n = 0;
  ASSERT_EQ(dos().Create("ABS.GIF", h), 0);
  ASSERT_EQ(dos().Write(h, "mine", 4, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_FALSE(fs::is_symlink(c / "ABS.GIF"));
  EXPECT_EQ(read_host(c / "ABS.GIF"), "mine");
  EXPECT_EQ(read_host(c / "sub" / "pic.gif"), "inside");
}

}  // namespace
