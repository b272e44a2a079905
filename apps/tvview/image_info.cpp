// Image headers through the decoders' own reader:
//   GIF: logical screen width and height (bytes 6-9) and the first image's frame
//   PCX: window Xmin, Ymin, Xmax, Ymax (bytes 4-11) and bytes per line (byte 66)
//   BMP: width and height of BITMAPINFOHEADER (bytes 18-25)
#include "image_info.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "dospc/machine.h"
#include "runtime/errors.h"
#include "tarvik/imageio/bmp.h"
#include "tarvik/imageio/gif.h"
#include "tarvik/imageio/source.h"

namespace tvview {
namespace {

// Records the image frame; no pixel is stored with limits of 0.
struct FrameOnly final : imageio::GifTarget {
  int64_t right = 0, bottom = 0;
  void Start(const imageio::GifScreen& s) override {
    right = int64_t(s.left) + s.width;
    bottom = int64_t(s.top) + s.height;
  }
  void PlotRow(int, int, std::span<const uint8_t>) override {}
};

ImageKind KindFromName(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return ImageKind::Unknown;
  std::string ext = name.substr(dot);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (ext == ".GIF") return ImageKind::Gif;
  if (ext == ".PCX") return ImageKind::Pcx;
  if (ext == ".BMP") return ImageKind::Bmp;
  return ImageKind::Unknown;
}

}  // namespace

ImageInfo ReadImageInfo(const std::string& name) {
  auto& dos = dospc::pc().dos;
  uint16_t handle = 0;
  if (uint16_t e = dos.Open(name, dospc::OpenAccess::Read, handle)) runtime::fail(runtime::error_from_dos(e), name);
  imageio::DosSource src(handle);
  uint8_t head[128] = {};
  src.Seek(0);
  const size_t got = src.Read(head);

  ImageInfo info;
  if (got >= 4 && std::equal(head, head + 4, "GIF8")) info.kind = ImageKind::Gif;
  else if (got >= 2 && head[0] == 'B' && head[1] == 'M') info.kind = ImageKind::Bmp;
  else if (got >= 1 && head[0] == 10) info.kind = ImageKind::Pcx;
  else info.kind = KindFromName(name);

  switch (info.kind) {
    case ImageKind::Gif: {
      info.width = imageio::Le16(head + 6);
      info.height = imageio::Le16(head + 8);
      FrameOnly frame;
      src.Seek(0);
      imageio::DecodeGif(src, frame, {0, 0});
      info.width = std::max(info.width, frame.right);
      info.height = std::max(info.height, frame.bottom);
      break;
    }
    case ImageKind::Pcx: {
      const int xmin = int16_t(imageio::Le16(head + 4)), ymin = int16_t(imageio::Le16(head + 6));
      const int xmax = int16_t(imageio::Le16(head + 8)), ymax = int16_t(imageio::Le16(head + 10));
      // Rows are bytes-per-line pixels wide; the window gives the number of rows.
      info.width = std::max<int64_t>(std::abs(xmax - xmin) + 1, imageio::Le16(head + 66));
      info.height = std::abs(ymax - ymin) + 1;
      break;
    }
    case ImageKind::Bmp: {
      const imageio::BmpHeader h = imageio::ReadBmpHeader(src);
      info.width = h.width;
      info.height = std::abs(int64_t(h.height));
      break;
    }
    case ImageKind::Unknown:
      break;
  }
  dos.Close(handle);
  return info;
}

}  // namespace tvview
