#pragma once
// An animation controller on a character: named bool and trigger parameters
// feed a state machine (AnimatorController) whose states play procedural
// clips on the character's joints (pose.h). One name may be both a bool and a
// trigger: SetBool("Run", true) and SetTrigger("Run") are separate values,
// and a transition names which one it reads.
//
// Evaluated after the frame's behaviours, sequences and tweens (its late
// frame), so parameters set anywhere in a frame take effect in that frame.
// Disabled, it writes nothing: the joints are left to whatever else moves
// them (the ragdoll's physics). Parameters may be set while disabled.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"

#include <glm/gtc/quaternion.hpp>

namespace eng {

class Transform;

class Animator : public Behaviour {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1.0f;        // multiplies every state's speed
    bool unscaledTime = false; // true: real time, unaffected by slow motion or pause

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;   // false for a name never set
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const; // set and not yet used up

    // The controller in use: `controller` unless one was given in code.
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* Controller() const;

    // Name of the current state ("" before the first evaluation or without a controller).
    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }
    bool InTransition() const { return fadeDuration_ > 0.0f && fadeElapsed_ < fadeDuration_; }

    // One step of the machine and the pose (the late frame calls it with the frame time).
    void Evaluate(float dt);

    void LateUpdate() override;

private:
    bool Holds(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t, int toState);
    void FindJoints();
    void Apply(const Pose& pose);

    std::unordered_map<std::string, bool> bools_;
    std::unordered_set<std::string> triggers_;
    std::shared_ptr<const AnimatorController> override_;
    const AnimatorController* bound_ = nullptr; // the controller the state index refers to
    int state_ = -1;
    float stateTime_ = 0.0f;
    Pose fadeFrom_;
    Pose lastPose_;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;

    struct JointBinding {
        Handle<Object> object;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
    };
    JointBinding joints_[kJointCount];
    bool jointsFound_ = false;
};

} // namespace eng
