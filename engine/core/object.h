#pragma once
// A scene object: name, tag, layer, activity, a transform, and its components.
// The world owns objects; other code holds Handle<Object>.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace eng {

class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ENG_POOLED_ALLOCATION

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SlotRef Slot() const { return slot_; }
    Handle<Object> handle() const { return Handle<Object>(this); }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) {
        tag_ = std::move(t);
        ++tagChanges_;
    }
    // Counts SetTag calls on every object: unchanged means no tag anywhere moved.
    static uint64_t TagChanges() { return tagChanges_; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++layerChanges_;
    }
    // Counts SetLayer calls on every object: unchanged means no layer moved.
    static uint64_t LayerChanges() { return layerChanges_; }
    // Counts components attached to any object: unchanged means every list of
    // components found by type is still complete (destroyed ones aside).
    static uint64_t Attachments() { return attachments_; }

    bool activeSelf() const { return activeSelf_; }
    // Cached: walked again only after some object anywhere was switched on or
    // off or changed parent (see HierarchyChanged).
    bool activeInHierarchy() const {
        if (activeStamp_ != activityStamp_) {
            activeCached_ = WalkActive();
            activeStamp_ = activityStamp_;
        }
        return activeCached_;
    }
    void SetActive(bool active);
    bool pendingDestroy() const { return pendingDestroy_; }

    Object* parent() const;
    Object* GetChild(int index) const;
    int childCount() const { return transform_.childCount(); }
    // Child by name or '/' path; inactive children count.
    Object* FindChild(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Room for this many components in all (loaders know how many come).
    void ReserveComponents(size_t count) { components_.reserve(count); }
    // Takes ownership of a component made elsewhere (the registry's factories).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get(), c->concreteTypeId_); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get(), c->concreteTypeId_); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // GetComponents without the list: f(T&) for each, in order.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get(), c->concreteTypeId_); t && !c->destroyed_) f(*t);
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    using ComponentList = std::vector<std::unique_ptr<Component>, PooledAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Called by Transform::SetParent when activity may have changed.
    void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);
    // Every change of activeSelf or of a parent link must call this, before
    // anything reads activeInHierarchy again.
    static void HierarchyChanged() { ++activityStamp_; }
    // Unchanged means no object anywhere was switched on or off or changed parent.
    static uint64_t HierarchyStamp() { return activityStamp_; }

private:
    friend class World;
    Component& Attach(std::unique_ptr<Component> c);
    bool WalkActive() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->object().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Transform transform_;
    SlotRef slot_{};
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    static inline uint64_t attachments_ = 0;
    static inline uint64_t tagChanges_ = 0;
    bool activeSelf_ = true;
    // activityStamp_ starts above every object's stamp: a new object walks once.
    static inline uint64_t activityStamp_ = 1;
    mutable uint64_t activeStamp_ = 0;
    mutable bool activeCached_ = true;
    bool pendingDestroy_ = false;
    bool keepAcrossLoads_ = false;
    bool dead_ = false;
    ComponentList components_;
    uint64_t creationSeq_ = 0;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

} // namespace eng
