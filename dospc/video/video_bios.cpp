// INT 10h, the video BIOS:
//   AH=00h set mode (01h 40x25 text, 03h 80x25 text, 12h 640x480x16, 13h 320x200x256)
//   AH=02h/03h cursor position, AH=06h scroll up, AH=09h write character and attribute,
//   AH=0Eh teletype output (text cells, or ROM glyphs drawn in graphics modes), AX=1130h
//   font information.
// Video ROM layout (segment C000h): 0000h signature, 0040h OEM string, 0100h VESA mode
// list, 1000h 8x14 font, 2000h 8x16 font. The 8x8 font is in the system ROM (F000:FA6E).
#include "dospc/machine.h"
#include "dospc/render.h"
#include "video/rom_data.h"

#include <algorithm>
#include <cstring>

namespace dospc {
namespace {

constexpr uint16_t kFont8x14Offset = 0x1000;
constexpr uint16_t kFont8x16Offset = 0x2000;
constexpr uint8_t kBlankAttr = 0x07;

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The character grid of a graphics mode: 8-pixel-wide cells, 8 lines high in 200-line
// modes and 16 lines in the others.
struct GraphicsGrid {
  int cols, rows, char_height;
};

GraphicsGrid graphics_grid(const DisplayMode& d) {
  const int char_height = d.height == 200 ? 8 : 16;
  return {d.width / 8, std::max(1, d.height / char_height), char_height};
}

// The bytes of one pixel of palette index `colour` in a packed-pixel mode: the index
// itself at 8 bits; the DAC entry's colour in the channel layout of a direct-colour mode.
uint32_t pixel_value(const Vga& vga, const DisplayMode& d, uint8_t colour) {
  if (d.bits == 8) return colour;
  const auto& rgb = vga.dac()[colour];
  if (d.bits == 15) return uint32_t(rgb[0] >> 1) << 10 | uint32_t(rgb[1] >> 1) << 5 | uint32_t(rgb[2] >> 1);
  if (d.bits == 16) return uint32_t(rgb[0] >> 1) << 11 | uint32_t(rgb[1]) << 5 | uint32_t(rgb[2] >> 1);
  return uint32_t(dac_to_8bit(rgb[0])) << 16 | uint32_t(dac_to_8bit(rgb[1])) << 8 | dac_to_8bit(rgb[2]);
}

}  // namespace

VideoBios::VideoBios(Machine& m) : m_(m) {
  Memory& mem = m_.memory;
  uint32_t rom = uint32_t(kVideoRomSegment) << 4;
  mem.write8(rom, 0x55);
  mem.write8(rom + 1, 0xAA);
  const char oem[] = "dospc virtual VGA";
  mem.copy_in(rom + 0x40, oem, sizeof oem);
  mem.copy_in(rom + kFont8x14Offset, rom::kFont8x14, sizeof rom::kFont8x14);
  mem.copy_in(rom + kFont8x16Offset, rom::kFont8x16, sizeof rom::kFont8x16);
  // Keyboard buffer bounds in the BIOS data area.
  mem.write16(bda::kKbdBufStartPtr, bda::kKbdBufferStart);
  mem.write16(bda::kKbdBufEndPtr, bda::kKbdBufferEnd);
  mem.write16(bda::kKbdHead, bda::kKbdBufferStart);
  mem.write16(bda::kKbdTail, bda::kKbdBufferStart);
}

void VideoBios::SetMode(uint8_t mode) {
  m_.spend(Machine::kBiosCallUs);
  m_.note_activity();
  bool keep = mode & 0x80;
  mode &= 0x7F;
  DisplayMode d;
  d.bios_mode = mode;
  switch (mode) {
    case 0x00: case 0x01:
      d = {DisplayMode::Kind::Text, mode, 40, 25, 4, 80, 0};
      break;
    case 0x12:
      d = {DisplayMode::Kind::Planar, mode, 640, 480, 4, 80, 0};
      break;
    case 0x13:
      d = {DisplayMode::Kind::Packed, mode, 320, 200, 8, 320, 0};
      break;
    default:  // 02h, 03h and anything this card does not have: 80x25 colour text
      d = {DisplayMode::Kind::Text, 0x03, 80, 25, 4, 160, 0};
      break;
  }
  Vga& vga = m_.vga;
  vga.display() = d;
  vga.set_window_offset(0);
  m_.vbe.reset_windows();
  vga.load_default_palette();
  if (!keep) {
    if (d.kind == DisplayMode::Kind::Text) {
      uint8_t* t = vga.text_memory();
      for (int i = 0; i < 80 * 25; ++i) {
        t[2 * i] = ' ';
        t[2 * i + 1] = kBlankAttr;
      }
    } else {
      std::memset(vga.memory(), 0, vga.memory_size());
    }
  }
  m_.memory.write8(bda::kVideoMode, uint8_t(d.bios_mode));
  ResetTextState();
  vga.note_mode_set();
}

void VideoBios::ResetTextState() {
  const DisplayMode& d = m_.vga.display();
  Memory& mem = m_.memory;
  if (d.kind == DisplayMode::Kind::Text) {
    mem.write16(bda::kTextColumns, d.width);
    mem.write8(bda::kTextRowsMinus1, 24);
    mem.write16(bda::kCharHeight, 16);
  } else {
    const GraphicsGrid grid = graphics_grid(d);
    mem.write16(bda::kTextColumns, uint16_t(grid.cols));
    mem.write8(bda::kTextRowsMinus1, uint8_t(std::min(grid.rows, 256) - 1));
    mem.write16(bda::kCharHeight, uint16_t(grid.char_height));
  }
  mem.write16(bda::kCursorPos, 0);
  graphics_text_.clear();
}

uint8_t VideoBios::current_mode() const { return m_.memory.read8(bda::kVideoMode); }

void VideoBios::SetCursor(uint8_t row, uint8_t col) {
  m_.spend(Machine::kBiosCallUs);
  m_.memory.write8(bda::kCursorPos, col);
  m_.memory.write8(bda::kCursorPos + 1, row);
}

void VideoBios::GetCursor(uint8_t& row, uint8_t& col) const {
  col = m_.memory.read8(bda::kCursorPos);
  row = m_.memory.read8(bda::kCursorPos + 1);
}

void VideoBios::ScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                         uint8_t right) {
  m_.spend(Machine::kBiosCallUs);
  int cols = m_.memory.read16(bda::kTextColumns);
  if (cols <= 0 || cols > 80) cols = 80;
  if (right >= cols) right = uint8_t(cols - 1);
  if (bottom > 24) bottom = 24;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  uint8_t* t = m_.vga.text_memory();
  for (int row = top; row <= bottom; ++row) {
    int from = row + lines;
    for (int col = left; col <= right; ++col) {
      uint8_t* cell = t + 2 * (row * cols + col);
      if (from <= bottom) {
        const uint8_t* src = t + 2 * (from * cols + col);
        cell[0] = src[0];
        cell[1] = src[1];
      } else {
        cell[0] = ' ';
        cell[1] = attr;
      }
    }
  }
}

