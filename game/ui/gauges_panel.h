#pragma once
// The gauges and the streak: the tap gauge of the finales, the brain scale
// that puzzles fill and mistakes drain, and the streak display (its text, the
// blinking icon and the hand's punch) that runs while the tap gauge is up.
#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Image;
class Text;
} // namespace eng

namespace pip {

class GameEvents;

class GaugesPanel : public InterfacePanel {
public:
    struct Widgets {
        eng::Handle<eng::Object> progressHolder;
        eng::Handle<eng::Image> progressImage; // the tap gauge
        eng::Handle<eng::Text> streakText;
        eng::Handle<eng::Object> streakIcon;
        eng::Handle<eng::Object> handIcon;
        eng::Handle<eng::Object> brainScaleFrame;
        eng::Handle<eng::Image> brainScale;
    };

    // Hears the gauges' moves, the questions about them and the streak's show.
    void Attach(eng::Behaviour& host, GameEvents& events);
    void Take(Widgets widgets) { w_ = std::move(widgets); }

    void IncreaseProgress(float amount);
    void DecreaseProgress(float amount);
    // Full from just over 0.95, which then snaps to 1.
    bool isTapProgressFull();
    bool isTapProgressEmpty();
    void HideProgress();

    void IncreaseBrainScale(float amount);
    void DecreaseBrainScale(float amount);
    float GetBrainScaleAmount();

    void ShowStreakUI();
    void HideStreakText();

    // The streak icon's blinking, empty while the streak display is down.
    eng::RoutineHandle blinkingSequence;

private:
    eng::Routine StreakBlinking();
    void StartBrainScaleTween(float target);

    Widgets w_;
    // The hand icon's endless punch, ended with the streak display.
    eng::TweenHandle handPunch_;
};

} // namespace pip
