// INT 21h file services on host files.
//
//   25h/35h  interrupt vectors (the table at 0000:0000)
//   3Ch      Create: the new content goes to a hidden file beside the target and
//            replaces it at Close (fsync, rename), so a failed save keeps the old file
//   3Dh      Open: access modes 0-2; reads fall back to the program's data directory
//   3Eh      Close     3Fh Read     40h Write (0 bytes: end the file here)
//   41h      Delete    42h Seek     3Bh/47h current directory   4Eh/4Fh find
//
// Handles 0-4 are the standard devices: 1 and 2 write to the screen, 0 reads nothing,
// 3 and 4 swallow what is written. A file whose host mode has no write bit stands for
// a DOS read-only file: it can be read but not written, replaced or deleted.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dos/command.h"
#include "dos/dos_impl.h"
#include "dospc/machine.h"

namespace dospc {

using namespace dos_error;

namespace {

// C is assigned after the loop, so drive_c overrides a C entry in s.drives, and C is in the map
// even when no drives are configured.
std::map<char, std::string> drive_roots(const Settings& s) {
  std::map<char, std::string> roots;
  for (const auto& [letter, dir] : s.drives) roots[letter] = dir;
  roots['C'] = s.drive_c;  // empty: the host's current directory
  return roots;
}

// Folds every way a path can fail to resolve into one DOS error; the callers get no finer
// distinction.
uint16_t status_error(dosfs::Status s) {
  return s == dosfs::Status::Ok ? kOk : kPathNotFound;
}

// Looks at the mode bits, not at what this process may do: 0444 is read-only, 0644 is not. A file
// that cannot be examined counts as writable, so the host call that follows reports the real
// error.
bool host_read_only(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// Packs local time into the DOS directory format: 7 bits of year since 1980, 4 of month, 5 of day;
// 5 of hour, 6 of minute, 5 of two-second steps. 2024-03-15 13:45:30 gives year 44, so date 0x586F
// and time 0x6DAF.
void pack_time(int64_t mtime, uint16_t& time, uint16_t& date) {
  time_t t = time_t(mtime);
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900 - 1980;
  // The year has 7 bits, so it is held to 1980-2107; month and day stay as they are.
  if (year < 0) year = 0;
  if (year > 127) year = 127;
  date = uint16_t((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace

Dos::Impl::Impl(Machine& machine, Dos& d)
    : m(machine),
      dos(d),
      drives(drive_roots(machine.settings())),
      data_dir(machine.settings().data_dir) {
  for (int h = 0; h < 5; ++h) files[h].used = true;  // standard devices
  shell = std::make_unique<dosfs::CommandProcessor>(machine, d, *this);
}

Dos::Impl::~Impl() {
  // Files still open when the program ends are closed; a created file that was never
  // closed did not complete, so the file it would have replaced stays as it was.
  for (int h = 5; h < kHandles; ++h) {
    if (!files[h].used) continue;
    finish(files[h], false);
  }
}

// A tab becomes spaces up to the next multiple of 8: five from column 3, eight from column 8,
// where the do loop ensures at least one. The other bytes, CR and LF included, go to Teletype
// unchanged.
void Dos::Impl::console_write(std::string_view text) {
  for (char c : text) {
    if (c == '\t') {
      uint8_t row = 0, col = 0;
      m.video_bios.GetCursor(row, col);
      do {
        m.video_bios.Teletype(' ');
        ++col;
      } while (col % 8 != 0 && col < 80);
    } else {
      m.video_bios.Teletype(uint8_t(c));
    }
  }
}

// Each call is counted, and fail_write counts from 1: with 3, two calls pass, and the third and
// all later ones fail with write_errno. The result may be fewer bytes than asked for, so the
// caller has to loop.
long Dos::Impl::host_write(int fd, const void* data, size_t bytes) {
  ++writes_since_plan;
  if (faults.fail_write != 0 && writes_since_plan >= faults.fail_write) {
    errno = faults.write_errno;
    return -1;
  }
  ssize_t n;
  do {
    n = ::write(fd, data, bytes);
  } while (n < 0 && errno == EINTR);
  return long(n);
}

// Ends a handle in one of three ways: a created file is committed over its target, a created file
// is discarded, or an opened file is just closed. A non-empty temp marks a created file. The slot
// is cleared in each case, so a handle is gone even when an error is returned.
uint16_t Dos::Impl::finish(OpenFile& f, bool commit) {
  uint16_t result = kOk;
  if (!f.temp.empty() && commit) {
    int err = 0;
    // The data is synced before the rename, so the target's name does not come to stand for
    // content still on its way to disk. The close runs even after a failed sync, or the descriptor
    // would leak; the first error is the one kept.
    if (faults.sync_errno != 0) err = faults.sync_errno;
    else if (::fsync(f.fd) != 0) err = errno;
    if (::close(f.fd) != 0 && err == 0) err = errno;
    f.fd = -1;
    if (err == 0) {
      if (faults.rename_errno != 0) err = faults.rename_errno;
      else if (::rename(f.temp.c_str(), f.target.c_str()) != 0) err = errno;
    }
    if (err == 0) {
      // Make the rename itself durable; a failure here loses nothing already in place.
      std::string dir = f.target.substr(0, f.target.rfind('/'));
      // For a target directly under the host's root, cutting at the last slash leaves an empty
      // string, hence "/".
      int dfd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY);
      if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
      }
    } else {
      ::unlink(f.temp.c_str());
      result = dosfs::dos_error_from_errno(err, kWriteFault);
    }
  } else {
    // A close error matters for an opened file, but not for a temporary one whose content is
    // thrown away next.
    if (f.fd >= 0 && ::close(f.fd) != 0 && f.temp.empty()) result = kWriteFault;
    if (!f.temp.empty()) ::unlink(f.temp.c_str());
  }
  f = OpenFile{};
  return result;
}

// On success the caller owns fd; on failure fd is -1. A file found through the DOS path wins over
// one of the same name in the data directory.
uint16_t Dos::Impl::open_host(std::string_view path, OpenAccess access, int& fd,
                              std::string& host) const {
  fd = -1;
  dosfs::Resolved r;
  if (auto st = drives.resolve(path, r); st != dosfs::Status::Ok) return status_error(st);
  if (r.leaf.empty() || r.is_dir) return kAccessDenied;
  std::string folder;  // what the file must lie in; the data directory is the program's own
  if (r.exists) {
    host = r.host();
    folder = drives.real_root(r.drive);
  } else {
    // Only a bare name opened for reading falls back. A missing file opened for writing is
    // reported as not found, so the program's own data is never opened for change this way.
    if (access != OpenAccess::Read || !r.bare_name || data_dir.empty() || r.leaf[0] == '.' ||
        dosfs::has_wildcards(r.leaf))
      return kFileNotFound;
    std::string found = dosfs::find_name(data_dir, r.leaf);
    if (found.empty()) return kFileNotFound;
    host = data_dir + "/" + found;
  }
  // Checked by mode because the host alone may not refuse: a process running as root can open a
  // 0444 file for writing.
  if (access != OpenAccess::Read && host_read_only(host)) return kAccessDenied;
  int flags = access == OpenAccess::Read ? O_RDONLY : access == OpenAccess::Write ? O_WRONLY : O_RDWR;
  uint16_t err = kOk;
  fd = dosfs::open_regular(host, flags, folder, err);
  return err;
}

Dos::Dos(Machine& m) : m_(m) {}

Dos::~Dos() = default;

Dos::Impl& Dos::impl() const {
  // Built on first use: the machine's settings are complete only once its
  // constructor has run.
  if (!impl_) impl_ = std::make_unique<Impl>(m_, const_cast<Dos&>(*this));
  return *impl_;
}

FarPtr Dos::GetVector(uint8_t n) const {
  m_.spend(kCallUs);
  return m_.vector(n);
}

void Dos::SetVector(uint8_t n, FarPtr p) {
  m_.spend(kCallUs);
  m_.set_vector(n, p);
}

// Judges the text alone, without looking at drives or files; an empty path passes. A colon may
// stand only after a single leading letter, so "C:\A" is valid and "AB:C" is not.
bool Dos::IsValidPath(std::string_view path, bool wildcards) {
  for (size_t i = 0; i < path.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up are not taken for negative values and rejected as
    // control characters.
    unsigned char c = uint8_t(path[i]);
    if (c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return false;
    if (c == ':' && !(i == 1 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z')))
      return false;
    if (!wildcards && (c == '*' || c == '?')) return false;
  }
  return true;
}

// Returns an empty string when the path does not resolve. Existence is not checked, so the result
// may name a file yet to be created.
std::string Dos::HostPath(std::string_view path) const {
  dosfs::Resolved r;
  if (impl().drives.resolve(path, r) != dosfs::Status::Ok) return {};
  return r.host();
}

void Dos::set_fault_plan(const FaultPlan& plan) {
  impl().faults = plan;
  // The count restarts with the plan, so fail_write is relative to this call.
  impl().writes_since_plan = 0;
}

uint16_t Dos::Create(std::string_view path, uint16_t& handle) {
  m_.spend(kCallUs);
  Impl& s = impl();
  dosfs::Resolved r;
  if (auto st = s.drives.resolve(path, r); st != dosfs::Status::Ok) return status_error(st);
  if (r.leaf.empty() || r.leaf[0] == '.' || r.is_dir) return kAccessDenied;
  // A link is replaced itself, never the file it leads to.
  std::string target = r.host();
  struct stat old {};
  // stat follows a link, so the mode and owner copied below are those of the file it leads to,
  // although the rename will replace the link.
  bool replacing = r.exists && ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (!S_ISREG(old.st_mode)) return kAccessDenied;
    // Needed because a rename asks for write permission on the directory only and would replace a
    // read-only file.
    if ((old.st_mode & 0222) == 0) return kAccessDenied;  // read-only file
  }
  // The slot is found before the temporary file is made, so a full table leaves nothing to clean
  // up.
  int h = 5;
  while (h < kHandles && s.files[h].used) ++h;
  if (h == kHandles) return kTooManyOpenFiles;

  std::string dir = target.substr(0, target.rfind('/'));
  // The process id and counter keep names apart between and within processes, and O_EXCL refuses
  // one that exists. Staying in the target's directory keeps the later rename within one
  // directory, where it swaps the file in a single step.
  std::string temp = dir + "/.~dospc." + std::to_string(::getpid()) + "." +
                     std::to_string(++s.temp_counter) + ".tmp";
  int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return dosfs::dos_error_from_errno(errno, kAccessDenied);
  if (replacing) {
    // The new file takes the old one's mode and, where the host allows it, its owner;
    // neither failing is a reason to refuse the save.
    int ignored = ::fchmod(fd, old.st_mode & 07777);
    ignored = ::fchown(fd, old.st_uid, old.st_gid);
    (void)ignored;
  }
  auto& f = s.files[h];
  f.used = true;
  f.fd = fd;
  f.access = OpenAccess::ReadWrite;
  f.target = target;
  f.temp = temp;
  handle = uint16_t(h);
  return kOk;
}

uint16_t Dos::Open(std::string_view path, OpenAccess access, uint16_t& handle) {
  m_.spend(kCallUs);
  Impl& s = impl();
  if (uint8_t(access) > 2) return kInvalidAccess;
  std::string host;
  int fd = -1;
  if (uint16_t err = s.open_host(path, access, fd, host)) return err;
  int h = 5;
  while (h < kHandles && s.files[h].used) ++h;
  if (h == kHandles) {
    ::close(fd);
    return kTooManyOpenFiles;
  }
  auto& f = s.files[h];
  f.used = true;
  f.fd = fd;
  f.access = access;
  f.target = host;
  // An empty temp tells finish() to close the file without renaming anything.
  f.temp.clear();
  f.ahead_base = 0;
  f.ahead_pos = f.ahead_len = 0;
  handle = uint16_t(h);
  return kOk;
}

// For a created file this is where the save takes effect, so its result must be checked. After an
// error the old file is still there, but the handle is released and the close cannot be retried.
uint16_t Dos::Close(uint16_t handle) {
  m_.spend(kCallUs);
  Impl& s = impl();
  if (handle >= kHandles || !s.files[handle].used) return kInvalidHandle;
  if (handle < 5) return kOk;  // the standard devices stay open
  return s.finish(s.files[handle], true);
}

// Discards a created file. For an opened file, what was already written stays.
uint16_t Dos::Abandon(uint16_t handle) {
  Impl& s = impl();
  if (handle >= kHandles || !s.files[handle].used) return kInvalidHandle;
  if (handle < 5) return kOk;
  s.finish(s.files[handle], false);
  return kOk;
}

// On kOk, done below count means the end of the file; on an error, done still tells how many bytes
// arrived. Time is charged for the bytes asked for, not for those delivered.
uint16_t Dos::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  m_.spend(kCallUs + count / kBytesPerUs);
  Impl& s = impl();
  if (handle >= kHandles || !s.files[handle].used) return kInvalidHandle;
  if (handle < 5) return kOk;  // no console input: the end of the input at once
  auto& f = s.files[handle];
  if (f.access == OpenAccess::Write) return kAccessDenied;
  auto* p = static_cast<uint8_t*>(buffer);
  auto host_read = [&](uint8_t* into, size_t want) -> ssize_t {
    for (;;) {
      ssize_t n = ::read(f.fd, into, want);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  };
  if (f.buffered()) {
    // Most reads are served from the read-ahead in one copy.
    if (count != 0 && count <= f.ahead_len - f.ahead_pos) {
      std::memcpy(p, f.ahead.get() + f.ahead_pos, count);
      f.ahead_pos += count;
      done = count;
      return kOk;
    }
    // With 30 bytes left in the read-ahead and 100 wanted, this copies 30, refills and copies the
    // other 70.
    while (done < count) {
      if (f.ahead_pos == f.ahead_len) {
        // ahead_base is the file offset of the buffer's first byte, and the host's offset stands
        // at ahead_base + ahead_len. Adding the old length before the refill keeps both true: a
        // used-up 1000-byte window at 0 becomes an empty one at 1000.
        f.ahead_base += int64_t(f.ahead_len);
        f.ahead_pos = f.ahead_len = 0;
        if (!f.ahead) f.ahead.reset(new uint8_t[Impl::kAhead]);
        ssize_t n = host_read(f.ahead.get(), Impl::kAhead);
        if (n < 0) return kReadFault;
        if (n == 0) break;
        f.ahead_len = size_t(n);
      }
      size_t n = std::min<size_t>(count - done, f.ahead_len - f.ahead_pos);
      std::memcpy(p + done, f.ahead.get() + f.ahead_pos, n);
      f.ahead_pos += n;
      done = uint16_t(done + n);
    }
    return kOk;
  }
  // The host may return less than asked before the end of the file, which a DOS program would take
  // for the end, so reading goes on until 0.
  while (done < count) {
    ssize_t n = host_read(p + done, count - done);
    if (n < 0) return kReadFault;
    if (n == 0) break;
    done = uint16_t(done + n);
  }
  return kOk;
}

uint16_t Dos::Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  m_.spend(kCallUs + count / kBytesPerUs);
  Impl& s = impl();
  if (handle >= kHandles || !s.files[handle].used) return kInvalidHandle;
  if (handle < 5) {
    if (handle == 1 || handle == 2)
      s.console_write(std::string_view(static_cast<const char*>(buffer), count));
    done = count;
    return kOk;
  }
  auto& f = s.files[handle];
  if (f.access == OpenAccess::Read) return kAccessDenied;
  // Cuts or extends the file at the current position: in a 2000-byte file, a seek to 500 and an
  // empty write leave 500 bytes; a seek to 3000 extends it with zeros.
  if (count == 0) {
    off_t pos = ::lseek(f.fd, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(f.fd, pos) != 0) return kWriteFault;
    return kOk;
  }
  auto* p = static_cast<const uint8_t*>(buffer);
  // Host writes may be partial, so the loop carries on from done. When the disk fills, the result
  // is kOk with done below count, and the caller has to compare the two.
  while (done < count) {
    long n = s.host_write(f.fd, p + done, count - done);
    if (n < 0) {
      int err = errno;
      if (err == EINTR) continue;
      // A full disk is a short write, as DOS reports it.
      if (err == ENOSPC || err == EDQUOT || err == EFBIG) return kOk;
      return dosfs::dos_error_from_errno(err, kWriteFault);
    }
    done = uint16_t(done + n);
  }
  return kOk;
}

uint16_t Dos::Delete(std::string_view path) {
  m_.spend(kCallUs);
  Impl& s = impl();
  dosfs::Resolved r;
  if (auto st = s.drives.resolve(path, r); st != dosfs::Status::Ok) return status_error(st);
  if (r.leaf.empty() || r.is_dir) return kAccessDenied;
  if (!r.exists) return kFileNotFound;
  // Unlinking needs write permission on the directory only, so the host would let a read-only file
  // go.
  if (host_read_only(r.host())) return kAccessDenied;
  if (::unlink(r.host().c_str()) != 0) return dosfs::dos_error_from_errno(errno, kAccessDenied);
  return kOk;
}

uint16_t Dos::Seek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position) {
  m_.spend(kCallUs);
  Impl& s = impl();
  if (handle >= kHandles || !s.files[handle].used) return kInvalidHandle;
  if (handle < 5) {
    position = 0;
    return kOk;
  }
  if (uint8_t(from) > 2) return kInvalidFunction;
  auto& f = s.files[handle];
  int64_t base = 0;
  if (from == SeekFrom::Current) {
    // Read-ahead puts the host's offset past the program's: with 4000 bytes buffered from offset 0
    // and 10 consumed, the position is 10, not 4000.
    base = f.buffered() ? f.ahead_base + int64_t(f.ahead_pos) : ::lseek(f.fd, 0, SEEK_CUR);
  } else if (from == SeekFrom::End) {
    struct stat st;
    base = ::fstat(f.fd, &st) == 0 ? int64_t(st.st_size) : -1;
  }
  if (base < 0) return kInvalidFunction;
  // Computed in 64 bits so it cannot wrap: position 10 with offset -20 gives -10, which is refused
  // and leaves the file pointer where it was.
  int64_t target = base + offset;
  if (target < 0 || target > int64_t(UINT32_MAX)) return kInvalidFunction;
  // The upper end is included: a 500-byte window at 1000 covers targets 1000 to 1500. At 1500 the
  // buffer is used up, and the next read refills from there, where the host's offset already
  // stands.
  if (f.buffered() && target >= f.ahead_base && target <= f.ahead_base + int64_t(f.ahead_len)) {
    f.ahead_pos = size_t(target - f.ahead_base);  // inside the read-ahead: no host call
    position = uint32_t(target);
    return kOk;
  }
  if (::lseek(f.fd, off_t(target), SEEK_SET) < 0) return kInvalidFunction;
  f.ahead_base = target;
  f.ahead_pos = f.ahead_len = 0;
  position = uint32_t(target);
  return kOk;
}

// Takes the whole listing at once into found.rest, so files added or removed later do not disturb
// the search. All its state is in found, so several searches can run side by side and none needs
// closing.
uint16_t Dos::FindFirst(std::string_view pattern, uint8_t attributes, FindData& found) {
  m_.spend(kCallUs);
  Impl& s = impl();
  found = FindData{};
  dosfs::Resolved r;
  if (auto st = s.drives.resolve(pattern, r, true); st != dosfs::Status::Ok)
    return status_error(st);
  if (r.leaf.empty()) return kNoMoreFiles;
  std::vector<FindData> list;
  auto add = [&](const std::string& name, uint8_t attr, uint64_t size, int64_t mtime) {
    FindData d;
    d.name = name;
    d.attributes = attr;
    d.size = size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
    pack_time(mtime, d.time, d.date);
    list.push_back(std::move(d));
  };
  bool dirs = attributes & dos_attr::kDirectory;
  // The root has no "." and "..", and below it only a pattern for all names yields them; "*.TXT"
  // does not.
  if (dirs && !r.dirs.empty() && (r.leaf == "*.*" || r.leaf == "*")) {
    struct stat st {};
    ::stat(r.host_dir.c_str(), &st);
    add(".", dos_attr::kDirectory, 0, st.st_mtime);
    add("..", dos_attr::kDirectory, 0, st.st_mtime);
  }
  for (const auto& e : dosfs::list_dir(r.host_dir, s.drives.real_root(r.drive))) {
    // The directory bit adds directories to the files; it does not limit the search to them.
    if (e.is_dir && !dirs) continue;
    if (!dosfs::wildcard_match(r.leaf, e.name)) continue;
    uint8_t attr = e.is_dir ? dos_attr::kDirectory : dos_attr::kArchive;
    if (e.read_only && !e.is_dir) attr |= dos_attr::kReadOnly;
    add(dosfs::upper(e.name), attr, e.is_dir ? 0 : e.size, e.mtime);
  }
  if (list.empty()) return kNoMoreFiles;
  found.rest = std::move(list);
  found.next = 0;
  return FindNext(found);
}

uint16_t Dos::FindNext(FindData& found) {
  m_.spend(kCallUs);
  if (found.next >= found.rest.size()) return kNoMoreFiles;
  // Fields are copied one by one because found also holds the list and the index; assigning the
  // whole entry would lose them and end the search. At the end, found keeps the last entry.
  const FindData& d = found.rest[found.next++];
  found.name = d.name;
  found.attributes = d.attributes;
  found.size = d.size;
  found.time = d.time;
  found.date = d.date;
  return kOk;
}

uint16_t Dos::ChangeDirectory(std::string_view path) {
  m_.spend(kCallUs);
  Impl& s = impl();
  dosfs::Resolved r;
  if (auto st = s.drives.resolve(path, r); st != dosfs::Status::Ok) return kPathNotFound;
  if (!r.exists || !r.is_dir) return kPathNotFound;
  auto dirs = r.dirs;
  if (!r.leaf.empty()) dirs.push_back(r.leaf);
  // Sets the directory of the drive the path names and leaves the current drive alone, as CD does
  // in DOS.
  s.drives.set_cwd(r.drive, std::move(dirs));
  return kOk;
}

uint16_t Dos::GetCurrentDirectory(uint8_t drive, std::string& path) const {
  m_.spend(kCallUs);
  Impl& s = impl();
  // Here 0 is the current drive and 1 is A, so 3 is C; SelectDrive and GetCurrentDrive count from
  // A as 0, where C is 2.
  char d = drive == 0 ? s.drives.current_drive() : char('A' + drive - 1);
  if (!s.drives.mapped(d)) return kInvalidDrive;
  // Drops the "C:\" in front: "C:\GAMES\SAVE" gives "GAMES\SAVE", and the root gives an empty
  // string.
  path = s.drives.dos_cwd(d).substr(3);
  return kOk;
}

uint8_t Dos::GetCurrentDrive() const {
  m_.spend(kCallUs);
  return uint8_t(impl().drives.current_drive() - 'A');
}

uint16_t Dos::SelectDrive(uint8_t drive) {
  m_.spend(kCallUs);
  char d = char('A' + drive);
  if (drive > 25 || !impl().drives.mapped(d)) return kInvalidDrive;
  impl().drives.set_current_drive(d);
  return kOk;
}

// The shell outlives the call and keeps its ERRORLEVEL, so an empty line returns the value left by
// an earlier one.
int Dos::Exec(const std::string& command_line) { return impl().shell->run_line(command_line); }

}  // namespace dospc
