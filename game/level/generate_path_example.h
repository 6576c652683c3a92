#pragma once
// The route builder: turns the track's waypoints into the route, an open
// Bezier path on the path component of its own object, which the path
// follower reads. Built once per load, when the generator has placed the
// whole track.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
}

namespace pip {

class GeneratePathExample : public eng::Behaviour {
public:
    static constexpr float kNormalsAngle = 90.0f;

    // Kept for the scene; the route is always built open.
    bool closedLoop = true;
    std::vector<eng::Handle<eng::Object>> waypoints;

    void GenerateCombinedPath();
};

} // namespace pip
