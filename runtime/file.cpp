// BASIC files over the DOS services.
//
// INPUT and OUTPUT/APPEND files are buffered (4 KB); BINARY files go straight to DOS so
// that the library's raw reads and writes on their handle see the same position.
#include "runtime/file.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "dospc/dos.h"
#include "dospc/machine.h"
#include "runtime/errors.h"
#include "runtime/number.h"

namespace runtime {

namespace {

namespace de = dospc::dos_error;
using dospc::OpenAccess;

// Reads and writes BASIC files through DOS handles. The constructor opens the handle, and a
// nonzero `handle_` is what marks a File as open. Text reading goes through `next_byte` and
// `peek_byte`, which refill the buffer with `fill`; text writing collects in the same buffer until
// `flush`. `buffer_pos_` serves both directions, so its meaning depends on the mode. Failed DOS
// calls on an open file mostly end in `fail_dos`, which drops the handle before it reports the
// error.
dospc::Dos& dos() { return dospc::pc().dos; }

constexpr int kCtrlZ = 0x1A;
constexpr size_t kMaxNumeral = 4096;

bool blank(int c) { return c == ' ' || c == '\t'; }

// The name DOS is given: the string up to its first zero byte, as the run-time hands
// names over (a name typed with an extended key holds one).
std::string_view dos_name(std::string_view name) { return name.substr(0, name.find('\0')); }

void check_name(std::string_view name) {
  if (name.empty() || !dospc::Dos::IsValidPath(name)) fail(Error::BadFileName, name);
}

}  // namespace

File::File(std::string_view given, Mode mode)
    : mode_(mode), name_(dos_name(given)), unwinding_at_open_(std::uncaught_exceptions()) {
  // From here on the name is the stored one, already cut at its first zero byte, and no longer
  // `given`.
  const std::string_view name = name_;
  check_name(name);
  uint16_t h = 0, err = de::kOk;
  switch (mode) {
    case Mode::Input:
      err = dos().Open(name, OpenAccess::Read, h);
      break;
    case Mode::Output:
      err = dos().Create(name, h);
      break;
    case Mode::Append:
      err = dos().Open(name, OpenAccess::Write, h);
      // Only a missing file is created; another error, such as a denied access, is reported as it
      // is.
      if (err == de::kFileNotFound) err = dos().Create(name, h);
      if (err == de::kOk) {
        uint32_t pos = 0;
        dos().Seek(h, dospc::SeekFrom::End, 0, pos);
      }
      break;
    case Mode::Binary:
      // As BASIC opens without an ACCESS clause: read and write, else read only (a
      // read-only file, or a shipped file from the data directory), else a new file.
      err = dos().Open(name, OpenAccess::ReadWrite, h);
      if (err == de::kFileNotFound || err == de::kAccessDenied) {
        uint16_t again = dos().Open(name, OpenAccess::Read, h);
        // A new file is made only when both attempts fail and the first said "not found". After a
        // denied access the second result stands, good or bad, so an existing file is never
        // created over.
        if (again == de::kOk || err == de::kAccessDenied) err = again;
        else err = dos().Create(name, h);
      }
      break;
  }
  if (err != de::kOk) fail(error_from_dos(err), name);
  handle_ = h;
  if (mode == Mode::Input || mode == Mode::Output || mode == Mode::Append) buffer_.resize(kBufferSize);
}

File::File(File&& o) noexcept
    : handle_(o.handle_),
      mode_(o.mode_),
      name_(std::move(o.name_)),
      buffer_(std::move(o.buffer_)),
      buffer_pos_(o.buffer_pos_),
      filled_(o.filled_),
      at_end_(o.at_end_),
      unwinding_at_open_(o.unwinding_at_open_) {
  // A zero handle makes the source a closed File, so its destructor leaves the handle to the new
  // owner.
  o.handle_ = 0;
}

File& File::operator=(File&& o) {
  if (this != &o) {
    // The file held so far is closed before anything is taken over. If that fails inside a `trap`,
    // `o` still owns its own file untouched.
    close();
    handle_ = o.handle_;
    mode_ = o.mode_;
    name_ = std::move(o.name_);
    buffer_ = std::move(o.buffer_);
    buffer_pos_ = o.buffer_pos_;
    filled_ = o.filled_;
    at_end_ = o.at_end_;
    unwinding_at_open_ = o.unwinding_at_open_;
    o.handle_ = 0;
  }
  return *this;
}

// May throw, because the `close` at the end can fail and `fail` throws inside a `trap`. The count
// taken at opening tells a new error from an older one: a File opened while one exception is
// already unwinding stores 1, and on a normal exit 1 > 1 is false, so it is closed and not
// dropped.
File::~File() noexcept(false) {
  if (!handle_) return;
  if (std::uncaught_exceptions() > unwinding_at_open_) {
    // The program is ending on an error: what was written is incomplete.
    dos().Abandon(handle_);
    handle_ = 0;
    return;
  }
  close();
}

void File::close() {
  if (!handle_) return;
  if (mode_ == Mode::Output || mode_ == Mode::Append) flush();
  uint16_t h = handle_;
  // Cleared before the DOS call, so that a failing close is not tried again by the destructor.
  handle_ = 0;
  uint16_t err = dos().Close(h);
  if (err != de::kOk) {
    if (mode_ == Mode::Output)
      fail(error_from_dos(err), name_, "was not replaced; the old file is kept");
    fail(error_from_dos(err), name_);
  }
}

void File::need_open() const {
  if (!handle_) fail(Error::BadFileMode, name_);
}

void File::need(bool ok) const {
  if (!handle_ || !ok) fail(Error::BadFileMode, name_);
}

void File::fail_dos(uint16_t code) {
  // A failed write leaves an OUTPUT file's old content in place.
  uint16_t h = handle_;
  // The File must count as closed before `fail` throws, or the destructor would abandon the same
  // handle a second time.
  handle_ = 0;
  if (h) dos().Abandon(h);
  fail(error_from_dos(code), name_);
}

// --- writing ------------------------------------------------------------------------

void File::flush() {
  size_t done_total = 0;
  while (done_total < buffer_pos_) {
    uint16_t done = 0;
    // DOS takes a 16-bit count. The buffer holds 4096 bytes, so one pass normally writes it all.
    uint16_t n = uint16_t(std::min<size_t>(buffer_pos_ - done_total, 0xFFFF));
    uint16_t err = dos().Write(handle_, buffer_.data() + done_total, n, done);
    if (err != de::kOk) fail_dos(err);
    // A short write without an error code is how a full disk shows itself.
    if (done < n) fail_dos(de::kDiskFull);
    done_total += done;
  }
  buffer_pos_ = 0;
}

void File::print(std::string_view text) {
  need(mode_ == Mode::Output || mode_ == Mode::Append || mode_ == Mode::Binary);
  // `print` and `put` hand over to each other by mode: BINARY ends in `put`, OUTPUT and APPEND end
  // here, so the calls cannot circle.
  if (mode_ == Mode::Binary) return put(text.data(), text.size());
  while (!text.empty()) {
    // There is room for at least one byte, since a full buffer is flushed at once below. With 4090
    // bytes held, a text of 10 puts in 6, flushes, then stores the other 4 at the start.
    size_t n = std::min(text.size(), buffer_.size() - buffer_pos_);
    std::memcpy(buffer_.data() + buffer_pos_, text.data(), n);
    buffer_pos_ += n;
    text.remove_prefix(n);
    if (buffer_pos_ == buffer_.size()) flush();
  }
}

void File::print_line(std::string_view text) {
  print(text);
  print("\r\n");
}

void File::put(const void* data, size_t bytes) {
  need_open();
  if (mode_ == Mode::Input) fail(Error::BadFileMode, name_);
  if (mode_ != Mode::Binary) return print(std::string_view(static_cast<const char*>(data), bytes));
  auto* p = static_cast<const uint8_t*>(data);
  while (bytes > 0) {
    // The count must fit 16 bits, so 70000 bytes go out as 32768, 32768 and 4464.
    uint16_t n = uint16_t(std::min<size_t>(bytes, 0x8000)), done = 0;
    uint16_t err = dos().Write(handle_, p, n, done);
    if (err != de::kOk) fail_dos(err);
    if (done < n) fail_dos(de::kDiskFull);
    p += n;
    bytes -= n;
  }
}

// --- reading ------------------------------------------------------------------------

bool File::fill() {
  // The end is final: after an empty read or a Ctrl-Z, DOS is not asked again. Call this only when
  // the buffer is used up, because a read overwrites it.
  if (at_end_) return false;
  uint16_t done = 0;
  uint16_t err = dos().Read(handle_, buffer_.data(), uint16_t(buffer_.size()), done);
  if (err != de::kOk) fail_dos(err);
  buffer_pos_ = 0;
  filled_ = done;
  if (done == 0) at_end_ = true;
  return done > 0;
}

int File::peek_byte() {
  if (buffer_pos_ >= filled_ && !fill()) return -1;
  int c = buffer_[buffer_pos_];
  if (c == kCtrlZ) {
    at_end_ = true;
    // Makes the buffer look used up, so the next peek goes to `fill`, which `at_end_` then stops.
    filled_ = buffer_pos_;  // nothing after a Ctrl-Z is read
    return -1;
  }
  return c;
}

int File::next_byte() {
  int c = peek_byte();
  if (c >= 0) ++buffer_pos_;
  return c;
}

bool File::eof() {
  need_open();
  if (mode_ == Mode::Input) return peek_byte() < 0;
  // `position` counts the bytes still held and `length` flushes them, so the result is the same
  // whichever runs first.
  return position() >= length();
}

std::string File::line_input() {
  need(mode_ == Mode::Input);
  // Tested before the loop to tell the end of the file from an empty line, which returns "".
  if (peek_byte() < 0) fail(Error::InputPastEnd, name_);
  std::string line;
  size_t skipped = 0;
  for (int c; (c = next_byte()) >= 0;) {
    if (c == '\r') {
      // Takes CR LF as one line end; otherwise the LF would appear as an extra empty line.
      if (peek_byte() == '\n') next_byte();
      break;
    }
    if (c == '\n') break;
    // Excess characters are still consumed, so the next call starts at the next line.
    if (line.size() < kMaxLine) line += char(c);
    else if (++skipped > kMaxSkip) fail(Error::LineBufferOverflow, name_);
  }
  return line;
}

double File::input_number() {
  need(mode_ == Mode::Input);
  int c;
  while ((c = peek_byte()) >= 0 && (blank(c) || c == '\r' || c == '\n')) next_byte();
  // A comma is not skipped above, so it stands for an empty item: "5 ,, 6" gives 5, 0 and 6.
  if (c < 0) fail(Error::InputPastEnd, name_);
  std::string item;
  while ((c = peek_byte()) >= 0 && !blank(c) && c != ',' && c != '\r' && c != '\n') {
    if (item.size() >= kMaxNumeral) fail(Error::Overflow, name_);
    item += char(next_byte());
  }
  // What ends the item: blanks, then at most one comma or one line end.
  while ((c = peek_byte()) >= 0 && blank(c)) next_byte();
  if (c == ',') {
    next_byte();
  } else if (c == '\r') {
    next_byte();
    if (peek_byte() == '\n') next_byte();
  } else if (c == '\n') {
    next_byte();
  }
  // The whole item must be a numeral: "12abc" has a numeral of length 2 but a size of 5. An empty
  // item passes with 0 on both sides.
  if (numeral_length(item) != item.size()) fail(Error::TypeMismatch, name_);
  return val(item);
}

std::string File::input_string() {
  need(mode_ == Mode::Input);
  int c;
  while ((c = peek_byte()) >= 0 && blank(c)) next_byte();
  // Line ends are not skipped here as they are for numbers, so an empty line yields "" and is
  // consumed below.
  if (c < 0) fail(Error::InputPastEnd, name_);
  std::string item;
  size_t skipped = 0;
  // Inside quotes a comma is plain text. A missing closing quote ends the item at the line end
  // instead of running into the next line.
  if (c == '"') {
    next_byte();
    while ((c = peek_byte()) >= 0 && c != '"' && c != '\r' && c != '\n') {
      if (item.size() < kMaxLine) item += char(c);
      else if (++skipped > kMaxSkip) fail(Error::LineBufferOverflow, name_);
      next_byte();
    }
    if (c == '"') next_byte();
    while ((c = peek_byte()) >= 0 && blank(c)) next_byte();
  } else {
    while ((c = peek_byte()) >= 0 && c != ',' && c != '\r' && c != '\n') {
      if (item.size() < kMaxLine) item += char(c);
      else if (++skipped > kMaxSkip) fail(Error::LineBufferOverflow, name_);
      next_byte();
    }
  }
  // In both branches `c` is the byte that stopped the item, still unread; exactly one separator is
  // taken.
  if (c == ',') {
    next_byte();
  } else if (c == '\r') {
    next_byte();
    if (peek_byte() == '\n') next_byte();
  } else if (c == '\n') {
    next_byte();
  }
  return item;
}

size_t File::get(void* data, size_t bytes) {
  need_open();
  if (mode_ == Mode::Output || mode_ == Mode::Append) fail(Error::BadFileMode, name_);
  auto* p = static_cast<uint8_t*>(data);
  size_t total = 0;
  if (mode_ == Mode::Input) {
    // Goes through the text buffer, so a Ctrl-Z ends byte reads in INPUT mode too.
    for (int c; total < bytes && (c = next_byte()) >= 0;) p[total++] = uint8_t(c);
    return total;
  }
  while (total < bytes) {
    uint16_t n = uint16_t(std::min<size_t>(bytes - total, 0x8000)), done = 0;
    uint16_t err = dos().Read(handle_, p + total, n, done);
    if (err != de::kOk) fail_dos(err);
    total += done;
    // A short read means the end. Asking for 40000 bytes of a 35000-byte file reads 32768, then
    // 2232 of 7232, and returns 35000.
    if (done < n) break;
  }
  return total;
}

void File::seek(uint32_t position) {
  need(mode_ == Mode::Binary);
  uint32_t pos = 0;
  // The offset is signed, so larger positions are held at INT32_MAX; 4000000000 would turn
  // negative in the cast.
  uint16_t err = dos().Seek(handle_, dospc::SeekFrom::Start, int32_t(std::min<uint32_t>(position, INT32_MAX)), pos);
  if (err != de::kOk) fail_dos(err);
}

uint32_t File::position() {
  need_open();
  uint32_t pos = 0;
  uint16_t err = dos().Seek(handle_, dospc::SeekFrom::Current, 0, pos);
  if (err != de::kOk) fail_dos(err);
  // DOS is ahead by what is buffered but unread: with 4096 bytes read and 100 consumed, the result
  // is 4096 - 3996 = 100.
  if (mode_ == Mode::Input) return pos - uint32_t(filled_ - buffer_pos_);
  if (mode_ == Mode::Output || mode_ == Mode::Append) return pos + uint32_t(buffer_pos_);
  return pos;
}

uint32_t File::length() {
  need_open();
  uint32_t here = 0, end = 0;
  // Held bytes must reach DOS first, or the end found below would lack them.
  if (mode_ == Mode::Output || mode_ == Mode::Append) flush();
  uint16_t err = dos().Seek(handle_, dospc::SeekFrom::Current, 0, here);
  if (err == de::kOk) err = dos().Seek(handle_, dospc::SeekFrom::End, 0, end);
  // Measuring moves the DOS position, so it is put back for the next read or write.
  if (err == de::kOk) err = dos().Seek(handle_, dospc::SeekFrom::Start, int32_t(here), here);
  if (err != de::kOk) fail_dos(err);
  return end;
}

void kill(std::string_view given) {
  std::string_view name = dos_name(given);
  if (name.empty() || !dospc::Dos::IsValidPath(name, true)) fail(Error::BadFileName, name);
  std::string pattern(name);
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (uint16_t err = dos().Delete(pattern)) fail(error_from_dos(err), name);
    return;
  }
  // Keeps everything up to the last separator, as found names get it put back in front:
  // "C:\PICS\*.DAT" gives "C:\PICS\", and "*.DAT" gives "".
  std::string dir = pattern.substr(0, pattern.find_last_of("\\/:") == std::string::npos
                                          ? 0 : pattern.find_last_of("\\/:") + 1);
  std::vector<std::string> names;
  dospc::FindData f;
  uint16_t err = dos().FindFirst(pattern, 0, f);
  // No match at all is "File not found"; `error_from_dos` has no case for this code.
  if (err == de::kNoMoreFiles) fail(Error::FileNotFound, name);
  if (err != de::kOk) fail(error_from_dos(err), name);
  // The names are collected first, so that deleting does not change the directory while it is
  // being searched. The first failed delete ends the loop below, and files deleted by then stay
  // deleted.
  for (; err == de::kOk; err = dos().FindNext(f)) names.push_back(dir + f.name);
  for (const auto& n : names)
    if (uint16_t e = dos().Delete(n)) fail(error_from_dos(e), n);
}

bool usable_file_base_name(std::string_view base) {
  for (unsigned char c : base) {
    // The first test also catches a zero byte, which `strchr` would otherwise find as the end of
    // its list.
    if (c <= ' ' || c == 0x7F || std::strchr("\"*+,./:;<=>?[\\]|", c)) return false;
  }
  return !base.empty();
}

}  // namespace runtime
