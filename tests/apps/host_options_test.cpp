// --help, --version and unknown "--" options, answered before the virtual PC starts.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

using namespace testsupport;

const char* const kPrograms[] = {"pixmold", "pmhelp", "tvbuild", "ptredit", "tvview", "mousedemo", "dospc-demo"};

std::string exe(const std::string& name) { return std::string(SUITE_BIN_DIR) + "/" + name; }

TEST(HostOptions, HelpVersionAndUnknownOptionsForEveryProgram) {
  for (const std::string name : kPrograms) {
    SCOPED_TRACE(name);
    auto dir = fresh_dir("host-options-" + name);
    // A bad machine setting does not stop the answers: the machine never starts.
    RunResult help = run_headless(exe(name), dir, "", {"--help"}, {{"DOSPC_TIMEOUT", "soon"}});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: " + name, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\"Machine settings\" in README.md"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("script ran out"), std::string::npos);

    RunResult version = run_headless(exe(name), dir, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind(name + " (Tarvik suite) ", 0), 0u) << version.out;

    RunResult bad = run_headless(exe(name), dir, "", {"--colour"});
    EXPECT_EQ(bad.status, 2);
    const std::string usage = help.out.substr(0, help.out.find('\n'));
    EXPECT_NE(bad.err.find("unknown option --colour\n" + usage + "\n"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty()) << bad.out;
  }
}

TEST(HostOptions, AProgramsOwnOptionsStillReachIt) {
  auto dir = fresh_dir("host-options-own");
  // tvview's own option goes through to the program, which then wants its FILE.
  RunResult r = run_headless(exe("tvview"), dir, "", {"--mode13"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Usage: tvview"), std::string::npos) << r.out;
}

}  // namespace
