/*
 * Passes the object of each entered trigger to onEnter, if set.
 */
#include "app/autoplay/contact_observer.h"

#include "engine/physics/collider.h"

namespace pip {

void ContactObserver::OnTriggerEnter(eng::Collider& other) {
    if (onEnter) onEnter(other.object());
}

} // namespace pip
