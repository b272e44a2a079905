// Standard module: GIF87a, PCX and BMP files on the 320x200 screen.
#include "image_files.h"
#include "tarvik/std/image13.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace stdtest;
using stdmod::LoadBMP;
using stdmod::LoadGIF;
using stdmod::LoadPCX;

// Reads results back from the emulated machine: colour indexes from the mode 13h window, the mode
// from the display state, messages from the text screen. The inherited SetUp resets the module
// state before each test, so tests do not depend on one another, but several loads inside one test
// share the same screen and DAC.
class Image13 : public GraphicsTest {
 protected:
  // One byte per pixel, 320 to a row, so (10, 20) is offset 6410. Nothing checks the range: keep x
  // below 320 and y below 200.
  uint8_t Pixel(int x, int y) { return screen13()[y * 320 + x]; }
  bool InMode13() { return m().vga.display().bios_mode == 0x13; }
  // The fatal path: exit status 1 and the message on the text screen.
  void ExpectFatal(const std::function<void()>& f, const std::string& message) {
    // ExitStatus gives -1 when f returns, so a loader that carries on after bad input fails here
    // even if it printed the message.
    EXPECT_EQ(ExitStatus(f), 1);
    EXPECT_NE(screen().find(message), std::string::npos) << screen();
  }
  // Colour indexes of a whole screen, for comparisons.
  std::vector<uint8_t> Screen() { return {screen13(), screen13() + 64000}; }
  // Entry 1 is (1, 254, 7). Blue wraps modulo 256 from entry 37 on (entry 200 has 1400 - 1280 =
  // 120), while red alone keeps up to 256 entries distinct, so a shifted or swapped entry shows.
  static std::vector<Rgb8> Ramp(int n) {
    std::vector<Rgb8> p;
    for (int i = 0; i < n; ++i) p.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    return p;
  }
};

// --- GIF --------------------------------------------------------------------------

TEST_F(Image13, GifSetsTheModeThePaletteAndTheBackground) {
  GifSpec s;
  s.left = 10, s.top = 20, s.width = 3, s.height = 2;
  s.global = Ramp(4);
  s.background = 2;
  WriteFile("PICTURE.GIF", MakeGif(s, {0, 1, 3, 3, 1, 0}));
  // No Mode13() call comes first: LoadGIF switches the mode itself, unlike the PCX and BMP
  // loaders, whose tests set it before loading.
  LoadGIF("PICTURE");
  ASSERT_TRUE(InMode13());
  // GIF colours drop to 6 bits by integer division by 4: entry 3, (3, 252, 21), must read (0, 63,
  // 5). PCX and BMP divide by 4.05 instead.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Dac(i), (std::array<uint8_t, 3>{uint8_t(i / 4), uint8_t((255 - i) / 4), uint8_t(i * 7 / 4)}));
  EXPECT_EQ(Dac(4), m().vga.dac()[4]);  // further entries: the mode's defaults
  const uint8_t want[2][3] = {{0, 1, 3}, {3, 1, 0}};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The frame covers columns 10 to 12 and rows 20 and 21, so (11, 21) must be want[1][1] = 1.
      // Everything outside it must hold background index 2.
      const bool in = x >= 10 && x < 13 && y >= 20 && y < 22;
      ASSERT_EQ(Pixel(x, y), in ? want[y - 20][x - 10] : 2) << x << "," << y;
    }
}

TEST_F(Image13, GifNamesAndMissingFile) {
  GifSpec s;
  s.global = Ramp(2);
  WriteFile("PICTURE.TMP", MakeGif(s, {1}));
  // A name with a dot is used as it stands, so the extension need not be GIF; only a name without
  // a dot gets ".GIF" added.
  LoadGIF("PICTURE.TMP");
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(stdmod::GifFileName("PICTURE"), "PICTURE.GIF");
  EXPECT_EQ(stdmod::GifFileName("A.B"), "A.B");
  ExpectFatal([] { LoadGIF("NOWHERE"); }, "File not found: NOWHERE.GIF");
}

