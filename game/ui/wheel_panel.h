#pragma once
// The luck wheel on the won panel and the money texts: the pointer's swing,
// the multiplier under the stopped pointer, the two collect buttons that
// credit each level's winnings exactly once, and the total and stage money in
// short-scale form. A collect raises `onCollected` when the panel may close.
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Text;
class RectTransform;
class Animator;
} // namespace eng

namespace pip {

class GameEvents;

class WheelPanel : public InterfacePanel {
public:
    struct Widgets {
        eng::Handle<eng::Text> money;                // the HUD's total
        eng::Handle<eng::Text> stageMoney;           // the won panel's earned pill
        eng::Handle<eng::Text> multipliedStageMoney; // the wheel's product pill
        eng::Handle<eng::RectTransform> pointer;
        eng::Handle<eng::Animator> arrowAnimator;
        // "TAP THE WHEEL TO STOP IT": up while the pointer swings.
        eng::Handle<eng::Object> hint;
        float minRotation = 0; // degrees
        float maxRotation = 0;
        float speed = 0; // degrees per second
    };

    // Hears the stage money and the total's moves.
    void Attach(eng::Behaviour& host, GameEvents& events);
    void Take(Widgets widgets) { w_ = std::move(widgets); }
    // The first frame of the load: the ledger's total as it stands, in the
    // plain general form.
    void Start();
    // Every frame: the pointer follows the game clock until it is stopped.
    void Swing();

    // The won panel opens: its collect buttons may credit once more, and the
    // product pill shows the level's coins while the pointer swings.
    void OpenWithWonPanel();
    void LuckWheelClikced();
    void AddWheelScore();
    void AddWheelScoreWithoutAds();
    void UpdateMoneyUI();
    void UpdateTempMoneyUI(double val);

    // A collect button was pressed and the product has had its moment.
    eng::Event onCollected;

    bool isLuckWheelClicked = false;
    double multipliedMoney = 0; // the last product shown

private:
    void UpdateMultipliedWheelText();
    // The stopped wheel's product stays on screen a moment before the panel closes.
    eng::Routine ShowProductThenCollected();
    bool StageMoneyInTotal() const;
    // What the wheel's collect button still owes: after the character's
    // finale has credited the stage money, only the multiplier's extra.
    double OwedByWheelCollect() const;

    Widgets w_;
    // A collect button works once per won panel: the first press credits and
    // closes, later presses (either button) do nothing.
    bool collectUsed_ = false;
    // The ledger's total when this load began. Nothing but the character's
    // full finale credits the total before the won panel, so a total that has
    // moved since says the stage money is in it already.
    double totalAtLoad_ = 0;
};

} // namespace pip
