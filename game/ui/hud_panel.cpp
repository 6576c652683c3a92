/*
 * Switches from the start screen to play and gives the feedback that goes with it. Attach routes
 * game events to the level label, the haptics and the hit effect, while TapToStartClicked and
 * ShowTurbo are not tied to any event here. The hit effect chains two vignette tweens, with the
 * running flag holding off further hits during the first. Widgets are resolved from their handles
 * at each use, so a missing one skips its step.
 */
#include "game/ui/hud_panel.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/haptics.h"
#include "engine/render/post_process.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/set_active.h"
#include "game/ui/publisher_reports.h"
#include "game/ui/settings_keys.h"

namespace pip {

namespace {

// The peak darkness and the length of each half: 0.5 seconds up and 0.5 down, so a full effect
// takes one second.
constexpr float kHitVignette = 0.225f;
constexpr float kHitHalfSeconds = 0.5f;

} // namespace

void HudPanel::Attach(eng::Behaviour& host, GameEvents& events) {
    AttachTo(host);
    Listen(events.onLevelNumber, [this](int level) { UpadteCurrentLevelText(level); });
    Listen(events.onSuccess, [this] { VibrateSuccessHaptics(); });
    Listen(events.onFailure, [this] { VibrateFailureHaptics(); });
    Listen(events.onHit, [this] { ShowHitEffect(); });
}

void HudPanel::UpadteCurrentLevelText(int32_t level) {
    if (auto* t = w_.levelText.Get()) t->text = "Level " + std::to_string(level);
    eng::Log::Line("Now Level : " + std::to_string(level));
}

void HudPanel::TapToStartClicked() {
    if (auto* gc = GameController::Instance.Get()) gc->StartGame();
    SetActive(w_.tapToStart, false);
    SetActive(w_.rateButton, false);
    SetActive(w_.brainScaleFrame, true);
    // The click comes from the button itself, as with every button
    // (ButtonClickSound): playing it here as well would sound it twice.
    ReportGameStarted(world());
}

void HudPanel::ShowTurbo() {
    auto* rect = w_.turbo.Get();
    if (!rect) return;
    eng::Object& badge = rect->object();
    badge.SetActive(true);
    // The callback holds a handle, not the reference, since the badge may be destroyed before the
    // punch ends.
    eng::Handle<eng::Object> h = badge.handle();
    eng::TweenPunchScale(badge, glm::vec3(1.2f), 1.2f, 4, 0.2f).OnComplete([h] {
        if (auto* o = h.Get()) o->SetActive(false);
    });
}

void HudPanel::ShowHitEffect() {
    eng::World* w = world();
    if (running || !w) return;
    auto* volumeObject = w_.globalVolume.Get();
    vignette = volumeObject ? volumeObject->GetComponent<eng::PostProcessVolume>() : nullptr;
    // Without a volume there is nothing to darken; staying idle lets a later
    // hit try again.
    if (!vignette.Get()) return;
    running = true;
    eng::Handle<eng::PostProcessVolume> v = vignette;
    // Both closures look the volume up again at each call, so one destroyed mid-tween reads as 0
    // and ignores writes.
    auto get = [v] { auto* p = v.Get(); return p ? p->vignetteIntensity : 0.0f; };
    auto set = [v](const float& x) { if (auto* p = v.Get()) p->vignetteIntensity = x; };
    // The completion uses this panel's members, hence WhileHosted: if the host is gone by then, no
    // fade-out starts.
    eng::TweenFloat(*w, get, set, kHitVignette, kHitHalfSeconds, volumeObject).OnComplete(WhileHosted([this, get, set] {
        eng::TweenFloat(*world(), get, set, 0.0f, kHitHalfSeconds, w_.globalVolume.Get());
        // Free at once: a new hit may darken again during the fade-out.
        running = false;
    }));
}

void HudPanel::VibrateHaptics(const eng::AssetRef<eng::FeedbackSet>& set) {
    eng::World* w = world();
    // The setting is checked before the asset, so with vibration off the line is logged even for
    // an unset feedback set.
    if (!VibrationOn(w)) {
        eng::Log::Line("Haptics Disabled");
        return;
    }
    if (!set || !w) return;
    if (auto* player = w->services.Get<eng::FeedbackPlayer>()) player->Play(*set.get());
}

} // namespace pip
