// SVGA module, second generation, variant G2a: compiled 8-bit drawing core, colour depth
// codes for the mode search, page locks and scrolling, the EMS window chosen at mode set.
#pragma once

#include <cstdint>
#include <string>

#include "tarvik/svga/mouse_state.h"
#include "tarvik/svga/vbe_blocks.h"

namespace g2a {

struct ScreenState {
  svgacore::ControllerInfo Controller;
  svgacore::ModeInfo Mode;     // the mode as set
  svgacore::ModeInfo Scratch;  // cleared before every 4F01h of a search
  uint16_t BytesPerLine = 0;
  uint16_t ScreenWidth = 0;  // 0: no SVGA mode set
  uint16_t ScreenHeight = 0;
  uint8_t BitsPerPixel = 0;
  uint8_t ImagePages = 0;
  int16_t DrawPage = 0;
  uint16_t PageOriginX = 0, PageOriginY = 0;
  int16_t ViewPageNo = 0;
  uint16_t ViewOriginX = 0, ViewOriginY = 0;
  int16_t ScrollX = 0, ScrollY = 0;
  uint32_t PageLockMask = 0;
  uint8_t BankShift = 0;
  uint16_t CurrentBank = 0;
  int16_t MaskColor = -1;
  uint16_t MinFrameHeight = 0;
  uint8_t DepthCode = 0;  // 0 8-bit, 1 15-bit, 2 16-bit, 3 32-bit
  // Drawing target: A000h for the screen, else an EMS buffer (handle, mapped 64 KB block).
  uint16_t DrawSegment = 0xA000;
  uint16_t DrawHandle = 0;
  int32_t MappedBlock = -1;
  uint16_t SavedWidth = 0, SavedHeight = 0, SavedBytesPerLine = 0;
  uint16_t FontSegment = 0, FontOffset = 0, FontWidth = 0, FontHeight = 0;
  // The EMS window for EMS drawing buffers, chosen at mode set.
  uint16_t EmsWindowSegment = 0, EmsWindowPage = 0;
};

extern ScreenState Screen;
extern svgacore::MouseState Mouse;

// Mode setters: the depth last chosen with SetColorDepth (8 bits when none was).
void Set320x200();
void Set320x240();
void Set320x400();
void Set320x480();
void Set400x300();
void Set512x384();
void Set640x350();
void Set640x400();
void Set640x480();
void Set800x600();
void Set1024x768();
void Set1152x864();
void Set1280x1024();
void Set1600x1200();
void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits);
void SetModeNumber(int Mode);

int IsVESA();
int32_t VideoMemory();
// Depth code: 1 = 15-bit, 2 = 16-bit, 3 = 32-bit, anything else 8-bit.
void SetColorDepth(int B);
void SetMaskColor(int16_t C);
void ResetScreen();

// Pages, frame buffer, scrolling, page locks.
int Pages();
int GetPage();
void Setpage(int P);
void ViewPage(int P);
void SetFrameBuffer(int X, int Y);
void SetScroll(int Xpos, int Ypos);
void LockPage(int Page);
void UnLockPage(int Page);

namespace Tarvik {
std::string ModeList(int I);
void PSET(int16_t X, int16_t Y, int16_t C);
int16_t POINT(int16_t X, int16_t Y);
void HLINE(int16_t Y, int16_t X1, int16_t X2, int16_t C);
void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C, int16_t Bitscan);
void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C);
void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C);
void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C);
void FILLCIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C);
void TRIFILL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t C);
void CLS(int16_t C);
void ScrollLR(int16_t pixels);
void ScrollUD(int16_t pixels);
}  // namespace Tarvik

}  // namespace g2a