TEST_F(Image13, GifLargerThanTheScreenIsCut) {
  GifSpec s;
  s.width = 400, s.height = 300;
  s.global = Ramp(256);
  std::vector<uint8_t> px;
  // The pattern tells clipping from spilling: if the 80 surplus columns ran on into the next row,
  // (0, 1) would show f(320, 0) = 192 instead of 3.
  auto f = [](int x, int y) { return uint8_t(x * 7 + y * 3); };
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) px.push_back(f(x, y));
  WriteFile("BIG.GIF", MakeGif(s, px));
  LoadGIF("BIG.GIF");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), f(x, y)) << x << "," << y;
}

TEST_F(Image13, GifInterlacedRowsInPassOrder) {
  // 2 x 13 at (100, 50): passes give rows 0, 8 | 4, 12 | 2, 6, 10 | 1, 3, 5, 7, 9, 11.
  GifSpec s;
  s.left = 100, s.top = 50, s.width = 2, s.height = 13;
  s.interlaced = true;
  s.global = Ramp(16);
  const int order[] = {0, 8, 4, 12, 2, 6, 10, 1, 3, 5, 7, 9, 11};
  std::vector<uint8_t> px;
  // Each row is filled with its own number, so the file holds 0 0 8 8 4 4 and so on, and once the
  // rows are put in place row r must read r.
  for (int r : order) px.insert(px.end(), {uint8_t(r), uint8_t(r)});
  WriteFile("LACE.GIF", MakeGif(s, px));
  LoadGIF("LACE");
  for (int r = 0; r < 13; ++r) {
    EXPECT_EQ(Pixel(100, 50 + r), r) << r;
    EXPECT_EQ(Pixel(101, 50 + r), r) << r;
  }
  EXPECT_EQ(Pixel(100, 63), 0);  // background below the frame
}

TEST_F(Image13, GifInterlacedTallerThanTheScreenFillsEveryRow) {
  // The first pass runs past row 199; the later passes still fill the rows between.
  GifSpec s;
  // The first pass visits rows 0, 8, ... 256. Its pixels for rows 200 to 256 must still be decoded
  // and dropped, or every later pass would start with the wrong pixels.
  s.width = 1, s.height = 260;
  s.interlaced = true;
  s.global = Ramp(256);
  std::vector<uint8_t> px;
  for (int pass = 0; pass < 4; ++pass) {
    // These are the first row and row step of each interlace pass; together the four passes visit
    // every row exactly once.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int r = start[pass]; r < 260; r += step[pass]) px.push_back(uint8_t(r));
  }
  // The rows checked hold 0 to 199, so a row the loader left at background 255 cannot pass for a
  // filled one.
  s.background = 0xFF;
  WriteFile("TALL.GIF", MakeGif(s, px));
  LoadGIF("TALL");
  for (int r = 0; r < 200; ++r) ASSERT_EQ(Pixel(0, r), uint8_t(r)) << r;
}

TEST_F(Image13, GifOneRowInterlaced) {
  GifSpec s;
  s.width = 3, s.height = 1;
  s.interlaced = true;
  s.global = Ramp(4);
  s.background = 3;
  WriteFile("ONE.GIF", MakeGif(s, {1, 2, 1, 2, 2, 2}));  // three pixels too many
  LoadGIF("ONE");
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(Pixel(2, 0), 1);
  // With a height of 1 the later passes would start at rows 4, 2 and 1, all outside the frame. The
  // surplus pixels must therefore vanish and not land on these rows.
  for (int y = 1; y < 200; ++y) ASSERT_EQ(Pixel(0, y), 3) << y;
}

TEST_F(Image13, GifExtensionsBeforeTheImage) {
  GifSpec s;
  // The loader has to step over each extension's sub-blocks up to the zero-length one. Stopping
  // one block early or late would make it take comment bytes for the next block's type.
  s.global = Ramp(4);
  s.width = 2;
  s.before_image = {Extension(0xFE, Bytes(300, 'c')),  // a comment of two sub-blocks
                    Extension(0xF9, {}),               // no data at all
                    Extension(0x01, Bytes(12, 0))};
  WriteFile("NOTE.GIF", MakeGif(s, {3, 1}));
  LoadGIF("NOTE");
  EXPECT_EQ(Pixel(0, 0), 3);
  EXPECT_EQ(Pixel(1, 0), 1);
}

