// INT 10h, the video BIOS:
//   AH=00h set mode (01h 40x25 text, 03h 80x25 text, 12h 640x480x16, 13h 320x200x256)
//   AH=02h/03h cursor position, AH=06h scroll up, AH=09h write character and attribute,
//   AH=0Eh teletype output, AX=1130h font information.
// Video ROM layout (segment C000h): 0000h signature, 0040h OEM string, 0100h VESA mode
// list, 1000h 8x14 font, 2000h 8x16 font. The 8x8 font is in the system ROM (F000:FA6E).
#include "dospc/machine.h"
#include "video/rom_data.h"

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
  Memory& mem = m_.memory;
  mem.write8(bda::kVideoMode, uint8_t(d.bios_mode));
  mem.write16(bda::kTextColumns, d.kind == DisplayMode::Kind::Text ? d.width : 80);
  mem.write8(bda::kTextRowsMinus1, 24);
  mem.write16(bda::kCursorPos, 0);
  vga.note_mode_set();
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

void VideoBios::Teletype(uint8_t ch) {
  m_.spend(Machine::kBiosCallUs);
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

}  // namespace dospc
