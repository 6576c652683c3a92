/*
 * Builds tweens that move, turn, scale or punch an object, lead it along a path, or drive plain
 * values, and hands them to the world's tween list. Plain moves and scales go through AddValue as
 * a getter and setter pair, while rotations, punches and paths have their own Tween subclasses.
 * Those subclasses share one pattern: Begin reads the start state from the transform, and Apply
 * computes the result for a progress p from that stored state. Begin therefore has to run before
 * Apply.
 */
#include "engine/tween/tween_ops.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// Fields are set before Add, because the move gives the tween away. With a null target the tween
// is left untied, so whatever the callbacks capture must outlive it.
template <class T>
TweenHandle AddValue(World& w, std::function<T()> get, std::function<void(const T&)> set, T to, float duration,
                     const Object* target) {
    auto t = std::make_unique<ValueTween<T>>(std::move(get), std::move(set), to);
    t->duration = duration;
    if (target) {
        t->target = Handle<Object>(target);
        t->hasTarget = true;
    }
    return w.tweens.Add(std::move(t));
}

// Getters and setters capture a handle, not the object: the tween is killed
// before it would touch a destroyed object, but a handle costs nothing extra.
struct TransformAccess {
    Handle<Object> h;
    Transform& tr() const { return h.Get()->transform(); }
};

// Drives one component of the position. The axis indexes a vec3, so it must be 0, 1 or 2.
TweenHandle MoveAxis(Object& o, int axis, float to, float duration, bool local) {
    TransformAccess a{o.handle()};
    auto get = [a, axis, local] { return local ? a.tr().localPosition()[axis] : a.tr().position()[axis]; };
    auto set = [a, axis, local](const float& v) {
        // The other two components are read afresh on each write, so tweens on X and Y can run on
        // the same object without undoing each other.
        glm::vec3 p = local ? a.tr().localPosition() : a.tr().position();
        p[axis] = v;
        if (local) a.tr().SetLocalPosition(p);
        else a.tr().SetPosition(p);
    };
    return AddValue<float>(o.world(), get, set, to, duration, &o);
}

// Each Apply builds the rotation from the start taken in Begin, not from the current one, so steps
// do not accumulate and rotations set by others in the meantime are overwritten.
class RotationTween final : public Tween {
public:
    RotationTween(Handle<Object> h, glm::vec3 end, RotateMode mode, bool local)
        : h_(h), end_(end), mode_(mode), local_(local) {}

protected:
    void Begin() override {
        Transform& tr = h_->transform();
        startQ_ = local_ ? tr.localRotation() : tr.rotation();
        // Angles taken from a quaternion carry no count of full turns, so earlier turns of the
        // object are not part of the start.
        startEuler_ = QuatToEuler(startQ_);
        endQ_ = EulerToQuat(end_);
    }
    void Apply(float p) override {
        glm::quat q;
        switch (mode_) {
        case RotateMode::Fast: q = glm::slerp(startQ_, endQ_, p); break;
        // Blending angles rather than quaternions keeps whole turns: from 0 to 720 degrees about
        // one axis, p = 0.25 gives 180 and p = 0.5 gives 360.
        case RotateMode::FastBeyond360: q = EulerToQuat(startEuler_ + (end_ - startEuler_) * p); break;
        // In the two add modes end_ is an amount, scaled by p before conversion. Multiplying on
        // the right turns about the object's own axes, on the left about those of the space
        // written to: the parent's when local_ is set, otherwise the world's.
        case RotateMode::LocalAxisAdd: q = startQ_ * EulerToQuat(end_ * p); break;
        case RotateMode::WorldAxisAdd: q = EulerToQuat(end_ * p) * startQ_; break;
        }
        Transform& tr = h_->transform();
        if (local_) tr.SetLocalRotation(q);
        else tr.SetRotation(q);
    }

private:
    Handle<Object> h_;
    glm::vec3 end_;
    RotateMode mode_;
    bool local_;
    glm::quat startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0};
    glm::vec3 startEuler_{0.0f};
};

