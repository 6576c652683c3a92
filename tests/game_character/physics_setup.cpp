/*
 * Installs the physics system in a world and gives an object a kinematic body, apart from the
 * animator's header.
 */
#include "tests/game_character/physics_setup.h"

#include "engine/core/object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace pip::test {

void InstallPhysics(eng::World& world) { eng::PhysicsSystem::Install(world); }

void AddKinematicBody(eng::Object& object) { object.AddComponent<eng::Rigidbody>().isKinematic = true; }

} // namespace pip::test
