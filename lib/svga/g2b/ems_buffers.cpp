// G2b: EMS buffers as drawing targets, and the EMS put and get between a buffer and the
// drawing target. The buffer's 16 KB logical pages are brought into the transfer buffer
// in conventional memory with the EMS move function, so the source (or destination) can
// be copied even when the drawing target is itself an EMS buffer.
#include <cstdlib>

#include "g2b/form.h"
#include "tarvik/svga/ems_copy.h"

namespace g2b {

EMSBufferTables EMSBuffers;

namespace {

using Pager = svgacore::EmsPager;

// Makes the buffer the drawing target with the whole buffer as viewport (a viewport set
// on the screen does not carry over); a failing page-frame request changes nothing.
void Select(uint16_t handle, int w, int h) {
  uint16_t frame = 0;
  if (dospc::pc().ems.GetPageFrame(frame) != dospc::Ems::kOk) return;
  Screen.DrawSegment = frame;
  Screen.DrawHandle = handle;
  Screen.ScreenWidth = uint16_t(w);
  Screen.BytesPerLine = uint16_t(w * Screen.BytesPerPixel);
  Screen.ScreenHeight = uint16_t(h);
  Screen.PageOriginX = Screen.PageOriginY = 0;
  Screen.ViewportX1 = Screen.ViewportY1 = 0;
  Screen.ViewportX2 = uint16_t(w);
  Screen.ViewportY2 = uint16_t(h);
  Screen.MappedBlock = -1;
}

int Width(uint16_t handle) { return EMSBuffers.XMax[handle & 0xFF] + 1; }
int Height(uint16_t handle) { return EMSBuffers.YMax[handle & 0xFF] + 1; }

void Put(int tx, int ty, uint16_t handle, int sx, int sy, int sx1, int sy1) {
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    using Px = decltype(px);
    Pager src(handle, Pager::Via::TransferBuffer);
    svgacore::EmsPut<Target, Px>(src, 0, Width(handle), Height(handle), sx, sy, sx1, sy1, tx, ty,
                                 svgacore::MaskFor(Screen.MaskColor, Px::kBits), false);
  });
}

void Get(int tx, int ty, uint16_t handle, int sx, int sy, int sx1, int sy1) {
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    Pager dst(handle, Pager::Via::TransferBuffer);
    svgacore::EmsGet<Target, decltype(px)>(dst, 0, Width(handle), Height(handle), sx, sy, sx1, sy1, tx, ty,
                                           Screen.ScreenWidth, Screen.ScreenHeight);
  });
}

}  // namespace

void DefineEMSbufferSize(uint16_t handle, int Xsize, int Ysize, int EMSPageNumber) {
  EMSBuffers.PageHandle[size_t(EMSPageNumber) & 0xFF] = handle;
  EMSBuffers.XMax[handle & 0xFF] = uint16_t(Xsize);
  EMSBuffers.YMax[handle & 0xFF] = uint16_t(Ysize);
  Select(handle, Xsize + 1, Ysize + 1);
}

void SetEMSpage(int EMSPageNumber) {
  const uint16_t handle = EMSBuffers.PageHandle[size_t(EMSPageNumber) & 0xFF];
  Select(handle, Width(handle), Height(handle));
}

void ForgetEMSMapping() { Screen.MappedBlock = -1; }

void EMSImageGet(uint16_t handle, uint32_t offset, int16_t X, int16_t Y) {
  const int w = Width(handle), h = Height(handle);
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    Pager dst(handle, Pager::Via::TransferBuffer);
    svgacore::EmsGet<Target, decltype(px)>(dst, offset, w, h, X, Y, X + w - 1, Y + h - 1, 0, 0, Screen.ScreenWidth,
                                           Screen.ScreenHeight);
  });
}

void EMSImagePut(uint16_t handle, uint32_t offset, int16_t X, int16_t Y) {
  const int w = Width(handle), h = Height(handle);
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    using Px = decltype(px);
    Pager src(handle, Pager::Via::TransferBuffer);
    svgacore::EmsPut<Target, Px>(src, offset, w, h, 0, 0, w - 1, h - 1, X, Y,
                                 svgacore::MaskFor(Screen.MaskColor, Px::kBits), false);
  });
}

namespace Tarvik {

void EMSput(int16_t X, int16_t Y, uint16_t handle) { Put(X, Y, handle, 0, 0, Width(handle) - 1, Height(handle) - 1); }

void EMSPutx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1) {
  Put(Tx, Ty, handle, Sx, Sy, Sx1, Sy1);
}

// The rectangle goes to (0, 0) of the buffer, whose recorded size becomes the
// rectangle's.
void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle) {
  EMSBuffers.XMax[handle & 0xFF] = uint16_t(std::abs(X1 - X));
  EMSBuffers.YMax[handle & 0xFF] = uint16_t(std::abs(Y1 - Y));
  Get(0, 0, handle, X, Y, X1, Y1);
}

void EMSGetx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1) {
  Get(Tx, Ty, handle, Sx, Sy, Sx1, Sy1);
}

}  // namespace Tarvik
}  // namespace g2b
