// Conventional memory that the library keeps its own buffers in: it stands for the
// module's data segment. The services that move memory by segment:offset (the EMS move
// function, the XMS move function) see these buffers there.
//
//   2000:0000  16 KB transfer buffer of the EMS put and get
//   2000:4000  4,102-byte font buffer (Tarvik.LoadFONT, Tarvik.PRINT)
//   2000:5100  move records (EMS 5700h, XMS 0Bh)
//   2000:5200  256 x 4-byte handle-page list (EMS 4Dh)
//   2000:5600  small staging area for words kept in the XMS block
#pragma once

#include <cstdint>

namespace svgacore {

inline constexpr uint16_t kModuleDataSegment = 0x2000;
inline constexpr uint16_t kTransferOffset = 0x0000;
inline constexpr uint32_t kTransferBytes = 16384;
inline constexpr uint16_t kFontBufferOffset = 0x4000;
inline constexpr uint32_t kFontBufferBytes = 4102;
inline constexpr uint16_t kMoveRecordOffset = 0x5100;
inline constexpr uint16_t kHandleListOffset = 0x5200;
inline constexpr uint16_t kStagingOffset = 0x5600;

}  // namespace svgacore
