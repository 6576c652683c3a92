#pragma once
// Trigger contacts, computed after each step. Internal to engine/physics.
//
// Only colliders that changed since the last collection (moved, reshaped,
// added, switched on or off, removed) are looked at again: their candidates
// come from the broadphase tree, a bounding-box test that begins early and ends
// late, so each candidate is confirmed with an exact contact test. Every other
// pair keeps last step's answer, so a track full of resting triggers costs
// nothing: pairs of two static colliders are not contacts at all.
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
    // Call once per step, after the simulation; clears the world's dirty marks.
    std::vector<ContactEvent> Collect(PhysicsWorld::Impl& world);

private:
    void TestAround(PhysicsWorld::Impl& world, uint32_t index);

    std::vector<TouchRecord> previous_; // touching at the last collection, sorted by (a, b)
    std::vector<TouchRecord> fresh_;    // touching now, among pairs with a dirty side
    std::vector<TouchRecord> current_;
};

} // namespace eng::physics_internal
