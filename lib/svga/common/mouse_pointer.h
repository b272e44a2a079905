// The software mouse pointer, one body for the three forms of the SVGA module.
//
// The mouse driver only reports movement and buttons (through the event handler that
// every mode set installs); the pointer is a 16x16 image array put over the shown page
// with one colour transparent, the 16x16 area beneath it saved with GET before and put
// back when the pointer moves or is hidden. Every operation draws on the shown page and
// leaves the drawing target, the drawing page's origin, the PUT mask colour and the
// blend level as it found them; a saved background always goes back opaque.
//
// A form trait P gives the differences:
//
//   static svgacore::MouseState& M();
//   static bool Active();                     false: every routine does nothing (G1 without a mode)
//   static constexpr bool kQueriesDriver;     MouseOn reads the driver's position (G2b)
//   static constexpr bool kShapeRebuild;      ShapeRebuild and ResetMouseShape exist (G2b)
//   static constexpr bool kCoreShapeShows;    MouseShape (Offset, Segment) hides and shows (not G2a)
//   static constexpr bool kLocationRedraws;   SetLocation hides, records and shows (G2b)
//   static bool LocationRecords();            SetLocation records the position (G1 outside 320x200)
//   static constexpr bool kThreshold;         SetMouseSensitivity also sets the double-speed threshold (G1)
//   static unsigned BytesPerPixel();
//   static uint16_t& PageOriginX();  static uint16_t& PageOriginY();
//   static uint16_t ViewOriginX();   static uint16_t ViewOriginY();
//   static int32_t PutMask();        static void SetPutMask(int32_t);
//   static uint8_t BlendLevel();     static void SetBlendLevel(uint8_t);
//   static void Get(int16_t x, int16_t y, int16_t x1, int16_t y1, std::span<uint8_t>);
//   static void Put(int16_t x, int16_t y, std::span<const uint8_t>);
//   using Target = ...;                       the form's target trait of the drawing kernel
//   static bool WithPixel(auto f);            f(pixel format of the mode), as GET and PUT use
//   using OnScreen = ...;                     a scope that makes the screen the drawing target
//
// Get and Put are the form's GET and PUT, called with the screen as the drawing target
// (inside an OnScreen scope, whatever the program draws on) and the origin moved to the
// shown page.
// A square that lies wholly inside the clip rectangle, with no row cut by the end of a
// window position and no blending of the image, is copied directly with rows of a fixed
// size instead, with the same result: the pointer moves in every pass of a program's main
// loop, and these copies are most of what it costs.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dospc/machine.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga/kernel.h"
#include "tarvik/svga/mouse_state.h"
#include "tarvik/svga/sprites.h"

namespace svgacore {

template <class P>
struct Pointer {
  static MouseState& M() { return P::M(); }

  // The page origin at (x, y), the PUT mask colour and (when `opaque`) BlendLevel 0 for
  // the life of the scope.
  class OnPage {
   public:
    OnPage(uint16_t x, uint16_t y, int32_t mask, bool opaque)
        : ox_(P::PageOriginX()), oy_(P::PageOriginY()), mask_(P::PutMask()), level_(P::BlendLevel()) {
      P::PageOriginX() = x;
      P::PageOriginY() = y;
      P::SetPutMask(mask);
      if (opaque) P::SetBlendLevel(0);
    }
    ~OnPage() {
      P::PageOriginX() = ox_;
      P::PageOriginY() = oy_;
      P::SetPutMask(mask_);
      P::SetBlendLevel(level_);
    }
    OnPage(const OnPage&) = delete;
    OnPage& operator=(const OnPage&) = delete;

   private:
    uint16_t ox_, oy_;
    int32_t mask_;
    uint8_t level_;
  };

  static std::span<const uint8_t> Used(const PointerArray& a) {
    return {a.data(), 4 + kPointerPixels * P::BytesPerPixel()};
  }

