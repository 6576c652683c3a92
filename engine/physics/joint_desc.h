#pragma once
// Joints between two dynamic bodies. Frames are given in each body's object
// space (the space of the pose passed to SetPose, unscaled), so they do not
// depend on where the collider's center sits.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_ids.h"

namespace eng {

struct JointFrame {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Turns about the frame's local Z axis. The angle is how far body B has turned
// relative to body A about that axis (right-handed), zero where the two frames
// coincide; limits are in radians, lower <= upper.
struct HingeJointDesc {
    ColliderId bodyA;
    ColliderId bodyB;
    JointFrame frameA;
    JointFrame frameB;
    float lowerLimit = -3.14159265f;
    float upperLimit = 3.14159265f;
};

// Twist about the frame's local X axis, swing of that axis within an elliptic
// cone: swingSpan1 about the frame's Z axis, swingSpan2 about its Y axis.
struct ConeTwistJointDesc {
    ColliderId bodyA;
    ColliderId bodyB;
    JointFrame frameA;
    JointFrame frameB;
    float swingSpan1 = 0.785398f;
    float swingSpan2 = 0.785398f;
    float twistSpan = 0.785398f;
};

} // namespace eng
