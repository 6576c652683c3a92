#pragma once
// Clips made of simple periodic motions, looked up by name:
//   Idle, Run, Think (hand to head), Victory and Cheer (arms up), Kick, Dance,
//   Fall, Win, Ice (shiver), Fire (hop).
// A clip is a pure function of the time since its state began, so the same
// time always gives the same pose. Games may add their own.
#include <string>

#include "engine/anim/pose.h"

namespace eng {

using ClipFunction = Pose (*)(float seconds);

// Null for an unknown name.
ClipFunction FindClip(const std::string& name);
// Adds or replaces a clip.
void RegisterClip(const std::string& name, ClipFunction clip);

} // namespace eng
