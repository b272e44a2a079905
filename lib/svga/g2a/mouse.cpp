// G2a: seams of the software mouse pointer.
#include "g2a/form.h"

namespace g2a {

// FIXME: the pointer routines draw a shown pointer on the new page before the display
// start moves and clean the old page after the retrace; until they exist there is no
// pointer image to carry.
void CursorToNewPage(uint16_t, uint16_t) {}
void CursorOffOldPage(uint16_t, uint16_t) {}

}  // namespace g2a
