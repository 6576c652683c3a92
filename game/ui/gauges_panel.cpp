#include "game/ui/gauges_panel.h"

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_events.h"
#include "game/flow/set_active.h"

namespace pip {

void GaugesPanel::Attach(eng::Behaviour& host, GameEvents& events) {
    AttachTo(host);
    Listen(events.onTapGaugeUp, [this](float amount) { IncreaseProgress(amount); });
    Listen(events.onTapGaugeDown, [this](float amount) { DecreaseProgress(amount); });
    Listen(events.onBrainScaleUp, [this](float amount) { IncreaseBrainScale(amount); });
    Listen(events.onBrainScaleDown, [this](float amount) { DecreaseBrainScale(amount); });
    Listen(events.onAskGauge, [this](GaugeQuestion& q) {
        using What = GaugeQuestion::What;
        q.answered = true;
        if (q.what == What::BrainScale) q.value = GetBrainScaleAmount();
        else if (q.what == What::TapFull) q.value = isTapProgressFull() ? 1.0f : 0.0f;
        else if (q.what == What::TapEmpty) q.value = isTapProgressEmpty() ? 1.0f : 0.0f;
    });
    Listen(events.onStreakShown, [this] { ShowStreakUI(); });
    Listen(events.onStreakHidden, [this] { HideStreakText(); });
    Listen(events.onProgressHidden, [this] { HideProgress(); });
}

void GaugesPanel::IncreaseProgress(float amount) {
    if (auto* img = w_.progressImage.Get()) img->SetFillAmount(img->fillAmount() + amount);
}

void GaugesPanel::DecreaseProgress(float amount) {
    if (auto* img = w_.progressImage.Get()) img->SetFillAmount(img->fillAmount() - amount);
}

bool GaugesPanel::isTapProgressFull() {
    auto* img = w_.progressImage.Get();
    if (!img) return false;
    // Widened before the comparison: a fill of 0.95f is just below 0.95.
    if (static_cast<double>(img->fillAmount()) > 0.95) {
        img->SetFillAmount(1.0f);
        return true;
    }
    return false;
}

bool GaugesPanel::isTapProgressEmpty() {
    auto* img = w_.progressImage.Get();
    if (!img) return false;
    return static_cast<double>(img->fillAmount()) <= 0.01;
}

void GaugesPanel::HideProgress() {
    SetActive(w_.progressImage, false);
    SetActive(w_.progressHolder, false);
}

void GaugesPanel::StartBrainScaleTween(float target) {
    auto* img = w_.brainScale.Get();
    eng::World* w = world();
    if (!img || !w) return;
    eng::Handle<eng::Image> h = w_.brainScale;
    // Each step writes through SetFillAmount, which clamps; two tweens running
    // at once both write until each ends, the later one leaving its target.
    eng::TweenFloat(
        *w, [h] { auto* i = h.Get(); return i ? i->fillAmount() : 0.0f; },
        [h](const float& v) { if (auto* i = h.Get()) i->SetFillAmount(v); }, target, 1.0f, &img->object());
}

void GaugesPanel::IncreaseBrainScale(float amount) {
    if (auto* img = w_.brainScale.Get()) StartBrainScaleTween(img->fillAmount() + amount / 1.5f);
}

void GaugesPanel::DecreaseBrainScale(float amount) {
    if (auto* img = w_.brainScale.Get()) StartBrainScaleTween(img->fillAmount() - amount / 1.5f);
}

float GaugesPanel::GetBrainScaleAmount() {
    auto* img = w_.brainScale.Get();
    return img ? img->fillAmount() : 0.0f;
}

void GaugesPanel::ShowStreakUI() {
    SetActive(w_.brainScaleFrame, false);
    SetActive(w_.progressHolder, true);
    if (auto* img = w_.progressImage.Get()) {
        img->object().SetActive(true);
        img->SetFillAmount(0.7f);
    }
    SetActive(w_.streakText, true);
    SetActive(w_.streakIcon, true);
    SetActive(w_.handIcon, true);
    // A second showing without a hide in between would leave the first
    // sequence blinking the icon for the rest of the load: replace it.
    if (blinkingSequence) StopRoutine(blinkingSequence);
    blinkingSequence = StartRoutine(StreakBlinking());
}

eng::Routine GaugesPanel::StreakBlinking() {
    if (auto* hand = w_.handIcon.Get()) {
        hand->SetActive(true);
        // A punch cut short would leave the hand mid-swing, and the new one
        // would swing around that: end it at rest first.
        handPunch_.Kill(true);
        handPunch_ = eng::TweenPunchScale(*hand, glm::vec3(0.2f), 0.5f, 5, 0.0f).SetLoops(-1, eng::LoopType::Restart);
    }
    co_await eng::WaitSeconds{0.25f};
    for (;;) {
        // The sequence is the host's, so its world is there while it runs.
        eng::World& w = *world();
        if (auto* icon = w_.streakIcon.Get()) {
            // x before y: the draws come from the shared generator in this order.
            const int x = w.random.Range(-128, 128);
            const int y = w.random.Range(0, 300);
            if (auto* rect = icon->GetComponent<eng::RectTransform>()) rect->anchoredPosition = glm::vec2(x, y);
            icon->SetActive(false);
        }
        co_await eng::WaitSeconds{0.25f};
        if (auto* t = w_.streakText.Get()) {
            const int r = w.random.Range(-30, 31);
            t->object().transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, static_cast<float>(r)));
            t->text = "";
        }
        SetActive(w_.streakIcon, true);
        co_await eng::WaitSeconds{0.25f};
    }
}

void GaugesPanel::HideStreakText() {
    SetActive(w_.streakText, false);
    SetActive(w_.streakIcon, false);
    if (blinkingSequence) {
        StopRoutine(blinkingSequence);
        blinkingSequence = {};
    }
    // The hand's endless punch would otherwise keep running on the hidden
    // icon and stack with the next one; bring the hand back to rest.
    handPunch_.Kill(true);
    SetActive(w_.handIcon, false);
}

} // namespace pip
