/*
 * Samples points and rotations in the path's local space and carries them out to world; the
 * closest-distance search carries its world position in first.
 */
#include "engine/path/path_creator.h"

namespace eng {

glm::vec3 PathCreator::GetPointAtDistance(float d, EndOfPathInstruction end) const {
    return transform().TransformPoint(path().GetPointAtDistance(d, end));
}

glm::quat PathCreator::GetRotationAtDistance(float d, EndOfPathInstruction end) const {
    return glm::normalize(transform().rotation() * path().GetRotationAtDistance(d, end));
}

float PathCreator::GetClosestDistanceAlongPath(const glm::vec3& worldPosition) const {
    // The result stays in local path units, so GetPointAtDistance takes it unchanged.
    return path().GetClosestDistanceAlongPath(transform().InverseTransformPoint(worldPosition));
}

} // namespace eng
