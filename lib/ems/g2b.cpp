// Expanded-memory module, variant G2b: one extra page per allocation, messages on the
// screen as it is (no return to text mode), "Error:Out of expanded memory" for 87h and
// handle 0 for any other refusal. IsEMMInstalled also needs one page to be free. Every
// handle AllExpMem allocates is marked as an image buffer (an EMS get of (0, 0)-(1, 1)
// records a size for it), which is how FreeEMSBuffers finds them.
#include <vector>

#include "ems_core.h"
#include "tarvik/ems_g2b.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga_g2b.h"

namespace g2b {
namespace {

void KeepMode() {}

struct Form {
  static constexpr uint16_t kExtraPages = 1;
  static constexpr bool kTestAllocation = true;
  [[noreturn]] static void Critical() { svgacore::FatalMessage(KeepMode, emscore::kCritical, false); }
  static uint16_t AllocationFailed(uint8_t status) {
    if (status == dospc::Ems::kNotEnoughTotal) svgacore::FatalMessage(KeepMode, emscore::kOutOfMemory, false);
    return 0;
  }
  static void Allocated(uint16_t handle) { Tarvik::EMSGet(0, 0, 1, 1, handle); }
  // A released handle's number may come back from another allocation, which must not
  // look like an image buffer.
  static void Released(uint16_t handle) {
    EMSBuffers.XMax[handle & 0xFF] = 0;
    EMSBuffers.YMax[handle & 0xFF] = 0;
  }
};

using Core = emscore::Ems<Form>;

void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

// 5700h from offset 0 of logical page 0 of `src` to `dst_type` memory.
void Move(uint32_t bytes, uint16_t src, uint8_t dst_type, uint16_t dst_handle, uint16_t dst_offset,
          uint16_t dst_seg_or_page) {
  uint8_t rec[dospc::Ems::kMoveRecordSize] = {};
  Put16(rec, uint16_t(bytes));
  Put16(rec + 2, uint16_t(bytes >> 16));
  rec[4] = 1;
  Put16(rec + 5, src);
  rec[11] = dst_type;
  Put16(rec + 12, dst_handle);
  Put16(rec + 14, dst_offset);
  Put16(rec + 16, dst_seg_or_page);
  dospc::pc().ems.MoveRegion(rec);
}

}  // namespace

TARVIK_EMS_DEFINE_BASIC_SERVICES(Form)

void GetMappableArray(uint16_t Offset, uint16_t Segment) { Core::GetMappableArray(Offset, Segment); }

// Function 4Dh lists the open handles; the first is the system's own.
void FreeEMSBuffers() {
  std::vector<uint8_t> list(256 * 4);
  uint16_t count = 0;
  Core::Check(dospc::pc().ems.GetAllHandlePages(list.data(), count));
  count = std::min<uint16_t>(count, 256);
  for (uint16_t i = 1; i < count; ++i) {
    const uint16_t handle = uint16_t(list[4 * i] | (list[4 * i + 1] << 8));
    if (EMSBuffers.XMax[handle & 0xFF] != 0 || EMSBuffers.YMax[handle & 0xFF] != 0) DeallExpMem(handle);
  }
}

void MoveEMSToEMS(uint16_t SourceHandle, uint16_t DestHandle, int32_t Bytes) {
  Move(uint32_t(Bytes), SourceHandle, 1, DestHandle, 0, 0);
}

void MoveEMSToMemory(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes) {
  Move(uint32_t(Bytes), handle, 0, 0, Offset, Segment);
}

namespace Tarvik {

void DefineEMSArray(int16_t X, int16_t Y, uint16_t handle) {
  EMSGet(0, 0, int16_t(std::abs(X - 1)), int16_t(std::abs(Y - 1)), handle);
}

namespace {
// Byte offset of image Index: Index x (Xsize + 1) x (Ysize + 1) pixels, in 32 bits.
uint32_t ImageOffset(uint16_t handle, int16_t Index) {
  const uint32_t pixels = uint32_t(EMSBuffers.XMax[handle & 0xFF] + 1) * uint32_t(EMSBuffers.YMax[handle & 0xFF] + 1);
  return uint32_t(int32_t(Index)) * pixels * Screen.BytesPerPixel;
}
}  // namespace

void EMSArrayGet(int16_t X, int16_t Y, uint16_t handle, int16_t Index) {
  EMSImageGet(handle, ImageOffset(handle, Index), X, Y);
}

void EMSArrayPut(int16_t X, int16_t Y, uint16_t handle, int16_t Index) {
  EMSImagePut(handle, ImageOffset(handle, Index), X, Y);
}

}  // namespace Tarvik
}  // namespace g2b
