// SVGA module, second generation, variant G2b: 8, 15, 16, 24 and 32 bits per pixel, the
// viewport, colour conversion and blending.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tarvik/svga/mouse_state.h"
#include "tarvik/svga/vbe_blocks.h"

namespace g2b {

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
  int32_t MaskColor = -1;
  uint16_t MinFrameHeight = 0;
  uint8_t DepthCode = 0;  // 0 8-bit, 1 15-bit, 2 16-bit, 3 32-bit, 4 24-bit
  uint16_t BytesPerPixel = 1;
  uint8_t PixelShift = 0;
  // Clipping rectangle; X2 and Y2 exclusive.
  uint16_t ViewportX1 = 0, ViewportY1 = 0, ViewportX2 = 0, ViewportY2 = 0;
  // Drawing target: A000h for the screen, else an EMS buffer (handle, mapped 64 KB block).
  uint16_t DrawSegment = 0xA000;
  uint16_t DrawHandle = 0;
  int32_t MappedBlock = -1;
  uint16_t SavedWidth = 0, SavedHeight = 0, SavedBytesPerLine = 0;
  uint16_t FontSegment = 0, FontOffset = 0, FontWidth = 0, FontHeight = 0;
};

// Drawing state that outlives mode changes.
struct DrawState {
  uint8_t BlendLevel = 0;  // 0 opaque
  int16_t UseMMX = 0;
  // At 8 bits and level 1 a pixel becomes BlenderMap[new * 256 + old]. Starts as the
  // identity (every entry the new colour), i.e. opaque.
  std::array<uint8_t, 65536> BlenderMap = [] {
    std::array<uint8_t, 65536> m{};
    for (size_t i = 0; i < m.size(); ++i) m[i] = uint8_t(i >> 8);
    return m;
  }();
};

extern ScreenState Screen;
extern DrawState Drawing;
extern svgacore::MouseState Mouse;

// Mode setters, B = bits per pixel (8, 15, 16, 24, 32).
void Set320x200(int B);
void Set320x240(int B);
void Set320x400(int B);
void Set320x480(int B);
void Set400x300(int B);
void Set512x384(int B);
void Set640x350(int B);
void Set640x400(int B);
void Set640x480(int B);
void Set720x480(int B);
void Set720x576(int B);
void Set800x600(int B);
void Set1024x768(int B);
void Set1152x864(int B);
void Set1280x960(int B);
void Set1280x1024(int B);
void Set1600x1200(int B);
void Set1920x1080(int B);
void Set1920x1200(int B);
void Set1920x1440(int B);
void Set2048x1536(int B);
void SetVESAMode(int XRes, int YRes, int Bits, int RedBits, int GreenBits, int BlueBits);
void SetModeNumber(int Mode);

int IsVESA();
int32_t VideoMemory();
void SetColorDepth(int B);  // bits: 8, 15, 16, 24, 32
int ColorDepth();
int GetBitsPerPixel();
int GetBytesPerLine();
int GetScreenWidth();
int GetScreenHeight();
void SetMaskColor(int32_t C);
void ResetScreen();

// Pages and viewport.
int Pages();
int GetPage();
void Setpage(int P);
void ViewPage(int P);
void SetViewPort(int X1, int Y1, int X2, int Y2);

// Colour values, blending, 8-byte fills.
int32_t RGB2Color(int R, int G, int B);
void Color2RGB(int32_t C, int16_t& R, int16_t& G, int16_t& B);
void SetBlendLevel(int L);
void SetBMapColor(int FColor, int BColor, int OutColor);
void SetMMX(int OnOff);
int IsMMX();

namespace Tarvik {
std::string ModeList(int I);
void PSET(int16_t X, int16_t Y, int32_t C);
int32_t POINT(int16_t X, int16_t Y);
void HLINE(int16_t Y, int16_t X1, int16_t X2, int32_t C);
void LINE(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C, int16_t Bitscan);
void BOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C);
void FILLBOX(int16_t X, int16_t Y, int16_t X1, int16_t Y1, int32_t C);
void CIRCLE(int16_t CX, int16_t CY, int16_t Radius, int32_t C);
void FILLCIRCLE(int16_t CX, int16_t CY, int16_t Radius, int32_t C);
void TRIFILL(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int32_t C);
void CLS(int32_t C);
}  // namespace Tarvik

}  // namespace g2b

