// tvview: shows a GIF, PCX or BMP file with the library's loaders and waits for a key.
//
//   tvview [--mode13] [--snapshot OUT.BMP] FILE
//
// FILE is a DOS file name (drive C: is the current directory). Without --mode13 the
// image goes onto the smallest 8-bit SVGA screen of 640x480, 800x600 and 1024x768 that
// holds it (the largest for bigger images), through the G1 loaders, drawn from (0, 0);
// with --mode13 the standard module's loaders show it on the 320x200 screen. --snapshot
// writes what is shown, as an 8-bit BMP file, before the key is awaited.
#include <string>
#include <string_view>
#include <vector>

#include "dospc/machine.h"
#include "image_info.h"
#include "tarvik/std/image13.h"
#include "tarvik/svga_g1.h"

namespace tvview {
namespace {

// What --help prints.
constexpr const char* kHelp =
    "Usage: tvview [--mode13] [--snapshot OUT.BMP] FILE\n"
    "\n"
    "tvview shows a GIF87a, PCX or BMP file through the library's loaders and waits for a\n"
    "key. FILE is a DOS name on drive C: (the current folder). The image goes onto the\n"
    "smallest 8-bit SVGA screen of 640x480, 800x600 and 1024x768 that holds it; --mode13\n"
    "shows it on the 320x200 screen instead; --snapshot writes what is shown as an 8-bit\n"
    "BMP file before the key is awaited.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

// The first line of the help.
std::string Usage() { return std::string(kHelp).substr(0, std::string_view(kHelp).find('\n')); }

struct Options {
  bool mode13 = false;
  std::string snapshot;  // empty: none
  std::string file;
};

Options ParseArgs(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mode13") {
      o.mode13 = true;
    } else if (a == "--snapshot" && i + 1 < args.size() && !args[i + 1].empty()) {
      o.snapshot = args[++i];
    } else if (a.empty() || a[0] == '-' || !o.file.empty()) {
      dospc::pc().fatal(Usage());
    } else {
      o.file = a;
    }
  }
  if (o.file.empty()) dospc::pc().fatal(Usage());
  return o;
}

// The smallest screen that holds the image; the largest one for bigger images.
void SetScreenFor(const ImageInfo& info) {
  if (info.width <= 640 && info.height <= 480) g1::Set640x480();
  else if (info.width <= 800 && info.height <= 600) g1::Set800x600();
  else g1::Set1024x768();
}

void ShowSvga(const Options& o, const ImageInfo& info) {
  SetScreenFor(info);
  switch (info.kind) {
    case ImageKind::Gif: g1::Tarvik::LoadGIF(o.file, g1::Screen.ScreenWidth(), g1::Screen.ScreenHeight()); break;
    case ImageKind::Pcx: g1::Tarvik::LoadPCX(o.file, 0, 0); break;
    case ImageKind::Bmp: g1::Tarvik::LoadBMP(o.file, 0, 0); break;
    case ImageKind::Unknown: break;
  }
}

void ShowMode13(const Options& o, const ImageInfo& info) {
  // The library's 320x200 screen: mode 13h, and a drawing page that snapshot can save.
  g1::Set320x200();
  switch (info.kind) {
    case ImageKind::Gif: stdmod::LoadGIF(o.file); break;
    case ImageKind::Pcx: stdmod::LoadPCX(o.file); break;
    case ImageKind::Bmp: stdmod::LoadBMP(o.file); break;
    case ImageKind::Unknown: break;
  }
}

void Viewer(dospc::Machine& m, const std::vector<std::string>& args) {
  const Options o = ParseArgs(args);
  const ImageInfo info = ReadImageInfo(o.file);
  if (info.kind == ImageKind::Unknown) m.fatal("tvview: " + o.file + " is not a GIF, PCX or BMP file");
  if (o.mode13) ShowMode13(o, info);
  else ShowSvga(o, info);
  if (!o.snapshot.empty()) g1::Tarvik::snapshot(o.snapshot);
  m.keyboard.ReadKey();
  g1::ResetScreen();
}

}  // namespace
}  // namespace tvview

int main(int argc, char** argv) {
  return dospc::run_program({"tvview", SUITE_DATA_DIR, tvview::kHelp, {"--mode13", "--snapshot"}},
                            argc, argv, tvview::Viewer);
}
