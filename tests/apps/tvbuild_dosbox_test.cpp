// tvbuild's build with LIB and LINK that are real DOS programs (the stand-ins of
// tests/dos_programs), which the command processor runs in DOSBox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dos_programs.h"
#include "support/run_program.h"
#include "tvbuild.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// How text written to the screen by teletype shows, row by row, from column 0 of a row:
// CR goes back to column 0, LF down a row in the same column (DOS programs' bare LFs).
std::string as_shown(const std::string& text) {
  std::vector<std::string> rows(1);
  size_t col = 0;
  for (char c : text) {
    if (c == '\r') {
      col = 0;
    } else if (c == '\n') {
      rows.emplace_back();
    } else {
      if (rows.back().size() < col) rows.back().resize(col, ' ');
      rows.back().insert(col++, 1, c);
    }
  }
  std::string shown;
  for (const auto& row : rows) shown += row + "\n";
  return shown;
}

TEST(TvbuildDosbox, CommandLineBuildRunsLibAndLinkInDosbox) {
  SKIP_WITHOUT_DOSBOX();
  const fs::path dir = fresh_dir("tvb-dosbox");
  install_dos_programs(dir / "qb45");
  for (const char* library : {"bcom45.lib", "bqlb45.lib", "qb.lib"})
    write_file(dir / "qb45" / library, "library");
  tvbuild::BuilderSettingsRecord settings;
  settings.Compiler45Path = settings.Library45Path = "c:\\qb45\\";
  settings.CreateLog = 1;  // no components: the librarian's staircase fits the screen
  write_file(dir / "tvbuild.dat", tvbuild::EncodeSettings(settings));
  // The response texts the builder hands over for these settings.
  tvbuild::BuilderSettings = settings;
  const std::string librarian = tvbuild::LibrarianText(tvbuild::Compiler::QB45);
  const std::string linker = tvbuild::LinkerText(tvbuild::Compiler::QB45);

  // Enter takes the stored compiler folder; Space, typed while LIB runs, waits in the
  // keyboard buffer for "-hit any key-".
  fs::create_directories(dir / "tmp");  // the runs' private folders
  RunResult r = run_headless(std::string(SUITE_BIN_DIR) + "/tvbuild", dir,
                             "wait 200ms\nkey ENTER\nwait 500ms\nkey SPACE\nwait 500ms\n", {"/c45"},
                             {{"TMPDIR", (dir / "tmp").string()}});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The librarian's text on the screen (the text screen, written out at the end).
  // The row the librarian's output ends in is ended by the builder's empty line.
  EXPECT_NE(r.out.find(as_shown(lib_output(" @QBresp.tmp", librarian)) + "-hit any key-\n"),
            std::string::npos)
      << r.out;
  // The linker's, byte for byte, in build.log.
  EXPECT_EQ(read_file(dir / "build.log"), link_output(" @QBresp.tmp;", linker));
  EXPECT_FALSE(fs::exists(dir / "QBresp.tmp"));
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_EQ(r.out.find("Linker stand-in"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

}  // namespace
