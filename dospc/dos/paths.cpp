// DOS paths on host directories.
//
// A drive letter maps to a host directory. A DOS path is split at "\" and "/"; each
// directory is looked up case-insensitively in the host directory above it, "." stays,
// ".." goes up but never above the drive's root. The leaf need not exist (Create).
#include "dos/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dospc/dos.h"

namespace dospc::dosfs {

namespace {

char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Name and extension of a DOS or host name, split at the last ".".
void split_ext(std::string_view name, std::string_view& stem, std::string_view& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    stem = name;
    ext = {};
  } else {
    stem = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool match_part(std::string_view pat, std::string_view name) {
  size_t i = 0;
  for (; i < pat.size(); ++i) {
    char p = pat[i];
    if (p == '*') return true;
    if (p == '?') {
      if (i >= name.size()) {
        // "?" also matches the blanks that pad a short name.
        for (size_t j = i; j < pat.size(); ++j)
          if (pat[j] != '?' && pat[j] != '*') return false;
        return true;
      }
      continue;
    }
    if (i >= name.size() || up(p) != up(name[i])) return false;
  }
  return i == name.size();
}

std::string join(const std::string& root, const std::vector<std::string>& dirs) {
  std::string p = root;
  for (const auto& d : dirs) {
    p += '/';
    p += d;
  }
  return p;
}

bool is_dir(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The real path of an existing file or directory; empty when there is none.
std::string real_path(const std::string& host) {
  char buf[PATH_MAX];
  return ::realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

bool lies_inside(const std::string& real, const std::string& folder) {
  if (real.empty()) return false;
  if (folder == "/") return true;
  return real.compare(0, folder.size(), folder) == 0 &&
         (real.size() == folder.size() || real[folder.size()] == '/');
}

// Whether the file open on `fd` lies inside `folder`, by the path the kernel holds for
// it, so a link swapped after the name was checked is still caught. Without /proc the
// name's own end is checked instead.
bool open_file_inside(int fd, const std::string& host, const std::string& folder) {
  char link[32], buf[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, buf, sizeof buf - 1);
  if (n < 0) return lies_inside(real_path(host), folder);
  return lies_inside(std::string(buf, size_t(n)), folder);
}

std::string absolute(const std::string& dir) {
  std::string d = dir.empty() ? std::string(".") : dir;
  if (d[0] != '/') {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) d = d == "." ? std::string(buf) : std::string(buf) + "/" + d;
  }
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

}  // namespace

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = up(c);
  return r;
}

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::string_view ps, pe, ns, ne;
  split_ext(pattern, ps, pe);
  split_ext(name, ns, ne);
  return match_part(ps, ns) && match_part(pe, ne);
}

bool dos_name_less(std::string_view a, std::string_view b) {
  std::string_view as, ae, bs, be;
  split_ext(a, as, ae);
  split_ext(b, bs, be);
  std::string ua = upper(as), ub = upper(bs);
  if (ua != ub) return ua < ub;
  std::string xa = upper(ae), xb = upper(be);
  if (xa != xb) return xa < xb;
  return a < b;  // names that differ only in case: a fixed order
}

bool leads_inside(const std::string& host, const std::string& folder) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return false;
  return !S_ISLNK(st.st_mode) || lies_inside(real_path(host), folder);
}

int open_regular(const std::string& host, int flags, const std::string& folder, uint16_t& error) {
  error = dos_error::kOk;
  // Something that is there and is no regular file is not even opened: opening a
  // device can have effects of its own. The check on the open file below is the one
  // that counts, since the name may change meanwhile.
  struct stat st;
  if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = dos_error::kAccessDenied;
    return -1;
  }
  // O_NONBLOCK: opening a FIFO never waits for its other end.
  int base = (flags & ~(O_CREAT | O_TRUNC | O_EXCL)) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(host.c_str(), base);
  if (fd < 0 && errno == ENOENT && (flags & O_CREAT)) {
    // O_EXCL also refuses a dangling link, which O_CREAT alone would follow.
    fd = ::open(host.c_str(), base | O_CREAT | O_EXCL, 0666);
  }
  if (fd < 0) {
    // ENXIO: a FIFO opened for writing with nobody reading it.
    error = errno == ENXIO ? dos_error::kAccessDenied
                           : dos_error_from_errno(errno, dos_error::kAccessDenied);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = dos_error::kAccessDenied;
  } else if (!folder.empty() && !open_file_inside(fd, host, folder)) {
    error = dos_error::kFileNotFound;
  } else if (int status = ::fcntl(fd, F_GETFL);
             status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
             ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0)) {
    error = dos_error_from_errno(errno, dos_error::kAccessDenied);
  }
  if (error != dos_error::kOk) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::vector<Entry> list_dir(const std::string& host_dir, const std::string& folder) {
  std::vector<Entry> out;
  DIR* d = ::opendir(host_dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    Entry en;
    en.name = e->d_name;
    struct stat st;
    std::string p = host_dir + "/" + en.name;
    if (::stat(p.c_str(), &st) != 0) continue;  // a dangling link
    if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && !leads_inside(p, folder)) continue;
    en.is_dir = S_ISDIR(st.st_mode);
    if (!en.is_dir && !S_ISREG(st.st_mode)) continue;  // devices, pipes, sockets
    en.read_only = (st.st_mode & 0222) == 0;
    en.size = uint64_t(st.st_size);
    en.mtime = st.st_mtime;
    out.push_back(std::move(en));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return dos_name_less(a.name, b.name); });
  return out;
}

