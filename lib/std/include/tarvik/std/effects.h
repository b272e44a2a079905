// Standard module: screen effects, the fine timer and 8x8 text on the BIOS graphics
// screens.
#pragma once

#include <cstdint>
#include <string_view>

namespace stdmod {

// Module state of the effects: the random-number generator behind Melt.
struct EffectsModuleState {
  uint32_t RndSeed = 0x50000;  // the language's RND starts here
};
extern EffectsModuleState EffectsState;

// The language's RND: a number in [0, 1).
float Rnd();

// 3000 times a random 49x49 block of the 320x200 screen moves down one row; Esc stops.
void Melt();
// Style 1: two white lines sweep from the edges to the middle of a 640-pixel-wide screen,
// leaving black; Style 2: black rectangles grow from the centre (320, 175). Others: nothing.
void ClearScreen(int Style);
// The BIOS tick count times 256 plus the progress through the current tick (0-255).
int32_t Timer2();
// `text` in the ROM 8x8 font at (X, Y) in colour Col on the current BIOS graphics
// screen; the background stays.
void Font(int X, int Y, std::string_view text, int Col);

}  // namespace stdmod
