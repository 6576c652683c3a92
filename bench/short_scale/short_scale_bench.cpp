// One money text as the interface writes it: precision 3, threshold one
// million, symbols. Values below and above the threshold take different paths.
#include <benchmark/benchmark.h>

#include "game/flow/short_scale.h"

namespace {

void BM_ParseDouble(benchmark::State& state) {
    const double value = static_cast<double>(state.range(0)) + 0.5678;
    const int precision = 3;
    for (auto _ : state) {
        std::string text = pip::ShortScale::ParseDouble(value, precision, 1'000'000.0, true);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ParseDouble)->Arg(1234)->Arg(1'234'567)->Arg(2'500'000'000);

} // namespace

BENCHMARK_MAIN();
