// DOS file services: path resolution, the data-directory fallback, handles, safe
// replacement of created files, searches.
#include <sys/mount.h>

#include <cstring>

#include "dos_fixture.h"

namespace {

using namespace dostest;
using dospc::OpenAccess;
using dospc::SeekFrom;
namespace err = dospc::dos_error;

// Exercises the DOS file calls against real host directories, then checks both sides: the DOS
// error code or data that comes back, and the bytes, names and modes left on the host. Files are
// seeded with write_host, the calls go through dos(), and read_host and host_names look past the
// emulation, so a leftover temporary file fails a test. A created file takes its place when Close
// succeeds; Abandon, a failed Close or the machine's destruction keeps the old one. The last tests
// repeat this on a mounted tmpfs, where the kernel itself refuses the write.
class DosFiles : public DosFixture {};

TEST_F(DosFiles, PathTable) {
  write_host(c / "ship.pm2", "cwd ship");
  write_host(c / "Sub" / "Data.TXT", "sub data");
  write_host(c / "Sub" / "Inner" / "deep.txt", "deep");
  write_host(data / "PMII_1.DAT", "template");
  // The same name exists in C: and in the data directory with different text, so the content read
  // back tells which of the two was opened.
  write_host(data / "ship.pm2", "data ship");
  // Lies beside the root of C: on the host, one level up, so a ".." that climbed past the drive's
  // root would find it.
  write_host(base / "outside.txt", "outside");
  write_host(base / "d" / "thing.txt", "on d");
  // Has to come before the first dos() call, since the fixture builds the machine from settings at
  // that moment.
  settings.drives['D'] = (base / "d").string();

  // An error of 0 means the file opens and holds content; the failing rows carry nullptr because
  // content is compared after a successful Open.
  struct Case {
    const char* path;
    OpenAccess access;
    uint16_t error;
    const char* content;
  } cases[] = {
      {"SHIP.PM2", OpenAccess::Read, 0, "cwd ship"},           // case-insensitive; cwd wins over data
      {"ship.pm2", OpenAccess::Read, 0, "cwd ship"},
      {"sub\\data.txt", OpenAccess::Read, 0, "sub data"},
      {"SUB/DATA.TXT", OpenAccess::Read, 0, "sub data"},
      {"c:\\Sub\\Data.txt", OpenAccess::Read, 0, "sub data"},
      {"C:sub\\inner\\DEEP.TXT", OpenAccess::Read, 0, "deep"},
      {"\\sub\\..\\ship.pm2", OpenAccess::Read, 0, "cwd ship"},
      {"sub\\.\\inner\\..\\data.txt", OpenAccess::Read, 0, "sub data"},
      {"sub\\\\data.txt", OpenAccess::Read, 0, "sub data"},
      {"..\\ship.pm2", OpenAccess::Read, 0, "cwd ship"},        // ".." stops at the root
      {"..\\..\\..\\outside.txt", OpenAccess::Read, err::kFileNotFound, nullptr},
      {"sub\\inner\\..\\..\\..\\ship.pm2", OpenAccess::Read, 0, "cwd ship"},
      {"D:thing.txt", OpenAccess::Read, 0, "on d"},
      {"d:\\THING.TXT", OpenAccess::Read, 0, "on d"},
      {"E:\\thing.txt", OpenAccess::Read, err::kPathNotFound, nullptr},  // unmapped drive
      {"nodir\\x.txt", OpenAccess::Read, err::kPathNotFound, nullptr},
      {"ship.pm2\\x", OpenAccess::Read, err::kPathNotFound, nullptr},  // a file as directory
      {"missing.txt", OpenAccess::Read, err::kFileNotFound, nullptr},
      {"pmii_1.dat", OpenAccess::Read, 0, "template"},           // from the data directory
      {"sub\\PMII_1.DAT", OpenAccess::Read, err::kFileNotFound, nullptr},  // only bare names
      {"\\PMII_1.DAT", OpenAccess::Read, err::kFileNotFound, nullptr},
      {"PMII_1.DAT", OpenAccess::ReadWrite, err::kFileNotFound, nullptr},  // never for writing
      {"PMII_1.DAT", OpenAccess::Write, err::kFileNotFound, nullptr},
      {"sub", OpenAccess::Read, err::kAccessDenied, nullptr},   // a directory
      {"", OpenAccess::Read, err::kAccessDenied, nullptr},      // the current directory
      {"a*.txt", OpenAccess::Read, err::kPathNotFound, nullptr},  // no wildcards
      {"a|b.txt", OpenAccess::Read, err::kPathNotFound, nullptr},
  };
  // One row traced: in sub\inner\..\..\..\ship.pm2 the first two ".." lead back to the root, the
  // third stays there, and ship.pm2 is then found in C:.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    uint16_t h = 0;
    uint16_t e = dos().Open(k.path, k.access, h);
    EXPECT_EQ(e, k.error);
    if (e == 0) {
      char buf[64] = {};
      uint16_t n = 0;
      EXPECT_EQ(dos().Read(h, buf, sizeof buf, n), 0);
      EXPECT_EQ(std::string(buf, n), k.content);
      EXPECT_EQ(dos().Close(h), 0);
    }
  }
  // The current directory takes part: from C:\SUB the same names resolve below it.
  ASSERT_EQ(dos().ChangeDirectory("sub"), 0);
  EXPECT_EQ(read_dos("DATA.TXT"), "sub data");
  EXPECT_EQ(read_dos("..\\SHIP.PM2"), "cwd ship");
  EXPECT_EQ(read_dos("pmii_1.dat"), "template");  // a bare name from any directory
  std::string cwd;
  EXPECT_EQ(dos().GetCurrentDirectory(0, cwd), 0);
  // The answer is in upper case without drive or leading backslash, although the host folder is
  // spelled "Sub"; HostPath below gives the host spelling.
  EXPECT_EQ(cwd, "SUB");
  EXPECT_EQ(dos().HostPath(""), (c / "Sub").string());  // empty path: current directory
  // From SUB the first ".." reaches the root and the second has no effect, yet the call succeeds.
  EXPECT_EQ(dos().ChangeDirectory("..\\.."), 0);
  EXPECT_EQ(dos().HostPath(""), c.string());
  EXPECT_EQ(dos().ChangeDirectory("nowhere"), err::kPathNotFound);
}

