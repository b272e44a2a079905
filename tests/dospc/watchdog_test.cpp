// The backstop of the headless wall-clock limit: it ends a process stuck in a host call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "machine/watchdog.h"

namespace {

TEST(WatchdogDeathTest, EndsAProcessBlockedInAHostCallWithStatus4) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dospc::Watchdog limit(0.2);
        int fds[2];
        if (::pipe(fds) != 0) ::_exit(99);
        char c;
        ssize_t ignored = ::read(fds[0], &c, 1);  // nobody ever writes: blocks for good
        (void)ignored;
        ::_exit(98);
      },
      ::testing::ExitedWithCode(4), "wall-clock limit of 0.2 s was reached");
}

TEST(WatchdogDeathTest, OneStoppedInTimeNeverFires) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        { dospc::Watchdog limit(0.1); }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
