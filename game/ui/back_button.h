#pragma once
// The back key (Escape on a desktop, the back button of a phone): it closes
// the settings panel when the panel is open, and otherwise ends the game, as
// a phone's back button leaves an app from its only screen.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace pip {

class UIManager;

class BackButton : public eng::Behaviour {
public:
    eng::Handle<UIManager> uiManager;

    void Update() override;
};

} // namespace pip
