// Host files for tvconv: bounded reads and the write-beside, sync, rename replacement.
#include "host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tvconv {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// Closes the descriptor when it goes out of scope.
struct Descriptor {
  // -1 means there is nothing to close; ReplaceFile sets it after its own close so that the
  // descriptor is not closed twice.
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Loops because write may take only part of the bytes or be interrupted by a signal. On false,
// errno holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied here for the message.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, size_t max_bytes) {
  Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) throw BadFile(path, Reason(errno));
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) throw BadFile(path, Reason(errno));
  // Opening a directory read-only succeeds, so it has to be refused separately.
  if (S_ISDIR(st.st_mode)) throw BadFile(path, Reason(EISDIR));
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(in.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw BadFile(path, Reason(errno));
    if (n == 0) return bytes;
    // Tested on the bytes actually read and before they are appended, so the string never exceeds
    // the bound; a file of exactly max_bytes passes.
    if (bytes.size() + size_t(n) > max_bytes) {
      throw BadFile(path, "too large (more than " + std::to_string(max_bytes >> 20) + " MB)");
    }
    bytes.append(chunk, size_t(n));
  }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  // The temporary file goes in the target's own directory because rename cannot move a file across
  // file systems.
  std::string temp = (dir / ("." + target.filename().string() + ".tvconv-XXXXXX")).string();
  mode_t mode = 0;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw BadFile(path, Reason(EISDIR));
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  Descriptor out{::mkstemp(temp.data())};
  if (out.fd < 0) throw BadFile(path, Reason(errno));
  int err = 0;
  // mkstemp creates the file for its owner only, hence the fchmod. The fsync comes before the
  // rename so that the name does not point to data not yet on disk.
  if (!WriteAll(out.fd, bytes) || ::fchmod(out.fd, mode) != 0 || ::fsync(out.fd) != 0) err = errno;
  // Closing can report a write error too, but an earlier error is kept as the reason.
  if (::close(out.fd) != 0 && err == 0) err = errno;
  out.fd = -1;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    throw BadFile(path, Reason(err));
  }
  // Make the rename itself durable; the new file is in place whatever this gives.
  Descriptor d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace tvconv
