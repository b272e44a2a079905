// .CUR pointer files: the text layout and its reader, and the file operations over DOS.
#include "cursor_file.h"

#include <cmath>
#include <vector>

#include "dospc/dos.h"
#include "dospc/machine.h"
#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/number.h"

namespace cursorfile {

std::string FileText(const Values& values) {
  std::string text;
  text.reserve(values.size() * 7);
  for (int16_t v : values) {
    text += runtime::printed_number(v);
    text += "\r\n";
  }
  return text;
}

namespace {

constexpr char kCtrlZ = 0x1A;

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool LineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

ParseResult ParseText(std::string_view text) {
  text = text.substr(0, text.find(kCtrlZ));
  ParseResult r;
  size_t i = 0;
  auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (r.count < kCells) {
    while (i < text.size() && (Blank(text[i]) || LineEnd(text[i]))) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && !Blank(text[i]) && !LineEnd(text[i]) && text[i] != ',') ++i;
    const std::string_view item = text.substr(start, i - start);
    // What ends the item: blanks, then at most one comma or one line end.
    while (i < text.size() && Blank(text[i])) ++i;
    if (at(i) == ',' || at(i) == '\n') {
      ++i;
    } else if (at(i) == '\r') {
      i += at(i + 1) == '\n' ? 2 : 1;
    }
    if (runtime::numeral_length(item) != item.size()) {
      r.status = ParseStatus::NotANumber;
      return r;
    }
    const double v = std::nearbyint(runtime::val(item));  // halves to even
    if (!(v >= -32768 && v <= 32767)) {
      r.status = ParseStatus::OutOfRange;
      return r;
    }
    r.values[size_t(r.count++)] = int16_t(v);
  }
  if (r.count < kCells) r.status = ParseStatus::TooFewNumbers;
  return r;
}

const char* ParseStatusText(ParseStatus status) {
  switch (status) {
    case ParseStatus::Ok: return "";
    case ParseStatus::TooFewNumbers: return "fewer than 256 numbers";
    case ParseStatus::NotANumber: return "text that is not a number";
    case ParseStatus::OutOfRange: return "a number out of range";
  }
  return "";
}

void Save(std::string_view name, const Values& values) {
  runtime::File f(name, runtime::Mode::Output);
  f.print(FileText(values));
  f.close();
}

LoadResult Load(std::string_view name) {
  dospc::Dos& dos = dospc::pc().dos;
  LoadResult r;
  uint16_t handle = 0;
  if (uint16_t err = dos.Open(name, dospc::OpenAccess::Read, handle); err != dospc::dos_error::kOk) {
    r.error = runtime::error_text(runtime::error_from_dos(err));
    return r;
  }
  std::vector<uint8_t> bytes;
  for (;;) {
    constexpr uint16_t kChunk = 0x8000;
    const size_t have = bytes.size();
    if (have >= kMaxFileBytes) break;
    bytes.resize(have + kChunk);
    uint16_t done = 0;
    const uint16_t err = dos.Read(handle, bytes.data() + have, kChunk, done);
    bytes.resize(have + done);
    if (err != dospc::dos_error::kOk) {
      dos.Close(handle);
      r.error = runtime::error_text(runtime::error_from_dos(err));
      return r;
    }
    if (done < kChunk) break;
  }
  dos.Close(handle);
  if (bytes.size() > kMaxFileBytes) bytes.resize(kMaxFileBytes);
  const ParseResult parsed =
      ParseText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (parsed.status != ParseStatus::Ok) {
    r.error = std::string("Not a cursor file: ") + ParseStatusText(parsed.status);
    return r;
  }
  r.values = parsed.values;
  return r;
}

}  // namespace cursorfile
