#pragma once
// Where a frame drawn from a camera can show cosmetic motion. Nothing beyond
// the fog's end, past the far plane or behind the camera is drawn. The far
// plane's corners lie about a fifth farther than its centre, and a prop
// reaches a few metres around its origin. The screen's reader (a look at
// the world that draws nothing) takes the cues within a prop's reach of the
// frustum inside the same distance: all of the drawn frame's cues it can see.
#include <algorithm>

#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/frame_data.h"

namespace eng {

// How far a prop's mesh may reach from the object its motion turns.
constexpr float kPropReach = 10.0f;

struct CosmeticReach {
    glm::vec3 point{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float radius = 0.0f;
    float behind = 0.0f;
};

inline CosmeticReach CosmeticReachOf(const CameraView& view, float fogStart, float fogEnd) {
    float reach = view.farPlane * 1.3f;
    if (fogEnd > fogStart) reach = std::min(reach, fogEnd);
    return {view.position, view.rotation * glm::vec3(0.0f, 0.0f, 1.0f), reach + kPropReach, kPropReach};
}

} // namespace eng