TEST_F(DosFiles, CreateReplacesOnlyAtClose) {
  // 0640 differs from the 0644 that write_host gives by default, so the mode check after Close
  // shows that the replacement took over the old file's permissions.
  write_host(c / "Ship.pm2", "old content", 0640);
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("SHIP.PM2", h), 0);
  uint16_t n = 0;
  ASSERT_EQ(dos().Write(h, "new", 3, n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(read_host(c / "Ship.pm2"), "old content");  // not yet in place
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(read_host(c / "Ship.pm2"), "new");  // the host spelling is kept
  struct stat st;
  ASSERT_EQ(::stat((c / "Ship.pm2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A single name proves two things: no temporary file remains, and no second file spelled
  // SHIP.PM2 was made beside the old one.
  EXPECT_EQ(host_names(c), std::vector<std::string>{"Ship.pm2"});

  // A new file appears under the name given.
  ASSERT_EQ(dos().Create("New.Txt", h), 0);
  ASSERT_EQ(dos().Write(h, "x", 1, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(read_host(c / "New.Txt"), "x");

  // Abandoned: the old file stays and nothing is left beside it.
  ASSERT_EQ(dos().Create("ship.pm2", h), 0);
  ASSERT_EQ(dos().Write(h, "half", 4, n), 0);
  ASSERT_EQ(dos().Abandon(h), 0);
  EXPECT_EQ(read_host(c / "Ship.pm2"), "new");
  EXPECT_EQ(host_names(c), (std::vector<std::string>{"New.Txt", "Ship.pm2"}));

  EXPECT_EQ(dos().Create("nodir\\a.txt", h), err::kPathNotFound);
  fs::create_directories(c / "adir");
  EXPECT_EQ(dos().Create("ADIR", h), err::kAccessDenied);
}

TEST_F(DosFiles, UnclosedCreatedFileIsDroppedWhenTheProgramEnds) {
  write_host(c / "keep.txt", "old");
  uint16_t h = 0, n = 0;
  {
    dospc::Settings s;
    s.drive_c = c.string();
    // A machine of its own rather than the fixture's, so that the end of this block destroys it
    // while the handle is still open.
    dospc::Machine local(s);
    ASSERT_EQ(local.dos.Create("keep.txt", h), 0);
    ASSERT_EQ(local.dos.Write(h, "partial", 7, n), 0);
  }
  EXPECT_EQ(read_host(c / "keep.txt"), "old");
  EXPECT_EQ(host_names(c), std::vector<std::string>{"keep.txt"});
}

TEST_F(DosFiles, ReadWriteSeekAndTruncate) {
  write_host(c / "f.bin", "0123456789");
  uint16_t h = 0, n = 0;
  uint32_t pos = 0;
  ASSERT_EQ(dos().Open("F.BIN", OpenAccess::ReadWrite, h), 0);
  ASSERT_EQ(dos().Seek(h, SeekFrom::Start, 4, pos), 0);
  EXPECT_EQ(pos, 4u);
  // The file is now 0123ab6789 and the position 6. One step back gives 5, and the three bytes read
  // from there are "b67", which leaves the position at 8.
  ASSERT_EQ(dos().Write(h, "ab", 2, n), 0);
  ASSERT_EQ(dos().Seek(h, SeekFrom::Current, -1, pos), 0);
  EXPECT_EQ(pos, 5u);
  char buf[16];
  ASSERT_EQ(dos().Read(h, buf, 3, n), 0);
  EXPECT_EQ(std::string(buf, n), "b67");
  ASSERT_EQ(dos().Seek(h, SeekFrom::End, -2, pos), 0);
  EXPECT_EQ(pos, 8u);
  ASSERT_EQ(dos().Read(h, buf, sizeof buf, n), 0);
  EXPECT_EQ(n, 2);  // short read at the end
  // The end of the file is reported as success with a count of 0, not as an error, so a reading
  // loop has to test n as well.
  ASSERT_EQ(dos().Read(h, buf, sizeof buf, n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(dos().Seek(h, SeekFrom::Start, -1, pos), err::kInvalidFunction);
  // A write of 0 bytes ends the file here.
  ASSERT_EQ(dos().Seek(h, SeekFrom::Start, 3, pos), 0);
  // The cut falls at the handle's position, so the Seek to 3 must come first; "012" remains.
  ASSERT_EQ(dos().Write(h, "", 0, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(read_host(c / "f.bin"), "012");

  // The same on a created file: a longer old file is cut.
  write_host(c / "snap.bmp", std::string(100, 'x'));
  ASSERT_EQ(dos().Create("snap.bmp", h), 0);
  ASSERT_EQ(dos().Write(h, "abcdef", 6, n), 0);
  ASSERT_EQ(dos().Seek(h, SeekFrom::Start, 4, pos), 0);
  // Six bytes were written and the cut at 4 drops "ef". None of the 100 old bytes show, because
  // the created file does not start from the old content.
  ASSERT_EQ(dos().Write(h, "", 0, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(read_host(c / "snap.bmp"), "abcd");

  // Access modes and handles.
  ASSERT_EQ(dos().Open("f.bin", OpenAccess::Read, h), 0);
  EXPECT_EQ(dos().Write(h, "z", 1, n), err::kAccessDenied);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(dos().Close(h), err::kInvalidHandle);
  EXPECT_EQ(dos().Read(h, buf, 1, n), err::kInvalidHandle);
  ASSERT_EQ(dos().Open("f.bin", OpenAccess::Write, h), 0);
  EXPECT_EQ(dos().Read(h, buf, 1, n), err::kAccessDenied);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(dos().Read(99, buf, 1, n), err::kInvalidHandle);
}

TEST_F(DosFiles, TooManyOpenFiles) {
  write_host(c / "f.txt", "x");
  std::vector<uint16_t> handles;
  uint16_t h = 0;
  // DOS reserves handles 0 to 4 for the standard devices, so the first file gets 5 and the numbers
  // rise by one until the table is full.
  for (int i = 5; i < dospc::Dos::kHandles; ++i) {
    ASSERT_EQ(dos().Open("f.txt", OpenAccess::Read, h), 0);
    EXPECT_EQ(h, i);
    handles.push_back(h);
  }
  EXPECT_EQ(dos().Open("f.txt", OpenAccess::Read, h), err::kTooManyOpenFiles);
  EXPECT_EQ(dos().Create("g.txt", h), err::kTooManyOpenFiles);
  // handles[3] is number 8, taken from the middle, so the next Open must search for the gap rather
  // than count on from the last handle.
  ASSERT_EQ(dos().Close(handles[3]), 0);
  ASSERT_EQ(dos().Open("f.txt", OpenAccess::Read, h), 0);
  EXPECT_EQ(h, handles[3]);  // the lowest free handle
}

TEST_F(DosFiles, ReadOnlyFilesAndDelete) {
  write_host(c / "ro.txt", "keep", 0444);
  write_host(c / "gone.txt", "x");
  write_host(data / "DATA.TXT", "shipped");
  uint16_t h = 0;
  EXPECT_EQ(dos().Create("RO.TXT", h), err::kAccessDenied);
  EXPECT_EQ(dos().Open("ro.txt", OpenAccess::Write, h), err::kAccessDenied);
  // On the host, deleting or renaming over a file depends on the directory's permissions, not on
  // the file's mode, so the refusal has to come from the DOS service checking the file itself.
  EXPECT_EQ(dos().Delete("ro.txt"), err::kAccessDenied);
  EXPECT_EQ(read_host(c / "ro.txt"), "keep");
  EXPECT_EQ(read_dos("ro.txt"), "keep");
  EXPECT_EQ(dos().Delete("GONE.TXT"), 0);
  EXPECT_FALSE(fs::exists(c / "gone.txt"));
  EXPECT_EQ(dos().Delete("gone.txt"), err::kFileNotFound);
  EXPECT_EQ(dos().Delete("data.txt"), err::kFileNotFound);  // the data directory is never touched
  EXPECT_TRUE(fs::exists(data / "DATA.TXT"));
}

TEST_F(DosFiles, FindFirstNext) {
  for (const char* n : {"b.pm2", "A.PM2", "c.Pm2", "readme", "x.txt", "long name.pm2", ".hidden.pm2"})
    write_host(c / n, "12345");
  fs::create_directories(c / "sub.pm2");
  // Collects names until a call returns an error of whatever kind, so a missing directory would
  // look like an empty result; the codes are therefore checked separately below.
  auto find = [&](const std::string& pattern, uint8_t attr = 0) {
    std::vector<std::string> names;
    dospc::FindData f;
    for (uint16_t e = dos().FindFirst(pattern, attr, f); e == 0; e = dos().FindNext(f))
      names.push_back(f.name);
    return names;
  };
  using V = std::vector<std::string>;
  // Names come back sorted and in upper case, a long name is not shortened, and the dot file and
  // the directory are left out.
  EXPECT_EQ(find("*.PM2"), (V{"A.PM2", "B.PM2", "C.PM2", "LONG NAME.PM2"}));
  EXPECT_EQ(find("*.pm2", dospc::dos_attr::kDirectory),
            (V{"A.PM2", "B.PM2", "C.PM2", "LONG NAME.PM2", "SUB.PM2"}));
  EXPECT_EQ(find("*"), (V{"README"}));  // no extension
  EXPECT_EQ(find("?.*"), (V{"A.PM2", "B.PM2", "C.PM2", "X.TXT"}));
  // README has two letters after READ, so the other two question marks match nothing, and ".*"
  // accepts a name without an extension.
  EXPECT_EQ(find("READ????.*"), (V{"README"}));
  EXPECT_EQ(find("x.txt"), (V{"X.TXT"}));
  EXPECT_EQ(find("nothing.*"), V{});
  dospc::FindData f;
  EXPECT_EQ(dos().FindFirst("nothing", 0, f), err::kNoMoreFiles);
  EXPECT_EQ(dos().FindFirst("nodir\\*.*", 0, f), err::kPathNotFound);
  ASSERT_EQ(dos().FindFirst("a.pm2", 0, f), 0);
  EXPECT_EQ(f.size, 5u);
  EXPECT_EQ(f.attributes & dospc::dos_attr::kDirectory, 0);
}

TEST_F(DosFiles, InjectedFaultsKeepTheOldFile) {
  const std::string old = "old content, byte for byte";
  write_host(c / "save.cur", old);
  uint16_t h = 0, n = 0;

  // A write that fails as on a full disk is a short write.
  ASSERT_EQ(dos().Create("save.cur", h), 0);
  dospc::Dos::FaultPlan plan;
  // Writes are counted from the moment a plan is set: the first succeeds and the second fails.
  // With no errno chosen, the caller sees success with n at 0.
  plan.fail_write = 2;
  dos().set_fault_plan(plan);
  ASSERT_EQ(dos().Write(h, "first", 5, n), 0);
  EXPECT_EQ(n, 5);
  ASSERT_EQ(dos().Write(h, "second", 6, n), 0);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(dos().Abandon(h), 0);
  EXPECT_EQ(read_host(c / "save.cur"), old);
  EXPECT_EQ(host_names(c), std::vector<std::string>{"save.cur"});

  // Another write error.
  plan = {};
  plan.fail_write = 1;
  plan.write_errno = EIO;
  dos().set_fault_plan(plan);
  ASSERT_EQ(dos().Create("save.cur", h), 0);
  EXPECT_EQ(dos().Write(h, "x", 1, n), err::kWriteFault);
  ASSERT_EQ(dos().Abandon(h), 0);

  // The sync and the rename at Close.
  for (int which = 0; which < 2; ++which) {
    // Resets the plan so that each round has a single fault: the sync fails in round 0, the rename
    // in round 1.
    plan = {};
    (which == 0 ? plan.sync_errno : plan.rename_errno) = which == 0 ? ENOSPC : EACCES;
    dos().set_fault_plan(plan);
    ASSERT_EQ(dos().Create("save.cur", h), 0);
    ASSERT_EQ(dos().Write(h, "new", 3, n), 0);
    EXPECT_EQ(dos().Close(h), which == 0 ? err::kDiskFull : err::kAccessDenied);
    EXPECT_EQ(read_host(c / "save.cur"), old);
    EXPECT_EQ(host_names(c), std::vector<std::string>{"save.cur"});
  }
  // With the faults cleared the same file can be replaced, so the failed attempts left nothing
  // that blocks a later Create.
  dos().set_fault_plan({});
  ASSERT_EQ(dos().Create("save.cur", h), 0);
  ASSERT_EQ(dos().Write(h, "new", 3, n), 0);
  ASSERT_EQ(dos().Close(h), 0);
  EXPECT_EQ(read_host(c / "save.cur"), "new");
}

// A small tmpfs gives a real full disk and a real read-only drive (needs root).
class DosTmpfs : public DosFixture {
 protected:
  // The base SetUp runs first because it creates the directory the tmpfs is mounted over.
  void SetUp() override {
    DosFixture::SetUp();
    if (::mount("tmpfs", c.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    // Unmounting comes before the base TearDown, which could not remove a directory that is still
    // a mount point. MNT_DETACH lets it succeed even if the machine, destroyed later, still has a
    // file open there.
    if (mounted_) ::umount2(c.c_str(), MNT_DETACH);
    DosFixture::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(DosTmpfs, FullDiskKeepsTheOldFile) {
  std::string old(2000, 'o');
  write_host(c / "big.pm2", old);
  uint16_t h = 0, n = 0;
  ASSERT_EQ(dos().Create("BIG.PM2", h), 0);
  // Four chunks make up the whole 64 KB and the old file already takes some of it, so the fourth
  // write at the latest must fall short; the limit of 16 just bounds the loop.
  std::string chunk(16384, 'n');
  bool short_write = false;
  for (int i = 0; i < 16 && !short_write; ++i) {
    ASSERT_EQ(dos().Write(h, chunk.data(), uint16_t(chunk.size()), n), 0);
    short_write = n < chunk.size();
  }
  EXPECT_TRUE(short_write);
  ASSERT_EQ(dos().Abandon(h), 0);
  EXPECT_EQ(read_host(c / "big.pm2"), old);
  EXPECT_EQ(host_names(c), std::vector<std::string>{"big.pm2"});
}

TEST_F(DosTmpfs, ReadOnlyDriveRefusesReplacing) {
  write_host(c / "pal.pal", "palette");
  // The file has to be written before this remount. Create must then fail at once instead of at
  // Close, while reading goes on working.
  ASSERT_EQ(::mount(nullptr, c.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  uint16_t h = 0;
  EXPECT_EQ(dos().Create("pal.pal", h), err::kAccessDenied);
  EXPECT_EQ(dos().Delete("pal.pal"), err::kAccessDenied);
  EXPECT_EQ(read_host(c / "pal.pal"), "palette");
  EXPECT_EQ(read_dos("PAL.PAL"), "palette");
}

}  // namespace
