// The VGA card with its VESA BIOS extension.
//
//   Vga        video memory, the A000h window, the DAC (ports 3C6h-3C9h), the input
//              status register (3DAh, vertical retrace in bit 3) and what the CRT shows.
//   VideoBios  INT 10h: mode set (01h, 03h, 12h, 13h), text output, ROM fonts (1130h).
//   Vbe        INT 10h AX=4Fxxh, the VESA BIOS extension: 4F00h-4F07h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dospc/types.h"

namespace dospc {

class Machine;

// What the CRT controller shows.
struct DisplayMode {
  enum class Kind { Text, Planar, Packed };
  Kind kind = Kind::Text;
  uint16_t bios_mode = 0x03;  // BIOS mode number, or the VBE mode number
  uint16_t width = 80;        // pixels (text: columns)
  uint16_t height = 25;       // pixels (text: rows)
  uint8_t bits = 4;           // bits per pixel: 4 (planar), 8, 15, 16, 24, 32
  uint32_t pitch = 160;       // bytes per scan line (text: bytes per row)
  uint32_t start = 0;         // video memory offset of the top-left shown pixel
};

// One entry of the VESA mode table.
struct VesaMode {
  uint16_t number;
  uint16_t width, height;
  uint8_t bits;          // 4, 8, 15, 16, 24, 32
  uint8_t memory_model;  // 3 planar, 4 packed pixel, 6 direct colour
  uint8_t red_mask, red_pos, green_mask, green_pos, blue_mask, blue_pos, rsvd_mask, rsvd_pos;
  uint32_t bytes_per_line;
};

class Vga {
 public:
  static constexpr uint32_t kWindowSize = 0x10000;
  static constexpr micros kFrameUs = 14286;    // 70 Hz
  static constexpr micros kRetraceUs = 1000;   // vertical retrace at the start of each frame

  explicit Vga(Machine& m);

  // Video memory (the card's memory; plus one window of slack so that a window placed
  // at the end still addresses valid host memory).
  uint32_t memory_size() const { return memory_size_; }
  uint8_t* memory() { return memory_.data(); }
  const uint8_t* memory() const { return memory_.data(); }

  // The 64 KB window at A000h: video memory from `window_offset()` on.
  uint32_t window_offset() const { return window_offset_; }
  // Bank switches are the hot path of drawing: inline, four chunk pointers (machine.h).
  // Returns the host memory the window then shows.
  inline uint8_t* set_window_offset(uint32_t offset);
  uint8_t* window() { return memory_.data() + window_offset_; }

  // DAC: 256 entries of three 6-bit values.
  using Palette = std::array<std::array<uint8_t, 3>, 256>;
  const Palette& dac() const { return dac_; }
  void set_dac_entry(int index, uint8_t r, uint8_t g, uint8_t b);
  void load_default_palette();
  // The entries every mode set loads.
  static const Palette& default_palette();
  uint8_t pixel_mask() const { return pixel_mask_; }

  // Port access (called by Machine::in/out).
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);

  bool in_retrace() const;
  micros next_retrace_edge() const;

  DisplayMode& display() { return display_; }
  const DisplayMode& display() const { return display_; }

  // Text mode: characters and attributes at B800:0000.
  uint8_t* text_memory();
  const uint8_t* text_memory() const;

  // Bumped at each mode set; front ends resize on a change.
  uint32_t mode_generation() const { return mode_generation_; }
  void note_mode_set() { ++mode_generation_; }

 private:
  Machine& m_;
  uint32_t memory_size_;
  std::vector<uint8_t> memory_;
  uint32_t window_offset_ = 0;
  Palette dac_{};
  uint8_t pixel_mask_ = 0xFF;
  uint8_t read_index_ = 0, write_index_ = 0, read_step_ = 0, write_step_ = 0;
  std::array<uint8_t, 3> write_latch_{};
  DisplayMode display_;
  uint32_t mode_generation_ = 0;
};

class VideoBios {
 public:
  explicit VideoBios(Machine& m);

  // INT 10h AH=00h. Modes 01h (40x25 text), 03h (80x25 text), 12h (640x480x16) and 13h
  // (320x200x256); bit 7 keeps the screen. Loads the default palette.
  void SetMode(uint8_t mode);
  uint8_t current_mode() const;

