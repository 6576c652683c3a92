/*
 * Advances the clocks once per frame and runs the world's stages against them. Physics is paid for
 * from an accumulator of scaled time, so a frame may run no fixed step or several.
 */
#include "engine/time/frame_loop.h"

#include <algorithm>

namespace eng {


void RunFrame(World& w, float realDt, InputBackend* input) {
    Time& t = w.time;
    if (input) input->BeginFrame(w.input);

    realDt = std::max(0.0f, realDt);
    t.frameCount++;
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    t.timeScale = std::max(0.0f, t.timeScale);
    // Only the scaled clock is capped: a 1 s frame at scale 0.5 with a 1/3 s cap adds about 0.167
    // s here, while unscaledTime takes the full second.
    t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    w.routines.SetClock(t.time, t.unscaledTime, t.frameCount);

    for (Subsystem* s : w.subsystems()) s->BeginFrame();
    w.StartPendingBehaviours();

    double& acc = t.fixedAccumulator;
    acc += t.deltaTime;
    int steps = 0;
    // fixedDeltaTime is re-read every step: a behaviour may change it mid-frame.
    while (t.fixedDeltaTime > 0.0f && acc >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        const float step = t.fixedDeltaTime;
        t.inFixedStep = true;
        w.FixedUpdateBehaviours();
        for (Subsystem* s : w.subsystems()) s->PhysicsStep(step);
        t.inFixedStep = false;
        acc -= step;
        t.fixedTime += step;
        ++steps;
    }
    // After 8 steps of 0.02 s out of a 0.333 s backlog, the 0.173 s left is cut to 0.02 s, one
    // step due next frame.
    if (steps == t.maxFixedStepsPerFrame) acc = std::min(acc, static_cast<double>(t.fixedDeltaTime));

    w.UpdateBehaviours();
    w.routines.Tick();
    w.tweens.Tick(t.deltaTime, t.unscaledDeltaTime);
    w.LateUpdateBehaviours();
    for (Subsystem* s : w.subsystems()) s->LateFrame();
    for (Subsystem* s : w.subsystems()) s->Render();
    w.FlushDestroyed();
    w.ApplyPendingSceneLoad();
}

void RunFrames(World& w, int frames, float dt, InputBackend* input) {
    for (int i = 0; i < frames; ++i) RunFrame(w, dt, input);
}

} // namespace eng
