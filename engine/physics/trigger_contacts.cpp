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

void TriggerContacts::Test(PhysicsWorld::Impl& w, uint32_t tester, uint32_t self, uint32_t other) {
    const ColliderSlot& mine = w.slots[self];
    const ColliderSlot& theirs = w.slots[other];
    if (!mine.desc.isTrigger && !theirs.desc.isTrigger) return;
    if (!mine.desc.listening && !theirs.desc.listening) return;
    // Two static sides never move, so their answer never changes: a
    // fire path lying on the floor would only repeat Stay every step.
    if (mine.desc.bodyType == BodyType::Static && theirs.desc.bodyType == BodyType::Static) return;
    // The exact test goes from the side that would test the pair were every
    // changed collider to look: its answer at a touching edge may depend on it.
    const uint32_t partner = tester == self ? other : self;
    OverlapTest test;
    w.world.contactPairTest(w.slots[tester].body.get(), w.slots[partner].body.get(), test);
    if (!test.overlapping) return;
    TouchRecord record{w.IdOf(self), w.IdOf(other), mine.desc.userData, theirs.desc.userData};
    if (record.b < record.a) {
        std::swap(record.a, record.b);
        std::swap(record.userDataA, record.userDataB);
    }
    fresh_.push_back(record);
}

void TriggerContacts::TestAround(PhysicsWorld::Impl& w, uint32_t index) {
    struct Candidates : btBroadphaseAabbCallback {
        PhysicsWorld::Impl* w = nullptr;
        TriggerContacts* contacts = nullptr;
        uint32_t self = 0;

        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const uint32_t index = static_cast<uint32_t>(other->getUserIndex());
            if (index == self) return true;
            uint32_t tester = self;
            if (w->IsDirty(index) && index < self) {
                // A pair with two changed sides is seen from both; the lower
                // index takes it, unless that side hears nothing and so only
                // looks among listeners (this one hears).
                if (w->slots[index].desc.listening) return true;
                tester = index;
            }
            contacts->Test(*w, tester, self, index);
            return true;
        }
    } candidates;
    candidates.w = &w;
    candidates.contacts = this;
    candidates.self = index;
    const btBroadphaseProxy* proxy = w.slots[index].body->getBroadphaseHandle();
    w.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
}

void TriggerContacts::TestAroundListeners(PhysicsWorld::Impl& w, uint32_t index) {
    struct Candidates : btDbvt::ICollide {
        PhysicsWorld::Impl* w = nullptr;
        TriggerContacts* contacts = nullptr;
        uint32_t self = 0;

        void Process(const btDbvtNode* leaf) override {
            const auto other = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(leaf->data));
            // A changed listener takes the pair itself (TestAround).
            if (other == self || w->IsDirty(other)) return;
            contacts->Test(*w, self, self, other);
        }
    } candidates;
    candidates.w = &w;
    candidates.contacts = this;
    candidates.self = index;
    const btBroadphaseProxy* proxy = w.slots[index].body->getBroadphaseHandle();
    listeners_.collideTV(listeners_.m_root, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), candidates);
}

void TriggerContacts::FollowListener(PhysicsWorld::Impl& w, uint32_t index) {
    if (leaves_.size() <= index) leaves_.resize(index + 1, nullptr);
    btDbvtNode*& leaf = leaves_[index];
    const ColliderSlot& slot = w.slots[index];
    const btBroadphaseProxy* proxy = slot.alive && slot.inWorld ? slot.body->getBroadphaseHandle() : nullptr;
    if (!proxy || !slot.desc.listening) {
        if (leaf) listeners_.remove(leaf);
        leaf = nullptr;
        return;
    }
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (leaf) listeners_.update(leaf, volume);
    else leaf = listeners_.insert(volume, reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
}

std::vector<ContactEvent> TriggerContacts::Collect(PhysicsWorld::Impl& w) {
    w.MarkMovedBodies();
    fresh_.clear();
    // Every changed collider's box is where the broadphase has it before any
    // looks; a moving body's box also follows its speed, which may change
    // while its pose does not.
    for (uint32_t index : w.dirtySlots) FollowListener(w, index);
    for (uint32_t index : w.dynamicSlots)
        if (w.slots[index].desc.listening && !w.IsDirty(index)) FollowListener(w, index);
    for (uint32_t index : w.dirtySlots) {
        const ColliderSlot& slot = w.slots[index];
        if (!slot.alive || !slot.inWorld) continue;
        if (slot.desc.listening) TestAround(w, index);
        else TestAroundListeners(w, index);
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
