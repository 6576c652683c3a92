/*
 * Runs a character's animation state machine and writes the resulting pose to its joints. Each
 * late frame takes at most one transition, advances the state's clip, blends it with the pose held
 * when the fade began, and sets the joints relative to their rest pose. Bools keep their value
 * until set again, while a trigger stays pending until a transition uses it or it is reset. State
 * indices refer to the bound controller, so a change of controller starts again from its entry
 * state.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/procedural_clips.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// CurrentState returns a reference, so the empty name must outlive the call.
const std::string kNoState;

// Searches depth first and returns the first match, or null. The root's own name is not tested.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->object().name() == name) return c;
        if (Transform* t = FindDescendant(*c, name)) return t;
    }
    return nullptr;
}
} // namespace

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::GetTrigger(const std::string& name) const { return triggers_.count(name) != 0; }

void Animator::SetController(std::shared_ptr<const AnimatorController> c) { override_ = std::move(c); }

const AnimatorController* Animator::Controller() const {
    // A controller given in code wins; setting a null one brings back the `controller` field.
    if (override_) return override_.get();
    return controller.get();
}

const std::string& Animator::CurrentState() const {
    if (!bound_ || state_ < 0 || state_ >= int(bound_->states.size())) return kNoState;
    return bound_->states[size_t(state_)].name;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // A negative exit time means none. Time is the state's own, scaled by both speeds: with
    // exitTime 0.5 and no conditions, the transition holds once stateTime_ reaches 0.5. Conditions
    // must all be met, and testing them uses up no trigger.
    if (t.exitTime >= 0.0f && stateTime_ < t.exitTime) return false;
    // Without conditions a transition only leaves at its exit time.
    if (t.conditions.empty()) return t.exitTime >= 0.0f;
    for (const AnimatorCondition& c : t.conditions) {
        switch (c.mode) {
            case ConditionMode::IfTrue:
                if (!GetBool(c.parameter)) return false;
                break;
            case ConditionMode::IfFalse:
                if (GetBool(c.parameter)) return false;
                break;
            case ConditionMode::Trigger:
                if (!GetTrigger(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t, int toState) {
    // Only the triggers of the transition taken are used up; others stay set for later frames.
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) triggers_.erase(c.parameter);
    // The fade starts from the pose last shown, so a transition that
    // interrupts another blends on from wherever the body was.
    fadeFrom_ = lastPose_;
    fadeDuration_ = std::max(0.0f, t.duration);
    fadeElapsed_ = 0.0f;
    state_ = toState;
    stateTime_ = 0.0f;
}

void Animator::FindJoints() {
    // Set even when joints are missing, so the search runs once and joints added later are not
    // picked up. Whatever pose the joints have now becomes their rest pose.
    jointsFound_ = true;
    for (int i = 0; i < kJointCount; ++i) {
        Transform* t = FindDescendant(transform(), JointName(static_cast<BodyJoint>(i)));
        joints_[i] = {};
        if (!t) continue;
        joints_[i].object = t->object().handle();
        joints_[i].restRotation = t->localRotation();
        joints_[i].restPosition = t->localPosition();
    }
}

void Animator::Apply(const Pose& pose) {
    if (!jointsFound_) FindJoints();
    for (int i = 0; i < kJointCount; ++i) {
        Object* o = joints_[i].object.Get();
        if (!o) continue;
        Transform& t = o->transform();
        // Built from the rest rotation each time, so nothing accumulates from frame to frame.
        // Joints not found or since destroyed were skipped above.
        t.SetLocalRotation(joints_[i].restRotation * EulerToQuat(pose.rotation[size_t(i)]));
        if (i == static_cast<int>(BodyJoint::Hips)) t.SetLocalPosition(joints_[i].restPosition + pose.hipsOffset);
    }
}

void Animator::Evaluate(float dt) {
    const AnimatorController* c = Controller();
    if (!c) return;
    // The fade is cancelled too, so the new controller's entry state shows at once, without a
    // blend. Bools and triggers are kept.
    if (c != bound_) {
        bound_ = c;
        state_ = c->EntryState();
        stateTime_ = 0.0f;
        fadeDuration_ = 0.0f;
    }
    if (state_ < 0) return;

    // One transition a frame at most; any-state ones first, as a fall or a
    // trigger fired from anywhere must win over the state's own way out.
    bool taken = false;
    for (const AnimatorTransition& t : c->anyState) {
        const int to = c->FindState(t.to);
        // Without the self check, a bool that stays true would restart its state on each frame.
        if (to < 0 || (to == state_ && !t.canTransitionToSelf)) continue;
        if (Holds(t)) {
            Take(t, to);
            taken = true;
            break;
        }
    }
    if (!taken) {
        // List order is priority: the first transition that holds is taken.
        for (const AnimatorTransition& t : c->states[size_t(state_)].transitions) {
            const int to = c->FindState(t.to);
            if (to >= 0 && Holds(t)) {
                Take(t, to);
                break;
            }
        }
    }

    // Looked up after the transitions, so a state just entered already plays in this frame.
    const AnimatorState& s = c->states[size_t(state_)];
    stateTime_ += dt * speed * s.speed;
    const ClipFunction clip = FindClip(s.clip);
    Pose pose = clip ? clip(stateTime_) : Pose{};
    if (fadeDuration_ > 0.0f) {
        // The fade runs on plain dt, unaffected by either speed. The weight eases in and out: 0.05
        // s into a 0.2 s fade, k is 0.25 and the weight about 0.16.
        fadeElapsed_ += dt;
        const float k = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        pose = Mix(fadeFrom_, pose, k * k * (3.0f - 2.0f * k));
        if (k >= 1.0f) fadeDuration_ = 0.0f;
    }
    // Keeps the blended pose, not the clip's own, as Take starts the next fade from it.
    lastPose_ = pose;
    Apply(pose);
}

void Animator::LateUpdate() {
    const Time& t = world().time;
    Evaluate(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

} // namespace eng
