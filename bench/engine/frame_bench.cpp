// One frame of a busy scene: 5,000 behaviours, 1,000 running tweens and 500
// sequences waiting on time.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween_ops.h"

using namespace eng;

namespace {

struct Spinner : Behaviour {
    float angle = 0.0f;
    void Update() override { angle += world().time.deltaTime * 90.0f; }
};

struct Waiter : Behaviour {
    Routine Loop() {
        // At 60 frames a second each waiter wakes about every 30 frames; in the others it only
        // waits.
        for (;;) co_await WaitSeconds{0.5f};
    }
};

void BM_Frame(benchmark::State& state) {
    World w;
    std::vector<Object*> objs;
    for (int i = 0; i < 5000; ++i) {
        Object* o = w.CreateObject("o");
        o->AddComponent<Spinner>();
        objs.push_back(o);
    }
    RunFrame(w, 1 / 60.f);
    // The tweens loop without end, so their number holds however many frames are timed; a single
    // pass would be over after about 60.
    for (int i = 0; i < 1000; ++i)
        TweenLocalMoveX(*objs[static_cast<size_t>(i)], 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 500; ++i) {
        // Objects 1000 to 1499 get the waiters and 0 to 999 the tweens, so no object carries both.
        auto& wt = objs[static_cast<size_t>(1000 + i)]->AddComponent<Waiter>();
        wt.StartRoutine(wt.Loop());
    }
    // Runs the new tweens and routines once before timing starts.
    RunFrame(w, 1 / 60.f);
    for (auto _ : state) RunFrame(w, 1 / 60.f);
    state.counters["behaviours"] = w.behaviourCount();
    state.counters["tweens"] = static_cast<double>(w.tweens.Count());
    state.counters["sequences"] = static_cast<double>(w.routines.Count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
