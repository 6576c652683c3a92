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

inline bool KeyLess(const TouchRecord& x, const TouchRecord& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

ContactEvent MakeEvent(ContactKind kind, const TouchRecord& r) {
    return ContactEvent{kind, r.userDataA, r.userDataB, r.a, r.b};
}

} // namespace

void TriggerContacts::TestAround(PhysicsWorld::Impl& w, uint32_t index) {
    struct Candidates : btBroadphaseAabbCallback {
        PhysicsWorld::Impl* w = nullptr;
        uint32_t self = 0;
        std::vector<TouchRecord>* out = nullptr;

        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const uint32_t index = static_cast<uint32_t>(other->getUserIndex());
            if (index == self) return true;
            // A pair with two dirty sides is seen from both; the lower index takes it.
            if (w->IsDirty(index) && index < self) return true;
            const ColliderSlot& mine = w->slots[self];
            const ColliderSlot& theirs = w->slots[index];
            if (!mine.desc.isTrigger && !theirs.desc.isTrigger) return true;
            if (!mine.desc.listening && !theirs.desc.listening) return true;
            // Two static sides never move, so their answer never changes: a
            // fire path lying on the floor would only repeat Stay every step.
            if (mine.desc.bodyType == BodyType::Static && theirs.desc.bodyType == BodyType::Static) return true;
            OverlapTest test;
            w->world.contactPairTest(mine.body.get(), other, test);
            if (!test.overlapping) return true;
            TouchRecord record{w->IdOf(self), w->IdOf(index), mine.desc.userData, theirs.desc.userData};
            if (record.b < record.a) {
                std::swap(record.a, record.b);
                std::swap(record.userDataA, record.userDataB);
            }
            out->push_back(record);
            return true;
        }
    } candidates;
    candidates.w = &w;
    candidates.self = index;
    candidates.out = &fresh_;
    const btBroadphaseProxy* proxy = w.slots[index].body->getBroadphaseHandle();
    w.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
}

std::vector<ContactEvent> TriggerContacts::Collect(PhysicsWorld::Impl& w) {
    w.MarkMovedBodies();
    fresh_.clear();
    for (uint32_t index : w.dirtySlots) {
        const ColliderSlot& slot = w.slots[index];
        if (slot.alive && slot.inWorld) TestAround(w, index);
    }
    std::sort(fresh_.begin(), fresh_.end(), KeyLess);

    // A remembered contact with a dirty side is replaced by what the tests
    // found; the others carry on. Both lists are sorted, so one merge gives the
    // new list and the events in pair order.
    std::vector<ContactEvent> events;
    events.reserve(previous_.size() + fresh_.size());
    current_.clear();
    auto before = previous_.begin();
    auto now = fresh_.begin();
    while (before != previous_.end() || now != fresh_.end()) {
        if (now == fresh_.end() || (before != previous_.end() && KeyLess(*before, *now))) {
            if (w.IsDirty(before->a.index) || w.IsDirty(before->b.index)) {
                events.push_back(MakeEvent(ContactKind::End, *before));
            } else {
                events.push_back(MakeEvent(ContactKind::Stay, *before));
                current_.push_back(*before);
            }
            ++before;
        } else if (before == previous_.end() || KeyLess(*now, *before)) {
            events.push_back(MakeEvent(ContactKind::Begin, *now));
            current_.push_back(*now++);
        } else {
            events.push_back(MakeEvent(ContactKind::Stay, *now));
            current_.push_back(*now++);
            ++before;
        }
    }
    previous_.swap(current_);
    w.ClearDirty();
    return events;
}

} // namespace eng::physics_internal
