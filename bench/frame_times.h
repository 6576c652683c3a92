#pragma once
// The frame-time counters every windowed benchmark reports: the median and
// the 99th percentile of the frames it timed, in milliseconds. Sorts `ms`.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace pip_bench {

inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

} // namespace pip_bench