TEST_F(Image13, GifWithoutGlobalTableKeepsTheDac) {
  Mode13();
  stdmod::ChangePal(0, 1, 2, 3);
  stdmod::ChangePal(200, 4, 5, 6);
  // Taken after entries 0 and 200 got values of their own, so the comparison also fails if the
  // load puts default colours back.
  const auto before = m().vga.dac();
  GifSpec s;
  s.width = 2;
  WriteFile("BARE.GIF", MakeGif(s, {200, 0}));
  LoadGIF("BARE");
  EXPECT_EQ(m().vga.dac(), before);
  EXPECT_EQ(Pixel(0, 0), 200);
}

TEST_F(Image13, GifRefusals) {
  GifSpec good;
  good.global = Ramp(2);
  const Bytes ok = MakeGif(good, {1});
  // That is offset 19, where the first block type is expected. The cuts below are measured the
  // same way: 9 bytes end 3 bytes into the screen descriptor, 15 bytes leave 2 of the 6 table
  // bytes.
  const size_t image_at = 6 + 7 + 6;  // signature, screen descriptor, 2 x 3 table bytes
  // The files are built by functions called in the loop; they capture ok and good by reference, so
  // both must outlive the table.
  struct Case {
    const char* what;
    std::function<Bytes()> file;
    const char* message;
  } cases[] = {
      {"GIF89a", [&] { Bytes b = ok; b[4] = '9'; return b; }, "Not a GIF87a file."},
      {"empty", [] { return Bytes{}; }, "Not a GIF87a file."},
      {"short signature", [&] { return Bytes(ok.begin(), ok.begin() + 4); }, "Not a GIF87a file."},
      {"aspect ratio", [&] { GifSpec s = good; s.aspect = 49; return MakeGif(s, {1}); }, "Bad screen descriptor."},
      {"cut in the descriptor", [&] { return Bytes(ok.begin(), ok.begin() + 9); }, "Bad screen descriptor."},
      {"cut in the table", [&] { return Bytes(ok.begin(), ok.begin() + 15); }, "Bad screen descriptor."},
      {"trailer before the image", [&] { Bytes b(ok.begin(), ok.begin() + image_at); b.push_back(0x3B); return b; }, "Unknown extension type."},
      {"no block at all", [&] { return Bytes(ok.begin(), ok.begin() + image_at); }, "Unknown extension type."},
      {"cut in an extension", [&] { Bytes b(ok.begin(), ok.begin() + image_at); b.insert(b.end(), {0x21, 0xFE, 10, 'a'}); return b; }, "Unknown extension type."},
      {"local colour table", [&] { GifSpec s = good; s.local_table = true; return MakeGif(s, {1}); }, "Can't handle local colormaps."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Clears the text screen, so that a message from the previous case cannot satisfy the search
    // for this one. No key is typed here, unlike in the PCX and BMP refusals.
    Boot();
    WriteFile("BAD.GIF", k.file());
    ExpectFatal([] { LoadGIF("BAD"); }, k.message);
  }
}

TEST_F(Image13, GifMessagePrintedBeforeTheModeChange) {
  GifSpec s;
  s.local_table = true;
  WriteFile("LOCAL.GIF", MakeGif(s, {0}));
  // The message starts on row 5 and must leave the cursor on row 6. The image descriptor therefore
  // has to be checked before the mode is set, since a mode change would clear the text and move
  // the cursor.
  m().video_bios.SetCursor(5, 0);
  ExpectFatal([] { LoadGIF("LOCAL"); }, "Can't handle local colormaps.");
  // Printed on the text screen at the cursor, the mode never changed.
  EXPECT_EQ(m().vga.display().bios_mode, 0x03);
  uint8_t row, col;
  m().video_bios.GetCursor(row, col);
  EXPECT_EQ(row, 6);
}

TEST_F(Image13, GifDamagedDataStopsQuietly) {
  GifSpec s;
  s.width = 4, s.height = 1;
  s.global = Ramp(4);
  s.background = 3;
  // Builds a one-row GIF from raw LZW codes and returns its four pixels; a 3 is a pixel that
  // stayed background. With a minimum code size of 2, clear is 4, end is 5, the first free code is
  // 6 and codes start 3 bits wide. The parameter m hides the fixture's m() inside this lambda.
  auto load = [&](const std::function<void(CodeWriter&)>& codes, int m = 2, size_t cut = 0) {
    GifSpec t = s;
    t.min_code_size = m;
    CodeWriter w(m);
    codes(w);
    Bytes data = w.Finish();
    // Cuts the packed code bytes before they are split into sub-blocks, so the block structure
    // stays valid and only the code stream ends early. cut must not exceed the data size.
    data.resize(data.size() - cut);
    Bytes b = GifHead(t);
    PutSubBlocks(b, data);
    WriteFile("D.GIF", b);
    // Damage in the image data is not fatal: the loader must return, keeping what it has drawn,
    // whereas a bad header ends the program.
    EXPECT_EQ(ExitStatus([] { LoadGIF("D"); }), -1);
    return std::vector<uint8_t>{Pixel(0, 0), Pixel(1, 0), Pixel(2, 0), Pixel(3, 0)};
  };
  using V = std::vector<uint8_t>;
  // Code == NextCode: OldCode's string and its first character (1, then 1 1).
  EXPECT_EQ(load([](CodeWriter& w) { w.Code(w.clear()); w.Code(1); w.Code(w.next()); w.Code(0); }), (V{1, 1, 1, 0}));
  // No clear code at the start: decoded all the same.
  EXPECT_EQ(load([](CodeWriter& w) { w.Code(2 /*root 2*/); w.Code(1); w.Code(w.end()); }), (V{2, 1, 3, 3}));
  // A code above NextCode ends the decoding; what was drawn stays.
  EXPECT_EQ(load([](CodeWriter& w) { w.Code(w.clear()); w.Code(1); w.Code(7); w.Code(0); }), (V{1, 3, 3, 3}));
  // A first code that is no root.
  EXPECT_EQ(load([](CodeWriter& w) { w.Code(w.clear()); w.Code(w.next()); w.Code(0); }), (V{3, 3, 3, 3}));
  // Minimum code sizes that make no sense: nothing decoded, the screen set up.
  for (int m : {0, 9, 12, 255}) EXPECT_EQ(load([](CodeWriter& w) { w.Code(1); }, m), (V{3, 3, 3, 3})) << m;
  // The data ends in the middle of a code: 8 of the 12 bits of clear, 1, 2, 1 are there.
  EXPECT_EQ(load([](CodeWriter& w) { w.Code(w.clear()); w.Code(1); w.Code(2); w.Code(1); }, 2, 1), (V{1, 3, 3, 3}));
}

TEST_F(Image13, GifFullTableStaysAt12Bits) {
  // 5000 codes without a clear: the table fills at 4096 and the codes stay 12 bits.
  GifSpec s;
  s.width = 320, s.height = 200;
  s.global = Ramp(4);
  s.min_code_size = 2;
  CodeWriter w(2);
  w.Code(w.clear());
  std::vector<uint8_t> want;
  // Every code is a root, and each one after the first adds a table entry. Starting at 6, the
  // table reaches 4096 with the 4091st code, so the last 909 codes are read with a full table.
  for (int i = 0; i < 5000; ++i) {
    w.Code(i % 3);
    want.push_back(uint8_t(i % 3));
  }
  w.Code(w.end());
  Bytes b = GifHead(s);
  PutSubBlocks(b, w.Finish());
  WriteFile("FULL.GIF", b);
  LoadGIF("FULL");
  // The frame is as wide as the screen, so pixel i is simply byte i; the last one, 4999, lies in
  // row 15 at column 199.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(screen13()[i], want[i]) << i;
}

// --- PCX --------------------------------------------------------------------------

TEST_F(Image13, PcxRunsAndSinglePixels) {
  Mode13();
  // PCX files are drawn over what is already there, so a filler of 99 shows which pixels the
  // loader left alone.
  std::memset(screen13(), 99, 64000);
  // Row 0: 2 singles, a run of 5 (C5h 07h), one single; row 1: a run of 0, then 8 singles.
  Bytes data = {1, 2, 0xC5, 7, 9, 0xC0, 5, 10, 11, 12, 13, 14, 15, 16, 17};
  // Each row decodes to exactly 8 bytes: 2 + 5 + 1 for row 0. The run of 0 in row 1 uses up its
  // value byte, 5, without drawing it, so the row starts with 10.
  WriteFile("RUN.PCX", MakePcx(8, 2, 8, data, Ramp(256)));
  LoadPCX("RUN");
  const uint8_t row0[] = {1, 2, 7, 7, 7, 7, 7, 9, 99};
  const uint8_t row1[] = {10, 11, 12, 13, 14, 15, 16, 17, 99};
  // Goes one column past the picture: column 8 must still hold the filler.
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(Pixel(x, 0), row0[x]) << x;
    EXPECT_EQ(Pixel(x, 1), row1[x]) << x;
  }
  EXPECT_EQ(Pixel(0, 2), 99);
}

