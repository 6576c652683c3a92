#pragma once
// A collider's handle travels through the physics world as its userData, so
// that a contact or a hit finds the component again, or finds it gone. The
// slot's table is the world's own, so it is given back on the way out.
// Internal to engine/physics.
#include <cstdint>

#include "engine/core/handle.h"

namespace eng {
class Collider;
}

namespace eng::physics_internal {

inline uint64_t PackUserData(SlotRef slot) { return (uint64_t{slot.index} << 32) | slot.generation; }

inline Handle<Collider> ColliderOf(uint64_t userData, const SlotTable& table) {
    return Handle<Collider>::FromRef({static_cast<uint32_t>(userData >> 32), static_cast<uint32_t>(userData), table.id()});
}

} // namespace eng::physics_internal
