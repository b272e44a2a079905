// The image-file builders of the SVGA loader and image viewer tests.
#pragma once

#include "support/image_files.h"

namespace svgafiles {
using namespace imagefiles;
}  // namespace svgafiles
