// Image decoding for the 320x200 screen: the GIF, PCX and BMP decoders drawing a whole
// screen from a file held in memory, and LoadBMP through the virtual PC's DOS files,
// against memcpy of the 64000 bytes (the limit) and giflib (a peer) when installed.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "support/ratios.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/pcx.h"
#include "tarvik/std/image13.h"

#if BENCH_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

constexpr int kW = 320, kH = 200;
using Bytes = std::vector<uint8_t>;

// Smooth bands of colour, as a dithered-free picture would have: LZW finds long strings.
uint8_t Picture(int x, int y) { return uint8_t((x * x + 3 * y * y) / 97 + x / 5); }

// Low byte first, as all three formats store their words: 320 (0x140) becomes 0x40, 0x01.
void Put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// A GIF87a of the picture with a full LZW encoder (variable code size, clear at 4096).
Bytes MakeGif() {
  Bytes b = {'G', 'I', 'F', '8', '7', 'a'};
  Put16(b, kW);
  Put16(b, kH);
  // 0xF7 announces a global table of 256 colours, so exactly 768 palette bytes must follow these
  // three.
  b.insert(b.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
  b.push_back(0x2C);
  Put16(b, 0), Put16(b, 0), Put16(b, kW), Put16(b, kH);
  b.push_back(0);
  b.push_back(8);
  Bytes codes;
  uint32_t acc = 0;
  // With 8-bit pixels, codes 0 to 255 stand for themselves, 256 clears the table and 257 ends the
  // data. The first free code is therefore 258 and codes start 9 bits wide.
  int bits = 0, size = 9, next = 258;
  auto emit = [&](int code) {
    // Codes are packed from the lowest bit up. At most 7 bits are left over from the call before,
    // so with a 12-bit code acc holds no more than 19.
    acc |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) {
      codes.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
  };
  std::vector<int> table(4096 * 256, -1);  // (prefix, byte) -> code
  emit(256);
  int prefix = Picture(0, 0);
  for (int i = 1; i < kW * kH; ++i) {
    const uint8_t c = Picture(i % kW, i / kW);
    const int found = table[prefix * 256 + c];
    if (found >= 0) {
      prefix = found;
      continue;
    }
    emit(prefix);
    if (next < 4096) {
      table[prefix * 256 + c] = next++;
      // The decoder adds each entry one code later than this encoder, hence > and not >=. Adding
      // entry 511 makes next 512 and the width stays 9; adding entry 512 makes it 513, and the
      // following code has 10 bits.
      if (next > (1 << size) && size < 12) ++size;
    } else {
      // The clear code must go out at the old width of 12 bits, so size is reset after it. The
      // pair that found the table full is not stored; its last byte starts the next string.
      emit(256);
      std::fill(table.begin(), table.end(), -1);
      size = 9;
      next = 258;
    }
    prefix = c;
  }
  emit(prefix);
  emit(257);
  if (bits > 0) codes.push_back(uint8_t(acc));
  // Image data travels in blocks of at most 255 bytes, each behind its length byte. The zero
  // pushed after the loop is the empty block that ends them, and 0x3B closes the file.
  for (size_t i = 0; i < codes.size(); i += 255) {
    size_t n = std::min<size_t>(255, codes.size() - i);
    b.push_back(uint8_t(n));
    b.insert(b.end(), codes.begin() + long(i), codes.begin() + long(i + n));
  }
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

Bytes MakePcx() {
  Bytes b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
  // The window holds the last column and row, not the size: 319 is 0x3F, 0x01. The last row, 199,
  // fits one byte, so b[11] keeps its zero; a height above 256 would need it set.
  b[8] = uint8_t(kW - 1), b[9] = uint8_t((kW - 1) >> 8), b[10] = uint8_t(kH - 1);
  b[66] = uint8_t(kW), b[67] = uint8_t(kW >> 8);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW;) {
      const uint8_t c = Picture(x, y);
      int n = 1;
      while (x + n < kW && n < 63 && Picture(x + n, y) == c) ++n;
      // A byte with both top bits set is a run count, so a lone pixel of 0xC0 or more needs a
      // count of 1. Five pixels of 0x20 become C5 20, and a single 0xC8 becomes C1 C8. The count
      // has six bits, hence the limit of 63.
      if (n > 1 || c >= 0xC0) b.push_back(uint8_t(0xC0 + n));
      b.push_back(c);
      x += n;
    }
  b.push_back(0x0C);
  for (int i = 0; i < 768; ++i) b.push_back(uint8_t(i));
  return b;
}

Bytes MakeBmp() {
  Bytes b = {'B', 'M'};
  auto put32 = [&](uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); };
  // Pixels start at 1078: 14 bytes of file header, 40 of info header and 1024 of palette. Changing
  // any of these parts means changing both places where 1078 stands.
  put32(1078 + kW * kH), put32(0), put32(1078), put32(40), put32(kW), put32(kH);
  Put16(b, 1), Put16(b, 8);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < 1024; ++i) b.push_back(uint8_t(i));
  // A positive height means the bottom row comes first. Rows must fill a multiple of 4 bytes; 320
  // does, so no padding is written.
  for (int y = kH - 1; y >= 0; --y)
    for (int x = 0; x < kW; ++x) b.push_back(Picture(x, y));
  return b;
}

