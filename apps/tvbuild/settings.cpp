// The settings file "tvbuild.dat".
//
// The file is the record's fields in a fixed order with no header: strings as a 16-bit
// little-endian byte count and the bytes, integers as 16-bit little-endian values:
// Compiler45Path, CreateLog, Reserved, ExtraObject(0..3), Library45Path, Compiler71Path,
// Library71Path, the 14 component switches. Bytes after the last switch are never read.
#include <algorithm>
#include <cstdint>

#include "runtime/file.h"
#include "tvbuild.h"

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

}  // namespace tvbuild
