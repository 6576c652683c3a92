#pragma once
// What every panel of the interface stands on: the behaviour it is part of
// (the interface controller, or a test's stand-in). The panel acts in that
// behaviour's world, runs its waits as that behaviour's timed sequences (so
// they end with its object, as they always did) and hears the game's events
// only while that behaviour is enabled.
//
// A panel is a member of its host, never a separate object: while the host's
// handle resolves the panel is there too, which is what makes a subscription
// that reaches the panel through the host's handle safe after the host went.
#include <functional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace pip {

class InterfacePanel {
public:
    // Runs before each piece of news reaches the panel: the interface
    // controller hands over the scene's references there until its first
    // frame. Unset for a host that hands them over once.
    void BeforeEachNews(std::function<void()> refresh) { beforeNews_ = std::move(refresh); }

protected:
    // Once, when the host awakes, before any first frame.
    void AttachTo(eng::Behaviour& host) { host_ = &host; }

    // The host, or null when it is gone (or the panel was never attached).
    eng::Behaviour* host() const { return host_.Get(); }
    eng::World* world() const {
        eng::Behaviour* h = host();
        return h ? &h->world() : nullptr;
    }

    // `op` runs on each raise while the host is there and enabled; a raise
    // after it went (the hub outlives it only in tests) does nothing.
    template <class... Args, class Op>
    void Listen(eng::EventOf<Args...>& event, Op op) {
        event.Subscribe([host = host_, this, op](Args... args) {
            eng::Behaviour* h = host.Get();
            if (!h || !h->enabled()) return;
            if (beforeNews_) beforeNews_();
            op(args...);
        });
    }

    // `op` for a callback that may come after the host went (a tween's end on
    // another object): it runs only while the host, and so this panel, is there.
    template <class Op>
    auto WhileHosted(Op op) const {
        return [host = host_, op]() {
            if (host.Get()) op();
        };
    }

    // On the host, so the sequence ends when the host's object goes; an empty
    // handle without a host.
    eng::RoutineHandle StartRoutine(eng::Routine routine) {
        eng::Behaviour* h = host();
        return h ? h->StartRoutine(std::move(routine)) : eng::RoutineHandle{};
    }
    void StopRoutine(eng::RoutineHandle routine) {
        if (eng::Behaviour* h = host()) h->StopRoutine(routine);
    }

private:
    eng::Handle<eng::Behaviour> host_;
    std::function<void()> beforeNews_;
};

} // namespace pip