  // A 16x16 square of a page that lies inside the clip rectangle (which lies inside the
  // screen) of the screen target with no row crossing the end of a window position: one
  // piece, or two where that end passes between two rows. A piece is rows from..to-1,
  // the first at linear address a, all in one window position.
  struct Piece {
    uint32_t a;
    int from, to;
  };
  struct Rows {
    Piece piece[2];
    int n = 0;
    uint32_t pitch = 0;  // read once: stores to the page could be stores to the state
  };

  // The square at (x, y) of the page with origin (ox, oy) as Rows; false where it is not
  // such a square.
  template <class Px>
  static bool Plan(uint16_t ox, uint16_t oy, int x, int y, Rows& s) {
    using T = typename P::Target;
    constexpr uint32_t kRowBytes = kPointerSide * Px::kBytes;
    if (x < T::ClipX1() || y < T::ClipY1() || x + kPointerSide > T::ClipX2() || y + kPointerSide > T::ClipY2()) {
      return false;
    }
    const uint32_t pitch = T::BytesPerLine();
    const uint32_t a = uint32_t(y + oy) * pitch + uint32_t(x + ox) * Px::kBytes;
    const uint32_t next = (a | 0xFFFF) + 1;
    s.pitch = pitch;
    if (a + (kPointerSide - 1) * pitch + kRowBytes <= next) {
      s.piece[0] = {a, 0, kPointerSide};
      s.n = 1;
      return true;
    }
    // Rows 0..split-1 start before the end of the window position.
    const int split = int((next - a + pitch - 1) / pitch);
    const uint32_t row = a + uint32_t(split) * pitch;
    if (row - pitch + kRowBytes > next) return false;  // that row crosses the end
    if (a + (kPointerSide - 1) * pitch + kRowBytes > next + 0x10000) return false;
    s.piece[0] = {a, 0, split};
    s.piece[1] = {row, split, kPointerSide};
    s.n = 2;
    return true;
  }

  // Calls f(p, r) with the address p of each row r of the piece.
  template <class F>
  [[gnu::always_inline]] static void EachRow(Window<typename P::Target>& w, const Piece& piece, uint32_t pitch,
                                             F& f) {
    uint8_t* p = w.At(piece.a);
    for (int r = piece.from; r < piece.to; ++r, p += pitch) f(p, r);
  }
  // The same for a piece of all 16 rows.
  template <class F>
  [[gnu::always_inline]] static void EachRowOfAll(Window<typename P::Target>& w, const Piece& piece, uint32_t pitch,
                                                  F& f) {
    uint8_t* const p = w.At(piece.a);
#pragma GCC unroll 16
    for (int r = 0; r < kPointerSide; ++r) f(p + r * pitch, r);
  }

  // The same for every row of the square s: a square cut by the end of a window
  // position has its piece in the position already set done first, so a square that
  // stays across the boundary moves the window once per call.
  template <class F>
  [[gnu::always_inline]] static void EachRow(Window<typename P::Target>& w, const Rows& s, F& f) {
    using T = typename P::Target;
    if (s.n == 1) [[likely]] {
      EachRowOfAll(w, s.piece[0], s.pitch, f);
      return;
    }
    const bool lower_first = uint16_t((s.piece[1].a >> 16) << T::BankShift()) == T::CurrentBank();
    EachRow(w, s.piece[lower_first], s.pitch, f);
    EachRow(w, s.piece[!lower_first], s.pitch, f);
  }

  // Row r of a square, at p: with kSave first copied into `save` as GET would, then the
  // row of `image` put over it as PUT would with no blending and, with kMasked, the
  // pixels of the transparent colour `raw` (m in every lane) left out.
  template <class Px, bool kSave, bool kMasked>
  struct PutRow {
    static constexpr unsigned B = Px::kBytes;
    static constexpr uint32_t kRowBytes = kPointerSide * B;
    uint8_t* save;
    const uint8_t* image;
    uint32_t raw = 0;

