#pragma once
// Follows each load of the scene through the game's own state and counts it
// into the run report once it ends (a level ends with the next reload): won
// when the won panel came up, lost otherwise, with the reason read at the
// frame the controller first flagged the loss. The level still running when
// the run stops is not counted.
//
// It also attaches a ContactObserver to each load's Player and counts its
// contacts by tag. Handlers that ran first may have retagged the object
// touched; the tag it had when last seen (RememberTag) is counted then.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/autoplay/run_report.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
class World;
} // namespace eng

namespace pip {

class LevelWatch {
public:
    explicit LevelWatch(RunReport& report) : report_(report) {}

    // After every frame (the scene of the next frame is in place by then).
    void AfterFrame(eng::World& world);
    // Copies the ledger's total into the report; at the end of the run.
    void Finish(eng::World& world);

    void RememberTag(const eng::Object& object);
    // Whether the player has lost sight of the runner (told every frame by
    // the bot's side): a loss then is put down to the camera.
    void SetRunnerUnseen(bool unseen) { runnerUnseen_ = unseen; }

    bool wonThisLoad() const { return won_; }
    bool lostThisLoad() const { return lost_; }
    // Unscaled seconds since this load began.
    double secondsThisLoad() const { return loadSeconds_; }

private:
    void EndLevel();
    void BeginLoad(eng::World& world);
    std::string ReasonOfLoss(eng::World& world) const;
    void CountContact(eng::Object& other);

    RunReport& report_;
    int seenLoads_ = 0;
    bool won_ = false;
    bool lost_ = false;
    std::string reason_;
    bool hitThisLoad_ = false;
    bool dominoFinale_ = false;
    bool characterFinale_ = false;
    bool runnerUnseen_ = false;
    int level_ = 0;
    double loadSeconds_ = 0.0;
    eng::Handle<eng::Object> player_;
    std::unordered_map<uint64_t, std::string> knownTags_;
};

} // namespace pip
