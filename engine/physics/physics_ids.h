#pragma once
// Opaque ids for colliders and joints. An id carries the generation of its slot:
// once the collider is removed the slot's generation moves on and every copy of
// the old id is ignored by the world, even after the slot is reused.
#include <compare>
#include <cstdint>

namespace eng {

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 = never valid

    bool IsNull() const { return generation == 0; }
    auto operator<=>(const ColliderId&) const = default;
};

struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    auto operator<=>(const JointId&) const = default;
};

} // namespace eng
