// The second generation's mode, page and target logic, shared by G2a and G2b. A form
// trait F gives the differences:
//
//   static constexpr bool kG2b;            viewport, MemoryModel test, 12h via 4F02h first
//   static constexpr const char* kNotFound;  message when no mode matches
//   static constexpr uint16_t kEventMask;  INT 33h 0Ch event mask
//   static auto& S();  static svgacore::MouseState& M();
//   static void Reset();                   ResetScreen
//   static bool CountsInModeList(const svgacore::ModeInfo&);
//   static void AfterModeSet();            form-specific last step of SetVESAMode
//   static void CursorToNewPage(uint16_t old_x, uint16_t old_y);   pointer seams
//   static void CursorOffOldPage(uint16_t old_x, uint16_t old_y);
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "dospc/machine.h"
#include "tarvik/svga/common.h"
#include "tarvik/svga/kernel.h"

namespace svgacore {

// The drawing target of a second-generation form: screen or EMS buffer, windows A and B.
// G2b clips to its viewport, G2a to the target's size.
template <class F>
struct G2Target {
  static constexpr bool kWindowB = true;
  static constexpr bool kEmsTarget = true;
  static uint32_t BytesPerLine() { return F::S().BytesPerLine; }
  static uint32_t OriginX() { return F::S().PageOriginX; }
  static uint32_t OriginY() { return F::S().PageOriginY; }
  static int ClipX1() {
    if constexpr (F::kG2b) return F::S().ViewportX1;
    else return 0;
  }
  static int ClipY1() {
    if constexpr (F::kG2b) return F::S().ViewportY1;
    else return 0;
  }
  static int ClipX2() {
    if constexpr (F::kG2b) return F::S().ViewportX2;
    else return F::S().ScreenWidth;
  }
  static int ClipY2() {
    if constexpr (F::kG2b) return F::S().ViewportY2;
    else return F::S().ScreenHeight;
  }
  static unsigned BankShift() { return F::S().BankShift; }
  static uint16_t CurrentBank() { return F::S().CurrentBank; }
  static void SetCurrentBank(uint16_t b) { F::S().CurrentBank = b; }
  static uint8_t BlendLevel() { return F::BlendLevel(); }
  static const uint8_t* BlenderMap() { return F::BlenderMap(); }
  static uint16_t DrawSegment() { return F::S().DrawSegment; }
  static uint16_t DrawHandle() { return F::S().DrawHandle; }
  static int32_t MappedBlock() { return F::S().MappedBlock; }
  static void SetMappedBlock(int32_t k) { F::S().MappedBlock = k; }
};

// Makes the screen the drawing target for the life of the scope when an EMS buffer is:
// the screen's own width, height and line length, segment A000h and (G2b) the whole
// screen as viewport. The buffer, its mapped block, its viewport and the page origin are
// the target again afterwards. The mouse pointer lives on the shown page whatever is
// drawn on, and draws inside such a scope.
template <class F>
class ScreenAsTarget {
 public:
  ScreenAsTarget() {
    auto& s = F::S();
    active_ = s.DrawSegment != dospc::kVideoWindowSegment;
    if (!active_) return;
    saved_ = {s.DrawSegment, s.DrawHandle, s.MappedBlock, s.ScreenWidth, s.ScreenHeight, s.BytesPerLine,
              s.PageOriginX, s.PageOriginY};
    s.DrawSegment = dospc::kVideoWindowSegment;
    s.ScreenWidth = s.SavedWidth;
    s.ScreenHeight = s.SavedHeight;
    s.BytesPerLine = s.SavedBytesPerLine;
    if constexpr (F::kG2b) {
      viewport_ = {s.ViewportX1, s.ViewportY1, s.ViewportX2, s.ViewportY2};
      s.ViewportX1 = s.ViewportY1 = 0;
      s.ViewportX2 = s.ScreenWidth;
      s.ViewportY2 = s.ScreenHeight;
    }
  }
  ~ScreenAsTarget() {
    if (!active_) return;
    auto& s = F::S();
    s.DrawSegment = saved_.segment;
    s.DrawHandle = saved_.handle;
    s.MappedBlock = saved_.block;
    s.ScreenWidth = saved_.width;
    s.ScreenHeight = saved_.height;
    s.BytesPerLine = saved_.pitch;
    s.PageOriginX = saved_.origin_x;
    s.PageOriginY = saved_.origin_y;
    if constexpr (F::kG2b) {
      s.ViewportX1 = viewport_[0];
      s.ViewportY1 = viewport_[1];
      s.ViewportX2 = viewport_[2];
      s.ViewportY2 = viewport_[3];
    }
  }
  ScreenAsTarget(const ScreenAsTarget&) = delete;
  ScreenAsTarget& operator=(const ScreenAsTarget&) = delete;

