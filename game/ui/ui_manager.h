#pragma once
// The interface controller of one load of the scene, as the scene knows it:
// the references the scene sets and the operations its buttons (and the app,
// and the tests) call by name. The work is done by six panels, each with its
// own header: the start screen and HUD (hud_panel.h), the domino choice
// (domino_choice_panel.h), the gauges and streak (gauges_panel.h), the luck
// wheel and money texts (wheel_panel.h), the end panels (end_panels.h) and
// the settings (settings_panel.h). Every operation here is a forward to one.
//
// The floors below never call it: they raise the game's events, which each
// panel subscribes to for its own reactions when the controller awakes. Every
// reference is set by the scene; a missing one leaves the step that needs it
// undone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "game/ui/domino_choice_panel.h"
#include "game/ui/end_panels.h"
#include "game/ui/gauges_panel.h"
#include "game/ui/hud_panel.h"
#include "game/ui/settings_panel.h"
#include "game/ui/wheel_panel.h"

namespace eng {
class Object;
class Image;
class Text;
class RectTransform;
class Animator;
class VideoPlayer;
struct Sprite;
struct VideoClip;
struct FeedbackSet;
} // namespace eng

namespace pip {

class GameController;
class MissingPartGenerator;
class RandomDominoPositioner;

class UIManager : public eng::Behaviour {
    // First: the names below that read the panels' state refer into them.
    HudPanel hud_;
    DominoChoicePanel dominos_;
    GaugesPanel gauges_;
    WheelPanel wheel_;
    EndPanels end_;
    SettingsPanel settings_;

public:
    // --- fields, in their declared order ---
    eng::Handle<GameController> gameController; // no operation uses it
    eng::AssetRef<eng::FeedbackSet> successHapticsFeedback;
    eng::AssetRef<eng::FeedbackSet> failureHapticsFeedback;
    eng::Handle<eng::Object> gamePlayPanel; // no operation uses it
    eng::Handle<eng::Object> tapToStart;
    eng::Handle<eng::Object> rateButton;
    eng::Handle<eng::Object> progressHolder;
    eng::Handle<eng::Image> progressImage;
    eng::Handle<eng::Text> streakText;
    eng::Handle<eng::Object> streakIcon;
    eng::Handle<eng::Object> handIcon;
    eng::Handle<eng::Text> currentLevelText;
    eng::Handle<eng::Object> AllStartsUI;
    eng::Handle<eng::Image> levelStar1; // no operation uses the stars
    eng::Handle<eng::Image> levelStar2;
    eng::Handle<eng::Image> levelStar3;
    eng::Handle<eng::Object> BrainScaleGO;
    eng::Handle<eng::Image> BrainScale;
    eng::Handle<eng::RectTransform> Turbo;
    eng::Handle<eng::Object> globalVolume;
    eng::Handle<eng::Object> gameOverLostPanel;
    eng::Handle<eng::Object> gameOverWonPanel;
    eng::Handle<eng::Object> settingsPanel;
    std::vector<eng::AssetRef<eng::VideoClip>> promoVids;
    std::vector<std::string> promoVidLinks;
    eng::Handle<eng::VideoPlayer> videoPlayer;
    eng::Handle<eng::Object> joyStick; // no operation uses it
    // The domino choice panel: children 0..2 of dominosPanel are the tiles.
    eng::Handle<eng::Object> dominosPanel;
    eng::Handle<RandomDominoPositioner> randomDominoPositioner;
    eng::Handle<eng::Text> d1;
    eng::Handle<eng::Text> d2;
    eng::Handle<eng::Text> d3;
    eng::Handle<eng::Object> d1right;
    eng::Handle<eng::Object> d1left;
    eng::Handle<eng::Object> d2right;
    eng::Handle<eng::Object> d2left;
    eng::Handle<eng::Object> d3right;
    eng::Handle<eng::Object> d3left;
    eng::Handle<eng::Object> moneyHolder; // no operation uses it
    eng::Handle<eng::Text> money;
    eng::Handle<eng::Text> stageMoney;
    eng::Handle<eng::Text> multipliedStageMoney;
    eng::Handle<eng::Object> EarningsPanel; // no operation uses it
    eng::Handle<eng::RectTransform> luckWheel; // no operation uses it
    eng::Handle<eng::RectTransform> luckWheelController;
    eng::Handle<eng::Animator> luckWheelArrowAnimator;
    float minWheelRotation = 0; // degrees; the scene sets the swing
    float maxWheelRotation = 0;
    float WheelSpeed = 0; // degrees per second
    // "TAP THE WHEEL TO STOP IT": up while the pointer swings.
    eng::Handle<eng::Object> wheelHint;
    eng::Handle<eng::Image> MusicButton;
    eng::Handle<eng::RectTransform> MusicKnob;
    eng::Handle<eng::Image> SoundButton;
    eng::Handle<eng::RectTransform> soundKnob;
    eng::Handle<eng::Image> VibrationButton;
    eng::Handle<eng::RectTransform> VibrationKnob;
    eng::AssetRef<eng::Sprite> greenImage;
    eng::AssetRef<eng::Sprite> purpleImage;

    // The panels' state under the names the app's checks and the tests read;
    // not scene data.
    eng::Handle<MissingPartGenerator>& currentDominoTrackScript = dominos_.currentDominoTrackScript;
    bool& isLuckWheelClicked = wheel_.isLuckWheelClicked;
    double& multipliedMoney = wheel_.multipliedMoney;

    // The panels themselves, for checks of their state.
    const HudPanel& hud() const { return hud_; }
    const GaugesPanel& gauges() const { return gauges_; }
    SettingsPanel& settings() { return settings_; }

