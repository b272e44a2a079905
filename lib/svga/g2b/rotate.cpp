// G2b: the 3D and rotation routines: Gouraud and textured triangles, rotated images,
// with the texture an image array or an EMS buffer. Texels equal to MaskColor are not
// drawn; every pixel goes through the pixel store (viewport, blending).
#include <algorithm>
#include <vector>

#include "g2b/form.h"
#include "tarvik/svga/ems_copy.h"
#include "tarvik/svga/raster.h"

namespace g2b {
namespace {

// The 16 KB pages that `handle` has (function 4Dh).
uint32_t HandleBytes(uint16_t handle) {
  // Room for 256 entries of 4 bytes: the handle in the low-byte-first word at 0, its page count in
  // the word at 2.
  std::vector<uint8_t> list(4 * 256);
  uint16_t count = 0;
  // A failed call reports 0 bytes, the same answer as for a handle that is not in the list, so
  // EmsTexture then reads nothing.
  if (dospc::pc().ems.GetAllHandlePages(list.data(), count) != dospc::Ems::kOk) return 0;
  // The clamp keeps the scan inside `list` whatever count comes back.
  for (uint16_t i = 0; i < std::min<uint16_t>(count, 256); ++i) {
    if ((list[4 * i] | (list[4 * i + 1] << 8)) == handle) {
      return uint32_t(list[4 * i + 2] | (list[4 * i + 3] << 8)) * dospc::Ems::kPageSize;
    }
  }
  return 0;
}

// The pixels of the EMS buffer of `handle` (its recorded size), read into host memory;
// no more than the handle holds.
svgacore::Texture EmsTexture(uint16_t handle, std::vector<uint8_t>& bytes) {
  // XMax and YMax hold the last coordinate, hence the + 1. Only the low byte of the handle indexes
  // these tables; the EMS calls get the whole handle.
  const int w = EMSBuffers.XMax[handle & 0xFF] + 1, h = EMSBuffers.YMax[handle & 0xFF] + 1;
  // Multiplied in 64 bits so that large sizes cannot wrap: 640 x 480 at 2 bytes gives 614400,
  // which takes 38 pages of 16 KB.
  const uint64_t want = uint64_t(w) * uint64_t(h) * Screen.BytesPerPixel;
  bytes.assign(size_t(std::min<uint64_t>(want, HandleBytes(handle))), 0);
  // Reading through the transfer buffer leaves the page frame's mapping alone, which matters when
  // the drawing target is itself an EMS buffer mapped there.
  svgacore::EmsPager pages(handle, svgacore::EmsPager::Via::TransferBuffer);
  pages.Read(0, bytes.data(), uint32_t(bytes.size()));
  // The texture points into `bytes`, so the caller must keep that vector alive and unresized while
  // drawing. The byte count goes along because it can be less than w x h needs.
  return {bytes.data(), w, h, bytes.size()};
}

// Turns the run-time depth into a compile-time pixel type: `f` is instantiated per format, so it
// must take the raster as `auto`. The mask arrives already converted to that format.
template <class F>
void WithRaster(F&& f) {
  svgacore::WithFormat(Screen.BitsPerPixel, [&](auto px) {
    using Px = decltype(px);
    f(svgacore::Raster<Target, Px>{}, svgacore::MaskFor(Screen.MaskColor, Px::kBits));
  });
}

void Triangle(const int16_t x[3], const int16_t y[3], const int16_t u[3], const int16_t v[3],
              const svgacore::Texture& t) {
  const double vx[3] = {double(x[0]), double(x[1]), double(x[2])};
  const double vy[3] = {double(y[0]), double(y[1]), double(y[2])};
  const double tu[3] = {double(u[0]), double(u[1]), double(u[2])};
  const double tv[3] = {double(v[0]), double(v[1]), double(v[2])};
  WithRaster([&](auto r, svgacore::Mask mask) { r.Textured(vx, vy, tu, tv, t, mask); });
}

}  // namespace

namespace Tarvik {

void TRIGOUR(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int32_t C1, int32_t C2,
             int32_t C3) {
  const int x[3] = {X1, X2, X3}, y[3] = {Y1, Y2, Y3};
  const uint32_t c[3] = {uint32_t(C1), uint32_t(C2), uint32_t(C3)};
  // The mask goes unused, as there are no texels to compare with it.
  WithRaster([&](auto r, svgacore::Mask) { r.Gouraud(x, y, c); });
}

void TRITEXT(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t U1, int16_t V1,
             int16_t U2, int16_t V2, int16_t U3, int16_t V3, std::span<const uint8_t> Array) {
  const int16_t x[3] = {X1, X2, X3}, y[3] = {Y1, Y2, Y3}, u[3] = {U1, U2, U3}, v[3] = {V1, V2, V3};
  Triangle(x, y, u, v, svgacore::ArrayTexture(Array));
}

void ROTATE(int16_t X, int16_t Y, float Angle, float Scale, std::span<const uint8_t> Array) {
  const auto t = svgacore::ArrayTexture(Array);
  WithRaster([&](auto r, svgacore::Mask mask) { r.Rotate(X, Y, Angle, Scale, t, mask); });
}

void ROTATEB(int16_t X, int16_t Y, float Angle, float Scale, std::span<const uint8_t> Array) {
  const auto t = svgacore::ArrayTexture(Array);
  WithRaster([&](auto r, svgacore::Mask mask) { r.RotateInPlace(X, Y, Angle, Scale, t, mask); });
}

void EMSTRITEXT(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t U1, int16_t V1,
                int16_t U2, int16_t V2, int16_t U3, int16_t V3, uint16_t handle) {
  // Declared here so that the pixels outlive `t`. The whole buffer is read on each call, however
  // small the triangle.
  std::vector<uint8_t> bytes;
  const auto t = EmsTexture(handle, bytes);
  const int16_t x[3] = {X1, X2, X3}, y[3] = {Y1, Y2, Y3}, u[3] = {U1, U2, U3}, v[3] = {V1, V2, V3};
  Triangle(x, y, u, v, t);
}

void EMSROTATE(int16_t X, int16_t Y, float Angle, float Scale, uint16_t handle) {
  std::vector<uint8_t> bytes;
  const auto t = EmsTexture(handle, bytes);
  WithRaster([&](auto r, svgacore::Mask mask) { r.Rotate(X, Y, Angle, Scale, t, mask); });
}

void EMSROTATEB(int16_t X, int16_t Y, float Angle, float Scale, uint16_t handle) {
  // Must stay in scope until the raster call below returns, since `t` only refers to it.
  std::vector<uint8_t> bytes;
  const auto t = EmsTexture(handle, bytes);
  WithRaster([&](auto r, svgacore::Mask mask) { r.RotateInPlace(X, Y, Angle, Scale, t, mask); });
}

}  // namespace Tarvik
}  // namespace g2b
