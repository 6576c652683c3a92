/*
 * Copies vectors, quaternions and poses between glm and Bullet component by component, with no
 * change of axes or units.
 */
#pragma once
// glm <-> Bullet conversions. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::physics_internal {

inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's constructor takes w first, Bullet's takes it last: Bullet's identity (0, 0, 0, 1) becomes
// quat(1, 0, 0, 0).
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace eng::physics_internal
