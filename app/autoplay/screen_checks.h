#pragma once
// What a player must be able to see, checked on every frame of a run from
// the same view the bot plays by (--check-screen). The checks know the game
// (they are the referee, not the player): they read its phase to tell a
// prompt shown in its moment from one left over.
//   - framing: while the game camera is live and settled, the runner's
//     projected centre stays inside the middle 70 % of the frame's width and
//     the lower 85 % of its height;
//   - texts: every shown text fits its box;
//   - phases: no choice tile after its section, no tile prompt without
//     tiles, no tap gauge after its finale, no wheel prompt after the stop;
//   - won money: the money on the won panel is what the level credited.
// The first breach ends the run; each check counts the frames it was made on.
#include <map>
#include <string>

#include "engine/core/handle.h"

namespace eng {
class Object;
struct ScreenView;
class World;
} // namespace eng

namespace pip {

class ScreenChecks {
public:
    // Seconds a prompt may outlive its phase (the panel's own hide takes a frame or a tween).
    static constexpr float kGraceSeconds = 0.5f;
    // Seconds the won panel is shown before its money is read (the texts settle).
    static constexpr float kWonSettleSeconds = 0.25f;

    // After every frame, with that frame's view. False, with what was seen
    // in breach, at the first breach.
    bool Check(eng::World& world, const eng::ScreenView& view, std::string& breach);

    // Frames each check was made on, by name ("framing", "texts", "phases", "won_money").
    const std::map<std::string, long long>& counts() const { return counts_; }

private:
    void BeginLoad(eng::World& world);
    bool Framing(eng::World& world, const eng::ScreenView& view, std::string& breach);
    bool Texts(const eng::ScreenView& view, std::string& breach);
    bool Phases(eng::World& world, const eng::ScreenView& view, float dt, std::string& breach);
    bool WonMoney(eng::World& world, const eng::ScreenView& view, float dt, std::string& breach);

    std::map<std::string, long long> counts_{{"framing", 0}, {"texts", 0}, {"phases", 0}, {"won_money", 0}};
    int seenLoads_ = -1;
    eng::Handle<eng::Object> player_;
    double totalAtLoad_ = 0.0;
    bool finaleSeen_ = false;
    float sinceFinale_ = 0.0f;   // seconds since a finale's tapping ended
    float promptAlone_ = 0.0f;   // seconds the tile prompt has been up without tiles
    float wheelPromptAfterStop_ = 0.0f;
    float wonShown_ = 0.0f;
    bool wonChecked_ = false;
};

} // namespace pip
