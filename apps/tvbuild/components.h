// The component dialogs: the components dialog itself is declared in tvbuild.h
// (ComponentsDialog); these are the two screens it opens.
#pragma once

#include <cstdint>

namespace tvbuild {

// The SVGA sub-components' switches. While SVGA is off the boxes are drawn once and then
// ignore clicks. Changes stay in memory; the components dialog saves them.
void SubComponentsDialog();

// Description Number in its viewer window (X1, Y1)-(X2, Y2) until Escape or the close
// button. The window, its frame and scroll bar are drawn over the screen and the screen
// behind them is put back exactly. Without an EMS manager a message box says so.
void ShowDescription(int Number, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

}  // namespace tvbuild
