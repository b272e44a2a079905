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

// ---------------------------------------------------------------------------------------
// Image arrays, EMS buffers, the XMS block and text (sprites.cpp, ems_buffers.cpp,
// xms.cpp, text.cpp). An image array: width - 1, height - 1 (16-bit each), then the
// pixels row by row.
#include <span>
#include <string_view>

namespace g2a {

// Module data kept outside the screen state.
struct OffscreenState {
  // The module's 64 KB XMS block, allocated at its first use: bytes 0-4,099 hold the
  // loaded font image; 1004h + 2h, 1204h + 2h: width - 1 and height - 1 of the EMS
  // buffer of handle h; 1404h + 2p: the handle of EMS page p (h and p modulo 256).
  uint16_t XMSHandle = 0;
  bool XMSAllocated = false;
  bool FontLoaded = false;  // set by Tarvik.LoadFONT and never cleared
};
extern OffscreenState Offscreen;

int32_t GetArraySize(int Xsize, int Ysize);
// BIOS font 0 (8x8), 1 (8x16) or 2 (8x14); any other Nr leaves the font unchanged.
void SetROMFont(int Nr);

// XMS services; Bytes and XMSOffset are 32-bit.
int IsXMSInstalled();
uint16_t AllocateXMS(int32_t Bytes);
void DeallocateXMS(uint16_t handle);
int32_t FreeXMSmemory();
void MoveToXMS(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes, int32_t XMSOffset);
void MoveFromXMS(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes, int32_t XMSOffset);

// EMS buffers: Xsize and Ysize are the buffer's width and height here; SetEMSpage makes
// the buffer the drawing target (Setpage returns to the screen).
void DefineEMSbufferSize(uint16_t handle, int Xsize, int Ysize, int EMSPageNumber);
void SetEMSpage(int EMSPageNumber);

namespace Tarvik {
void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array);
void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array);
void PRINT(int16_t X, int16_t Y, std::string_view text, int16_t C, int16_t B);
void LoadFONT(std::string_view Filename);
void EMSput(int16_t X, int16_t Y, uint16_t handle);
void EMSPutx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1);
void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle);
void EMSGetx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1);
}  // namespace Tarvik

}  // namespace g2a

// ---- Image import and snapshot (8-bit files; see common/images_impl.h) ----
#include <string_view>

namespace g2a::Tarvik {
// GIF87a drawn at its own position within (0, 0)-(XRes - 1, YRes - 1); ".GIF" added.
void LoadGIF(std::string_view Filename, int XRes, int YRes);
// BMP with its top-left pixel at (Xpos, Ypos); ".bmp" added when the name has no ".".
void LoadBMP(std::string_view Filename, int Xpos, int Ypos);
// 8-bit PCX at (Xpos, Ypos); ".PCX" added when the name has no ".".
void LoadPCX(std::string_view Filename, int Xpos, int Ypos);
// The drawing page as an 8-bit BMP file.
void snapshot(std::string_view Filename);
}  // namespace g2a::Tarvik

// ---- The software mouse pointer (mouse.cpp, common/mouse_pointer.h) ----
// A 16x16 image drawn over the shown page with MouseMaskColor transparent, the area
// beneath it saved and put back when it moves or is hidden.
#include <string_view>

namespace g2a {

void SetMouseMaskColor(int16_t C);
// Moves the driver's pointer (INT 33h function 04h). The drawn pointer follows at
// the next mouse event.
void SetLocation(int X, int Y);
// Limits the pointer to X1..X2 by Y1..Y2; each pair in any order.
void SetMouseRange(int X1, int Y1, int X2, int Y2);
// Mickeys per 8 pixels and sensitivity of the driver.
void SetMouseSensitivity(int H, int V);
void SetMouseRatio(int H, int V);

namespace Tarvik {
void MouseOn();
void MouseOff();
// Moves a shown pointer to the position the event handler stored last.
void Updatemouse();
int MouseX();
int MouseY();
// Bit 0 left, bit 1 right, bit 2 middle button.
int MouseB();
// A 16x16 image (256 x bytes per pixel, rows top to bottom) at Segment:Offset, or as a
// string of those bytes. The core form only copies; the string form hides, copies and
// shows.
void MouseShape(uint16_t Offset, uint16_t Segment);
void MouseShape(std::string_view Image);
}  // namespace Tarvik

}  // namespace g2a