    [[gnu::always_inline]] void operator()(uint8_t* p, int r) const {
      const uint8_t* src = image + r * kRowBytes;
      if constexpr (kMasked && B != 3) {
        // 16 bytes at a time: each loaded once, saved, and replaced by the source where
        // that is not the mask colour.
        using L = typename VecOf<LaneOf<B>, 16>::type;
        const SelectOp<LaneOf<B>> select{LaneOf<B>(raw)};
#pragma GCC unroll 4
        for (unsigned at = 0; at < kRowBytes; at += 16) {
          L old, v;
          std::memcpy(&old, p + at, 16);
          std::memcpy(&v, src + at, 16);
          if constexpr (kSave) StoreVec(save + r * kRowBytes + at, old);
          StoreVec(p + at, select.Pick(old, v));
        }
        return;
      }
      if constexpr (kSave) std::memcpy(save + r * kRowBytes, p, kRowBytes);
      if constexpr (!kMasked) {
        std::memcpy(p, src, kRowBytes);
      } else {
        for (int j = 0; j < kPointerSide; ++j) {
          const uint32_t v = LoadPixel<Px>(src + j * B);
          if (v != raw) StorePixel<Px>(p + j * B, v);
        }
      }
    }
  };

  // f(put) with the PutRow that saves into `save` (kSave) and puts `image` with `mask`.
  template <class Px, bool kSave, class F>
  [[gnu::always_inline]] static void WithPutRow(uint8_t* save, const uint8_t* image, Mask mask, F&& f) {
    mask = FitMask<Px::kBytes>(mask);
    if (mask.on) {
      f(PutRow<Px, kSave, true>{save, image, mask.raw});
    } else {
      f(PutRow<Px, kSave, false>{save, image});
    }
  }

  // f(px) with the form's pixel format, where the pointer may be drawn directly: `opaque`
  // or no blending of the image in force. False, with nothing done, otherwise or when f
  // returns false. Callers have made the screen the drawing target.
  template <class F>
  [[gnu::always_inline]] static bool Directly(bool opaque, F&& f) {
    return P::WithPixel([&](auto px) __attribute__((always_inline)) {
      using Px = decltype(px);
      using T = typename P::Target;
      if (!opaque && MixFor(StoreKind::Side, Px::kBits, T::BlendLevel(), T::BlenderMap() != nullptr) != Mix::Opaque) {
        return false;
      }
      return f(px);
    });
  }

  // The square at (x, y) of the page with origin (ox, oy), directly: with kSave first
  // copied into CursorSave, then `image` put over it with the transparent colour
  // `mask_color` (negative: none). False, with nothing done, where the square is not
  // plain (see Plan) or cannot be drawn directly (see Directly).
  template <bool kSave>
  static bool Direct(uint16_t ox, uint16_t oy, int16_t x, int16_t y, const PointerArray& image, int32_t mask_color,
                     bool opaque) {
    return Directly(opaque, [&](auto px) {
      using Px = decltype(px);
      Rows s;
      if (!Plan<Px>(ox, oy, x, y, s)) return false;
      Window<typename P::Target> w;
      WithPutRow<Px, kSave>(M().CursorSave.pixels(), image.pixels(), MaskFor(mask_color, Px::kBits),
                            [&](auto put) { EachRow(w, s, put); });
      return true;
    });
  }

  // Updatemouse directly: the background back at the drawn place, then the square at
  // (x, y) saved and the image put over it. False, with nothing done, where either square
  // is not plain or the image would be blended.
  static bool Move(int16_t x, int16_t y) {
    [[maybe_unused]] typename P::OnScreen screen;
    return Directly(false, [&](auto px) { return MoveIn<decltype(px)>(x, y); });
  }
  // Move in pixel format Px: one function per format, so that each gets the registers
  // to itself.
  template <class Px>
  [[gnu::noinline]] static bool MoveIn(int16_t x, int16_t y) {
    MouseState& m = M();
    const uint16_t ox = P::ViewOriginX(), oy = P::ViewOriginY();
    Rows back, here;
    if (!Plan<Px>(ox, oy, m.CursorDrawnX, m.CursorDrawnY, back) || !Plan<Px>(ox, oy, x, y, here)) return false;
    Window<typename P::Target> w;
    uint8_t* const saved = m.CursorSave.pixels();
    WithPutRow<Px, true>(saved, m.CursorImage.pixels(), MaskFor(m.MouseMaskColor, Px::kBits), [&](auto put) {
      PutRow<Px, false, false> restore{nullptr, saved};
      EachRow(w, back, restore);
      EachRow(w, here, put);
    });
    return true;
  }

