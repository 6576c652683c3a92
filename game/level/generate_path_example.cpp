#include "game/level/generate_path_example.h"

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/path/bezier_path.h"
#include "engine/path/path_creator.h"

namespace pip {

void GeneratePathExample::GenerateCombinedPath() {
    if (waypoints.empty()) return;
    // The start segment's first waypoint lies behind the runner's start: the
    // route begins at the next one. The list itself loses it.
    waypoints.erase(waypoints.begin());

    eng::PathCreator* creator = object().GetComponent<eng::PathCreator>();
    if (!creator) return;

    // The path lives in this object's space and answers in world space, so
    // the waypoints' world positions go in as seen from here: the route then
    // passes through them wherever this object stands.
    std::vector<glm::vec3> points;
    points.reserve(waypoints.size());
    for (const auto& w : waypoints)
        if (eng::Object* o = w.Get()) points.push_back(transform().InverseTransformPoint(o->transform().position()));
    // With nothing left to pass through, the previous route stays.
    if (points.empty()) return;
    // Always open, whatever closedLoop says: the runner must not be led from
    // the end segment back to the start.
    // Built at its normals angle, so its frames are made once; the angle is
    // still set after, for whoever follows the route's changes.
    eng::BezierPath route(points, false);
    route.SetGlobalNormalsAngle(kNormalsAngle);
    creator->holder().SetBezierPath(std::move(route));
    creator->holder().SetGlobalNormalsAngle(kNormalsAngle);
}

ENG_REGISTER_COMPONENT(GeneratePathExample, 0) {
    type.Field("closedLoop", &GeneratePathExample::closedLoop)
        .Field("waypoints", &GeneratePathExample::waypoints)
        .Operation("GenerateCombinedPath", &GeneratePathExample::GenerateCombinedPath);
}

} // namespace pip
