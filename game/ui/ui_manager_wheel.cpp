// The luck wheel on the won panel, its two collect buttons, and the money
// texts in short-scale form.
#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/ui/general_number_text.h"
#include "game/ui/short_scale.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wheel_zones.h"

namespace pip {

namespace {

constexpr double kShortScaleFrom = 1000000.0;
// How long the stopped wheel's product shows before the panel closes.
constexpr float kProductShowSeconds = 1.2f;

void SetText(const eng::Handle<eng::Text>& h, const std::string& text) {
    if (auto* t = h.Get()) t->text = text;
}

} // namespace

void UIManager::Update() {
    if (isLuckWheelClicked) return;
    auto* pointer = luckWheelController.Get();
    if (!pointer) return;
    const double c = world().time.time * static_cast<double>(WheelSpeed);
    const float p = WheelSwing(c, maxWheelRotation - minWheelRotation);
    pointer->object().transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p + minWheelRotation));
}

void UIManager::LuckWheelClikced() {
    isLuckWheelClicked = true;
    if (auto* hint = wheelHint.Get()) hint->SetActive(false);
    if (auto* anim = luckWheelArrowAnimator.Get()) anim->SetBool("isClicked", true);
    UpdateMultipliedWheelText();
    UpdateMoneyUI();
    if (auto* gc = GameController::Instance.Get()) gc->isGameWon = false;
}

void UIManager::UpdateMultipliedWheelText() {
    auto* pointer = luckWheelController.Get();
    auto* ledger = ScoreManager::Instance.Get();
    if (!pointer || !ledger) return;
    const int multiplier = WheelMultiplier(pointer->object().transform().localEulerAngles().z);
    // Outside every zone the last product stands (0 in a fresh load).
    if (multiplier == 0) return;
    multipliedMoney = ledger->currentStageMoney * multiplier;
    SetText(multipliedStageMoney, GeneralNumberText(multipliedMoney));
}

bool UIManager::StageMoneyInTotal() const {
    auto* ledger = ScoreManager::Instance.Get();
    return ledger && ledger->totalMoney != totalAtLoad_;
}

double UIManager::OwedByWheelCollect() const {
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger) return 0.0;
    if (!StageMoneyInTotal()) return multipliedMoney;
    // The finale has already credited the plain winnings: only the
    // multiplier's extra is still owed.
    return std::max(0.0, multipliedMoney - ledger->currentStageMoney);
}

void UIManager::AddWheelScore() {
    if (collectUsed_) return;
    collectUsed_ = true;
    if (auto* ledger = ScoreManager::Instance.Get()) ledger->AddMultipliedStageMoneyTotal(OwedByWheelCollect());
    // The claim button stops the wheel and collects in one tap: without a
    // pause the panel would close on the product before anyone saw it.
    StartRoutine(ShowProductThenJump());
}

eng::Routine UIManager::ShowProductThenJump() {
    if (auto* pill = multipliedStageMoney.Get()) eng::TweenPunchScale(pill->object(), glm::vec3(0.25f), kProductShowSeconds * 0.6f, 6, 0.5f);
    co_await eng::WaitSeconds{kProductShowSeconds};
    auto jump = JumptoNextLevel();
    co_await jump;
}

void UIManager::ShowWonPanelMoney() {
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger) return;
    // Written as the collect buttons later write them: the earned pill in
    // short-scale form, the product in the general form.
    SetText(stageMoney, ShortScale::ParseDouble(ledger->currentStageMoney, 3, kShortScaleFrom, true));
    if (!isLuckWheelClicked) {
        SetText(multipliedStageMoney, GeneralNumberText(ledger->currentStageMoney));
        if (auto* hint = wheelHint.Get()) hint->SetActive(true);
    }
}

void UIManager::AddWheelScoreWithoutAds() {
    if (collectUsed_) return;
    collectUsed_ = true;
    // After the finale the plain winnings are in the total already.
    if (auto* ledger = ScoreManager::Instance.Get())
        if (!StageMoneyInTotal()) ledger->AddStageMoneyToTotal();
    StartRoutine(JumptoNextLevel());
}

void UIManager::UpdateMoneyUI() {
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger) return;
    const std::string total = ShortScale::ParseDouble(ledger->totalMoney, 3, kShortScaleFrom, true);
    eng::Log::Line(total);
    SetText(money, total);
    SetText(stageMoney, ShortScale::ParseDouble(ledger->currentStageMoney, 3, kShortScaleFrom, true));
}

void UIManager::UpdateTempMoneyUI(double val) {
    const std::string text = ShortScale::ParseDouble(val, 0, kShortScaleFrom, true);
    eng::Log::Line(text);
    SetText(money, text);
}

} // namespace pip
