// The controller's own part: it wakes the panels, hands them the scene's
// references and carries the luck wheel's swing on its frame.
#include "game/ui/ui_manager.h"

#include <initializer_list>

#include "engine/core/world.h"
#include "game/flow/game_events.h"

namespace pip {

eng::Handle<UIManager> UIManager::Instance;

void UIManager::Awake() {
    Instance = this;
    GameEvents& events = GameEvents::Of(world());
    hud_.Attach(*this, events);
    dominos_.Attach(*this, events);
    gauges_.Attach(*this, events);
    wheel_.Attach(*this, events);
    end_.Attach(*this, events);
    settings_.Attach(*this);
    // A panel closes when the money is in, and the wheel's pill opens with the
    // won panel. Both are panels of this controller: they live and go with it.
    wheel_.onCollected.Subscribe([this] { Use(end_).JumpToNextLevel(); });
    end_.onWonShown.Subscribe([this] { Use(wheel_).OpenWithWonPanel(); });
    // News may come before this controller's first frame (the level number,
    // from a controller that starts first): see Use().
    for (InterfacePanel* panel : std::initializer_list<InterfacePanel*>{&hud_, &dominos_, &gauges_, &wheel_, &end_, &settings_})
        panel->BeforeEachNews([this] {
            if (!started()) GivePanelsTheirWidgets();
        });
}

void UIManager::Start() {
    // For good: from here on the panels keep what they have.
    GivePanelsTheirWidgets();
    wheel_.Start();
    end_.Start();
    settings_.Start();
}

void UIManager::Update() { wheel_.Swing(); }

void UIManager::GivePanelsTheirWidgets() {
    hud_.Take({tapToStart, rateButton, BrainScaleGO, currentLevelText, Turbo, globalVolume, successHapticsFeedback,
               failureHapticsFeedback});
    dominos_.Take({dominosPanel,
                   randomDominoPositioner,
                   {{{d1, d1right, d1left}, {d2, d2right, d2left}, {d3, d3right, d3left}}}});
    gauges_.Take({progressHolder, progressImage, streakText, streakIcon, handIcon, BrainScaleGO, BrainScale});
    wheel_.Take({money, stageMoney, multipliedStageMoney, luckWheelController, luckWheelArrowAnimator, wheelHint,
                 minWheelRotation, maxWheelRotation, WheelSpeed});
    end_.Take({gameOverLostPanel, gameOverWonPanel, AllStartsUI, currentLevelText, progressImage, progressHolder,
               streakText, streakIcon, handIcon, money, stageMoney});
    settings_.Take({settingsPanel,
                    {SoundButton, soundKnob},
                    {MusicButton, MusicKnob},
                    {VibrationButton, VibrationKnob},
                    greenImage,
                    purpleImage,
                    promoVids,
                    promoVidLinks,
                    videoPlayer});
}

} // namespace pip
