// Standard module: Melt, ClearScreen, Timer2 and Font.
//
//   Melt        A000:0000 (mode 13h), INKEY$ for Esc
//   ClearScreen lines on the BIOS graphics screen (mode 12h)
//   Timer2      0040:006C tick count, port 40h (timer 0 counter, high byte)
//   Font        ROM 8x8 font at F000:FA6E, styled lines
#include "tarvik/std/effects.h"

#include <array>
#include <cstring>
#include <string>

#include "dospc/machine.h"
#include "runtime/keys.h"
#include "screen_draw.h"

namespace stdmod {

EffectsModuleState EffectsState;

float Rnd() {
  // 24-bit linear congruential generator; the result is seed / 2^24.
  uint32_t& s = EffectsState.RndSeed;
  s = (s * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return float(s) / float(1 << 24);
}

void Melt() {
  constexpr int kSteps = 3000, kBlock = 49;
  uint8_t* screen = dospc::pc().vga.window();
  std::array<uint8_t, kBlock * kBlock> block;
  for (int step = 0; step < kSteps; ++step) {
    // The block lies in columns 0-318 and rows 0-197, moved to rows 1-198.
    const int x = int(Rnd() * 271);
    const int y = int(Rnd() * 150);
    for (int r = 0; r < kBlock; ++r) std::memcpy(&block[r * kBlock], screen + (y + r) * 320 + x, kBlock);
    for (int r = 0; r < kBlock; ++r) std::memcpy(screen + (y + 1 + r) * 320 + x, &block[r * kBlock], kBlock);
    dospc::pc().note_activity();
    if (runtime::inkey() == "\x1b") return;
  }
}

void ClearScreen(int Style) {
  if (Style == 1) {
    for (int i = 0; i <= 319; ++i) {
      screen::VLine(i, 0, 480, 15);
      screen::VLine(i - 1, 0, 480, 0);
      screen::VLine(640 - i, 0, 480, 15);
      screen::VLine(641 - i, 0, 480, 0);
      dospc::pc().note_activity();
    }
  } else if (Style == 2) {
    for (int j = 0; j <= 320; ++j) {
      screen::Box(320 - j, 175 - j, 320 + j, 175 + j, 0);
      dospc::pc().note_activity();
    }
  }
}

int32_t Timer2() {
  auto& m = dospc::pc();
  const uint32_t t = m.memory.read32(dospc::bda::kTicks) & 0xFFFFFF;
  const uint32_t p = 255u - m.in(0x40);
  return int32_t(t * 256 + p);
}

void Font(int X, int Y, std::string_view text, int Col) {
  auto& m = dospc::pc();
  const std::string s = std::string(text) + " ";
  const uint32_t table = dospc::kRomFont8x8.linear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int x = X + 8 * int(i);
    for (int r = 0; r < 8; ++r) {
      // Two glyph rows side by side as one 16-bit line style, the first one's bits left.
      const uint16_t style = uint16_t(m.memory.read8(table + uint8_t(s[i]) * 8u + r) << 8 |
                                      m.memory.read8(table + uint8_t(s[i + 1]) * 8u + r));
      screen::HLine(x, x + 15, Y + r, uint8_t(Col), style);
    }
  }
  m.note_activity();
}

}  // namespace stdmod