enum class PunchKind { Position, Scale, Rotation };

// Swings one local property around its starting value. Working in local space lets the parent move
// during the punch.
class PunchTween final : public Tween {
public:
    PunchTween(Handle<Object> h, PunchKind kind, glm::vec3 punch, int vibrato, float elasticity)
        : h_(h), kind_(kind), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}

protected:
    void Begin() override {
        Transform& tr = h_->transform();
        switch (kind_) {
        case PunchKind::Position: base_ = tr.localPosition(); break;
        case PunchKind::Scale: base_ = tr.localScale(); break;
        case PunchKind::Rotation: baseQ_ = tr.localRotation(); break;
        }
    }
    void Apply(float p) override {
        // The ease is ignored: the punch curve is its own shape, 0 at both ends.
        const glm::vec3 off = punch_ * PunchCurve(p, vibrato_, elasticity_);
        Transform& tr = h_->transform();
        switch (kind_) {
        case PunchKind::Position: tr.SetLocalPosition(base_ + off); break;
        case PunchKind::Scale: tr.SetLocalScale(base_ + off); break;
        case PunchKind::Rotation: tr.SetLocalRotation(baseQ_ * EulerToQuat(off)); break;
        }
    }

private:
    Handle<Object> h_;
    PunchKind kind_;
    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
    // Position and scale punches use base_, rotation punches use baseQ_; the other one keeps its
    // default.
    glm::vec3 base_{0.0f};
    glm::quat baseQ_{1, 0, 0, 0};
};

TweenHandle AddPunch(Object& o, PunchKind k, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    auto t = std::make_unique<PunchTween>(o.handle(), k, punch, vibrato, elasticity);
    t->duration = duration;
    // PunchCurve spaces its swings evenly over 0 to 1, so an eased p would bunch them together.
    t->ease = Ease::Linear;
    t->target = o.handle();
    t->hasTarget = true;
    return o.world().tweens.Add(std::move(t));
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, so neighbouring segments meet
// without a kink.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

class PathTween final : public Tween {
public:
    PathTween(Handle<Object> h, std::vector<glm::vec3> pts, PathType type, bool local)
        : h_(h), input_(std::move(pts)), type_(type), local_(local) {}

protected:
    void Begin() override {
        Transform& tr = h_->transform();
        std::vector<glm::vec3> pts;
        // The current place becomes the first point, so callers list only the points to go to.
        // With an empty list the path is this single point and Apply holds the object there.
        pts.push_back(local_ ? tr.localPosition() : tr.position());
        pts.insert(pts.end(), input_.begin(), input_.end());
        // Sample once into a polyline with cumulative lengths, so progress is
        // even along the way whatever the spacing of the points.
        samples_.clear();
        if (type_ == PathType::Linear || pts.size() < 3) {
            samples_ = pts;
        } else {
            // A start and two given points make two segments, hence 2 * 12 + 1 = 25 samples.
            const int perSegment = 12;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                // The first and last segments lack an outer neighbour, so the path's own end point
                // stands in for it.
                const glm::vec3& p0 = pts[i == 0 ? 0 : i - 1];
                const glm::vec3& p3 = pts[std::min(i + 2, pts.size() - 1)];
                // Stops at 11/12, since a segment's end is the next one's start; the very last
                // point is added after the loop.
                for (int s = 0; s < perSegment; ++s)
                    samples_.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(s) / perSegment));
            }
            samples_.push_back(pts.back());
        }
        // Each entry is the distance along the polyline to the sample of the same index: the first
        // is 0, and the last is the total.
        lengths_.assign(samples_.size(), 0.0f);
        for (size_t i = 1; i < samples_.size(); ++i)
            lengths_[i] = lengths_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
        // Every place Apply gives lies between two samples: the sphere about
        // their box holds them all (a hair wider for the rounding of a blend
        // and of the way into a parent's space and back).
        glm::vec3 lo = samples_.front(), hi = samples_.front();
        for (const glm::vec3& p : samples_) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        sweepCentre_ = (lo + hi) * 0.5f;
        sweepRadius_ = 0.0f;
        for (const glm::vec3& p : samples_) sweepRadius_ = std::max(sweepRadius_, glm::length(p - sweepCentre_));
        // Samples at x = 0 and x = 4 give centre 2 and radius 2, widened to about 2.00102.
        sweepRadius_ += 1e-3f + sweepRadius_ * 1e-5f;
    }
    // Reports a world-space sphere around the whole path, or false while Begin has not filled the
    // samples.
    bool Sweep(const Object& target, glm::vec3& centre, float& radius) const override {
        if (samples_.empty()) return false;
        const Transform* parent = target.transform().parent();
        if (!local_ || !parent) {
            centre = sweepCentre_;
            radius = sweepRadius_;
            return true;
        }
        // A local path's sphere lies in the parent's space, so the result holds for the parent's
        // present placement only. The largest axis scale sets the radius: 2 under a scale of (1,
        // 3, 1) becomes 6.
        centre = glm::vec3(parent->localToWorld() * glm::vec4(sweepCentre_, 1.0f));
        const glm::vec3 s = parent->lossyScale();
        radius = sweepRadius_ * std::max({s.x, s.y, s.z, 1e-6f});
        return true;
    }
    void Apply(float p) override {
        if (samples_.empty()) return;
        // The last sample is the answer when the path has no length, and at p = 1, where
        // upper_bound finds no greater length and i equals the sample count.
        glm::vec3 pos = samples_.back();
        const float total = lengths_.back();
        if (total > 0.0f) {
            const float d = glm::clamp(p, 0.0f, 1.0f) * total;
            // With lengths 0, 1, 3 and p = 0.5, d is 1.5, i is 2 and f is 0.25. Repeated points
            // share a length and are stepped over.
            auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
            const size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
            if (i < samples_.size()) {
                const float seg = lengths_[i] - lengths_[i - 1];
                const float f = seg > 0.0f ? (d - lengths_[i - 1]) / seg : 0.0f;
                pos = glm::mix(samples_[i - 1], samples_[i], f);
            }
        }
        Transform& tr = h_->transform();
        if (local_) tr.SetLocalPosition(pos);
        else tr.SetPosition(pos);
    }

