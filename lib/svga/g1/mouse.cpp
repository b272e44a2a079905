// First generation: what a mode set prepares for the SVGA mouse pointer.
#include "g1/target.h"
#include "tarvik/svga/common.h"

namespace g1 {

void InitSVGAMouse() {
  Mouse.CursorVisible = 0;
  Mouse.MouseMaskColor = 255;
  // FIXME: the default pointer image comes with the pointer routines.
  // Movement and the left and right buttons (no middle-button events in this form).
  svgacore::InstallEventHandler(Mouse, 0x1F);
}

// FIXME: the pointer routines draw a shown pointer on the new page and clean the old one
// here; until they exist there is no pointer image to carry.
void CursorToNewPage(uint16_t, uint16_t) {}
void CursorOffOldPage(uint16_t, uint16_t) {}

}  // namespace g1
