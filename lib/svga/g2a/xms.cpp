// G2a: XMS services through the driver's entry point, and the module's 64 KB block.
//
//   INT 2Fh AX=4300h  presence (AL = 80h)      AX=4310h  entry point in ES:BX
//   08h  free memory (DX = total free KB)      09h  allocate DX KB (handle in DX)
//   0Ah  free handle DX                        0Bh  move, record at DS:SI
#include <algorithm>
#include <cstring>

#include "g2a/offscreen.h"
#include "tarvik/svga/module_data.h"

namespace g2a {

OffscreenState Offscreen;

namespace {

using svgacore::kModuleDataSegment;

dospc::FarPtr Entry() {
  dospc::Regs r;
  r.ax = 0x4310;
  dospc::pc().xms.Int2F(r);
  return {r.es, r.bx};
}

// A driver call; without a driver the entry point is 0000:0000 and nothing happens.
// False when there is no driver.
bool Call(dospc::Regs& r) {
  dospc::FarPtr e = Entry();
  dospc::pc().call_far(e, r);
  return !(e == dospc::FarPtr{});
}

void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, uint16_t(v)), Put16(p + 2, uint16_t(v >> 16)); }

// Function 0Bh with the 16-byte record placed in the module's data area.
void Move(uint32_t length, uint16_t src_handle, uint32_t src_offset, uint16_t dst_handle,
          uint32_t dst_offset) {
  uint8_t rec[16];
  Put32(rec, length);
  Put16(rec + 4, src_handle);
  Put32(rec + 6, src_offset);
  Put16(rec + 10, dst_handle);
  Put32(rec + 12, dst_offset);
  auto& m = dospc::pc();
  m.memory.copy_in(dospc::FarPtr{kModuleDataSegment, svgacore::kMoveRecordOffset}.linear(), rec, sizeof rec);
  dospc::Regs r;
  r.ax = 0x0B00;
  r.ds = kModuleDataSegment;
  r.si = svgacore::kMoveRecordOffset;
  Call(r);
}

uint32_t FarAddress(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 16) | offset; }

}  // namespace

int IsXMSInstalled() {
  dospc::Regs r;
  r.ax = 0x4300;
  dospc::pc().xms.Int2F(r);
  return r.al() == 0x80 ? -1 : 0;
}

// DX = Bytes >> 10: whole kilobytes, rounded down. Handle 0 when the driver refuses.
uint16_t AllocateXMS(int32_t Bytes) {
  dospc::Regs r;
  r.ax = 0x0900;
  r.dx = uint16_t(uint32_t(Bytes) >> 10);
  Call(r);
  return r.ax == 1 ? r.dx : 0;
}

void DeallocateXMS(uint16_t handle) {
  dospc::Regs r;
  r.ax = 0x0A00;
  r.dx = handle;
  Call(r);
}

// The free memory in bytes rounded down to 64 KB.
int32_t FreeXMSmemory() {
  dospc::Regs r;
  r.ax = 0x0800;
  if (!Call(r)) return 0;
  return int32_t((uint32_t(r.dx) >> 6) * 65536u);
}

void MoveToXMS(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes, int32_t XMSOffset) {
  Move(uint32_t(Bytes), 0, FarAddress(Segment, Offset), handle, uint32_t(XMSOffset));
}

void MoveFromXMS(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes, int32_t XMSOffset) {
  Move(uint32_t(Bytes), handle, uint32_t(XMSOffset), 0, FarAddress(Segment, Offset));
}

void EnsureXMSBlock() {
  if (Offscreen.XMSAllocated) return;
  Offscreen.XMSHandle = AllocateXMS(int32_t(kXMSBlockBytes));
  Offscreen.XMSAllocated = true;
}

// The XMS move wants an even length: an odd count moves one byte more through the
// staging area, read back first so that the extra byte keeps its value.
void BlockWrite(uint32_t offset, const void* src, uint32_t n) {
  EnsureXMSBlock();
  auto& m = dospc::pc();
  const uint32_t stage = dospc::FarPtr{kModuleDataSegment, svgacore::kFontBufferOffset}.linear();
  const uint32_t even = (n + 1) & ~1u;
  if (even != n) MoveFromXMS(Offscreen.XMSHandle, kModuleDataSegment, svgacore::kFontBufferOffset, int32_t(even), int32_t(offset));
  m.memory.copy_in(stage, src, n);
  MoveToXMS(Offscreen.XMSHandle, kModuleDataSegment, svgacore::kFontBufferOffset, int32_t(even), int32_t(offset));
}

void BlockRead(uint32_t offset, void* dst, uint32_t n) {
  EnsureXMSBlock();
  auto& m = dospc::pc();
  const uint32_t stage = dospc::FarPtr{kModuleDataSegment, svgacore::kFontBufferOffset}.linear();
  const uint32_t even = (n + 1) & ~1u;
  m.memory.fill(stage, 0, even);  // what a failed move leaves
  MoveFromXMS(Offscreen.XMSHandle, kModuleDataSegment, svgacore::kFontBufferOffset, int32_t(even), int32_t(offset));
  m.memory.copy_out(dst, stage, n);
}

uint16_t BlockWord(uint32_t offset) {
  uint8_t b[2];
  BlockRead(offset, b, 2);
  return uint16_t(b[0] | (b[1] << 8));
}

void SetBlockWord(uint32_t offset, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  BlockWrite(offset, b, 2);
}

}  // namespace g2a
