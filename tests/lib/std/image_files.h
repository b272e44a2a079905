// The image-file builders of the standard module's loader tests.
#pragma once

#include "graphics_fixture.h"
#include "support/image_files.h"

namespace stdtest {
using namespace imagefiles;
}  // namespace stdtest
