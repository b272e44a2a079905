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
// this also hides the files being written beside the ones they replace). Name order
// as DOS sorts: by upper-case name, then extension.
struct Entry {
  std::string name;  // host spelling
  bool is_dir = false;
  bool read_only = false;
  uint64_t size = 0;
  int64_t mtime = 0;
};
std::vector<Entry> list_dir(const std::string& host_dir);
bool dos_name_less(std::string_view a, std::string_view b);

// The host name in `host_dir` that matches `name` case-insensitively (an exact match
// first); empty when there is none.
std::string find_name(const std::string& host_dir, std::string_view name);

enum class Status { Ok, PathNotFound, InvalidDrive, BadName };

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
  std::map<char, std::vector<std::string>> cwd_;
  char current_ = 'C';
};

// Host errno to a DOS error code.
uint16_t dos_error_from_errno(int err, uint16_t fallback);

}  // namespace dospc::dosfs
