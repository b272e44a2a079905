// The drawing kernel shared by every form of the SVGA module: bank switching, clipping,
// the pixel store, span fills, Bresenham lines, boxes, both circle rules and flat
// triangles, written once over a pixel format (pixel.h) and a target trait T.
//
// A target trait describes where the form keeps its screen state:
//
//   static constexpr bool kWindowB;     4F05h is called for window B after window A
//   static constexpr bool kEmsTarget;   drawing may go to an EMS buffer (DrawSegment)
//   static uint32_t BytesPerLine(), OriginX(), OriginY();
//   static int ClipX1(), ClipY1(), ClipX2(), ClipY2();   X2 and Y2 exclusive
//   static unsigned BankShift();
//   static uint16_t CurrentBank();  static void SetCurrentBank(uint16_t);
//   static uint8_t BlendLevel();    static const uint8_t* BlenderMap();
//   with kEmsTarget:
//   static uint16_t DrawSegment(), DrawHandle();
//   static int32_t MappedBlock();   static void SetMappedBlock(int32_t);  (-1: none)
//
// Coordinates are relative to the drawing page; every routine clips (callers need not).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <utility>

#include "dospc/machine.h"
#include "tarvik/svga/pixel.h"
#include "tarvik/svga/rows.h"

namespace svgacore {

// The 64 KB window onto the drawing target, moved by bank (VESA) or by 64 KB block (EMS).
// kInlineSwitch puts the bank switch in line: for one-pixel routines, where it is most of
// the work; loops keep it out of line, where it would only crowd the loop.
template <class T, bool kInlineSwitch = false>
class Window {
 public:
  Window() : m_(dospc::pc()), base_(m_.vga.window()), bank_(T::CurrentBank()), shift_(T::BankShift()) {
    if constexpr (T::kEmsTarget) ems_ = T::DrawSegment() != dospc::kVideoWindowSegment;
    m_.note_activity();
  }

  // The byte at linear address `a` of the target, with the window moved there when
  // needed; `run` is how many bytes from there on lie in the same contiguous piece, and
  // `back` how many lie before it in that piece.
  [[gnu::always_inline]] uint8_t* At(uint32_t a, uint32_t& run, uint32_t& back) {
    uint32_t off = a & 0xFFFF;
    if constexpr (T::kEmsTarget) {
      if (ems_) [[unlikely]] return AtEms(a, off, run, back);
    }
    uint16_t bank = uint16_t((a >> 16) << shift_);
    if (bank != bank_) [[unlikely]] {
      if constexpr (kInlineSwitch) MoveTo(bank);
      else SwitchBank(bank);
    }
    run = 0x10000 - off;
    back = off;
    return base_ + off;
  }
  [[gnu::always_inline]] uint8_t* At(uint32_t a, uint32_t& run) {
    uint32_t back;
    return At(a, run, back);
  }
  [[gnu::always_inline]] uint8_t* At(uint32_t a) {
    uint32_t run;
    return At(a, run);
  }

  // The screen's bank: 4F05h for window A (and B) unless CurrentBank is already `bank`.
  [[gnu::always_inline]] static void SelectBank(dospc::Machine& m, uint16_t bank) {
    if (bank != T::CurrentBank()) MoveBank(m, bank);
  }
  // 4F05h for window A (and B), CurrentBank being another bank; returns the host memory
  // the window then shows.
  [[gnu::always_inline]] static uint8_t* MoveBank(dospc::Machine& m, uint16_t bank) {
    T::SetCurrentBank(bank);
    if constexpr (T::kWindowB) return m.vbe.SetWindowsAThenB(bank);
    m.vbe.SetWindow(0, bank);
    return m.vga.window();
  }

 private:
  [[gnu::noinline]] void SwitchBank(uint16_t bank) { MoveTo(bank); }

  // Moves the window unless another routine (one drawing inside this one) left it there.
  [[gnu::always_inline]] void MoveTo(uint16_t bank) {
    base_ = bank != T::CurrentBank() ? MoveBank(m_, bank) : m_.vga.window();
    bank_ = bank;
  }

  // Block k of an EMS buffer is its logical pages 4k..4k+3 in physical pages 0-3 of the
  // page frame at DrawSegment; the frame's 16 KB pages are separate pieces.
  [[gnu::noinline]] uint8_t* AtEms(uint32_t a, uint32_t off, uint32_t& run, uint32_t& back) {
    int32_t k = int32_t(a >> 16);
    if (k != T::MappedBlock()) {
      // A page the handle does not have is unmapped rather than left showing another
      // buffer's page: drawing beyond the buffer's memory then lands nowhere.
      for (int i = 0; i < 4; ++i) {
        if (m_.ems.MapPage(uint8_t(i), uint16_t(4 * k + i), T::DrawHandle()) != dospc::Ems::kOk) {
          m_.ems.MapPage(uint8_t(i), 0xFFFF, T::DrawHandle());
        }
      }
      T::SetMappedBlock(k);
    }
    uint32_t linear = (uint32_t(T::DrawSegment()) << 4) + off;
    run = std::min<uint32_t>(0x10000 - off, uint32_t(dospc::Memory::bytes_left_in_chunk(linear)));
    back = std::min<uint32_t>(off, linear & (dospc::Memory::kChunkSize - 1));
    return m_.memory.ptr(linear);
  }

