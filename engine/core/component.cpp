#include "engine/core/component.h"

#include <array>
#include <cstdint>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component_cast.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
Component::TypeInfoHook gTypeInfoHook = nullptr;
}

int component_cast::IdOf(const std::type_info& concrete) {
    // Every attached component asks, thousands at a level load; hashing a
    // type_index hashes the class's mangled name. One class may have more than
    // one type_info (one per shared library), so the name decides the id and
    // the address only remembers it.
    // A few dozen classes make a scene: a small table by address, one per
    // thread, answers nearly every ask without hashing.
    struct Seen {
        const std::type_info* type = nullptr;
        int id = -1;
    };
    thread_local std::array<Seen, 64> recent{};
    Seen& slot = recent[(reinterpret_cast<std::uintptr_t>(&concrete) >> 4) % recent.size()];
    if (slot.type == &concrete) return slot.id;
    static std::unordered_map<const std::type_info*, int> byAddress;
    static std::unordered_map<std::type_index, int> ids;
    int id;
    if (auto seen = byAddress.find(&concrete); seen != byAddress.end()) {
        id = seen->second;
    } else {
        auto [it, fresh] = ids.try_emplace(std::type_index(concrete), static_cast<int>(ids.size()));
        byAddress.emplace(&concrete, it->second);
        id = it->second;
    }
    slot = {&concrete, id};
    return id;
}

void Component::SetTypeInfoHook(TypeInfoHook hook) { gTypeInfoHook = hook; }
Component::TypeInfoHook Component::typeInfoHook() { return gTypeInfoHook; }

Component::~Component() {
    // A destroyed component let go of its slot when it was destroyed.
    if (object_ && !destroyed_) object_->world().slots().Remove(slot_);
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (object_) object_->world().ComponentEnabledChanged(*this);
}

void Behaviour::Update() { lacks_ |= kUpdate; }
void Behaviour::LateUpdate() { lacks_ |= kLateUpdate; }
void Behaviour::FixedUpdate() { lacks_ |= kFixedUpdate; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return world().routines.Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle h) { world().routines.Stop(h); }

void Behaviour::StopAllRoutines() { world().routines.StopOwnedBy(this); }

} // namespace eng
