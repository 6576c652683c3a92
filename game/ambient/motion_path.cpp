/*
 * Turns way points given in the object's local space into world positions, and registers the
 * path's fields and curve types by name.
 */
#include "game/ambient/motion_path.h"

#include "engine/core/transform.h"
#include "engine/data/registry.h"

ENG_REGISTER_ENUM(eng::PathType, {{eng::PathType::Linear, "Linear"}, {eng::PathType::CatmullRom, "CatmullRom"}});

namespace pip {

// Computed afresh on each call; points taken earlier do not follow the object.
std::vector<glm::vec3> MotionPath::WorldPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(wayPoints.size());
    for (const glm::vec3& p : wayPoints) out.push_back(transform().TransformPoint(p));
    return out;
}

ENG_REGISTER_COMPONENT(MotionPath, 0) {
    type.Field("wayPoints", &MotionPath::wayPoints).Field("pathType", &MotionPath::pathType);
}

} // namespace pip