// One target serves all three decoders. Palettes are dropped, so only pixel indexes are compared.
// PlotRow and Row cut a row at the right edge but trust y, r and x to lie on the screen; Rows
// returns the last row inclusive, 199 for 200 rows.
struct Screen : imageio::GifTarget, imageio::PcxTarget, imageio::BmpTarget {
  uint8_t px[kW * kH];
  void Start(const imageio::GifScreen& s) override { std::memset(px, s.background, sizeof px); }
  void SetPalette(int, std::span<const imageio::Rgb6>) override {}
  void PlotRow(int x, int y, std::span<const uint8_t> row) override {
    std::memcpy(px + y * kW + x, row.data(), std::min<size_t>(row.size(), size_t(kW - x)));
  }
  RowRange Rows(int64_t h) override { return {0, std::min<int64_t>(h, kH) - 1}; }
  std::span<uint8_t> Row(int64_t r, int64_t n) override {
    return {px + r * kW, size_t(std::min<int64_t>(n, kW))};
  }
};

void Screen_Memcpy(benchmark::State& st) {
  std::vector<uint8_t> src(kW * kH, 7), dst(kW * kH);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Screen_Memcpy);

void Gif_Decode(benchmark::State& st) {
  const Bytes file = MakeGif();
  Screen s;
  for (auto _ : st) {
    imageio::MemorySource src(file);
    imageio::DecodeGif(src, s);
    benchmark::ClobberMemory();
  }
  // The last pixel is compared once, after the timing, which catches a decode that stopped early
  // without adding cost to the loop.
  if (s.px[kW * kH - 1] != Picture(kW - 1, kH - 1)) st.SkipWithError("wrong picture");
  st.counters["file_bytes"] = double(file.size());
}
BENCHMARK(Gif_Decode);

#if BENCH_HAVE_GIFLIB
void Gif_Giflib(benchmark::State& st) {
  const Bytes file = MakeGif();
  struct Cursor {
    const Bytes* f;
    size_t pos;
  };
  uint8_t out[kW * kH];
  for (auto _ : st) {
    Cursor cur{&file, 0};
    int err = 0;
    // giflib reads through this callback, which finds its cursor in UserData. The count is cut to
    // the bytes left, so at the end of the file it returns 0.
    GifFileType* g = DGifOpen(&cur, [](GifFileType* gf, GifByteType* buf, int n) {
      auto* c = static_cast<Cursor*>(gf->UserData);
      n = int(std::min<size_t>(size_t(n), c->f->size() - c->pos));
      std::memcpy(buf, c->f->data() + c->pos, size_t(n));
      c->pos += size_t(n);
      return n;
    }, &err);
    if (!g || DGifSlurp(g) != GIF_OK) {
      st.SkipWithError("giflib failed");
      break;
    }
    std::memcpy(out, g->SavedImages[0].RasterBits, sizeof out);
    DGifCloseFile(g, &err);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Gif_Giflib);
#endif

void Pcx_Decode(benchmark::State& st) {
  const Bytes file = MakePcx();
  Screen s;
  for (auto _ : st) {
    imageio::MemorySource src(file);
    imageio::DecodePcx(src, s);
    benchmark::ClobberMemory();
  }
  if (s.px[kW * kH - 1] != Picture(kW - 1, kH - 1)) st.SkipWithError("wrong picture");
}
BENCHMARK(Pcx_Decode);

void Bmp_Decode(benchmark::State& st) {
  const Bytes file = MakeBmp();
  Screen s;
  for (auto _ : st) {
    imageio::MemorySource src(file);
    imageio::DecodeBmp8(src, s);
    benchmark::ClobberMemory();
  }
  if (s.px[kW * kH - 1] != Picture(kW - 1, kH - 1)) st.SkipWithError("wrong picture");
}
BENCHMARK(Bmp_Decode);

// The whole LoadBMP: a DOS file on the virtual drive, the DAC, 200 row reads into A000h.
void LoadBMP_ThroughDos(benchmark::State& st) {
  char tmpl[] = "/tmp/bench_image13.XXXXXX";
  if (!::mkdtemp(tmpl)) return st.SkipWithError("no temporary directory");
  const Bytes file = MakeBmp();
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the machine opens it.
  std::ofstream(std::string(tmpl) + "/P.BMP", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  dospc::Settings settings;
  settings.drive_c = tmpl;
  dospc::Machine m(settings);
  dospc::set_current_machine(&m);
  m.video_bios.SetMode(0x13);
  for (auto _ : st) {
    stdmod::LoadBMP("P");
    benchmark::ClobberMemory();
  }
  dospc::set_current_machine(nullptr);
  std::filesystem::remove_all(tmpl);
}
BENCHMARK(LoadBMP_ThroughDos);

// The calls are chained with &&, so each comparison is registered only if the ones before it
// returned true.
const bool ratios = benchsupport::ratio("Gif_Decode", "Screen_Memcpy") &&
                    benchsupport::ratio("Gif_Decode", "Gif_Giflib", "< 1.5") &&
                    benchsupport::ratio("Pcx_Decode", "Screen_Memcpy") &&
                    benchsupport::ratio("Bmp_Decode", "Screen_Memcpy", "< 3") &&
                    benchsupport::ratio("LoadBMP_ThroughDos", "Screen_Memcpy");

}  // namespace

BENCH_MAIN_WITH_RATIOS()
