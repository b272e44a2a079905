// Image import onto an 800x600 page: GIF87a (a photo-like and a flat-colour picture),
// 8-bit BMP and 8-bit PCX, each through the G1 loader from a file of drive C: of the
// virtual PC, and through the decoder alone into host memory; against the peers in the
// same run (giflib's DGifSlurp, SDL2_image's IMG_Load, Allegro 4's load_pcx, each when
// installed) and memcpy of the page for the BMP rows. The loaders that take a file name
// (the G1 loaders, IMG_Load, load_pcx) read the same host file.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "dospc/machine.h"
#include "support/ratios.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/pcx.h"
#include "tarvik/imageio/source.h"
#include "tarvik/svga_g1.h"

// Peer headers come last: they define macros of their own.
#ifdef BENCH_HAVE_GIFLIB
#include <gif_lib.h>
#endif
#ifdef BENCH_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif
#ifdef BENCH_HAVE_ALLEGRO4
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
constexpr int kW = 800, kH = 600;

void Put16(Bytes& b, unsigned v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
// The low half goes first, so the bytes are little-endian throughout: 481078 (0x75736) is written
// as 36 57 07 00.
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// --- the pictures -------------------------------------------------------------------

// Smooth colour fields with a little noise, as a dithered photo has: long LZW strings
// are rare.
std::vector<uint8_t> PhotoPixels() {
  std::vector<uint8_t> p(size_t(kW) * kH);
  // The fixed seed repeats the same noise on each run with the same standard library, so the file
  // size and timings stay comparable.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-3, 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The two waves swing at most 110 around 128, about 18 to 238. With noise of 3 either way
      // the value stays inside a byte, so the clamp matters only if these amplitudes are raised.
      double v = 128 + 60 * std::sin(x * 0.013 + y * 0.007) + 50 * std::cos(x * 0.004 - y * 0.011);
      p[size_t(y) * kW + x] = uint8_t(std::clamp(int(v) + noise(rng), 0, 255));
    }
  return p;
}

// Large areas of a few colours, as a drawing or a screen shot has.
std::vector<uint8_t> FlatPixels() {
  std::vector<uint8_t> p(size_t(kW) * kH);
  // Blocks of 100x75 pixels take values 0 to 5, and the rectangle in the middle adds 10. At (250,
  // 80) the sum is 2 + 3, giving 5; at (350, 225) it is 3 + 9, which is 0 modulo 6, giving 10.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p[size_t(y) * kW + x] = uint8_t(((x / 100) + (y / 75) * 3) % 6 + (x > 300 && x < 500 && y > 200 && y < 400 ? 10 : 0));
  return p;
}

// The palette all three encoders write, as red, green, blue in 8 bits. EncodeBmp swaps the order
// itself. Entry 100 is {100, 244, 155}, since 500 & 255 is 244.
std::vector<std::array<uint8_t, 3>> Palette() {
  std::vector<std::array<uint8_t, 3>> pal(256);
  for (int i = 0; i < 256; ++i) pal[size_t(i)] = {uint8_t(i), uint8_t((i * 5) & 255), uint8_t(255 - i)};
  return pal;
}

// GIF87a with a real LZW stream (minimum code size 8). The code width grows after a
// code is written once the table has reached the width's limit, as the decoders expect;
// a full table is started afresh with a clear code.
Bytes EncodeGif(const std::vector<uint8_t>& pixels) {
  Bytes b = {'G', 'I', 'F', '8', '7', 'a'};
  Put16(b, kW), Put16(b, kH);
  // Bit 7 announces a global colour table and the low bits 7 give its size as 2 to the power 7 +
  // 1, so the 256 entries of Palette() must follow directly after the three bytes.
  b.push_back(0x80 | 7), b.push_back(0), b.push_back(0);
  for (auto& c : Palette()) b.insert(b.end(), c.begin(), c.end());
  b.push_back(0x2C);
  Put16(b, 0), Put16(b, 0), Put16(b, kW), Put16(b, kH);
  b.push_back(0);
  b.push_back(8);

  Bytes data;
  uint32_t acc = 0;
  // Codes 0 to 255 are the pixels themselves, 256 clears and 257 ends, so new strings are numbered
  // from 258 and codes begin with 9 bits.
  int bits = 0, size = 9, next = 258;
  auto emit = [&](int code) {
    acc |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) data.push_back(uint8_t(acc)), acc >>= 8, bits -= 8;
    // This test sees next before the caller adds the new string. When next is 512, the code just
    // written was the last of 9 bits, and the following one has 10. Testing after the addition
    // would widen one code too early. At 12 bits the width stays put.
    if (next >= (1 << size) && size < 12) ++size;
  };
  std::unordered_map<uint32_t, int> table;
  table.reserve(8192);
  emit(256);
  int cur = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    // A code is below 4096 and a pixel below 256, so the key fits 20 bits and each pair of prefix
    // and pixel has its own. Single pixels are not in the table; cur simply starts as the pixel
    // value.
    const uint32_t key = uint32_t(cur) << 8 | pixels[i];
    if (auto it = table.find(key); it != table.end()) {
      cur = it->second;
      continue;
    }
    // Write the known string first and number the new one afterwards, because emit reads next to
    // decide the width.
    emit(cur);
    if (next < 4096) {
      table[key] = next++;
    } else {
      // The clear code is written while next is still 4096 and size 12, the width the decoder is
      // reading. Resetting either before this call would garble the stream. The pair that did not
      // fit is dropped.
      emit(256);
      table.clear();
      next = 258;
      size = 9;
    }
    cur = pixels[i];
  }
  // The loop leaves the last matched string unwritten, so it goes out here, before the end code.
  // Any bits still in acc are then flushed as one byte padded with zeros.
  emit(cur);
  emit(257);
  if (bits > 0) data.push_back(uint8_t(acc));
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    b.push_back(uint8_t(n));
    b.insert(b.end(), data.begin() + long(i), data.begin() + long(i + n));
  }
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