  // Text output on the shown text page.
  void SetCursor(uint8_t row, uint8_t col);              // AH=02h
  void GetCursor(uint8_t& row, uint8_t& col) const;      // AH=03h
  void ScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                uint8_t right);                           // AH=06h (lines 0: clear)
  void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count);  // AH=09h, cursor stays
  // AH=0Eh: CR, LF, BS and BEL act; other characters are written at the cursor, which
  // advances, wraps and scrolls the screen at the bottom. Text modes write the character
  // cell. Packed-pixel graphics modes draw the ROM glyph (8x16; 8x8 in 200-line modes)
  // in palette index `colour` (BL) on colour 0, in the character cell of the shown page;
  // direct-colour modes use the colour of that DAC entry.
  void Teletype(uint8_t ch, uint8_t colour = kConsoleColour);
  static constexpr uint8_t kConsoleColour = 7;  // BL of DOS's console output
  // Every mode set: the cursor to the top-left cell, the character grid of the mode
  // (columns, rows, character height) into the BIOS data area.
  void ResetTextState();
  // AX=1130h: BH=02h 8x14, 03h 8x8, 06h 8x16; returns the table and its bytes per char.
  FarPtr GetFont(uint8_t bh, uint16_t& bytes_per_char) const;

  // Text screen as UTF-8 lines, trailing blanks trimmed (for dumps and program end).
  std::string text_screen_utf8() const;
  // What the teletype wrote on the graphics screen since the last mode set (the last
  // kGraphicsTextLimit characters), as UTF-8 lines: how a program that ends in a graphics
  // mode with a message on it still tells the terminal why.
  std::string graphics_text_utf8() const;
  static constexpr size_t kGraphicsTextLimit = 4096;

 private:
  void GraphicsTeletype(uint8_t ch, uint8_t colour);
  Machine& m_;
  std::string graphics_text_;  // code page 437, CR dropped
};

class Vbe {
 public:
  static constexpr uint16_t kOk = 0x004F;
  static constexpr uint16_t kFailed = 0x014F;
  // Without a VBE BIOS every call returns AX unchanged (4F0xh): AL is not 4Fh.

  explicit Vbe(Machine& m);

  // 4F00h: fills the controller information block (512 bytes): "VESA", version 1.2,
  // VideoModePtr to the mode list (ended by FFFFh), TotalMemory in 64 KB units.
  uint16_t ReturnControllerInfo(uint8_t* block);
  // 4F01h: fills the 256-byte mode information block in the standard layout.
  uint16_t ReturnModeInfo(uint16_t mode, uint8_t* block);
  // 4F02h: sets a mode (bit 15 keeps video memory); BIOS modes below 100h go to INT 10h.
  uint16_t SetMode(uint16_t mode);
  // 4F03h.
  uint16_t ReturnCurrentMode(uint16_t& mode) const;
  // 4F05h BH=00h/01h: window position in granularity units; window 0 = A, 1 = B.
  [[gnu::always_inline]] inline uint16_t SetWindow(uint8_t window, uint16_t position);  // machine.h
  // The calls SetWindow(0, position) and SetWindow(1, position) in one, with the same
  // effects and machine time. Returns the host memory window A then shows, so that
  // drawing code storing through it need not read it back from the card's state.
  [[gnu::always_inline]] inline uint8_t* SetWindowsAThenB(uint16_t position);
  uint16_t GetWindow(uint8_t window, uint16_t& position) const;
  // 4F06h BL=00h sets the logical scan line in pixels, BL=01h reads it.
  uint16_t SetScanLineLength(uint16_t pixels, uint16_t& bytes_per_line, uint16_t& pixels_per_line,
                             uint16_t& max_lines);
  uint16_t GetScanLineLength(uint16_t& bytes_per_line, uint16_t& pixels_per_line,
                             uint16_t& max_lines) const;
  // 4F07h BL=00h sets the first shown pixel and line, BL=01h reads them.
  uint16_t SetDisplayStart(uint16_t first_pixel, uint16_t first_line);
  uint16_t GetDisplayStart(uint16_t& first_pixel, uint16_t& first_line) const;

  // The modes this BIOS offers (after the settings' removals), in mode-list order.
  const std::vector<VesaMode>& modes() const { return modes_; }
  const VesaMode* find(uint16_t number) const;
  uint32_t granularity() const { return granularity_; }
  // A mode set puts both windows at position 0.
  void reset_windows() { window_pos_ = {}; }

 private:
  Machine& m_;
  std::vector<VesaMode> modes_;
  uint32_t granularity_;
  uint32_t window_positions_;  // positions whose start lies in video memory
  bool present_;              // a VBE BIOS is there
  std::array<uint16_t, 2> window_pos_{};
  FarPtr mode_list_;
};

}  // namespace dospc
