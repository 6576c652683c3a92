#include "engine/physics/trigger_contacts.h"

#include <algorithm>

#include "engine/physics/world_impl.h"

namespace eng::physics_internal {
namespace {

// Bullet reports closest points up to a small positive gap as contacts; only
// real overlap counts as touching.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < 0.0f) overlapping = true;
        return 0.0f;
    }
};

bool KeyLess(const TouchRecord& x, const TouchRecord& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

ContactEvent MakeEvent(ContactKind kind, const TouchRecord& r) {
    return ContactEvent{kind, r.userDataA, r.userDataB, r.a, r.b};
}

} // namespace

bool TriggerContacts::WasTouching(const TouchRecord& record) const {
    return std::binary_search(previous_.begin(), previous_.end(), record, KeyLess);
}

std::vector<ContactEvent> TriggerContacts::Collect(PhysicsWorld::Impl& w) {
    w.MarkMovedBodies();
    current_.clear();
    const btBroadphasePairArray& pairs = w.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* objectA = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const ColliderSlot& slotA = w.SlotOf(objectA);
        const ColliderSlot& slotB = w.SlotOf(objectB);
        if (!slotA.desc.isTrigger && !slotB.desc.isTrigger) continue;

        const uint32_t indexA = static_cast<uint32_t>(objectA->getUserIndex());
        const uint32_t indexB = static_cast<uint32_t>(objectB->getUserIndex());
        TouchRecord record{w.IdOf(indexA), w.IdOf(indexB), slotA.desc.userData, slotB.desc.userData};
        if (record.b < record.a) {
            std::swap(record.a, record.b);
            std::swap(record.userDataA, record.userDataB);
        }
        bool touching;
        if (slotA.dirty || slotB.dirty) {
            OverlapTest test;
            w.world.contactPairTest(objectA, objectB, test);
            touching = test.overlapping;
        } else {
            touching = WasTouching(record);
        }
        if (touching) current_.push_back(record);
    }
    std::sort(current_.begin(), current_.end(), KeyLess);

    // Both lists are sorted by pair, so one merge yields the events in order.
    std::vector<ContactEvent> events;
    auto before = previous_.begin();
    auto now = current_.begin();
    while (before != previous_.end() || now != current_.end()) {
        if (now == current_.end() || (before != previous_.end() && KeyLess(*before, *now))) {
            events.push_back(MakeEvent(ContactKind::End, *before++));
        } else if (before == previous_.end() || KeyLess(*now, *before)) {
            events.push_back(MakeEvent(ContactKind::Begin, *now++));
        } else {
            events.push_back(MakeEvent(ContactKind::Stay, *now));
            ++before;
            ++now;
        }
    }
    previous_.swap(current_);
    w.ClearDirty();
    return events;
}

} // namespace eng::physics_internal