TEST_F(Image13, PcxColumn319AndWiderRows) {
  Mode13();
  std::memset(screen13(), 99, 64000);
  // 330 bytes per line: a single at 318, a run from 319 past the edge, no bleeding into
  // the next row.
  Bytes data = {0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1};  // 5 x 63 = 315 pixels
  // 2, 3 and 4 land on columns 315 to 317, the run of four 5s covers 318 to 321 across the screen
  // edge, and eight 6s fill 322 to 329.
  data.insert(data.end(), {2, 3, 4, 0xC4, 5, 6, 6, 6, 6, 6, 6, 6, 6});  // 315..329
  data.insert(data.end(), {8});
  WriteFile("WIDE.PCX", MakePcx(330, 2, 330, data, Ramp(256)));
  LoadPCX("WIDE.PCX");
  EXPECT_EQ(Pixel(314, 0), 1);
  EXPECT_EQ(Pixel(317, 0), 4);
  EXPECT_EQ(Pixel(318, 0), 5);
  EXPECT_EQ(Pixel(319, 0), 5);
  // The 8 belongs here only if the ten bytes past column 319 were consumed as part of row 0;
  // otherwise a 5 or a 6 would appear.
  EXPECT_EQ(Pixel(0, 1), 8);
}

TEST_F(Image13, PcxRunPastTheRowEndIsCut) {
  Mode13();
  std::memset(screen13(), 99, 64000);
  // CAh is a run of 10 in a row of 4 bytes. The six left over are dropped, not carried on, so row
  // 1 starts with the 1 that follows the run.
  WriteFile("CUT.PCX", MakePcx(4, 3, 4, {0xCA, 7, 1, 2}, Ramp(256)));
  LoadPCX("CUT");
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, 0), 7);
  EXPECT_EQ(Pixel(4, 0), 99);
  EXPECT_EQ(Pixel(0, 1), 1);
  EXPECT_EQ(Pixel(1, 1), 2);
}

