#pragma once
// Trigger contacts, computed after each step. Internal to engine/physics.
//
// Only colliders that changed since the last collection (moved, reshaped,
// added, switched on or off, removed) are looked at again: their candidates
// come from the broadphase tree, a bounding-box test that begins early and ends
// late, so each candidate is confirmed with an exact contact test. Every other
// pair keeps last step's answer, so a track full of resting triggers costs
// nothing: pairs of two static colliders are not contacts at all.
//
// Pairs nobody hears (ColliderDesc::listening on neither side) are not
// contacts either. A changed collider nobody hears looks for partners among
// the listening ones only, in a tree of their own, so a track of spinning
// pickups does not walk the whole broadphase each step.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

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
    void TestAroundListeners(PhysicsWorld::Impl& world, uint32_t index);
    // Keeps a changed collider's leaf in the tree of listening ones.
    void FollowListener(PhysicsWorld::Impl& world, uint32_t index);
    void Test(PhysicsWorld::Impl& world, uint32_t tester, uint32_t self, uint32_t other);

    // The bounding boxes of listening colliders in the world, exactly as the
    // broadphase has them; a leaf's data is the slot index.
    btDbvt listeners_;
    std::vector<btDbvtNode*> leaves_; // by slot index
    std::vector<TouchRecord> previous_; // touching at the last collection, sorted by (a, b)
    std::vector<TouchRecord> fresh_;    // touching now, among pairs with a dirty side
    std::vector<TouchRecord> current_;
};

} // namespace eng::physics_internal
