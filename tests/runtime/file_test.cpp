// BASIC files over the DOS services: the sprite, pointer and palette file formats as
// the programs write and read them, run-time errors, and replacing files safely.
#include <sys/mount.h>

#include <cstring>

#include "dospc/dos_fixture.h"
#include "runtime/console.h"
#include "runtime/runtime.h"
#include "support/tmpfs.h"

namespace {

using namespace dostest;
using runtime::File;
using runtime::Mode;

// Checks BASIC-style file, console and shell calls against real host directories: `c` serves as
// drive C: and `data` as the directory that shipped files come from. Tests write through File and
// compare the host bytes, or plant host bytes and read them back through File. A run-time error
// leaves the runtime as a ProgramExit exception, which fatal() turns into the screen text, so a
// test can check the message and then go on. The save tests inject faults through the DOS object,
// and afterwards look at both the old content and the directory listing, where a leftover partial
// file would show.
class RuntimeFiles : public DosFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since m() and the directories used by the tests come from it.
    DosFixture::SetUp();
    m();  // the current machine
  }
  // Runs `f`, which must end the program with a run-time error; returns the screen.
  template <typename F>
  std::string fatal(F&& f) {
    // The exception unwinds `f`, so File objects local to it are already destroyed when the caller
    // looks at the disk. If nothing is thrown, the empty string returned below makes the caller's
    // search for a message fail as well.
    try {
      f();
    } catch (const dospc::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
      return screen();
    }
    ADD_FAILURE() << "the program did not end";
    return {};
  }
};

TEST_F(RuntimeFiles, SpriteFileAsWrittenAndRead) {
  {
    // The inner scope matters: leaving it closes the file, and only then can the host copy be
    // compared.
    File f("ship.pm2", Mode::Output);
    f.print_line("[HEADER]PMIIB Palette<>");
    f.print_line(runtime::printed_number(3));
    f.print_line(runtime::printed_number(2));
    // The cells are floats, so they take the single-precision path of number_text: 15 becomes "
    // 15", and a joined row reads " 0, 15, 15".
    float rows[2][3] = {{0, 15, 15}, {4, 0, 255}};
    for (auto& row : rows) {
      std::string line;
      for (int x = 0; x < 3; ++x) line += (x ? "," : "") + runtime::number_text(row[x]);
      f.print_line(line);
    }
  }
  // The size lines end in a blank because printed_number adds one; the cell lines come from
  // number_text and have none.
  EXPECT_EQ(read_host(c / "ship.pm2"),
            "[HEADER]PMIIB Palette<>\r\n 3 \r\n 2 \r\n 0, 15, 15\r\n 4, 0, 255\r\n");

  // The name is given in upper case although the host file is lower case, so this open also relies
  // on lookup ignoring case.
  File in("SHIP.PM2", Mode::Input);
  EXPECT_EQ(in.line_input(), "[HEADER]PMIIB Palette<>");
  EXPECT_EQ(in.input_number(), 3);
  EXPECT_EQ(in.input_number(), 2);
  std::vector<double> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(in.input_number());
  EXPECT_EQ(cells, (std::vector<double>{0, 15, 15, 4, 0, 255}));
  // End of file is reported right after the sixth number: the CR LF behind it does not count as
  // another item.
  EXPECT_TRUE(in.eof());
  in.close();

  // Separators in any mix; the line structure does not matter; an empty item is 0.
  write_host(c / "mixed.pm2", "[HEADER]PMII Palette<>\n 2 , 3\r\n1,2 3\r\n\r\n4,,5  ,\t6\x1Atrailing junk");
  // The header line ends in a bare LF here. In "4,,5" the two commas enclose an empty item, hence
  // the 0 between 4 and 5, while the blank line before the 4 adds nothing.
  File mixed("mixed.pm2", Mode::Input);
  EXPECT_EQ(mixed.line_input(), "[HEADER]PMII Palette<>");
  std::vector<double> got;
  while (!mixed.eof()) got.push_back(mixed.input_number());
  EXPECT_EQ(got, (std::vector<double>{2, 3, 1, 2, 3, 4, 0, 5, 6}));  // Ctrl-Z ends the text
  EXPECT_NE(fatal([&] { mixed.input_number(); }).find("Input past end of file: mixed.pm2"),
            std::string::npos);
}

