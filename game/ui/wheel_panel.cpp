#include "game/ui/wheel_panel.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/general_number_text.h"
#include "game/flow/score_manager.h"
#include "game/flow/set_active.h"
#include "game/ui/ledger_texts.h"
#include "game/ui/wheel_zones.h"

namespace pip {

namespace {

// How long the stopped wheel's product shows before the panel closes.
constexpr float kProductShowSeconds = 1.2f;

} // namespace

void WheelPanel::Attach(eng::Behaviour& host, GameEvents& events) {
    AttachTo(host);
    Listen(events.onStageMoney, [this](double money) { UpdateTempMoneyUI(money); });
    Listen(events.onTotalMoney, [this] { UpdateMoneyUI(); });
}

void WheelPanel::Start() {
    if (auto* ledger = ScoreManager::Instance.Get()) {
        totalAtLoad_ = ledger->totalMoney;
        SetText(w_.money, GeneralNumberText(ledger->totalMoney));
    }
}

void WheelPanel::Swing() {
    eng::World* w = world();
    auto* pointer = w_.pointer.Get();
    if (isLuckWheelClicked || !pointer || !w) return;
    const double c = w->time.time * static_cast<double>(w_.speed);
    const float p = WheelSwing(c, w_.maxRotation - w_.minRotation);
    pointer->object().transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p + w_.minRotation));
}

void WheelPanel::OpenWithWonPanel() {
    collectUsed_ = false;
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger || isLuckWheelClicked) return;
    // In the general form, as the stopped wheel writes its product.
    SetText(w_.multipliedStageMoney, GeneralNumberText(ledger->currentStageMoney));
    SetActive(w_.hint, true);
}

void WheelPanel::LuckWheelClikced() {
    isLuckWheelClicked = true;
    SetActive(w_.hint, false);
    if (auto* anim = w_.arrowAnimator.Get()) anim->SetBool("isClicked", true);
    UpdateMultipliedWheelText();
    UpdateMoneyUI();
    if (auto* gc = GameController::Instance.Get()) gc->isGameWon = false;
}

void WheelPanel::UpdateMultipliedWheelText() {
    auto* pointer = w_.pointer.Get();
    auto* ledger = ScoreManager::Instance.Get();
    if (!pointer || !ledger) return;
    const int multiplier = WheelMultiplier(pointer->object().transform().localEulerAngles().z);
    // Outside every zone the last product stands (0 in a fresh load).
    if (multiplier == 0) return;
    multipliedMoney = ledger->currentStageMoney * multiplier;
    SetText(w_.multipliedStageMoney, GeneralNumberText(multipliedMoney));
}

bool WheelPanel::StageMoneyInTotal() const {
    auto* ledger = ScoreManager::Instance.Get();
    return ledger && ledger->totalMoney != totalAtLoad_;
}

double WheelPanel::OwedByWheelCollect() const {
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger) return 0.0;
    if (!StageMoneyInTotal()) return multipliedMoney;
    // The finale has already credited the plain winnings: only the
    // multiplier's extra is still owed.
    return std::max(0.0, multipliedMoney - ledger->currentStageMoney);
}

void WheelPanel::AddWheelScore() {
    if (collectUsed_) return;
    collectUsed_ = true;
    if (auto* ledger = ScoreManager::Instance.Get()) ledger->AddMultipliedStageMoneyTotal(OwedByWheelCollect());
    // The claim button stops the wheel and collects in one tap: without a
    // pause the panel would close on the product before anyone saw it.
    StartRoutine(ShowProductThenCollected());
}

eng::Routine WheelPanel::ShowProductThenCollected() {
    if (auto* pill = w_.multipliedStageMoney.Get())
        eng::TweenPunchScale(pill->object(), glm::vec3(0.25f), kProductShowSeconds * 0.6f, 6, 0.5f);
    co_await eng::WaitSeconds{kProductShowSeconds};
    onCollected.Raise();
}

void WheelPanel::AddWheelScoreWithoutAds() {
    if (collectUsed_) return;
    collectUsed_ = true;
    // After the finale the plain winnings are in the total already.
    if (auto* ledger = ScoreManager::Instance.Get())
        if (!StageMoneyInTotal()) ledger->AddStageMoneyToTotal();
    onCollected.Raise();
}

void WheelPanel::UpdateMoneyUI() { ShowLedgerMoney(w_.money, w_.stageMoney); }

void WheelPanel::UpdateTempMoneyUI(double val) {
    const std::string text = ShortScaleMoney(val, 0);
    eng::Log::Line(text);
    SetText(w_.money, text);
}

} // namespace pip