Bytes EncodeBmp(const std::vector<uint8_t>& pixels) {
  Bytes b = {'B', 'M'};
  // The pixel offset 1078 is 14 + 40 + 1024 bytes for file header, info header and palette.
  // BMP_memcpy uses the same number, so a change to the header must be made there too.
  Put32(b, 1078 + kW * kH), Put32(b, 0), Put32(b, 1078), Put32(b, 40), Put32(b, kW), Put32(b, kH);
  Put16(b, 1), Put16(b, 8);
  // Six 32-bit fields close the info header; the fifth is the number of colours used. The zero in
  // the first means uncompressed pixels.
  for (int i = 0; i < 6; ++i) Put32(b, i == 4 ? 256 : 0);
  // BMP palette entries are blue, green, red and a zero byte, the reverse of Palette().
  for (auto& c : Palette()) b.insert(b.end(), {c[2], c[1], c[0], 0});
  // The bottom row is stored first, as the positive height says. A row of 800 bytes is already a
  // multiple of 4; another width might need padding.
  for (int y = kH - 1; y >= 0; --y) b.insert(b.end(), pixels.begin() + long(y) * kW, pixels.begin() + long(y + 1) * kW);
  return b;
}

Bytes EncodePcx(const std::vector<uint8_t>& pixels) {
  Bytes b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  // The window stores the last column and row: 799 is 1F 03 and 599 is 57 02. Here the height
  // needs its high byte as well.
  b[8] = uint8_t(kW - 1), b[9] = uint8_t((kW - 1) >> 8), b[10] = uint8_t(kH - 1), b[11] = uint8_t((kH - 1) >> 8);
  b[12] = 72, b[14] = 72;
  b[65] = 1, b[66] = uint8_t(kW), b[67] = uint8_t(kW >> 8), b[68] = 1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW;) {
      const uint8_t v = pixels[size_t(y) * kW + x];
      int n = 1;
      while (x + n < kW && n < 63 && pixels[size_t(y) * kW + x + n] == v) ++n;
      // Values from 0xC0 up would be read as run counts, so even a single one gets a count of 1:
      // 0xD0 becomes C1 D0. Runs end at the row's edge and at 63, the most a six-bit count holds.
      if (n > 1 || v >= 0xC0) b.push_back(uint8_t(0xC0 + n));
      b.push_back(v);
      x += n;
    }
  // The byte 0x0C marks the 256-colour palette, which must be the last 768 bytes of the file.
  b.push_back(0x0C);
  for (auto& c : Palette()) b.insert(b.end(), c.begin(), c.end());
  return b;
}

// --- the machine and its files --------------------------------------------------------

struct Files {
  fs::path dir;
  std::vector<uint8_t> photo, flat;
  Bytes photo_gif, flat_gif, bmp, photo_pcx, flat_pcx;
};

