// The VGA card and its VESA BIOS: information blocks, the bank window, the DAC, retrace.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dospc/machine.h"
#include "dospc/render.h"

namespace dospc {
namespace {

// Runs an emulated machine through its VBE calls, I/O ports and BIOS services, and checks the
// returned blocks, video memory, rendered frames and screen text. Each test builds a Machined,
// which makes its machine the current one for as long as the object lives. Tests of the window,
// the display start and the renderer set a mode first, because they work on the geometry that mode
// gives. Block fields are picked out by byte offset and joined low byte first. Timing is measured
// on the machine's own clock, not the host's.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

struct Machined {
  // Settings must be complete before this call: they are passed by value and moved into the
  // machine, so a later change to the caller's object has no effect here.
  explicit Machined(Settings s = {}) : m(std::move(s)) { set_current_machine(&m); }
  // The body runs before the member m is destroyed, so the current-machine pointer is cleared
  // while the machine still exists.
  ~Machined() { set_current_machine(nullptr); }
  Machine m;
};

TEST(Vbe, ControllerBlockAndModeList) {
  Machined t;
  uint8_t b[256];
  ASSERT_EQ(t.m.vbe.ReturnControllerInfo(b), Vbe::kOk);
  EXPECT_EQ(std::memcmp(b, "VESA", 4), 0);
  EXPECT_EQ(u16(b + 0x12), 64);  // 4 MB in 64 KB units
  // The block stores the mode list pointer offset first (0Eh), then segment (10h), while FarPtr
  // takes the segment first.
  FarPtr list{u16(b + 0x10), u16(b + 0x0E)};
  std::vector<uint16_t> modes;
  // The list has no count; the word FFFFh ends it, and without it this loop would run on through
  // memory.
  for (uint32_t at = list.linear(); t.m.memory.read16(at) != 0xFFFF; at += 2) {
    modes.push_back(t.m.memory.read16(at));
  }
  for (uint16_t standard : {0x100, 0x101, 0x103, 0x105, 0x107, 0x111, 0x114}) {
    EXPECT_NE(std::find(modes.begin(), modes.end(), standard), modes.end()) << std::hex << standard;
  }
  // Every resolution of the mode setters exists at 8 bits.
  int found_320x200 = 0;
  for (uint16_t mode : modes) {
    uint8_t mi[256];
    ASSERT_EQ(t.m.vbe.ReturnModeInfo(mode, mi), Vbe::kOk);
    EXPECT_GE(mode, 0x100);
    EXPECT_LE(mode, 0x400);
    // Offsets 12h and 14h are width and height, 19h the bits per pixel. Counting instead of
    // stopping at the first match also catches a mode listed twice.
    if (u16(mi + 0x12) == 320 && u16(mi + 0x14) == 200 && mi[0x19] == 8) ++found_320x200;
  }
  EXPECT_EQ(found_320x200, 1);
}

TEST(Vbe, ModeInfoFields) {
  struct Case {
    // The pitch is in bytes, not pixels: a 15-bit pixel takes two whole bytes, so 640 pixels give
    // 1280.
    uint16_t mode, width, height, pitch;
    // The pages byte is one less than the number of whole pages that fit. 800x600 at 8 bits takes
    // 480,000 bytes, 4 MB holds 8 of those, so the field is 7.
    uint8_t bits, model, red, green, blue, pages;
  };
  const Case cases[] = {
      {0x101, 640, 480, 640, 8, 4, 0, 0, 0, 12},   // 4 MB / 300 KB = 13 pages
      {0x103, 800, 600, 800, 8, 4, 0, 0, 0, 7},
      {0x110, 640, 480, 1280, 15, 6, 5, 5, 5, 5},
      {0x111, 640, 480, 1280, 16, 6, 5, 6, 5, 5},
      {0x112, 640, 480, 1920, 24, 6, 8, 8, 8, 3},
  };
  Machined t;
  for (const auto& c : cases) {
    uint8_t mi[256];
    ASSERT_EQ(t.m.vbe.ReturnModeInfo(c.mode, mi), Vbe::kOk);
    EXPECT_EQ(u16(mi + 0x04), 64) << "WinGranularity";
    EXPECT_EQ(u16(mi + 0x10), c.pitch) << "BytesPerScanLine";
    EXPECT_EQ(u16(mi + 0x12), c.width);
    EXPECT_EQ(u16(mi + 0x14), c.height);
    EXPECT_EQ(mi[0x19], c.bits);
    EXPECT_EQ(mi[0x1B], c.model);
    EXPECT_EQ(mi[0x1D], c.pages) << std::hex << c.mode;
    EXPECT_EQ(mi[0x1F], c.red);
    EXPECT_EQ(mi[0x21], c.green);
    EXPECT_EQ(mi[0x23], c.blue);
  }
  uint8_t mi[256];
  // The filler makes a write visible: over a zeroed block, a failed call that stored zeros would
  // go unnoticed.
  std::memset(mi, 0xAA, sizeof mi);
  EXPECT_EQ(t.m.vbe.ReturnModeInfo(0x3FF, mi), Vbe::kFailed);
  EXPECT_EQ(mi[0x12], 0xAA) << "a failed call leaves the block alone";
}

TEST(Vbe, SettingsReachTheFailurePaths) {
  Settings none;
  none.vesa = false;
  Machined no_vesa(none);
  uint8_t b[256] = {};
  // Only the low byte is tested. 4Fh there means the function is supported, so the high byte may
  // hold anything.
  EXPECT_NE(no_vesa.m.vbe.ReturnControllerInfo(b) & 0xFF, 0x4F);
  EXPECT_NE(std::memcmp(b, "VESA", 4), 0);

  Settings hidden;
  // Mode 103h is 800x600 at 8 bits, so hiding this name must make the query for 103h fail below.
  hidden.hidden_modes = {"800x600x8"};
  hidden.window_granularity_kb = 4;
  hidden.display_start_fails = true;
  hidden.video_memory_kb = 1024;
  Machined t(hidden);
  uint8_t mi[256];
  EXPECT_EQ(t.m.vbe.ReturnModeInfo(0x103, mi), Vbe::kFailed);
  ASSERT_EQ(t.m.vbe.ReturnModeInfo(0x101, mi), Vbe::kOk);
  EXPECT_EQ(u16(mi + 0x04), 4);
  // 1,048,576 / 307,200 gives 3 whole pages, stored as 2.
  EXPECT_EQ(mi[0x1D], 2);  // 1 MB holds three 640x480 pages
  EXPECT_EQ(t.m.vbe.ReturnModeInfo(0x107, mi), Vbe::kFailed) << "1280x1024 needs more than 1 MB";
  ASSERT_EQ(t.m.vbe.SetMode(0x101), Vbe::kOk);
  EXPECT_EQ(t.m.vbe.SetDisplayStart(0, 480), Vbe::kFailed);
}

TEST(Vbe, BankWindowIsAViewIntoVideoMemory) {
  // Granularity sets how far apart banks start, not how large the window is. Bank 7 starts at byte
  // 458,752 with 64 KB steps but at 28,672 with 4 KB steps.
  for (uint32_t gran_kb : {64u, 4u}) {
    Settings s;
    s.window_granularity_kb = gran_kb;
    Machined t(s);
    ASSERT_EQ(t.m.vbe.SetMode(0x103), Vbe::kOk);
    const uint32_t gran = gran_kb * 1024;
    for (uint16_t bank : {0, 1, 3, 7}) {
      ASSERT_EQ(t.m.vbe.SetWindow(0, bank), Vbe::kOk);
      t.m.memory.write8(0xA0000 + 0x1234, uint8_t(0x40 + bank));
      // The last byte of the window must be reachable at 4 KB granularity too: bank 1 then covers
      // bytes 4096 to 69,631.
      t.m.memory.write8(0xA0000 + 0xFFFF, uint8_t(0x80 + bank));
      EXPECT_EQ(t.m.vga.memory()[bank * gran + 0x1234], 0x40 + bank) << gran_kb << " KB";
      EXPECT_EQ(t.m.vga.memory()[bank * gran + 0xFFFF], 0x80 + bank);
      EXPECT_EQ(t.m.vga.window(), t.m.vga.memory() + bank * gran) << "no copy";
    }
    uint16_t pos = 0;
    EXPECT_EQ(t.m.vbe.GetWindow(0, pos), Vbe::kOk);
    // 7 is the last bank the loop selected.
    EXPECT_EQ(pos, 7);
  }
}

TEST(Vbe, ScanLineAndDisplayStart) {
  Machined t;
  ASSERT_EQ(t.m.vbe.SetMode(0x101), Vbe::kOk);
  uint16_t bytes, pixels, lines;
  ASSERT_EQ(t.m.vbe.SetScanLineLength(1024, bytes, pixels, lines), Vbe::kOk);
  EXPECT_EQ(bytes, 1024);
  EXPECT_EQ(pixels, 1024);
  // 4 MB divided by the new length of 1024 bytes gives 4096 lines.
  EXPECT_EQ(lines, 4096);
  ASSERT_EQ(t.m.vbe.SetDisplayStart(16, 480), Vbe::kOk);
  // The start uses the new line length, not the mode's own 640: 480 * 1024 + 16 = 491,536.
  EXPECT_EQ(t.m.vga.display().start, 480u * 1024 + 16);
  uint16_t x, y;
  ASSERT_EQ(t.m.vbe.GetDisplayStart(x, y), Vbe::kOk);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 480);
  uint16_t mode = 0;
  t.m.vbe.ReturnCurrentMode(mode);
  EXPECT_EQ(mode, 0x101);
}

// Direct-colour pixels as the window and screenshots show them: each channel scaled to
// 0-255, the pixel's unused byte ignored, rows taken at the mode's pitch.
TEST(Render, DirectColourPixelsAsRgb) {
  struct Case {
    uint8_t bits;
    std::vector<std::vector<uint8_t>> pixels;  // raw bytes of the first pixels of a row
    // Expected values are FFh, red, green, blue from the top byte down, while the raw bytes start
    // with blue: 11 22 33 becomes FF332211h.
    std::vector<uint32_t> rgb;
  };
  // A channel v of n bits becomes v * 255 / (2^n - 1), rounded down. The word 4210h has 16 in each
  // 5-bit channel, and 16 * 255 / 31 = 131 = 83h; repeating the high bits instead would give 84h.
  // In 16-bit modes green has 6 bits: 32 * 255 / 63 = 129 = 81h.
  const Case cases[] = {
      {15, {{0x00, 0x7C}, {0xE0, 0x03}, {0x1F, 0x00}, {0x10, 0x42}, {0xFF, 0xFF}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF838383, 0xFFFFFFFF}},
      {16, {{0x00, 0xF8}, {0xE0, 0x07}, {0x1F, 0x00}, {0x10, 0x84}, {0x20, 0x00}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF838183, 0xFF000400}},
      {24, {{0x11, 0x22, 0x33}, {0xFF, 0x00, 0x80}}, {0xFF332211, 0xFF8000FF}},
      {32, {{0x11, 0x22, 0x33, 0x44}, {0xFF, 0x00, 0x80, 0xFF}}, {0xFF332211, 0xFF8000FF}},
  };
  for (const Case& c : cases) {
    Machined t;
    const VesaMode* mode = nullptr;
    // Takes the narrowest mode of this depth, and the first one listed if several share that
    // width.
    for (const VesaMode& v : t.m.vbe.modes())
      if (v.bits == c.bits && (!mode || v.width < mode->width)) mode = &v;
    ASSERT_NE(mode, nullptr) << int(c.bits);
    ASSERT_EQ(t.m.vbe.SetMode(mode->number), Vbe::kOk);
    const DisplayMode& d = t.m.vga.display();
    // The pixels at the start of row 1 and at the end of the last row.
    const uint32_t bytes = uint32_t(c.pixels[0].size());
    // Offset of the first test pixel on the last row, placed so that the group ends exactly at the
    // right edge: five pixels take x = width - 5 to width - 1.
    const uint32_t last = d.start + uint32_t(d.height - 1) * d.pitch + uint32_t(d.width - c.pixels.size()) * bytes;
    for (size_t i = 0; i < c.pixels.size(); ++i) {
      std::memcpy(t.m.vga.memory() + d.start + d.pitch + i * bytes, c.pixels[i].data(), bytes);
      std::memcpy(t.m.vga.memory() + last + i * bytes, c.pixels[i].data(), bytes);
    }
    RgbFrame f;
    render_rgb(t.m, f);
    ASSERT_EQ(f.width, d.width);
    ASSERT_EQ(f.height, d.height);
    // The rendered frame is packed, with no gap between rows, so its index uses the width where
    // video memory needs the pitch.
    const size_t end = size_t(d.width) * d.height - c.rgb.size();
    for (size_t i = 0; i < c.rgb.size(); ++i) {
      EXPECT_EQ(f.pixels[size_t(d.width) + i], c.rgb[i]) << int(c.bits) << " bits, pixel " << i;
      EXPECT_EQ(f.pixels[end + i], c.rgb[i]) << int(c.bits) << " bits, last row, pixel " << i;
    }
    // The untouched neighbours must stay black; a wrong pitch or pixel size would move test pixels
    // into them.
    EXPECT_EQ(f.pixels[0], 0xFF000000u) << "row 0 is black";
    EXPECT_EQ(f.pixels[size_t(d.width) + c.rgb.size()], 0xFF000000u) << "row 1 after the pixels";
  }
}

// What a front end compares to skip converting a frame: the shown bytes and the mode.
TEST(Render, ShownBytesTellWhetherTheFrameChanged) {
  Machined t;
  ASSERT_EQ(t.m.vbe.SetMode(0x111), Vbe::kOk);  // 640x480, 16 bits
  ShownBytes shown;
  // The call compares and also stores what it saw, so an immediate second call returns false. Each
  // change below is therefore followed by one true and one false.
  EXPECT_TRUE(take_shown_bytes(t.m, shown)) << "the first frame";
  EXPECT_FALSE(take_shown_bytes(t.m, shown));
  const DisplayMode& d = t.m.vga.display();
  // The high byte of pixel (639, 479), the last byte of the shown page. A comparison that stops
  // one byte short would miss it.
  t.m.vga.memory()[d.start + uint32_t(d.height - 1) * d.pitch + 2 * (d.width - 1) + 1] = 0x80;
  EXPECT_TRUE(take_shown_bytes(t.m, shown)) << "the last pixel";
  EXPECT_FALSE(take_shown_bytes(t.m, shown));
  ASSERT_EQ(t.m.vbe.SetDisplayStart(0, 1), Vbe::kOk);
  EXPECT_TRUE(take_shown_bytes(t.m, shown)) << "another display start";
  EXPECT_FALSE(take_shown_bytes(t.m, shown));
}

TEST(Dac, IndexAdvancesAfterBlueForReadsAndWrites) {
  Machined t;
  Machine& m = t.m;
  // Port 3C8h selects the entry to write, and three writes to 3C9h fill it as red, green, blue.
  // Seven values complete entries 254 and 255 and leave one red, 70 & 63 = 6, waiting for entry 0.
  m.out(0x3C8, 254);
  for (uint8_t v : {1, 2, 3, 4, 5, 6, 70}) m.out(0x3C9, v);  // 70 keeps its low 6 bits
  EXPECT_EQ(m.vga.dac()[254], (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(m.vga.dac()[255], (std::array<uint8_t, 3>{4, 5, 6}));
  EXPECT_EQ(m.in(0x3C8), 0) << "the write index wrapped past 255";
  // Reads have their own index port, 3C7h. Three reads use up entry 255, and the fourth wraps to
  // entry 0.
  m.out(0x3C7, 255);
  EXPECT_EQ(m.in(0x3C9), 4);
  EXPECT_EQ(m.in(0x3C9), 5);
  EXPECT_EQ(m.in(0x3C9), 6);
  EXPECT_EQ(m.in(0x3C9), 0) << "then entry 0, whose write never got its blue";
  // A mode set loads the default palette.
  m.video_bios.SetMode(0x13);
  EXPECT_EQ(m.vga.dac()[15], (std::array<uint8_t, 3>{63, 63, 63}));
  EXPECT_EQ(m.vga.dac()[1], (std::array<uint8_t, 3>{0, 0, 42}));
}

TEST(Timing, RetraceAt70HzAndTicksAt18Hz) {
  Machined t;
  Machine& m = t.m;
  // Count retrace starts over one second of machine time.
  int starts = 0;
  // Bit 3 is the vertical retrace. Reading it before the loop keeps a retrace already under way
  // from counting as a start.
  bool was = (m.in(0x3DA) & 8) != 0;
  // Nothing in the loop waits, so the port and clock reads must themselves move machine time, or
  // it would never end.
  while (m.now() < 1'000'000) {
    bool now = (m.in(0x3DA) & 8) != 0;
    // Many reads fall within one retrace; only the change from off to on counts.
    if (now && !was) ++starts;
    was = now;
  }
  EXPECT_GE(starts, 69);
  EXPECT_LE(starts, 71);
  uint32_t ticks = m.ticks();
  EXPECT_GE(ticks, 18u);
  EXPECT_LE(ticks, 19u);
  EXPECT_EQ(m.memory.read32(0x46C), ticks);
  // Port 40h falls through 255..0 within each tick.
  m.wait_until([&] { return m.ticks() != ticks; });
  int first = m.in(0x40);
  m.wait_for(Machine::kTickUs / 2);
  int middle = m.in(0x40);
  EXPECT_GT(first, 240);
  EXPECT_NEAR(middle, 128, 8);
}

TEST(Timing, WaitingCostsNoWallTime) {
  Machined t;
  auto start = std::chrono::steady_clock::now();
  t.m.wait_for(60'000'000);  // a minute of machine time
  auto wall = std::chrono::steady_clock::now() - start;
  EXPECT_GE(t.m.now(), 60'000'000);
  // A minute of machine time has to be skipped rather than slept through.
  EXPECT_LT(std::chrono::duration<double>(wall).count(), 2.0);
}

TEST(TextScreen, TeletypeScrollAndUtf8) {
  Machined t;
  VideoBios& bios = t.m.video_bios;
  for (int i = 0; i < 26; ++i) {
    std::string line = "line " + std::to_string(i) + "\r\n";
    for (char c : line) bios.Teletype(uint8_t(c));
  }
  for (uint8_t c : {uint8_t(0xC9), uint8_t(0xCD), uint8_t(0xBB)}) bios.Teletype(c);
  // The three codes are box-drawing characters of code page 437, which come back as UTF-8. Rows
  // end in a newline with trailing blanks cut off.
  std::string screen = bios.text_screen_utf8();
  EXPECT_EQ(screen.substr(0, 7), "line 2\n") << "two lines scrolled away";
  EXPECT_NE(screen.find("line 25\n╔═╗\n"), std::string::npos);
  bios.SetCursor(3, 10);
  bios.WriteCharAttr('X', 0x1E, 3);
  uint8_t row, col;
  bios.GetCursor(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 10) << "09h leaves the cursor";
  // Three characters from column 10 end at column 12. A cell is a character byte and then an
  // attribute byte, so this one is at 2 * 252 + 1 = 505.
  EXPECT_EQ(t.m.vga.text_memory()[2 * (3 * 80 + 12) + 1], 0x1E);
}

// Teletype output in graphics modes: the ROM glyph in BL's colour on black at the
// cursor's cell of the shown page; the cursor advances, wraps and scrolls the page.
TEST(TextScreen, TeletypeDrawsInGraphicsModes) {
  struct Case {
    const char* name;
    uint16_t mode;        // below 100h: INT 10h AH=00h; else VBE 4F02h
    uint16_t shown_line;  // display start: the shown page begins on this line
    // Partial rows do not count: 600 lines / 16 = 37 rows, with 8 lines left over at the bottom.
    int cols, rows, char_height;
    // At 8 bits this is the colour number itself. At 16 bits it is packed 5-6-5: FFEAh is red 31,
    // green 63, blue 10.
    uint32_t yellow;      // pixel value of colour 14
  };
  const Case cases[] = {
      {"mode 13h", 0x13, 0, 40, 25, 8, 14},
      {"VESA 800x600x8, page 2 shown", 0x103, 1200, 100, 37, 16, 14},
      {"VESA 640x480x16", 0x111, 0, 80, 30, 16, 0xFFEA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machined t;
    VideoBios& bios = t.m.video_bios;
    if (c.mode < 0x100) bios.SetMode(uint8_t(c.mode));
    else ASSERT_EQ(t.m.vbe.SetMode(c.mode), Vbe::kOk);
    if (c.shown_line) ASSERT_EQ(t.m.vbe.SetDisplayStart(0, c.shown_line), Vbe::kOk);
    const DisplayMode& d = t.m.vga.display();
    const int bpp = (d.bits + 7) / 8;
    // Coordinates are relative to the display start, so this reads what is shown and not page 0.
    // The bytes of a pixel are joined low byte first.
    auto pixel = [&](int x, int y) {
      const uint8_t* p = t.m.vga.memory() + d.start + size_t(y) * d.pitch + size_t(x) * bpp;
      uint32_t v = 0;
      for (int b = 0; b < bpp; ++b) v |= uint32_t(p[b]) << (8 * b);
      return v;
    };
    // Colour 9 everywhere, so that the black behind a glyph shows.
    std::memset(t.m.vga.memory(), 9, t.m.vga.memory_size());
    // Depends on the depth: 9 at 8 bits, 0909h at 16 bits. x = 16 is the cell right after the two
    // letters of "Hi".
    const uint32_t filled = pixel(16, 0);
    EXPECT_EQ(t.m.memory.read16(bda::kTextColumns), c.cols);
    EXPECT_EQ(t.m.memory.read8(bda::kTextRowsMinus1), c.rows - 1);
    uint16_t bytes = 0;
    const FarPtr font = bios.GetFont(c.char_height == 8 ? 0x03 : 0x06, bytes);
    // The cell (col, row) shows `ch` in colour 14 on 0, or "" when it does not.
    auto cell_shows = [&](int col, int row, uint8_t ch) -> std::string {
      for (int y = 0; y < c.char_height; ++y) {
        // Glyphs lie one after another, one byte per row with the leftmost pixel in bit 7. With 16
        // rows, 'H' (72) starts 1152 bytes into the font.
        const uint8_t bits = t.m.memory.read8(font.linear() + ch * c.char_height + y);
        for (int x = 0; x < 8; ++x) {
          const uint32_t want = (bits & (0x80 >> x)) ? c.yellow : 0;
          const uint32_t got = pixel(col * 8 + x, row * c.char_height + y);
          if (got != want)
            return "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") pixel (" +
                   std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got);
        }
      }
      return "";
    };
    uint8_t row = 0xFF, col = 0xFF;
    for (char ch : std::string("Hi\r\nA")) bios.Teletype(uint8_t(ch), 14);
    EXPECT_EQ(cell_shows(0, 0, 'H'), "");
    EXPECT_EQ(cell_shows(1, 0, 'i'), "");
    EXPECT_EQ(cell_shows(0, 1, 'A'), "");
    EXPECT_EQ(pixel(16, 0), filled) << "the cell after the text is untouched";
    bios.GetCursor(row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // The last column wraps to the next row.
    bios.SetCursor(2, uint8_t(c.cols - 1));
    bios.Teletype('W', 14);
    EXPECT_EQ(cell_shows(c.cols - 1, 2, 'W'), "");
    bios.GetCursor(row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 0);
    // A line feed on the last row scrolls the page up one character row.
    bios.SetCursor(uint8_t(c.rows - 1), 0);
    for (char ch : std::string("Z\r\n")) bios.Teletype(uint8_t(ch), 14);
    EXPECT_EQ(cell_shows(0, c.rows - 2, 'Z'), "");
    // The scroll carries earlier output along: 'W' goes from row 2 to 1 and 'A' from row 1 to 0.
    EXPECT_EQ(cell_shows(c.cols - 1, 1, 'W'), "");
    EXPECT_EQ(cell_shows(0, 0, 'A'), "");
    EXPECT_EQ(pixel(5, (c.rows - 1) * c.char_height + 3), 0u) << "the new bottom row is black";
    bios.GetCursor(row, col);
    EXPECT_EQ(row, c.rows - 1);
    EXPECT_EQ(col, 0);
    // The shown page starts at 1200 * 800 = 960,000, so a scroll or glyph that ignored the display
    // start would overwrite this byte.
    if (c.shown_line) EXPECT_EQ(t.m.vga.memory()[0], 9) << "page 0, not shown, is untouched";
  }
}

TEST(Fonts, BiosFontPointers) {
  Machined t;
  uint16_t bytes = 0;
  FarPtr f8 = t.m.video_bios.GetFont(0x03, bytes);
  EXPECT_EQ(f8, (FarPtr{0xF000, 0xFA6E}));
  EXPECT_EQ(bytes, 8);
  FarPtr f14 = t.m.video_bios.GetFont(0x02, bytes);
  EXPECT_EQ(bytes, 14);
  FarPtr f16 = t.m.video_bios.GetFont(0x06, bytes);
  EXPECT_EQ(bytes, 16);
  // 'A' has ink in each table, and the tables differ in height.
  auto ink = [&](FarPtr f, int rows) {
    // Counts glyph rows with at least one pixel set. The parameter rows is both the glyph height
    // and the distance between glyphs, so a wrong height would read another character.
    int n = 0;
    for (int r = 0; r < rows; ++r) n += t.m.memory.read8(f.linear() + 'A' * rows + r) != 0;
    return n;
  };
  EXPECT_GE(ink(f8, 8), 5);
  EXPECT_GE(ink(f14, 14), 7);
  EXPECT_GE(ink(f16, 16), 7);
}

}  // namespace
}  // namespace dospc
