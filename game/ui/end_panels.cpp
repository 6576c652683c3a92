/*
 * Shows the lost or won panel when the level ends and leads the player back into play. Both
 * outcomes pass through ShowEndPanel, which clears the play display, raises the panel and reports
 * kLostScore or kWonScore. Each way out loads scene 0 again: Retry and GoToMainMenu directly, the
 * won panel through the JumptoNextLevel sequence, which shows the collected money before calling
 * NextLevel.
 */
#include "game/ui/end_panels.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/character_control.h"
#include "game/flow/game_events.h"
#include "game/flow/score_manager.h"
#include "game/flow/set_active.h"
#include "game/ui/ledger_texts.h"
#include "game/ui/publisher_reports.h"

namespace pip {

void EndPanels::Attach(eng::Behaviour& host, GameEvents& events) {
    AttachTo(host);
    Listen(events.onLevelLost, [this] { ShowGameOverPanel(); });
    Listen(events.onLevelWon, [this] { ShowGameWonPanel(); });
}

void EndPanels::Start() {
    // Without a player in the scene the handle stays empty, and the jump then skips the coins.
    if (eng::World* w = world())
        if (auto* player = w->Find("Player")) characterControl = player->GetComponent<CharacterControl>();
    HideGameOverPanelPanel();
}

void EndPanels::ShowEndPanel(eng::Object* panel, float reportedScore) {
    SetActive(w_.stars, false);
    SetActive(w_.levelText, false);
    SetActive(w_.progressImage, false);
    SetActive(w_.progressHolder, false);
    SetText(w_.streakText, "");
    SetActive(w_.streakIcon, false);
    SetActive(w_.handIcon, false);
    if (panel) panel->SetActive(true);
    // Every showing reports, so a panel shown twice in a level reports twice.
    ReportGameFinished(world(), reportedScore);
}

void EndPanels::ShowGameOverPanel() { ShowEndPanel(w_.lostPanel.Get(), kLostScore); }

void EndPanels::ShowGameWonPanel() {
    // What the level earned, written as the collect buttons later write it.
    if (auto* ledger = ScoreManager::Instance.Get()) SetText(w_.stageMoney, ShortScaleMoney(ledger->currentStageMoney, 3));
    // Raised after the earned money is written but before the panel goes active and the finish is
    // reported.
    onWonShown.Raise();
    ShowEndPanel(w_.wonPanel.Get(), kWonScore);
}

void EndPanels::HideGameOverPanelPanel() { SetActive(w_.lostPanel, false); }

void EndPanels::Retry() {
    eng::World* w = world();
    if (!w) return;
    w->LoadScene(0);
    ReportGameFinished(w, kLostScore);
    ReportGameStarted(w);
}

void EndPanels::GoToMainMenu() {
    eng::World* w = world();
    SetActive(w_.lostPanel, false);
    if (!w) return;
    w->LoadScene(0);
    w->time.timeScale = 1.0f;
}

void EndPanels::NextLevel() {
    eng::World* w = world();
    if (!w) return;
    w->LoadScene(0);
    ReportGameStarted(w);
}

void EndPanels::JumpToNextLevel() { StartRoutine(JumptoNextLevel()); }

// The waits add up to 3.6 seconds: coins fly at 0.5, the total is written at 0.75 and the load
// follows 2.85 later. The sequence runs on the host, so it ends early if the host's object goes.
eng::Routine EndPanels::JumptoNextLevel() {
    SetActive(w_.wonPanel, false);
    co_await eng::WaitSeconds{0.5f};
    if (auto* cc = characterControl.Get()) cc->AnimateCoins();
    co_await eng::WaitSeconds{0.25f};
    ShowLedgerMoney(w_.money, w_.stageMoney);
    co_await eng::WaitSeconds{2.85f};
    NextLevel();
    ReportGameStarted(world());
}

} // namespace pip
