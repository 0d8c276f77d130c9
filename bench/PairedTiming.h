#pragma once

// Timing a piece of ours against its baseline in the same run, the two
// interleaved so that a noisy machine slows both alike.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums of both timings; reports ours_ms, baseline_ms, ratio and
// ratio_to_limit (<= 1 meets the limit).
struct Pair {
  double ours = 0, baseline = 0;
  int runs = 0;
  void report(benchmark::State& state, double limit) const {
    state.counters["ours_ms"] = ours / runs * 1000;
    state.counters["baseline_ms"] = baseline / runs * 1000;
    state.counters["ratio"] = ours / baseline;
    state.counters["ratio_to_limit"] = ours / baseline / limit;
  }
};

}  // namespace bench
