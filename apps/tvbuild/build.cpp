// The library build: the checks before it, the librarian and linker response texts, the
// commands through the command processor, and the viewer of the linker's log.
#include <algorithm>
#include <vector>

#include "dospc/machine.h"
#include "runtime/console.h"
#include "runtime/file.h"
#include "runtime/keys.h"
#include "runtime/shell.h"
#include "tvbuild.h"
#include "widgets.h"

namespace tvbuild {

namespace {

namespace console = runtime::console;

constexpr const char* kResponseFile = "QBresp.tmp";
constexpr const char* kLogFile = "build.log";

// What differs between the two compilers.
struct Version {
  const char* LineEnd;
  const char* VersionDir;
  const char* SharedDir;
  const char* LibraryFile;      // the stand-alone library made by LIB
  const char* QuickLibraryOld;  // the Quick library as deleted before the build
  bool Is45;
  // The compiler's tool and library folders from the settings.
  const std::string& ToolDir() const;
  const std::string& LibraryDir() const;
};

constexpr Version kQB45{"\n", "files\\45\\", "files\\Shared\\", "tarvik45.lib", "tarvik45.qlb", true};
constexpr Version kQB71{"\r\n", "files\\71\\", "files\\shared\\", "tarvik71.lib", "tarvik71.qlb", false};

const std::string& Version::ToolDir() const {
  return Is45 ? BuilderSettings.Compiler45Path : BuilderSettings.Compiler71Path;
}
const std::string& Version::LibraryDir() const {
  return Is45 ? BuilderSettings.Library45Path : BuilderSettings.Library71Path;
}

const Version& VersionOf(Compiler c) { return c == Compiler::QB45 ? kQB45 : kQB71; }

enum class Dir { Version, Shared };
struct ObjectModule {
  Dir dir;
  const char* name;
};
// A row of the object table: it applies when its component is on (always when it names
// none) and, for the parts that serve SVGA screens, when SVGA is on as well.
struct ObjectRow {
  int component;  // -1: always
  bool needsSVGA;
  std::vector<ObjectModule> objects;
};

const std::vector<ObjectRow>& ObjectTable() {
  static const std::vector<ObjectRow> kTable = {
      {kStandard, false, {{Dir::Version, "TARVIK"}}},
      {kSound, false, {{Dir::Version, "SOUND"}, {Dir::Shared, "SBCORE"}}},
      {kSVGA, false, {{Dir::Version, "SVGA"}, {Dir::Shared, "VESACORE"}}},
      {kEMS, false, {{Dir::Version, "QBEMS"}}},
      {kXMS, false, {{Dir::Shared, "XMS"}}},
      {kKeyboard, false, {{Dir::Shared, "KBH"}}},
      {kTimer, false, {{Dir::Shared, "TTIME"}}},
      {kEMS, true, {{Dir::Shared, "SVGAEMS"}}},
      {kXMS, true, {{Dir::Version, "QBXMS"}, {Dir::Shared, "SVGAXMS"}}},
      {k3D, true, {{Dir::Version, "QB3D"}, {Dir::Shared, "SVGA3D"}}},
      {kMouse, true, {{Dir::Shared, "SVGAMOUS"}}},
      {kScrolling, true, {{Dir::Shared, "SVGASCRO"}}},
      {kImport, true, {{Dir::Version, "IMPORT"}}},
      {kExport, true, {{Dir::Version, "EXPORT"}}},
      {kBlending, true, {{Dir::Shared, "BLEND256"}}},
      {kFonts, true, {{Dir::Version, "QBUFONTS"}, {Dir::Shared, "UFONT"}}},
      {-1, false, {{Dir::Version, "VER"}}},
  };
  return kTable;
}

bool On(int component) { return BuilderSettings.ComponentSwitch[size_t(component)] != 0; }

// The objects of a build in table order, each with its directory, then the extra
// entries as typed.
std::vector<std::string> ObjectNames(const Version& v) {
  std::vector<std::string> names;
  for (const auto& row : ObjectTable()) {
    if (row.component >= 0 && !On(row.component)) continue;
    if (row.needsSVGA && !On(kSVGA)) continue;
    for (const auto& o : row.objects) names.push_back(std::string(o.dir == Dir::Version ? v.VersionDir : v.SharedDir) + o.name);
  }
  for (const auto& entry : BuilderSettings.ExtraObject)
    if (!entry.empty()) names.push_back(entry);
  return names;
}

void WriteResponseFile(const std::string& text) {
  runtime::File file(kResponseFile, runtime::Mode::Output);
  file.print(text);
  file.close();
}

// True when the DOS file exists in the current directory (or where its path says) and
// holds at least one byte. Creates nothing.
bool FileHasData(const std::string& name) {
  if (!dospc::Dos::IsValidPath(name)) return false;
  dospc::FindData found;
  if (dospc::pc().dos.FindFirst(name, 0, found) != 0) return false;
  return found.size > 0;
}

void Build(Compiler c) {
  const Version& v = VersionOf(c);
  DeleteIfExists(v.LibraryFile);
  DeleteIfExists(v.QuickLibraryOld);
  DeleteIfExists(kResponseFile);
  WriteResponseFile(LibrarianText(c));
  Tarvik::MouseOff();
  svga::ResetScreen();
  runtime::shell(v.ToolDir() + "lib @" + kResponseFile);
  // On a line of its own, whether or not the librarian ended its last line.
  uint8_t row = 0, column = 0;
  dospc::pc().video_bios.GetCursor(row, column);
  if (column != 0) console::print_line();
  console::print_line("-hit any key-");
  while (runtime::inkey().empty()) {
  }
  runtime::shell(std::string("del ") + kResponseFile);
  WriteResponseFile(LinkerText(c));
  runtime::shell(std::string("del ") + kLogFile);
  runtime::shell(v.ToolDir() + "link @" + kResponseFile + "; > " + kLogFile);
  if (BuilderSettings.CreateLog == 0) runtime::shell(std::string("del ") + kLogFile);
  runtime::shell(std::string("del ") + kResponseFile);
}

}  // namespace

std::string LibrarianText(Compiler c) {
  const Version& v = VersionOf(c);
  const std::string E = v.LineEnd, L = v.LibraryDir();
  std::string text = std::string(v.LibraryFile) + E + "y" + E;
  for (const auto& name : ObjectNames(v)) text += "+" + name + "&" + E;
  if (v.Is45) return text + "+" + L + "QB.LIB" + E + E;
  return text + "+" + L + "QBX.LIB" + E + E + E + E + "+" + L + "BRT71EFR.LIB" + E + E;
}

std::string LinkerText(Compiler c) {
  const Version& v = VersionOf(c);
  const std::string E = v.LineEnd, L = v.LibraryDir();
  std::string text = v.Is45 ? "/QU /NOE /INF /NOD:BCOM45.LIB " : "/QU /NOE /INF /NOD:BRT71EFR.LIB ";
  for (const auto& name : ObjectNames(v)) text += name + "+" + E;
  if (v.Is45) return text + L + "QB.LIB" + E + "TARVIK45.QLB" + E + E + L + "BQLB45.LIB" + E + E + E;
  return text + L + "QBX.LIB+" + E + L + "QBXQLB.LIB" + E + "TARVIK71.QLB" + E + E + L + "BRT71EFR.LIB" + E + E + E;
}

int CheckFile(const std::string& Name) {
  if (FileHasData(Name)) return 0;
  MessageBox(320, 100, Name, "Error: path or file not found");
  return 1;
}

namespace {

int CheckFiles(const std::string& tools, const std::string& libs, const char* const (&libraries)[3]) {
  int missing = 0;
  for (const char* library : libraries) missing |= CheckFile(libs + library);
  missing |= CheckFile(tools + "lib.exe");
  missing |= CheckFile(tools + "link.exe");
  for (const auto& entry : BuilderSettings.ExtraObject)
    if (!entry.empty()) missing |= CheckFile(entry);
  return missing;
}

}  // namespace

int CheckFiles45() {
  static const char* const kLibraries[3] = {"bcom45.lib", "bqlb45.lib", "qb.lib"};
  return CheckFiles(BuilderSettings.Compiler45Path, BuilderSettings.Library45Path, kLibraries);
}

int CheckFiles71() {
  static const char* const kLibraries[3] = {"BRT71EFR.lib", "QBXQLB.lib", "QBX.lib"};
  return CheckFiles(BuilderSettings.Compiler71Path, BuilderSettings.Library71Path, kLibraries);
}

bool PreBuildChecks(Compiler c) {
  if (c == Compiler::QB71) return CheckFiles71() == 0;
  if (BuilderSettings.Library45Path.find('~') != std::string::npos) {
    MessageBox(320, 100, BuilderSettings.Library45Path, "Error: Lib.exe do accept names containing (~)");
    return false;
  }
  return CheckFiles45() == 0;
}

void DeleteIfExists(const std::string& Name) { runtime::shell("IF EXIST " + Name + " del " + Name); }

void Build45() { Build(Compiler::QB45); }
void Build71() { Build(Compiler::QB71); }

namespace {

constexpr size_t kMaxLogBytes = 30000;
constexpr int16_t kLogWidth = 500;
constexpr int16_t kViewX1 = 60, kViewY1 = 50, kViewX2 = 560, kViewY2 = 400;
// The picture's rows are 16-bit coordinates: lines past what they can address are not
// drawn (a 30,000-byte log of very short lines).
constexpr int kMaxLogLines = (32767 - 5) / 8;

}  // namespace

void ViewLog() {
  if (svga::IsEMMInstalled() != -1) {
    MessageBox(320, 100, "EMM: No EMS memory found", "Error");
    return;
  }
  if (!FileHasData(kLogFile)) {
    MessageBox(320, 100, "No log file found", "Error");
    return;
  }
  std::string text;
  {
    runtime::File file(kLogFile, runtime::Mode::Binary);
    text.resize(std::min<size_t>(file.length(), kMaxLogBytes));
    text.resize(file.get(text.data(), text.size()));
    file.close();
  }
  const int lines = std::min<int>(int(std::count(text.begin(), text.end(), '\r')), kMaxLogLines);
  int16_t H = int16_t(8 * lines);
  // The picture covers the whole view even for a short log, so the rows below the text
  // show the background colour; its memory holds every pixel the buffer is defined with.
  const int16_t pictureYMax = std::max<int16_t>(int16_t(H + 4), int16_t(kViewY2 - kViewY1));
  const uint16_t handle = svga::AllExpMem(int32_t(kLogWidth + 1) * (pictureYMax + 1));
  svga::DefineEMSbufferSize(handle, kLogWidth, pictureYMax, 0);
  Tarvik::CLS(1);
  svga::SetROMFont(0);
  int16_t x = 0, y = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      x = 0;
      y = int16_t(y + 8);
      ++i;  // the line feed after it
      if (y > 8 * lines) break;
    } else {
      if (x < kLogWidth) Tarvik::PRINT(x, y, std::string_view(&text[i], 1), 15, 1);
      x = int16_t(std::min(x + 8, 32767));
    }
  }
  svga::Setpage(0);

  int16_t firstDraw = 1, offset = 0, thumbY = 0;
  for (;;) {
    Tarvik::Updatemouse();
    if (ScrollView(kViewX1, kViewY1, kViewX2, kViewY2, H, handle, firstDraw, 1, 0, offset, thumbY) == 1) break;
    if (EscapePressed()) break;
  }
  Tarvik::MouseOff();
  Tarvik::FILLBOX(59, 33, 593, 401, kDesktopColour);
  Tarvik::MouseOn();
  svga::SetROMFont(1);
  svga::DeallExpMem(handle);
}

}  // namespace tvbuild