 private:
  struct Target {
    uint16_t segment, handle;
    int32_t block;
    uint16_t width, height, pitch, origin_x, origin_y;
  };
  bool active_ = false;
  Target saved_{};
  std::array<uint16_t, 4> viewport_{};
};

template <class F>
struct G2 {
  static auto& S() { return F::S(); }

  static int IsVESA() {
    S().Controller.clear();
    dospc::pc().vbe.ReturnControllerInfo(S().Controller.bytes);
    return S().Controller.signature_is_vesa() ? -1 : 0;
  }

  static void RequireVESA() {
    if (!IsVESA()) FatalMessage(F::Reset, "VESA not supported", true);
  }

  // 4F01h of `number` into the cleared scratch block; false when the mode does not exist.
  static bool Probe(uint16_t number) {
    S().Scratch.clear();
    dospc::pc().vbe.ReturnModeInfo(number, S().Scratch.raw());
    return S().Scratch.XResolution != 0;
  }

  // The lowest mode number from 100h to 400h that matches, or -1.
  static int Find(int x, int y, int bits, int r, int g, int b) {
    for (int n = 0x100; n <= 0x400; ++n) {
      if (!Probe(uint16_t(n))) continue;
      const ModeInfo& mi = S().Scratch;
      if (mi.XResolution != x || mi.YResolution != y) continue;
      if (bits == 8) {
        if (mi.BitsPerPixel == 8 && (!F::kG2b || mi.MemoryModel > 3)) return n;
      } else if (mi.BitsPerPixel == bits && mi.RedMaskSize == r && mi.GreenMaskSize == g &&
                 mi.BlueMaskSize == b) {
        return n;
      }
    }
    return -1;
  }

  static void SelectFont(uint8_t which) {
    FontChoice f = RomFont(which);
    S().FontSegment = f.segment;
    S().FontOffset = f.offset;
    S().FontWidth = f.width;
    S().FontHeight = f.height;
  }

  // Text mode, the form's message, the end of the program.
  [[noreturn]] static void NoModeFound() { FatalMessage(F::Reset, F::kNotFound, false); }

  static void SetVESAMode(int x, int y, int bits, int r, int g, int b) {
    dospc::pc().note_activity();
    RequireVESA();
    int n = Find(x, y, bits, r, g, b);
    if (n < 0) {
      if (x == 320 && y == 200 && bits == 8) n = 0x13;
      else NoModeFound();
    }
    SetModeNumber(n);
    SelectFont(kFont8x16);
    F::AfterModeSet();
  }

  static void ScreenTarget() {
    auto& s = S();
    s.DrawSegment = dospc::kVideoWindowSegment;
    s.MappedBlock = -1;
    if constexpr (F::kG2b) {
      s.ViewportX1 = s.ViewportY1 = 0;
      s.ViewportX2 = s.ScreenWidth;
      s.ViewportY2 = s.ScreenHeight;
    }
  }

