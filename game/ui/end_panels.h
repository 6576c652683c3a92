#pragma once
// The end panels: the lost panel with its retry and main-menu buttons, the won
// panel opening on the money the level earned, and the jump to the next level
// once the won panel's money is collected (the coins fly to the counter, the
// total shows, the scene reloads). Every report of a level's start after the
// first tap and of its end is made here.
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Text;
class Image;
} // namespace eng

namespace pip {

class CharacterControl;
class GameEvents;

class EndPanels : public InterfacePanel {
public:
    struct Widgets {
        eng::Handle<eng::Object> lostPanel;
        eng::Handle<eng::Object> wonPanel;
        // The play display an end panel clears.
        eng::Handle<eng::Object> stars;
        eng::Handle<eng::Text> levelText;
        eng::Handle<eng::Image> progressImage;
        eng::Handle<eng::Object> progressHolder;
        eng::Handle<eng::Text> streakText;
        eng::Handle<eng::Object> streakIcon;
        eng::Handle<eng::Object> handIcon;
        // The HUD's total and the won panel's earned pill.
        eng::Handle<eng::Text> money;
        eng::Handle<eng::Text> stageMoney;
    };

    // Hears the level lost and the level won.
    void Attach(eng::Behaviour& host, GameEvents& events);
    void Take(Widgets widgets) { w_ = std::move(widgets); }
    // The first frame of the load: finds the runner's character, whose coins
    // fly on the jump, and puts the lost panel away.
    void Start();

    void ShowGameOverPanel();
    void ShowGameWonPanel();
    void HideGameOverPanelPanel();
    void Retry();
    void GoToMainMenu();
    // Closes the won panel and loads the next level a few seconds later.
    void JumpToNextLevel();

    // The won panel opened (after its earned pill is written).
    eng::Event onWonShown;

    eng::Handle<CharacterControl> characterControl;

private:
    void ShowEndPanel(eng::Object* panel, float reportedScore);
    void NextLevel();
    eng::Routine JumptoNextLevel();

    Widgets w_;
};

} // namespace pip
