// The settings file "tvbuild.dat" and the paths dialog.
//
// The file is the record's fields in a fixed order with no header: strings as a 16-bit
// little-endian byte count and the bytes, integers as 16-bit little-endian values:
// Compiler45Path, CreateLog, Reserved, ExtraObject(0..3), Library45Path, Compiler71Path,
// Library71Path, the 14 component switches. Bytes after the last switch are never read.
#include <algorithm>
#include <cstdint>

#include "runtime/file.h"
#include "runtime/keys.h"
#include "tvbuild.h"
#include "widgets.h"

namespace tvbuild {

BuilderSettingsRecord BuilderSettings;

namespace {

constexpr const char* kSettingsFile = "tvbuild.dat";
// The longest string a 16-bit signed count can give; a count above it is damage.
constexpr size_t kMaxStringBytes = 32767;
constexpr size_t kStringFields = 8;
constexpr size_t kMaxRecordBytes = kStringFields * (2 + kMaxStringBytes) + 2 * 2 + 2 * kComponentCount;

void PutWord(std::string& out, int16_t v) {
  out += char(uint16_t(v) & 0xFF);
  out += char(uint16_t(v) >> 8);
}

void PutString(std::string& out, const std::string& s) {
  // The dialogs hold fields to 128 characters; a longer string is cut to what the count
  // can say rather than written with a count that lies about it.
  const size_t n = std::min(s.size(), kMaxStringBytes);
  PutWord(out, int16_t(n));
  out.append(s, 0, n);
}

// Reads fields in order until one is not whole; after that every read fails, so the
// rest of the record keeps its start-up values.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  void Word(int16_t& v) {
    if (!ok_ || bytes_.size() - pos_ < 2) return Stop();
    v = int16_t(uint8_t(bytes_[pos_]) | uint8_t(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
  }
  void String(std::string& s) {
    int16_t count = 0;
    Word(count);
    if (!ok_ || count < 0 || bytes_.size() - pos_ < size_t(count)) return Stop();
    s.assign(bytes_.substr(pos_, size_t(count)));
    pos_ += size_t(count);
  }

 private:
  void Stop() { ok_ = false; }
  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string EncodeSettings(const BuilderSettingsRecord& s) {
  std::string out;
  PutString(out, s.Compiler45Path);
  PutWord(out, s.CreateLog);
  PutWord(out, s.Reserved);
  for (const auto& entry : s.ExtraObject) PutString(out, entry);
  PutString(out, s.Library45Path);
  PutString(out, s.Compiler71Path);
  PutString(out, s.Library71Path);
  for (int16_t sw : s.ComponentSwitch) PutWord(out, sw);
  return out;
}

BuilderSettingsRecord DecodeSettings(std::string_view bytes) {
  BuilderSettingsRecord s;
  FieldReader in(bytes);
  in.String(s.Compiler45Path);
  in.Word(s.CreateLog);
  in.Word(s.Reserved);
  for (auto& entry : s.ExtraObject) in.String(entry);
  in.String(s.Library45Path);
  in.String(s.Compiler71Path);
  in.String(s.Library71Path);
  for (int16_t& sw : s.ComponentSwitch) in.Word(sw);
  return s;
}

void LoadSettings() {
  // BINARY creates a missing file empty, which loads as the start-up record.
  runtime::File file(kSettingsFile, runtime::Mode::Binary);
  std::string bytes(std::min<size_t>(file.length(), kMaxRecordBytes), '\0');
  bytes.resize(file.get(bytes.data(), bytes.size()));
  file.close();
  BuilderSettings = DecodeSettings(bytes);
}

void SaveSettings() {
  // OUTPUT writes beside the old file and replaces it only when the whole record is out.
  runtime::File file(kSettingsFile, runtime::Mode::Output);
  file.print(EncodeSettings(BuilderSettings));
  file.close();
}

void PathsDialog() {
  Tarvik::MouseOff();
  Tarvik::FILLBOX(200, 100, 400, 395, 8);
  Tarvik::BOX(200, 100, 400, 395, 15);
  BevelFrame(203, 103, 397, 347);
  BevelFrame(210, 125, 390, 220);
  BevelFrame(210, 245, 390, 340);
  Tarvik::PRINT(206, 106, "QuickBasic 4.5 paths:", 7, 8);
  Tarvik::PRINT(206, 225, "QuickBasic 7.1 paths:", 7, 8);
  Tarvik::PRINT(216, 128, "Compiler path", 7, 8);
  Tarvik::PRINT(216, 166, "Library path", 7, 8);
  Tarvik::PRINT(216, 248, "Compiler path", 7, 8);
  Tarvik::PRINT(216, 286, "Library path", 7, 8);
  Tarvik::MouseOn();
  auto& s = BuilderSettings;
  for (int mode = kDrawMode;; mode = kPressMode) {
    Tarvik::Updatemouse();
    s.Compiler45Path = TextField(220, 145, s.Compiler45Path, mode);
    s.Library45Path = TextField(220, 183, s.Library45Path, mode);
    s.Compiler71Path = TextField(220, 265, s.Compiler71Path, mode);
    s.Library71Path = TextField(220, 303, s.Library71Path, mode);
    CheckBox(210, 353, s.CreateLog, "Create logfile", 15, 8, mode);
    if (PushButton(290, 373, "Ok", mode) == 1) break;
    const std::string key = runtime::inkey();
    if (key.size() == 1 && (key[0] == 27 || key[0] == 13)) break;
  }
  AddBackslash(s.Compiler45Path);
  AddBackslash(s.Library45Path);
  AddBackslash(s.Compiler71Path);
  AddBackslash(s.Library71Path);
  SaveSettings();
  Tarvik::MouseOff();
  Tarvik::FILLBOX(200, 100, 400, 433, kDesktopColour);
  Tarvik::MouseOn();
}

}  // namespace tvbuild
