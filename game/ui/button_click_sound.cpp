#include "game/ui/button_click_sound.h"

#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "game/ui/sound_manager.h"

namespace pip {

void ButtonClickSound::Start() {
    for (eng::Button* button : object().GetComponentsInChildren<eng::Button>(/*includeInactive=*/true)) {
        // Through the surviving manager, looked up at the click: the one of
        // this load may be the copy that removes itself.
        button->AddListener([] {
            if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayButton();
        });
    }
}

ENG_REGISTER_COMPONENT(ButtonClickSound, 0) {}

} // namespace pip