private:
    Handle<Object> h_;
    std::vector<glm::vec3> input_;
    PathType type_;
    bool local_;
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;
    glm::vec3 sweepCentre_{0.0f};
    float sweepRadius_ = 0.0f;
};

// The target is not optional here, as these tweens reach through their handle in Begin and Apply.
TweenHandle AddTransformTween(Object& o, std::unique_ptr<Tween> t, float duration) {
    t->duration = duration;
    t->target = o.handle();
    t->hasTarget = true;
    return o.world().tweens.Add(std::move(t));
}

} // namespace

float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // Each unit of vibrato is one half-swing: 10 gives ten, each 0.1 long, alternating forward and
    // back. The first peaks at t = 0.05 with 0.95, the second at t = 0.15 with -0.85 times the
    // elasticity.
    const float swing = std::sin(t * static_cast<float>(std::max(1, vibrato)) * 3.14159265f);
    const float decay = 1.0f - t;
    // Elasticity scales the swings back past the start value (0: only forward).
    return swing >= 0.0f ? swing * decay : swing * decay * glm::clamp(elasticity, 0.0f, 1.0f);
}

// Writes the whole position, so unlike the single-axis moves it overrides other changes on every
// axis.
TweenHandle TweenMove(Object& o, const glm::vec3& to, float duration) {
    TransformAccess a{o.handle()};
    return AddValue<glm::vec3>(o.world(), [a] { return a.tr().position(); },
                               [a](const glm::vec3& v) { a.tr().SetPosition(v); }, to, duration, &o);
}
TweenHandle TweenLocalMove(Object& o, const glm::vec3& to, float duration) {
    TransformAccess a{o.handle()};
    return AddValue<glm::vec3>(o.world(), [a] { return a.tr().localPosition(); },
                               [a](const glm::vec3& v) { a.tr().SetLocalPosition(v); }, to, duration, &o);
}
TweenHandle TweenMoveX(Object& o, float to, float d) { return MoveAxis(o, 0, to, d, false); }
TweenHandle TweenMoveY(Object& o, float to, float d) { return MoveAxis(o, 1, to, d, false); }
TweenHandle TweenMoveZ(Object& o, float to, float d) { return MoveAxis(o, 2, to, d, false); }
TweenHandle TweenLocalMoveX(Object& o, float to, float d) { return MoveAxis(o, 0, to, d, true); }
TweenHandle TweenLocalMoveY(Object& o, float to, float d) { return MoveAxis(o, 1, to, d, true); }
TweenHandle TweenLocalMoveZ(Object& o, float to, float d) { return MoveAxis(o, 2, to, d, true); }

