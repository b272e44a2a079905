// The library as pmhelp links it: the standard module and the first-generation SVGA form.
#pragma once

#include "tarvik/std/input.h"
#include "tarvik/std/palette.h"
#include "tarvik/svga_g1.h"

namespace pmhelp {

using g1::ResetScreen;
using g1::Set640x480;
using g1::Setpage;
using g1::ViewPage;
namespace Tarvik = g1::Tarvik;
using stdmod::ChangePal;
using stdmod::KeyScan;
namespace Palette = stdmod::Palette;

}  // namespace pmhelp
