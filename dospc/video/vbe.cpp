// The VESA BIOS extension, version 1.2 (INT 10h AX=4Fxxh). Each function returns AX:
// 004Fh on success, 014Fh on failure; without a VBE BIOS AX comes back unchanged.
//
//   4F00h controller information (256 bytes)   4F01h mode information (256 bytes)
//   4F02h set mode                              4F03h current mode
//   4F05h window position (A or B)              4F06h logical scan line length
//   4F07h display start
//
// Both windows lie at A000h and are readable and writable; the bytes seen at A000h are
// those of window A. Mode numbers: the standard ones where they exist (100h-11Bh), ours
// from 120h on for the other resolutions and depths. A mode is offered only when a page
// of it fits in video memory.
#include "dospc/machine.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dospc {
namespace {

// Builds a table of graphics modes once, in the constructor, and answers the VESA calls from it.
// Modes that are hidden by the settings or too big for video memory are dropped there, so lookups
// for them fail later. Setting a mode replaces the Vga's DisplayMode; the scan line and display
// start calls then change its pitch and start, the same fields the renderer uses to find each row.
// Failures found by the checks come back before that shared state is touched.
struct Resolution {
  uint16_t w, h;
};
// Order matters: the constructor walks this table, and kDepths inside it, handing out numbers as
// it goes. An entry added in the middle renumbers the modes after it.
constexpr Resolution kResolutions[] = {
    {320, 200}, {320, 240}, {320, 400}, {320, 480}, {400, 300}, {512, 384}, {640, 350},
    {640, 400}, {640, 480}, {720, 480}, {720, 576}, {800, 600}, {1024, 768}, {1152, 864},
    {1280, 960}, {1280, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {1920, 1440},
    {2048, 1536}};
constexpr uint8_t kDepths[] = {8, 15, 16, 24, 32};

struct StandardNumber {
  uint16_t number, w, h;
  uint8_t bits;
};
constexpr StandardNumber kStandard[] = {
    {0x100, 640, 400, 8},   {0x101, 640, 480, 8},   {0x102, 800, 600, 4},
    {0x103, 800, 600, 8},   {0x104, 1024, 768, 4},  {0x105, 1024, 768, 8},
    {0x106, 1280, 1024, 4}, {0x107, 1280, 1024, 8}, {0x10D, 320, 200, 15},
    {0x10E, 320, 200, 16},  {0x10F, 320, 200, 24},  {0x110, 640, 480, 15},
    {0x111, 640, 480, 16},  {0x112, 640, 480, 24},  {0x113, 800, 600, 15},
    {0x114, 800, 600, 16},  {0x115, 800, 600, 24},  {0x116, 1024, 768, 15},
    {0x117, 1024, 768, 16}, {0x118, 1024, 768, 24}, {0x119, 1280, 1024, 15},
    {0x11A, 1280, 1024, 16}, {0x11B, 1280, 1024, 24}};
// 320x200x8 gets 120h; depths 15, 16 and 24 have standard numbers, so 320x200x32 gets 121h and
// 320x240x8 gets 122h. The last one is 174h. Numbers must stay below 200h, because SetMode looks
// up the low nine bits.
constexpr uint16_t kFirstOwnNumber = 0x120;
constexpr uint16_t kModeListOffset = 0x0100;

VesaMode make_mode(uint16_t number, uint16_t w, uint16_t h, uint8_t bits) {
  VesaMode m{};
  m.number = number;
  m.width = w;
  m.height = h;
  m.bits = bits;
  switch (bits) {
    case 4:
      // Planar: eight pixels share a byte in each of four planes, so bytes_per_line counts one
      // plane (800 pixels give 100). The colour masks stay zero.
      m.memory_model = 3;
      m.bytes_per_line = w / 8;
      break;
    case 8:
      m.memory_model = 4;
      m.bytes_per_line = w;
      break;
    case 15:
      // Filled by position: memory model, then size and position of red, green, blue and the
      // reserved bits, then bytes per line. The order has to match the fields of VesaMode.
      m = {number, w, h, bits, 6, 5, 10, 5, 5, 5, 0, 1, 15, uint32_t(w * 2)};
      break;
    case 16:
      m = {number, w, h, bits, 6, 5, 11, 6, 5, 5, 0, 0, 0, uint32_t(w * 2)};
      break;
    case 24:
      m = {number, w, h, bits, 6, 8, 16, 8, 8, 8, 0, 0, 0, uint32_t(w * 3)};
      break;
    default:
      m = {number, w, h, bits, 6, 8, 16, 8, 8, 8, 0, 8, 24, uint32_t(w * 4)};
      break;
  }
  return m;
}

// Video memory one page of the mode takes (planar modes spread over four planes).
uint32_t page_bytes(const VesaMode& m) {
  // 800x600x4 takes 240000 bytes: 100 bytes by 600 lines in each of four planes.
  return m.bits == 4 ? uint32_t(m.width) * m.height / 2 : m.bytes_per_line * m.height;
}

// 0 marks a planar mode, where callers count eight pixels to the byte instead. 15 bits round up to
// 2 bytes.
uint8_t bytes_per_pixel(uint8_t bits) { return bits == 4 ? 0 : uint8_t((bits + 7) / 8); }

void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

}  // namespace

// window_positions_ is computed from granularity_, so the class must declare granularity_ first,
// and the setting must not be 0. The division rounds up so that a partial last step still counts.
Vbe::Vbe(Machine& m)
    : m_(m),
      granularity_(m.settings().window_granularity_kb * 1024),
      window_positions_((m.settings().video_memory_kb * 1024 + granularity_ - 1) / granularity_),
      present_(m.settings().vesa) {
  const Settings& s = m.settings();
  uint32_t video_bytes = s.video_memory_kb * 1024;
  std::vector<VesaMode> all;
  uint16_t next_own = kFirstOwnNumber;
  for (const auto& st : kStandard) all.push_back(make_mode(st.number, st.w, st.h, st.bits));
  for (const auto& r : kResolutions) {
    for (uint8_t bits : kDepths) {
      bool standard = std::any_of(std::begin(kStandard), std::end(kStandard), [&](auto& st) {
        return st.w == r.w && st.h == r.h && st.bits == bits;
      });
      // The number is used up before the filters below run, so hiding a mode or shrinking video
      // memory does not renumber the others.
      if (!standard) all.push_back(make_mode(next_own++, r.w, r.h, bits));
    }
  }
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.number < b.number; });
  for (const auto& mode : all) {
    // The hidden-mode setting has to match this spelling exactly, for example 640x480x8.
    std::string name = std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                       std::to_string(mode.bits);
    bool hidden = std::find(s.hidden_modes.begin(), s.hidden_modes.end(), name) != s.hidden_modes.end();
    // With 1024 KB, 1024x768x8 (786432 bytes) is kept and 1024x768x16 (1572864 bytes) is dropped.
    if (!hidden && page_bytes(mode) <= video_bytes) modes_.push_back(mode);
  }
  // The mode list in the video ROM, ended by FFFFh.
  mode_list_ = FarPtr{kVideoRomSegment, kModeListOffset};
  uint32_t at = mode_list_.linear();
  for (const auto& mode : modes_) {
    m.memory.write16(at, mode.number);
    at += 2;
  }
  m.memory.write16(at, 0xFFFF);
}

