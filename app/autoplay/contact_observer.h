#pragma once
// Added by the autoplay run to each load's Player: hears every trigger-contact
// begin of the Player without touching the game's behaviours. It is attached
// after them, so a handler that retags what it touched ("DominoRotator" goes
// "Untagged") has done so before this one hears it: the callback gets the
// object and decides itself which tag to count.
#include <functional>

#include "engine/core/component.h"

namespace pip {

class ContactObserver : public eng::Behaviour {
public:
    std::function<void(eng::Object& other)> onEnter;

    void OnTriggerEnter(eng::Collider& other) override;
};

} // namespace pip
