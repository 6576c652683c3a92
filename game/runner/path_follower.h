#pragma once
// Carries the runner rig along the route at `speed` and slides the rig's
// first child (the "Player") sideways by the move factor within fixed bounds.
// Other behaviours steer the runner only through `speed` and
// `canMoveSideWays`; the follower keeps no other state.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/path/end_of_path_instruction.h"

namespace eng {
class Object;
class PathCreator;
} // namespace eng

namespace pip {

class SwerveInputSystem;
class CharacterControl;

class PathFollower : public eng::Behaviour {
public:
    // A move factor at or below this many pixels a frame is treated as a
    // shaky finger, not a swerve.
    static constexpr float kMoveThresholdPixels = 2.5f;
    static constexpr float kPixelsPerUnit = 100.0f;
    // Not symmetric about the centre line: the track's rails are not.
    static constexpr float kLeftBound = -2.5f;
    static constexpr float kRightBound = 3.4f;
    // World Euler angles the rig holds while the character may not rotate.
    static glm::vec3 FixedFacing() { return {0.0f, 90.0f, 0.0f}; }

    // The object carrying the route; the follower does nothing while it is gone.
    eng::Handle<eng::PathCreator> route;
    eng::EndOfPathInstruction endOfPathInstruction = eng::EndOfPathInstruction::Loop;
    float speed = 5.0f;
    float distanceTravelled = 0.0f;
    eng::Handle<SwerveInputSystem> swerveInputSystem; // found on the first frame
    bool canMoveSideWays = false;

    // Kept for the scene; nothing reads them (the bounds are the constants above).
    float maxSideMovementLimit = 3.4f;
    float SideMovementSpeed = 1.4f;
    float previousPos = 0.0f;
    eng::Touch touch;
    float newXPos = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The route's changed notification: take the route up from where the rig stands.
    void OnPathChanged();

private:
    // The rig's first child and its character, found on the first frame.
    eng::Handle<eng::Object> player_;
    eng::Handle<CharacterControl> characterControl_;
};

} // namespace pip