  dospc::Machine& m_;
  // The window as this routine last placed it: base_ is host memory of the card, so a
  // store through it lands in the right byte even if a routine called meanwhile moved
  // the window elsewhere.
  uint8_t* base_;
  uint16_t bank_;
  // The drawing target and the bank shift do not change while a routine draws.
  unsigned shift_;
  bool ems_ = false;
};

// A colour ready to store: packed once per call.
// Byte b as eight byte masks, bit 7 first: FFh where the bit is set (little-endian).
inline constexpr std::array<uint64_t, 256> kByteMask = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if (b & (0x80 >> k)) t[b] |= uint64_t(0xFF) << (8 * k);
  return t;
}();

struct Pen {
  uint32_t raw = 0;
  uint64_t pattern = 0;  // raw repeated over 8 bytes (pixels of 1, 2 and 4 bytes)
  uint8_t level = 0;
  const uint8_t* map = nullptr;
};

// Calls f with std::integral_constant<Mix, m>, instantiating only the mixes that exist
// for the format (the blender map at 8 bits, the component mixes above).
template <class Px, class F>
inline void WithMix(Mix m, F&& f) {
  switch (m) {
    case Mix::Map:
      if constexpr (Px::kBytes == 1) return f(std::integral_constant<Mix, Mix::Map>{});
      break;
    case Mix::General:
      if constexpr (Px::kBytes > 1) return f(std::integral_constant<Mix, Mix::General>{});
      break;
    case Mix::Even:
      if constexpr (Px::kBytes > 1) return f(std::integral_constant<Mix, Mix::Even>{});
      break;
    case Mix::Opaque:
      break;
  }
  f(std::integral_constant<Mix, Mix::Opaque>{});
}

// The packed pixel `raw` repeated over 8 bytes, starting at byte `phase` of a pixel
// (pixels of 1, 2 or 4 bytes, whose size divides 8).
template <unsigned B>
constexpr uint64_t Repeat8(uint32_t raw, unsigned phase) {
  if constexpr (B == 1) {
    return uint64_t(raw & 0xFF) * 0x0101010101010101ull;
  } else if constexpr (B == 2) {
    uint64_t w = raw & 0xFFFF;
    if (phase & 1) w = ((w >> 8) | (w << 8)) & 0xFFFF;
    return w * 0x0001000100010001ull;
  } else {
    uint32_t d = phase ? (raw >> (8 * phase)) | (raw << (32 - 8 * phase)) : raw;
    return uint64_t(d) * 0x0000000100000001ull;
  }
}

// `rows` rows of n bytes (a whole number of pixels) of the pattern v = Repeat8<B>(raw, 0),
// the first at p, each `pitch` bytes after the one before, through the row kernel.
template <unsigned B>
[[gnu::always_inline]] inline void FillRows(uint8_t* p, uint32_t n, uint32_t pitch, uint32_t rows, uint64_t v) {
  Rows(p, pitch, p, 0, n, rows, FillOp<LaneOf<B>>{v});
}

// One row of the pattern, in line: a span (HLINE, circles, triangles) is too short to pay
// for the row kernel's call and its choice of row loop.
template <unsigned B>
[[gnu::always_inline]] inline void FillWhole(uint8_t* p, uint32_t n, uint64_t v) {
  const FillOp<LaneOf<B>> op{v};
  if (n < 16) return ShortRows<8>(p, 0, p, 0, n, 1, op);
  const auto piece = op.template Get<16>(p, p);
  // Up to 64 bytes, pieces from both ends that meet or overlap: no loop to leave.
  if (n <= 32) return StoreVec(p, piece), StoreVec(p + n - 16, piece);
  if (n <= 64) return StoreVec(p, piece), StoreVec(p + 16, piece), StoreVec(p + n - 32, piece), StoreVec(p + n - 16, piece);
  if (n > 384 && op.Long(p, p, n)) return;
  for (uint32_t i = 0; i + 16 < n; i += 16) StoreVec(p + i, piece);
  StoreVec(p + n - 16, piece);
}

// Fills n bytes at p with the packed pixel `raw` repeated, p being byte `phase` of a pixel
// (a piece of a run that a window boundary cut).
template <class Px>
inline void FillBytes(uint8_t* p, uint32_t n, uint32_t raw, unsigned phase) {
  constexpr unsigned B = Px::kBytes;
  if constexpr (B == 3) {
    uint8_t pat[48];
    for (unsigned k = 0; k < 48; ++k) pat[k] = uint8_t(raw >> (8 * ((phase + k) % 3)));
    uint32_t i = 0;
    for (; i + 48 <= n; i += 48) std::memcpy(p + i, pat, 48);
    for (; i < n; ++i) p[i] = pat[i % 48];
  } else {
    if (phase == 0 && n % B == 0) return FillWhole<B>(p, n, Repeat8<B>(raw, 0));
    const uint64_t v = Repeat8<B>(raw, phase);
    for (uint32_t i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * (i % 8)));
  }
}

