// Expanded-memory module, variant G2a (linked with the G2a SVGA module).
#pragma once

#include "tarvik/ems_common.h"

namespace g2a {
TARVIK_EMS_BASIC_SERVICES
// Function 5800h: (segment, physical page) word pairs into the table at Segment:Offset.
void GetMappableArray(uint16_t Offset, uint16_t Segment);
}  // namespace g2a
