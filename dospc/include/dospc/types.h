// Basic types shared by every part of the virtual PC.
#pragma once

#include <cstdint>
#include <limits>

namespace dospc {

// Machine time in microseconds since power-on.
using micros = int64_t;
inline constexpr micros kNever = std::numeric_limits<micros>::max();

// A real-mode far address.
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  constexpr uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
  constexpr bool operator==(const FarPtr&) const = default;
};

// The register set of a software interrupt or far call, for the services that the
// programs call by registers (INT 33h, the XMS entry point, handlers behind vectors).
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool carry = false;
  bool zero = false;

  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t al() const { return uint8_t(ax); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
  void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
};

// Ends the running program: thrown by Machine::end_program and caught by run_program.
struct ProgramExit {
  int status;
};

}  // namespace dospc
