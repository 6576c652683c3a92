#pragma once
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace eng {

// One frame, in this order (the only place that decides it):
//   input → subsystems' frame begin (interface taps) → first frames of new
//   behaviours → physics steps due (fixed step on scaled time; each runs the
//   behaviours' physics-step hooks, then the physics subsystem, which steps the
//   world and delivers trigger contacts) → frames → timed sequences → tweens →
//   late frames, then subsystems' late frame (cameras) → render → deferred
//   destroys → pending scene load.
// realDt is the real duration of the frame; headless runs pass a fixed value.
void RunFrame(World& world, float realDt, InputBackend* input = nullptr);

// Steps `frames` frames of `dt` real seconds each.
void RunFrames(World& world, int frames, float dt = 1.0f / 60.0f, InputBackend* input = nullptr);

} // namespace eng
