// G2a: EMS buffers as drawing targets, and copies between them and the drawing target.
// The buffer tables live in the module's XMS block; the copies map each 16 KB logical
// page of the buffer into the EMS window chosen at the mode set and copy rows in place.
#include "g2a/offscreen.h"
#include "tarvik/svga/ems_copy.h"

namespace g2a {
namespace {

struct Size {
  int w, h;
};

Size BufferSize(uint16_t handle) {
  const uint32_t h = 2u * (handle & 0xFF);
  return {BlockWord(kBufferXTable + h) + 1, BlockWord(kBufferYTable + h) + 1};
}

void SetBufferSize(uint16_t handle, int w1, int h1) {
  const uint32_t h = 2u * (handle & 0xFF);
  SetBlockWord(kBufferXTable + h, uint16_t(w1));
  SetBlockWord(kBufferYTable + h, uint16_t(h1));
}

// The window of the copies: the one chosen at the mode set, else physical page 0 of the
// page frame.
struct Win {
  uint16_t segment = 0;
  uint8_t page = 0;
  bool in_frame = true;
};
Win CopyWindow() {
  Win w;
  uint16_t frame = 0;
  dospc::pc().ems.GetPageFrame(frame);
  w.segment = Screen.EmsWindowSegment ? Screen.EmsWindowSegment : frame;
  w.page = Screen.EmsWindowSegment ? uint8_t(Screen.EmsWindowPage) : 0;
  w.in_frame = w.segment >= frame && w.segment < frame + 0x1000;
  return w;
}

bool TargetIsEms() { return Screen.DrawSegment != dospc::kVideoWindowSegment; }

void Put(int tx, int ty, uint16_t handle, int sx, int sy, int sx1, int sy1) {
  const Size s = BufferSize(handle);
  const Win win = CopyWindow();
  {
    svgacore::EmsPager src(handle, svgacore::EmsPager::Via::Window, win.segment, win.page);
    svgacore::EmsPut<Target, svgacore::P8>(src, 0, s.w, s.h, sx, sy, sx1, sy1, tx, ty,
                                          svgacore::MaskFor(Screen.MaskColor, 8),
                                          win.in_frame && TargetIsEms());
  }
  if (win.in_frame) Screen.MappedBlock = -1;
}

void Get(int tx, int ty, uint16_t handle, int sx, int sy, int sx1, int sy1, Size s) {
  const Win win = CopyWindow();
  {
    svgacore::EmsPager dst(handle, svgacore::EmsPager::Via::Window, win.segment, win.page);
    svgacore::EmsGet<Target, svgacore::P8>(dst, 0, s.w, s.h, sx, sy, sx1, sy1, tx, ty, Screen.ScreenWidth,
                                          Screen.ScreenHeight, win.in_frame && TargetIsEms());
  }
  if (win.in_frame) Screen.MappedBlock = -1;
}

}  // namespace

void DefineEMSbufferSize(uint16_t handle, int Xsize, int Ysize, int EMSPageNumber) {
  SetBufferSize(handle, Xsize - 1, Ysize - 1);
  SetBlockWord(kPageTable + 2u * (uint32_t(EMSPageNumber) & 0xFF), handle);
}

// The page-frame request failing leaves the drawing target as it is.
void SetEMSpage(int EMSPageNumber) {
  const uint16_t handle = BlockWord(kPageTable + 2u * (uint32_t(EMSPageNumber) & 0xFF));
  const Size s = BufferSize(handle);
  uint16_t frame = 0;
  if (dospc::pc().ems.GetPageFrame(frame) != dospc::Ems::kOk) return;
  Screen.DrawSegment = frame;
  Screen.DrawHandle = handle;
  Screen.ScreenWidth = uint16_t(s.w);
  Screen.BytesPerLine = uint16_t(s.w);
  Screen.ScreenHeight = uint16_t(s.h);
  Screen.PageOriginX = Screen.PageOriginY = 0;
  Screen.MappedBlock = -1;
}

namespace Tarvik {

void EMSput(int16_t X, int16_t Y, uint16_t handle) {
  const Size s = BufferSize(handle);
  Put(X, Y, handle, 0, 0, s.w - 1, s.h - 1);
}

void EMSPutx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1) {
  Put(Tx, Ty, handle, Sx, Sy, Sx1, Sy1);
}

// The buffer's recorded size becomes the rectangle's.
void EMSGet(int16_t X, int16_t Y, int16_t X1, int16_t Y1, uint16_t handle) {
  const int w1 = std::abs(X1 - X), h1 = std::abs(Y1 - Y);
  SetBufferSize(handle, w1, h1);
  Get(0, 0, handle, X, Y, X1, Y1, {w1 + 1, h1 + 1});
}

void EMSGetx(int16_t Tx, int16_t Ty, uint16_t handle, int16_t Sx, int16_t Sy, int16_t Sx1, int16_t Sy1) {
  Get(Tx, Ty, handle, Sx, Sy, Sx1, Sy1, BufferSize(handle));
}

}  // namespace Tarvik
}  // namespace g2a
