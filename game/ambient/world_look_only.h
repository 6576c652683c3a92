#pragma once
// Whether an ambient motion on this object is only ever seen in the 3D world:
// nothing under it collides (a turning collider moves what the physics sees)
// and it is no interface element (those are drawn wherever the camera is).
// Only such motion may rest while the camera cannot see it.
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"

namespace pip {

inline bool WorldLookOnly(const eng::Object& o) {
    return o.GetComponentInChildren<eng::Collider>(true) == nullptr && o.GetComponent<eng::RectTransform>() == nullptr;
}

} // namespace pip
