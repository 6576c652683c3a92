#pragma once
// Placement of an object: local position/rotation/scale under an ordered parent
// chain. World values are computed lazily and cached; a change marks the subtree
// dirty and bumps each node's change stamp (physics and rendering read it to skip
// unchanged objects).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/block_pool.h"

namespace eng {

class Object;
class Transform;

enum class Space { World, Self };

// The transforms a system follows whose change stamp moved: each is listed
// once until the system takes the list, so a frame's work is the few that
// changed rather than a walk over all that could have.
class ChangeList {
public:
    // Hands over what changed since the last call and starts a new list.
    std::vector<Transform*> Take();
    // Drops a transform by address alone, for one that may already be gone.
    void Forget(const Transform* t);
    bool empty() const { return changed_.empty(); }

private:
    friend class Transform;
    std::vector<Transform*> changed_;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy. worldPositionStays keeps the world placement (the usual default).
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    using ChildList = std::vector<Transform*, PooledAllocator<Transform*>>;
    const ChildList& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child by name, or a path of names joined by '/'. Inactive children count.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;

    // Lists this transform on list whenever its change stamp moves; each
    // Watch is undone by one Unwatch (several followers of one transform
    // share one list). Careful: a watched transform must be unwatched before
    // its list goes.
    void Watch(ChangeList& list);
    void Unwatch();

    uint64_t changeStamp() const { return changeStamp_; }
    // The stamp last handed to any transform: unchanged means no transform
    // anywhere has changed since it was read.
    static uint64_t LatestStamp();

private:
    friend class World;
    friend class ChangeList;
    void MarkDirty();
    void DetachFromParent();

    Object* owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint64_t changeStamp_ = 1;
    ChangeList* watch_ = nullptr;
    uint32_t watchers_ = 0;
    bool listed_ = false;
};

} // namespace eng