const VesaMode* Vbe::find(uint16_t number) const {
  for (const auto& mode : modes_) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

uint16_t Vbe::ReturnControllerInfo(uint8_t* block) {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F00;
  std::memset(block, 0, 256);
  std::memcpy(block, "VESA", 4);
  put16(block + 4, 0x0102);
  put16(block + 6, 0x0040);  // OemStringPtr C000:0040
  put16(block + 8, kVideoRomSegment);
  // Far pointers are stored offset first, then segment. This one leads programs to the list the
  // constructor wrote.
  put16(block + 0x0E, mode_list_.offset);
  put16(block + 0x10, mode_list_.segment);
  // Counted in 64 KB units: 1 MB is reported as 16.
  put16(block + 0x12, uint16_t(m_.vga.memory_size() / 65536));
  return kOk;
}

uint16_t Vbe::ReturnModeInfo(uint16_t number, uint8_t* b) {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F01;
  // Bits 14 and 15 are flags; a number with reserved bits 9-13 set is no mode (else
  // 300h would alias 100h for a program that probes 100h-400h).
  const VesaMode* mode = find(number & 0x3FFF);
  if (!mode) return kFailed;
  std::memset(b, 0, 256);
  put16(b + 0x00, 0x001B);  // supported, extended information, colour, graphics
  b[0x02] = 0x07;           // window A: exists, readable, writable
  b[0x03] = 0x07;           // window B the same
  put16(b + 0x04, uint16_t(granularity_ / 1024));
  // Window positions count in steps of this size, while the window itself spans 64 KB. The window
  // function pointer at 0Ch stays zero, so programs move windows through INT 10h.
  put16(b + 0x06, 64);
  put16(b + 0x08, kVideoWindowSegment);
  put16(b + 0x0A, kVideoWindowSegment);
  put16(b + 0x10, uint16_t(mode->bytes_per_line));
  put16(b + 0x12, mode->width);
  put16(b + 0x14, mode->height);
  b[0x16] = 8;
  b[0x17] = 16;
  b[0x18] = mode->bits == 4 ? 4 : 1;
  b[0x19] = mode->bits;
  b[0x1A] = 1;
  b[0x1B] = mode->memory_model;
  b[0x1C] = 0;
  // Pages beyond the first: 1 MB holds three of 640x480x8, so 2 is reported. At least one page
  // must fit or the subtraction would wrap.
  b[0x1D] = uint8_t(std::min<uint32_t>(255, m_.vga.memory_size() / page_bytes(*mode) - 1));
  b[0x1E] = 1;
  b[0x1F] = mode->red_mask;
  b[0x20] = mode->red_pos;
  b[0x21] = mode->green_mask;
  b[0x22] = mode->green_pos;
  b[0x23] = mode->blue_mask;
  b[0x24] = mode->blue_pos;
  b[0x25] = mode->rsvd_mask;
  b[0x26] = mode->rsvd_pos;
  return kOk;
}

uint16_t Vbe::SetMode(uint16_t number) {
  if (!m_.settings().vesa) {
    m_.spend(Machine::kBiosCallUs);
    return 0x4F02;
  }
  bool keep = number & 0x8000;
  uint16_t n = number & 0x1FF;
  if (n < 0x100) {
    // Numbers below 100h are ordinary BIOS modes, whose keep-memory flag is bit 7 rather than bit
    // 15: 8003h is passed on as 83h.
    m_.video_bios.SetMode(uint8_t(n | (keep ? 0x80 : 0)));
    return kOk;
  }
  m_.spend(Machine::kBiosCallUs);
  const VesaMode* mode = find(n);
  if (!mode || (number & 0x4000)) return kFailed;  // no linear frame buffer on this card
  m_.note_activity();
  Vga& vga = m_.vga;
  DisplayMode d;
  d.kind = mode->bits == 4 ? DisplayMode::Kind::Planar : DisplayMode::Kind::Packed;
  d.bios_mode = n;
  d.width = mode->width;
  d.height = mode->height;
  d.bits = mode->bits;
  d.pitch = mode->bytes_per_line;
  d.start = 0;
  // Replacing the whole structure also discards a pitch or start left by 4F06h and 4F07h.
  vga.display() = d;
  reset_windows();
  vga.set_window_offset(0);
  vga.load_default_palette();
  // Clears all of video memory, not just the first page, so later pages start blank too.
  if (!keep) std::memset(vga.memory(), 0, vga.memory_size());
  m_.video_bios.ResetTextState();
  vga.note_mode_set();
  return kOk;
}

uint16_t Vbe::ReturnCurrentMode(uint16_t& mode) const {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F03;
  mode = m_.vga.display().bios_mode;
  return kOk;
}

uint16_t Vbe::GetWindow(uint8_t window, uint16_t& position) const {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F05;
  // Also guards the index into window_pos_; 0 is window A, 1 is window B.
  if (window > 1) return kFailed;
  position = window_pos_[window];
  return kOk;
}

uint16_t Vbe::SetScanLineLength(uint16_t pixels, uint16_t& bytes_per_line,
                                uint16_t& pixels_per_line, uint16_t& max_lines) {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F06;
  DisplayMode& d = m_.vga.display();
  if (d.kind == DisplayMode::Kind::Text) return kFailed;
  uint8_t bpp = bytes_per_pixel(d.bits);
  uint32_t bytes = bpp ? uint32_t(pixels) * bpp : pixels / 8u;
  // A zero pitch would break the divisions by pitch elsewhere, and a larger one than FFFFh would
  // not fit the 16-bit answer. With 1 MB in 640x480x8, 1024 pixels pass (491520 bytes) and 4096
  // fail (1966080).
  if (pixels < d.width || bytes == 0 || bytes > 0xFFFF ||
      uint64_t(bytes) * d.height > m_.vga.memory_size()) {
    return kFailed;
  }
  // d.start is a byte offset and is not adjusted, so a start other than 0 may now fall on a
  // different line and pixel.
  d.pitch = bytes;
  m_.note_activity();
  return GetScanLineLength(bytes_per_line, pixels_per_line, max_lines);
}

uint16_t Vbe::GetScanLineLength(uint16_t& bytes_per_line, uint16_t& pixels_per_line,
                                uint16_t& max_lines) const {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F06;
  const DisplayMode& d = m_.vga.display();
  if (d.kind == DisplayMode::Kind::Text) return kFailed;
  uint8_t bpp = bytes_per_pixel(d.bits);
  bytes_per_line = uint16_t(d.pitch);
  pixels_per_line = uint16_t(bpp ? d.pitch / bpp : d.pitch * 8);
  // The pitch of a planar mode covers one plane, so it is divided into a quarter of the memory: 1
  // MB at pitch 80 gives 3276 lines.
  uint32_t plane_bytes = d.kind == DisplayMode::Kind::Planar ? m_.vga.memory_size() / 4
                                                              : m_.vga.memory_size();
  max_lines = uint16_t(std::min<uint32_t>(0xFFFF, plane_bytes / d.pitch));
  return kOk;
}

uint16_t Vbe::SetDisplayStart(uint16_t first_pixel, uint16_t first_line) {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F07;
  if (m_.settings().display_start_fails) return kFailed;
  DisplayMode& d = m_.vga.display();
  if (d.kind == DisplayMode::Kind::Text) return kFailed;
  uint8_t bpp = bytes_per_pixel(d.bits);
  uint64_t start = uint64_t(first_line) * d.pitch + (bpp ? uint64_t(first_pixel) * bpp : first_pixel / 8);
  // Only the first byte has to lie in memory; the renderer blanks rows that run past the end.
  if (start >= m_.vga.memory_size()) return kFailed;
  d.start = uint32_t(start);
  m_.note_activity();
  return kOk;
}

uint16_t Vbe::GetDisplayStart(uint16_t& first_pixel, uint16_t& first_line) const {
  m_.spend(Machine::kBiosCallUs);
  if (!m_.settings().vesa) return 0x4F07;
  const DisplayMode& d = m_.vga.display();
  if (d.kind == DisplayMode::Kind::Text || d.pitch == 0) return kFailed;
  uint8_t bpp = bytes_per_pixel(d.bits);
  first_line = uint16_t(d.start / d.pitch);
  first_pixel = uint16_t(bpp ? (d.start % d.pitch) / bpp : (d.start % d.pitch) * 8);
  return kOk;
}

}  // namespace dospc
