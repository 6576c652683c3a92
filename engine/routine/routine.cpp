#include "engine/routine/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence threw: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence threw an unknown exception");
    }
    // The sequence is over; the scheduler sees it done and drops it.
}

bool Routine::await_suspend(Handle parent) {
    // Take the child's frame into the parent's promise, so a temporary Routine
    // destroyed twice by the compiler bug has nothing left to destroy.
    Handle child = Release();
    auto& pp = parent.promise();
    if (pp.child) pp.child.destroy();
    pp.child = child;
    auto& cp = child.promise();
    cp.ctx = pp.ctx;
    cp.parent = parent;
    RoutineContext* ctx = pp.ctx;
    ctx->current = child;
    // Run the child now, on this stack; a child that finishes at once lets the
    // parent continue without suspending (no chain of nested resumes).
    child.resume();
    if (child.done()) {
        ctx->current = parent;
        pp.child = {};
        child.destroy();
        return false;
    }
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::ScaledSeconds;
    p.until = p.ctx->scheduler->scaledTime() + seconds;
    p.waitFrame = p.ctx->scheduler->frame();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.until = p.ctx->scheduler->realTime() + seconds;
    p.waitFrame = p.ctx->scheduler->frame();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.waitFrame = p.ctx->scheduler->frame();
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineContext* c : contexts_) {
        if (c->root) c->root.destroy();
        delete c;
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->object().activeInHierarchy()) {
        // Like common engines: a sequence cannot start on an inactive object.
        h.destroy();
        return {};
    }
    auto* ctx = new RoutineContext();
    ctx->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    ctx->owner = Handle<Behaviour>(owner);
    ctx->root = h;
    ctx->current = h;
    ctx->scheduler = this;
    h.promise().ctx = ctx;
    contexts_.push_back(ctx);
    Run(*ctx);
    if (ctx->root.done()) {
        // Finished without waiting; dropped on the next tick.
        ctx->stopped = true;
        return {};
    }
    return RoutineHandle{ctx->id};
}

void RoutineScheduler::Run(RoutineContext& ctx) {
    for (;;) {
        Routine::Handle cur = ctx.current;
        cur.promise().wait = WaitKind::None;
        cur.resume();
        if (ctx.current != cur) {
            // cur awaited a child that is now waiting; ctx.current is that child.
            return;
        }
        if (!cur.done()) return; // waiting
        Routine::Handle parent = cur.promise().parent;
        if (!parent) return; // the root is done
        ctx.current = parent;
        // The finished child is destroyed by the parent's promise (child slot).
        parent.promise().child = {};
        cur.destroy();
        if (ctx.stopped) return;
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    if (frame_ <= p.waitFrame) return false; // never resume in the frame that waited
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return scaledTime_ >= p.until;
    case WaitKind::RealSeconds: return realTime_ >= p.until;
    case WaitKind::Until: return p.pred(p.predState);
    }
    return true;
}

bool RoutineScheduler::OwnerAlive(const RoutineContext& ctx) const {
    Behaviour* b = ctx.owner.Get();
    return b && !b->object().pendingDestroy() && b->object().activeInHierarchy();
}

void RoutineScheduler::Tick() {
    // Routines started during this tick are appended and not resumed before the
    // next frame (their first wait is stamped with this frame).
    for (size_t i = 0; i < contexts_.size(); ++i) {
        RoutineContext& ctx = *contexts_[i];
        if (ctx.stopped || ctx.root.done()) continue;
        if (!OwnerAlive(ctx)) {
            ctx.stopped = true;
            continue;
        }
        if (Ready(ctx.current.promise())) Run(ctx);
    }
    // Drop finished and stopped sequences. None of them is executing now.
    size_t w = 0;
    for (size_t i = 0; i < contexts_.size(); ++i) {
        RoutineContext* ctx = contexts_[i];
        if (ctx->stopped || ctx->root.done()) {
            DestroyContext(*ctx);
            delete ctx;
        } else {
            contexts_[w++] = ctx;
        }
    }
    contexts_.resize(w);
}

void RoutineScheduler::DestroyContext(RoutineContext& ctx) {
    if (ctx.root) ctx.root.destroy(); // destroys nested child frames too
    ctx.root = {};
    ctx.current = {};
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h) return;
    for (RoutineContext* c : contexts_)
        if (c->id == h.id) c->stopped = true;
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    const SlotRef ref = owner->Slot();
    for (RoutineContext* c : contexts_)
        if (c->owner.Ref() == ref) c->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    for (RoutineContext* c : contexts_)
        if (c->id == h.id) return !c->stopped && !c->root.done();
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (RoutineContext* c : contexts_)
        if (!c->stopped && !c->root.done()) ++n;
    return n;
}

} // namespace eng
