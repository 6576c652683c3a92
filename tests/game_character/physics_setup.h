#pragma once
// Physics for the character tests, kept out of the scene header: the
// physics system's header and the animator's cannot share a translation
// unit (both name an eng::Joint).
namespace eng {
class Object;
class World;
} // namespace eng

namespace pip::test {

void InstallPhysics(eng::World& world);
// A kinematic body: the object meets the static props it overlaps.
void AddKinematicBody(eng::Object& object);

} // namespace pip::test
