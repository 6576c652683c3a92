#pragma once
// The path component: a scene object that carries a route. The path is held in
// the object's own space; queries answer in world space through the object's
// transform (the route builder's object normally sits at the origin, so the
// two agree).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/path/path_holder.h"

namespace eng {

class PathCreator : public Component {
public:
    PathHolder& holder() { return holder_; }
    const PathHolder& holder() const { return holder_; }
    bool hasPath() const { return holder_.hasPath(); }
    const VertexPath& path() const { return holder_.path(); }

    // World-space queries; all require hasPath().
    glm::vec3 GetPointAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::quat GetRotationAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    float GetClosestDistanceAlongPath(const glm::vec3& worldPosition) const;

private:
    PathHolder holder_;
};

} // namespace eng