std::string find_name(const std::string& host_dir, std::string_view name) {
  if (name.empty() || name[0] == '.') return {};
  std::string exact = host_dir + "/" + std::string(name);
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return std::string(name);
  std::string best;
  DIR* d = ::opendir(host_dir.c_str());
  if (!d) return {};
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    if (iequal(e->d_name, name) && (best.empty() || std::string_view(e->d_name) < best))
      best = e->d_name;
  }
  ::closedir(d);
  return best;
}

Drives::Drives(const std::map<char, std::string>& roots) {
  for (const auto& [letter, dir] : roots) roots_[up(letter)] = absolute(dir);
  if (!roots_.count('C')) roots_['C'] = absolute("");
  for (const auto& [letter, dir] : roots_) {
    std::string real = real_path(dir);
    real_roots_[letter] = real.empty() ? dir : real;
  }
}

bool Drives::mapped(char drive) const { return roots_.count(up(drive)) != 0; }

std::string Drives::real_root(char drive) const {
  auto it = real_roots_.find(up(drive));
  return it == real_roots_.end() ? std::string() : it->second;
}

std::string Drives::root(char drive) const {
  auto it = roots_.find(up(drive));
  return it == roots_.end() ? std::string() : it->second;
}

const std::vector<std::string>& Drives::cwd(char drive) const {
  static const std::vector<std::string> kRoot;
  auto it = cwd_.find(up(drive));
  return it == cwd_.end() ? kRoot : it->second;
}

void Drives::set_cwd(char drive, std::vector<std::string> dirs) { cwd_[up(drive)] = std::move(dirs); }

std::string Drives::dos_cwd(char drive) const {
  std::string s(1, up(drive));
  s += ":\\";
  const auto& dirs = cwd(drive);
  for (size_t i = 0; i < dirs.size(); ++i) {
    if (i) s += '\\';
    s += upper(dirs[i]);
  }
  return s;
}

Status Drives::resolve(std::string_view path, Resolved& out, bool wildcards) const {
  out = Resolved{};
  if (!Dos::IsValidPath(path, wildcards)) return Status::BadName;
  char drive = current_;
  if (path.size() >= 2 && path[1] == ':') {
    drive = up(path[0]);
    path.remove_prefix(2);
  } else {
    out.bare_name = path.find_first_of("\\/") == std::string_view::npos;
  }
  if (!mapped(drive)) return Status::InvalidDrive;
  out.drive = drive;
  const std::string root_dir = root(drive);
  const std::string& folder = real_roots_.at(drive);

  std::vector<std::string_view> parts;
  bool absolute_path = !path.empty() && (path[0] == '\\' || path[0] == '/');
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last part is the leaf unless the path ends in a separator or names "." / "..".
  std::string_view leaf = parts.back();
  parts.pop_back();
  if (leaf == "." || leaf == "..") {
    parts.push_back(leaf);
    leaf = {};
  }

  std::vector<std::string> dirs = absolute_path ? std::vector<std::string>{} : cwd(drive);
  for (std::string_view p : parts) {
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (!dirs.empty()) dirs.pop_back();
      continue;
    }
    if (has_wildcards(p)) return Status::BadName;
    std::string here = join(root_dir, dirs);
    std::string name = find_name(here, p);
    if (name.empty()) return Status::PathNotFound;
    std::string sub = here + "/" + name;
    if (!leads_inside(sub, folder) || !is_dir(sub)) return Status::PathNotFound;
    dirs.push_back(name);
  }
  out.dirs = dirs;
  out.host_dir = join(root_dir, dirs);

  // "NAME." is "NAME" without extension.
  std::string leaf_s(leaf);
  while (leaf_s.size() > 1 && leaf_s.back() == '.') leaf_s.pop_back();
  // A name that exists as spelt: one stat answers for the directory and the leaf.
  if (!leaf_s.empty() && leaf_s[0] != '.' && !has_wildcards(leaf_s)) {
    struct stat st;
    std::string spelt = out.host_dir + "/" + leaf_s;
    if (::stat(spelt.c_str(), &st) == 0) {
      out.leaf = leaf_s;
      out.exists = leads_inside(spelt, folder);
      out.is_dir = out.exists && S_ISDIR(st.st_mode);
      return Status::Ok;
    }
  }
  if (!is_dir(out.host_dir)) return Status::PathNotFound;
  if (leaf_s.empty()) {
    out.exists = true;
    out.is_dir = true;
    return Status::Ok;
  }
  if (leaf_s[0] == '.' || has_wildcards(leaf_s)) {
    out.leaf = leaf_s;  // a pattern, or a name no DOS file has
    return Status::Ok;
  }
  std::string found = find_name(out.host_dir, leaf_s);
  if (found.empty()) {
    out.leaf = leaf_s;
  } else {
    out.leaf = found;
    struct stat st;
    out.exists = ::stat(out.host().c_str(), &st) == 0 && leads_inside(out.host(), folder);
    out.is_dir = out.exists && S_ISDIR(st.st_mode);
  }
  return Status::Ok;
}

uint16_t dos_error_from_errno(int err, uint16_t fallback) {
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY: return dos_error::kAccessDenied;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos_error::kDiskFull;
    default: return fallback;
  }
}

}  // namespace dospc::dosfs
