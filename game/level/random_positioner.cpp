#include "game/level/random_positioner.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

void RandomPositioner::Start() {
    children.clear();
    // A copy: activating a child runs its awakening, which may add objects.
    const eng::Transform::ChildList kids = transform().children();
    for (eng::Transform* child : kids) {
        eng::Object& o = child->object();
        o.SetActive(world().random.Range(0, 2) == 0);
        children.push_back(o.handle());
    }
    if (children.empty()) return;
    // At least one prop always stays hidden.
    const int hidden = world().random.Range(0, static_cast<int>(children.size()));
    if (eng::Object* o = children[static_cast<size_t>(hidden)].Get()) o->SetActive(false);
}

ENG_REGISTER_COMPONENT(RandomPositioner, 0) {}

} // namespace pip