// ---------------------------------------------------------------------------------------
// Image arrays, EMS buffers, text, 3D and rotation (sprites.cpp, ems_buffers.cpp,
// text.cpp, common/rotate.cpp). An image array: width - 1, height - 1 (16-bit each),
// then the pixels row by row in the stored pixel format of the mode.
#include <span>
#include <string_view>

namespace g2b {

// The EMS buffer tables: for each handle its largest X and Y (width - 1, height - 1),
// for each EMS page number (a name the program chooses) the handle it stands for.
struct EMSBufferTables {
  std::array<uint16_t, 256> XMax{}, YMax{};
  std::array<uint16_t, 256> PageHandle{};
};
extern EMSBufferTables EMSBuffers;

// 4 + W x H x BytesPerPixel (32-bit).
int32_t GetArraySize(int Xsize, int Ysize);
// BIOS font 0 (8x8), 1 (8x16) or 2 (8x14); any other Nr leaves the font unchanged.
void SetROMFont(int Nr);

// Xsize and Ysize are the buffer's largest coordinates; both select the buffer as the
// drawing target (Setpage returns to the screen).
void DefineEMSbufferSize(uint16_t handle, int Xsize, int Ysize, int EMSPageNumber);
void SetEMSpage(int EMSPageNumber);
// Tells the drawing core that the page frame no longer holds what it mapped.
void ForgetEMSMapping();
// The EMS get and put of an image of the handle's recorded size whose pixels start at
// byte `offset` of its memory (the EMS image arrays): the screen rectangle with top-left
// corner (X, Y) into it, or the image drawn with its top-left corner at (X, Y).
void EMSImageGet(uint16_t handle, uint32_t offset, int16_t X, int16_t Y);
void EMSImagePut(uint16_t handle, uint32_t offset, int16_t X, int16_t Y);

namespace Tarvik {
void GET(int16_t X, int16_t Y, int16_t X1, int16_t Y1, std::span<uint8_t> Array);
void PUT(int16_t X, int16_t Y, std::span<const uint8_t> Array);
void PRINT(int16_t X, int16_t Y, std::string_view text, int32_t C, int32_t B);
void EMSput(int16_t X, int16_t Y, uint16_t handle);
void EMSPutx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1);
void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle);
void EMSGetx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1);

// Triangles with colours interpolated between the corners, and textured from an image
// array (U, V: array pixel coordinates of the corners).
void TRIGOUR(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int32_t C1, int32_t C2,
             int32_t C3);
void TRITEXT(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t U1, int16_t V1,
             int16_t U2, int16_t V2, int16_t U3, int16_t V3, std::span<const uint8_t> Array);
// The image's rectangle centred on (X, Y), turned by Angle degrees and scaled by Scale.
void ROTATE(int16_t X, int16_t Y, float Angle, float Scale, std::span<const uint8_t> Array);
// The image-sized rectangle at top-left (X, Y) filled with the image turned about its
// centre and magnified by Scale; nothing when Scale <= 0.008.
void ROTATEB(int16_t X, int16_t Y, float Angle, float Scale, std::span<const uint8_t> Array);
// The same with an EMS buffer as the texture.
void EMSTRITEXT(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t U1, int16_t V1,
                int16_t U2, int16_t V2, int16_t U3, int16_t V3, uint16_t handle);
void EMSROTATE(int16_t X, int16_t Y, float Angle, float Scale, uint16_t handle);
void EMSROTATEB(int16_t X, int16_t Y, float Angle, float Scale, uint16_t handle);
}  // namespace Tarvik

}  // namespace g2b

// ---- The software mouse pointer (mouse.cpp, common/mouse_pointer.h) ----
// A 16x16 image drawn over the shown page with MouseMaskColor transparent, the area
// beneath it saved and put back when it moves or is hidden. The first MouseOn after a
// mode set draws the default arrow in the new pixel format unless MouseShape came first.
#include <string_view>

namespace g2b {

// The pointer image's transparent colour, compared with its pixels as they are stored
// (the default arrow's is FFh in every pixel format).
void SetMouseMaskColor(int32_t C);
// Moves the driver's pointer (INT 33h function 04h). A shown pointer is moved along.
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
// The default arrow in the current pixel format, MouseMaskColor FFh; visibility kept.
void ResetMouseShape();
}  // namespace Tarvik

}  // namespace g2b