  // The pointer is drawn at (x, y) with its background in CursorSave.
  static void Drawn(int16_t x, int16_t y) {
    MouseState& m = M();
    m.CursorDrawnX = x;
    m.CursorDrawnY = y;
    m.CursorDrawnX2 = int16_t(x + kPointerSide - 1);
    m.CursorDrawnY2 = int16_t(y + kPointerSide - 1);
    SetPointerHeader(m.CursorSave);
  }

  // Saves the shown page's 16x16 square at (x, y) and puts the image over it with the
  // pointer's mask colour at the current blend level.
  static void DrawAt(int16_t x, int16_t y) {
    MouseState& m = M();
    Drawn(x, y);
    [[maybe_unused]] typename P::OnScreen screen;
    if (Direct<true>(P::ViewOriginX(), P::ViewOriginY(), x, y, m.CursorImage, m.MouseMaskColor, false)) return;
    OnPage page(P::ViewOriginX(), P::ViewOriginY(), m.MouseMaskColor, false);
    const std::span<uint8_t> save(m.CursorSave.data(), Used(m.CursorSave).size());
    P::Get(x, y, m.CursorDrawnX2, m.CursorDrawnY2, save);
    P::Put(x, y, Used(m.CursorImage));
  }

  // A saved background back at (x, y) of the page with origin (ox, oy): no transparent
  // colour, no blending.
  static void PutBack(uint16_t ox, uint16_t oy, int16_t x, int16_t y, const PointerArray& a) {
    [[maybe_unused]] typename P::OnScreen screen;
    if (Direct<false>(ox, oy, x, y, a, -1, true)) return;
    OnPage page(ox, oy, -1, true);
    P::Put(x, y, Used(a));
  }

  static void Show() {
    MouseState& m = M();
    if (m.CursorVisible) return;
    m.CursorVisible = 1;
    DrawAt(int16_t(m.MouseXPos), int16_t(m.MouseYPos));
  }

  static void Hide() {
    MouseState& m = M();
    if (!m.CursorVisible) return;
    m.CursorVisible = 0;
    PutBack(P::ViewOriginX(), P::ViewOriginY(), m.CursorDrawnX, m.CursorDrawnY, m.CursorSave);
  }

  // --- the published routines --------------------------------------------------------

  static void MouseOn() {
    if (!P::Active()) return;
    MouseState& m = M();
    if constexpr (P::kQueriesDriver) {
      dospc::Regs r;
      r.ax = 0x0003;
      dospc::pc().mouse.Call(r);
      m.MouseXPos = r.cx;
      m.MouseYPos = r.dx;
    }
    if constexpr (P::kShapeRebuild) {
      if (m.ShapeRebuild) ResetMouseShape();
    }
    Show();
  }

  static void MouseOff() {
    if (P::Active()) Hide();
  }

  static void Updatemouse() {
    if (!P::Active()) return;
    MouseState& m = M();
    if (!m.CursorVisible) return;
    // One read of the position: the handler may store a newer one meanwhile.
    const int16_t x = int16_t(m.MouseXPos), y = int16_t(m.MouseYPos);
    if (x == m.CursorDrawnX && y == m.CursorDrawnY) return;
    if (Move(x, y)) return Drawn(x, y);
    PutBack(P::ViewOriginX(), P::ViewOriginY(), m.CursorDrawnX, m.CursorDrawnY, m.CursorSave);
    DrawAt(x, y);
  }

  static int MouseX() { return M().MouseXPos; }
  static int MouseY() { return M().MouseYPos; }
  static int MouseB() { return M().MouseButtons; }