TEST_F(RuntimeFiles, SpriteFileErrors) {
  write_host(c / "text.pm2", "[HEADER]PMIIB Palette<>\r\n 10 \r\n abc \r\n");
  File f("text.pm2", Mode::Input);
  f.line_input();
  EXPECT_EQ(f.input_number(), 10);
  // Reading a number from a file is stricter than runtime::val, which turns "abc" into 0; here the
  // same text ends the program.
  EXPECT_NE(fatal([&] { f.input_number(); }).find("Type mismatch: text.pm2"), std::string::npos);

  write_host(c / "huge.pm2", " 12345678901234567890 \r\n");
  File h("huge.pm2", Mode::Input);
  // Reading sets no integer range: the 20-digit value arrives as a double, and the Overflow comes
  // only when cint has to fit it into an integer.
  double v = h.input_number();
  EXPECT_DOUBLE_EQ(v, 12345678901234567890.0);
  EXPECT_NE(fatal([&] { runtime::cint(v); }).find("Overflow"), std::string::npos);
}

TEST_F(RuntimeFiles, CursorFileRoundTrip) {
  {
    File f("AC.CUR", Mode::Output);
    for (int v = 0; v < 256; ++v) f.print_line(runtime::printed_number(v));
  }
  std::string text = read_host(c / "AC.CUR");
  // Each of the first three lines is 5 bytes, blank, digit, blank, CR and LF, which makes 15 in
  // all; the last line, with three digits, takes 7.
  EXPECT_EQ(text.substr(0, 15), " 0 \r\n 1 \r\n 2 \r\n");
  EXPECT_NE(text.find("\r\n 45 \r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), " 255 \r\n");
  File in("ac.cur", Mode::Input);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(in.input_number(), v);
  in.close();

  // Numbers beyond 255 are read as they stand; 255 numbers are one too few.
  std::string short_file;
  // The eighth number is 300, and the file stops one short of the 256 a full cursor file holds, so
  // the 256th read must fail.
  for (int i = 0; i < 255; ++i) short_file += i == 7 ? " 300 \r\n" : " 1 \r\n";
  write_host(c / "SHORT.CUR", short_file);
  File s("short.cur", Mode::Input);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(s.input_number(), i == 7 ? 300 : 1);
  EXPECT_NE(fatal([&] { s.input_number(); }).find("Input past end of file"), std::string::npos);
}

TEST_F(RuntimeFiles, PaletteLinesReadBack) {
  // SavePal's lines: each value as "05" below 10, " 63" from 10 on, one blank between.
  write_host(data / "Default.pal", "00 00 00\r\n 63  63  63\r\n 63 05  63\r\n 63  32 05\r\n05 05 05\r\n");
  File f("DEFAULT.PAL", Mode::Input);  // from the data directory
  int expected[5][3] = {{0, 0, 0}, {63, 63, 63}, {63, 5, 63}, {63, 32, 5}, {5, 5, 5}};
  for (auto& e : expected) {
    std::string item = f.input_string();
    // Cuts a fixed column field out of the item. The check on `from` is needed because substr
    // throws when it starts beyond the end. input_string has already dropped the leading blank, so
    // " 63  32 05" arrives as "63  32 05" and the fields are "63 ", " 32" and "05". In "05 05 05"
    // the third field starts one character late and holds just "5", which still gives 5.
    auto field = [&](size_t from, size_t n) {
      return from < item.size() ? int(runtime::val(item.substr(from, n))) : 0;
    };
    EXPECT_EQ(field(0, 3), e[0]) << item;
    EXPECT_EQ(field(3, 3), e[1]) << item;
    EXPECT_EQ(field(7, 3), e[2]) << item;
  }
  EXPECT_TRUE(f.eof());

  // Quotes protect the comma inside them and are removed. An unquoted item loses its leading
  // blanks but keeps the trailing one, and the last item needs no line end.
  write_host(c / "items.txt", "  \"quoted, text\"  , plain text ,x\r\nlast");
  File g("items.txt", Mode::Input);
  EXPECT_EQ(g.input_string(), "quoted, text");
  EXPECT_EQ(g.input_string(), "plain text ");
  EXPECT_EQ(g.input_string(), "x");
  EXPECT_EQ(g.input_string(), "last");
  EXPECT_TRUE(g.eof());
}

TEST_F(RuntimeFiles, LinesAndListing) {
  write_host(c / "a.pm2", "x");
  write_host(c / "B.PM2", "x");
  write_host(c / "c.spr", "x");
  // The redirection target is created before the listing is made, so DIR.PMD lists itself. Names
  // come out sorted and in upper case, whatever their case on the host.
  runtime::shell("dir/o/b >dir.pmd");
  File f("dir.pmd", Mode::Input);
  std::vector<std::string> lines;
  while (!f.eof()) lines.push_back(f.line_input());
  EXPECT_EQ(lines, (std::vector<std::string>{"A.PM2", "B.PM2", "C.SPR", "DIR.PMD"}));
  EXPECT_NE(fatal([&] { f.line_input(); }).find("Input past end of file"), std::string::npos);

  // LF alone, CR alone and the pair CR LF each end one line. The second CR LF in a row therefore
  // gives an empty line, and the final line counts without any ending.
  write_host(c / "ends.txt", "unix\nmac\rdos\r\n\r\nlast");
  File e("ends.txt", Mode::Input);
  std::vector<std::string> got;
  while (!e.eof()) got.push_back(e.line_input());
  EXPECT_EQ(got, (std::vector<std::string>{"unix", "mac", "dos", "", "last"}));

  // A long line keeps its first 32767 characters; one with no end in sight (here 17 MB)
  // ends with a message instead of being read forever.
  write_host(c / "long.txt", std::string(40000, 'x') + "\r\nnext\r\n");
  File l1("long.txt", Mode::Input);
  // The other 7233 characters of the 40000 are skipped, not handed out as a further line, so the
  // next read returns "next".
  EXPECT_EQ(l1.line_input(), std::string(32767, 'x'));
  EXPECT_EQ(l1.line_input(), "next");
  write_host(c / "endless.txt", std::string(17u << 20, 'x'));
  File l2("endless.txt", Mode::Input);
  EXPECT_NE(fatal([&] { l2.line_input(); }).find("Line buffer overflow: endless.txt"), std::string::npos);
  // A new File is opened because the failed read above has used up l2; input_string must stop at
  // the same limit as line_input.
  File l3("endless.txt", Mode::Input);
  EXPECT_NE(fatal([&] { l3.input_string(); }).find("Line buffer overflow"), std::string::npos);
}

TEST_F(RuntimeFiles, OpenErrors) {
  fs::create_directories(c / "sub");
  write_host(c / "ro.cur", "keep", 0444);
  struct Case {
    const char* name;
    Mode mode;
    const char* message;
  } cases[] = {
      {"missing.cur", Mode::Input, "File not found: missing.cur"},
      {"nodir\\x.cur", Mode::Input, "Path not found: nodir\\x.cur"},
      {"nodir\\x.cur", Mode::Output, "Path not found: nodir\\x.cur"},
      {"", Mode::Input, "Bad file name"},
      {"a*b.cur", Mode::Output, "Bad file name: a*b.cur"},
      {"a\"b", Mode::Input, "Bad file name"},
      {"ro.cur", Mode::Output, "Permission denied: ro.cur"},
      {"ro.cur", Mode::Append, "Permission denied: ro.cur"},
      {"sub", Mode::Output, "Permission denied: sub"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The File constructor itself must raise the error, as nothing else happens in the lambda.
    EXPECT_NE(fatal([&] { File f(k.name, k.mode); }).find(k.message), std::string::npos);
  }
  EXPECT_EQ(read_host(c / "ro.cur"), "keep");
  // None of the refused opens may leave a file behind, not even those in Output mode.
  EXPECT_EQ(host_names(c), (std::vector<std::string>{"ro.cur", "sub"}));
  // A name typed with an extended key (0 and a scan code) ends at the zero byte.
  EXPECT_NE(fatal([&] { File f(std::string("\0H.CUR", 6), Mode::Output); }).find("Bad file name"),
            std::string::npos);
  {
    // The length is passed explicitly because a plain C string would stop at the zero byte and
    // never hand it to File. Of the 8 characters, "AB" remains as the name.
    File f(std::string("AB\0H.CUR", 8), Mode::Output);
    f.print_line(" 1 ");
  }
  EXPECT_EQ(read_host(c / "AB"), " 1 \r\n");
  fs::remove(c / "AB");

  // A file without write permission still opens for Input; the error then comes from printing to a
  // file opened in the wrong mode, not from the permission.
  File in("ro.cur", Mode::Input);
  EXPECT_NE(fatal([&] { in.print_line("x"); }).find("Bad file mode"), std::string::npos);
}

TEST_F(RuntimeFiles, FailedReplaceKeepsTheOldFile) {
  std::string old = "[HEADER]PMIIB Palette<>\r\n 10 \r\n 10 \r\n";
  for (int i = 0; i < 10; ++i) old += " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n";
  write_host(c / "ship.pm2", old, 0600);
  std::string row;
  // One row is 100 times " 255" plus 99 commas, 499 characters, so the whole save is about 50 KB
  // and needs several host writes.
  for (int x = 0; x < 100; ++x) row += (x ? "," : "") + runtime::number_text(255);
  auto save = [&] {
    File f("ship.pm2", Mode::Output);
    f.print_line("[HEADER]PMIIB Palette<>");
    for (int y = 0; y < 100; ++y) f.print_line(row);
    f.close();
  };
  // Fail the 1st, 2nd, ... host write until the save gets through, as a disk that
  // fills at any point would.
  int n = 1;
  for (;; ++n) {
    // Ends the test if the save never succeeds, which would otherwise loop forever.
    ASSERT_LT(n, 100);
    dospc::Dos::FaultPlan plan;
    plan.fail_write = n;
    dos().set_fault_plan(plan);
    try {
      save();
      // Reached once `n` is beyond the number of writes the save makes, so the planned fault never
      // strikes.
      break;
    } catch (const dospc::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
      EXPECT_NE(screen().find("Disk full: ship.pm2"), std::string::npos);
      // ASSERT rather than EXPECT: once the old file is damaged, later rounds would compare
      // against a wrong starting point.
      ASSERT_EQ(read_host(c / "ship.pm2"), old) << "after write " << n;
      ASSERT_EQ(host_names(c), std::vector<std::string>{"ship.pm2"});
    }
  }
  EXPECT_GT(n, 3);  // the save took several writes, and each one was failed once
  std::string saved = read_host(c / "ship.pm2");
  // 25 is the 23-character header plus CR LF, and each of the 100 rows also carries 2 bytes of
  // line end: 25 + 100 * 501 = 50125.
  EXPECT_EQ(saved.size(), 25 + 100 * (row.size() + 2));
  struct stat st;
  ASSERT_EQ(::stat((c / "ship.pm2").c_str(), &st), 0);
  // The new content must keep the permissions of the file it replaces, here 0600.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // The last steps: the sync and the rename that put the file in place.
  for (int which = 0; which < 2; ++which) {
    // The loop above ended with a successful save, so the old content has to be put back before
    // each round.
    write_host(c / "ship.pm2", old, 0600);
    // Each round fails a single step: EIO at the sync is shown as a device error, EROFS at the
    // rename as a refused permission. In both cases all the data was already written, yet the old
    // file must stay.
    dospc::Dos::FaultPlan plan;
    (which == 0 ? plan.sync_errno : plan.rename_errno) = which == 0 ? EIO : EROFS;
    dos().set_fault_plan(plan);
    std::string shown = fatal(save);
    EXPECT_NE(shown.find(which == 0 ? "Device I/O error: ship.pm2 was not replaced; the old file is kept"
                                    : "Permission denied: ship.pm2 was not replaced"),
              std::string::npos)
        << shown;
    EXPECT_EQ(read_host(c / "ship.pm2"), old);
    EXPECT_EQ(host_names(c), std::vector<std::string>{"ship.pm2"});
  }
}

// A trapped run-time error ends only the trapped routine: the program goes on, the file
// being replaced keeps its old content, and no partial file stays behind.
TEST_F(RuntimeFiles, TrappedErrorsLetTheProgramGoOn) {
  write_host(c / "ro.pm2", "keep", 0444);
  write_host(c / "full.pm2", "old");
  auto save = [](const char* name) {
    // trap hands back the error, or an empty result when the routine finished, so the tests below
    // treat a true value as a failed save.
    return runtime::trap([&] {
      File f(name, Mode::Output);
      for (int i = 0; i < 2000; ++i) f.print_line(" 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
      f.close();
    });
  };
  auto refused = save("ro.pm2");
  // Must hold before `refused` is dereferenced below.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->error, runtime::Error::PermissionDenied);
  EXPECT_EQ(refused->text(), "Permission denied: ro.pm2");

  dospc::Dos::FaultPlan plan;
  plan.fail_write = 2;  // the disk fills in the middle of the file
  dos().set_fault_plan(plan);
  auto full = save("full.pm2");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->text(), "Disk full: full.pm2");
  // Clears the fault, so that the repeated save further down meets a working disk.
  dos().set_fault_plan({});
  EXPECT_EQ(read_host(c / "ro.pm2"), "keep");
  EXPECT_EQ(read_host(c / "full.pm2"), "old");
  EXPECT_EQ(host_names(c), (std::vector<std::string>{"full.pm2", "ro.pm2"}));

  EXPECT_FALSE(save("full.pm2")) << "the same save goes through once the disk has room";
  // Each line is 30 characters plus CR LF, 32 bytes, so a complete save is 64000 bytes.
  EXPECT_EQ(read_host(c / "full.pm2").size(), 2000u * 32);
  // Outside a trap the error ends the program as before.
  EXPECT_NE(fatal([] { File f("ro.pm2", Mode::Output); }).find("Permission denied: ro.pm2"),
            std::string::npos);
}

// A real full disk and a real read-only drive: a small tmpfs as drive C: (needs root).
TEST_F(RuntimeFiles, FullAndReadOnlyDisk) {
  // Declared first so that it outlives the File objects below: locals are destroyed in reverse
  // order, and `in` is closed before the disk goes.
  testsupport::SmallTmpfs disk(c);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  std::string old(3000, 'o');
  old += "\r\n";
  write_host(c / "Default.pal", old);
  std::string shown = fatal([&] {
    File f("DEFAULT.PAL", Mode::Output);
    // 20000 lines of 13 bytes come to 260000 bytes, which is meant to be more than the small disk
    // can hold.
    for (int i = 0; i < 20000; ++i) f.print_line(" 63  63  63");
  });
  EXPECT_NE(shown.find("Disk full: DEFAULT.PAL"), std::string::npos);
  EXPECT_EQ(read_host(c / "Default.pal"), old);
  EXPECT_EQ(host_names(c), std::vector<std::string>{"Default.pal"});

  // Remounts the same file system read-only, so the old file stays in place and only writing
  // changes.
  ASSERT_EQ(::mount(nullptr, c.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  // Opening for Output already fails, before any line is printed.
  shown = fatal([&] { File f("default.pal", Mode::Output); });
  EXPECT_NE(shown.find("Permission denied: default.pal"), std::string::npos);
  EXPECT_EQ(read_host(c / "Default.pal"), old);
  File in("default.pal", Mode::Input);  // reading still works
  EXPECT_EQ(in.line_input(), std::string(3000, 'o'));
}

TEST_F(RuntimeFiles, AnErrorElsewhereDropsAnUnfinishedSave) {
  write_host(c / "a.cur", "old");
  fatal([&] {
    // Elsewhere in these tests a File leaving its scope stores what was printed. Here the scope is
    // left by the exception from the second open, and the half-written content must be dropped
    // instead.
    File out("a.cur", Mode::Output);
    out.print_line(" 1 ");
    File in("missing.pal", Mode::Input);  // ends the program while a.cur is half written
  });
  EXPECT_EQ(read_host(c / "a.cur"), "old");
  EXPECT_EQ(host_names(c), std::vector<std::string>{"a.cur"});
}

TEST_F(RuntimeFiles, AppendBinaryKill) {
  {
    File a("log.txt", Mode::Append);  // created
    a.print_line("one");
  }
  {
    File a("LOG.TXT", Mode::Append);
    a.print_line("two");
    // The position counts from the start of the file, not from where appending began: 5 bytes of
    // "one" with its line end plus 5 of "two".
    EXPECT_EQ(a.position(), 10u);
  }
  EXPECT_EQ(read_host(c / "log.txt"), "one\r\ntwo\r\n");

  // BINARY creates a missing file and reads and writes anywhere.
  {
    File b("tvbuild.dat", Mode::Binary);
    EXPECT_EQ(b.length(), 0u);
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(b.get(buf, 4), 0u);
    // The length is given because the data contains zero bytes.
    b.put("\x02\x00\x05\x00", 4);
    // Offsets count from 0, so two of the four bytes are left. Asking for 4 returns 2, the first
    // of them is 5, and the short read leaves the file at its end.
    b.seek(2);
    EXPECT_EQ(b.get(buf, 4), 2u);
    EXPECT_EQ(buf[0], 5);
    EXPECT_EQ(b.length(), 4u);
    EXPECT_TRUE(b.eof());
  }
  EXPECT_EQ(read_host(c / "tvbuild.dat"), std::string("\x02\x00\x05\x00", 4));

  // A shipped file opens read-only from the data directory: reading works, writing
  // is refused and the shipped file stays.
  write_host(data / "Tarvik.Fnt", std::string(4100, 'f'));
  {
    File font("Tarvik.Fnt", Mode::Binary);
    std::vector<uint8_t> buf(4102, 0);
    EXPECT_EQ(font.get(buf.data(), 4100), 4100u);
    EXPECT_EQ(buf[4099], 'f');
    EXPECT_NE(fatal([&] { font.put("x", 1); }).find("Permission denied: Tarvik.Fnt"), std::string::npos);
  }
  EXPECT_EQ(read_host(data / "Tarvik.Fnt"), std::string(4100, 'f'));
  // Opening in Binary mode must not leave a copy on drive C: either.
  EXPECT_FALSE(fs::exists(c / "Tarvik.Fnt"));

  write_host(c / "a.tmp", "x");
  write_host(c / "b.tmp", "x");
  // Wildcards and plain names both ignore case. A pattern that matches nothing is an error, just
  // like a missing single file.
  runtime::kill("*.TMP");
  runtime::kill("LOG.txt");
  EXPECT_EQ(host_names(c), std::vector<std::string>{"tvbuild.dat"});
  EXPECT_NE(fatal([] { runtime::kill("log.txt"); }).find("File not found: log.txt"), std::string::npos);
  EXPECT_NE(fatal([] { runtime::kill("*.none"); }).find("File not found"), std::string::npos);
}

TEST_F(RuntimeFiles, InkeyDoesNotWait) {
  EXPECT_EQ(runtime::inkey(), "");
  auto tap = [&](const char* name) {
    auto key = dospc::key_by_name(name);
    ASSERT_TRUE(key.has_value()) << name;
    // Key presses are queued, so all four can be tapped before the first inkey call, which then
    // returns them in order.
    m().keyboard.press(*key);
    m().keyboard.release(*key);
  };
  tap("A");
  tap("UP");
  tap("F10");
  tap("ENTER");
  EXPECT_EQ(runtime::inkey(), "a");
  // An extended key gives two characters, a zero byte and its scan code; the explicit length 2
  // keeps the zero byte from ending the string.
  EXPECT_EQ(runtime::inkey(), std::string("\0\x48", 2));
  EXPECT_EQ(runtime::inkey(), std::string("\0\x44", 2));
  EXPECT_EQ(runtime::inkey(), "\r");
  EXPECT_EQ(runtime::inkey(), "");
}

TEST_F(RuntimeFiles, LineInputFromTheKeyboard) {
  auto type = [&](std::string_view text) {
    for (char ch : text) {
      auto k = dospc::key_for_char(ch);
      ASSERT_TRUE(k.has_value()) << ch;
      auto shift = *dospc::key_by_name("LSHIFT");
      // Shift is held only around the one key that needs it, such as the colon, so that it does
      // not change the next character.
      if (k->shift) m().keyboard.press(shift);
      m().keyboard.press(k->key);
      m().keyboard.release(k->key);
      if (k->shift) m().keyboard.release(shift);
    }
  };
  auto tap = [&](const char* name) {
    auto key = *dospc::key_by_name(name);
    m().keyboard.press(key);
    m().keyboard.release(key);
  };
  // The prompt is printed first because line_input shows what is typed right behind it, which the
  // screen check relies on.
  runtime::console::print("QB45 Location[]:");
  type("c:\\qb4");
  tap("LEFT");  // ignored
  type("x");
  tap("BACKSPACE");
  type("5\\");
  tap("ENTER");
  // The keys are queued before the call, so it finds the whole line waiting. "c:\qb4" gains an x,
  // loses it to Backspace, then gains "5\".
  EXPECT_EQ(runtime::line_input(), "c:\\qb45\\");
  EXPECT_NE(screen().find("QB45 Location[]:c:\\qb45\\\n"), std::string::npos) << screen();
  type("gone");
  // Esc discards the typed "gone", so Enter finds an empty line.
  tap("ESC");
  tap("ENTER");
  EXPECT_EQ(runtime::line_input(), "");  // Enter on an empty line
}

TEST_F(RuntimeFiles, ShellRunsTheCommandProcessor) {
  write_host(data / "PMII_1.DAT", "template");
  // The source exists only in the data directory, while the copy must land on drive C:.
  runtime::shell("COPY PMII_1.DAT CODE.BAS");
  EXPECT_EQ(read_host(c / "CODE.BAS"), "template");
  runtime::shell("MEM");
  EXPECT_NE(screen().find("bytes total conventional memory"), std::string::npos);
  // An unknown command prints its message and returns; it does not end the program as a run-time
  // error would.
  runtime::shell("nosuchprogram");
  EXPECT_NE(screen().find("Bad command or file name"), std::string::npos);
}

}  // namespace
