#pragma once
// The path of a blend between two rigs that both aim at something. A straight
// blend of position and rotation between a rig in front of a target and one
// behind it turns the camera sideways half way and loses the target; this one
// swings the camera round the aim point instead (about the vertical, the
// shorter way, height and distance eased between the two), always looking at
// the aim point as it moves from the old one to the new.
#include <glm/vec3.hpp>

#include "engine/render/frame_data.h"

namespace eng {

// The view at s (0..1) of the way. False when either camera stands straight
// above or below its aim point (no direction to swing from); the caller then
// blends in a straight line.
bool OrbitBlend(const CameraView& from, glm::vec3 fromAim, const CameraView& to, glm::vec3 toAim, float s,
                CameraView& out);

} // namespace eng
