#pragma once
// Ownership of an engine subsystem by its world. The world keeps plain
// pointers to its subsystems and services, so something must own them; a
// host that makes its subsystems itself owns them directly. For the
// Install(World&) calls, the owner is a component on a hidden object that
// survives scene loads: the subsystem goes when the world destroys all its
// objects (shutting down), before the world itself.
//
// Careful: the hidden object is an ordinary object of the world (it shows in
// objects() and RootObjects()); its name starts with '[' so it reads as the
// engine's own.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

class SubsystemOwner : public Component {
public:
    std::unique_ptr<Subsystem> owned;
    void OnDestroy() override { owned.reset(); }
};

// Makes T(world, args...) owned by the world and answers it.
template <class T, class... Args>
T* InstallWorldOwned(World& world, std::string objectName, Args&&... args) {
    auto system = std::make_unique<T>(world, std::forward<Args>(args)...);
    T* raw = system.get();
    Object* holder = world.CreateObject(std::move(objectName));
    world.DontDestroyOnLoad(holder);
    holder->AddComponent<SubsystemOwner>().owned = std::move(system);
    return raw;
}

} // namespace eng
