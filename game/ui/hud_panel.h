#pragma once
// The start screen and the play-time HUD: the tap-to-start screen, the level
// label, the turbo badge, the hit effect on the screen's vignette and the
// haptics of right and wrong moves.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Text;
class RectTransform;
class PostProcessVolume;
struct FeedbackSet;
} // namespace eng

namespace pip {

class GameEvents;

class HudPanel : public InterfacePanel {
public:
    struct Widgets {
        eng::Handle<eng::Object> tapToStart;
        eng::Handle<eng::Object> rateButton;
        eng::Handle<eng::Object> brainScaleFrame; // comes up when play starts
        eng::Handle<eng::Text> levelText;
        eng::Handle<eng::RectTransform> turbo;
        eng::Handle<eng::Object> globalVolume; // carries the vignette
        eng::AssetRef<eng::FeedbackSet> successHaptics;
        eng::AssetRef<eng::FeedbackSet> failureHaptics;
    };

    // Hears the level number, the right and wrong moves and the hits.
    void Attach(eng::Behaviour& host, GameEvents& events);
    void Take(Widgets widgets) { w_ = std::move(widgets); }

    void UpadteCurrentLevelText(int32_t level);
    void TapToStartClicked();
    void ShowTurbo();
    void ShowHitEffect();
    void VibrateSuccessHaptics() { VibrateHaptics(w_.successHaptics); }
    void VibrateFailureHaptics() { VibrateHaptics(w_.failureHaptics); }

    // A hit effect is darkening the screen; another hit waits for its fade-out.
    bool running = false;
    // Looked up on the global volume by every hit effect.
    eng::Handle<eng::PostProcessVolume> vignette;

private:
    void VibrateHaptics(const eng::AssetRef<eng::FeedbackSet>& set);

    Widgets w_;
};

} // namespace pip
