/*
 * Looks up joint names by enum value and blends poses.
 */
#include "engine/anim/pose.h"

namespace eng {

std::string_view JointName(BodyJoint j) {
    // Must keep BodyJoint's order: LegL is 7 and reads the eighth name.
    static constexpr std::string_view kNames[kJointCount] = {"Hips",     "Spine",    "Head", "ArmL", "ArmR", "ForearmL",
                                                             "ForearmR", "LegL",     "LegR", "ShinL", "ShinR"};
    const int i = static_cast<int>(j);
    return i >= 0 && i < kJointCount ? kNames[i] : std::string_view{};
}

Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose out;
    // Angles blend as plain numbers: 170 to -170 passes through 0.
    for (int i = 0; i < kJointCount; ++i) out.rotation[i] = a.rotation[i] + (b.rotation[i] - a.rotation[i]) * t;
    out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
    return out;
}

} // namespace eng