TEST_F(Image13, PcxStopsAfterTheLastRow) {
  Mode13();
  std::memset(screen13(), 99, 64000);
  // The four 3s are surplus after two rows of two; a decoder led by the data instead of the height
  // would draw them on row 2.
  WriteFile("TWO.PCX", MakePcx(2, 2, 2, {1, 1, 2, 2, 3, 3, 3, 3}, Ramp(256)));
  LoadPCX("TWO");
  EXPECT_EQ(Pixel(0, 1), 2);
  EXPECT_EQ(Pixel(0, 2), 99);
}

TEST_F(Image13, PcxPaletteLeavesEntryZero) {
  Mode13();
  stdmod::ChangePal(0, 1, 2, 3);
  std::vector<Rgb8> pal = Ramp(256);
  pal[0] = {255, 255, 255};
  pal[1] = {255, 81, 80};  // 62, 20, 19: int(v / 4.05)
  WriteFile("PAL.PCX", MakePcx(1, 1, 1, {1}, pal));
  LoadPCX("PAL");
  EXPECT_EQ(Dac(0), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Dac(1), (std::array<uint8_t, 3>{62, 20, 19}));
  auto int405 = [](int v) { return uint8_t(v / 4.05); };
  // PCX colours are cut off, not rounded: entry 200 is (200, 55, 120), which gives (49, 13, 29).
  EXPECT_EQ(Dac(200), (std::array<uint8_t, 3>{int405(200), int405(55), int405((200 * 7) & 255)}));
}

