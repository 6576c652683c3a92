#pragma once
// The camera the world is seen through. After the late frames it finds the
// live rig (highest priority among active, enabled CameraRigs; a tie goes to
// the rig enabled or raised most recently), places it, and on a change of
// live rig blends position, rotation and field of view from the old rig (as
// it goes on moving; from its last pose once it is disabled; from the pose
// shown when a blend is interrupted) to the new one over the new rig's
// blendTime, eased in-out.
//
// Clock: blends and follow damping run on scaled time by default, so slow
// motion slows them as it slows the game. While the time scale is 0 (the
// settings panel pauses the game that way) they run on real time instead: a
// blend under way when the game pauses still lands instead of hanging until
// play resumes. BlendClock::Unscaled runs them on real time throughout.
//
// Shakes run on real time, like the feedback sets that start them.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/render/frame_data.h"

namespace eng {

class CameraRig;

enum class BlendClock : uint8_t { Scaled, Unscaled };

class CameraBrain : public Subsystem {
public:
    // Joins the world's subsystems and services; leaves them when destroyed,
    // so it must go before its world does.
    explicit CameraBrain(World& world);
    ~CameraBrain() override;
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    // The world's brain, made on first call and owned by the world (it goes
    // when the world's objects are all destroyed). A brain made with the
    // constructor is found and returned instead.
    static CameraBrain* Install(World& world);
    static CameraBrain* Find(World& world);

    void LateFrame() override;
    void SceneUnloaded() override;

    // The view to draw this frame: the live rig's, mid-blend, shaken. Before
    // any rig was ever live, the default view (or the last one shown).
    const CameraView& CurrentView() const { return view_; }
    CameraRig* LiveRig() const;
    bool IsBlending() const { return blendDuration_ > 0.0f && blendElapsed_ < blendDuration_; }
    // 0..1 through the current blend (1 when none).
    float BlendProgress() const;

    // A positional shake that fades out linearly over duration real seconds;
    // shakes add up.
    void AddShake(float amplitude, float durationSeconds);

    void SetBlendClock(BlendClock clock) { clock_ = clock; }
    BlendClock blendClock() const { return clock_; }

    // The view shown when no rig is live.
    void SetDefaultView(const CameraView& view) { view_ = view; }

private:
    struct Shake {
        float amplitude;
        float duration;
        float elapsed;
    };
    float ClockDelta() const;
    CameraRig* PickLive() const;
    glm::vec3 ShakeOffset(float realDt);

    World& world_;
    BlendClock clock_ = BlendClock::Scaled;
    Handle<CameraRig> live_;
    Handle<CameraRig> blendSource_; // the rig blended out of, while it lasts
    CameraView view_;      // shown this frame
    CameraView unshaken_;  // view_ before the shake, where the next blend starts
    CameraView blendFrom_;
    // What the shown view aims at (none mid straight blend), and the aim of
    // the pose a blend started from: a blend swings round aim points only
    // when it has both ends' (orbit_blend.h).
    std::optional<glm::vec3> shownAim_;
    std::optional<glm::vec3> fromAim_;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
    bool everLive_ = false;
    std::vector<Shake> shakes_;
    uint32_t shakeSeed_ = 0x9E3779B9u;
};

} // namespace eng
