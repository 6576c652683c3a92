/*
 * Passes the world on to the physics system's own installer.
 */
#include "physics_scene.h"

#include "engine/physics/physics_system.h"

namespace pip::test {

void InstallPhysics(eng::World& world) { eng::PhysicsSystem::Install(world); }

} // namespace pip::test
