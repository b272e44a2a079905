// The real-mode address space: 1 MB plus the high memory area.
//
// Memory is resolved in 16 KB chunks. Most chunks are plain RAM or ROM in one flat
// array; the chunks of the VGA window (A000h-AFFFh) and of the EMS physical pages are
// remapped onto video memory and onto EMS pages, so writing through them writes the
// memory behind them directly, never a copy.
//
// Fixed layout (segment:offset):
//   0000:0000  interrupt vector table          0040:0000  BIOS data area
//   0100:0000  EMM device header (name at 0Ah) A000:0000  VGA/VESA window (64 KB)
//   B800:0000  colour text memory              C000:0000  video BIOS ROM (fonts, mode list)
//   D000-DC00  further EMS physical pages      E000-EC00  EMS page frame (pages 0-3)
//   F000:FA6E  ROM 8x8 character table         F100:0000  native handler stubs
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dospc/types.h"

namespace dospc {

class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  static constexpr uint32_t kChunkSize = 0x4000;
  static constexpr unsigned kChunks = kSize / kChunkSize;

  Memory();

  // Pointer to the byte at `linear`; valid up to the end of its 16 KB chunk.
  uint8_t* ptr(uint32_t linear) { return chunks_[chunk_of(linear)] + (linear & (kChunkSize - 1)); }
  const uint8_t* ptr(uint32_t linear) const {
    return chunks_[chunk_of(linear)] + (linear & (kChunkSize - 1));
  }
  uint8_t* ptr(FarPtr p) { return ptr(p.linear()); }
  uint8_t* ptr(uint16_t segment, uint16_t offset) { return ptr(FarPtr{segment, offset}); }
  // Bytes from `linear` to the end of its chunk: how far ptr(linear) may be used.
  static size_t bytes_left_in_chunk(uint32_t linear) { return kChunkSize - (linear & (kChunkSize - 1)); }

  uint8_t read8(uint32_t linear) const { return *ptr(linear); }
  uint16_t read16(uint32_t linear) const;
  uint32_t read32(uint32_t linear) const;
  void write8(uint32_t linear, uint8_t v) { *ptr(linear) = v; }
  void write16(uint32_t linear, uint16_t v);
  void write32(uint32_t linear, uint32_t v);
  FarPtr read_far(uint32_t linear) const { return FarPtr{read16(linear + 2), read16(linear)}; }
  void write_far(uint32_t linear, FarPtr p);

  // Copies that may cross chunk boundaries.
  void copy_in(uint32_t linear, const void* src, size_t bytes);
  void fill(uint32_t linear, uint8_t value, size_t bytes);
  void copy_out(void* dst, uint32_t linear, size_t bytes) const;

  // Remaps one chunk onto host memory of at least kChunkSize bytes (nullptr: the flat
  // array again). Used by the VGA window and the EMS manager.
  void map_chunk(unsigned chunk, uint8_t* host) {
    if (chunk < kChunks) chunks_[chunk] = host ? host : flat_.data() + size_t(chunk) * kChunkSize;
  }
  // Maps `count` consecutive chunks from `first` onto contiguous host memory at `host`
  // (the VGA window: a bank switch's hot path, so no checks beyond the caller's).
  template <unsigned Count>
  void map_chunks(unsigned first, uint8_t* host) {
    static_assert(Count > 0);
    for (unsigned i = 0; i < Count; ++i) chunks_[first + i] = host + size_t(i) * kChunkSize;
  }
  // Scratch chunk for unmapped pages: reads FFh until something is written there; what
  // is written lands nowhere that any other memory sees.
  uint8_t* open_bus() { return open_bus_.data(); }

  static constexpr unsigned chunk_of(uint32_t linear) { return (linear % kSize) / kChunkSize; }

 private:
  std::vector<uint8_t> flat_;
  std::vector<uint8_t> open_bus_;
  std::array<uint8_t*, kChunks> chunks_{};
};

// BIOS data area fields (offsets in segment 0040h).
namespace bda {
inline constexpr uint32_t kBase = 0x400;
inline constexpr uint32_t kShiftState = kBase + 0x17;
inline constexpr uint32_t kShiftState2 = kBase + 0x18;
inline constexpr uint32_t kKbdHead = kBase + 0x1A;
inline constexpr uint32_t kKbdTail = kBase + 0x1C;
inline constexpr uint16_t kKbdBufferStart = 0x1E;  // offset in segment 0040h
inline constexpr uint16_t kKbdBufferEnd = 0x3E;
inline constexpr uint32_t kVideoMode = kBase + 0x49;
inline constexpr uint32_t kTextColumns = kBase + 0x4A;
inline constexpr uint32_t kCursorPos = kBase + 0x50;  // page 0: column, row
inline constexpr uint32_t kTicks = kBase + 0x6C;
inline constexpr uint32_t kMidnight = kBase + 0x70;
inline constexpr uint32_t kBreakFlag = kBase + 0x71;
inline constexpr uint32_t kKbdBufStartPtr = kBase + 0x80;
inline constexpr uint32_t kKbdBufEndPtr = kBase + 0x82;
inline constexpr uint32_t kTextRowsMinus1 = kBase + 0x84;
inline constexpr uint32_t kCharHeight = kBase + 0x85;  // scan lines per character
}  // namespace bda

inline constexpr uint16_t kVideoWindowSegment = 0xA000;
inline constexpr uint16_t kTextSegment = 0xB800;
inline constexpr uint16_t kVideoRomSegment = 0xC000;
inline constexpr uint16_t kEmsFrameSegment = 0xE000;
inline constexpr uint16_t kEmmDeviceSegment = 0x0100;
inline constexpr FarPtr kRomFont8x8{0xF000, 0xFA6E};
inline constexpr uint16_t kNativeSegment = 0xF100;

}  // namespace dospc
