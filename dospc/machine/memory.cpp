// The real-mode address space: a flat array remapped in 16 KB chunks (memory.h).
#include "dospc/memory.h"

#include <algorithm>
#include <cstring>

namespace dospc {

// Each chunk pointer starts on its own 16 KB of flat_. These are raw pointers into the vector, so
// flat_ must keep its size once they are set.
Memory::Memory() : flat_(kSize, 0), open_bus_(kChunkSize, 0xFF) {
  for (unsigned c = 0; c < kChunks; ++c) chunks_[c] = flat_.data() + size_t(c) * kChunkSize;
}

// Each byte is fetched by its own address: a word at 3FFFh spans two chunks, which remapping may
// have put far apart in host memory.
uint16_t Memory::read16(uint32_t linear) const {
  return uint16_t(read8(linear) | (read8(linear + 1) << 8));
}

uint32_t Memory::read32(uint32_t linear) const {
  return uint32_t(read16(linear)) | (uint32_t(read16(linear + 2)) << 16);
}

void Memory::write16(uint32_t linear, uint16_t v) {
  write8(linear, uint8_t(v));
  write8(linear + 1, uint8_t(v >> 8));
}

void Memory::write32(uint32_t linear, uint32_t v) {
  write16(linear, uint16_t(v));
  write16(linear + 2, uint16_t(v >> 16));
}

// Offset first, segment two bytes up, the layout of a real-mode interrupt vector: F000:FF53 is
// stored as 53 FF 00 F0.
void Memory::write_far(uint32_t linear, FarPtr p) {
  write16(linear, p.offset);
  write16(linear + 2, p.segment);
}

void Memory::copy_in(uint32_t linear, const void* src, size_t bytes) {
  auto* s = static_cast<const uint8_t*>(src);
  // A host pointer holds only to the end of its chunk, so the copy is split there: 100 bytes at
  // 3FF0h go as 16, then 84.
  while (bytes > 0) {
    size_t n = std::min(bytes, bytes_left_in_chunk(linear));
    std::memcpy(ptr(linear), s, n);
    linear += uint32_t(n);
    s += n;
    bytes -= n;
  }
}

void Memory::fill(uint32_t linear, uint8_t value, size_t bytes) {
  while (bytes > 0) {
    size_t n = std::min(bytes, bytes_left_in_chunk(linear));
    std::memset(ptr(linear), value, n);
    linear += uint32_t(n);
    bytes -= n;
  }
}

void Memory::copy_out(void* dst, uint32_t linear, size_t bytes) const {
  auto* d = static_cast<uint8_t*>(dst);
  while (bytes > 0) {
    size_t n = std::min(bytes, bytes_left_in_chunk(linear));
    std::memcpy(d, ptr(linear), n);
    linear += uint32_t(n);
    d += n;
    bytes -= n;
  }
}

}  // namespace dospc