void VideoBios::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
  m_.spend(Machine::kBiosCallUs);
  int cols = m_.memory.read16(bda::kTextColumns);
  if (cols <= 0 || cols > 80) cols = 80;
  uint8_t row, col;
  GetCursor(row, col);
  int pos = row * cols + col;
  uint8_t* t = m_.vga.text_memory();
  for (int i = 0; i < count && pos + i < cols * 25; ++i) {
    t[2 * (pos + i)] = ch;
    t[2 * (pos + i) + 1] = attr;
  }
}

void VideoBios::Teletype(uint8_t ch, uint8_t colour) {
  m_.spend(Machine::kBiosCallUs);
  if (m_.vga.display().kind != DisplayMode::Kind::Text) return GraphicsTeletype(ch, colour);
  int cols = m_.memory.read16(bda::kTextColumns);
  if (cols <= 0 || cols > 80) cols = 80;
  uint8_t row, col;
  GetCursor(row, col);
  uint8_t* t = m_.vga.text_memory();
  switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b': if (col > 0) --col; break;
    case 0x07: break;
    default:
      t[2 * (row * cols + col)] = ch;
      if (++col >= cols) {
        col = 0;
        ++row;
      }
      break;
  }
  if (row > 24) {
    // Scroll with the attribute of the cell at the cursor, as the BIOS does.
    uint8_t attr = t[2 * (24 * cols + col) + 1];
    ScrollUp(1, attr ? attr : kBlankAttr, 0, 0, 24, uint8_t(cols - 1));
    row = 24;
  }
  m_.memory.write8(bda::kCursorPos, col);
  m_.memory.write8(bda::kCursorPos + 1, row);
}

