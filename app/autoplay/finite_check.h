#pragma once
// The soak's check that nothing in the scene has gone to NaN or infinity:
// every object's local position, rotation and scale, after every frame.
#include <string>

namespace eng {
class World;
}

namespace pip {

// False with the object's name in `which` at the first bad transform.
bool AllTransformsFinite(const eng::World& world, std::string& which);

} // namespace pip
