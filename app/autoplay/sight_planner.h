#pragma once
// Chooses where the runner should stand sideways from what the frame shows
// ahead of it. The ground ahead is cut into slices across a row of lanes
// around the runner; each cell is worth what the runner would meet there:
// no floor drawn under it, a thing that looks like a hazard or anything
// else standing in the way at body height is fatal, fire
// costs, coins and ice pay, and a button the colour of a bridge or gate that
// shuts the way pays most. A dynamic programme over the slices, with the
// sideways reach of one slice as the only move allowed, finds the best line;
// its next lane is the target.
//
// Nothing out of the frame counts: a lane ahead that the camera does not
// show has no floor, so a runner the camera has lost has no line at all.
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
struct ScreenView;
}

namespace pip {

struct RunnerSighting;

struct SteerTarget {
    bool valid = false;
    float offset = 0.0f; // sideways from the runner's centre, along the right of `ahead`
    bool clearAhead = false; // some lane of the window ahead is safe all the way
    glm::vec3 aim{0.0f};     // where the best line is `lead` slices on (at the feet's height)
};

class SightPlanner {
public:
    static constexpr float kSliceLength = 0.6f; // metres per slice
    static constexpr int kSlices = 30;
    static constexpr float kLaneStep = 0.2f;
    // Lanes each side of the runner: enough to reach across the whole track
    // from either edge.
    static constexpr int kHalfLanes = 30;

    // speed: the runner's forward speed (units a second); sideSpeed: how fast
    // the finger can carry it sideways; lead: how many slices on to aim;
    // keep: the aim chosen before, if any, whose line is held to when
    // another is no better.
    SteerTarget Plan(const eng::ScreenView& view, const RunnerSighting& runner, const glm::vec3& ahead, float speed,
                     float sideSpeed, int lead = 1, const glm::vec3* keep = nullptr);

    // What a thing seen is to the runner.
    enum class Kind : uint8_t { Hazard, Burn, Reward, Key, Blocker };

private:
    struct FloorBox {
        glm::vec3 centre{0.0f};
        glm::vec3 axis[3]{};
        float half[3]{};
        float radius = 0.0f;
        bool Contains(const glm::vec3& p) const {
            const glm::vec3 rel = p - centre;
            for (int i = 0; i < 3; ++i)
                if (std::fabs(glm::dot(rel, axis[i])) > half[i]) return false;
            return true;
        }
    };

    struct Footprint {
        float aMin = 1e9f, aMax = -1e9f, xMin = 1e9f, xMax = -1e9f;
    };
    // A thing seen, by what it belongs to: a coin is its disc and its face.
    struct Thing {
        Kind kind = Kind::Reward;
        Footprint fp;
        std::vector<glm::vec3> colours;
    };
    struct Blocker {
        float along;
        glm::vec3 colour;
    };

    // Kept from plan to plan so a plan allocates nothing once warm.
    std::vector<FloorBox> floors_;
    std::vector<Thing> things_;
    struct ThingSlot {
        uint64_t group = 0;
        size_t index = 0;
        uint32_t stamp = 0;
    };
    std::vector<ThingSlot> thingSlots_;
    uint32_t thingStamp_ = 0;
    std::vector<Blocker> blockers_;
    std::vector<uint8_t> row_;
    std::vector<float> moveCost_; // by slice and lanes moved
    std::vector<float> padded_;
    std::vector<float> bestNext_;
    std::vector<glm::vec3> rights_;
    std::vector<float> value_;
    std::vector<float> best_;
    std::vector<glm::vec3> bases_; // by slice: where its middle lane lies, and which way is on
    std::vector<glm::vec3> dirs_;
};

// Whether a colour reads as the same colour as another to the eye (hue
// within a few degrees, both clearly coloured).
bool SameColour(const glm::vec3& a, const glm::vec3& b);

} // namespace pip
