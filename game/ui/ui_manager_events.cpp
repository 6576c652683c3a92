// The interface hears the floors below it through the game's event hub: each
// event is one of its operations, subscribed when it awakes (before any first
// frame, so the controller's first news of the level reaches it).
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/dominos/missing_part_generator.h"
#include "game/flow/game_events.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

// Calls `op` on the interface while it is there and enabled; a raise after
// it went (the hub outlives it only in tests) does nothing.
template <class... Args, class Op>
void Forward(eng::EventOf<Args...>& event, const eng::Handle<UIManager>& ui, Op op) {
    event.Subscribe([ui, op](Args... args) {
        if (UIManager* u = ui.Get(); u && u->enabled()) op(*u, args...);
    });
}

} // namespace

eng::Handle<UIManager> UIManager::Instance;

void UIManager::Awake() {
    Instance = this;
    GameEvents& events = GameEvents::Of(world());
    const eng::Handle<UIManager> self(this);
    Forward(events.onLevelNumber, self, [](UIManager& u, int level) { u.UpadteCurrentLevelText(level); });
    Forward(events.onLevelLost, self, [](UIManager& u) { u.ShowGameOverPanel(); });
    Forward(events.onLevelWon, self, [](UIManager& u) { u.ShowGameWonPanel(); });
    Forward(events.onStageMoney, self, [](UIManager& u, double money) { u.UpdateTempMoneyUI(money); });
    Forward(events.onTotalMoney, self, [](UIManager& u) { u.UpdateMoneyUI(); });
    Forward(events.onSuccess, self, [](UIManager& u) { u.VibrateSuccessHaptics(); });
    Forward(events.onFailure, self, [](UIManager& u) { u.VibrateFailureHaptics(); });
    Forward(events.onHit, self, [](UIManager& u) { u.ShowHitEffect(); });
    Forward(events.onTapGaugeUp, self, [](UIManager& u, float amount) { u.IncreaseProgress(amount); });
    Forward(events.onTapGaugeDown, self, [](UIManager& u, float amount) { u.DecreaseProgress(amount); });
    Forward(events.onBrainScaleUp, self, [](UIManager& u, float amount) { u.IncreaseBrainScale(amount); });
    Forward(events.onBrainScaleDown, self, [](UIManager& u, float amount) { u.DecreaseBrainScale(amount); });
    Forward(events.onAskGauge, self, [](UIManager& u, GaugeQuestion& q) {
        using What = GaugeQuestion::What;
        q.answered = true;
        if (q.what == What::BrainScale) q.value = u.GetBrainScaleAmount();
        else if (q.what == What::TapFull) q.value = u.isTapProgressFull() ? 1.0f : 0.0f;
        else if (q.what == What::TapEmpty) q.value = u.isTapProgressEmpty() ? 1.0f : 0.0f;
    });
    Forward(events.onStreakShown, self, [](UIManager& u) { u.ShowStreakUI(); });
    Forward(events.onStreakHidden, self, [](UIManager& u) { u.HideStreakText(); });
    Forward(events.onProgressHidden, self, [](UIManager& u) { u.HideProgress(); });
    Forward(events.onDominoPanelShown, self, [](UIManager& u) { u.ShowDominosPanel(); });
    Forward(events.onDominoPanelHidden, self, [](UIManager& u) { u.HideDominosPanel(); });
    Forward(events.onDominoSection, self, [](UIManager& u, eng::Object* section) {
        u.SetCurrentDominosPanel(section ? section->GetComponent<MissingPartGenerator>() : nullptr);
    });
    Forward(events.onDominoTile, self, [](UIManager& u, int tile, int dx, int dy) { u.SetDominosUIText(tile, dx, dy); });
    Forward(events.onDominoTilesShuffled, self, [](UIManager& u) { u.RandomizeDominos(); });
    Forward(events.onDominoTileTaken, self, [](UIManager& u) { u.HideClickedUI(); });
    Forward(events.onDominoSectionLeft, self, [](UIManager& u, eng::Object* section) {
        // The panel is that section's only while no later section took it over.
        const MissingPartGenerator* shown = u.currentDominoTrackScript.Get();
        if (shown && &shown->object() == section) u.HideDominosPanel();
    });
}

} // namespace pip
