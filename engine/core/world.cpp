/*
 * Carries objects and components through their lifecycle and calls the behaviours' hooks in a set
 * order. A component awakes and is enabled when attached, or later through Awaken or
 * ActivityChanged. Enabling queues a behaviour for StartPendingBehaviours, which enters it in the
 * per-phase lists that the three update walks read. Destroy only marks and queues; FlushDestroyed
 * then runs the callbacks, clears the lists and frees the memory, in that order, because the lists
 * hold plain pointers.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

World::World() = default;

World::~World() { DestroyAllObjects(); }

void World::DestroyAllObjects() {
    DestroyEveryObject();
    // Then the systems, newest first, each gone before the next is touched:
    // a system's destructor leaves the frame and the services it joined, and
    // may still lean on the systems made before it.
    while (!ownedSystems_.empty()) {
        // Taken out of the list before it is destroyed, so ownedSystems_ no longer holds a system
        // whose destructor is running.
        std::unique_ptr<Subsystem> last = std::move(ownedSystems_.back());
        ownedSystems_.pop_back();
        last.reset();
    }
}

void World::DestroyEveryObject() {
    // Every object goes through its lifecycle, so components can let go of
    // engine resources; sequences and tweens on them end at their next tick.
    for (Object* o : RootObjects())
        if (!o->dead_) DestroyNow(o);
    // Memory goes only after every root has been through DestroyNow, so an OnDestroy can still
    // touch objects of other trees.
    for (Object* o : objects_) delete o;
    objects_.clear();
    behaviours_.clear();
    for (auto& list : phases_) list.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    delayedDestroys_.clear();
}

Object* World::CreateObject(std::string name, Object* parent) {
    auto* o = new Object(*this, std::move(name));
    o->creationSeq_ = nextSeq_++;
    objects_.push_back(o);
    // Both ends of the link are set here, the child's parent_ and the parent's children_. Without
    // a parent the object is a root, which RootObjects tells by the missing parent alone.
    if (parent) {
        o->transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&o->transform());
        o->transform().MarkDirty();
    }
    return o;
}

std::vector<Object*> World::RootObjects() const {
    std::vector<Object*> roots;
    for (Object* o : objects_)
        if (!o->transform().parent()) roots.push_back(o);
    return roots;
}

void World::Destroy(Object* o) {
    // The subtree is marked at once, so destroying a child after its parent adds no second queue
    // entry. The queue holds handles, which read as empty if the object goes by another way first.
    if (!o || o->pendingDestroy_) return;
    MarkPendingDestroy(o);
    destroyQueue_.push_back(o->handle());
}

void World::MarkPendingDestroy(Object* o) {
    o->pendingDestroy_ = true;
    for (Transform* c : o->transform().children()) MarkPendingDestroy(&c->object());
}

// Until the delay is over the object is not marked, so lookups still find it. With time.time at 10
// and a delay of 2.5 it goes in the first FlushDestroyed at 12.5 or later.
void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay <= 0.0f) return Destroy(o);
    delayedDestroys_.push_back({o->handle(), time.time + delay});
}

void World::DontDestroyOnLoad(Object* o) {
    if (!o) return;
    // Only a root survives a load; a child is kept through its root.
    o->transform().root()->object().keepAcrossLoads_ = true;
}

// The flag counts only on the root, so a child moved under another root follows that root's flag
// from then on.
bool World::IsKeptAcrossLoads(const Object* o) const {
    if (!o) return false;
    const Transform* t = &o->transform();
    while (t->parent()) t = t->parent();
    return t->object().keepAcrossLoads_;
}

void World::CollectSubtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectSubtree(&c->object(), out);
}

// --- lifecycle -------------------------------------------------------------

void World::ComponentAttached(Component& c) {
    c.creationSeq_ = nextSeq_++;
    if (c.typeName_.empty())
        if (auto hook = Component::typeInfoHook()) hook(c);
    if (auto* b = c.asBehaviour()) {
        behaviours_.push_back(b);
        behavioursDirty_ = true;
        ++behaviourAttachments_;
    }
    // While a BuildScope is open nothing awakes here; Awaken does it once the tree is whole. The
    // second test repeats the conditions because Awake may disable, destroy or deactivate what it
    // runs on.
    if (!building() && c.object().activeInHierarchy()) {
        AwakenComponent(c);
        if (c.enabled_ && !c.destroyed_ && c.object().activeInHierarchy()) EnableComponent(c);
    }
}

void World::AwakenComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an Awake that leads back here, say by toggling its object, does not
    // run twice.
    c.awoken_ = true;
    c.Awake();
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    // A behaviour enabled, disabled and enabled again before its first frame gets OnEnable twice
    // but only one place in the start queue, and so one Start.
    if (auto* b = c.asBehaviour(); b && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        startQueue_.push_back(b);
    }
}

void World::DisableComponent(Component& c, bool stopRoutines) {
    // Routines stop even if the component was already disabled, so this comes before the
    // enabledCalled_ test. Switching off only the component passes false and leaves its routines
    // running.
    if (stopRoutines)
        if (auto* b = c.asBehaviour()) routines.StopOwnedBy(b);
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::Awaken(Object* root) {
    if (!root || !root->activeInHierarchy()) return;
    // Pre-order: a parent's components awake before its children's.
    std::vector<Object*> sub;
    // The list is taken before any Awake runs, so children added meanwhile cannot upset the walk.
    // Each object's state is tested again on its turn, since an earlier Awake may have changed it.
    CollectSubtree(root, sub);
    for (Object* o : sub) {
        if (!o->activeInHierarchy() || o->pendingDestroy_) continue;
        // Index loop: Awake may add components to this object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            AwakenComponent(c);
            if (c.enabled_ && o->activeInHierarchy()) EnableComponent(c);
        }
    }
}

// A child whose own flag is off is skipped with all below it: it was inactive before the change
// and stays so after it. During a build nothing is called, as Awaken comes later.
void World::ActivityChanged(Object& root, bool nowActive) {
    if (building()) return;
    std::vector<Object*> sub;
    // Only objects whose own flags chain up to root take part in the change.
    // The root is the object that changed (its own flag may be the one now off).
    std::function<void(Object*)> walk = [&](Object* o) {
        if (o != &root && !o->activeSelf_) return;
        sub.push_back(o);
        for (Transform* c : o->transform().children()) walk(&c->object());
    };
    walk(&root);
    if (nowActive) {
        for (Object* o : sub) {
            if (!o->activeInHierarchy()) continue; // an Awake deactivated it again
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                AwakenComponent(c);
                if (c.enabled_ && o->activeInHierarchy()) EnableComponent(c);
            }
        }
    } else {
        for (Object* o : sub)
            for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i], true);
    }
}

void World::ComponentEnabledChanged(Component& c) {
    // A component not yet awoken is left alone: whoever awakens it reads enabled_ afterwards, so
    // OnEnable never comes before Awake.
    if (building() || !c.object().activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_) EnableComponent(c);
    else DisableComponent(c, false);
}

// --- lookups ---------------------------------------------------------------

Object* World::Find(std::string_view name) const {
    // Objects marked by Destroy are passed over although they exist until the flush, so a lookup
    // never returns one on its way out.
    for (Object* o : objects_)
        if (!o->pendingDestroy_ && o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (Object* o : objects_)
        if (!o->pendingDestroy_ && o->tag() == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : objects_)
        if (!o->pendingDestroy_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// --- frame phases ----------------------------------------------------------

bool World::RunsBefore(const Behaviour* a, const Behaviour* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->creationSeq_ < b->creationSeq_;
}

// Attaching a behaviour sets the dirty flag, and the phase lists are then made anew from the
// sorted whole. Behaviours not yet started are left out and enter through JoinPhases.
void World::SortBehavioursIfNeeded() {
    if (!behavioursDirty_) return;
    std::stable_sort(behaviours_.begin(), behaviours_.end(), RunsBefore);
    behavioursDirty_ = false;
    for (int p = 0; p < 3; ++p) {
        phases_[p].clear();
        for (Behaviour* b : behaviours_)
            if (b->started_ && !(b->lacks_ & kPhaseBits[p])) phases_[p].push_back(b);
    }
}

void World::JoinPhases(Behaviour& b) {
    // Lists made again from behaviours_ before the next walk take it in anyway.
    if (behavioursDirty_) return;
    for (int p = 0; p < 3; ++p) {
        if (b.lacks_ & kPhaseBits[p]) continue;
        std::vector<Behaviour*>& list = phases_[p];
        // The list is already sorted, so one insertion keeps it so. With (order 0, number 3), (0,
        // 9) and (5, 2) in the list, a behaviour (0, 7) goes in second.
        list.insert(std::lower_bound(list.begin(), list.end(), &b, RunsBefore), &b);
    }
}

template <class Call>
void World::RunPhase(int phase, uint8_t bit, Call call) {
    SortBehavioursIfNeeded();
    // Nothing below changes the list: behaviours made during the walk join it
    // at the next phase, destroyed ones leave at the end of the frame.
    std::vector<Behaviour*>& list = phases_[phase];
    const size_t n = list.size();
    bool learned = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Tested at each turn, because a behaviour earlier in the same walk may have disabled this
        // one or its object.
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        call(*b);
        // The bit is read after the call, since running the hook is what can set it. Such
        // behaviours are dropped after the loop, as erasing inside it would shift the indices.
        learned = learned || (b->lacks_ & bit);
    }
    if (learned) std::erase_if(list, [bit](const Behaviour* b) { return (b->lacks_ & bit) != 0; });
}

void World::StartPendingBehaviours() {
    // Starts may create objects whose behaviours start in this same phase.
    while (!startQueue_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(startQueue_);
        std::stable_sort(batch.begin(), batch.end(), RunsBefore);
        for (Behaviour* b : batch) {
            // Cleared before the tests below, so a behaviour passed over as inactive can be queued
            // again by EnableComponent.
            b->startQueued_ = false;
            if (b->started_ || b->destroyed_) continue;
            // An object destroyed before its first frame never gets one.
            if (b->object().pendingDestroy()) continue;
            if (!b->isActiveAndEnabled()) continue; // queued again when enabled
            // Set before JoinPhases, because a rebuild of the lists takes in only started
            // behaviours, and before Start, so that re-enabling inside Start does not queue it
            // again.
            b->started_ = true;
            JoinPhases(*b);
            b->Start();
        }
    }
}

void World::FixedUpdateBehaviours() {
    // The phase number and the bit must match kPhaseBits: 0 for fixed, 1 for frame, 2 for late.
    RunPhase(0, Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::UpdateBehaviours() {
    RunPhase(1, Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });
}

void World::LateUpdateBehaviours() {
    RunPhase(2, Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

void World::DestroyNow(Object* root) {
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    // Marks again, because children may have joined since Destroy, and at shutdown the roots
    // arrive here unmarked.
    for (Object* o : sub) o->pendingDestroy_ = true;
    // Disable and destroy components first, children after parents, then let
    // go of the objects; handles read as empty from here on.
    for (Object* o : sub) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            DisableComponent(c, true);
            // OnDestroy comes only to components that had Awake, and before the slot is removed,
            // so handles to the component still resolve during the call.
            if (c.awoken_) c.OnDestroy();
            c.destroyed_ = true;
            slots_.Remove(c.slot_);
        }
    }
    root->transform().DetachFromParent();
    for (Object* o : sub) {
        slots_.Remove(o->slot_);
        o->dead_ = true;
    }
}

void World::FlushDestroyed() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (time.time >= it->at) {
            // Destroy only queues here, so an object whose delay is over goes in the loop below,
            // in this same flush.
            if (Object* o = it->object.Get()) Destroy(o);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    bool any = false;
    // An OnDestroy may destroy further objects. They land in the emptied queue and are taken in
    // another round, until none are left.
    while (!destroyQueue_.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch)
            if (Object* o = h.Get()) { DestroyNow(o); any = true; }
    }
    if (!any) return;
    // These tests read the behaviours themselves, so they must run before the objects are deleted
    // below.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed_; });
    for (auto& list : phases_) std::erase_if(list, [](Behaviour* b) { return b->destroyed_; });
    std::erase_if(startQueue_, [](Behaviour* b) { return b->destroyed_; });
    std::vector<Object*> dead;
    std::erase_if(objects_, [&](Object* o) {
        if (!o->dead_) return false;
        dead.push_back(o);
        return true;
    });
    // Deleted only once objects_ no longer lists them, so no destructor can meet a dead object
    // there.
    for (Object* o : dead) delete o;
}

// Only the last request before the load counts: after LoadScene(2) and LoadScene(5), scene 5 is
// loaded. A negative index means no request.
void World::LoadScene(int index) { pendingScene_ = index; }

void World::ApplyPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared first, so a LoadScene called while this scene is being built is kept for the next
    // time.
    pendingScene_ = -1;
    LoadSceneNow(index);
}

bool World::LoadSceneNow(int index) {
    for (Object* o : RootObjects())
        if (!o->keepAcrossLoads_ && !o->dead_) {
            Destroy(o);
        }
    FlushDestroyed();
    for (Subsystem* s : subsystems_) s->SceneUnloaded();
    // Set before the loader runs, so code it awakens sees the new index. Both values stay changed
    // even if the loader fails.
    activeScene_ = index;
    ++sceneLoads_;
    if (!sceneLoader_) return true;
    const bool ok = sceneLoader_(*this, index);
    if (!ok) Log::Error("scene " + std::to_string(index) + " could not be loaded");
    return ok;
}

void World::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

uint64_t World::TickCountMs() const {
    // Fractions of a millisecond are cut off: 1.2345 seconds with an offset of 5000 gives 6234.
    return tickOffsetMs_ + static_cast<uint64_t>(time.unscaledTime * 1000.0);
}

} // namespace eng