    // The interface of the newest load, for the app's bot and checks.
    static eng::Handle<UIManager> Instance;

    // --- engine entry points ---
    void Awake() override; // the panels subscribe to the game's events
    void Start() override;
    void Update() override; // swings the luck wheel's pointer

    // --- start screen and HUD ---
    void UpadteCurrentLevelText(int32_t level) { Use(hud_).UpadteCurrentLevelText(level); }
    void TapToStartClicked() { Use(hud_).TapToStartClicked(); }
    void ShowTurbo() { Use(hud_).ShowTurbo(); }
    void ShowHitEffect() { Use(hud_).ShowHitEffect(); }
    void VibrateSuccessHaptics() { Use(hud_).VibrateSuccessHaptics(); }
    void VibrateFailureHaptics() { Use(hud_).VibrateFailureHaptics(); }
    void ShakeStars() {}
    void MoneyUIJump() {}

    // --- end panels ---
    void ShowGameOverPanel() { Use(end_).ShowGameOverPanel(); }
    void ShowGameWonPanel() { Use(end_).ShowGameWonPanel(); }
    void HideGameOverPanelPanel() { Use(end_).HideGameOverPanelPanel(); }
    void Retry() { Use(end_).Retry(); }
    void GoToMainMenu() { Use(end_).GoToMainMenu(); }

    // --- gauges and streak ---
    void IncreaseProgress(float amount) { Use(gauges_).IncreaseProgress(amount); }
    void DecreaseProgress(float amount) { Use(gauges_).DecreaseProgress(amount); }
    bool isTapProgressFull() { return Use(gauges_).isTapProgressFull(); }
    bool isTapProgressEmpty() { return Use(gauges_).isTapProgressEmpty(); }
    void HideProgress() { Use(gauges_).HideProgress(); }
    void ShowStreakUI() { Use(gauges_).ShowStreakUI(); }
    void HideStreakText() { Use(gauges_).HideStreakText(); }
    void IncreaseBrainScale(float amount) { Use(gauges_).IncreaseBrainScale(amount); }
    void DecreaseBrainScale(float amount) { Use(gauges_).DecreaseBrainScale(amount); }
    float GetBrainScaleAmount() { return Use(gauges_).GetBrainScaleAmount(); }

    // --- luck wheel and money texts ---
    void LuckWheelClikced() { Use(wheel_).LuckWheelClikced(); }
    void AddWheelScore() { Use(wheel_).AddWheelScore(); }
    void AddWheelScoreWithoutAds() { Use(wheel_).AddWheelScoreWithoutAds(); }
    void UpdateMoneyUI() { Use(wheel_).UpdateMoneyUI(); }
    void UpdateTempMoneyUI(double val) { Use(wheel_).UpdateTempMoneyUI(val); }

    // --- settings, links and promo video ---
    void ShowSettingsPanelPanel() { Use(settings_).ShowSettingsPanelPanel(); }
    void ShowSettingsMenu() { Use(settings_).ShowSettingsMenu(); }
    void HideSettingsPanel() { Use(settings_).HideSettingsPanel(); }
    void SetupSettings() { Use(settings_).SetupSettings(); }
    void ToggleSound(bool OnOff) { Use(settings_).ToggleSound(OnOff); }
    void ToggleMusic(bool OnOff) { Use(settings_).ToggleMusic(OnOff); }
    void ToggleVibration(bool OnOff) { Use(settings_).ToggleVibration(OnOff); }
    void SoundSettingClicked() { Use(settings_).SoundSettingClicked(); }
    void MusicSettingClicked() { Use(settings_).MusicSettingClicked(); }
    void VibrationSettingClicked() { Use(settings_).VibrationSettingClicked(); }
    bool IsVibrationOn() { return Use(settings_).IsVibrationOn(); }
    void FacebookSettingClicked() { Use(settings_).FacebookSettingClicked(); }
    void InstagramSettingClicked() { Use(settings_).InstagramSettingClicked(); }
    void TwitterSettingClicked() { Use(settings_).TwitterSettingClicked(); }
    void ShuffleVideoPlayer() { Use(settings_).ShuffleVideoPlayer(); }
    void openCurrentPromoURL() { Use(settings_).openCurrentPromoURL(); }
    void openRateURL() { Use(settings_).openRateURL(); }

    // --- domino choice panel ---
    void ShowDominosPanel() { Use(dominos_).ShowDominosPanel(); }
    void HideDominosPanel() { Use(dominos_).HideDominosPanel(); }
    void SetDominosUIText(int32_t uiPos, int32_t dx, int32_t dy) { Use(dominos_).SetDominosUIText(uiPos, dx, dy); }
    void turnOffAllDominoUI() { Use(dominos_).turnOffAllDominoUI(); }
    void RandomizeDominos() { Use(dominos_).RandomizeDominos(); }
    void SetCurrentDominosPanel(MissingPartGenerator* section) { Use(dominos_).SetCurrentDominosPanel(section); }
    void ClickedDominoUI() { Use(dominos_).ClickedDominoUI(); }
    void HideClickedUI() { Use(dominos_).HideClickedUI(); }

private:
    // A panel with the scene's references as they stand. Until the first
    // frame code may still be wiring them (a scene built in code sets them
    // after awaking, and its first news may come before this controller's
    // first frame), so each use before it hands them over anew; from the
    // first frame on they stay.
    template <class Panel>
    Panel& Use(Panel& panel) {
        if (!started()) GivePanelsTheirWidgets();
        return panel;
    }
    // Hands each panel the references it acts on.
    void GivePanelsTheirWidgets();
};

} // namespace pip
