// Loaded font images and text on arbitrary bytes: the first 4,100 bytes are the font image
// as Tarvik.LoadFONT keeps it in the XMS block (any width and height), the rest is the
// text and its position, and all of it an image array for PUT. Glyph bytes are read
// only from the image, array bytes only from the array.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "dospc/machine.h"
#include "tarvik/svga_g2a.h"

namespace {

dospc::Machine& Pc() {
  static dospc::Machine* m = [] {
    auto* machine = new dospc::Machine(dospc::Settings{});
    dospc::set_current_machine(machine);
    g2a::Set640x480();
    // The state Tarvik.LoadFONT leaves: the block allocated, the image in use.
    g2a::Offscreen.XMSHandle = g2a::AllocateXMS(65536);
    g2a::Offscreen.XMSAllocated = true;
    g2a::Offscreen.FontLoaded = true;
    return machine;
  }();
  return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& m = Pc();
  std::vector<uint8_t> image(4100, 0);
  std::memcpy(image.data(), data, std::min<size_t>(size, image.size()));
  m.memory.copy_in(0x30000, image.data(), image.size());
  g2a::MoveToXMS(g2a::Offscreen.XMSHandle, 0x3000, 0, 4100, 0);
  const uint8_t* rest = size > 4100 ? data + 4100 : data;
  const size_t left = size > 4100 ? size - 4100 : size;
  int16_t x = 0, y = 0;
  if (left >= 4) {
    std::memcpy(&x, rest, 2);
    std::memcpy(&y, rest + 2, 2);
  }
  const std::string_view text(reinterpret_cast<const char*>(rest) + std::min<size_t>(left, 4),
                              left > 4 ? std::min<size_t>(left - 4, 200) : 0);
  g2a::Tarvik::PRINT(x, y, text, 15, int16_t(left & 1 ? -1 : 3));
  // The same bytes as an image array.
  g2a::Tarvik::PUT(x, y, {rest, left});
  return 0;
}
