/*
 * Owns the running tweens and moves each one's clock on once per tick, applying the eased value to
 * whatever the tween drives. Callers hold handles with an id, looked up again at each use, so a
 * handle to an ended tween does nothing. Tweens live in two lists sorted by id: those stepped each
 * tick, and parked ones whose missed frame times are logged and replayed when someone needs them.
 * Ending a tween only marks it finished; a later sweep in Tick removes it, which lets callbacks
 * add or kill tweens while the list is being walked.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

// Looking a tween up for a change has a side effect: a parked one is caught up and put back on the
// walk. Queries go through Peek instead, which leaves it parked.
Tween* TweenHandle::Get() const { return manager_ ? manager_->Find(id_) : nullptr; }
const Tween* TweenHandle::Peek() const { return manager_ ? manager_->Peek(id_) : nullptr; }

TweenHandle& TweenHandle::SetEase(Ease e) { if (auto* t = Get()) t->ease = e; return *this; }
// A count of 0 is taken as 1; a negative count repeats forever.
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = Get()) { t->loops = loops == 0 ? 1 : loops; t->loopType = type; }
    return *this;
}
// Restarts the wait in full. Once the tween has started, delayLeft_ is no longer read and this
// changes nothing.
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
TweenHandle& TweenHandle::SetCue(bool c) { if (auto* t = Get()) t->cue = c; return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { if (auto* t = Get()) t->onComplete = std::move(fn); return *this; }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { if (auto* t = Get()) t->onUpdate = std::move(fn); return *this; }
// Passes the id on instead of calling Get, so a quiet kill does not first replay a parked tween's
// clock.
void TweenHandle::Kill(bool complete) { if (manager_) manager_->Kill(id_, complete); }
void TweenHandle::Pause() { if (auto* t = Get()) t->paused_ = true; }
void TweenHandle::Play() { if (auto* t = Get()) t->paused_ = false; }
bool TweenHandle::IsActive() const { return Peek() != nullptr; }
bool TweenHandle::IsPlaying() const { auto* t = Peek(); return t && !t->paused_; }

// FindIn's binary search relies on the appended id being the largest in the list. Id 0 is skipped
// because lookups treat it as no tween. The delay is copied here, so one set on the tween before
// adding it counts.
TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    tween->id_ = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    tween->delayLeft_ = tween->delay;
    const uint32_t id = tween->id_;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

namespace {

// Tweens are kept in id order: binary search.
Tween* FindIn(const std::vector<std::unique_ptr<Tween>>& list, uint32_t id, uint32_t (*idOf)(const Tween&)) {
    // lower_bound gives the first id not below the wanted one, so equality is still to be checked:
    // among 3, 7 and 9, a search for 5 lands on 7 and returns null. The id comes through idOf
    // because id_ is private and this free function is no friend of Tween.
    auto it = std::lower_bound(list.begin(), list.end(), id,
                               [&](const std::unique_ptr<Tween>& t, uint32_t v) { return idOf(*t) < v; });
    return (it == list.end() || idOf(**it) != id) ? nullptr : it->get();
}

} // namespace

Tween* TweenManager::Find(uint32_t id) const {
    if (id == 0) return nullptr;
    auto idOf = [](const Tween& t) { return t.id_; };
    if (Tween* t = FindIn(tweens_, id, idOf)) return t->finished_ ? nullptr : t;
    Tween* t = FindIn(parked_, id, idOf);
    if (!t || t->finished_) return nullptr;
    // The flag stops a second lookup before the next tick from catching up again. The tween stays
    // in parked_ until UnparkPending moves it.
    if (!t->unparkPending_) {
        CatchUp(*t);
        t->unparkPending_ = true;
        anyUnparkPending_ = true;
    }
    return t;
}

Tween* TweenManager::FindParked(uint32_t id) const {
    if (id == 0) return nullptr;
    return FindIn(parked_, id, [](const Tween& t) { return t.id_; });
}

const Tween* TweenManager::Peek(uint32_t id) const {
    if (id == 0) return nullptr;
    auto idOf = [](const Tween& t) { return t.id_; };
    if (const Tween* t = FindIn(tweens_, id, idOf)) return t->finished_ ? nullptr : t;
    const Tween* t = FindIn(parked_, id, idOf);
    // One whose target went would have ended at the tick after.
    if (!t || t->finished_ || (t->hasTarget && !t->target.Get())) return nullptr;
    return t;
}

size_t TweenManager::Count() const {
    // A parked tween whose target is gone may wait several ticks for SweepParked, so it is left
    // out of the count already.
    auto live = [](auto& t) { return !t->finished_ && !(t->parked_ && t->hasTarget && !t->target.Get()); };
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                               std::count_if(parked_.begin(), parked_.end(), live));
}

// Drops everything without callbacks. nextId_ is not reset, so an old handle does not pick up a
// tween added afterwards.
void TweenManager::Clear() {
    tweens_.clear();
    parked_.clear();
    missed_.clear();
    logBase_ = ticks_;
    anyUnparkPending_ = false;
}

// ---- parked tweens ----------------------------------------------------------

bool TweenManager::Parks(const Tween& t) const {
    // CatchUp replays nothing but the clock, so whatever needs more than that stays on the walk: a
    // tween that can complete, has an update callback, is paused or is still in its delay.
    return unseen_ && t.resting_ && t.cosmetic && t.hasTarget && t.loops < 0 && !t.onUpdate && !t.paused_ &&
           t.started_ && t.duration > 0.0f;
}

// Each run covers the ticks from tick up to, not including, end. With logBase_ 10, runs of 3 and 4
// ticks and parkedAt_ 12, the first run gives tick 12 and the second 13 to 16, five steps in all.
// This needs logBase_ plus the logged counts to equal ticks_.
void TweenManager::CatchUp(Tween& t) const {
    uint64_t tick = logBase_;
    for (const TickRun& run : missed_) {
        const uint64_t end = tick + run.count;
        if (end > t.parkedAt_) {
            const float dt = t.unscaled ? run.unscaled : run.scaled;
            for (uint64_t i = std::max(tick, t.parkedAt_); i < end; ++i) {
                // StepOne's clock for an endless tween, without the Apply.
                t.elapsed_ += dt;
                while (t.elapsed_ >= t.duration) {
                    // The loop count must be kept up too, as its parity sets the direction of a
                    // Yoyo tween.
                    ++t.completedLoops_;
                    t.elapsed_ -= t.duration;
                    if (t.loopType == LoopType::Incremental) t.Increment();
                }
            }
        }
        tick = end;
    }
    t.parkedAt_ = ticks_;
}

// Once the parked clocks stand at ticks_, the log holds nothing they still need and can start
// afresh.
void TweenManager::CatchUpAllParked() {
    for (auto& t : parked_)
        if (!t->unparkPending_) CatchUp(*t);
    missed_.clear();
    logBase_ = ticks_;
}

namespace {

// Both lists must already be in id order, and the result is too. Only the owning pointers move, so
// a Tween* held elsewhere stays valid. from is cleared because its moved-out entries are null.
void MergeById(std::vector<std::unique_ptr<Tween>>& into, std::vector<std::unique_ptr<Tween>>& from,
               uint32_t (*idOf)(const Tween&)) {
    if (from.empty()) return;
    std::vector<std::unique_ptr<Tween>> merged;
    merged.reserve(into.size() + from.size());
    std::merge(std::make_move_iterator(into.begin()), std::make_move_iterator(into.end()),
               std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()), std::back_inserter(merged),
               [&](const std::unique_ptr<Tween>& a, const std::unique_ptr<Tween>& b) { return idOf(*a) < idOf(*b); });
    into.swap(merged);
    from.clear();
}

} // namespace

// Runs at the head of Tick, before that tick is logged, so a returning tween is stepped by it and
// neither misses nor repeats a frame. Quietly killed ones come back as well, marked finished, and
// are erased at the end of the same tick.
void TweenManager::UnparkPending() {
    anyUnparkPending_ = false;
    std::vector<std::unique_ptr<Tween>> back;
    std::erase_if(parked_, [&](std::unique_ptr<Tween>& t) {
        if (!t->unparkPending_) return false;
        t->parked_ = t->unparkPending_ = false;
        back.push_back(std::move(t));
        return true;
    });
    MergeById(tweens_, back, [](const Tween& t) { return t.id_; });
}

void TweenManager::UnparkAll() {
    for (auto& t : parked_) {
        if (!t->unparkPending_) CatchUp(*t);
        t->parked_ = t->unparkPending_ = false;
    }
    anyUnparkPending_ = false;
    missed_.clear();
    logBase_ = ticks_;
    MergeById(tweens_, parked_, [](const Tween& t) { return t.id_; });
}

void TweenManager::SweepParked() {
    // A few a tick: a tween whose target went ends quietly, as StepOne would
    // end it, a little later, so a level's worth of them is gone within a second.
    for (int n = 0; n < 8 && !parked_.empty(); ++n) {
        // The cursor wraps to the front. After an erase it stays put, since the next tween has
        // slid into that place; otherwise it moves on.
        if (sweepAt_ >= parked_.size()) sweepAt_ = 0;
        Tween& t = *parked_[sweepAt_];
        if (!t.unparkPending_ && t.hasTarget && !t.target.Get()) {
            Finish(t, false);
            parked_.erase(parked_.begin() + static_cast<std::ptrdiff_t>(sweepAt_));
        } else {
            ++sweepAt_;
        }
    }
}

void TweenManager::SetCosmeticReach(const glm::vec3& point, const glm::vec3& forward, float radius, float behind) {
    hasReach_ = true;
    unseen_ = false;
    reachPoint_ = point;
    reachForward_ = forward;
    reachRadius_ = radius;
    reachRadiusSquared_ = radius * radius;
    reachBehind_ = behind;
    // The new reach is stored and the parked tweens are back in tweens_ before the loop, so it
    // tests all resting tweens against the new values.
    UnparkAll();
    for (auto& t : tweens_) {
        if (!t->resting_ || t->finished_ || !t->target.Get() || OutOfReach(*t)) continue;
        t->resting_ = false;
        t->Apply(Evaluate(t->ease, LoopProgress(*t)));
    }
}

// OutOfReach looks at the reach only when hasReach_ is set, and unseen_ then answers before the
// stored point is used. Tweens rest, and may park, at their next step, not here.
void TweenManager::SetCosmeticUnseen() {
    hasReach_ = true;
    unseen_ = true;
}

void TweenManager::ClearCosmeticReach() {
    hasReach_ = false;
    unseen_ = false;
    UnparkAll();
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
    const Spot spot = SpotOf(t, *o);
    const glm::vec3 d = spot.at - reachPoint_;
    if (spot.spread <= 0.0f)
        return glm::dot(d, d) > reachRadiusSquared_ || glm::dot(d, reachForward_) < -reachBehind_;
    // Out of reach only where every place it can be put is.
    const float far = reachRadius_ + spot.spread;
    // With reachBehind_ 5, a point 7 behind is out of reach, but a sphere of spread 3 centred
    // there is not, since its limit is 8.
    return glm::dot(d, d) > far * far || glm::dot(d, reachForward_) < -(reachBehind_ + spot.spread);
}

// Sweep may depend on the start value, so it is asked only after Begin. If it declines, anything
// it wrote to spot is thrown away.
TweenManager::Spot TweenManager::SpotOf(const Tween& t, const Object& target) {
    Spot spot;
    if (t.started_ && t.Sweep(target, spot.at, spot.spread)) return spot;
    return {StandsAt(t, target), 0.0f};
}

glm::vec3 TweenManager::StandsAt(const Tween& t, const Object& target) {
    // The target's own placement is remade after every turn the tween gives
    // it, its parent's is not: most targets stand still under a parent that
    // does, and their place is worked out once.
    const Transform& tr = target.transform();
    const Transform* parent = tr.parent();
    // Without a parent the local position is already the world position.
    if (!parent) return tr.localPosition();
    // A parent link changed anywhere: the parent in hand may be a new one in a freed one's place.
    const uint64_t links = Object::HierarchyStamp();
    // A change in any of the four inputs makes the cached place stale. standsParent_ starts null,
    // so the first call always works it out.
    if (t.standsParent_ != parent || t.standsLinks_ != links || t.standsStamp_ != parent->changeStamp() ||
        t.standsLocal_ != tr.localPosition()) {
        t.standsParent_ = parent;
        t.standsLinks_ = links;
        t.standsStamp_ = parent->changeStamp();
        t.standsLocal_ = tr.localPosition();
        t.standsAt_ = glm::vec3(parent->localToWorld() * glm::vec4(tr.localPosition(), 1.0f));
    }
    return t.standsAt_;
}

void TweenManager::ShowCuesInSight(const std::array<glm::vec4, 6>& planes, float margin, const glm::vec3& eye,
                                   float reach) {
    if (!unseen_) return;
    const float reachSquared = reach * reach;
    auto show = [&](Tween& t) {
        if (!t.cue || !t.resting_ || t.finished_ || !t.started_) return;
        const Object* o = t.target.Get();
        if (!o) return;
        // A cue that travels is judged by everywhere it can be, so one whose
        // last shown place is out of sight but whose way runs into it is shown.
        const Spot spot = SpotOf(t, *o);
        const glm::vec3 d = spot.at - eye;
        if (spot.spread <= 0.0f) {
            if (glm::dot(d, d) > reachSquared) return;
        } else if (const float far = reach + spot.spread; glm::dot(d, d) > far * far) {
            return;
        }
        // With unit normals the sum is the signed distance to the plane. For margin 1 and spread
        // 2, a centre 2.5 outside still counts as in sight and one 3.5 outside does not.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), spot.at) + p.w < -(margin + spot.spread)) return;
        // One a handle asked for was caught up then, and misses no tick before it is back on the walk.
        if (t.parked_ && !t.unparkPending_) CatchUp(t);
        // resting_ stays set, so the cue goes back to rest after this one update.
        t.Apply(Evaluate(t.ease, LoopProgress(t)));
    };
    for (auto& t : parked_) show(*t);
    for (auto& t : tweens_) show(*t);
}

// Gives progress before easing. At 0.5 s of a 2 s loop this is 0.25; on the odd loops of a Yoyo it
// is 0.75, so the way back retraces the same eased curve.
float TweenManager::LoopProgress(const Tween& t) {
    const float p = t.elapsed_ / t.duration;
    return t.loopType == LoopType::Yoyo && (t.completedLoops_ % 2 == 1) ? 1.0f - p : p;
}

void TweenManager::Finish(Tween& t, bool runCallback) {
    // Marked before the callback runs, so a handle to this tween is already empty inside it and
    // cannot end it twice.
    t.finished_ = true;
    if (runCallback && t.onComplete) {
        // Move the callback out: it may add tweens (reallocating the list).
        auto cb = std::move(t.onComplete);
        cb();
    }
}

void TweenManager::FinishAtEnd(Tween& t) {
    // A tween completed during its delay has not read its start value yet, and Apply needs it.
    if (!t.started_) {
        t.Begin();
        t.started_ = true;
    }
    // An endless tween counts as one loop and lands on its end value. A Yoyo with 2 loops goes out
    // and back, so it finishes at progress 0.
    const int total = t.loops < 0 ? 1 : t.loops;
    const bool reversed = t.loopType == LoopType::Yoyo && (total % 2 == 0);
    t.Apply(reversed ? 0.0f : 1.0f);
    if (t.onUpdate) t.onUpdate();
}

bool TweenManager::StepOne(Tween& t, float dt) {
    // Checked ahead of the pause, so a paused tween also ends once its target is gone.
    if (t.hasTarget && !t.target.Get()) {
        Finish(t, false);
        return true;
    }
    if (t.paused_) return false;
    if (!t.started_) {
        if (t.delayLeft_ > 0.0f) {
            t.delayLeft_ -= dt;
            if (t.delayLeft_ > 0.0f) return false;
            // Time beyond the delay goes to the motion: with 0.010 s left and a 0.016 s step, the
            // tween starts 0.006 s in.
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
    // A long step may cross several loops: 1.2 s on an endless 0.5 s tween completes two and
    // leaves 0.2 s.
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
    if (Parks(t)) {
        t.parked_ = true;
        // Tick has already raised ticks_, so the step just taken is not replayed later.
        t.parkedAt_ = ticks_;
        return false;
    }
    if (!t.resting_) t.Apply(Evaluate(t.ease, LoopProgress(t)));
    // A resting tween still reports its updates, even though its value was not applied.
    if (t.onUpdate) t.onUpdate();
    return false;
}

void TweenManager::Tick(float scaledDt, float unscaledDt) {
    if (anyUnparkPending_) UnparkPending();
    // This tick is missed by every tween parked now; a tween that parks
    // during it has had its share already.
    if (parked_.empty()) {
        missed_.clear();
        // ticks_ goes up just below, so the empty log starts at the tick after this one.
        logBase_ = ticks_ + 1;
    } else if (!missed_.empty() && missed_.back().scaled == scaledDt && missed_.back().unscaled == unscaledDt) {
        // Equal frame times share one entry: 600 ticks of the same length are a single run with
        // count 600.
        ++missed_.back().count;
    } else {
        missed_.push_back({scaledDt, unscaledDt, 1});
    }
    ++ticks_;
    // Slow motion changes the frame time every frame: the log stays short.
    if (missed_.size() > 256) CatchUpAllParked();
    SweepParked();

    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index on each pass because a callback may add tweens and reallocate the
        // vector; the Tween itself stays where it is.
        Tween* t = tweens_[i].get();
        if (t->finished_) continue;
        StepOne(*t, t->unscaled ? unscaledDt : scaledDt);
    }
    // Lists are changed only after the walk, since removing entries during it would shift the
    // indices. Merging keeps parked_ in id order, whatever order tweens park in.
    std::vector<std::unique_ptr<Tween>> parking;
    std::erase_if(tweens_, [&](std::unique_ptr<Tween>& t) {
        if (t->finished_) return true;
        if (!t->parked_) return false;
        parking.push_back(std::move(t));
        return true;
    });
    MergeById(parked_, parking, [](const Tween& t) { return t.id_; });
}

void TweenManager::Kill(uint32_t id, bool complete) {
    if (!complete) {
        // Ended quietly, a parked tween needs no clock: catching it up would
        // replay every tick it missed (a level's worth for each flower's sway
        // the level's end takes away) for nothing.
        if (Tween* t = FindParked(id); t && !t->finished_) {
            Finish(*t, false);
            t->unparkPending_ = true; // off the parked list at the next tick, and gone
            anyUnparkPending_ = true;
            return;
        }
    }
    // Completing a parked tween does need the catch-up: an Incremental one has moved its end value
    // with each loop it missed.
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
    // Ids are gathered first because a completion callback may change the lists. An id that such a
    // callback has already ended is then ignored by Kill, though it still counts in the result.
    std::vector<uint32_t> ids;
    for (auto* list : {&tweens_, &parked_})
        for (auto& t : *list)
            if (!t->finished_ && t->hasTarget && t->target.Ref() == ref) ids.push_back(t->id_);
    for (uint32_t id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

// Scans both lists directly, so asking does not bring a parked tween back.
bool TweenManager::HasTweens(const Object& target) const {
    const SlotRef ref = target.Slot();
    for (auto* list : {&tweens_, &parked_})
        for (auto& t : *list)
            if (!t->finished_ && t->hasTarget && t->target.Ref() == ref) return true;
    return false;
}

} // namespace eng