template <class T, class Px>
struct Draw {
  static constexpr unsigned B = Px::kBytes;

  static bool Inside(int x, int y) {
    return x >= T::ClipX1() && x < T::ClipX2() && y >= T::ClipY1() && y < T::ClipY2();
  }

  // The clip rectangle, page origin and line length, read once per call: every store
  // through a byte pointer might alias the screen state, so reading it per pixel would
  // reload it per pixel.
  struct Geo {
    int x1 = T::ClipX1(), y1 = T::ClipY1(), x2 = T::ClipX2(), y2 = T::ClipY2();
    uint32_t ox = T::OriginX(), oy = T::OriginY(), bpl = T::BytesPerLine();
    bool Inside(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    uint32_t Address(int x, int y) const {
      uint32_t col = uint32_t(x + int(ox));
      if constexpr (B == 3) col = (col << 1) + col;
      else col <<= Px::kShift;
      return uint32_t(y + int(oy)) * bpl + col;
    }
  };

  // (Y + PageOriginY) x BytesPerLine + (X + PageOriginX) x BytesPerPixel, unsigned 32-bit.
  static uint32_t Address(int x, int y) {
    uint32_t row = uint32_t(y + int(T::OriginY())) * T::BytesPerLine();
    uint32_t col = uint32_t(x + int(T::OriginX()));
    if constexpr (B == 3) col = (col << 1) + col;
    else col <<= Px::kShift;
    return row + col;
  }

  static Pen MakePen(uint32_t color) {
    Pen p;
    p.raw = Px::pack(color);
    if constexpr (B != 3) p.pattern = Repeat8<B>(p.raw, 0);
    p.level = T::BlendLevel();
    p.map = T::BlenderMap();
    return p;
  }
  static Mix MixOf(StoreKind kind, const Pen& p) { return MixFor(kind, Px::kBits, p.level, p.map != nullptr); }

  // --- one pixel ---------------------------------------------------------------------

  // A pixel whose bytes cross the end of the window is read or written byte by byte,
  // moving to the next window after offset FFFFh.
  template <class W>
  static uint32_t LoadSplit(W& w, uint32_t a) {
    uint32_t v = 0;
    for (unsigned i = 0; i < B; ++i) v |= uint32_t(*w.At(a + i)) << (8 * i);
    return v;
  }
  template <class W>
  static void StoreSplit(W& w, uint32_t a, uint32_t v) {
    for (unsigned i = 0; i < B; ++i) *w.At(a + i) = uint8_t(v >> (8 * i));
  }

  // The pixel store at p, whose bytes all lie in one piece.
  template <Mix M>
  [[gnu::always_inline]] static void Put(uint8_t* p, const Pen& pen) {
    if constexpr (B == 1) {
      if constexpr (M == Mix::Map) *p = pen.map[(pen.raw << 8) | *p];
      else *p = uint8_t(pen.raw);
    } else {
      uint32_t v = pen.raw;
      if constexpr (M == Mix::General) v = Px::mix(LoadPixel<Px>(p), v, pen.level);
      if constexpr (M == Mix::Even) v = Px::even(LoadPixel<Px>(p), v);
      StorePixel<Px>(p, v);
    }
  }

  // The pixel store at linear address a (already clipped).
  template <Mix M, class W>
  [[gnu::always_inline]] static void Store(W& w, uint32_t a, const Pen& pen) {
    uint32_t run;
    uint8_t* p = w.At(a, run);
    if (B == 1 || run >= B) [[likely]] return Put<M>(p, pen);
    uint32_t v = pen.raw;
    if constexpr (M == Mix::General || M == Mix::Even) {
      uint32_t old = LoadSplit(w, a);
      v = M == Mix::General ? Px::mix(old, v, pen.level) : Px::even(old, v);
    }
    StoreSplit(w, a, v);
  }

  template <Mix M, bool Clip = true>
  [[gnu::always_inline]] static void Plot(Window<T>& w, const Geo& g, int x, int y, const Pen& pen) {
    if (!Clip || g.Inside(x, y)) Store<M>(w, g.Address(x, y), pen);
  }

  // Runs f with std::true_type when the square cx-r..cx+r, cy-r..cy+r reaches outside the
  // clip rectangle (so points must be clipped), else with std::false_type.
  template <class F>
  static void WithCircleClip(const Geo& g, int cx, int cy, int r, F&& f) {
    if (g.Inside(cx - r, cy - r) && g.Inside(cx + r, cy + r)) f(std::false_type{});
    else f(std::true_type{});
  }

  // The mix of a store of `kind` with the target's blend settings (known at compile time
  // for forms without blending).
  static Mix MixNow(StoreKind kind) { return MixFor(kind, Px::kBits, T::BlendLevel(), T::BlenderMap() != nullptr); }

