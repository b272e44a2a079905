// Expanded-memory module, variant G2a: one extra page per allocation; "Error:Out of
// expanded memory" when the manager has not enough pages in total (87h), handle 0 for any
// other refusal; the mode is reset before a message.
#include "ems_core.h"
#include "tarvik/ems_g2a.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga_g2a.h"

namespace g2a {
namespace {

struct Form {
  static constexpr uint16_t kExtraPages = 1;
  static constexpr bool kTestAllocation = false;
  [[noreturn]] static void Critical() { svgacore::FatalMessage(ResetScreen, emscore::kCritical, false); }
  static uint16_t AllocationFailed(uint8_t status) {
    if (status == dospc::Ems::kNotEnoughTotal) svgacore::FatalMessage(ResetScreen, emscore::kOutOfMemory, false);
    return 0;
  }
  static void Allocated(uint16_t) {}
  static void Released(uint16_t) {}
};

}  // namespace

TARVIK_EMS_DEFINE_BASIC_SERVICES(Form)

void GetMappableArray(uint16_t Offset, uint16_t Segment) { emscore::Ems<Form>::GetMappableArray(Offset, Segment); }

}  // namespace g2a
