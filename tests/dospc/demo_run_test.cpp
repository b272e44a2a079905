// The demonstration program run headless: scripts, pictures, exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
const std::string kDemo = std::string(SUITE_BIN_DIR) + "/dospc-demo";

// The script waits a second so the picture is complete, saves it, and only then sends ENTER; the
// key must come last because it ends the program, with status 0.
TEST(DemoRun, DrawsThroughTheBankWindowAndReportsTheKey) {
  auto dir = fresh_dir("demo");
  RunResult r = run_headless(kDemo, dir, "wait 1s\nshot screen.png\nkey ENTER\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Key pressed: scan code 1Ch, character 0Dh."), std::string::npos) << r.out;
  PngFile png;
  ASSERT_TRUE(read_png((dir / "screen.png").string(), png));
  ASSERT_TRUE(png.paletted);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  EXPECT_EQ(png.index(0, 0), 15);       // the frame
  // Integer division picks the band: row 100 gives 100 / 30 = 3. Column 5 lies left of the colour
  // boxes, which start at x = 64.
  EXPECT_EQ(png.index(5, 100), 3);      // band 100 / 30
  EXPECT_EQ(png.index(5, 470), 15);     // band 15
  // Box column 5, row 7 of a grid with 16-pixel cells and 32 boxes to a row: pixel (147, 291) must
  // hold index 7 * 32 + 5 = 229. The + 3 lands inside the box, off its edge.
  EXPECT_EQ(png.index(64 + 5 * 16 + 3, 176 + 7 * 16 + 3), 7 * 32 + 5);  // the colour boxes
  EXPECT_EQ(png.palette[15], 0xFFFFFFu) << "6-bit 63 becomes 255";
  // 0xAA is 170, a 6-bit DAC value of 42 scaled by 255 / 63.
  EXPECT_EQ(png.palette[1], 0x0000AAu);
  // 640x480x8 spans five 64 KB banks: the last row comes from bank 4.
  EXPECT_EQ(png.index(320, 479), 15);
  // Offset 478 * 640 + 320 = 306240 is past 4 * 65536 = 262144, so this row also lies in bank 4.
  EXPECT_EQ(png.index(320, 478), 15 /* band 478/30 = 15 */);
}

// Status 3 means the script ended while the program still wanted input, 2 a refused script or
// setting, 1 a failure the program reports itself, 0 a normal end or `quit`.
TEST(DemoRun, ExitStatuses) {
  auto dir = fresh_dir("demo-status");
  RunResult starved = run_headless(kDemo, dir, "wait 1s\n");
  EXPECT_EQ(starved.status, 3) << starved.err;
  EXPECT_NE(starved.err.find("script ran out"), std::string::npos);
  RunResult bad = run_headless(kDemo, dir, "wait 1s\nkey NOPE\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("script line 2"), std::string::npos) << bad.err;
  RunResult setting = run_headless(kDemo, dir, "", {}, {{"DOSPC_VESA_GRANULARITY_KB", "3"}});
  EXPECT_EQ(setting.status, 2);
  EXPECT_NE(setting.err.find("DOSPC_VESA_GRANULARITY_KB"), std::string::npos) << setting.err;
  // "GPU" differs from an accepted value only in case, so the match is case-sensitive.
  for (std::string value : {"fast", "GPU"}) {
    RunResult render = run_headless(kDemo, dir, "", {}, {{"DOSPC_RENDER", value}});
    EXPECT_EQ(render.status, 2) << value;
    EXPECT_NE(render.err.find("DOSPC_RENDER=" + value + ": expected auto, gpu or software"), std::string::npos)
        << render.err;
  }
  RunResult quit = run_headless(kDemo, dir, "wait 1s\nquit\n");
  EXPECT_EQ(quit.status, 0);
  // Here the program does start: its message arrives on standard output, not standard error, and
  // it ends before needing a key, so an empty script is enough.
  RunResult no_vesa = run_headless(kDemo, dir, "", {}, {{"DOSPC_VESA", "off"}});
  EXPECT_EQ(no_vesa.status, 1);
  EXPECT_NE(no_vesa.out.find("No 640x480 256-colour VESA mode"), std::string::npos) << no_vesa.out;
}

TEST(DemoRun, BadSettingsAreRefusedBeforeTheProgramStarts) {
  auto dir = fresh_dir("demo-settings");
  write_file(dir / "a-file", "x");
  std::filesystem::create_directory(dir / "a-folder");
  // Opening a FIFO for reading normally blocks until a writer appears, so a script setting naming
  // one has to be refused by file type.
  ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0644), 0);
  const std::string file = (dir / "a-file").string(), folder = (dir / "a-folder").string();
  // The timeout values cover separate traps: 1e400 overflows a double, inf and nan are accepted by
  // C's number parsing, 0 and 2e6 are plain numbers out of range, and 10s has trailing text.
  struct Case {
    const char* name;
    std::string value;
  } cases[] = {
      {"DOSPC_DRIVE_C", (dir / "missing").string()},
      {"DOSPC_DRIVE_C", file},
      {"DOSPC_DRIVE_D", "/nonexistent"},
      {"DOSPC_DRIVE_Z", file},
      {"DOSPC_DATA_DIR", "/nonexistent"},
      {"DOSPC_SCRIPT", folder},
      {"DOSPC_SCRIPT", (dir / "a-fifo").string()},  // refused at once, never read
      {"DOSPC_SCRIPT", (dir / "missing.script").string()},
      {"DOSPC_TIMEOUT", "1e400"},
      {"DOSPC_TIMEOUT", "inf"},
      {"DOSPC_TIMEOUT", "nan"},
      {"DOSPC_TIMEOUT", "0"},
      {"DOSPC_TIMEOUT", "2e6"},
      {"DOSPC_TIMEOUT", "10s"},
  };
  for (const Case& k : cases) {
    auto start = std::chrono::steady_clock::now();
    RunResult r = run_headless(kDemo, dir, "", {}, {{k.name, k.value}});
    double took_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SCOPED_TRACE(std::string(k.name) + "=" + k.value);
    EXPECT_EQ(r.status, 2) << r.err;
    // The message must repeat the setting and its value unchanged, so the user sees which one was
    // refused.
    EXPECT_NE(r.err.find(std::string(k.name) + "=" + k.value + ": expected"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "the program started";
    EXPECT_LT(took_s, 10) << "not refused at once";
  }
}

TEST(DemoRun, AnUnknownSettingIsNamedAndTheProgramGoesOn) {
  auto dir = fresh_dir("demo-unknown");
  // Unlike a bad value, a misspelt name only warns, so the script must carry the program through
  // to its key.
  RunResult r = run_headless(kDemo, dir, "wait 1s\nkey ENTER\n", {}, {{"DOSPC_FRONTEDN", "sdl"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("unknown machine setting DOSPC_FRONTEDN"), std::string::npos) << r.err;
  for (const char* known : {"DOSPC_FRONTEND", "DOSPC_TIMEOUT", "DOSPC_DRIVE_D ... DOSPC_DRIVE_Z", "DOSPC_SCALE"})
    EXPECT_NE(r.err.find(known), std::string::npos) << known << " missing from: " << r.err;
}

}  // namespace