  static bool ScreenIsTarget() {
    if constexpr (T::kEmsTarget) return T::DrawSegment() == dospc::kVideoWindowSegment;
    else return true;
  }

  static void PSet(int x, int y, uint32_t color) {
    if (!Inside(x, y)) return;
    const uint32_t a = Address(x, y);
    // The common case without a window object: an opaque pixel of the screen whose bytes
    // lie in one window.
    if (MixNow(StoreKind::Point) == Mix::Opaque && ScreenIsTarget() && (a & 0xFFFF) <= 0x10000 - B) [[likely]] {
      dospc::Machine& m = dospc::pc();
      m.note_activity();
      const uint16_t bank = uint16_t((a >> 16) << T::BankShift());
      // A bank move goes out of line as the call's last step, so that this path needs
      // no stack frame.
      if (bank != T::CurrentBank()) [[unlikely]] return PSetMoving(m, bank, a, color);
      return StorePixel<Px>(m.vga.window() + (a & 0xFFFF), Px::pack(color));
    }
    PSetAny(a, color);
  }
  // The pixel of PSet after moving the window to `bank`.
  [[gnu::noinline]] static void PSetMoving(dospc::Machine& m, uint16_t bank, uint32_t a, uint32_t color) {
    StorePixel<Px>(Window<T>::MoveBank(m, bank) + (a & 0xFFFF), Px::pack(color));
  }
  // Any other pixel: mixed, in an EMS buffer or across the end of a window.
  [[gnu::noinline]] static void PSetAny(uint32_t a, uint32_t color) {
    Window<T, true> w;
    const Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Point, pen), [&](auto m) { Store<decltype(m)::value>(w, a, pen); });
  }

  // The colour value of a pixel, -1 outside the clip rectangle.
  static int32_t Point(int x, int y) {
    if (!Inside(x, y)) return -1;
    Window<T, true> w;
    uint32_t a = Address(x, y);
    uint32_t run;
    uint8_t* p = w.At(a, run);
    uint32_t raw = run >= B ? LoadPixel<Px>(p) : LoadSplit(w, a);
    return int32_t(Px::unpack(raw));
  }

  // --- spans -------------------------------------------------------------------------

  // `bytes` bytes of the packed colour from linear address a, one pass per window piece.
  static void Fill(Window<T>& w, uint32_t a, uint32_t bytes, uint32_t raw) {
    unsigned phase = 0;
    while (bytes > 0) {
      uint32_t run;
      uint8_t* p = w.At(a, run);
      uint32_t n = std::min(run, bytes);
      FillBytes<Px>(p, n, raw, phase);
      a += n;
      bytes -= n;
      phase = (phase + n) % B;
    }
  }

  // HLINE: ordered, clamped to the clip columns, nothing outside the clip rows.
  template <Mix M>
  [[gnu::always_inline]] static void Span(Window<T>& w, const Geo& g, int y, int x1, int x2, const Pen& pen) {
    if (x1 >= x2) std::swap(x1, x2);
    x2 = std::min(x2, g.x2 - 1);
    x1 = std::max(x1, g.x1);
    if (x2 < g.x1 || x1 >= g.x2 || y < g.y1 || y >= g.y2) return;
    uint32_t a = g.Address(x1, y);
    uint32_t n = uint32_t(x2 - x1 + 1);
    if constexpr (M == Mix::Opaque) {
      if constexpr (B != 3) {
        uint32_t run;
        uint8_t* p = w.At(a, run);
        if (run >= n * B) return FillWhole<B>(p, n * B, pen.pattern);
      }
      Fill(w, a, n * B, pen.raw);
    } else {
      for (uint32_t i = 0; i < n; ++i) Store<M>(w, a + i * B, pen);
    }
  }

  [[gnu::noinline]] static void HLine(int y, int x1, int x2, uint32_t color) {
    Window<T> w;
    Pen pen = MakePen(color);
    const Geo g;
    WithMix<Px>(MixOf(StoreKind::Span, pen), [&](auto m) { Span<decltype(m)::value>(w, g, y, x1, x2, pen); });
  }

  // FILLBOX: HLINE for every row from top to bottom; the clip is worked out once.
  [[gnu::noinline]] static void FillBox(int x, int y, int x1, int y1, uint32_t color) {
    if constexpr (B != 3) {
      // The common case without a window object: an opaque box of the screen, corners
      // given top left first, inside the clip rectangle and in one window position.
      if (x <= x1 && y <= y1 && x >= T::ClipX1() && y >= T::ClipY1() && x1 < T::ClipX2() && y1 < T::ClipY2() &&
          MixNow(StoreKind::Span) == Mix::Opaque && ScreenIsTarget()) [[likely]] {
        const uint32_t a = Address(x, y), last = Address(x1, y1) + (B - 1);
        if ((a >> 16) == (last >> 16)) [[likely]] {
          const uint32_t bytes = uint32_t(x1 - x + 1) * B, rows = uint32_t(y1 - y) + 1;
          dospc::Machine& m = dospc::pc();
          m.note_activity();
          const uint16_t bank = uint16_t((a >> 16) << T::BankShift());
          if (bank != T::CurrentBank()) [[unlikely]] return FillBoxMoving(m, bank, a, bytes, rows, color);
          return FillInWindow(m.vga.window() + (a & 0xFFFF), bytes, rows, color);
        }
      }
    }
    FillBoxClipped(x, y, x1, y1, color);
  }
  // Any other box: ordered and clipped here, then drawn through a window object. (Out of
  // line, so that the path above keeps no registers.)
  [[gnu::noinline]] static void FillBoxClipped(int x, int y, int x1, int y1, uint32_t color) {
    int l = std::min(x, x1), r = std::max(x, x1), t = std::min(y, y1), b = std::max(y, y1);
    l = std::max(l, T::ClipX1());
    r = std::min(r, T::ClipX2() - 1);
    t = std::max(t, T::ClipY1());
    b = std::min(b, T::ClipY2() - 1);
    if (l > r || t > b) return;
    FillBoxAny(l, t, r, b, color);
  }
  // `rows` rows of `bytes` bytes of the colour from host byte p on, all in one window
  // piece.
  [[gnu::always_inline]] static void FillInWindow(uint8_t* p, uint32_t bytes, uint32_t rows, uint32_t color) {
    const uint32_t bpl = T::BytesPerLine();
    const uint64_t v = Repeat8<B>(Px::pack(color), 0);
    // Narrow boxes in line: the row kernel's call and its choice of row loop would cost
    // more than their few stores.
    if (bytes == 9) return NineRows(p, bpl, rows, v);
    if (bytes < 16) return ShortRows<8>(p, bpl, p, 0, bytes, rows, FillOp<LaneOf<B>>{v});
    WideRows(p, bytes, bpl, rows, v);
  }
  // Rows of 9 bytes (9-pixel squares at 8 bits, as magnified editing grids draw): a piece
  // of 8 and one byte, which the host's stores take faster than two overlapping pieces
  // of 8.
  static void NineRows(uint8_t* p, uint32_t bpl, uint32_t rows, uint64_t v) {
    for (; rows > 0; --rows, p += bpl) {
      std::memcpy(p, &v, 8);
      p[8] = uint8_t(v);
    }
  }
  // Rows of 16 bytes or more through the row kernel. (A call of its own with every
  // argument in a register, so that callers reach it with a jump and keep no frame.)
  [[gnu::noinline]] static void WideRows(uint8_t* p, uint32_t bytes, uint32_t bpl, uint32_t rows, uint64_t v) {
    FillRows<B>(p, bytes, bpl, rows, v);
  }
  // The box of FillBox's common case after moving the window to `bank`.
  [[gnu::noinline]] static void FillBoxMoving(dospc::Machine& m, uint16_t bank, uint32_t a, uint32_t bytes,
                                              uint32_t rows, uint32_t color) {
    FillInWindow(Window<T>::MoveBank(m, bank) + (a & 0xFFFF), bytes, rows, color);
  }
  // Any other box (clipped and ordered): mixed, in an EMS buffer, across window positions
  // or of 3-byte pixels.
  [[gnu::noinline]] static void FillBoxAny(int l, int t, int r, int b, uint32_t color) {
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Span, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      uint32_t a = Address(l, t);
      uint32_t bytes = uint32_t(r - l + 1) * B;
      const uint32_t bpl = T::BytesPerLine();
      for (int row = t; row <= b;) {
        if constexpr (M == Mix::Opaque && B != 3) {
          // The rows that lie wholly in the current window piece, in one go.
          uint32_t run;
          uint8_t* p = w.At(a, run);
          if (run >= bytes) {
            const uint32_t rows = std::min(uint32_t(b - row) + 1, (run - bytes) / bpl + 1);
            FillRows<B>(p, bytes, bpl, rows, pen.pattern);
            row += int(rows);
            a += rows * bpl;
            continue;
          }
        }
        if constexpr (M == Mix::Opaque) Fill(w, a, bytes, pen.raw);
        else for (uint32_t i = 0; i < bytes; i += B) Store<M>(w, a + i, pen);
        ++row;
        a += bpl;
      }
    });
  }

  // BOX: top row, then the left and (when it differs) right pixel of each inner row,
  // then the bottom row when it differs from the top: every pixel stored once.
  [[gnu::noinline]] static void Box(int x, int y, int x1, int y1, uint32_t color) {
    int l = std::min(x, x1), r = std::max(x, x1), t = std::min(y, y1), b = std::max(y, y1);
    Window<T> w;
    Pen pen = MakePen(color);
    const Geo g;
    Mix span = MixOf(StoreKind::Span, pen), side = MixOf(StoreKind::Side, pen);
    WithMix<Px>(span, [&](auto m) { Span<decltype(m)::value>(w, g, t, l, r, pen); });
    WithMix<Px>(side, [&](auto m) {
      for (int row = t + 1; row < b; ++row) {
        Plot<decltype(m)::value>(w, g, l, row, pen);
        if (r != l) Plot<decltype(m)::value>(w, g, r, row, pen);
      }
    });
    if (b != t) WithMix<Px>(span, [&](auto m) { Span<decltype(m)::value>(w, g, b, l, r, pen); });
  }

  // CLS: every pixel of the clip rectangle, opaque, top row first. Rows that cover whole
  // scan lines are one run.
  [[gnu::noinline]] static void ClearClip(uint32_t color) {
    int l = T::ClipX1(), r = T::ClipX2(), t = T::ClipY1(), b = T::ClipY2();
    if (l >= r || t >= b) return;
    Window<T> w;
    uint32_t raw = Px::pack(color);
    uint32_t a = Address(l, t);
    const uint32_t row_bytes = uint32_t(r - l) * B;
    if (row_bytes == T::BytesPerLine()) {
      Fill(w, a, row_bytes * uint32_t(b - t), raw);
      return;
    }
    for (int row = t; row < b; ++row, a += T::BytesPerLine()) Fill(w, a, row_bytes, raw);
  }

  // `bytes` bytes of the packed colour from the page origin (the first generation's CLS).
  static void ClearLinear(uint32_t bytes, uint32_t color) {
    Window<T> w;
    Fill(w, Address(0, 0), bytes, Px::pack(color));
  }

  // --- lines -------------------------------------------------------------------------

  // Bresenham with a 16-bit dash pattern: the pattern is rotated left before each pixel
  // and the bit rotated out decides whether it is stored. Equal dx and dy step Y-major.
  // Whether the line's next pixel is drawn (bit 15 of the pattern), the pattern then
  // rotated left by one.
  [[gnu::always_inline]] static bool NextBit(uint32_t& pattern) {
    const bool on = pattern & 0x8000;
    pattern = ((pattern << 1) | (pattern >> 15)) & 0xFFFF;
    return on;
  }

  [[gnu::noinline]] static void Line(int x, int y, int x1, int y1, uint32_t color, uint16_t style) {
    int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
    int straight_x = dy < dx ? 1 : 0, straight_y = dy < dx ? 0 : 1;
    int diag_x = 1, diag_y = 1;
    int major = dy >= dx ? dy : dx, minor = dy >= dx ? dx : dy;
    int d = 2 * minor - major;
    const int inc_straight = 2 * minor, inc_diag = 2 * (minor - major);
    if (x > x1) {
      diag_x = -diag_x;
      straight_x = -straight_x;
    }
    if (y > y1) {
      diag_y = -diag_y;
      straight_y = -straight_y;
    }
    Window<T> w;
    Pen pen = MakePen(color);
    const Geo g;
    // The loop state is copied into the loop: stores through a byte pointer could alias
    // variables reached by reference, which would keep them in memory.
    WithMix<Px>(MixOf(StoreKind::Point, pen), [&, x0 = x, y0 = y, d0 = d](auto m) {
      int px = x0, py = y0, e = d0;
      const Pen p = pen;
      uint32_t pattern = style;
      // Both ends inside the clip rectangle: so is every pixel between them, and the
      // address can simply step.
      if (g.Inside(x0, y0) && g.Inside(x1, y1)) {
        if constexpr (B == 1 && decltype(m)::value == Mix::Opaque) {
          // A left-to-right horizontal line inside one window piece is a run of bytes
          // (text drawn row by row as patterned lines takes this path).
          if (dy == 0 && x0 <= x1) {
            uint32_t run;
            uint8_t* q = w.At(g.Address(x0, y0), run);
            if (run > uint32_t(major)) {
              const uint8_t c = uint8_t(p.raw);
              int i = 0;
              // Eight pixels at a time: the pattern's next byte selects them by a mask.
              for (; i + 8 <= major + 1; i += 8) {
                const uint64_t mask = kByteMask[pattern >> 8];
                uint64_t v;
                std::memcpy(&v, q + i, 8);
                v = (v & ~mask) | (p.pattern & mask);
                std::memcpy(q + i, &v, 8);
                pattern = ((pattern << 8) | (pattern >> 8)) & 0xFFFF;
              }
              for (; i <= major; ++i) {
                if (NextBit(pattern)) q[i] = c;
              }
              return;
            }
          }
        }
        const int32_t step_straight = straight_y * int32_t(g.bpl) + straight_x * int32_t(B);
        const int32_t step_diag = diag_y * int32_t(g.bpl) + diag_x * int32_t(B);
        // A step moves the address at most `ahead` bytes forward and `behind` bytes back,
        // so from a pixel with `back` bytes before it and `run` from it in one piece, the
        // next fit() pixels lie in that piece too: they are stored through a plain
        // pointer, and the window is looked up once per stretch.
        const uint32_t ahead = uint32_t(std::max({step_straight, step_diag, 0}));
        const uint32_t behind = uint32_t(-std::min({step_straight, step_diag, 0}));
        auto fit = [&](uint32_t run, uint32_t back) {
          uint32_t n = UINT32_MAX;
          if (ahead) n = (run - B) / ahead;
          if (behind) n = std::min(n, back / behind);
          return n;
        };
        // The Bresenham step of the address offset o, by arithmetic rather than a branch:
        // which step comes next is not predictable.
        auto step = [&](int32_t& o) __attribute__((always_inline)) {
          const int32_t straight = e >> 31;  // all ones when e < 0
          e += inc_diag + ((inc_straight - inc_diag) & straight);
          o += step_diag + ((step_straight - step_diag) & straight);
        };
        uint32_t a = g.Address(x0, y0);
        for (int i = 0; i <= major;) {
          uint32_t run, back;
          uint8_t* q = w.At(a, run, back);
          int32_t o = 0;
          if (run < B) [[unlikely]] {  // a pixel across the end of the piece
            if (NextBit(pattern)) Store<decltype(m)::value>(w, a, p);
            step(o);
            a += uint32_t(o);
            ++i;
            continue;
          }
          const int last = i + int(std::min(fit(run, back), uint32_t(major - i)));
          for (; i <= last; ++i) {
            if (NextBit(pattern)) Put<decltype(m)::value>(q + o, p);
            step(o);
          }
          a += uint32_t(o);
        }
        return;
      }
      for (int i = 0; i <= major; ++i) {
        if (NextBit(pattern)) Plot<decltype(m)::value>(w, g, px, py, p);
        if (e < 0) {
          e += inc_straight;
          px += straight_x;
          py += straight_y;
        } else {
          e += inc_diag;
          px += diag_x;
          py += diag_y;
        }
      }
    });
  }

  // --- circles of the second generation (G2b) -----------------------------------------

  // x = 0, y = R, d = -2R; a step: x + 1, then d + 4x while d < 0, else d + 4(x - y) and
  // y - 1 (x the new value, y the old one).
  struct Step2 {
    int x, y, d;
    explicit Step2(int r) : x(0), y(r), d(-2 * r) {}
    bool decrements() const { return d >= 0; }
    void operator()() {
      ++x;
      if (d < 0) {
        d += 4 * x;
      } else {
        d += 4 * (x - y);
        --y;
      }
    }
  };

  // Four passes, each one stopping where the previous one left off, so that no pixel
  // is stored twice.
  [[gnu::noinline]] static void Circle2(int cx, int cy, int r, uint32_t color) {
    if (r <= 0) return;
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Point, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const Geo g;
      WithCircleClip(g, cx, cy, r, [&](auto clip) {
      auto plot = [&](int px, int py) { Plot<M, decltype(clip)::value>(w, g, px, py, pen); };
      int top = cy - r;
      plot(cx, cy - r);
      for (Step2 s(r); s.x < s.y;) {
        s();
        plot(cx - s.x, cy - s.y);
        plot(cx + s.x, cy - s.y);
        top = cy - s.y;
      }
      plot(cx - r, cy);
      plot(cx + r, cy);
      for (Step2 s(r);;) {
        s();
        int row = cy - s.x;
        if (row <= top) break;
        plot(cx - s.y, row);
        plot(cx + s.y, row);
        if (!(s.x <= s.y)) break;
      }
      plot(cx, cy + r);
      bool have_last = false;
      int last_x = 0, last_y = 0;
      for (Step2 s(r); s.x < s.y;) {
        s();
        plot(cx + s.y, cy + s.x);
        plot(cx - s.y, cy + s.x);
        have_last = true;
        last_x = cx + s.y;
        last_y = cy + s.x;
      }
      for (Step2 s(r); s.x < s.y;) {
        s();
        if (have_last && cx + s.x == last_x && cy + s.y == last_y) break;
        plot(cx + s.x, cy + s.y);
        plot(cx - s.x, cy + s.y);
      }
      });
    });
  }

  // Caps are drawn a row at a time: the span of the current row grows while y stays and
  // is drawn when y is about to move on.
  [[gnu::noinline]] static void FillCircle2(int cx, int cy, int r, uint32_t color) {
    if (r <= 0) return;
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Span, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const Geo g;
      auto span = [&](int row, int x1, int x2) __attribute__((always_inline)) { Span<M>(w, g, row, x1, x2, pen); };
      struct Pending {
        bool set = false;
        int row = 0, x1 = 0, x2 = 0;
      };
      // Top cap.
      int top = cy - r;
      {
        Pending p;
        for (Step2 s(r); s.x < s.y;) {
          if (s.decrements() && p.set) span(p.row, p.x1, p.x2);
          s();
          p = {true, cy - s.y, cx - s.x, cx + s.x};
          top = cy - s.y;
        }
      }
      // Upper middle.
      span(cy, cx - r, cx + r);
      for (Step2 s(r);;) {
        s();
        span(cy - s.x, cx - s.y, cx + s.y);
        if (!(cy - s.x > top && s.x <= s.y)) break;
      }
      // Lower middle.
      bool have_last = false;
      int last_x = 0, last_y = 0;
      for (Step2 s(r); s.x < s.y;) {
        s();
        span(cy + s.x, cx - s.y, cx + s.y);
        have_last = true;
        last_x = cx + s.y;
        last_y = cy + s.x;
      }
      // Bottom cap.
      {
        Pending p;
        for (Step2 s(r); s.x < s.y;) {
          if (s.decrements() && p.set) span(p.row, p.x1, p.x2);
          s();
          if (have_last && cx + s.x == last_x && cy + s.y == last_y) break;
          p = {true, cy + s.y, cx - s.x, cx + s.x};
        }
      }
    });
  }

  // --- circles of the first generation (G1, G2a) --------------------------------------

  // Each pass: x = 0, y = R, d = 3 - 2R; store, then x + 1 and d + 4x while d <= 0, else
  // d + 4(x - y) + 10 and y - 1; repeat while x <= y. Meeting points are stored twice.
  template <class F>
  static void Pass1(int r, F&& f) {
    int x = 0, y = r, d = 3 - 2 * r;
    do {
      f(x, y);
      ++x;
      if (d <= 0) {
        d += 4 * x;
      } else {
        d += 4 * (x - y) + 10;
        --y;
      }
    } while (x <= y);
  }

  [[gnu::noinline]] static void Circle1(int cx, int cy, int r, uint32_t color) {
    if (r < 0) return;
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Point, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const Geo g;
      WithCircleClip(g, cx, cy, r, [&](auto clip) {
        auto plot = [&](int px, int py) { Plot<M, decltype(clip)::value>(w, g, px, py, pen); };
        Pass1(r, [&](int x, int y) { plot(cx - x, cy - y), plot(cx + x, cy - y); });
        Pass1(r, [&](int x, int y) { plot(cx - y, cy - x), plot(cx + y, cy - x); });
        Pass1(r, [&](int x, int y) { plot(cx + y, cy + x), plot(cx - y, cy + x); });
        Pass1(r, [&](int x, int y) { plot(cx + x, cy + y), plot(cx - x, cy + y); });
      });
    });
  }

  [[gnu::noinline]] static void FillCircle1(int cx, int cy, int r, uint32_t color) {
    if (r < 0) return;
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Span, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const Geo g;
      Pass1(r, [&](int x, int y) { Span<M>(w, g, cy - y, cx - x, cx + x, pen); });
      Pass1(r, [&](int x, int y) { Span<M>(w, g, cy - x, cx - y, cx + y, pen); });
      Pass1(r, [&](int x, int y) { Span<M>(w, g, cy + x, cx + y, cx - y, pen); });
      Pass1(r, [&](int x, int y) { Span<M>(w, g, cy + y, cx + x, cx - x, pen); });
    });
  }

  // --- triangles ---------------------------------------------------------------------

  // ((b - a) << 16) / (yb - ya) as a signed 32-bit value, 0 for equal Ys; truncates
  // toward zero.
  static int32_t Slope(int xa, int ya, int xb, int yb) {
    if (ya == yb) return 0;
    int32_t num = int32_t(uint32_t(xb - xa) << 16);
    return int32_t(uint32_t(int64_t(num) / (yb - ya)));
  }
  static int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

  // Flat triangle in 16.16 fixed point: vertices sorted by Y with three compare-and-swap
  // steps (equal Ys keep their order), then the upper and the lower part row by row.
  [[gnu::noinline]] static void TriFill(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color) {
    int vx[3] = {x1, x2, x3}, vy[3] = {y1, y2, y3};
    auto order = [&](int i, int j) {
      if (vy[i] > vy[j]) {
        std::swap(vx[i], vx[j]);
        std::swap(vy[i], vy[j]);
      }
    };
    order(0, 1);
    order(0, 2);
    order(1, 2);
    const int xa = vx[0], ya = vy[0], xb = vx[1], yb = vy[1], xc = vx[2], yc = vy[2];
    const int32_t s_ab = Slope(xa, ya, xb, yb), s_bc = Slope(xb, yb, xc, yc);
    const int32_t s_ac = Slope(xc, yc, xa, ya);  // ((XA - XC) << 16) / (YA - YC)
    Window<T> w;
    Pen pen = MakePen(color);
    WithMix<Px>(MixOf(StoreKind::Span, pen), [&](auto m) {
      constexpr Mix M = decltype(m)::value;
      const Geo g;
      int32_t xl = int32_t(uint32_t(xa) << 16), xr = xl;
      int y = ya;
      for (; y < yb; ++y) {
        Span<M>(w, g, y, xl >> 16, xr >> 16, pen);
        xl = Add(xl, s_ab);
        xr = Add(xr, s_ac);
      }
      xl = int32_t(uint32_t(xb) << 16);
      for (; y <= yc; ++y) {
        Span<M>(w, g, y, xl >> 16, xr >> 16, pen);
        xl = Add(xl, s_bc);
        xr = Add(xr, s_ac);
      }
    });
  }
};

}  // namespace svgacore
