/*
 * Forwards each static scene query to the PhysicsSystem registered with the given World. A query
 * looks the system up, lets Sync carry over what changed in the scene, and only then asks the
 * PhysicsWorld, so one made between two steps does not answer from old poses. Without a system the
 * answer is false or 0.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/system_user_data.h"

namespace eng {

bool Physics::CheckSphere(World& world, glm::vec3 position, float radius, LayerMask mask) {
    PhysicsSystem* physics = PhysicsSystem::Find(world);
    if (!physics) return false;
    physics->Sync();
    return physics->physicsWorld().CheckSphere(position, radius, mask);
}

bool Physics::CheckSphereQuick(World& world, glm::vec3 position, float radius, LayerMask mask) {
    PhysicsSystem* physics = PhysicsSystem::Find(world);
    if (!physics) return false;
    physics->Sync();
    return physics->physicsWorld().CheckSphereQuick(position, radius, mask);
}

uint64_t Physics::SolidsStamp(World& world, LayerMask mask) {
    PhysicsSystem* physics = PhysicsSystem::Find(world);
    if (!physics) return 0;
    physics->Sync();
    return physics->physicsWorld().SolidsStamp(mask);
}

bool Physics::Raycast(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit, bool includeTriggers) {
    PhysicsSystem* physics = PhysicsSystem::Find(world);
    if (!physics) return false;
    physics->Sync();
    const std::optional<RayHit> found =
        physics->physicsWorld().Raycast(origin, direction, maxDistance, mask, includeTriggers);
    if (!found) return false;
    if (hit) {
        hit->point = found->point;
        hit->normal = found->normal;
        hit->distance = found->distance;
        // The ray result carries the packed user data that PhysicsSystem::Admit stored; it is
        // resolved through the world's slots to give the caller a scene Collider.
        hit->collider = physics_internal::ColliderOf(found->userData, world.slots()).Get();
    }
    return true;
}

} // namespace eng
