// The DOS test programs (tests/dos_programs, assembled by the build) and DOSBox, which
// the command processor runs them in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace testsupport {

inline std::filesystem::path dos_program(const std::string& name) {
  return std::filesystem::path(SUITE_DOS_PROGRAMS_DIR) / name;
}

// Copies the stand-ins for the librarian and the linker (LIB.EXE, LINK.EXE) and
// WAITKEY.COM into `dir`, as into a compiler's folder.
inline void install_dos_programs(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const char* name : {"LIB.EXE", "LINK.EXE", "WAITKEY.COM"})
    std::filesystem::copy_file(dos_program(name), dir / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// What a stand-in writes: its banner, the command tail as DOS hands it over (with its
// leading blank, trailing blanks dropped), CR LF, then the response file's bytes.
inline std::string lib_output(const std::string& tail, const std::string& response = "") {
  return "Librarian stand-in, command tail: " + tail + "\r\n" + response;
}
inline std::string link_output(const std::string& tail, const std::string& response = "") {
  return "Linker stand-in, command tail: " + tail + "\r\n" + response;
}

// True when `dosbox` is an executable on PATH.
inline bool dosbox_installed() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/dosbox").c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace testsupport

// A test that needs DOSBox is skipped, saying so, when it is not installed.
#define SKIP_WITHOUT_DOSBOX()                                                      \
  do {                                                                             \
    if (!testsupport::dosbox_installed())                                          \
      GTEST_SKIP() << "needs DOSBox (Debian package dosbox), which is not installed"; \
  } while (0)
