#pragma once
// Chooses where the runner should stand sideways from what the frame shows
// ahead of it. The ground ahead is cut into slices across a row of lanes
// around the runner; each cell is worth what the runner would meet there:
// no floor drawn under it or a thing that looks like a hazard is fatal, fire
// costs, coins and ice pay, and a button the colour of a bridge or gate that
// shuts the way pays most. A dynamic programme over the slices, with the
// sideways reach of one slice as the only move allowed, finds the best line;
// its next lane is the target.
//
// Nothing out of the frame counts: a lane ahead that the camera does not
// show has no floor, so a runner the camera has lost has no line at all.
#include <vector>

#include <glm/vec3.hpp>

namespace eng {
struct ScreenView;
}

namespace pip {

struct RunnerSighting;

struct SteerTarget {
    bool valid = false;
    float offset = 0.0f; // sideways from the runner's centre, along the right of `ahead`
    bool clearAhead = false; // some lane of the window ahead is safe all the way
};

class SightPlanner {
public:
    static constexpr float kSliceLength = 0.6f; // metres per slice
    static constexpr int kSlices = 20;
    static constexpr float kLaneStep = 0.2f;
    static constexpr int kHalfLanes = 16; // lanes each side of the runner

    // speed: the runner's forward speed (units a second); sideSpeed: how fast
    // the finger can carry it sideways.
    SteerTarget Plan(const eng::ScreenView& view, const RunnerSighting& runner, const glm::vec3& ahead, float speed,
                     float sideSpeed);

private:
    std::vector<float> value_;
    std::vector<float> best_;
};

// Whether a colour reads as the same colour as another to the eye (hue
// within a few degrees, both clearly coloured).
bool SameColour(const glm::vec3& a, const glm::vec3& b);

} // namespace pip
