#pragma once
// Chooses where the runner should stand sideways, looking a few metres down
// the route. The route ahead is cut into slices across a grid of lanes (the
// follower's side bounds); each cell is worth what the character would meet
// there: no floor under the ground check or a "Hit" is fatal, fire costs,
// money, ice and the button that opens the way ahead pay. A dynamic
// programme over the slices, with the sideways reach of one slice as the
// only move allowed, finds the best line; its next lane is the target.
//
// Footprints of tagged triggers are taken in route coordinates (distance
// along the route, offset across it) from their colliders' boxes, cached per
// object while it stands still. Ground is checked on a fixed grid of route
// distances and kept for a few plans: the runner moves a fraction of a grid
// step per frame, so most of the window ahead was already checked. A row
// due for its check again is only checked if the ground moved since.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/handle.h"
#include "engine/data/data_types.h"

namespace eng {
class Object;
class PathCreator;
class World;
} // namespace eng

namespace pip {

class PathFollower;
class LevelWatch;

struct LaneTarget {
    bool valid = false;
    float x = 0.0f; // the Player's local X to steer to
};

class LanePlanner {
public:
    static constexpr float kSliceLength = 0.6f; // metres of route per slice
    static constexpr int kSlices = 12;
    static constexpr float kLaneStep = 0.2f;
    // How fast the bot's finger carries the runner sideways (units a second).
    static constexpr float kSideSpeed = 8.0f;

    // Starts afresh (a new load of the scene: every cached object is gone).
    void Reset();
    // Plans from where the runner stands now. tags: the watch remembers the
    // tags seen, for the contacts that retag what they touch.
    LaneTarget Plan(eng::World& world, const PathFollower& follower, const eng::Object& player,
                    eng::LayerMask groundLayer, LevelWatch* tags);

private:
    struct Footprint {
        float dMin = 0, dMax = 0, xMin = 0, xMax = 0;
        glm::vec3 at{0.0f}; // the object's position when measured
        bool valid = false;
    };
    enum class Kind : uint8_t { Hazard, Burn, Reward, Key };
    struct Item {
        Kind kind;
        Footprint fp;
    };

    // One grid step of route: whether there is floor under each lane.
    struct GroundRow {
        int64_t cell = INT64_MIN; // route distance in grid steps
        int checkedAt = 0;        // plans_ when checked
        glm::vec2 localYz{0.0f};  // the runner's local height and depth it was checked for
        bool fixedFacing = false;
        eng::LayerMask layers = 0;
        // Where the lanes were checked from, and the ground's stamp then: with
        // both unchanged a fresh check would answer the same.
        glm::vec3 base{0.0f};
        glm::quat heading{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t solids = 0;
        std::vector<uint8_t> floor;
    };

    const GroundRow& GroundAt(eng::World& world, const eng::PathCreator& route, const PathFollower& follower,
                              float d, bool fixedFacing, glm::vec2 localYz, eng::LayerMask groundLayer, int lanes);
    void ScanItems(eng::World& world, const eng::PathCreator& route, LevelWatch* tags);
    const Footprint& FootprintOf(const eng::Object& object, const eng::PathCreator& route);

    std::unordered_map<uint64_t, Footprint> cache_;
    std::vector<Item> items_;
    // The objects with a tag, in creation order, as of the last SetTag anywhere.
    std::vector<eng::Handle<eng::Object>> tagged_;
    uint64_t taggedAt_ = UINT64_MAX;
    std::vector<float> value_;
    std::vector<float> best_;
    std::vector<float> moveCost_; // by slice, then lanes moved
    int framesSinceScan_ = 1 << 20;
    std::array<GroundRow, 64> ground_; // by cell, modulo its size: more than the window ahead
    int plans_ = 0;
};

// Whether a button-tagged object opens the way ahead when touched: the bridge
// or gate it works is shown and still shut.
bool ButtonOpensWay(const eng::Object& button);

} // namespace pip
