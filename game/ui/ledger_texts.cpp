/*
 * Reads two amounts from the score ledger, turns each into short-scale text and writes it to its
 * own text widget, leaving out a widget whose handle does not resolve.
 */
#include "game/ui/ledger_texts.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager.h"
#include "game/flow/short_scale.h"

namespace pip {

namespace {

constexpr double kShortScaleFrom = 1000000.0;

} // namespace

std::string ShortScaleMoney(double value, int decimals) {
    return ShortScale::ParseDouble(value, decimals, kShortScaleFrom, true);
}

void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

void ShowLedgerMoney(const eng::Handle<eng::Text>& total, const eng::Handle<eng::Text>& stage) {
    auto* ledger = ScoreManager::Instance.Get();
    if (!ledger) return;
    // Formatted once, so the log line and the total on screen carry the same string.
    const std::string shown = ShortScaleMoney(ledger->totalMoney, 3);
    eng::Log::Line(shown);
    SetText(total, shown);
    SetText(stage, ShortScaleMoney(ledger->currentStageMoney, 3));
}

} // namespace pip
