// The two records of the VESA BIOS extension, in the standard layout the BIOS fills:
// the controller information block of 4F00h and the mode information block of 4F01h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svgacore {

// 4F00h. The BIOS writes up to 512 bytes (VBE 2.0 and later), so the buffer has room for
// that much even though only the first 20 bytes are read. Several fields are unaligned in
// the standard layout, hence the accessors.
struct ControllerInfo {
  uint8_t bytes[512] = {};

  bool signature_is_vesa() const { return std::memcmp(bytes, "VESA", 4) == 0; }
  // VideoModePtr: far pointer (offset, segment) at byte 14.
  uint16_t mode_list_offset() const { return word(14); }
  uint16_t mode_list_segment() const { return word(16); }
  // TotalMemory: 64 KB units at byte 18.
  uint16_t total_memory() const { return word(18); }
  void clear() { std::memset(bytes, 0, sizeof bytes); }

 private:
  uint16_t word(size_t at) const { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }
};

// 4F01h, 256 bytes. Every field the module reads is naturally aligned in the standard
// layout, so a plain struct matches it byte for byte (checked below).
struct ModeInfo {
  uint16_t ModeAttributes = 0;
  uint8_t WinAAttributes = 0;
  uint8_t WinBAttributes = 0;
  uint16_t WinGranularity = 0;  // KB
  uint16_t WinSize = 0;
  uint16_t WinASegment = 0;
  uint16_t WinBSegment = 0;
  uint32_t WinFuncPtr = 0;
  uint16_t BytesPerScanLine = 0;
  uint16_t XResolution = 0;
  uint16_t YResolution = 0;
  uint8_t XCharSize = 0;
  uint8_t YCharSize = 0;
  uint8_t NumberOfPlanes = 0;
  uint8_t BitsPerPixel = 0;
  uint8_t NumberOfBanks = 0;
  uint8_t MemoryModel = 0;
  uint8_t BankSize = 0;
  uint8_t NumberOfImagePages = 0;
  uint8_t Reserved0 = 0;
  uint8_t RedMaskSize = 0;
  uint8_t RedFieldPosition = 0;
  uint8_t GreenMaskSize = 0;
  uint8_t GreenFieldPosition = 0;
  uint8_t BlueMaskSize = 0;
  uint8_t BlueFieldPosition = 0;
  uint8_t RsvdMaskSize = 0;
  uint8_t RsvdFieldPosition = 0;
  uint8_t DirectColorModeInfo = 0;
  uint32_t PhysBasePtr = 0;
  uint8_t Reserved1[212] = {};

  uint8_t* raw() { return reinterpret_cast<uint8_t*>(this); }
  void clear() { *this = ModeInfo{}; }
};
static_assert(sizeof(ModeInfo) == 256);
static_assert(offsetof(ModeInfo, WinGranularity) == 4);
static_assert(offsetof(ModeInfo, BytesPerScanLine) == 16);
static_assert(offsetof(ModeInfo, XResolution) == 18);
static_assert(offsetof(ModeInfo, BitsPerPixel) == 25);
static_assert(offsetof(ModeInfo, MemoryModel) == 27);
static_assert(offsetof(ModeInfo, NumberOfImagePages) == 29);
static_assert(offsetof(ModeInfo, RedMaskSize) == 31);
static_assert(offsetof(ModeInfo, BlueMaskSize) == 35);
static_assert(offsetof(ModeInfo, PhysBasePtr) == 40);

}  // namespace svgacore