TEST_F(Image13, PcxEmptyOrMissingDrawsNothing) {
  Mode13();
  std::memset(screen13(), 99, 64000);
  const auto dac = m().vga.dac();
  WriteFile("EMPTY.PCX", {});
  LoadPCX("EMPTY");
  // A missing PCX file returns quietly, where a missing GIF or BMP ends the program. These calls
  // are not wrapped in ExitStatus, so a program exit would fail the test as an uncaught exception.
  LoadPCX("MISSING");
  EXPECT_EQ(Screen(), std::vector<uint8_t>(64000, 99));
  EXPECT_EQ(m().vga.dac(), dac);
}

TEST_F(Image13, PcxRefusalsWaitForAKey) {
  const struct {
    uint8_t manufacturer, bits;
    const char* message;
  } cases[] = {{11, 8, "Unknown type."}, {10, 4, "Not an 8 bit image."}, {0, 1, "Unknown type."}};
  // The last case has both fields wrong and expects "Unknown type.", so the manufacturer byte must
  // be judged before the bit depth.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    Boot();
    Mode13();
    WriteFile("BAD.PCX", MakePcx(1, 1, 1, {1}, {}, k.manufacturer, k.bits));
    // The key has to be in the buffer before the load, because the loader takes one before it
    // exits. Boot emptied the buffer, so this is the only key there.
    TypeKey();
    ExpectFatal([] { LoadPCX("BAD"); }, k.message);
    EXPECT_FALSE(KeyWaiting());  // the key was waited for
  }
}

// --- BMP --------------------------------------------------------------------------

TEST_F(Image13, BmpFullScreen) {
  Mode13();
  auto f = [](int x, int y) { return uint8_t(x ^ y); };
  std::vector<Rgb8> pal = Ramp(256);
  pal[5] = {255, 128, 2};  // 63, 32, 0: value / 4.05 rounded
  // The loader appends ".bmp" in lower case, yet finds this upper-case file: names on the drive
  // are matched without regard to case.
  WriteFile("FULL.BMP", MakeBmp(320, 200, f, pal));
  LoadBMP("FULL");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), f(x, y)) << x << "," << y;
  EXPECT_EQ(Dac(5), (std::array<uint8_t, 3>{63, 32, 0}));
  // BMP colours are rounded where PCX colours are cut off. Entry 77 is (77, 178, 27) and gives
  // (19, 44, 7); cutting off would give 43 and 6 for the last two.
  auto round405 = [](int v) { return uint8_t(std::lround(v / 4.05)); };
  EXPECT_EQ(Dac(255), (std::array<uint8_t, 3>{63, 0, round405((255 * 7) & 255)}));
  EXPECT_EQ(Dac(77), (std::array<uint8_t, 3>{round405(77), round405(255 - 77), round405((77 * 7) & 255)}));
}

TEST_F(Image13, BmpRowsShowTheirFillBytes) {
  for (int width : {100, 101, 102, 103}) {
    SCOPED_TRACE(width);
    Boot();
    Mode13();
    std::memset(screen13(), 99, 64000);
    auto f = [](int x, int y) { return uint8_t(x + y); };
    WriteFile("PAD.BMP", MakeBmp(width, 100, f));
    LoadBMP("PAD");
    // BMP rows are padded to a multiple of 4: 100 needs no fill bytes, while 101, 102 and 103 all
    // become 104 with 3, 2 and 1 of them.
    const int row = width + ((-width) & 3);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 110; ++x) {
        // The picture's largest value is 102 + 99 = 201, below EEh, so a fill byte cannot be
        // mistaken for a pixel.
        const uint8_t want = x < width ? f(x, y) : x < row ? 0xEE : 99;
        ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
      }
    EXPECT_EQ(Pixel(0, 100), 99);
  }
}

