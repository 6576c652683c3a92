#pragma once
// Components live on objects. Behaviours are components with the per-frame
// entry points; the world calls them in the frame order of the loop.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/block_pool.h"
#include "engine/core/handle.h"

namespace eng {

class Object;
class Transform;
class World;
class Collider;
struct Routine;
struct RoutineHandle;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Made and freed by the thousand at every level load.
    ENG_POOLED_ALLOCATION

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // Components that can be switched off (behaviours, colliders, renderers).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Defined in object.h, inline: the frame phases ask it of every behaviour.
    inline bool isActiveAndEnabled() const;

    // The registered type name (set by the registry; empty for code-only types).
    const std::string& typeName() const { return typeName_; }
    int executionOrder() const { return executionOrder_; }
    SlotRef Slot() const { return slot_; }
    // Dense id of the concrete class, given on attaching (-1 before); see component_cast.h.
    int concreteTypeId() const { return concreteTypeId_; }
    // This component as a behaviour, or null: what dynamic_cast answers, at
    // the cost of a flag (defined below Behaviour).
    inline class Behaviour* asBehaviour();

    // Lifecycle, called by the world. Awake runs once, when the object is first
    // active in the hierarchy; OnEnable/OnDisable follow activity and `enabled`.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    struct BehaviourTag {};
    explicit Component(BehaviourTag) : behaviour_(true) {}

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    SlotRef slot_{};
    int concreteTypeId_ = -1;
    std::string typeName_;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    // Set by Behaviour's constructor: a level load attaches, enables and
    // disables thousands of components, and asking each with dynamic_cast
    // whether it is a behaviour was a tenth of the load.
    bool behaviour_ = false;
    uint64_t creationSeq_ = 0;

public:
    // Set by the registry when it creates a component from data.
    void SetTypeInfo(std::string name, int order) { typeName_ = std::move(name); executionOrder_ = order; }

    // Called for every component attached without type info (made in code), so
    // the registry can give it its registered name and execution order. The
    // data layer installs it; without one, code-made components keep order 0.
    using TypeInfoHook = void (*)(Component&);
    static void SetTypeInfoHook(TypeInfoHook hook);
    static TypeInfoHook typeInfoHook();
};

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourTag{}) {}
    virtual void Start() {}
    // A behaviour that keeps one of these three as it is here is taken off
    // that phase's walk after the first call (World), so a track of props
    // that only react to contacts costs the frame nothing. Careful: an
    // override must not call these (they would take it off its phase).
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Timed sequences owned by this behaviour; they end when its object is
    // deactivated or destroyed. Runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool started() const { return started_; }

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    enum Phase : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    uint8_t lacks_ = 0; // phases whose hook turned out to be the empty one above
};

Behaviour* Component::asBehaviour() { return behaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

} // namespace eng
