// SVGA image import and snapshot, one body for the two forms that have them (G1, G2a).
//
// The decoders are the standard module's (imageio); this file only says where their
// pixels go on the drawing page and how the two forms differ. A form supplies a traits
// struct `F` with:
//   static bool kG1;                       // true: G1's rules, false: G2a's
//   ScreenWidth(), ScreenHeight(), BytesPerLine()
//   PSET, FILLBOX, PUT, GET, PRINT (the form's Tarvik routines), ResetScreen()
//   StoreRow(x, y, pixels)                 // StoreRowOn with the form's target
//   PageRow(x, y, n)                       // PageRowOn, or nullptr where not used
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "runtime/errors.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/pcx.h"
#include "tarvik/imageio/source.h"
#include "tarvik/svga/kernel.h"
#include "tarvik/svga/sprites.h"

namespace svgaimages {

inline std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline std::string TrimRight(std::string_view name) {
  std::string s(name);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// An open file of the running machine; a missing file reads as an empty one.
class ImageFile {
 public:
  explicit ImageFile(const std::string& name) {
    if (dospc::pc().dos.Open(name, dospc::OpenAccess::Read, handle_) != dospc::dos_error::kOk) {
      handle_ = 0;
    }
    if (handle_) source_.emplace(handle_);
  }
  ~ImageFile() { Close(); }
  void Close() {
    if (handle_) dospc::pc().dos.Close(handle_);
    handle_ = 0;
  }
  imageio::Source& source() { return source_ ? static_cast<imageio::Source&>(*source_) : empty_; }
  bool is_open() const { return handle_ != 0; }

 private:
  uint16_t handle_ = 0;
  std::optional<imageio::DosSource> source_;
  imageio::MemorySource empty_{std::span<const uint8_t>{}};
};

// The primitives take 16-bit coordinates. A point outside that range is off every
// screen, so it is dropped rather than wrapped onto the screen; a horizontal run keeps
// its visible part when its ends are clamped.
inline bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
inline int16_t Clamp16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

template <class F>
void PlotAt(int64_t x, int64_t y, uint8_t color) {
  if (Fits16(x) && Fits16(y)) F::PSET(int16_t(x), int16_t(y), color);
}

// Pixels x .. x + n - 1 of row y stored on target T's page as PSET stores them one by
// one (opaque, those inside the clip rectangle), in one copy per window piece.
template <class T>
void StoreRowOn(int64_t x, int64_t y, std::span<const uint8_t> pixels) {
  if (y < T::ClipY1() || y >= T::ClipY2()) return;
  const int64_t x1 = std::max<int64_t>(x, T::ClipX1());
  const int64_t x2 = std::min<int64_t>(x + int64_t(pixels.size()), T::ClipX2());
  if (x1 >= x2) return;
  svgacore::Window<T> w;
  svgacore::Blit<T, svgacore::P8>::PutRow(w, svgacore::Draw<T, svgacore::P8>::Address(int(x1), int(y)),
                                          pixels.data() + (x1 - x), uint32_t(x2 - x1), svgacore::Mask{});
}

// The page memory of pixels x .. x + n - 1 of row y when they all lie inside target T's
// clip rectangle and in one piece of the window (moved there), else nullptr: a file row
// can then be read straight onto the page.
template <class T>
uint8_t* PageRowOn(int64_t x, int64_t y, size_t n) {
  if (y < T::ClipY1() || y >= T::ClipY2() || x < T::ClipX1() || x + int64_t(n) > T::ClipX2()) return nullptr;
  svgacore::Window<T> w;
  uint32_t run = 0;
  uint8_t* p = w.At(svgacore::Draw<T, svgacore::P8>::Address(int(x), int(y)), run);
  return run >= n ? p : nullptr;
}

inline void SetDac(int first, std::span<const imageio::Rgb6> entries) {
  dospc::Machine& m = dospc::pc();
  m.out(0x3C8, uint8_t(first));
  for (const auto& e : entries) {
    m.out(0x3C9, e.r);
    m.out(0x3C9, e.g);
    m.out(0x3C9, e.b);
  }
}

// A loader's message: drawn at (0, 0) in white on black, the file closed, a key awaited,
// back to text mode (where the message is repeated for the terminal), the program ends.
template <class F>
[[noreturn]] void Fail(ImageFile& file, const std::string& message) {
  F::PRINT(0, 0, message, 15, 0);
  file.Close();
  dospc::Machine& m = dospc::pc();
  m.keyboard.ReadKey();
  F::ResetScreen();
  m.fatal(message);
}

template <class F>
void LoadGIF(std::string_view Filename, int XRes, int YRes) {
  std::string name(Filename);
  if (name.size() < 4 || Upper(name.substr(name.size() - 4)) != ".GIF") name += ".GIF";
  ImageFile file(name);
  struct Target : imageio::GifTarget {
    int xres, yres;
    void Start(const imageio::GifScreen& s) override {
      SetDac(0, std::span(s.global.data(), size_t(s.has_global_table ? s.global_entries : 0)));
      if (xres > 0 && yres > 0) F::FILLBOX(0, 0, Clamp16(xres - 1), Clamp16(yres - 1), s.background);
    }
    void PlotRow(int x, int y, std::span<const uint8_t> px) override { F::StoreRow(x, y, px); }
  } target;
  target.xres = XRes;
  target.yres = YRes;
  imageio::GifResult r = imageio::DecodeGif(file.source(), target, {XRes, YRes});
  if (r.status == imageio::GifStatus::Done) return;
  std::string message = imageio::GifMessage(r.status);
  if (!F::kG1 && r.status == imageio::GifStatus::NotGif87a) {
    message += "(" + std::string(reinterpret_cast<const char*>(r.signature.data()), size_t(r.signature_length)) + ")";
  }
  Fail<F>(file, message);
}

template <class F>
void LoadPCX(std::string_view Filename, int Xpos, int Ypos) {
  if (F::ScreenWidth() == 0) return;
  std::string name(Filename);
  if (name.find('.') == std::string::npos) name += ".PCX";
  ImageFile file(name);
  struct Target : imageio::PcxTarget {
    int x0, y0;
    void SetPalette(int first, std::span<const imageio::Rgb6> e) override { SetDac(first, e); }
    // The pixels and runs of a row, as PSET and LINE would draw them.
    void PlotRow(int x, int y, std::span<const uint8_t> px) override {
      F::StoreRow(int64_t(x0) + x, int64_t(y0) + y, px);
    }
  } target;
  target.x0 = Xpos;
  target.y0 = Ypos;
  // G1 draws only image columns below ScreenWidth and stops past ScreenHeight; G2a
  // leaves all clipping to the primitives.
  imageio::PcxLimits limits = F::kG1 ? imageio::PcxLimits{F::ScreenWidth(), F::ScreenHeight()}
                                      : imageio::PcxLimits{INT_MAX, INT_MAX};
  imageio::PcxStatus s = imageio::DecodePcx(file.source(), target, limits);
  if (s == imageio::PcxStatus::UnknownType || s == imageio::PcxStatus::Not8Bit) {
    Fail<F>(file, imageio::PcxMessage(s));
  }
}

// One row as an image array (width - 1, height - 1 = 0, pixels), for PUT.
struct RowBuffer {
  std::vector<uint8_t> bytes;
  void Reset(int64_t width, int64_t row_bytes) {
    bytes.assign(size_t(4 + std::max(width, row_bytes)), 0);
    Header(0, width);
  }
  std::span<uint8_t> pixels(int64_t n) { return std::span(bytes).subspan(4, size_t(n)); }
  // Pixels first .. first + count - 1 as an image array of their own: its header goes
  // into the four bytes before them (pixels that are not drawn, or the row's header).
  std::span<const uint8_t> array(int64_t first, int64_t count) {
    Header(size_t(first), count);
    return std::span(bytes).subspan(size_t(first), size_t(4 + count));
  }

 private:
  void Header(size_t at, int64_t width) {
    const uint16_t w1 = uint16_t(width - 1);
    bytes[at] = uint8_t(w1);
    bytes[at + 1] = uint8_t(w1 >> 8);
    bytes[at + 2] = bytes[at + 3] = 0;
  }
};

template <class F>
void LoadBMP4(ImageFile& file, const imageio::BmpHeader& h, int Xpos, int Ypos) {
  imageio::Source& src = file.source();
  std::array<imageio::Rgb6, 16> pal{};
  src.Seek(54);
  for (auto& e : pal) {
    uint8_t q[4] = {};
    src.Read(q);
    e = {imageio::BmpIntensity(q[2]), imageio::BmpIntensity(q[1]), imageio::BmpIntensity(q[0])};
  }
  SetDac(0, pal);
  if (h.height <= 0 || h.width <= 0) return;
  const uint64_t length = src.Length();
  if (length <= h.data_offset) return;
  const uint64_t row_len = (length - h.data_offset) / uint64_t(h.height);
  if (row_len == 0) return;
  std::vector<uint8_t> row(size_t(std::min<uint64_t>(row_len, 1u << 20)));
  // From the end of the file towards its start: the first row read is the top row.
  for (int64_t r = 0; r < h.height; ++r) {
    src.Seek(length - uint64_t(r + 1) * row_len);
    size_t got = src.Read(row);
    for (int64_t k = 0; 2 * k <= int64_t(h.width) - 2 && size_t(k) < got; ++k) {
      PlotAt<F>(int64_t(Xpos) + 2 * k, int64_t(Ypos) + r, uint8_t(row[size_t(k)] >> 4));
      PlotAt<F>(int64_t(Xpos) + 2 * k + 1, int64_t(Ypos) + r, uint8_t(row[size_t(k)] & 15));
    }
  }
}

template <class F>
void LoadBMP(std::string_view Filename, int Xpos, int Ypos) {
  if (F::ScreenWidth() == 0) return;
  std::string name = TrimRight(Filename);
  if (name.empty()) return;
  if (name.find('.') == std::string::npos) name += ".bmp";
  ImageFile file(name);
  imageio::BmpHeader h = imageio::ReadBmpHeader(file.source());
  if (h.type != 0x4D42 || h.compression != 0) Fail<F>(file, "Unknown type.");
  if (!F::kG1 && h.bits == 4) return LoadBMP4<F>(file, h, Xpos, Ypos);
  if (h.bits != 8) Fail<F>(file, F::kG1 ? "Not an 8 bit image." : "Bit type not supported");

  struct Target : imageio::BmpTarget {
    int x0, y0, screen_height;
    int64_t width = 0;
    RowBuffer row;
    bool on_page = false;  // the row being read goes straight onto the page
    void SetPalette(int first, std::span<const imageio::Rgb6> e) override { SetDac(first, e); }
    RowRange Rows(int64_t height) override {
      if (!F::kG1) return {0, height - 1};  // G2a reads every row, draws those on screen
      return {std::max<int64_t>(0, -int64_t(y0)),
              std::min<int64_t>(height - 1, int64_t(screen_height) - 1 - y0)};
    }
    // G1 reads a row that lies whole on the screen and in one window piece straight
    // into video memory (its pixels only, never the fill bytes); other rows go through
    // the row buffer.
    std::span<uint8_t> Row(int64_t r, int64_t row_bytes) override {
      if constexpr (F::kG1) {
        if (uint8_t* p = F::PageRow(x0, int64_t(y0) + r, size_t(width))) {
          on_page = true;
          return {p, size_t(width)};
        }
      }
      on_page = false;
      if (row.bytes.empty()) row.Reset(width, row_bytes);
      return row.pixels(row_bytes);
    }
    // Only the bytes that arrived are drawn (a row cut short by the end of the file
    // shows no stale pixels of the row before). G1 copies every pixel; G2a's PUT leaves
    // out the mask colour. Columns left of the screen are dropped here, so the row's x
    // always fits PUT's 16 bits.
    void RowRead(int64_t r, size_t got) override {
      if (on_page) return;
      const int64_t y = y0 + r;
      if (y < 0 || y >= screen_height) return;
      const int64_t count = std::min<int64_t>(width, int64_t(got));
      if constexpr (F::kG1) {
        F::StoreRow(x0, y, row.pixels(count));
        return;
      }
      const int64_t skip = x0 < 0 ? -int64_t(x0) : 0;
      if (count <= skip || int64_t(x0) > INT16_MAX) return;
      F::PUT(int16_t(std::max(x0, 0)), int16_t(y), row.array(skip, count - skip));
    }
  } target;
  target.x0 = Xpos;
  target.y0 = Ypos;
  target.screen_height = F::ScreenHeight();
  target.width = h.width;
  if (h.width <= 0 || h.width > 0x10000) return;
  imageio::BmpStatus s = imageio::DecodeBmp8(file.source(), target);
  if (s != imageio::BmpStatus::Done) Fail<F>(file, imageio::BmpMessage(s));
}

template <class F>
void snapshot(std::string_view Filename) {
  if (F::ScreenWidth() == 0) return;
  std::string name = TrimRight(Filename);
  if (name.empty()) return;
  if (name.find('.') == std::string::npos) name += ".bmp";
  dospc::Machine& m = dospc::pc();
  const uint32_t W = F::ScreenWidth(), H = F::ScreenHeight(), pitch = F::BytesPerLine();
  uint8_t header[54] = {};
  auto put16 = [&](int at, uint32_t v) { header[at] = uint8_t(v); header[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](int at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  put16(0, 0x4D42);
  put32(2, W * H + 1078);
  put32(10, 1078);
  put32(14, 40);
  put32(18, W);
  put32(22, H);
  put16(26, 1);
  put16(28, 8);
  uint8_t palette[1024];
  for (int i = 0; i < 256; ++i) {
    m.out(0x3C7, uint8_t(i));
    uint8_t r = m.in(0x3C9), g = m.in(0x3C9), b = m.in(0x3C9);
    auto scale = [](uint8_t v) { return uint8_t(std::min(255, int(v * 4.05 + 0.5))); };
    palette[4 * i] = scale(b);
    palette[4 * i + 1] = scale(g);
    palette[4 * i + 2] = scale(r);
    palette[4 * i + 3] = 0;
  }
  uint16_t handle = 0;
  if (uint16_t e = m.dos.Create(name, handle)) runtime::fail(runtime::error_from_dos(e), name);
  auto write = [&](const void* data, uint16_t bytes) {
    uint16_t done = 0;
    uint16_t e = m.dos.Write(handle, data, bytes, done);
    if (e || done != bytes) {
      m.dos.Abandon(handle);
      runtime::fail(e ? runtime::error_from_dos(e) : runtime::Error::DiskFull, name);
    }
  };
  write(header, sizeof header);
  write(palette, sizeof palette);
  RowBuffer row;
  row.Reset(W, pitch);
  for (int64_t y = int64_t(H) - 1; y >= 0; --y) {
    F::GET(0, int16_t(y), int16_t(W - 1), int16_t(y), std::span(row.bytes));
    write(row.bytes.data() + 4, uint16_t(pitch));
  }
  write(nullptr, 0);  // ends the file here: an older, longer file of the name is cut
  if (uint16_t e = m.dos.Close(handle)) runtime::fail(runtime::error_from_dos(e), name);
}

}  // namespace svgaimages
