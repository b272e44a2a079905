// A thread that waits for the limit or for the stop, whichever comes first. At the
// limit it writes its line with write(2) (stdio may be locked by the stuck thread) and
// leaves with _exit: nothing of the stuck program can be unwound or flushed safely.
#include "machine/watchdog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace dospc {

Watchdog::Watchdog(double limit_s) {
  char line[128];
  int n = std::snprintf(line, sizeof line,
                        "dospc: the wall-clock limit of %g s was reached (the program was stuck)\n",
                        limit_s);
  std::string message(line, n > 0 ? size_t(n) : 0);
  auto limit = std::chrono::duration<double>(limit_s);
  thread_ = std::thread([this, limit, message] {
    std::unique_lock lock(mutex_);
    if (stopped_.wait_for(lock, limit, [this] { return stop_; })) return;
    ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
    (void)ignored;
    ::_exit(4);
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_one();
  thread_.join();
}

}  // namespace dospc
