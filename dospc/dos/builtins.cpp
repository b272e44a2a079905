// The internal commands of the command processor.
//
//   CD [path]          shows or changes the current directory ("CD X:" shows X:'s)
//   COPY src [target]  binary copy; the target is replaced only once the copy is whole
//   DEL/ERASE name...  wildcards allowed; "*.*" asks first
//   DIR [path] [/B] [/O[order]]   /O alone sorts directories first, then by name
//   ECHO [ON|OFF|text], ECHO.     IF [NOT] EXIST name | ERRORLEVEL n | a==b command
//   MEM                conventional, expanded (EMS) and extended (XMS) memory
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>

#include "dos/command.h"
#include "dospc/machine.h"

namespace dospc::dosfs {

namespace {

using namespace dos_error;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view trim_left(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

// The next blank-separated word of `s`, which then holds the rest.
std::string next_word(std::string_view& s) {
  // Leading blanks are dropped, but the rest keeps its own: " NOT EXIST A" returns "NOT" and
  // leaves " EXIST A". Text that is empty or all blanks returns an empty word, which callers use
  // as the sign that an argument is absent.
  s = trim_left(s);
  size_t i = 0;
  while (i < s.size() && !is_blank(s[i])) ++i;
  std::string w(s.substr(0, i));
  s.remove_prefix(i);
  return w;
}

// Arguments and switches of a tail: "/o/b" gives switches "O" and "B"; "*.pm2/b" the
// argument "*.pm2" and the switch "B".
void split_switches(std::string_view tail, std::vector<std::string>& args,
                    std::vector<std::string>& switches) {
  for (const std::string& w : split_words(tail)) {
    size_t slash = w.find('/');
    // A word without a slash gives npos here, so substr takes all of it. A word that starts with a
    // slash adds no argument. As each slash begins a switch, no argument can contain one.
    if (slash != 0) args.push_back(w.substr(0, slash));
    while (slash != std::string::npos) {
      size_t next = w.find('/', slash + 1);
      // For "/o/b" the first pass has slash 0 and next 2, so it takes 2 - 0 - 1 = 1 character,
      // "o"; the second takes everything after the last slash.
      std::string sw = w.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      // Empty switches, as from "//", are dropped, so callers may read sw[0] without a length
      // check.
      if (!sw.empty()) switches.push_back(upper(sw));
      slash = next;
    }
  }
}

std::string group_digits(uint64_t v) {
  std::string s = std::to_string(v);
  // Works from the right so that earlier insertions do not shift later ones: 1234567 becomes
  // 1234,567 and then 1,234,567. The index is signed because a short number starts at zero or
  // below, where no comma belongs.
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  return s;
}

// Text already wider than the column is returned whole, so a large number pushes the line out
// instead of losing digits.
std::string pad_left(std::string s, size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string pad_right(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string dos_date_time(uint16_t date, uint16_t time) {
  char buf[32];
  // Unpacks the DOS formats: hour in bits 11-15 and minute in bits 5-10 of the time; years since
  // 1980 from bit 9, month in bits 5-8 and day in bits 0-4 of the date. Date 0x1CEF with time
  // 0x6C80 prints "07-15-94   1:36p". The year is taken modulo 100, so 2000 prints as 00.
  int hour = time >> 11, minute = (time >> 5) & 63;
  char ampm = hour >= 12 ? 'p' : 'a';
  // Hours 0 and 12 both show as 12, so midnight is 12:00a and noon 12:00p.
  int h12 = hour % 12 == 0 ? 12 : hour % 12;
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d  %2d:%02d%c", (date >> 5) & 15, date & 31,
                ((date >> 9) + 80) % 100, h12, minute, ampm);
  return buf;
}

// "SHIP     PM2" for names that fit 8.3, the whole name otherwise.
std::string listing_name(const std::string& name) {
  // Without this case ".." would split at its second dot into the stem "." and an empty extension,
  // and be listed as a single dot.
  if (name == "." || name == "..") return pad_right(name, 12);
  size_t dot = name.rfind('.');
  // The last dot separates the extension, and a dot in first place does not count, so ".profile"
  // is all stem.
  std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
  // Both forms fill at least 12 columns (8 + 1 + 3), which keeps the sizes lined up; only a longer
  // name pushes them right.
  if (stem.size() <= 8 && ext.size() <= 3) return pad_right(stem, 8) + " " + pad_right(ext, 3);
  return pad_right(name, 12);
}

}  // namespace

// The tail still holds the character that directly follows the command word, which is how "ECHO."
// is told from "ECHO".
void CommandProcessor::cmd_echo(std::string_view tail, const Context& ctx) {
  // An empty tail always returns here, so the uses of tail[0] and substr(1) below have a character
  // to work on.
  if (trim_left(tail).empty() && (tail.empty() || tail[0] != '.')) {
    ctx.out->line(echo_ ? "ECHO is on" : "ECHO is off");
    return;
  }
  // Only one delimiter is removed, so further leading blanks are printed, and "ECHO." prints an
  // empty line.
  std::string_view text = tail.substr(1);  // the delimiter after ECHO
  std::string word = upper(trim_left(text));
  while (!word.empty() && is_blank(word.back())) word.pop_back();
  // After a dot the words are plain text: "ECHO.ON" prints ON and leaves the setting alone.
  if (tail[0] != '.' && (word == "ON" || word == "OFF")) {
    echo_ = word == "ON";
    return;
  }
  ctx.out->line(text);
}

void CommandProcessor::cmd_cd(std::string_view tail, const Context& ctx) {
  std::string arg = next_word(tail);
  if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
    // "CD D:" only reports that drive's directory; it does not make D: the current drive.
    char d = arg.empty() ? state_.drives.current_drive() : upper(arg)[0];
    if (!state_.drives.mapped(d)) {
      ctx.out->line("Invalid drive specification");
      return;
    }
    ctx.out->line(state_.drives.dos_cwd(d));
    return;
  }
  if (dos_.ChangeDirectory(arg) != kOk) ctx.out->line("Invalid directory");
}

// Runs in stages: read the switches, turn the argument into a search pattern, collect all matches,
// sort them if asked, then print. Only the first argument is used.
void CommandProcessor::cmd_dir(std::string_view tail, const Context& ctx) {
  std::vector<std::string> args, switches;
  split_switches(tail, args, switches);
  bool bare = false, sorted = false;
  std::string order;
  for (const std::string& sw : switches) {
    char c = sw[0];
    if (c == 'B') {
      bare = true;
    } else if (c == 'O') {
      sorted = true;
      // Accepts the order with or without a colon: "O:GN" and "OGN" both leave "GN". A bare "O"
      // leaves nothing and gets the default below.
      order = sw.substr(sw.size() > 1 && sw[1] == ':' ? 2 : 1);
      if (order.empty()) order = "GN";
    } else if (c == 'W' || c == 'P' || c == 'A' || c == 'L') {
      // Layout and paging switches: the listing stays as it is.
    } else {
      ctx.out->line("Invalid switch - /" + sw);
      return;
    }
  }
  std::string pattern = args.empty() ? std::string() : args[0];
  Resolved where;
  Status st = state_.drives.resolve(pattern, where, true);
  if (st == Status::InvalidDrive) {
    ctx.out->line("Invalid drive specification");
    return;
  }
  if (st != Status::Ok) {
    ctx.out->line("Path not found");
    return;
  }
  // A directory is listed by its contents: "C:\GAMES" becomes "C:\GAMES\*.*". No backslash is
  // added after a colon, because "D:\*.*" would mean the root of D: and not its current directory.
  // An empty argument becomes "*.*".
  if (where.exists && where.is_dir) {
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':')
      pattern += '\\';
    pattern += "*.*";
  } else if (where.leaf.find('.') == std::string::npos) {
    pattern += ".*";  // DIR NAME lists NAME.*
  }
  state_.drives.resolve(pattern, where, true);  // the directory listed, for the heading
  std::vector<FindData> found;
  FindData f;
  for (uint16_t err = dos_.FindFirst(pattern, dos_attr::kDirectory, f); err == kOk;
       err = dos_.FindNext(f)) {
    if (bare && (f.name == "." || f.name == "..")) continue;
    // f is handed back to FindNext to continue the search, so the listed fields are copied out and
    // f itself is left intact.
    FindData copy;
    copy.name = f.name;
    copy.attributes = f.attributes;
    copy.size = f.size;
    copy.time = f.time;
    copy.date = f.date;
    found.push_back(std::move(copy));
  }
  if (sorted) {
    // The order letters in turn: N name, E extension, S size, D date, G directories
    // first; "-" before a letter reverses it.
    struct Key {
      char what;
      bool reverse;
    };
    std::vector<Key> keys;
    bool reverse = false;
    // A minus applies to the next letter only: "-SN" gives size reversed, then name ascending. An
    // unknown letter adds no key but still uses up a pending minus.
    for (char c : order) {
      if (c == '-') {
        reverse = true;
        continue;
      }
      if (std::string_view("NESDG").find(c) != std::string_view::npos) keys.push_back({c, reverse});
      reverse = false;
    }
    auto split = [](const std::string& n, std::string& stem, std::string& ext) {
      size_t dot = n.rfind('.');
      bool none = dot == std::string::npos || dot == 0;
      stem = none ? n : n.substr(0, dot);
      ext = none ? "" : n.substr(dot + 1);
    };
    // <0, 0, >0 as a is before, beside or after b by one key.
    auto compare = [&](const FindData& a, const FindData& b, char what) -> int {
      std::string as, ae, bs, be;
      split(a.name, as, ae);
      split(b.name, bs, be);
      switch (what) {
        case 'N': return as.compare(bs);
        case 'E': return ae.compare(be);
        // The comparison yields 1 or 0, so together with the -1 this covers all three outcomes.
        case 'S': return a.size < b.size ? -1 : a.size > b.size;
        case 'D': {
          // The date goes in the upper half, so the time decides only between equal dates. The
          // packed fields run from year down to seconds, so comparing the numbers compares the
          // moments.
          uint32_t at = (uint32_t(a.date) << 16) | a.time, bt = (uint32_t(b.date) << 16) | b.time;
          return at < bt ? -1 : at > bt;
        }
        // Only the letters N, E, S, D and G become keys, so nothing but G arrives here.
        default: {  // 'G'
          bool ad = a.attributes & dos_attr::kDirectory, bd = b.attributes & dos_attr::kDirectory;
          return ad == bd ? 0 : ad ? -1 : 1;
        }
      }
    };
    auto less = [&](const FindData& a, const FindData& b) {
      for (const Key& k : keys) {
        int r = compare(a, b, k.what);
        // Reversal flips the sign test and does not negate the whole result. Equal entries
        // therefore never count as less in either direction, as the sort requires.
        if (r != 0) return k.reverse ? r > 0 : r < 0;
      }
      // Entries equal under every key fall back to name order, which a minus does not reverse.
      return dos_name_less(a.name, b.name);
    };
    // "." and ".." stay first.
    auto first = std::find_if(found.begin(), found.end(),
                              [](const FindData& d) { return d.name != "." && d.name != ".."; });
    std::stable_sort(first, found.end(), less);
  }

