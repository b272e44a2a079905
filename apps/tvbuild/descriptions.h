// The descriptions of the library's components that the "i" buttons of the component
// dialogs show: for each description number its viewer window and its lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tvbuild {

struct Description {
  int16_t Number;          // 1-7 the libraries, 41-47 the SVGA sub-components
  int16_t X1, Y1, X2, Y2;  // the viewer window on the screen
  std::span<const std::string_view> Lines;
};

// In number order: 1 Standard, 2 EMS, 3 Sound, 4 SVGA, 5 Keyboard, 6 XMS, 7 Timer,
// 41 3D, 42 Mouse, 43 Scrolling, 44 Import, 45 Export, 46 Color blending, 47 Font loading.
extern const std::array<Description, 14> DescriptionTable;

// The description with that number, or nullptr.
const Description* FindDescription(int Number);

}  // namespace tvbuild
