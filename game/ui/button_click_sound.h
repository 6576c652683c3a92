#pragma once
// The click every interface button gives: on its first frame it hangs one
// listener on each button below its object (hidden panels included), which
// plays the sound manager's button sound after the button's own operations.
// One per canvas; the buttons are the scene's, made with the load.
#include "engine/core/component.h"

namespace pip {

class ButtonClickSound : public eng::Behaviour {
public:
    void Start() override;
};

} // namespace pip