void VideoBios::GraphicsTeletype(uint8_t ch, uint8_t colour) {
  if (ch != '\r' && ch != 0x07) {
    if (graphics_text_.size() >= kGraphicsTextLimit) graphics_text_.erase(0, kGraphicsTextLimit / 2);
    graphics_text_ += char(ch);
  }
  Vga& vga = m_.vga;
  const DisplayMode& d = vga.display();
  const GraphicsGrid grid = graphics_grid(d);
  uint8_t row, col;
  GetCursor(row, col);
  int r = std::min<int>(row, grid.rows - 1), c = std::min<int>(col, grid.cols - 1);
  // FIXME: planar modes (12h, the 4-bit VESA modes) have no plane logic in this card;
  // the cursor moves there, but nothing is drawn.
  const bool packed = d.kind == DisplayMode::Kind::Packed;
  const int bytes_per_pixel = (d.bits + 7) / 8;
  const uint32_t row_bytes = uint32_t(d.width) * uint32_t(bytes_per_pixel);
  // Pixel row y of the shown page, or nullptr where it lies beyond video memory.
  auto shown_row = [&](int y) -> uint8_t* {
    const uint64_t at = uint64_t(d.start) + uint64_t(y) * d.pitch;
    return at + row_bytes <= vga.memory_size() ? vga.memory() + at : nullptr;
  };
  switch (ch) {
    case '\r': c = 0; break;
    case '\n': ++r; break;
    case '\b': if (c > 0) --c; break;
    case 0x07: break;
    default: {
      if (packed) {
        const uint8_t* glyph = grid.char_height == 8 ? rom::kFont8x8 + ch * 8 : rom::kFont8x16 + ch * 16;
        const uint32_t ink = pixel_value(vga, d, colour);
        for (int y = 0; y < grid.char_height; ++y) {
          uint8_t* p = shown_row(r * grid.char_height + y);
          if (!p) break;
          p += size_t(c) * 8 * bytes_per_pixel;
          for (int x = 0; x < 8; ++x) {
            const uint32_t v = (glyph[y] & (0x80 >> x)) ? ink : 0;
            for (int b = 0; b < bytes_per_pixel; ++b) *p++ = uint8_t(v >> (8 * b));
          }
        }
      }
      if (++c >= grid.cols) {
        c = 0;
        ++r;
      }
      break;
    }
  }
  if (r >= grid.rows) {
    // Scroll the shown page up one character row; the new bottom row is colour 0.
    if (packed) {
      const int lines = grid.rows * grid.char_height;
      for (int y = 0; y < lines; ++y) {
        uint8_t* dst = shown_row(y);
        uint8_t* src = y + grid.char_height < lines ? shown_row(y + grid.char_height) : nullptr;
        if (!dst) break;
        if (src) std::memmove(dst, src, row_bytes);
        else std::memset(dst, 0, row_bytes);
      }
    }
    r = grid.rows - 1;
  }
  m_.memory.write8(bda::kCursorPos, uint8_t(c));
  m_.memory.write8(bda::kCursorPos + 1, uint8_t(r));
}

FarPtr VideoBios::GetFont(uint8_t bh, uint16_t& bytes_per_char) const {
  m_.spend(Machine::kBiosCallUs);
  switch (bh) {
    case 0x02: case 0x05:
      bytes_per_char = 14;
      return FarPtr{kVideoRomSegment, kFont8x14Offset};
    case 0x06: case 0x07:
      bytes_per_char = 16;
      return FarPtr{kVideoRomSegment, kFont8x16Offset};
    case 0x04:
      bytes_per_char = 8;
      return FarPtr{kRomFont8x8.segment, uint16_t(kRomFont8x8.offset + 128 * 8)};
    default:  // 03h and the vectors' fonts: the ROM 8x8 table
      bytes_per_char = 8;
      return kRomFont8x8;
  }
}

std::string VideoBios::text_screen_utf8() const {
  const DisplayMode& d = m_.vga.display();
  int cols = d.kind == DisplayMode::Kind::Text ? d.width : 80;
  const uint8_t* t = m_.vga.text_memory();
  std::vector<std::string> lines;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    int last = -1;
    for (int col = 0; col < cols; ++col) {
      if (t[2 * (row * cols + col)] != ' ' && t[2 * (row * cols + col)] != 0) last = col;
    }
    for (int col = 0; col <= last; ++col) {
      uint8_t c = t[2 * (row * cols + col)];
      append_utf8(line, c == 0 ? U' ' : rom::kCp437ToUnicode[c]);
    }
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

std::string VideoBios::graphics_text_utf8() const {
  std::string out;
  size_t line_start = 0;
  for (char ch : graphics_text_) {
    const uint8_t c = uint8_t(ch);
    if (c == '\n') {
      while (out.size() > line_start && out.back() == ' ') out.pop_back();
      out += '\n';
      line_start = out.size();
    } else if (c == '\b') {
      if (out.size() > line_start) out.pop_back();
    } else {
      append_utf8(out, c == 0 ? U' ' : rom::kCp437ToUnicode[c]);
    }
  }
  if (out.size() > line_start) out += '\n';
  return out;
}

}  // namespace dospc
