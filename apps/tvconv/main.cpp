// tvconv: .pm2 sprites and .CUR pointers to and from PNG, on the host (no virtual PC).
//
//   tvconv IN OUT [--palette FILE.pal] [--scale N]
//
// The extensions of IN and OUT give the direction: .pm2 or .cur to .png, .png to .pm2 or
// .cur. Bad input: one line on stderr naming the file, status 1. A bad command line: the
// reason and the usage line, status 2. The output replaces OUT only when it is complete.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert.h"
#include "dospc/machine.h"
#include "dospc/video.h"
#include "formats/cursor_file.h"
#include "formats/pm2_file.h"
#include "formats/text_items.h"
#include "host_file.h"

namespace tvconv {
namespace {

constexpr const char* kHelp =
    "Usage: tvconv IN OUT [--palette FILE.pal] [--scale N]\n"
    "\n"
    "tvconv turns a .pm2 sprite or a .cur pointer into an indexed PNG, or a PNG into a\n"
    "sprite or a pointer; the extensions of IN and OUT give the direction. Colour 0 is\n"
    "transparent in the PNG. An indexed PNG's indexes are taken as they are; the pixels\n"
    "of any other PNG take the nearest colour of the palette, a transparent pixel colour\n"
    "0. Sprites have 1 to 100 pixels each way, pointers 16 x 16.\n"
    "\n"
    "  --palette FILE.pal  the palette, a file as LoadPal reads it (default: the VGA\n"
    "                      palette for sprites, Default.pal of the data folder for\n"
    "                      pointers)\n"
    "  --scale N           each pixel of the PNG is N x N (1 to 16, default 1); a PNG\n"
    "                      read is N times the size of the sprite or pointer\n"
    "\n"
    "tvconv runs on this computer, not on the virtual PC: IN and OUT are host paths.";

constexpr int kMaxScale = 16;
constexpr size_t kMaxTextBytes = size_t(16) << 20;  // far beyond any sprite or palette

enum class Kind { Pm2, Cur, Png, Unknown };

struct Options {
  std::string in, out, palette;
  int scale = 1;
};

// A command line tvconv cannot run.
struct Usage {
  std::string reason;
};

Kind KindOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return Kind::Unknown;
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".pm2") return Kind::Pm2;
  if (ext == ".cur") return Kind::Cur;
  if (ext == ".png") return Kind::Png;
  return Kind::Unknown;
}

Options ParseArgs(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--palette" || a == "--scale") {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw Usage{a + " needs a value"};
      const std::string& value = args[++i];
      if (a == "--palette") {
        o.palette = value;
      } else {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > kMaxScale) throw Usage{"--scale takes a whole number from 1 to 16, not " + value};
        o.scale = int(n);
      }
    } else if (a.rfind("--", 0) == 0) {
      throw Usage{"unknown option " + a};
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2) throw Usage{names.size() < 2 ? "IN and OUT are needed" : "too many files: " + names[2]};
  o.in = names[0];
  o.out = names[1];
  return o;
}

formats::Palette PaletteFile(const std::string& name) {
  try {
    return formats::ReadPaletteFile(ReadWholeFile(name, kMaxTextBytes));
  } catch (const formats::FormatError& e) {
    throw BadFile(name, std::string(e.what()) + " (a palette file has 256 lines)");
  }
}

formats::Palette SpritePalette(const Options& o) {
  return o.palette.empty() ? dospc::Vga::default_palette() : PaletteFile(o.palette);
}

// Pointers are drawn with the editor's "Default.pal", from the data folder the programs
// use (DOSPC_DATA_DIR when it is set).
formats::Palette PointerPalette(const Options& o) {
  if (!o.palette.empty()) return PaletteFile(o.palette);
  const char* set = std::getenv("DOSPC_DATA_DIR");
  const std::string dir = set && *set ? set : dospc::find_data_dir(SUITE_DATA_DIR);
  return PaletteFile(dir + "/Default.pal");
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Refuses a PNG that is no sprite of 1 to 100 pixels each way at the scale.
void CheckSpriteSize(const Options& o, int width, int height) {
  const std::string size = SizeText(width, height);
  if (width % o.scale != 0 || height % o.scale != 0) {
    throw BadFile(o.in, size + " is not a multiple of the scale " + std::to_string(o.scale));
  }
  if (width / o.scale > formats::pm2::kMaxSide || height / o.scale > formats::pm2::kMaxSide) {
    throw BadFile(o.in, size + (o.scale > 1 ? " at scale " + std::to_string(o.scale) : "") +
                            " is too large for a sprite (1 to 100 pixels each way)");
  }
}

// Refuses a PNG that is not 16 x 16 pixels at the scale.
void CheckPointerSize(const Options& o, int width, int height) {
  const int side = cursorfile::kSide * o.scale;
  if (width != side || height != side) {
    throw BadFile(o.in, SizeText(width, height) + " is not a pointer (16 x 16 pixels" +
                            (o.scale > 1 ? ", " + std::to_string(side) + " x " + std::to_string(side) + " at scale " + std::to_string(o.scale) : "") + ")");
  }
}

// The picture of a .pm2 or .cur file; BadFile naming the file for anything wrong in it.
IndexedImage ReadPicture(const std::string& name, IndexedImage (*parse)(std::string_view)) {
  const std::string text = ReadWholeFile(name, kMaxTextBytes);
  try {
    return parse(text);
  } catch (const formats::FormatError& e) {
    throw BadFile(name, e.what());
  }
}

void Convert(const Options& o) {
  const Kind from = KindOf(o.in), to = KindOf(o.out);
  if (from == Kind::Unknown) throw BadFile(o.in, "unknown extension (.pm2, .cur or .png)");
  if (to == Kind::Unknown) throw BadFile(o.out, "unknown extension (.pm2, .cur or .png)");
  if ((from == Kind::Png) == (to == Kind::Png)) {
    throw BadFile(o.out, "no conversion from " + o.in + "; one of the two must be a .png");
  }
  switch (from) {
    case Kind::Pm2:
      ReplaceFile(o.out, EncodeIndexedPng(ReadPicture(o.in, SpriteImage), o.scale, SpritePalette(o)));
      break;
    case Kind::Cur:
      ReplaceFile(o.out, EncodeIndexedPng(ReadPicture(o.in, PointerImage), o.scale, PointerPalette(o)));
      break;
    default:
      if (to == Kind::Pm2) {
        const PngPixels png = ReadPng(o.in, [&](int w, int h) { CheckSpriteSize(o, w, h); });
        ReplaceFile(o.out, SpriteText(PaletteIndexes(png, o.scale, SpritePalette(o))));
      } else {
        const PngPixels png = ReadPng(o.in, [&](int w, int h) { CheckPointerSize(o, w, h); });
        ReplaceFile(o.out, PointerText(PaletteIndexes(png, o.scale, PointerPalette(o))));
      }
  }
}

int Main(int argc, char** argv) {
  if (int status = dospc::answer_host_options({"tvconv", SUITE_DATA_DIR, kHelp, {"--palette", "--scale"}},
                                              argc, argv);
      status >= 0) {
    return status;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  try {
    o = ParseArgs(args);
  } catch (const Usage& u) {
    const std::string help = kHelp;
    std::fprintf(stderr, "tvconv: %s\n%s\n", u.reason.c_str(), help.substr(0, help.find('\n')).c_str());
    return 2;
  }
  try {
    Convert(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tvconv: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tvconv

int main(int argc, char** argv) { return tvconv::Main(argc, argv); }
