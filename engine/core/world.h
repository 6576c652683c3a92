#pragma once
// The world: owner of every scene object, the frame clock, input, the shared
// random source, timed sequences and tweens, the handle table of its objects
// and components, and the engine systems it runs. One frame runs through
// RunFrame (engine/time/frame_loop.cpp) in a fixed order; see that file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/routine/routine.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace eng {

// Engine services that take part in the frame (physics, cameras, UI, rendering).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}               // after input, before first frames
    virtual void PhysicsStep(float /*dt*/) {}  // after the behaviours' physics-step hooks
    virtual void LateFrame() {}                // after the behaviours' late frames
    virtual void Render() {}
    virtual void SceneUnloaded() {}            // after a scene's objects are gone
};

class World {
    // First, so it goes last: everything below may still hold handles.
    SlotTable slots_;

public:
    World();
    // Destroys every object, then the systems it owns, newest first.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    InputState input;
    Random random;
    RoutineScheduler routines;
    TweenManager tweens;
    Services services;

    // Objects. A new object is active; its components awake as they are added,
    // unless a BuildScope is open (loaders build a whole tree, then awaken it).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame; the subtree goes with it.
    void Destroy(Object* object);
    void Destroy(Object* object, float delaySeconds);
    void DontDestroyOnLoad(Object* object);
    // Shutting down: destroys every object at once, kept ones included, then
    // the systems the world owns (AddSystem), newest first.
    void DestroyAllObjects();
    bool IsKeptAcrossLoads(const Object* object) const;

    // Runs Awake/OnEnable for the not-yet-awoken components of an active subtree.
    void Awaken(Object* root);
    struct BuildScope {
        explicit BuildScope(World& w) : world(w) { ++world.buildDepth_; }
        ~BuildScope() { --world.buildDepth_; }
        World& world;
    };
    bool building() const { return buildDepth_ > 0; }

    // Lookups scan every object: do them once, when a behaviour starts.
    Object* Find(std::string_view name) const;        // first active object with the name
    Object* FindWithTag(std::string_view tag) const;  // first active object with the tag
    std::vector<Object*> FindAllWithTag(std::string_view tag) const; // creation order
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Object* o : objects_)
            if (!o->pendingDestroy() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* o : objects_)
            if (!o->pendingDestroy() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<Object*>& objects() const { return objects_; }
    std::vector<Object*> RootObjects() const;

    // Scenes: a load is carried out at the end of the frame: every object not
    // kept across loads is destroyed, then the loader builds the scene anew.
    using SceneLoader = std::function<bool(World&, int index)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    void LoadScene(int index);
    // Builds a scene at once (start-up and tests).
    bool LoadSceneNow(int index);
    int activeSceneIndex() const { return activeScene_; }
    int sceneLoadCount() const { return sceneLoads_; }

    // Systems owned by the world (physics, interface, feedback, cameras,
    // drawing, the rendering lists): made as T(world, args...), they go when
    // the world shuts down, after every object and in reverse order of adding,
    // so a system may lean on those added before it until it goes. Systems
    // join the frame and the services themselves (AddSubsystem, services.Set)
    // when they are made.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& made = *system;
        ownedSystems_.push_back(std::move(system));
        return made;
    }

    // The systems taking part in the frame, owned here or by whoever made them
    // (a test may keep one on its stack; it leaves the world when it goes).
    void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
    void RemoveSubsystem(Subsystem* s);
    const std::vector<Subsystem*>& subsystems() const { return subsystems_; }

    // The game asks the application to end (the back button on the first
    // screen); the driver stops after the frame in which it was asked.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Milliseconds since start-up on the engine clock plus a start offset, so
    // headless runs stay repeatable; seeds the "tick count" generators.
    uint64_t TickCountMs() const;
    SlotTable& slots() { return slots_; }
    void SetTickOffsetMs(uint64_t offset) { tickOffsetMs_ = offset; }

    // Frame phases, called in order by RunFrame.
    void StartPendingBehaviours();
    void FixedUpdateBehaviours();
    void UpdateBehaviours();
    void LateUpdateBehaviours();
    void FlushDestroyed();
    void ApplyPendingSceneLoad();
    int behaviourCount() const { return static_cast<int>(behaviours_.size()); }
    // Counts behaviours ever attached: unchanged means no object has gained one.
    uint64_t behaviourAttachments() const { return behaviourAttachments_; }

    // Internal: lifecycle hooks used by Object.
    void ComponentAttached(Component& c);
    void ActivityChanged(Object& root, bool nowActive);
    void ComponentEnabledChanged(Component& c);

private:
    void AwakenComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c, bool stopRoutines);
    void DestroyNow(Object* object);
    void DestroyEveryObject();
    void CollectSubtree(Object* o, std::vector<Object*>& out);
    void MarkPendingDestroy(Object* o); // the subtree, without listing it
    // The order behaviours run in: by execution order, then by creation.
    static bool RunsBefore(const Behaviour* a, const Behaviour* b);
    // The lacks_ bit of each of the three walks (fixed, frame, late).
    static constexpr uint8_t kPhaseBits[3] = {Behaviour::kFixedUpdate, Behaviour::kUpdate, Behaviour::kLateUpdate};
    void SortBehavioursIfNeeded();
    void JoinPhases(Behaviour& b); // just started: into each walk at its place
    template <class Call>
    void RunPhase(int phase, uint8_t bit, Call call);

    std::vector<Object*> objects_; // owned; creation order
    std::vector<Behaviour*> behaviours_;
    // Per phase (fixed, frame, late), in the order of behaviours_, only those
    // started and not yet known to lack the phase: a behaviour whose object
    // stays inactive from the start (the hidden alternative of a prop, with
    // its sways and spins) would be passed over in every walk of every frame.
    std::vector<Behaviour*> phases_[3];
    bool behavioursDirty_ = false;
    std::vector<Behaviour*> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    struct DelayedDestroy { Handle<Object> object; double at; };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> ownedSystems_;
    SceneLoader sceneLoader_;
    int pendingScene_ = -1;
    int activeScene_ = -1;
    int sceneLoads_ = 0;
    int buildDepth_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t behaviourAttachments_ = 0;
    uint64_t tickOffsetMs_ = 0;
    bool quitRequested_ = false;
};

} // namespace eng
