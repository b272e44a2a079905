// The backstop of the headless wall-clock limit. Private to dospc.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace dospc {

// Ends the whole process with exit status 4 once `limit_s` seconds of wall time have
// passed since it was made, whatever the program is blocked in (a host call that never
// returns included). Destroying it first stops the watch.
class Watchdog {
 public:
  explicit Watchdog(double limit_s);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace dospc
