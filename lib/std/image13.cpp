// Standard module: image files onto the 320x200 screen through the shared decoders.
//
//   GIF  sets mode 13h, global colour table from DAC entry 0, background fill, pixels
//   PCX  DAC entries 1-255, pixels and runs from (0, 0), clipped at column 319
//   BMP  all 256 DAC entries, each file row read by DOS straight into A000:r*320
// Messages are printed at the cursor of the current screen, each on its own line; PCX
// and BMP then close the file and wait for a key; the program ends with status 1.
#include "tarvik/std/image13.h"

#include <algorithm>
#include <span>

#include "dospc/machine.h"
#include "runtime/errors.h"
#include "screen_draw.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/pcx.h"

namespace stdmod {

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr uint32_t kScreenBytes = kWidth * kHeight;

uint8_t* Screen() { return dospc::pc().vga.window(); }

// Pixels from (x, y) rightwards, cut at the screen's edges.
void StoreRow(int x, int y, std::span<const uint8_t> pixels) {
  if (unsigned(y) >= unsigned(kHeight) || x < 0 || x >= kWidth) return;
  const size_t n = std::min(pixels.size(), size_t(kWidth - x));
  std::copy_n(pixels.data(), n, Screen() + y * kWidth + x);
}

// DAC entries from `first` on, through the write index that advances after each blue.
void WriteDac(int first, std::span<const imageio::Rgb6> entries) {
  auto& m = dospc::pc();
  m.out(0x3C8, uint8_t(first));
  for (const auto& e : entries) {
    m.out(0x3C9, e.r);
    m.out(0x3C9, e.g);
    m.out(0x3C9, e.b);
  }
}

// An open DOS file, closed when it goes out of scope.
class OpenFile {
 public:
  // Opens `name` for reading; a missing file is "File not found" unless `missing_ok`,
  // when open() is false instead.
  OpenFile(const std::string& name, bool missing_ok) : name_(name) {
    if (!dospc::Dos::IsValidPath(name)) runtime::fail(runtime::Error::BadFileName, name);
    uint16_t err = dospc::pc().dos.Open(name, dospc::OpenAccess::Read, handle_);
    if (err == dospc::dos_error::kOk) {
      open_ = true;
    } else if (!(missing_ok && (err == dospc::dos_error::kFileNotFound ||
                                err == dospc::dos_error::kPathNotFound))) {
      runtime::fail(runtime::error_from_dos(err), name);
    }
  }
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool open() const { return open_; }
  uint16_t handle() const { return handle_; }
  void Close() {
    if (open_) dospc::pc().dos.Close(handle_);
    open_ = false;
  }
  // A read that failed in the middle is the run-time error it stands for.
  void CheckRead(const imageio::DosSource& src) {
    if (src.error()) {
      Close();
      runtime::fail(runtime::error_from_dos(src.error()), name_);
    }
  }

 private:
  std::string name_;
  uint16_t handle_ = 0;
  bool open_ = false;
};

// The message on its own line of the current screen, then (after the caller has closed
// the file) a key when asked for, and the end of the program. The message stays on the
// text screen that the program ends on.
[[noreturn]] void EndWith(const char* message, bool wait_for_key) {
  auto& m = dospc::pc();
  screen::PrintLine(message);
  if (wait_for_key) m.keyboard.ReadKey();
  if (m.vga.display().kind == dospc::DisplayMode::Kind::Text) m.end_program(1);
  m.fatal(message);
}

bool HasDot(std::string_view name) { return name.find('.') != std::string_view::npos; }

// --- GIF --------------------------------------------------------------------------

class GifScreen13 final : public imageio::GifTarget {
 public:
  void Start(const imageio::GifScreen& s) override {
    auto& m = dospc::pc();
    // The mode set loads the default palette; without a global colour table the DAC
    // keeps what it held before the call.
    std::array<std::array<uint8_t, 3>, 256> kept{};
    if (!s.has_global_table) {
      m.out(0x3C7, 0);
      for (auto& e : kept)
        for (auto& v : e) v = m.in(0x3C9);
    }
    m.video_bios.SetMode(0x13);
    if (s.has_global_table) {
      WriteDac(0, std::span(s.global.data(), size_t(s.global_entries)));
    } else {
      m.out(0x3C8, 0);
      for (const auto& e : kept)
        for (auto v : e) m.out(0x3C9, v);
    }
    std::fill_n(Screen(), kScreenBytes, s.background);
  }
  void PlotRow(int x, int y, std::span<const uint8_t> pixels) override { StoreRow(x, y, pixels); }
};

// --- PCX --------------------------------------------------------------------------

class PcxScreen13 final : public imageio::PcxTarget {
 public:
  void SetPalette(int first, std::span<const imageio::Rgb6> entries) override {
    WriteDac(first, entries);
  }
  void PlotRow(int x, int y, std::span<const uint8_t> pixels) override { StoreRow(x, y, pixels); }
};

// --- BMP --------------------------------------------------------------------------

class BmpScreen13 final : public imageio::BmpTarget {
 public:
  void SetPalette(int first, std::span<const imageio::Rgb6> entries) override {
    WriteDac(first, entries);
  }
  RowRange Rows(int64_t height) override { return {0, std::min<int64_t>(height, kHeight) - 1}; }
  // A file row goes to the start of its screen row, fill bytes and all; a row wider than
  // the screen is cut at column 319 rather than run on into the rows below.
  std::span<uint8_t> Row(int64_t r, int64_t row_bytes) override {
    return {Screen() + r * kWidth, size_t(std::min<int64_t>(row_bytes, kWidth))};
  }
};

}  // namespace

std::string GifFileName(std::string_view name) {
  return HasDot(name) ? std::string(name) : std::string(name) + ".GIF";
}

std::string PcxFileName(std::string_view name) {
  return HasDot(name) ? std::string(name) : std::string(name) + ".PCX";
}

std::string BmpFileName(std::string_view name) {
  if (HasDot(name)) return std::string(name);
  std::string trimmed(name);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  return trimmed + ".bmp";
}

void LoadGIF(std::string_view Filename) {
  OpenFile file(GifFileName(Filename), false);
  imageio::DosSource src(file.handle());
  GifScreen13 target;
  const imageio::GifResult r = imageio::DecodeGif(src, target, {kWidth, kHeight});
  file.CheckRead(src);
  file.Close();
  if (r.status != imageio::GifStatus::Done) EndWith(imageio::GifMessage(r.status), false);
}

void LoadPCX(std::string_view Filename) {
  OpenFile file(PcxFileName(Filename), true);
  if (!file.open()) return;
  imageio::DosSource src(file.handle());
  PcxScreen13 target;
  const imageio::PcxStatus s = imageio::DecodePcx(src, target, {kWidth, kHeight});
  file.CheckRead(src);
  file.Close();
  if (s == imageio::PcxStatus::UnknownType || s == imageio::PcxStatus::Not8Bit)
    EndWith(imageio::PcxMessage(s), true);
}

void LoadBMP(std::string_view Filename) {
  if (Filename.empty()) return;
  OpenFile file(BmpFileName(Filename), false);
  imageio::DosSource src(file.handle());
  BmpScreen13 target;
  const imageio::BmpStatus s = imageio::DecodeBmp8(src, target);
  file.CheckRead(src);
  file.Close();
  if (s != imageio::BmpStatus::Done) EndWith(imageio::BmpMessage(s), true);
}

}  // namespace stdmod
