// Play-time feedback: the tap gauge, the brain scale, the streak display, the
// turbo badge, the hit effect on the vignette and the haptics.
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/haptics.h"
#include "engine/render/post_process.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/set_active.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

constexpr float kHitVignette = 0.225f;
constexpr float kHitHalfSeconds = 0.5f;

} // namespace

void UIManager::IncreaseProgress(float amount) {
    if (auto* img = progressImage.Get()) img->SetFillAmount(img->fillAmount() + amount);
}

void UIManager::DecreaseProgress(float amount) {
    if (auto* img = progressImage.Get()) img->SetFillAmount(img->fillAmount() - amount);
}

bool UIManager::isTapProgressFull() {
    auto* img = progressImage.Get();
    if (!img) return false;
    // Widened before the comparison: a fill of 0.95f is just below 0.95.
    if (static_cast<double>(img->fillAmount()) > 0.95) {
        img->SetFillAmount(1.0f);
        return true;
    }
    return false;
}

bool UIManager::isTapProgressEmpty() {
    auto* img = progressImage.Get();
    if (!img) return false;
    return static_cast<double>(img->fillAmount()) <= 0.01;
}

void UIManager::ShowStreakUI() {
    SetActive(BrainScaleGO, false);
    SetActive(progressHolder, true);
    if (auto* img = progressImage.Get()) {
        img->object().SetActive(true);
        img->SetFillAmount(0.7f);
    }
    if (auto* t = streakText.Get()) t->object().SetActive(true);
    SetActive(streakIcon, true);
    SetActive(handIcon, true);
    // A second showing without a hide in between would leave the first
    // sequence blinking the icon for the rest of the load: replace it.
    if (blinkingSequence) StopRoutine(blinkingSequence);
    blinkingSequence = StartRoutine(StreakBlinking());
}

eng::Routine UIManager::StreakBlinking() {
    if (auto* hand = handIcon.Get()) {
        hand->SetActive(true);
        // A punch cut short would leave the hand mid-swing, and the new one
        // would swing around that: end it at rest first.
        handPunch_.Kill(true);
        handPunch_ = eng::TweenPunchScale(*hand, glm::vec3(0.2f), 0.5f, 5, 0.0f).SetLoops(-1, eng::LoopType::Restart);
    }
    co_await eng::WaitSeconds{0.25f};
    for (;;) {
        if (auto* icon = streakIcon.Get()) {
            // x before y: the draws come from the shared generator in this order.
            const int x = world().random.Range(-128, 128);
            const int y = world().random.Range(0, 300);
            if (auto* rect = icon->GetComponent<eng::RectTransform>()) rect->anchoredPosition = glm::vec2(x, y);
            icon->SetActive(false);
        }
        co_await eng::WaitSeconds{0.25f};
        if (auto* t = streakText.Get()) {
            const int r = world().random.Range(-30, 31);
            t->object().transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, static_cast<float>(r)));
            t->text = "";
        }
        SetActive(streakIcon, true);
        co_await eng::WaitSeconds{0.25f};
    }
}

void UIManager::HideStreakText() {
    if (auto* t = streakText.Get()) t->object().SetActive(false);
    SetActive(streakIcon, false);
    if (blinkingSequence) {
        StopRoutine(blinkingSequence);
        blinkingSequence = {};
    }
    // The hand's endless punch would otherwise keep running on the hidden
    // icon and stack with the next one; bring the hand back to rest.
    handPunch_.Kill(true);
    SetActive(handIcon, false);
}

void UIManager::StartBrainScaleTween(float target) {
    auto* img = BrainScale.Get();
    if (!img) return;
    eng::Handle<eng::Image> h = BrainScale;
    // Each step writes through SetFillAmount, which clamps; two tweens running
    // at once both write until each ends, the later one leaving its target.
    eng::TweenFloat(
        world(), [h] { auto* i = h.Get(); return i ? i->fillAmount() : 0.0f; },
        [h](const float& v) { if (auto* i = h.Get()) i->SetFillAmount(v); }, target, 1.0f, &img->object());
}

void UIManager::IncreaseBrainScale(float amount) {
    if (auto* img = BrainScale.Get()) StartBrainScaleTween(img->fillAmount() + amount / 1.5f);
}

void UIManager::DecreaseBrainScale(float amount) {
    if (auto* img = BrainScale.Get()) StartBrainScaleTween(img->fillAmount() - amount / 1.5f);
}

float UIManager::GetBrainScaleAmount() {
    auto* img = BrainScale.Get();
    return img ? img->fillAmount() : 0.0f;
}

void UIManager::ShowTurbo() {
    auto* rect = Turbo.Get();
    if (!rect) return;
    eng::Object& badge = rect->object();
    badge.SetActive(true);
    eng::Handle<eng::Object> h = badge.handle();
    eng::TweenPunchScale(badge, glm::vec3(1.2f), 1.2f, 4, 0.2f).OnComplete([h] {
        if (auto* o = h.Get()) o->SetActive(false);
    });
}

void UIManager::ShowHitEffect() {
    if (running) return;
    auto* volumeObject = globalVolume.Get();
    vignette = volumeObject ? volumeObject->GetComponent<eng::PostProcessVolume>() : nullptr;
    // Without a volume there is nothing to darken; staying idle lets a later
    // hit try again.
    if (!vignette.Get()) return;
    running = true;
    eng::Handle<eng::PostProcessVolume> v = vignette;
    eng::Handle<UIManager> self(this);
    auto get = [v] { auto* p = v.Get(); return p ? p->vignetteIntensity : 0.0f; };
    auto set = [v](const float& x) { if (auto* p = v.Get()) p->vignetteIntensity = x; };
    eng::TweenFloat(world(), get, set, kHitVignette, kHitHalfSeconds, volumeObject).OnComplete([self, get, set] {
        auto* ui = self.Get();
        if (!ui) return;
        eng::Object* target = ui->globalVolume.Get();
        eng::TweenFloat(ui->world(), get, set, 0.0f, kHitHalfSeconds, target);
        // Free at once: a new hit may darken again during the fade-out.
        ui->running = false;
    });
}

void UIManager::VibrateHaptics(const eng::AssetRef<eng::FeedbackSet>& set) {
    if (!IsVibrationOn()) {
        eng::Log::Line("Haptics Disabled");
        return;
    }
    if (!set) return;
    if (auto* player = world().services.Get<eng::FeedbackPlayer>()) player->Play(*set.get());
}

void UIManager::VibrateSuccessHaptics() { VibrateHaptics(successHapticsFeedback); }
void UIManager::VibrateFailureHaptics() { VibrateHaptics(failureHapticsFeedback); }

} // namespace pip
