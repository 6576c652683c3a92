#pragma once
// One trigger contact change of one pair in one physics step.
#include <cstdint>

#include "engine/physics/physics_ids.h"

namespace eng {

enum class ContactKind : uint8_t { Begin, Stay, End };

// A pair is reported once per step, with a < b; the caller delivers it to both
// sides. In an End of a removed collider its id is already stale: the userData
// recorded when the contact began is what identifies it.
struct ContactEvent {
    ContactKind kind = ContactKind::Begin;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    ColliderId a;
    ColliderId b;
};

} // namespace eng
