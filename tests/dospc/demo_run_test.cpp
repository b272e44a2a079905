// The demonstration program run headless: scripts, pictures, exit statuses.
#include <gtest/gtest.h>

#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using namespace testsupport;
const std::string kDemo = std::string(SUITE_BIN_DIR) + "/dospc-demo";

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
  EXPECT_EQ(png.index(5, 100), 3);      // band 100 / 30
  EXPECT_EQ(png.index(5, 470), 15);     // band 15
  EXPECT_EQ(png.index(64 + 5 * 16 + 3, 176 + 7 * 16 + 3), 7 * 32 + 5);  // the colour boxes
  EXPECT_EQ(png.palette[15], 0xFFFFFFu) << "6-bit 63 becomes 255";
  EXPECT_EQ(png.palette[1], 0x0000AAu);
  // 640x480x8 spans five 64 KB banks: the last row comes from bank 4.
  EXPECT_EQ(png.index(320, 479), 15);
  EXPECT_EQ(png.index(320, 478), 15 /* band 478/30 = 15 */);
}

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
  for (std::string value : {"fast", "GPU"}) {
    RunResult render = run_headless(kDemo, dir, "", {}, {{"DOSPC_RENDER", value}});
    EXPECT_EQ(render.status, 2) << value;
    EXPECT_NE(render.err.find("DOSPC_RENDER=" + value + ": expected auto, gpu or software"), std::string::npos)
        << render.err;
  }
  RunResult quit = run_headless(kDemo, dir, "wait 1s\nquit\n");
  EXPECT_EQ(quit.status, 0);
  RunResult no_vesa = run_headless(kDemo, dir, "", {}, {{"DOSPC_VESA", "off"}});
  EXPECT_EQ(no_vesa.status, 1);
  EXPECT_NE(no_vesa.out.find("No 640x480 256-colour VESA mode"), std::string::npos) << no_vesa.out;
}

}  // namespace
