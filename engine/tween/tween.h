#pragma once
// Tweens: a value moved from its start to an end over a duration with an ease.
// The start value is read when the tween starts (after its delay). A tween tied
// to a target object ends quietly (no callbacks) once that object is gone.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace eng {

class Object;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    virtual ~Tween() = default;

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false; // end value is an offset from the start value
    bool hasTarget = false;
    // Motion that is only ever seen, never read back by the game (a coin's
    // spin): while its target is out of the manager's reach it is not applied.
    // Its clock runs on, so in reach again it shows what it would have shown
    // had it run all along.
    bool cosmetic = false;
    // Cosmetic motion that tells the player something (the cube line that
    // spins is the one that is no floor), where a coin's spin or a flower's
    // sway is ornament: a look at the world while nothing is drawn brings a
    // cue up to date, and leaves ornament where it last stood.
    bool cue = false;
    Handle<Object> target;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

protected:
    friend class TweenManager;
    friend class TweenHandle;
    // Reads the start value. Called once, when the delay has run out.
    virtual void Begin() = 0;
    // progress: eased progress of the current loop (may overshoot for Back/Elastic).
    virtual void Apply(float progress) = 0;
    // Incremental loops: shift start and end by one loop's change.
    virtual void Increment() {}
    // Where the target may stand while this runs, for motion that carries it
    // farther than a prop reaches about its own place (a path): a sphere in
    // world space holding every place it can be put. Motion that keeps it
    // where it stands says false. Asked only once the tween has begun.
    virtual bool Sweep(const Object& /*target*/, glm::vec3& /*centre*/, float& /*radius*/) const { return false; }

private:
    uint32_t id_ = 0;
    float elapsed_ = 0.0f;
    float delayLeft_ = 0.0f;
    int completedLoops_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool paused_ = false;
    bool resting_ = false; // cosmetic, out of reach at its last step: not applied
    // Parked: resting where nothing is drawn, kept off the per-frame walk;
    // its clock is carried on from parkedAt_ (a tick of the manager) when it
    // is looked at again.
    bool parked_ = false;
    bool unparkPending_ = false;
    uint64_t parkedAt_ = 0;
    // Where the target stood when last asked (TweenManager::StandsAt), and
    // what that was worked out from: its parent's transform and change stamp
    // (stamps are never handed out twice), the parent links' stamp and its
    // own local position.
    mutable const void* standsParent_ = nullptr;
    mutable uint64_t standsLinks_ = 0;
    mutable uint64_t standsStamp_ = 0;
    mutable glm::vec3 standsLocal_{0.0f};
    mutable glm::vec3 standsAt_{0.0f};
};

class TweenManager;

// Refers to a tween owned by the manager; empty once the tween has finished.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* m, uint32_t id) : manager_(m), id_(id) {}

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& SetTarget(const Object& target);
    TweenHandle& SetCosmetic(bool cosmetic = true);
    TweenHandle& SetCue(bool cue = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    // complete = true jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    uint32_t id() const { return id_; }

private:
    Tween* Get() const;
    const Tween* Peek() const;
    TweenManager* manager_ = nullptr;
    uint32_t id_ = 0;
};

class TweenManager {
public:
    TweenHandle Add(std::unique_ptr<Tween> tween);
    // Advances every tween; tweens added during the tick start at the next one.
    void Tick(float scaledDt, float unscaledDt);
    void Kill(uint32_t id, bool complete);
    // Kills every tween whose target is this object (no callbacks unless complete).
    int KillTarget(const Object& target, bool complete = false);
    bool HasTweens(const Object& target) const;
    // For a change: a parked tween is brought up to date first and goes back
    // on the walk at the next tick.
    Tween* Find(uint32_t id) const;
    // To look at only: a parked tween stays parked.
    const Tween* Peek(uint32_t id) const;
    size_t Count() const;
    void Clear();

