// DOS names and paths on host directories: drive mapping, case-insensitive lookup,
// DOS wildcard matching. Private to dospc/dos.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dospc::dosfs {

// ASCII upper case (DOS listings); bytes above 127 are left alone so UTF-8 host names
// stay intact.
std::string upper(std::string_view s);
bool iequal(std::string_view a, std::string_view b);
bool has_wildcards(std::string_view s);

// DOS rules: name and extension (split at the last ".") are matched apart; "*" matches
// the rest of its part, "?" one character or none at the part's end. A pattern without
// "." matches only names without extension.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Entries of a host directory, without names starting with "." (they are not DOS names;
// this also hides the files being written beside the ones they replace), without
// anything but files and directories, and without links that lead out of `folder` (the
// real path of the drive's folder). Name order as DOS sorts: by upper-case name, then
// extension.
struct Entry {
  std::string name;  // host spelling
  bool is_dir = false;
  bool read_only = false;
  uint64_t size = 0;
  int64_t mtime = 0;
};
std::vector<Entry> list_dir(const std::string& host_dir, const std::string& folder);
bool dos_name_less(std::string_view a, std::string_view b);

// True when `host` is not a symbolic link, or is one whose end lies inside `folder` (a
// real path, as realpath gives it). A dangling link leads nowhere: false.
bool leads_inside(const std::string& host, const std::string& folder);

// Opens a host file for the DOS file layer: only a regular file, never waiting on a FIFO
// or a device (those give kAccessDenied at once), and, when `folder` is not empty, only
// a file that lies inside it (a real path) whatever links led there (else
// kFileNotFound). `flags` as for open(2): O_CREAT makes a missing file, never through a
// dangling link; O_TRUNC empties the file only once it has passed the checks. Returns
// the descriptor (close-on-exec, blocking), or -1 with the DOS error in `error`.
int open_regular(const std::string& host, int flags, const std::string& folder, uint16_t& error);

// The host name in `host_dir` that matches `name` case-insensitively (an exact match
// first); empty when there is none.
std::string find_name(const std::string& host_dir, std::string_view name);

enum class Status { Ok, PathNotFound, InvalidDrive, BadName };

// Symbolic links in a drive's folder are followed only where they lead inside that
// folder: a directory link that leads out is a missing directory (PathNotFound), a leaf
// link that leads out a missing file (exists == false), so replacing it replaces the
// link itself.

// A DOS path resolved against the drive map.
struct Resolved {
  char drive = 'C';
  std::vector<std::string> dirs;  // host-spelt directories below the drive root
  std::string leaf;               // host spelling when it exists, else as given; "" = the directory itself
  std::string host_dir;           // absolute host directory holding the leaf
  bool exists = false;            // leaf (or the directory itself) exists
  bool is_dir = false;
  bool bare_name = false;         // the path was a name alone: no drive, no directory
  std::string host() const { return leaf.empty() ? host_dir : host_dir + "/" + leaf; }
};

class Drives {
 public:
  // `roots`: drive letter -> host directory (relative ones are taken from the host's
  // current directory).
  explicit Drives(const std::map<char, std::string>& roots);

  bool mapped(char drive) const;
  std::string root(char drive) const;
  // The drive's folder as realpath gives it (links resolved): what a file must lie in.
  std::string real_root(char drive) const;
  char current_drive() const { return current_; }
  void set_current_drive(char d) { current_ = d; }
  const std::vector<std::string>& cwd(char drive) const;
  void set_cwd(char drive, std::vector<std::string> dirs);
  // "C:\SUB\DIR" with the host spelling of each directory in upper case.
  std::string dos_cwd(char drive) const;

  // Resolves `path`; the directories must exist, the leaf need not. Wildcards are
  // allowed in the leaf only when `wildcards`.
  Status resolve(std::string_view path, Resolved& out, bool wildcards = false) const;

 private:
  std::map<char, std::string> roots_;
  std::map<char, std::string> real_roots_;
  std::map<char, std::vector<std::string>> cwd_;
  char current_ = 'C';
};

// Host errno to a DOS error code.
uint16_t dos_error_from_errno(int err, uint16_t fallback);

}  // namespace dospc::dosfs
