#pragma once
// A path laid out on a scene object for things that travel along it (the
// fire and ice effects): waypoints in the object's own space, in order, and
// how to pass through them. Read in world space when a motion starts.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween_ops.h"

namespace pip {

class MotionPath : public eng::Component {
public:
    std::vector<glm::vec3> wayPoints;
    eng::PathType pathType = eng::PathType::CatmullRom;

    // The waypoints through the carrying object's current transform.
    std::vector<glm::vec3> WorldPoints() const;
};

} // namespace pip
