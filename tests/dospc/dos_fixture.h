// A machine whose drive C: and data directory are fresh host directories.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dospc/machine.h"

namespace dostest {

namespace fs = std::filesystem;

inline std::string read_host(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void write_host(const fs::path& p, const std::string& text, mode_t mode = 0644) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  ::chmod(p.c_str(), mode);
}

// Names in a host directory, hidden ones included (a leftover temporary file shows).
inline std::vector<std::string> host_names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dos_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    base = tmpl;
    c = base / "c";
    data = base / "data";
    fs::create_directories(c);
    fs::create_directories(data);
  }

  // The machine is made on first use, so a test can map further drives first.
  dospc::Machine& m() {
    if (!machine_) {
      settings.drive_c = c.string();
      settings.data_dir = data.string();
      machine_ = std::make_unique<dospc::Machine>(settings);
      dospc::set_current_machine(machine_.get());
    }
    return *machine_;
  }
  dospc::Dos& dos() { return m().dos; }
  std::string screen() { return m().video_bios.text_screen_utf8(); }

  void TearDown() override {
    if (machine_) dospc::set_current_machine(nullptr);
    machine_.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  // Reads a whole DOS file through the services; "" with `err` set when it fails.
  std::string read_dos(const std::string& path, uint16_t* err = nullptr) {
    uint16_t h = 0;
    uint16_t e = dos().Open(path, dospc::OpenAccess::Read, h);
    if (err) *err = e;
    if (e) return {};
    std::string out;
    char buf[512];
    uint16_t n = 0;
    while (dos().Read(h, buf, sizeof buf, n) == 0 && n > 0) out.append(buf, n);
    dos().Close(h);
    return out;
  }

  // Runs `command` under a headless front end whose script closes the "window" after
  // 300 ms; returns the exit status the program ended with, or -1 when it went on.
  int exec_until_window_closes(const std::string& command) {
    write_host(base / "quit.txt", "wait 300ms\nquit\n");
    std::string error;
    auto fe = dospc::make_headless_frontend(m(), (base / "quit.txt").string(), error);
    EXPECT_TRUE(fe) << error;
    if (!fe) return -1;
    m().set_frontend(fe.get());
    int status = -1;
    try {
      dos().Exec(command);
    } catch (const dospc::ProgramExit& e) {
      status = e.status;
    }
    m().set_frontend(nullptr);
    return status;
  }

  fs::path base, c, data;
  dospc::Settings settings;

 private:
  std::unique_ptr<dospc::Machine> machine_;
};

}  // namespace dostest
