// Sources of image bytes: host memory and DOS files, and the buffered byte reader.
#include "tarvik/imageio/source.h"

#include <algorithm>
#include <cstring>

#include "dospc/dos.h"
#include "dospc/machine.h"

namespace imageio {

size_t MemorySource::Read(std::span<uint8_t> dst) {
  if (pos_ >= bytes_.size()) return 0;
  size_t n = std::min<uint64_t>(dst.size(), bytes_.size() - pos_);
  std::memcpy(dst.data(), bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t DosSource::Read(std::span<uint8_t> dst) {
  if (past_end_ || error_) return 0;
  size_t total = 0;
  while (total < dst.size()) {
    uint16_t n = uint16_t(std::min<size_t>(dst.size() - total, 0x8000)), done = 0;
    if (uint16_t err = dospc::pc().dos.Read(handle_, dst.data() + total, n, done)) {
      error_ = err;
      break;
    }
    total += done;
    if (done < n) break;
  }
  return total;
}

void DosSource::Seek(uint64_t position) {
  // DOS positions are 32-bit; anything beyond the file is simply the end.
  if (position >= Length()) {
    past_end_ = true;
    return;
  }
  past_end_ = false;
  uint32_t now = 0;
  if (uint16_t err = dospc::pc().dos.Seek(handle_, dospc::SeekFrom::Start, int32_t(position), now))
    error_ = err;
}

uint64_t DosSource::Length() {
  if (have_length_) return length_;
  auto& dos = dospc::pc().dos;
  uint32_t here = 0, end = 0;
  uint16_t err = dos.Seek(handle_, dospc::SeekFrom::Current, 0, here);
  if (!err) err = dos.Seek(handle_, dospc::SeekFrom::End, 0, end);
  if (!err) err = dos.Seek(handle_, dospc::SeekFrom::Start, int32_t(here), here);
  if (err) error_ = err;
  // The file's length as DOS reports it; a file past 2 GB is read only that far.
  length_ = err ? 0 : std::min<uint32_t>(end, INT32_MAX);
  have_length_ = true;
  return length_;
}

bool ByteReader::Fill() {
  if (ended_) return false;
  len_ = src_.Read(buf_);
  pos_ = 0;
  if (len_ == 0) ended_ = true;
  return len_ > 0;
}

size_t ByteReader::Read(std::span<uint8_t> dst) {
  size_t total = 0;
  while (total < dst.size()) {
    if (pos_ == len_ && !Fill()) break;
    size_t n = std::min(dst.size() - total, len_ - pos_);
    std::memcpy(dst.data() + total, buf_.data() + pos_, n);
    pos_ += n;
    total += n;
  }
  return total;
}

bool ByteReader::Skip(size_t count) {
  while (count > 0) {
    if (pos_ == len_ && !Fill()) return false;
    size_t n = std::min(count, len_ - pos_);
    pos_ += n;
    count -= n;
  }
  return true;
}

}  // namespace imageio
