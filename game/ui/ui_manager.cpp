// HUD and panels: the start screen, the level label, the end panels, the
// settings pause, the reloads and the jump to the next level. Every report to
// the publisher's game-event service is made from this file.
#include "game/ui/ui_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/publisher_sink.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/ui/general_number_text.h"

namespace pip {

namespace {

void SetActive(const eng::Handle<eng::Object>& h, bool active) {
    if (auto* o = h.Get()) o->SetActive(active);
}

template <class W>
void SetWidgetActive(const eng::Handle<W>& h, bool active) {
    if (auto* w = h.Get()) w->object().SetActive(active);
}

void SetText(const eng::Handle<eng::Text>& h, std::string text) {
    if (auto* t = h.Get()) t->text = std::move(text);
}

eng::PublisherSink* Publisher(eng::World& world) { return world.services.Get<eng::PublisherSink>(); }

void ReportStarted(eng::World& world) {
    if (auto* p = Publisher(world)) p->GameStarted();
}

void ReportFinished(eng::World& world, float score) {
    if (auto* p = Publisher(world)) p->GameFinished(score);
}

// The publisher reads the game-finished score as the outcome: a lost level
// must not read as a won one.
constexpr float kWonScore = 100.0f;
constexpr float kLostScore = 0.0f;

} // namespace

void UIManager::Start() {
    if (auto* ledger = ScoreManager::Instance.Get()) {
        totalAtLoad_ = ledger->totalMoney;
        SetText(money, GeneralNumberText(ledger->totalMoney));
    }
    if (auto* player = world().Find("Player")) characterControl = player->GetComponent<CharacterControl>();
    ShuffleVideoPlayer();
    SetupSettings();
    HideGameOverPanelPanel();
}

void UIManager::UpadteCurrentLevelText(int32_t level) {
    SetText(currentLevelText, "Level " + std::to_string(level));
    eng::Log::Line("Now Level : " + std::to_string(level));
}

void UIManager::TapToStartClicked() {
    if (auto* gc = GameController::Instance.Get()) gc->StartGame();
    SetActive(tapToStart, false);
    SetActive(rateButton, false);
    SetActive(BrainScaleGO, true);
    // The click comes from the button itself, as with every button
    // (ButtonClickSound): playing it here as well would sound it twice.
    ReportStarted(world());
}

void UIManager::ShowEndPanel(eng::Object* panel, float reportedScore) {
    SetActive(AllStartsUI, false);
    SetWidgetActive(currentLevelText, false);
    SetWidgetActive(progressImage, false);
    SetActive(progressHolder, false);
    SetText(streakText, "");
    SetActive(streakIcon, false);
    SetActive(handIcon, false);
    if (panel) panel->SetActive(true);
    // Every showing reports, so a panel shown twice in a level reports twice.
    ReportFinished(world(), reportedScore);
}

void UIManager::ShowGameOverPanel() { ShowEndPanel(gameOverLostPanel.Get(), kLostScore); }

void UIManager::ShowGameWonPanel() {
    // A fresh won panel: its collect buttons may credit once more.
    collectUsed_ = false;
    ShowWonPanelMoney();
    ShowEndPanel(gameOverWonPanel.Get(), kWonScore);
}

void UIManager::HideProgress() {
    SetWidgetActive(progressImage, false);
    SetActive(progressHolder, false);
}

void UIManager::HideGameOverPanelPanel() { SetActive(gameOverLostPanel, false); }

void UIManager::ShowSettingsPanelPanel() {
    SetActive(settingsPanel, true);
    world().time.timeScale = 0.0f;
}

void UIManager::ShowSettingsMenu() {
    world().time.timeScale = 0.0f;
    SetActive(settingsPanel, true);
}

void UIManager::HideSettingsPanel() {
    SetActive(settingsPanel, false);
    world().time.timeScale = 1.0f;
}

void UIManager::Retry() {
    world().LoadScene(0);
    ReportFinished(world(), kLostScore);
    ReportStarted(world());
}

void UIManager::GoToMainMenu() {
    SetActive(gameOverLostPanel, false);
    world().LoadScene(0);
    world().time.timeScale = 1.0f;
}

void UIManager::NextLevel() {
    world().LoadScene(0);
    ReportStarted(world());
}

eng::Routine UIManager::JumptoNextLevel() {
    SetActive(gameOverWonPanel, false);
    co_await eng::WaitSeconds{0.5f};
    if (auto* cc = characterControl.Get()) cc->AnimateCoins();
    co_await eng::WaitSeconds{0.25f};
    UpdateMoneyUI();
    co_await eng::WaitSeconds{2.85f};
    NextLevel();
    ReportStarted(world());
}

} // namespace pip
