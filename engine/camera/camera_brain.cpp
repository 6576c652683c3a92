#include "engine/camera/camera_brain.h"

#include "engine/camera/camera_rig.h"
#include "engine/camera/orbit_blend.h"
#include "engine/camera/rig_list.h"
#include "engine/camera/world_owned.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace eng {

std::vector<CameraRig*>& EnabledRigs() {
    static std::vector<CameraRig*> rigs;
    return rigs;
}

uint64_t NextRigStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

CameraBrain::CameraBrain(World& world) : world_(world) {
    world_.AddSubsystem(this);
    world_.services.Set<CameraBrain>(this);
    unshaken_ = view_;
}

CameraBrain::~CameraBrain() {
    world_.RemoveSubsystem(this);
    if (world_.services.Get<CameraBrain>() == this) world_.services.Set<CameraBrain>(nullptr);
}

CameraBrain* CameraBrain::Find(World& world) { return world.services.Get<CameraBrain>(); }

CameraBrain* CameraBrain::Install(World& world) {
    if (CameraBrain* b = Find(world)) return b;
    return InstallWorldOwned<CameraBrain>(world, "[CameraBrain]");
}

CameraRig* CameraBrain::LiveRig() const { return live_.Get(); }

float CameraBrain::BlendProgress() const {
    if (blendDuration_ <= 0.0f) return 1.0f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

float CameraBrain::ClockDelta() const {
    const Time& t = world_.time;
    if (clock_ == BlendClock::Unscaled || t.timeScale <= 0.0f) return t.unscaledDeltaTime;
    return t.deltaTime;
}

CameraRig* CameraBrain::PickLive() const {
    CameraRig* best = nullptr;
    for (CameraRig* r : EnabledRigs()) {
        if (&r->world() != &world_ || r->object().pendingDestroy()) continue;
        if (!best || r->priority > best->priority ||
            (r->priority == best->priority && r->liveStamp_ > best->liveStamp_))
            best = r;
    }
    return best;
}

void CameraBrain::LateFrame() {
    const float dt = ClockDelta();
    // Priorities are plain fields that game code writes: a rise is seen here,
    // once a frame, and dates the rig for ties.
    for (CameraRig* r : EnabledRigs()) {
        if (&r->world() != &world_) continue;
        if (r->priority > r->seenPriority_) r->liveStamp_ = NextRigStamp();
        r->seenPriority_ = r->priority;
    }

    CameraRig* next = PickLive();
    CameraRig* current = live_.Get();
    if (next != current) {
        const bool hadView = everLive_; // the very first rig is shown as it is
        live_ = Handle<CameraRig>(next);
        if (next) {
            next->ResetDamping();
            if (hadView && next->blendTime > 0.0f) {
                // From the old rig as it goes on moving, as long as it stays
                // enabled (then from its last pose); from the pose shown now
                // when a blend is cut short (that pose is itself a mix).
                blendSource_ = IsBlending() ? Handle<CameraRig>() : Handle<CameraRig>(current);
                blendFrom_ = unshaken_;
                fromAim_ = shownAim_;
                blendDuration_ = next->blendTime;
                blendElapsed_ = 0.0f;
            } else {
                blendDuration_ = 0.0f;
            }
            everLive_ = true;
        }
    }

    // Rigs that are not live still follow their targets, so a blend into one
    // starts toward where it already is, and a blend out of one follows it.
    for (CameraRig* r : EnabledRigs())
        if (&r->world() == &world_ && r != live_.Get()) r->Evaluate(dt);

    if (CameraRig* rig = live_.Get()) {
        const CameraView target = rig->Evaluate(dt);
        if (IsBlending()) {
            blendElapsed_ += dt;
            // Frame times summed in floats fall a hair short of the duration.
            if (blendElapsed_ >= blendDuration_ * 0.9999f) blendElapsed_ = blendDuration_;
            // A source rig that is switched off leaves its last pose and aim.
            CameraRig* source = blendSource_.Get();
            if (source && source->isActiveAndEnabled()) {
                blendFrom_ = source->View();
                glm::vec3 aim;
                if (source->AimPoint(aim)) fromAim_ = aim;
                else fromAim_.reset();
            }
            const float s = Evaluate(Ease::InOutSine, BlendProgress());
            glm::vec3 toAim;
            const bool bothAim = fromAim_ && rig->AimPoint(toAim);
            if (bothAim && OrbitBlend(blendFrom_, *fromAim_, target, toAim, s, unshaken_)) {
                shownAim_ = glm::mix(*fromAim_, toAim, s);
            } else {
                unshaken_ = target;
                unshaken_.position = glm::mix(blendFrom_.position, target.position, s);
                unshaken_.rotation = glm::slerp(blendFrom_.rotation, target.rotation, s);
                unshaken_.fovYDegrees = blendFrom_.fovYDegrees + (target.fovYDegrees - blendFrom_.fovYDegrees) * s;
                shownAim_.reset();
            }
            if (blendElapsed_ >= blendDuration_) blendDuration_ = 0.0f;
        } else {
            blendDuration_ = 0.0f;
            unshaken_ = target;
            glm::vec3 aim;
            if (rig->AimPoint(aim)) shownAim_ = aim;
            else shownAim_.reset();
        }
    }

    view_ = unshaken_;
    view_.position += ShakeOffset(world_.time.unscaledDeltaTime);
}

void CameraBrain::SceneUnloaded() {
    // The next scene's first rig is shown as it is, not blended from the old scene.
    live_ = {};
    blendSource_ = {};
    shownAim_.reset();
    blendDuration_ = 0.0f;
    everLive_ = false;
}

void CameraBrain::AddShake(float amplitude, float durationSeconds) {
    if (amplitude <= 0.0f || durationSeconds <= 0.0f) return;
    shakes_.push_back({amplitude, durationSeconds, 0.0f});
}

glm::vec3 CameraBrain::ShakeOffset(float realDt) {
    float amplitude = 0.0f;
    for (Shake& s : shakes_) {
        s.elapsed += realDt;
        amplitude += s.amplitude * std::max(0.0f, 1.0f - s.elapsed / s.duration);
    }
    shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(), [](const Shake& s) { return s.elapsed >= s.duration; }),
                  shakes_.end());
    if (amplitude <= 0.0f) return glm::vec3(0.0f);
    // A small xorshift rather than the world's random source, so a shake
    // never changes what the game draws next.
    auto next = [this] {
        shakeSeed_ ^= shakeSeed_ << 13;
        shakeSeed_ ^= shakeSeed_ >> 17;
        shakeSeed_ ^= shakeSeed_ << 5;
        return float(shakeSeed_ & 0xFFFFFF) / float(0xFFFFFF) * 2.0f - 1.0f;
    };
    const float x = next(), y = next();
    return unshaken_.rotation * glm::vec3(x, y, 0.0f) * amplitude;
}

} // namespace eng
