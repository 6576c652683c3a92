#pragma once
// The scene's event hub, and the way up the game's floors: a floor never
// calls the ones above it, it raises one of these events and whoever sits
// above (the interface, mostly) has subscribed to it. Every event is raised
// synchronously, so its effects happen at the point of the raise, in the
// order they always did. The interface subscribes when it awakes, before any
// behaviour's first frame, so even the first frame's news reaches it.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
class World;
} // namespace eng

namespace pip {

// One question to the interface's gauges, asked by the floors that act on
// them. `answered` stays false without an interface: there is no gauge. Only
// the question asked is put, since asking whether the tap gauge is full snaps
// a nearly full one to full.
struct GaugeQuestion {
    enum class What { Interface, BrainScale, TapFull, TapEmpty };
    What what = What::Interface;
    bool answered = false;
    float value = 0.0f; // the brain scale's fill, or 1 for yes and 0 for no
};

class GameEvents : public eng::Behaviour {
public:
    static eng::Handle<GameEvents> current;

    // The hub of `world`: the newest one awake, else the scene's own before it
    // has awoken, else one made on the spot (a scene without a hub still
    // carries the news between its floors).
    static GameEvents& Of(eng::World& world);

    eng::Event onExsitDominosPuzzle;
    eng::Event onGameStarted;

    // --- the level (raised by the controller) ---
    eng::EventOf<int> onLevelNumber;             // the level to show
    eng::EventOf<eng::Object*, int> onTrackWanted; // the generator on this object builds a track this long
    eng::EventOf<eng::Object*> onRunnerStopped;  // the runner whose Player this is stops
    eng::Event onLevelLost;                      // the lost panel's moment
    eng::Event onLevelWon;                       // the won panel's moment

    // --- money ---
    eng::EventOf<double> onStageMoney; // the level's money so far, to show
    eng::Event onTotalMoney;           // the ledger's total moved: show it

    // --- feedback ---
    eng::Event onSuccess; // a right move: success haptics
    eng::Event onFailure; // a wrong move or a fall: failure haptics
    eng::Event onHit;     // fire touched: the hit effect

    // --- gauges and the streak ---
    eng::EventOf<float> onTapGaugeUp;
    eng::EventOf<float> onTapGaugeDown;
    eng::EventOf<float> onBrainScaleUp;
    eng::EventOf<float> onBrainScaleDown;
    eng::EventOf<GaugeQuestion&> onAskGauge;
    eng::Event onStreakShown;
    eng::Event onStreakHidden;
    eng::Event onProgressHidden;

    // --- a domino section (its generator's object travels with the news) ---
    eng::Event onDominoPanelShown;
    eng::Event onDominoPanelHidden;
    eng::EventOf<eng::Object*> onDominoSection;   // this section's tiles go on the panel
    eng::EventOf<int, int, int> onDominoTile;     // tile, numbers of its two halves
    eng::Event onDominoTilesShuffled;
    eng::Event onDominoTileTaken;                 // the tapped tile leaves the panel
    eng::EventOf<eng::Object*> onDominoSectionLeft; // the runner left this section unfinished

    void Awake() override;

    void ExsitDominosPuzzle();
    void GameStarted();

    // Answers from the interface; nullopt (false for the first) without one.
    bool InterfaceListens() const { return Ask(GaugeQuestion::What::Interface).answered; }
    std::optional<float> BrainScale() const { return Value(GaugeQuestion::What::BrainScale); }
    std::optional<bool> TapGaugeFull() const { return Flag(GaugeQuestion::What::TapFull); }
    std::optional<bool> TapGaugeEmpty() const { return Flag(GaugeQuestion::What::TapEmpty); }

private:
    GaugeQuestion Ask(GaugeQuestion::What what) const {
        GaugeQuestion q;
        q.what = what;
        onAskGauge.Raise(q);
        return q;
    }
    std::optional<float> Value(GaugeQuestion::What what) const {
        const GaugeQuestion q = Ask(what);
        return q.answered ? std::optional<float>(q.value) : std::nullopt;
    }
    std::optional<bool> Flag(GaugeQuestion::What what) const {
        const GaugeQuestion q = Ask(what);
        return q.answered ? std::optional<bool>(q.value != 0.0f) : std::nullopt;
    }
};

} // namespace pip
