// SVGA module, first generation (G1): 8 bits per pixel. The drawing procedures pass
// their arguments to a table of nine routines through ParamBlock; the table is filled at
// every mode set. Before the first mode set (and after ResetScreen) ScreenWidth is 0 and
// every procedure that draws, reads pixels or changes pages does nothing.
#pragma once

#include <cstdint>

#include "tarvik/svga/mouse_state.h"
#include "tarvik/svga/vbe_blocks.h"

namespace g1 {

// Arguments and results of the installed routines, in this field order.
struct ParamBlock {
  int16_t X = 0, Y = 0, X1 = 0, Y1 = 0;
  int16_t Color = 0;   // the low byte is the pixel value
  int16_t Result = 0;  // POINT's answer
  uint16_t CurrentBank = 0;
  uint16_t BankShift = 0;
  uint16_t FontSegment = 0, FontOffset = 0, FontWidth = 0, FontHeight = 0;
  uint16_t Work[7] = {};  // working storage of LINE and CIRCLE
  uint16_t PageOriginX = 0, PageOriginY = 0;
  uint16_t ViewOriginX = 0, ViewOriginY = 0;
  int16_t Radius = 0;
  uint16_t Style = 0;  // the line pattern (Bitscan)
  uint16_t BufferSegment = 0, BufferOffset = 0;  // GET/PUT buffer
  int16_t MaskColor = -1;
  uint16_t MinFrameHeight = 0;
  int16_t ScrollX = 0, ScrollY = 0;
  int32_t Count = 0;
};

// The routine table: PSET, CLS, FILLBOX, BOX, LINE, CIRCLE, PUT, GET, POINT.
enum RoutineSlot { kPSET, kCLS, kFILLBOX, kBOX, kLINE, kCIRCLE, kPUT, kGET, kPOINT, kRoutines };
using Routine = void (*)();

// The module's screen state. BytesPerLine, ScreenWidth, ScreenHeight, BitsPerPixel and
// ImagePages are fields of the mode information block itself (BytesPerScanLine,
// XResolution, YResolution, BitsPerPixel, NumberOfImagePages); the rest is in Params.
struct ScreenState {
  svgacore::ControllerInfo Controller;
  svgacore::ModeInfo Mode;
  ParamBlock Params;
  Routine RoutineTable[kRoutines] = {};
  bool Is320x200 = false;  // Set320x200's layout: page P at (64 P, 819 P)

  uint16_t ScreenWidth() const { return Mode.XResolution; }
  uint16_t ScreenHeight() const { return Mode.YResolution; }
  uint16_t BytesPerLine() const { return Mode.BytesPerScanLine; }
  uint8_t ImagePages() const { return Mode.NumberOfImagePages; }
};

extern ScreenState Screen;
extern svgacore::MouseState Mouse;

// Mode setters (8 bits per pixel). On failure the program ends with a message.
void Set320x200();
void Set512x384();
void Set640x400();
void Set640x480();
void Set800x600();
void Set1024x768();
void Set1152x864();
void Set1280x1024();
void Set1600x1200();
void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits);

// Fills the routine table (done by every mode set).
void InitSVGACode();
// Prepares the mouse at a mode set: pointer hidden, its mask colour 255, the event handler.
void InitSVGAMouse();

int32_t VideoMemory();
void SetMaskColor(int16_t C);
void ResetScreen();

// Pages, frame buffer and scrolling.
int Pages();
void Setpage(int P);
void ViewPage(int P);
void SetFrameBuffer(int X, int Y);

namespace Tarvik {
void PSET(int16_t X, int16_t Y, int16_t C);
int16_t POINT(int16_t X, int16_t Y);
void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C, int16_t Bitscan);
void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C);
void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int16_t C);
void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int16_t C);
void CLS(int16_t C);
void ScrollLR(int16_t pixels);
void ScrollUD(int16_t pixels);
}  // namespace Tarvik

}  // namespace g1

// ---------------------------------------------------------------------------------------
// Image arrays, EMS images and text (sprites.cpp, ems_buffers.cpp, text.cpp).
// An image array: width - 1, height - 1 (16-bit each), then the pixels row by row.
#include <span>
#include <string_view>

namespace g1 {

// The image array of the GET and PUT routines. It stands for ParamBlock's
// BufferSegment:BufferOffset: the arrays live in host memory, not in the machine's.
extern std::span<uint8_t> ImageBuffer;

// 4 + W x H (32-bit).
int32_t GetArraySize(int Xsize, int Ysize);
// BIOS font 0 (8x8), 1 (8x16) or 2 (8x14); any other Nr leaves the font unchanged.
void SetROMFont(int Nr);

namespace Tarvik {
void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array);
void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array);
void PRINT(int16_t X, int16_t Y, std::string_view text, int16_t C, int16_t B);
// One image per EMS handle: width - 1 and height - 1 high byte first, then the rows.
void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle);
void EMSput(int16_t X, int16_t Y, uint16_t handle);
}  // namespace Tarvik

}  // namespace g1

// ---- Image import and snapshot (8-bit files; see common/images_impl.h) ----
#include <string_view>

namespace g1::Tarvik {
// GIF87a drawn at its own position within (0, 0)-(XRes - 1, YRes - 1); ".GIF" added.
void LoadGIF(std::string_view Filename, int XRes, int YRes);
// BMP with its top-left pixel at (Xpos, Ypos); ".bmp" added when the name has no ".".
void LoadBMP(std::string_view Filename, int Xpos, int Ypos);
// 8-bit PCX at (Xpos, Ypos); ".PCX" added when the name has no ".".
void LoadPCX(std::string_view Filename, int Xpos, int Ypos);
// The drawing page as an 8-bit BMP file.
void snapshot(std::string_view Filename);
}  // namespace g1::Tarvik

// ---- The software mouse pointer (mouse.cpp, common/mouse_pointer.h) ----
// A 16x16 image drawn over the shown page with MouseMaskColor transparent, the area
// beneath it saved and put back when it moves or is hidden. Every routine does nothing
// while no mode is set.
#include <string_view>

namespace g1 {

void SetMouseMaskColor(int16_t C);
// Moves the driver's pointer (INT 33h function 04h). The position is also recorded,
// except in the 320x200 mode; the drawn pointer follows at the next Updatemouse.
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
// string of those bytes. Both hide, copy and show.
void MouseShape(uint16_t Offset, uint16_t Segment);
void MouseShape(std::string_view Image);
}  // namespace Tarvik

}  // namespace g1
