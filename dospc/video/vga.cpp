// The VGA card: video memory and its A000h window, the DAC, the input status register.
//
//   3C6h  pixel mask (read/write)
//   3C7h  write: DAC read index (reads then come from that entry); read: DAC state
//   3C8h  write: DAC write index; read: the write index
//   3C9h  DAC data: red, green, blue in turn (6 bits each); the index advances after blue
//   3DAh  input status 1: bit 3 vertical retrace, bit 0 display disabled
#include "dospc/machine.h"
#include "video/rom_data.h"

#include <algorithm>

namespace dospc {

Vga::Vga(Machine& m)
    : m_(m),
      memory_size_(m.settings().video_memory_kb * 1024),
      memory_(size_t(memory_size_) + kWindowSize, 0) {
  set_window_offset(0);
  load_default_palette();
}

void Vga::set_dac_entry(int index, uint8_t r, uint8_t g, uint8_t b) {
  dac_[uint8_t(index)] = {uint8_t(r & 63), uint8_t(g & 63), uint8_t(b & 63)};
}

const Vga::Palette& Vga::default_palette() {
  static const Palette palette = [] {
    Palette p{};
    for (int i = 0; i < 256; ++i) p[i] = {rom::kDefaultPalette[i][0], rom::kDefaultPalette[i][1], rom::kDefaultPalette[i][2]};
    return p;
  }();
  return palette;
}

void Vga::load_default_palette() {
  dac_ = default_palette();
  pixel_mask_ = 0xFF;
}

uint8_t Vga::in(uint16_t port) {
  switch (port) {
    case 0x3C6: return pixel_mask_;
    case 0x3C7: return read_step_ == 0 && write_step_ == 0 ? 0x00 : 0x03;
    case 0x3C8: return write_index_;
    case 0x3C9: {
      uint8_t v = dac_[read_index_][read_step_];
      if (++read_step_ == 3) {
        read_step_ = 0;
        ++read_index_;
      }
      return v;
    }
    case 0x3DA: return in_retrace() ? 0x09 : 0x00;
    default: return 0xFF;
  }
}

void Vga::out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C6: pixel_mask_ = value; break;
    case 0x3C7: read_index_ = value; read_step_ = 0; break;
    case 0x3C8: write_index_ = value; write_step_ = 0; break;
    case 0x3C9:
      write_latch_[write_step_] = value & 63;
      if (++write_step_ == 3) {
        write_step_ = 0;
        dac_[write_index_] = write_latch_;
        ++write_index_;
      }
      break;
    default: break;
  }
}

bool Vga::in_retrace() const { return m_.now() % kFrameUs < kRetraceUs; }

micros Vga::next_retrace_edge() const {
  micros phase = m_.now() % kFrameUs;
  return m_.now() + (phase < kRetraceUs ? kRetraceUs - phase : kFrameUs - phase);
}

uint8_t* Vga::text_memory() { return m_.memory.ptr(kTextSegment, 0); }
const uint8_t* Vga::text_memory() const {
  return static_cast<const Memory&>(m_.memory).ptr(uint32_t(kTextSegment) << 4);
}

}  // namespace dospc
