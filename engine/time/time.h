#pragma once
// Frame time as behaviours see it. Scaled time stops at time scale 0; the
// fixed physics step runs on scaled time.
#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0.0f;          // scaled, seconds, of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // scaled game clock
    double unscaledTime = 0.0;       // real seconds since start
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long frame counts as at most this much
    int maxFixedStepsPerFrame = 8;        // beyond it, the backlog is dropped
    uint64_t frameCount = 0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;     // physics-step backlog in scaled seconds
    bool inFixedStep = false;
};

} // namespace eng
