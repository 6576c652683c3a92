// Trigger contacts handed to behaviours, after the step (see physics_system.h).
#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/system_user_data.h"

namespace eng {

void PhysicsSystem::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        const Handle<Collider> a = physics_internal::ColliderOf(event.userDataA, world_.slots());
        const Handle<Collider> b = physics_internal::ColliderOf(event.userDataB, world_.slots());
        // Looked up again for the second side: the first side's handlers ran in between.
        if (Collider* self = a.Get(); self && b.Get()) Send(*self, *b.Get(), event.kind);
        if (Collider* self = b.Get(); self && a.Get()) Send(*self, *a.Get(), event.kind);
    }
}

void PhysicsSystem::Send(Collider& self, Collider& other, ContactKind kind) {
    const Handle<Object> owner = self.object().handle();
    const Handle<Collider> otherHandle(&other);
    if (!self.object().activeInHierarchy()) return;
    // A handler may add or remove behaviours on this very object, so the
    // receivers are taken first. An object has a few behaviours: they fit on
    // the stack, and a step's hundreds of contacts allocate nothing.
    constexpr size_t kOnStack = 8;
    std::array<Handle<Behaviour>, kOnStack> near;
    std::vector<Handle<Behaviour>> far;
    size_t count = 0;
    self.object().ForEachComponent<Behaviour>([&](Behaviour& b) {
        if (count < kOnStack) near[count] = Handle<Behaviour>(&b);
        else far.emplace_back(&b);
        ++count;
    });
    for (size_t i = 0; i < count; ++i) {
        const Handle<Behaviour>& h = i < kOnStack ? near[i] : far[i - kOnStack];
        Object* o = owner.Get();
        Behaviour* b = h.Get();
        Collider* partner = otherHandle.Get();
        if (!o || !partner || !o->activeInHierarchy()) return;
        if (!b) continue;
        switch (kind) {
        case ContactKind::Begin: b->OnTriggerEnter(*partner); break;
        case ContactKind::Stay: b->OnTriggerStay(*partner); break;
        case ContactKind::End: b->OnTriggerExit(*partner); break;
        }
    }
}

} // namespace eng