  static void SetModeNumber(int number) {
    auto& m = dospc::pc();
    m.note_activity();
    auto& s = S();
    s.PageOriginX = s.PageOriginY = s.ViewOriginX = s.ViewOriginY = 0;
    s.ScrollX = s.ScrollY = 0;
    s.DrawPage = s.ViewPageNo = 0;
    uint16_t current = 0;
    m.vbe.ReturnCurrentMode(current);
    if (number == 0x13) {
      if (current != 0x13) m.video_bios.SetMode(0x13);
      s.BytesPerLine = 320;
      s.ScreenWidth = 320;
      s.ScreenHeight = 200;
      s.BitsPerPixel = 8;
      s.ImagePages = 0;
      s.BankShift = 0;
    } else {
      s.Mode.clear();
      m.vbe.ReturnModeInfo(uint16_t(number), s.Mode.raw());
      if (current != number) {
        if constexpr (F::kG2b) m.vbe.SetMode(0x12);
        m.video_bios.SetMode(0x12);
        m.vbe.SetMode(uint16_t(number));
      }
      s.BankShift = BankShiftFor(s.Mode.WinGranularity);
      s.BytesPerLine = s.Mode.BytesPerScanLine;
      s.ScreenWidth = s.Mode.XResolution;
      s.ScreenHeight = s.Mode.YResolution;
      s.BitsPerPixel = s.Mode.BitsPerPixel;
      s.ImagePages = s.Mode.NumberOfImagePages;
    }
    // The BIOS leaves the window at position 0 after a mode set; when the mode was
    // already set there was none, and the window is put there so that CurrentBank holds.
    if (current == number) {
      m.vbe.SetWindow(0, 0);
      m.vbe.SetWindow(1, 0);
    }
    s.CurrentBank = 0;
    s.MinFrameHeight = s.ScreenHeight;
    s.SavedWidth = s.ScreenWidth;
    s.SavedHeight = s.ScreenHeight;
    s.SavedBytesPerLine = s.BytesPerLine;
    ScreenTarget();
    // The old screen is gone, and with it the pointer drawn on it: the next MouseOn
    // draws on the new screen and no background of the old one is ever put back. G2b's
    // rebuilds the default pointer in the new pixel format first.
    F::M().CursorVisible = 0;
    if constexpr (F::kG2b) F::M().ShapeRebuild = 1;
    InstallEventHandler(F::M(), F::kEventMask);
    MouseRangeCall(0, 0, s.ScreenWidth, s.ScreenHeight);
  }

  static std::string ModeList(int index) {
    RequireVESA();
    int count = 0;
    for (int n = 0x100; n <= 0x400; ++n) {
      if (!Probe(uint16_t(n)) || !F::CountsInModeList(S().Scratch)) continue;
      if (count == index) return ModeDescription(S().Scratch, uint16_t(n));
      ++count;
    }
    return "";
  }

  // The pointer goes with the graphics screen (see SetModeNumber).
  static void ResetScreen() {
    RemoveEventHandler();
    TextMode();
    F::M().CursorVisible = 0;
  }

  // --- pages -------------------------------------------------------------------------

  static void Setpage(int page) {
    auto& s = S();
    s.ScreenWidth = s.SavedWidth;
    s.ScreenHeight = s.SavedHeight;
    s.BytesPerLine = s.SavedBytesPerLine;
    if constexpr (F::kG2b) {
      ScreenTarget();
    } else {
      s.DrawSegment = dospc::kVideoWindowSegment;
    }
    int p = std::clamp(int(int8_t(page)), 0, int(s.ImagePages));
    s.DrawPage = int16_t(p);
    s.PageOriginX = 0;
    s.PageOriginY = uint16_t(p * s.ScreenHeight);
  }

  static bool Locked(int page) { return S().PageLockMask & (1u << (page & 31)); }

  static void ViewPage(int page) {
    auto& s = S();
    if (page < 0 || page > s.ImagePages || page == s.ViewPageNo) return;
    const uint16_t old_x = s.ViewOriginX, old_y = s.ViewOriginY;
    s.ViewPageNo = int16_t(page);
    s.ViewOriginX = 0;
    // The screen's own height, also while an EMS buffer is the drawing target.
    s.ViewOriginY = uint16_t(page * s.SavedHeight);
    int x = s.ViewOriginX, y = s.ViewOriginY;
    if (!Locked(page)) {
      x += s.ScrollX;
      y += s.ScrollY;
    }
    auto& m = dospc::pc();
    m.note_activity();
    const bool shown = F::M().CursorVisible;
    if (shown) F::CursorToNewPage(old_x, old_y);
    m.vbe.SetDisplayStart(uint16_t(x), uint16_t(y));
    if (shown) {
      WaitRetraceStart();
      F::CursorOffOldPage(old_x, old_y);
    }
  }
};

}  // namespace svgacore
