#pragma once

// Timing a piece of ours against its baseline in the same run, the two
// interleaved so that a noisy machine slows both alike.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <functional>

#include "playback/PooledPaint.h"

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

// Times `ours` against `baseline`, in turn, for as long as the benchmark
// runs, and reports against `limit`.
template <class Ours, class Baseline>
void timePaired(benchmark::State& state, Ours&& ours, Baseline&& baseline, double limit) {
  Pair p;
  for (auto _ : state) {
    const double t = seconds(ours);
    p.baseline += seconds(baseline);
    p.ours += t;
    ++p.runs;
    state.SetIterationTime(t);
  }
  p.report(state, limit);
}

// A drawing job run as the player control runs it: on a pool thread (see
// runInPaintPool).
inline std::function<void()> pooled(const std::function<void()>& job) {
  return [job] { playback::runInPaintPool(job); };
}

// The main of the benchmark programs: offscreen, in a GUI application.
inline int runOffscreenBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
