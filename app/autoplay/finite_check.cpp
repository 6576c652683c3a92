/*
 * Scans a world's local transforms component by component and stops at the first object holding a
 * NaN or infinity.
 */
#include "app/autoplay/finite_check.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace pip {

namespace {

template <class V>
bool Finite(const V& v) {
    for (int i = 0; i < V::length(); ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

} // namespace

// On success `which` is left untouched, so read it only after false.
bool AllTransformsFinite(const eng::World& world, std::string& which) {
    for (const eng::Object* o : world.objects()) {
        const eng::Transform& t = o->transform();
        if (!Finite(t.localPosition()) || !Finite(t.localRotation()) || !Finite(t.localScale())) {
            which = o->name();
            return false;
        }
    }
    return true;
}

} // namespace pip