  if (bare) {
    if (found.empty()) ctx.out->line("File not found");
    for (const auto& d : found) ctx.out->line(d.name);
    return;
  }
  char drive = where.drive;
  std::string dir = std::string(1, drive) + ":\\";
  // The separator goes before each directory but the first, since dir already ends in a backslash:
  // C with games and old gives "C:\GAMES\OLD", and the root stays "C:\".
  for (size_t i = 0; i < where.dirs.size(); ++i) dir += (i ? "\\" : "") + upper(where.dirs[i]);
  ctx.out->line("");
  ctx.out->line(std::string(" Volume in drive ") + drive + " has no label");
  ctx.out->line(" Directory of " + dir);
  ctx.out->line("");
  if (found.empty()) {
    ctx.out->line("File not found");
    return;
  }
  uint64_t files = 0, bytes = 0;
  for (const auto& d : found) {
    bool is_dir = d.attributes & dos_attr::kDirectory;
    // "<DIR>" is padded to the same 10 columns as a size.
    std::string size = is_dir ? std::string("<DIR>     ") : pad_left(group_digits(d.size), 10);
    ctx.out->line(listing_name(d.name) + " " + size + " " + dos_date_time(d.date, d.time));
    if (!is_dir) {
      ++files;
      bytes += d.size;
    }
  }
  struct statvfs vfs {};
  uint64_t free_bytes = 0;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize; widening first keeps
  // the product in 64 bits. If the call fails, 0 bytes free is shown.
  if (::statvfs(where.host_dir.c_str(), &vfs) == 0) free_bytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  ctx.out->line(pad_left(std::to_string(files), 9) + " file(s) " +
                pad_left(group_digits(bytes), 14) + " bytes");
  ctx.out->line(pad_left(group_digits(free_bytes), 33) + " bytes free");
}

// Settles the list of sources first, then copies them one at a time. A source that fails prints
// its message and the loop goes on with the next; only completed copies are counted.
void CommandProcessor::cmd_copy(std::string_view tail, const Context& ctx) {
  std::vector<std::string> args, switches;
  split_switches(tail, args, switches);  // /A /B /V /Y: a binary copy in any case
  if (args.empty()) {
    ctx.out->line("Required parameter missing");
    return;
  }
  if (args.size() > 2) {
    ctx.out->line("Too many parameters - " + args[2]);
    return;
  }
  const std::string& source = args[0];
  std::string target = args.size() > 1 ? args[1] : std::string();

  // The sources: one file, or every file a pattern matches.
  std::vector<std::string> sources;
  std::string source_dir;  // DOS directory part of the pattern, with its separator
  size_t cut = source.find_last_of("\\/:");
  // The search returns bare names, so the part up to the last separator is put back in front:
  // "C:\DOC\*.TXT" keeps "C:\DOC\" and "A:*.TXT" keeps "A:".
  if (cut != std::string::npos) source_dir = source.substr(0, cut + 1);
  if (has_wildcards(source)) {
    FindData f;
    // All names are gathered before the first copy, so files that the copying creates cannot turn
    // up as sources.
    for (uint16_t err = dos_.FindFirst(source, 0, f); err == kOk; err = dos_.FindNext(f))
      sources.push_back(source_dir + f.name);
    if (sources.empty()) {
      ctx.out->line("File not found - " + source);
      ctx.out->line("        0 file(s) copied");
      return;
    }
  } else {
    sources.push_back(source);
  }
  Resolved t;
  // A missing target means the current directory. A target that does not exist yet is taken as a
  // file name.
  bool target_is_dir = target.empty() ||
                       (state_.drives.resolve(target, t) == Status::Ok && t.exists && t.is_dir);
  if (sources.size() > 1 && !target_is_dir) {
    // FIXME: no concatenation of several sources into one file.
    ctx.out->line("Invalid parameter combinations");
    return;
  }

  int copied = 0;
  // The size must fit the 16-bit count that Read takes, so at most 65535.
  std::vector<uint8_t> buf(32768);
  for (const std::string& src : sources) {
    std::string leaf = src.substr(src.find_last_of("\\/:") == std::string::npos ? 0 : src.find_last_of("\\/:") + 1);
    std::string dst = target;
    if (target_is_dir) {
      // "C:\OLD" needs the backslash before the file name, while "D:" must not get one, or the
      // copy would go to the root of D: and not to its current directory.
      if (!dst.empty() && dst.back() != '\\' && dst.back() != '/' && dst.back() != ':') dst += '\\';
      dst += leaf;
    }
    uint16_t in = 0, out = 0;
    // The source is opened before anything is done to the target, so a missing source leaves the
    // target alone.
    if (uint16_t err = dos_.Open(src, OpenAccess::Read, in); err != kOk) {
      ctx.out->line(err == kAccessDenied ? "Access denied - " + src : "File not found - " + src);
      continue;
    }
    std::string src_host = state_.files[in].target;
    Resolved d;
    // Compares host paths and not the names typed, so a relative name and a full path to one file
    // are recognised as the same. This must come before Create.
    if (state_.drives.resolve(dst, d) == Status::Ok && d.exists && d.host() == src_host) {
      dos_.Close(in);
      ctx.out->line("File cannot be copied onto itself");
      continue;
    }
    uint16_t err = dos_.Create(dst, out);
    if (err != kOk) {
      dos_.Close(in);
      ctx.out->line(err == kPathNotFound ? "Path not found"
                    : err == kAccessDenied ? "Access denied"
                    : err == kDiskFull     ? "Insufficient disk space"
                                           : "File creation error");
      continue;
    }
    bool ok = true;
    const char* problem = "";
    for (;;) {
      uint16_t got = 0, put = 0;
      if (dos_.Read(in, buf.data(), uint16_t(buf.size()), got) != kOk) {
        ok = false;
        problem = "Read fault";
        break;
      }
      if (got == 0) break;
      uint16_t werr = dos_.Write(out, buf.data(), got, put);
      // A write can succeed and still store fewer bytes than asked; DOS reports a full disk in
      // this way, so the count is checked as well as the error.
      if (werr != kOk || put < got) {
        ok = false;
        problem = werr == kOk ? "Insufficient disk space" : "Write fault";
        break;
      }
    }
    dos_.Close(in);
    if (ok) {
      // Closing the target can fail too, so the copy counts as done only after this succeeds.
      uint16_t cerr = dos_.Close(out);
      if (cerr != kOk) {
        ok = false;
        problem = cerr == kDiskFull ? "Insufficient disk space"
                  : cerr == kAccessDenied ? "Access denied" : "Write fault";
      }
    } else {
      // A failed copy ends in Abandon and not in Close, because the target may be replaced only by
      // a whole copy.
      dos_.Abandon(out);
    }
    if (!ok) {
      ctx.out->line(problem);
      continue;
    }
    ++copied;
  }
  ctx.out->line(pad_left(std::to_string(copied), 9) + " file(s) copied");
}

void CommandProcessor::cmd_del(std::string_view tail, const Context& ctx) {
  std::vector<std::string> args, switches;
  split_switches(tail, args, switches);
  if (args.empty()) {
    ctx.out->line("Required parameter missing");
    return;
  }
  // Taken by value because the name may be extended below.
  for (std::string name : args) {
    Resolved r;
    Status st = state_.drives.resolve(name, r, true);
    if (st != Status::Ok) {
      ctx.out->line(st == Status::InvalidDrive ? "Invalid drive specification" : "Path not found");
      continue;
    }
    if (r.exists && r.is_dir) {
      // Naming a directory means everything in it: "OLD" becomes "OLD\*.*". r was resolved from
      // the old name, so its leaf is set as well; the wildcard test and the question below depend
      // on it.
      if (!name.empty() && name.back() != '\\' && name.back() != '/' && name.back() != ':') name += '\\';
      name += "*.*";
      r.leaf = "*.*";
    }
    if (!has_wildcards(r.leaf)) {
      uint16_t err = dos_.Delete(name);
      if (err == kFileNotFound) ctx.out->line("File not found");
      else if (err == kAccessDenied) ctx.out->line("Access denied");
      else if (err != kOk) ctx.out->line("Path not found");
      continue;
    }
    // Narrower patterns such as "*.TXT" are deleted without a question.
    if (r.leaf == "*.*" || r.leaf == "*") {
      ctx.out->write("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
      // ReadKey returns the scan code in the high byte and the character in the low byte; the cast
      // keeps the character.
      uint8_t answer = uint8_t(m_.keyboard.ReadKey());
      ctx.out->line(std::string(1, char(answer >= 0x20 && answer < 0x7F ? answer : ' ')));
      // Any answer but Y skips this argument only; later ones are still handled.
      if (answer != 'y' && answer != 'Y') continue;
    }
    std::string dir = name.substr(0, name.find_last_of("\\/:") == std::string::npos ? 0 : name.find_last_of("\\/:") + 1);
    std::vector<std::string> victims;
    FindData f;
    // The search is finished before the first deletion, so removing files cannot disturb it.
    for (uint16_t err = dos_.FindFirst(name, 0, f); err == kOk; err = dos_.FindNext(f))
      victims.push_back(dir + f.name);
    if (victims.empty()) ctx.out->line("File not found");
    bool denied = false;
    // The |= does not short-circuit, so each file is tried even after a refusal, and one message
    // covers all refusals.
    for (const auto& v : victims) denied |= dos_.Delete(v) == kAccessDenied;
    if (denied) ctx.out->line("Access denied");
  }
}

// Takes words off rest one by one; whatever follows the condition is the command.
void CommandProcessor::cmd_if(std::string_view tail, const Context& ctx) {
  std::string_view rest = tail;
  std::string w = next_word(rest);
  bool negate = false;
  if (iequal(w, "NOT")) {
    negate = true;
    w = next_word(rest);
  }
  bool cond = false;
  if (iequal(w, "EXIST")) {
    std::string name = next_word(rest);
    if (name.empty()) {
      ctx.out->line("Syntax error");
      return;
    }
    FindData f;
    // True as soon as one entry matches, so a wildcard pattern may be given.
    cond = dos_.FindFirst(name, 0, f) == kOk;
  } else if (iequal(w, "ERRORLEVEL")) {
    std::string n = next_word(rest);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) {
      ctx.out->line("Syntax error");
      return;
    }
    // True for any exit code at or above n, so with an exit code of 2 "ERRORLEVEL 1" holds. The
    // digit test above and the cut to five characters keep stoi from throwing, as the value is at
    // most 99999.
    cond = errorlevel_ >= std::stoi(n.substr(0, 5));
  } else if (size_t eq = w.find("=="); eq != std::string::npos) {
    // Both sides come from one word, so there can be no blanks around "==". The comparison is
    // case-sensitive: "A==a" is false.
    cond = w.substr(0, eq) == w.substr(eq + 2);
  } else {
    ctx.out->line("Syntax error");
    return;
  }
  // Checked before the condition is used, so a line without a command is an error whether the
  // condition holds or not.
  if (trim_left(rest).empty()) {
    ctx.out->line("Syntax error");
    return;
  }
  // Runs when exactly one of the two is true: the condition holds without NOT, or fails with it.
  if (cond != negate) run(rest, ctx);
}

void CommandProcessor::cmd_mem(std::string_view, const Context& ctx) {
  auto row = [&](uint64_t bytes, const char* what) {
    ctx.out->line(pad_left(std::to_string(bytes), 10) + " bytes " + what);
  };
  ctx.out->line("");
  // A fixed 655360, not a measured amount.
  row(640 * 1024, "total conventional memory");
  if (m_.ems.installed()) {
    uint16_t free_pages = 0, total_pages = 0;
    if (m_.ems.GetPageCounts(free_pages, total_pages) == Ems::kOk) {
      // Widened before multiplying so that the byte count is computed in 64 bits.
      row(uint64_t(total_pages) * Ems::kPageSize, "total EMS memory");
      row(uint64_t(free_pages) * Ems::kPageSize, "free EMS memory");
    }
  }
  if (m_.xms.installed()) {
    uint16_t largest_kb = 0, total_kb = 0;
    uint8_t error = 0;
    m_.xms.QueryFree(largest_kb, total_kb, error);
    row(uint64_t(total_kb) * 1024, "available XMS memory");
  }
  ctx.out->line("");
}

}  // namespace dospc::dosfs
