/*
 * Polls the back input each frame and gives an open settings panel priority over quitting; if the
 * manager or panel handle resolves to nothing, the press quits.
 */
#include "game/ui/back_button.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/ui/ui_manager.h"

namespace pip {

void BackButton::Update() {
    if (!world().input.backPressed) return;
    UIManager* ui = uiManager.Get();
    eng::Object* settings = ui ? ui->settingsPanel.Get() : nullptr;
    if (settings && settings->activeInHierarchy()) {
        ui->HideSettingsPanel();
        return;
    }
    world().RequestQuit();
}

ENG_REGISTER_COMPONENT(BackButton, 0) { type.Field("uiManager", &BackButton::uiManager); }

} // namespace pip