TEST_F(Image13, BmpLargerThanTheScreenIsCut) {
  Mode13();
  auto f = [](int x, int y) { return uint8_t(x * 3 + y); };
  // BMP rows are stored bottom up, so the file begins with rows 259 to 200, which must be skipped
  // for the top of the picture to land on row 0. Each stored row takes 332 bytes for 330 pixels.
  WriteFile("BIG.BMP", MakeBmp(330, 260, f));
  LoadBMP("BIG");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), f(x, y)) << x << "," << y;
}

TEST_F(Image13, BmpNames) {
  Mode13();
  WriteFile("LOGO.bmp", MakeBmp(1, 1, [](int, int) { return uint8_t(42); }));
  LoadBMP("");  // nothing at all
  EXPECT_EQ(Pixel(0, 0), 0);
  // Trailing spaces are removed before the extension is added, but a name that already has a dot
  // is kept whole, spaces included, as "A.BMP " shows.
  LoadBMP("LOGO  ");
  EXPECT_EQ(Pixel(0, 0), 42);
  EXPECT_EQ(stdmod::BmpFileName("LOGO  "), "LOGO.bmp");
  EXPECT_EQ(stdmod::BmpFileName("A.BMP "), "A.BMP ");
  ExpectFatal([] { LoadBMP("GONE"); }, "File not found: GONE.bmp");
}

TEST_F(Image13, BmpRefusals) {
  auto f = [](int, int) { return uint8_t(1); };
  const struct {
    const char* what;
    Bytes file;
    const char* message;
  } cases[] = {
      {"not BM", [&] { Bytes b = MakeBmp(2, 2, f); b[0] = 'X'; return b; }(), "Unknown type."},
      {"compressed", MakeBmp(2, 2, f, {}, 8, 1), "Unknown type."},
      {"4 bits", MakeBmp(2, 2, f, {}, 4), "Not an 8 bit image."},
      {"24 bits", MakeBmp(2, 2, f, {}, 24), "Not an 8 bit image."},
      {"empty file", {}, "Unknown type."},
      {"only BM", {'B', 'M'}, "Not an 8 bit image."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Boot();
    Mode13();
    // The two-byte file passes the signature check and is refused for its bit depth, while an
    // empty file already fails on the signature.
    WriteFile("BAD.BMP", k.file);
    TypeKey();
    ExpectFatal([] { LoadBMP("BAD.BMP"); }, k.message);
    EXPECT_FALSE(KeyWaiting());
  }
}

TEST_F(Image13, BmpDamagedHeadersDrawOnlyInsideTheScreen) {
  auto f = [](int x, int y) { return uint8_t(7); };
  // Overwrites four header bytes, low byte first: offset 10 holds the start of the pixel data, 18
  // the width and 22 the height, both signed. The values are limits of 32-bit arithmetic: INT_MIN
  // cannot be negated, and padding a width of 7FFFFFFFh to a multiple of 4 overflows.
  auto with = [&](size_t at, uint32_t v) {
    Bytes b = MakeBmp(16, 16, f);
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"height INT_MIN", with(22, 0x80000000u)},
      {"negative height", with(22, uint32_t(-16))},
      {"huge width", with(18, 0x7FFFFFFFu)},
      {"negative width", with(18, 0x80000001u)},
      {"huge height", with(22, 0x7FFFFFFFu)},
      {"data past the end", with(10, 0xFFFFFFF0u)},
      {"cut in the palette", [&] { Bytes b = MakeBmp(16, 16, f); b.resize(300); return b; }()},
      {"cut in the rows", [&] { Bytes b = MakeBmp(16, 16, f); b.resize(1078 + 40); return b; }()},
  };
  // The type and bit depth stay valid in every case, so the loader gets past its refusals and must
  // return normally. Pixels start at 14 + 40 + 1024 = 1078, so the last case keeps two and a half
  // rows of 16 bytes.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Boot();
    Mode13();
    WriteFile("D.BMP", k.file);
    EXPECT_EQ(ExitStatus([] { LoadBMP("D"); }), -1);
  }
}

}  // namespace

