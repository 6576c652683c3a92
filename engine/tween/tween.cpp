#include "engine/tween/tween.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

Tween* TweenHandle::Get() const { return manager_ ? manager_->Find(id_) : nullptr; }

TweenHandle& TweenHandle::SetEase(Ease e) { if (auto* t = Get()) t->ease = e; return *this; }
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = Get()) { t->loops = loops == 0 ? 1 : loops; t->loopType = type; }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto* t = Get()) { t->delay = s; t->delayLeft_ = s; }
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool u) { if (auto* t = Get()) t->unscaled = u; return *this; }
TweenHandle& TweenHandle::SetRelative(bool r) { if (auto* t = Get()) t->relative = r; return *this; }
TweenHandle& TweenHandle::SetTarget(const Object& o) {
    if (auto* t = Get()) { t->target = Handle<Object>(&o); t->hasTarget = true; }
    return *this;
}
TweenHandle& TweenHandle::SetCosmetic(bool c) { if (auto* t = Get()) t->cosmetic = c; return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { if (auto* t = Get()) t->onComplete = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { if (auto* t = Get()) t->onUpdate = std::move(fn); return *this; }
void TweenHandle::Kill(bool complete) { if (manager_) manager_->Kill(id_, complete); }
void TweenHandle::Pause() { if (auto* t = Get()) t->paused_ = true; }
void TweenHandle::Play() { if (auto* t = Get()) t->paused_ = false; }
bool TweenHandle::IsActive() const { return Get() != nullptr; }
bool TweenHandle::IsPlaying() const { auto* t = Get(); return t && !t->paused_; }

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    tween->id_ = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    tween->delayLeft_ = tween->delay;
    const uint32_t id = tween->id_;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

Tween* TweenManager::Find(uint32_t id) const {
    if (id == 0) return nullptr;
    // Tweens are kept in id order: binary search.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<Tween>& t, uint32_t v) { return t->id_ < v; });
    if (it == tweens_.end() || (*it)->id_ != id || (*it)->finished_) return nullptr;
    return it->get();
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->finished_; }));
}

void TweenManager::Clear() { tweens_.clear(); }

void TweenManager::SetCosmeticReach(const glm::vec3& point, const glm::vec3& forward, float radius, float behind) {
    hasReach_ = true;
    unseen_ = false;
    reachPoint_ = point;
    reachForward_ = forward;
    reachRadiusSquared_ = radius * radius;
    reachBehind_ = behind;
    for (auto& t : tweens_) {
        if (!t->resting_ || t->finished_ || !t->target.Get() || OutOfReach(*t)) continue;
        t->resting_ = false;
        t->Apply(Evaluate(t->ease, LoopProgress(*t)));
    }
}

void TweenManager::SetCosmeticUnseen() {
    hasReach_ = true;
    unseen_ = true;
}

void TweenManager::ClearCosmeticReach() {
    hasReach_ = false;
    unseen_ = false;
    for (auto& t : tweens_) {
        if (!t->resting_ || t->finished_ || !t->target.Get()) continue;
        t->resting_ = false;
        t->Apply(Evaluate(t->ease, LoopProgress(*t)));
    }
}

bool TweenManager::OutOfReach(const Tween& t) const {
    if (!t.cosmetic || !hasReach_ || !t.hasTarget) return false;
    const Object* o = t.target.Get();
    if (!o) return false;
    if (unseen_) return true;
    // Where the target stands, from its parent's placement: the target's own
    // is remade after every turn the tween gives it, its parent's is not.
    const Transform& tr = o->transform();
    const glm::vec3 at = tr.parent() ? glm::vec3(tr.parent()->localToWorld() * glm::vec4(tr.localPosition(), 1.0f))
                                     : tr.localPosition();
    const glm::vec3 d = at - reachPoint_;
    return glm::dot(d, d) > reachRadiusSquared_ || glm::dot(d, reachForward_) < -reachBehind_;
}

float TweenManager::LoopProgress(const Tween& t) {
    const float p = t.elapsed_ / t.duration;
    return t.loopType == LoopType::Yoyo && (t.completedLoops_ % 2 == 1) ? 1.0f - p : p;
}

void TweenManager::Finish(Tween& t, bool runCallback) {
    t.finished_ = true;
    if (runCallback && t.onComplete) {
        // Move the callback out: it may add tweens (reallocating the list).
        auto cb = std::move(t.onComplete);
        cb();
    }
}

void TweenManager::FinishAtEnd(Tween& t) {
    if (!t.started_) {
        t.Begin();
        t.started_ = true;
    }
    const int total = t.loops < 0 ? 1 : t.loops;
    const bool reversed = t.loopType == LoopType::Yoyo && (total % 2 == 0);
    t.Apply(reversed ? 0.0f : 1.0f);
    if (t.onUpdate) t.onUpdate();
}

bool TweenManager::StepOne(Tween& t, float dt) {
    if (t.hasTarget && !t.target.Get()) {
        Finish(t, false);
        return true;
    }
    if (t.paused_) return false;
    if (!t.started_) {
        if (t.delayLeft_ > 0.0f) {
            t.delayLeft_ -= dt;
            if (t.delayLeft_ > 0.0f) return false;
            dt = -t.delayLeft_;
        }
        t.Begin();
        t.started_ = true;
    }
    if (t.duration <= 0.0f) {
        // A zero or negative duration completes at once.
        FinishAtEnd(t);
        Finish(t, true);
        return true;
    }
    t.elapsed_ += dt;
    while (t.elapsed_ >= t.duration) {
        ++t.completedLoops_;
        if (t.loops >= 0 && t.completedLoops_ >= t.loops) {
            FinishAtEnd(t);
            Finish(t, true);
            return true;
        }
        t.elapsed_ -= t.duration;
        if (t.loopType == LoopType::Incremental) t.Increment();
    }
    t.resting_ = OutOfReach(t);
    if (!t.resting_) t.Apply(Evaluate(t.ease, LoopProgress(t)));
    if (t.onUpdate) t.onUpdate();
    return false;
}

void TweenManager::Tick(float scaledDt, float unscaledDt) {
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->finished_) continue;
        StepOne(*t, t->unscaled ? unscaledDt : scaledDt);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished_; });
}

void TweenManager::Kill(uint32_t id, bool complete) {
    Tween* t = Find(id);
    if (!t) return;
    if (complete) {
        FinishAtEnd(*t);
        Finish(*t, true);
    } else {
        Finish(*t, false);
    }
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    const SlotRef ref = target.Slot();
    std::vector<uint32_t> ids;
    for (auto& t : tweens_)
        if (!t->finished_ && t->hasTarget && t->target.Ref() == ref) ids.push_back(t->id_);
    for (uint32_t id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

bool TweenManager::HasTweens(const Object& target) const {
    const SlotRef ref = target.Slot();
    for (auto& t : tweens_)
        if (!t->finished_ && t->hasTarget && t->target.Ref() == ref) return true;
    return false;
}

} // namespace eng
