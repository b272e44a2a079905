// Machine settings read in this process: the defaults with nothing set, and which
// DOSPC_ names count as typos. (Bad values are refused in demo_run_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "dospc/settings.h"

namespace {

// Sets or unsets variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value, 1);
    else ::unsetenv(name.c_str());
  }
  ~ScopedEnv() {
    for (auto& [name, old] : saved_) {
      if (old) ::setenv(name.c_str(), old->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Settings, WithNothingSetAMachineWithoutDisplayIsHeadless) {
  ScopedEnv env;
  for (const char* name : {"DOSPC_FRONTEND", "DOSPC_SCRIPT", "DOSPC_DRIVE_C", "DOSPC_TIMEOUT",
                           "DISPLAY", "WAYLAND_DISPLAY"})
    env.set(name, nullptr);
  dospc::Settings s = dospc::Settings::from_environment();
  EXPECT_EQ(s.frontend, dospc::Settings::FrontEndKind::Headless);
  EXPECT_EQ(s.timeout_s, 120);
  EXPECT_EQ(s.drive_c, "");
  env.set("DISPLAY", ":0");
  EXPECT_EQ(dospc::Settings::from_environment().frontend, dospc::Settings::FrontEndKind::Sdl);
}

TEST(Settings, UnknownNamesAreTheDospcNamesNotInTheTable) {
  ScopedEnv env;
  env.set("DOSPC_FRONTEDN", "sdl");
  env.set("DOSPC_DRIVE_Q", "/tmp");      // a further drive: known
  env.set("DOSPC_DRIVE_QQ", "/tmp");     // not a drive letter
  env.set("DOSPC_drive_c", "/tmp");      // names are upper case
  env.set("NOT_DOSPC_THING", "1");       // not a machine setting at all
  std::vector<std::string> unknown = dospc::Settings::unknown_names();
  auto listed = [&](const char* name) {
    return std::find(unknown.begin(), unknown.end(), name) != unknown.end();
  };
  EXPECT_TRUE(listed("DOSPC_FRONTEDN"));
  EXPECT_TRUE(listed("DOSPC_DRIVE_QQ"));
  EXPECT_TRUE(listed("DOSPC_drive_c"));
  EXPECT_FALSE(listed("DOSPC_DRIVE_Q"));
  EXPECT_FALSE(listed("NOT_DOSPC_THING"));
  EXPECT_TRUE(std::is_sorted(unknown.begin(), unknown.end()));
  std::string known = dospc::Settings::known_names();
  EXPECT_NE(known.find("DOSPC_FRONTEND, "), std::string::npos) << known;
  EXPECT_NE(known.find("DOSPC_DRIVE_D ... DOSPC_DRIVE_Z"), std::string::npos) << known;
}

}  // namespace
