// Bytes of an image file, read through one bounded interface.
//
// A Source never hands out bytes past the end of its file: a short read is the end.
// ByteReader adds a buffer for the decoders that take a byte at a time (GIF, PCX);
// the BMP decoder reads rows straight from the Source into the caller's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace imageio {

class Source {
 public:
  virtual ~Source() = default;
  // Reads up to dst.size() bytes at the current position; fewer only at the end.
  virtual size_t Read(std::span<uint8_t> dst) = 0;
  // Moves to `position` bytes from the start; a position at or past the end reads nothing.
  virtual void Seek(uint64_t position) = 0;
  virtual uint64_t Length() = 0;
};

// A file held in host memory (tests, fuzzing).
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Read(std::span<uint8_t> dst) override;
  void Seek(uint64_t position) override { pos_ = position; }
  uint64_t Length() override { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  uint64_t pos_ = 0;
};

// An open DOS file of the running machine (INT 21h functions 3Fh and 42h). A DOS error
// reads as the end of the file and is kept in error() for the caller to report.
class DosSource final : public Source {
 public:
  explicit DosSource(uint16_t handle) : handle_(handle) {}
  size_t Read(std::span<uint8_t> dst) override;
  void Seek(uint64_t position) override;
  uint64_t Length() override;
  uint16_t error() const { return error_; }

 private:
  uint16_t handle_;
  uint16_t error_ = 0;
  bool past_end_ = false;
  bool have_length_ = false;
  uint64_t length_ = 0;
};

// Buffered byte-at-a-time reading over a Source, from its current position.
class ByteReader {
 public:
  explicit ByteReader(Source& src) : src_(src), buf_(kBufferSize) {}
  // The next byte, or -1 at the end.
  int Get() {
    if (pos_ == len_ && !Fill()) return -1;
    return buf_[pos_++];
  }
  // Up to dst.size() bytes; fewer only at the end.
  size_t Read(std::span<uint8_t> dst);
  // Skips `count` bytes; false when the file ended first.
  bool Skip(size_t count);

 private:
  static constexpr size_t kBufferSize = 4096;
  bool Fill();

  Source& src_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;
};

// 16- and 32-bit little-endian fields of a header held in memory.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace imageio