  // Hides, copies the pixels (256 x BytesPerPixel bytes at most, the rest of the image
  // kept), clears ShapeRebuild and shows: the pointer is visible afterwards.
  static void Shape(std::span<const uint8_t> pixels) {
    if (!P::Active()) return;
    Hide();
    Copy(pixels);
    Show();
  }

  // The core routine: the image at Segment:Offset of the machine's memory.
  static void ShapeAt(uint16_t offset, uint16_t segment) {
    if (!P::Active()) return;
    uint8_t pixels[kPointerPixels * 4];
    const size_t n = kPointerPixels * P::BytesPerPixel();
    const auto& mem = dospc::pc().memory;
    // The offset wraps within the segment, as a real-mode string copy's does.
    for (size_t i = 0; i < n; ++i) pixels[i] = mem.read8((uint32_t(segment) << 4) + uint16_t(offset + i));
    if constexpr (P::kCoreShapeShows) Shape({pixels, n});
    else Copy({pixels, n});
  }

  static void ResetMouseShape() {
    if (!P::Active()) return;
    MouseState& m = M();
    const bool shown = m.CursorVisible;
    Hide();
    m.CursorImage = DefaultPointerImage(P::BytesPerPixel());
    SetPointerHeader(m.CursorSave);
    SetPointerHeader(m.CursorFlip);
    m.MouseMaskColor = 0xFF;
    m.ShapeRebuild = 0;
    if (shown) Show();
  }

  static void SetMouseMaskColor(int32_t c) {
    if (P::Active()) M().MouseMaskColor = c;
  }

  static void SetLocation(int x, int y) {
    if (!P::Active()) return;
    MouseState& m = M();
    const bool shown = P::kLocationRedraws && m.CursorVisible;
    if (shown) Hide();
    MouseCall(0x0004, 0, uint16_t(x), uint16_t(y));
    if (P::kLocationRedraws || P::LocationRecords()) {
      m.MouseXPos = uint16_t(x);
      m.MouseYPos = uint16_t(y);
    }
    if (shown) Show();
  }

  static void SetMouseRange(int x1, int y1, int x2, int y2) {
    if (!P::Active()) return;
    if (x1 >= x2) std::swap(x1, x2);
    if (y1 >= y2) std::swap(y1, y2);
    MouseRangeCall(x1, y1, x2, y2);
  }

  static void SetMouseSensitivity(int h, int v) {
    if (!P::Active()) return;
    MouseCall(0x001A, uint16_t(h), uint16_t(v), 64);
    if constexpr (P::kThreshold) MouseCall(0x0013, 0, 0, 64);
  }

  static void SetMouseRatio(int h, int v) {
    if (P::Active()) MouseCall(0x000F, 0, uint16_t(h), uint16_t(v));
  }

  // --- carrying a shown pointer across a change of the shown page ---------------------

  // The new view origin is set: the old page's background goes to CursorFlip, and the
  // pointer is drawn on the new page before it is displayed.
  static void ToNewPage() {
    MouseState& m = M();
    m.CursorFlip = m.CursorSave;
    m.FlipX = m.CursorDrawnX;
    m.FlipY = m.CursorDrawnY;
    m.CursorVisible = 0;
    Show();
  }

  // The new page is displayed: the old page gets its background back.
  static void OffOldPage(uint16_t old_x, uint16_t old_y) {
    MouseState& m = M();
    PutBack(old_x, old_y, m.FlipX, m.FlipY, m.CursorFlip);
  }

 private:
  static void Copy(std::span<const uint8_t> pixels) {
    MouseState& m = M();
    const size_t n = std::min(pixels.size(), kPointerPixels * P::BytesPerPixel());
    SetPointerHeader(m.CursorImage);
    std::memcpy(m.CursorImage.pixels(), pixels.data(), n);
    if constexpr (P::kShapeRebuild) m.ShapeRebuild = 0;
  }
};

}  // namespace svgacore