    // Where cosmetic motion can be seen from (the camera a frame is drawn
    // from, set by whoever draws it, after the tweens ran): within radius of point and
    // no farther than behind behind it along forward (a unit vector). Cosmetic
    // tweens resting until now that the new reach takes in are applied at
    // once, so the frame drawn next shows them where they belong. Without a
    // reach every cosmetic tween is applied, as any other.
    void SetCosmeticReach(const glm::vec3& point, const glm::vec3& forward, float radius, float behind);
    // Nothing is drawn (a headless run): every cosmetic tween rests until a
    // reach is set.
    void SetCosmeticUnseen();
    void ClearCosmeticReach();
    // A look at the world while nothing is drawn (a player's eye on a
    // headless run): the cues in sight are brought to where a drawn frame
    // would show them, and rest again. In sight: inside all six planes
    // (inside where dot(plane, point) >= 0, unit normals) by at least
    // -margin, and within reach of eye. Parked tweens stay parked; their
    // clocks are caught up as for a handle, so they come out the same to the
    // bit as had they run all along. Nothing to do while a reach is set
    // (what it takes in already moves).
    void ShowCuesInSight(const std::array<glm::vec4, 6>& planes, float margin, const glm::vec3& eye, float reach);

private:
    bool OutOfReach(const Tween& t) const;
    // Where a tween's target stands, from its parent's placement.
    static glm::vec3 StandsAt(const Tween& t, const Object& target);
    // Where its motion can be seen: the sphere its target sweeps, or the
    // point it stands at (spread 0).
    struct Spot {
        glm::vec3 at{0.0f};
        float spread = 0.0f;
    };
    static Spot SpotOf(const Tween& t, const Object& target);
    bool Parks(const Tween& t) const;
    // Advances a parked tween's clock through the ticks it missed, one frame
    // time at a time as StepOne would have, so its angle comes out the same
    // to the last bit.
    void CatchUp(Tween& t) const;
    void CatchUpAllParked();
    void UnparkAll();
    void UnparkPending();
    void SweepParked();
    Tween* FindParked(uint32_t id) const;
    static float LoopProgress(const Tween& t);
    bool StepOne(Tween& t, float dt); // returns true when finished
    void Finish(Tween& t, bool runCallback);
    void FinishAtEnd(Tween& t);
    std::vector<std::unique_ptr<Tween>> tweens_;
    // Endless cosmetic tweens resting while nothing is drawn (a headless run):
    // their clocks are all that moves, so they wait here, in id order, off
    // the per-frame walk, and the frame costs the same however many coins the
    // track holds. The frame times they missed are kept run-length encoded
    // (a headless run's frame time changes only with the time scale) from
    // logBase_ on; the log is bounded by catching every parked clock up.
    struct TickRun {
        float scaled = 0.0f;
        float unscaled = 0.0f;
        uint64_t count = 0;
    };
    std::vector<std::unique_ptr<Tween>> parked_;
    std::vector<TickRun> missed_;
    uint64_t ticks_ = 0;   // Ticks so far
    uint64_t logBase_ = 0; // the tick missed_ starts at
    size_t sweepAt_ = 0;   // round robin over parked_, for tweens whose target went
    mutable bool anyUnparkPending_ = false;
    uint32_t nextId_ = 1;
    bool hasReach_ = false;
    glm::vec3 reachPoint_{0.0f};
    glm::vec3 reachForward_{0.0f, 0.0f, 1.0f};
    float reachRadius_ = 0.0f;
    float reachRadiusSquared_ = 0.0f;
    float reachBehind_ = 0.0f;
    bool unseen_ = false;
};

// A tween of any value through a getter and setter.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void Begin() override {
        start_ = get_();
        if (relative) end_ = start_ + end_;
    }
    void Apply(float p) override { set_(start_ + (end_ - start_) * p); }
    void Increment() override {
        const T d = end_ - start_;
        start_ = end_;
        end_ = end_ + d;
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{};
    T end_{};
};

} // namespace eng
