// Files the BASIC way, over the DOS services: OPEN for INPUT, OUTPUT, APPEND or BINARY,
// PRINT #, INPUT #, LINE INPUT #, EOF, GET/PUT of bytes, CLOSE, KILL. Every failure is
// a run-time error that ends the program with its message (see errors.h).
//
// OUTPUT replaces a file safely: the new content is written beside the old file and
// takes its place only when the file is closed whole; when anything fails the old file
// stays as it was. A File destroyed by an error unwinding through it (the program ends)
// is dropped the same way; one that goes out of scope normally is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

enum class Mode {
  Input,   // reading text; a missing file is taken from the program's data directory
  Output,  // writing text; replaces the file at close
  Append,  // writing text at the end of the file (created when missing)
  Binary,  // reading and writing bytes anywhere; created empty when missing
};

class File {
 public:
  File() = default;
  // OPEN name FOR mode. The name ends at its first zero byte, if any.
  File(std::string_view name, Mode mode);
  File(File&& other) noexcept;
  File& operator=(File&& other);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() noexcept(false);

  // CLOSE. For OUTPUT this is when the file takes the place of the old one.
  void close();
  bool is_open() const { return handle_ != 0; }
  const std::string& name() const { return name_; }
  Mode mode() const { return mode_; }
  // The DOS handle, for the raw DOS reads and writes of the library (BINARY files are
  // not buffered, so the handle's position is the file's).
  uint16_t handle() const { return handle_; }

  // PRINT #: `text` as it stands, or followed by CR LF.
  void print(std::string_view text);
  void print_line(std::string_view text = {});

  // LINE INPUT #: the next line without its end (CR LF, CR or LF).
  std::string line_input();
  // INPUT # into a number: the next item of numbers separated by blanks, commas and
  // line ends; an empty item is 0, text that is not a number a "Type mismatch".
  double input_number();
  // INPUT # into a string: leading blanks skipped; a quoted item ends at its quote,
  // others at a comma or the line end.
  std::string input_string();
  // EOF: no more data (a Ctrl-Z ends a text file).
  bool eof();

  // Bytes (any mode that allows them): GET returns how many were read.
  size_t get(void* data, size_t bytes);
  void put(const void* data, size_t bytes);
  // SEEK: the byte position from the start (0 = first byte); LOF: the length.
  void seek(uint32_t position);
  uint32_t position();
  uint32_t length();

 private:
  static constexpr size_t kBufferSize = 4096;
  static constexpr size_t kMaxLine = 32767;  // the longest BASIC string
  // Beyond kMaxLine a line's characters are dropped, up to this many: a line with no end
  // in sight (a device, a damaged file) ends with "Line buffer overflow", never a hang.
  static constexpr size_t kMaxSkip = size_t(16) << 20;

  void need_open() const;
  void need(bool ok) const;
  [[noreturn]] void fail_dos(uint16_t dos_code);
  void flush();
  int peek_byte();  // -1 at the end
  int next_byte();
  bool fill();

  uint16_t handle_ = 0;
  Mode mode_ = Mode::Input;
  std::string name_;
  std::vector<uint8_t> buffer_;
  size_t buffer_pos_ = 0;  // reading: next byte; writing: bytes held
  size_t filled_ = 0;      // reading: bytes in the buffer
  bool at_end_ = false;
  int unwinding_at_open_ = 0;
};

// KILL: deletes a file, or every file a pattern with * and ? matches.
void kill(std::string_view name);

// Whether `base` can be the name part of a DOS file name that a program adds its own
// extension to: not empty, and none of the characters DOS refuses in names (control
// characters, blank, DEL, wildcards, drive and path separators, a dot of its own).
bool usable_file_base_name(std::string_view base);

}  // namespace runtime
