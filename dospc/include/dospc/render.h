// What the screen shows, as pixels: for screenshots and window front ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dospc {

class Machine;

// 8-bit picture: palette indexes and the palette (0xRRGGBB, 6-bit DAC values scaled to
// 8 bits with 63 -> 255).
struct IndexedFrame {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint32_t, 256> palette{};
  int colors = 256;
};

// 32-bit picture, 0xFFRRGGBB per pixel.
struct RgbFrame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Text modes are drawn with the 8x16 character set in 9x16 cells; a blinking cursor is
// drawn when `cursor` is true.
struct RenderOptions {
  bool cursor = false;
};

// The picture as palette indexes: 8-bit modes (through the DAC) and text modes (the 16
// text colours). False for direct-colour modes.
bool render_indexed(const Machine& m, IndexedFrame& out, RenderOptions opt = {});
// Any mode as 32-bit pixels.
void render_rgb(const Machine& m, RgbFrame& out, RenderOptions opt = {});
// The bytes that make up what a graphics mode shows, row after row, with the mode they
// were taken in: a front end compares them to skip converting a frame that did not change.
struct ShownBytes {
  int width = 0, height = 0, bits = 0;
  uint32_t pitch = 0, start = 0;
  std::vector<uint8_t> bytes;
};
// Takes what the screen shows into `shown`; false when that is what it held already.
bool take_shown_bytes(const Machine& m, ShownBytes& shown);
// 6-bit DAC value to 8 bits (63 -> 255).
constexpr uint8_t dac_to_8bit(uint8_t v) { return uint8_t((v & 63) * 255 / 63); }

// PNG files (paletted or RGB); false with `error` set on failure.
bool write_png(const std::string& path, const IndexedFrame& f, std::string& error);
bool write_png(const std::string& path, const RgbFrame& f, std::string& error);
// Saves what the screen shows: paletted where the mode allows, else RGB.
bool save_screenshot(const Machine& m, const std::string& path, std::string& error);

}  // namespace dospc
