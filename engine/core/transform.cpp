/*
 * Keeps local placement as the source of truth and derives world values from it on demand. A
 * setter writes the local value and marks the node and its children dirty; the next world read
 * rebuilds the matrix through the parent chain and caches it. World setters first convert into the
 * parent's space, then use the local ones. Each marking also draws a stamp from one shared counter
 * and, for a watched node, puts it on its ChangeList.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

namespace {
// One counter for every transform of every world: the latest value tells a
// reader whether anything at all moved since it last looked.
uint64_t gLatestStamp = 1;
uint64_t NextStamp() { return ++gLatestStamp; }
} // namespace

uint64_t Transform::LatestStamp() { return gLatestStamp; }

std::vector<Transform*> ChangeList::Take() {
    std::vector<Transform*> out;
    out.swap(changed_);
    // Clearing the flag lets the transform be listed again at its next change.
    for (Transform* t : out) t->listed_ = false;
    return out;
}

void ChangeList::Forget(const Transform* t) { std::erase(changed_, t); }

Transform::~Transform() {
    if (watch_ && listed_) watch_->Forget(this);
}

void Transform::Watch(ChangeList& list) {
    if (watch_ && watch_ != &list) {
        // Another list: start over on this one.
        if (listed_) watch_->Forget(this);
        listed_ = false;
        watchers_ = 0;
    }
    watch_ = &list;
    ++watchers_;
}

void Transform::Unwatch() {
    // Followers are counted: after two Watch calls the first Unwatch leaves one and returns here,
    // so the listing goes on.
    if (!watch_ || --watchers_ > 0) return;
    if (listed_) watch_->Forget(this);
    listed_ = false;
    watch_ = nullptr;
}

void Transform::MarkDirty() {
    // Children already dirty have had their whole subtree marked: stop there.
    // Careful: the stamp must still move for this node even if it was dirty,
    // and a watched node is listed wherever its stamp moves.
    changeStamp_ = NextStamp();
    if (watch_ && !listed_) {
        listed_ = true;
        watch_->changed_.push_back(this);
    }
    // Stopping here is sound because localToWorld cleans a node's parents before the node itself,
    // so no clean node sits below a dirty one.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Clearing dirty_ first makes MarkDirty go on to the children. Otherwise a node still dirty from
// an earlier change would return early, and its children would get no new stamp.
void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; dirty_ = false; MarkDirty(); }
void Transform::SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); dirty_ = false; MarkDirty(); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; dirty_ = false; MarkDirty(); }

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Applied right to left: scale, rotation, then translation. With no rotation, scale 2 and
        // position (5, 0, 0) take the local point (1, 0, 0) to (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        if (parent_) {
            world_ = parent_->localToWorld() * local;
            // Kept apart from the matrix, whose axes also carry scale and so do not form a pure
            // rotation.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ when dirty.
    localToWorld();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // Each of the first three columns is a local axis carried into world space, so its length is
    // the scale along that axis.
    const glm::mat4& m = localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_) SetLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's is undone from the left. Under a
    // parent yawed 30 degrees, a wanted yaw of 90 becomes a local 60.
    if (parent_) SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    else SetLocalRotation(q);
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f)); }
// Uses rotation alone, so scale and position leave a direction's length unchanged, unlike
// TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    const glm::quat r = EulerToQuat(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Object::HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: parenting under one's own descendant would orphan the subtree.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    const bool wasActive = owner_->activeInHierarchy();
    // World placement must be read while the old parent is still linked; after the switch it could
    // no longer be derived from the old chain.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    // DetachFromParent bumps the activity stamp only when there was a parent, so a former root
    // relies on this call.
    Object::HierarchyChanged();
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = glm::vec3(parent_->worldToLocal() * glm::vec4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const glm::vec3 ps = parent_->lossyScale();
            // Divides per axis: world scale 6 under a parent of scale 2 gives local 3. The floor
            // avoids dividing by zero under a parent scaled to nothing.
            localScale_ = ws / glm::max(ps, glm::vec3(1e-6f));
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    dirty_ = false;
    MarkDirty();
    // Comes last, so the world is told once links and placement are both settled.
    owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: of three siblings two remain, so index 9 becomes 2, the end.
    // Order does not affect placement, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Walks one name per level, so "a/b" finds child a, then b below it. An empty path gives this
// transform itself. Among children of the same name the first wins, and later ones are not tried
// if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->object().name() == part) { next = c; break; }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

} // namespace eng
