#pragma once
// Timed sequences as C++20 coroutines.
//
//   eng::Routine Door::Open() {
//       co_await eng::WaitSeconds{0.5f};          // scaled game time
//       auto sub = Slide();                        // a sub-sequence: bind it to a
//       co_await sub;                              // named local first (see below)
//       auto ready = eng::WaitUntil{[this] { return ready_; }};
//       co_await ready;
//   }
//   StartRoutine(Open());
//
// g++ 12 destroys twice any temporary created inside a co_await expression.
// Waits holding only trivially destructible state are safe as temporaries
// (WaitSeconds{..}, NextFrame{}); anything else (a Routine, a WaitUntil) must be
// a named local. WaitUntil enforces a trivially destructible predicate, and a
// Routine gives up its frame when awaited, so a stray temporary stays harmless.
// Make sequences member functions with parameters, not capturing lambdas: a
// lambda coroutine keeps its captures in the lambda object, which dies first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Behaviour;
class RoutineScheduler;
struct RoutineContext;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct [[nodiscard]] Routine {
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineContext* ctx = nullptr;
        Handle parent{};
        Handle child{}; // owned: destroyed with this frame
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        uint64_t waitFrame = 0;
        bool (*pred)(void*) = nullptr;
        void* predState = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it as a sub-sequence of the awaiting one.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_{};
};

struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Wait `seconds` of scaled game time (0 resumes on the next frame).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait `seconds` of real (unscaled) time.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame where pred() is true (asked once per frame).
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitUntil's predicate must be trivially destructible (capture pointers/references only)");
    F pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.pred = [](void* s) { return static_cast<bool>((*static_cast<F*>(s))()); };
        p.predState = &pred;
        StampFrame(h);
    }
    void await_resume() const noexcept {}

private:
    static void StampFrame(Routine::Handle h) noexcept;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

struct RoutineContext {
    uint32_t id = 0;
    Handle<Behaviour> owner;
    bool stopped = false;
    Routine::Handle root{};
    Routine::Handle current{};
    RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty handle
    // when it finished without waiting.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopOwnedBy(const Behaviour* owner);
    bool IsRunning(RoutineHandle h) const;
    size_t Count() const;

    // Called once per frame by the loop, after the frames of behaviours.
    void Tick();
    void SetClock(double scaledTime, double realTime, uint64_t frame) {
        scaledTime_ = scaledTime;
        realTime_ = realTime;
        frame_ = frame;
    }
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    uint64_t frame() const { return frame_; }

private:
    void Run(RoutineContext& ctx);
    bool Ready(const Routine::promise_type& p) const;
    bool OwnerAlive(const RoutineContext& ctx) const;
    void DestroyContext(RoutineContext& ctx);

    std::vector<RoutineContext*> contexts_;
    uint32_t nextId_ = 1;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    uint64_t frame_ = 0;
    bool ticking_ = false;
};

template <class F>
void WaitUntil<F>::StampFrame(Routine::Handle h) noexcept {
    h.promise().waitFrame = h.promise().ctx->scheduler->frame();
}

} // namespace eng
