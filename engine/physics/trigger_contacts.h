#pragma once
// Trigger contacts, computed after each step. Internal to engine/physics.
//
// Candidates are the broadphase pairs that involve a trigger; Bullet's pair list
// is only a bounding-box test (it begins early and lets pairs linger after the
// boxes part), so each candidate is confirmed with an exact contact test. A
// pair whose two colliders have not moved since the last collection keeps last
// step's answer without a test: resting static pairs cost one lookup.
#include <vector>

#include "engine/physics/contact_event.h"
#include "engine/physics/physics_world.h"

namespace eng::physics_internal {

struct TouchRecord {
    ColliderId a; // a < b
    ColliderId b;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
};

class TriggerContacts {
public:
    // Call once per step, after the simulation; clears the world's moved marks.
    std::vector<ContactEvent> Collect(PhysicsWorld::Impl& world);

private:
    bool WasTouching(const TouchRecord& record) const;

    std::vector<TouchRecord> previous_; // sorted by (a, b)
    std::vector<TouchRecord> current_;
};

} // namespace eng::physics_internal