// The first call builds the pictures, encodes them and writes the files; later calls return the
// same object. Benchmarks that time loading call it before their loop, so this work is not
// measured.
const Files& TheFiles() {
  static Files files = [] {
    Files f;
    // The process number in the name keeps two runs at the same time from sharing a folder.
    f.dir = fs::temp_directory_path() / ("images_bench_" + std::to_string(::getpid()));
    fs::create_directories(f.dir);
    f.photo = PhotoPixels();
    f.flat = FlatPixels();
    f.photo_gif = EncodeGif(f.photo);
    f.flat_gif = EncodeGif(f.flat);
    f.bmp = EncodeBmp(f.photo);
    f.photo_pcx = EncodePcx(f.photo);
    f.flat_pcx = EncodePcx(f.flat);
    auto write = [&](const char* name, const Bytes& b) {
      std::ofstream(f.dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    };
    write("PHOTO.GIF", f.photo_gif);
    write("FLAT.GIF", f.flat_gif);
    write("PHOTO.BMP", f.bmp);
    write("PHOTO.PCX", f.photo_pcx);
    write("FLAT.PCX", f.flat_pcx);
    std::atexit([] { fs::remove_all(TheFiles().dir); });
    return f;
  }();
  return files;
}

// One virtual PC whose drive C: holds the files, in 800x600 with 8 bits.
void Page() {
  // The machine is built on the first call, stays current for the rest of the run and is not
  // deleted. It must be made current before Set800x600, which takes no machine argument. Calling
  // TheFiles() here makes sure that the folder exists first.
  static dospc::Machine* m = [] {
    dospc::Settings s;
    s.drive_c = TheFiles().dir.string();
    s.data_dir = s.drive_c;
    auto* machine = new dospc::Machine(std::move(s));
    dospc::set_current_machine(machine);
    g1::Set800x600();
    return machine;
  }();
  (void)m;
}

// The decoders' target in host memory: the limit of the decoding itself.
struct HostPage final : imageio::GifTarget, imageio::BmpTarget, imageio::PcxTarget {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kW) * kH);
  void Start(const imageio::GifScreen&) override {}
  void PlotRow(int x, int y, std::span<const uint8_t> row) override {
    // A row is cut at the right edge of the page. Nothing checks y or x, so the decoder must stay
    // within the limits it was given.
    std::memcpy(pixels.data() + size_t(y) * kW + x, row.data(), std::min<size_t>(row.size(), size_t(kW - x)));
  }
  void SetPalette(int, std::span<const imageio::Rgb6>) override {}
  // The second value is the last row, inclusive: a height of 600 gives 0 to 599. Taller images are
  // cut to the page.
  RowRange Rows(int64_t height) override { return {0, std::min<int64_t>(height, kH) - 1}; }
  std::span<uint8_t> Row(int64_t r, int64_t bytes) override {
    return std::span(pixels).subspan(size_t(r) * kW, size_t(std::min<int64_t>(bytes, kW)));
  }
};

// --- GIF --------------------------------------------------------------------------------

