// What the viewer needs to know of an image file before it is shown: its format and the
// size of the area it covers.
#pragma once

#include <cstdint>
#include <string>

namespace tvview {

enum class ImageKind { Gif, Pcx, Bmp, Unknown };

struct ImageInfo {
  ImageKind kind = ImageKind::Unknown;
  int64_t width = 0, height = 0;  // the area the image covers from (0, 0)
};

// Reads the header of the DOS file `name` (of the running machine). The format comes
// from the first bytes ("GIF8", "BM", a PCX maker byte of 10), else from the extension;
// a file that cannot be opened ends the program with its run-time error.
ImageInfo ReadImageInfo(const std::string& name);

}  // namespace tvview
