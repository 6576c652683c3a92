#pragma once
// The interface controller of one load of the scene: start screen, level
// label, end panels, settings panel and reloads (ui_manager.cpp); tap gauge,
// brain scale, streak display, turbo badge, hit effect and haptics
// (ui_manager_gauges.cpp); luck wheel and money texts (ui_manager_wheel.cpp);
// settings switches, links and promo video (ui_manager_settings.cpp); the
// domino choice panel (ui_manager_dominos.cpp).
//
// Other behaviours reach it through GameController::Instance->uIManager. Every
// reference is set by the scene; a missing one leaves the step that needs it
// undone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
class Image;
class Text;
class RectTransform;
class Animator;
class VideoPlayer;
class PostProcessVolume;
struct Sprite;
struct VideoClip;
struct FeedbackSet;
} // namespace eng

namespace pip {

class GameController;
class CharacterControl;
class MissingPartGenerator;
class RandomDominoPositioner;

class UIManager : public eng::Behaviour {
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
    // Looked up on globalVolume by every hit effect; not scene data.
    eng::Handle<eng::PostProcessVolume> vignette;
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
    eng::Handle<MissingPartGenerator> currentDominoTrackScript; // set by code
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
    double multipliedMoney = 0; // set by code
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
    int32_t currentVideo = 0;       // set by code
    bool isLuckWheelClicked = false; // set by code
    bool running = false;            // a hit effect is fading in
    eng::RoutineHandle blinkingSequence; // set by code
    eng::Handle<CharacterControl> characterControl; // set by code

    // --- engine entry points ---
    void Start() override;
    void Update() override; // swings the luck wheel's pointer

    // --- HUD and panels ---
    void UpadteCurrentLevelText(int32_t level);
    void TapToStartClicked();
    void ShowGameOverPanel();
    void ShowGameWonPanel();
    void HideProgress();
    void HideGameOverPanelPanel();
    void ShowSettingsPanelPanel();
    void ShowSettingsMenu();
    void HideSettingsPanel();
    void Retry();
    void GoToMainMenu();
    void ShakeStars() {}
    void MoneyUIJump() {}

    // --- gauges, streak and screen effects ---
    void IncreaseProgress(float amount);
    void DecreaseProgress(float amount);
    bool isTapProgressFull();
    bool isTapProgressEmpty();
    void ShowStreakUI();
    void HideStreakText();
    void IncreaseBrainScale(float amount);
    void DecreaseBrainScale(float amount);
    float GetBrainScaleAmount();
    void ShowTurbo();
    void ShowHitEffect();
    void VibrateSuccessHaptics();
    void VibrateFailureHaptics();

    // --- luck wheel and money texts ---
    void LuckWheelClikced();
    void AddWheelScore();
    void AddWheelScoreWithoutAds();
    void UpdateMoneyUI();
    void UpdateTempMoneyUI(double val);

    // --- settings, links and promo video ---
    void SetupSettings();
    void ToggleSound(bool OnOff);
    void ToggleMusic(bool OnOff);
    void ToggleVibration(bool OnOff);
    void SoundSettingClicked();
    void MusicSettingClicked();
    void VibrationSettingClicked();
    bool IsVibrationOn();
    void FacebookSettingClicked();
    void InstagramSettingClicked();
    void TwitterSettingClicked();
    void ShuffleVideoPlayer();
    void openCurrentPromoURL();
    void openRateURL();

    // --- domino choice panel ---
    void ShowDominosPanel();
    void HideDominosPanel();
    void SetDominosUIText(int32_t uiPos, int32_t dx, int32_t dy);
    void turnOffAllDominoUI();
    void RandomizeDominos();
    void SetCurrentDominosPanel(MissingPartGenerator* missingPartGenerator);
    void ClickedDominoUI();
    void HideClickedUI();

private:
    void NextLevel();
    eng::Routine JumptoNextLevel();
    eng::Routine StreakBlinking();
    void UpdateMultipliedWheelText();
    // The won panel's money as it opens: the level's coins in the earned pill,
    // and in the multiplied pill until the wheel stops and shows its product.
    void ShowWonPanelMoney();
    // The stopped wheel's product stays on screen a moment before the panel closes.
    eng::Routine ShowProductThenJump();
    bool StageMoneyInTotal() const;
    // What the wheel's collect button still owes: after the character's
    // finale has credited the stage money, only the multiplier's extra.
    double OwedByWheelCollect() const;
    void ShowEndPanel(eng::Object* panel, float reportedScore);
    void FadeOutVignette();
    void VibrateHaptics(const eng::AssetRef<eng::FeedbackSet>& set);
    void ToggleSwitch(const char* key, bool on, eng::RectTransform* knob, eng::Image* background);
    void SettingClicked(const char* key, void (UIManager::*toggle)(bool));
    void PlaceKnobAtOnce(eng::RectTransform* knob, bool on);
    void StartBrainScaleTween(float target);

    // A collect button works once per won panel: the first press credits and
    // starts the jump, later presses (either button) do nothing.
    bool collectUsed_ = false;
    // The hand icon's endless punch, ended with the streak display.
    eng::TweenHandle handPunch_;
    // The ledger's total when this load began. Nothing but the character's
    // full finale credits the total before the won panel, so a total that has
    // moved since says the stage money is in it already.
    double totalAtLoad_ = 0;
};

} // namespace pip
