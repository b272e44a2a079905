// Expanded-memory module, first generation (linked with the G1 SVGA module).
#pragma once

#include "tarvik/ems_common.h"

namespace g1 {
TARVIK_EMS_BASIC_SERVICES
}  // namespace g1
