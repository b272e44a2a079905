// Copies between EMS buffers and the drawing target, 16 KB logical page at a time.
//
// An EmsPager gives access to one handle's memory either through the 16 KB transfer
// buffer in conventional memory (the EMS move function, 5700h: the page is brought in
// only when a different one is needed, and written back when it was changed), or through
// one physical page of the manager (mapped with 44h, read and written in place).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tarvik/svga/sprites.h"

namespace svgacore {

class EmsPager {
 public:
  enum class Via : uint8_t { TransferBuffer, Window };
  EmsPager(uint16_t handle, Via via, uint16_t window_segment = 0, uint8_t window_page = 0);
  ~EmsPager();
  EmsPager(const EmsPager&) = delete;
  EmsPager& operator=(const EmsPager&) = delete;

  // The bytes from byte `at` of the handle's memory to the end of its logical page;
  // `run` is how many. nullptr when the page cannot be had (beyond the handle).
  uint8_t* View(uint32_t at, uint32_t& run);
  // n bytes at byte `at`, across pages.
  void Read(uint32_t at, uint8_t* dst, uint32_t n);
  void Write(uint32_t at, const uint8_t* src, uint32_t n);
  // Writes a changed transfer buffer back.
  void Flush();
  // Someone else may have remapped the physical page: map again on the next access.
  void Forget() {
    Flush();
    current_ = -1;
  }

 private:
  uint8_t* Page(uint16_t logical, bool for_write);
  uint8_t Move(bool to_ems, uint16_t logical);

  uint16_t handle_;
  Via via_;
  uint16_t segment_;
  uint8_t physical_;
  int32_t current_ = -1;
  bool valid_ = false;
  bool dirty_ = false;
};

// The window (sx, sy)-(sx1, sy1) of a W x H buffer (pixels from byte `base` of the
// handle, row after row) to the drawing target at (tx, ty), with the rules of PUT.
// `shared_page`: the pager's physical page is also one of the drawing target's (an EMS
// buffer drawn through the same page frame), so each piece of a row goes through a host
// buffer, and each side maps its page again after the other has used it.
template <class T, class Px>
void EmsPut(EmsPager& src, uint32_t base, int W, int H, int sx, int sy, int sx1, int sy1, int tx, int ty,
            Mask mask, bool shared_page) {
  using Bl = Blit<T, Px>;
  constexpr unsigned B = Px::kBytes;
  if (sx > sx1) std::swap(sx, sx1);
  if (sy > sy1) std::swap(sy, sy1);
  if (sx < 0) tx -= sx, sx = 0;
  if (sy < 0) ty -= sy, sy = 0;
  sx1 = std::min(sx1, W - 1);
  sy1 = std::min(sy1, H - 1);
  if (sx > sx1 || sy > sy1) return;
  Window<T> w;
  std::vector<uint8_t> row;
  uint8_t split[4];
  for (int r = sy; r <= sy1; ++r) {
    const int trow = ty + (r - sy);
    if (trow < T::ClipY1()) continue;
    if (trow >= T::ClipY2()) break;
    uint32_t at = base + (uint32_t(r) * uint32_t(W) + uint32_t(sx)) * B;
    int n = sx1 - sx + 1, done = 0;
    if (!shared_page) {
      // This row and the ones after it that lie wholly in the same logical page (and in
      // the clip rows) at once.
      const uint32_t bytes = uint32_t(n) * B, stride = uint32_t(W) * B;
      uint32_t run;
      const uint8_t* p = src.View(at, run);
      if (p && run >= bytes) {
        const int k = int(std::min<int64_t>({(run - bytes) / stride + 1, sy1 - r + 1, int64_t(T::ClipY2()) - trow}));
        Bl::PutRect(tx, trow, p, stride, n, k, int64_t(k - 1) * stride + bytes, mask);
        r += k - 1;
        continue;
      }
    }
    while (done < n) {
      uint32_t run;
      const uint8_t* p = src.View(at, run);
      if (!p) break;
      int k = std::min<int>(n - done, int(run / B));
      if (k == 0) {  // a pixel split by the end of a page
        src.Read(at, split, B);
        if constexpr (T::kEmsTarget) {
          if (shared_page) T::SetMappedBlock(-1);
        }
        Bl::PutClippedRow(w, tx + done, trow, split, 1, mask);
        if (shared_page) src.Forget();
        k = 1;
      } else if (shared_page) {
        row.assign(p, p + size_t(k) * B);
        if constexpr (T::kEmsTarget) {
          T::SetMappedBlock(-1);
        }
        Bl::PutClippedRow(w, tx + done, trow, row.data(), k, mask);
        src.Forget();
      } else {
        Bl::PutClippedRow(w, tx + done, trow, p, k, mask);
      }
      done += k;
      at += uint32_t(k) * B;
    }
  }
}

// The rectangle (sx, sy)-(sx1, sy1) of the drawing target, clipped to its width x
// height, into the W x H buffer at (tx, ty) (clipped to the buffer). `shared_page` as
// for EmsPut.
template <class T, class Px>
void EmsGet(EmsPager& dst, uint32_t base, int W, int H, int sx, int sy, int sx1, int sy1, int tx, int ty,
            int width, int height, bool shared_page = false) {
  using Bl = Blit<T, Px>;
  using K = Draw<T, Px>;
  constexpr unsigned B = Px::kBytes;
  if (sx > sx1) std::swap(sx, sx1);
  if (sy > sy1) std::swap(sy, sy1);
  // Clip the source to the target's size and the destination to the buffer, moving the
  // other corner along.
  if (sx < 0) tx -= sx, sx = 0;
  if (sy < 0) ty -= sy, sy = 0;
  if (tx < 0) sx -= tx, tx = 0;
  if (ty < 0) sy -= ty, ty = 0;
  sx1 = std::min({sx1, width - 1, sx + (W - 1 - tx)});
  sy1 = std::min({sy1, height - 1, sy + (H - 1 - ty)});
  if (sx > sx1 || sy > sy1) return;
  const int n = sx1 - sx + 1;
  std::vector<uint8_t> row(size_t(n) * B);
  Window<T> w;
  for (int r = sy; r <= sy1; ++r) {
    Bl::GetRow(w, K::Address(sx, r), row.data(), uint32_t(n));
    const uint32_t at = base + (uint32_t(ty + r - sy) * uint32_t(W) + uint32_t(tx)) * B;
    if (shared_page) dst.Forget();
    dst.Write(at, row.data(), uint32_t(row.size()));
    if constexpr (T::kEmsTarget) {
      if (shared_page) T::SetMappedBlock(-1);
    }
  }
}

}  // namespace svgacore
