// Benchmark main with ratio lines: each benchmark runs as usual, then every registered
// pair is printed as "name / limit = ratio", so a speed goal is read in the same run as
// the limit it is measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

struct Ratio {
  std::string name, against, goal;  // goal: e.g. "< 1.5", printed for the reader
};

inline std::vector<Ratio>& ratios() {
  static std::vector<Ratio> r;
  return r;
}

// `n` as the compiler cannot see it. A memset or memcpy of a constant length is inlined,
// often as rep stos / rep movs, which is several times slower than the C library's call;
// a limit must be that call.
inline size_t HiddenLength(size_t n) {
  benchmark::DoNotOptimize(n);
  return n;
}

// Registers a ratio line: time of `name` over time of `against`.
inline bool ratio(std::string name, std::string against, std::string goal = "") {
  ratios().push_back({std::move(name), std::move(against), std::move(goal)});
  return true;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median of them stands for the benchmark, else its one run. A
    // ratio line names a benchmark by its function and arguments, without the
    // "/min_time:", "/repeats:" ... that its own settings add.
    for (const auto& r : runs) {
      if (r.error_occurred) continue;
      const std::string key = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      if (r.run_type == Run::RT_Iteration) times_[key] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") medians_[key] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (time per call over the limit or peer, same run):\n");
    for (const auto& [name, t] : medians_) times_[name] = t;
    for (const auto& r : ratios()) {
      auto a = times_.find(r.name), b = times_.find(r.against);
      if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
      const double value = a->second / b->second;
      std::string goal = r.goal.empty() ? "" : "(goal " + r.goal + ")";
      if (Misses(value, r.goal)) goal += " MISSED";
      std::printf("  %-44s / %-36s = %6.2f  %s\n", r.name.c_str(), r.against.c_str(), value, goal.c_str());
    }
  }

 private:
  // Whether a ratio misses a goal that starts "< X" or "<= X" (other goals are read by
  // the reader).
  static bool Misses(double value, const std::string& goal) {
    const bool or_equal = goal.rfind("<=", 0) == 0;
    if (!or_equal && goal.rfind("<", 0) != 0) return false;
    const char* start = goal.c_str() + (or_equal ? 2 : 1);
    char* end = nullptr;
    const double limit = std::strtod(start, &end);
    if (end == start) return false;
    // The ratio as printed, so that a line never reads "1.00 (goal <= 1) MISSED".
    const double shown = std::round(value * 100) / 100;
    return or_equal ? shown > limit : shown >= limit;
  }

  std::map<std::string, double> times_, medians_;
};

}  // namespace benchsupport

#define BENCH_MAIN_WITH_RATIOS()                                  \
  int main(int argc, char** argv) {                               \
    benchmark::Initialize(&argc, argv);                           \
    benchsupport::RatioReporter reporter;                         \
    benchmark::RunSpecifiedBenchmarks(&reporter);                 \
    benchmark::Shutdown();                                        \
    return 0;                                                     \
  }
