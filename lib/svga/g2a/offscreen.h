// G2a: the module's 64 KB XMS block and the EMS buffer tables kept in it.
#pragma once

#include <cstdint>

#include "g2a/form.h"

namespace g2a {

inline constexpr uint32_t kXMSBlockBytes = 65536;
inline constexpr uint32_t kFontImageBytes = 4100;  // 4 + 256 x 16
inline constexpr uint32_t kBufferXTable = 0x1004, kBufferYTable = 0x1204, kPageTable = 0x1404;

// Allocates the block on its first use (without checking for a driver, as the module
// always did: without one the moves do nothing and reads give zeros).
void EnsureXMSBlock();
// Bytes of the block to and from host memory, staged through the module's data area.
void BlockWrite(uint32_t offset, const void* src, uint32_t n);
void BlockRead(uint32_t offset, void* dst, uint32_t n);
uint16_t BlockWord(uint32_t offset);
void SetBlockWord(uint32_t offset, uint16_t v);

}  // namespace g2a
