// Expanded-memory module, first generation: two extra pages per allocation; every
// failure, a refused allocation included, returns to text mode and ends the program with
// "EMM:Critical Error".
#include "ems_core.h"
#include "tarvik/ems_g1.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga_g1.h"

namespace g1 {
namespace {

struct Form {
  static constexpr uint16_t kExtraPages = 2;
  static constexpr bool kTestAllocation = false;
  [[noreturn]] static void Critical() { svgacore::FatalMessage(ResetScreen, emscore::kCritical, false); }
  [[noreturn]] static uint16_t AllocationFailed(uint8_t) { Critical(); }
  static void Allocated(uint16_t) {}
  static void Released(uint16_t) {}
};

}  // namespace

TARVIK_EMS_DEFINE_BASIC_SERVICES(Form)

}  // namespace g1
