/*
 * Ties an object to its world: construction takes a slot, each attached component takes its own,
 * and destruction gives the object's slot back unless it is already marked dead. Activity is
 * compared before and after a change, so the world hears only of real differences. Parent and
 * child lookups go through the transform.
 */
#include "engine/core/object.h"

#include "engine/core/world.h"

namespace eng {

Object::Object(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {
    slot_ = world_->slots().Insert(this);
}

Object::~Object() {
    // Components go first: their destructors release their own slots.
    components_.clear();
    if (!dead_) world_->slots().Remove(slot_);
}

bool Object::WalkActive() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().activeSelf_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    // Must sit between the two reads, or the second would return the cached first answer. Under an
    // inactive parent both are false and the world is not told.
    HierarchyChanged();
    const bool now = activeInHierarchy();
    if (was != now) world_->ActivityChanged(*this, now);
}

void Object::OnHierarchyActivityMaybeChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (wasActive != now) world_->ActivityChanged(*this, now);
}

Object* Object::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

Object* Object::GetChild(int index) const {
    Transform* c = transform_.GetChild(index);
    return c ? &c->object() : nullptr;
}

Object* Object::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->object() : nullptr;
}

Component& Object::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    // Typed lookups cast by this id, so it is set before the world sees the component.
    ref.concreteTypeId_ = component_cast::IdOf(typeid(ref));
    ref.slot_ = world_->slots().Insert(&ref);
    components_.push_back(std::move(c));
    ++attachments_;
    world_->ComponentAttached(ref);
    return ref;
}

} // namespace eng