namespace {

using namespace stdtest;

class Image13Damaged : public GraphicsTest {};

// Every prefix of a good file: the loader draws what it can or ends with its message.
TEST_F(Image13Damaged, TruncatedFilesEndCleanly) {
  GifSpec g;
  g.width = 5, g.height = 3;
  g.interlaced = true;
  g.global = {{1, 2, 3}, {4, 5, 6}};
  g.before_image = {Extension(0xFE, {'h', 'i'})};
  const Bytes gif = MakeGif(g, {1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1});
  // Three pixels with 4 bytes per line: each row decodes to four bytes, the fourth being fill, and
  // both rows contain a run, so some cuts fall between a count and its value.
  const Bytes pcx = MakePcx(3, 2, 4, {1, 0xC3, 2, 3, 0xC2, 4, 5}, {{255, 0, 0}, {0, 255, 0}});
  const Bytes bmp = MakeBmp(3, 2, [](int x, int y) { return uint8_t(x + y); });
  const struct {
    const char* name;
    const Bytes& file;
    void (*load)(std::string_view);
  } formats[] = {{"T.GIF", gif, stdmod::LoadGIF}, {"T.PCX", pcx, stdmod::LoadPCX}, {"T.BMP", bmp, stdmod::LoadBMP}};
  for (const auto& f : formats) {
    // Runs from the empty file up to and including the whole one, so the undamaged file is tried
    // as well.
    for (size_t n = 0; n <= f.file.size(); ++n) {
      SCOPED_TRACE(std::string(f.name) + " cut at " + std::to_string(n));
      Boot();
      Mode13();
      WriteFile(f.name, Bytes(f.file.begin(), f.file.begin() + long(n)));
      // Typed every time because a PCX or BMP refusal waits for a key. If the load does not use
      // it, the next Boot empties the buffer.
      TypeKey();
      const int status = ExitStatus([&] { f.load(f.name); });
      ASSERT_TRUE(status == -1 || status == 1) << status;
      if (status == 1)
        EXPECT_TRUE(screen().find("Not a GIF87a file.") != std::string::npos ||
                    screen().find("Bad screen descriptor.") != std::string::npos ||
                    screen().find("Unknown extension type.") != std::string::npos ||
                    screen().find("Unknown type.") != std::string::npos ||
                    screen().find("Not an 8 bit image.") != std::string::npos)
            << screen();
    }
  }
}

TEST_F(Image13Damaged, ZeroLengthDataAndOddFiles) {
  // The image data is a zero-length sub-block: the screen is set up, nothing decoded.
  GifSpec g;
  g.width = 4;
  g.background = 9;
  Bytes b = GifHead(g);
  // GifHead stops where the sub-blocks begin, so this single zero is both the start and the end of
  // the image data.
  b.push_back(0);
  WriteFile("NODATA.GIF", b);
  stdmod::LoadGIF("NODATA");
  EXPECT_EQ(screen13()[0], 9);

  // A link out of the drive (to a device that never ends) is a missing file; a FIFO and
  // a directory in place of a file are refused at once, nothing read or waited for.
  std::filesystem::create_symlink("/dev/zero", c / "ZERO.GIF");
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
  // opened it would hang the test.
  ASSERT_EQ(::mkfifo((c / "FIFO.PCX").c_str(), 0644), 0);
  std::filesystem::create_directory(c / "DIR.BMP");
  EXPECT_EQ(ExitStatus([] { stdmod::LoadGIF("ZERO"); }), 1);
  EXPECT_NE(screen().find("File not found"), std::string::npos) << screen();
  // Unlike a missing PCX file, one that exists but cannot be opened is fatal.
  EXPECT_EQ(ExitStatus([] { stdmod::LoadPCX("FIFO"); }), 1);
  EXPECT_NE(screen().find("Permission denied"), std::string::npos) << screen();
  EXPECT_EQ(ExitStatus([] { stdmod::LoadBMP("DIR"); }), 1);
  EXPECT_NE(screen().find("DIR.bmp"), std::string::npos) << screen();
}

}  // namespace