void GifPage(benchmark::State& state, const char* name) {
  TheFiles();
  Page();
  for (auto _ : state) g1::Tarvik::LoadGIF(name, kW, kH);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void GifDecoder(benchmark::State& state, const Bytes& file, const std::vector<uint8_t>& pixels) {
  // The untimed pass proves that encoder and decoder agree on every pixel; on a mismatch the
  // benchmark ends with an error rather than a meaningless time.
  HostPage page;
  {
    imageio::MemorySource src(file);
    imageio::DecodeGif(src, page, {kW, kH});
    if (page.pixels != pixels) return state.SkipWithError("the encoded GIF does not decode to its pixels");
  }
  for (auto _ : state) {
    // A new source for each pass starts again at the first byte of the file.
    imageio::MemorySource src(file);
    imageio::DecodeGif(src, page, {kW, kH});
    benchmark::DoNotOptimize(page.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void GIF_photo_g1(benchmark::State& s) { GifPage(s, "PHOTO.GIF"); }
void GIF_flat_g1(benchmark::State& s) { GifPage(s, "FLAT.GIF"); }
void GIF_photo_decoder(benchmark::State& s) { GifDecoder(s, TheFiles().photo_gif, TheFiles().photo); }
void GIF_flat_decoder(benchmark::State& s) { GifDecoder(s, TheFiles().flat_gif, TheFiles().flat); }
BENCHMARK(GIF_photo_g1)->Unit(benchmark::kMillisecond);
BENCHMARK(GIF_flat_g1)->Unit(benchmark::kMillisecond);
BENCHMARK(GIF_photo_decoder)->Unit(benchmark::kMillisecond);
BENCHMARK(GIF_flat_decoder)->Unit(benchmark::kMillisecond);

#ifdef BENCH_HAVE_GIFLIB
struct MemoryRead {
  const Bytes* file;
  size_t pos = 0;
};
int ReadGifBytes(GifFileType* g, GifByteType* dst, int n) {
  auto* m = static_cast<MemoryRead*>(g->UserData);
  // Near the end only the bytes that are left are copied, and the short count tells giflib so; at
  // the end it is 0.
  const size_t k = std::min<size_t>(size_t(n), m->file->size() - m->pos);
  std::memcpy(dst, m->file->data() + m->pos, k);
  m->pos += k;
  return int(k);
}
void GifLib(benchmark::State& state, const Bytes& file, const std::vector<uint8_t>& pixels) {
  bool checked = false;
  for (auto _ : state) {
    MemoryRead in{&file};
    int err = 0;
    GifFileType* g = DGifOpen(&in, ReadGifBytes, &err);
    if (!g || DGifSlurp(g) != GIF_OK) {
      state.SkipWithError("giflib could not read the file");
      if (g) DGifCloseFile(g, &err);
      return;
    }
    // Pixels are compared in the first pass only, so the cost of the comparison does not weigh on
    // the others. ImageCount is tested first because SavedImages[0] exists only if an image was
    // read.
    if (!checked && (g->ImageCount < 1 || std::memcmp(g->SavedImages[0].RasterBits, pixels.data(), pixels.size()) != 0)) {
      DGifCloseFile(g, &err);
      return state.SkipWithError("giflib reads other pixels from the encoded GIF");
    }
    checked = true;
    benchmark::DoNotOptimize(g->SavedImages[0].RasterBits);
    // Closing frees the decoded images, so it comes after the last use of RasterBits.
    DGifCloseFile(g, &err);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void GIF_photo_giflib(benchmark::State& s) { GifLib(s, TheFiles().photo_gif, TheFiles().photo); }
void GIF_flat_giflib(benchmark::State& s) { GifLib(s, TheFiles().flat_gif, TheFiles().flat); }
BENCHMARK(GIF_photo_giflib)->Unit(benchmark::kMillisecond);
BENCHMARK(GIF_flat_giflib)->Unit(benchmark::kMillisecond);
// The names are plain strings that must match the benchmark functions, so rename both together.
// These comparisons sit inside the #ifdef because without giflib there is no such benchmark to
// compare with.
bool g1r = benchsupport::ratio("GIF_photo_g1", "GIF_photo_giflib", "< 1");
bool g2r = benchsupport::ratio("GIF_flat_g1", "GIF_flat_giflib", "< 1");
bool g3r = benchsupport::ratio("GIF_photo_decoder", "GIF_photo_giflib", "< 1.5");
bool g4r = benchsupport::ratio("GIF_flat_decoder", "GIF_flat_giflib", "< 1.5");
#endif

// --- BMP --------------------------------------------------------------------------------

void BMP_g1(benchmark::State& state) {
  TheFiles();
  Page();
  for (auto _ : state) g1::Tarvik::LoadBMP("PHOTO.BMP", 0, 0);
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
void BMP_decoder(benchmark::State& state) {
  HostPage page;
  for (auto _ : state) {
    imageio::MemorySource src(TheFiles().bmp);
    imageio::DecodeBmp8(src, page);
    benchmark::DoNotOptimize(page.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
void BMP_memcpy(benchmark::State& state) {
  std::vector<uint8_t> page(size_t(kW) * kH);
  const Bytes& file = TheFiles().bmp;
  const size_t n = benchsupport::HiddenLength(kW);
  for (auto _ : state) {
    // The file's rows run from the bottom up, so page row 0 comes from offset 1078 + 599 * 800 =
    // 480278. This is the least work a BMP decoder must do: one copy per row, turned upside down.
    for (int y = 0; y < kH; ++y) std::memcpy(page.data() + size_t(y) * kW, file.data() + 1078 + size_t(kH - 1 - y) * kW, n);
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BMP_g1)->Unit(benchmark::kMillisecond);
BENCHMARK(BMP_decoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BMP_memcpy)->Unit(benchmark::kMillisecond);
bool b1r = benchsupport::ratio("BMP_decoder", "BMP_memcpy", "< 2");
bool b2r = benchsupport::ratio("BMP_g1", "BMP_memcpy");

#ifdef BENCH_HAVE_SDL2_IMAGE
// SDL2_image reading the same file as the G1 loader (IMG_Load opens and reads it), and,
// for information, decoding it from memory (no file read at all).
void SdlImage(benchmark::State& state, bool from_file) {
  const Bytes& file = TheFiles().bmp;
  const std::string path = (TheFiles().dir / "PHOTO.BMP").string();
  for (auto _ : state) {
    // The final 1 has IMG_Load_RW close the memory stream itself, so none is left over after a
    // pass. The file bytes stay in TheFiles().
    SDL_Surface* s = from_file ? IMG_Load(path.c_str())
                               : IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    if (!s) {
      state.SkipWithError("SDL2_image could not read the file");
      return;
    }
    benchmark::DoNotOptimize(s->pixels);
    SDL_FreeSurface(s);
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
void BMP_sdl2_image(benchmark::State& s) { SdlImage(s, true); }
void BMP_sdl2_image_memory(benchmark::State& s) { SdlImage(s, false); }
BENCHMARK(BMP_sdl2_image)->Unit(benchmark::kMillisecond);
BENCHMARK(BMP_sdl2_image_memory)->Unit(benchmark::kMillisecond);
bool b3r = benchsupport::ratio("BMP_g1", "BMP_sdl2_image", "<= 1");
bool b5r = benchsupport::ratio("BMP_g1", "BMP_sdl2_image_memory");
bool b4r = benchsupport::ratio("BMP_decoder", "BMP_sdl2_image_memory", "< 1.5");
#endif

// --- PCX --------------------------------------------------------------------------------

void PcxPage(benchmark::State& state, const char* name) {
  TheFiles();
  Page();
  for (auto _ : state) g1::Tarvik::LoadPCX(name, 0, 0);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void PcxDecoder(benchmark::State& state, const Bytes& file, const std::vector<uint8_t>& pixels) {
  HostPage page;
  {
    // As for GIF, one untimed decode is compared with the source pixels before any time is taken.
    imageio::MemorySource src(file);
    imageio::DecodePcx(src, page, {kW, kH});
    if (page.pixels != pixels) return state.SkipWithError("the encoded PCX does not decode to its pixels");
  }
  for (auto _ : state) {
    imageio::MemorySource src(file);
    imageio::DecodePcx(src, page, {kW, kH});
    benchmark::DoNotOptimize(page.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void PCX_photo_g1(benchmark::State& s) { PcxPage(s, "PHOTO.PCX"); }
void PCX_flat_g1(benchmark::State& s) { PcxPage(s, "FLAT.PCX"); }
void PCX_photo_decoder(benchmark::State& s) { PcxDecoder(s, TheFiles().photo_pcx, TheFiles().photo); }
void PCX_flat_decoder(benchmark::State& s) { PcxDecoder(s, TheFiles().flat_pcx, TheFiles().flat); }
BENCHMARK(PCX_photo_g1)->Unit(benchmark::kMillisecond);
BENCHMARK(PCX_flat_g1)->Unit(benchmark::kMillisecond);
BENCHMARK(PCX_photo_decoder)->Unit(benchmark::kMillisecond);
BENCHMARK(PCX_flat_decoder)->Unit(benchmark::kMillisecond);

#ifdef BENCH_HAVE_ALLEGRO4
void PcxAllegro(benchmark::State& state, const char* name) {
  // Allegro is set up once, however many PCX benchmarks run. SYSTEM_NONE needs no display, and
  // COLORCONV_NONE keeps the bitmap at 8 bits, so no colour conversion is added to the time.
  static bool up = [] {
    install_allegro(SYSTEM_NONE, &errno, nullptr);
    set_color_conversion(COLORCONV_NONE);
    return true;
  }();
  (void)up;
  const std::string path = (TheFiles().dir / name).string();
  PALETTE pal;
  for (auto _ : state) {
    BITMAP* b = load_pcx(path.c_str(), pal);
    if (!b) {
      state.SkipWithError("Allegro could not read the file");
      return;
    }
    benchmark::DoNotOptimize(b->line[0]);
    // load_pcx allocates a new bitmap on each pass, so it has to be destroyed here; both costs are
    // part of the measured time.
    destroy_bitmap(b);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void PCX_photo_allegro4(benchmark::State& s) { PcxAllegro(s, "PHOTO.PCX"); }
void PCX_flat_allegro4(benchmark::State& s) { PcxAllegro(s, "FLAT.PCX"); }
BENCHMARK(PCX_photo_allegro4)->Unit(benchmark::kMillisecond);
BENCHMARK(PCX_flat_allegro4)->Unit(benchmark::kMillisecond);
bool p1r = benchsupport::ratio("PCX_photo_g1", "PCX_photo_allegro4", "< 1");
bool p2r = benchsupport::ratio("PCX_flat_g1", "PCX_flat_allegro4", "< 1");
bool p3r = benchsupport::ratio("PCX_photo_decoder", "PCX_photo_allegro4", "< 1.5");
bool p4r = benchsupport::ratio("PCX_flat_decoder", "PCX_flat_allegro4", "< 1.5");
#endif

}  // namespace

BENCH_MAIN_WITH_RATIOS()