TweenHandle TweenRotate(Object& o, const glm::vec3& e, float d, RotateMode m) {
    return AddTransformTween(o, std::make_unique<RotationTween>(o.handle(), e, m, false), d);
}
TweenHandle TweenLocalRotate(Object& o, const glm::vec3& e, float d, RotateMode m) {
    return AddTransformTween(o, std::make_unique<RotationTween>(o.handle(), e, m, true), d);
}

TweenHandle TweenScale(Object& o, const glm::vec3& to, float duration) {
    TransformAccess a{o.handle()};
    return AddValue<glm::vec3>(o.world(), [a] { return a.tr().localScale(); },
                               [a](const glm::vec3& v) { a.tr().SetLocalScale(v); }, to, duration, &o);
}
TweenHandle TweenScale(Object& o, float to, float duration) { return TweenScale(o, glm::vec3(to), duration); }

TweenHandle TweenPunchScale(Object& o, const glm::vec3& p, float d, int v, float e) {
    return AddPunch(o, PunchKind::Scale, p, d, v, e);
}
TweenHandle TweenPunchPosition(Object& o, const glm::vec3& p, float d, int v, float e) {
    return AddPunch(o, PunchKind::Position, p, d, v, e);
}
TweenHandle TweenPunchRotation(Object& o, const glm::vec3& p, float d, int v, float e) {
    return AddPunch(o, PunchKind::Rotation, p, d, v, e);
}

// Points are in the parent's space when local is set.
TweenHandle TweenPath(Object& o, std::vector<glm::vec3> points, float duration, PathType type, bool local) {
    return AddTransformTween(o, std::make_unique<PathTween>(o.handle(), std::move(points), type, local), duration);
}

// The typed versions from here on only fix T for AddValue, which is not visible outside this
// source.
TweenHandle TweenFloat(World& w, std::function<float()> g, std::function<void(const float&)> s, float to, float d,
                       const Object* target) {
    return AddValue<float>(w, std::move(g), std::move(s), to, d, target);
}
TweenHandle TweenVec2(World& w, std::function<glm::vec2()> g, std::function<void(const glm::vec2&)> s, glm::vec2 to,
                      float d, const Object* target) {
    return AddValue<glm::vec2>(w, std::move(g), std::move(s), to, d, target);
}
TweenHandle TweenVec3(World& w, std::function<glm::vec3()> g, std::function<void(const glm::vec3&)> s, glm::vec3 to,
                      float d, const Object* target) {
    return AddValue<glm::vec3>(w, std::move(g), std::move(s), to, d, target);
}
TweenHandle TweenVec4(World& w, std::function<glm::vec4()> g, std::function<void(const glm::vec4&)> s, glm::vec4 to,
                      float d, const Object* target) {
    return AddValue<glm::vec4>(w, std::move(g), std::move(s), to, d, target);
}

int KillTweens(Object& o, bool complete) { return o.world().tweens.KillTarget(o, complete); }

} // namespace eng
