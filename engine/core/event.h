#pragma once
// Multicast events: Event carries nothing, EventOf<Args...> hands its
// arguments to every subscriber. Raise() calls the subscribers at once, in the
// order they subscribed, and does nothing without subscribers.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class EventOf {
public:
    using Callback = std::function<void(Args...)>;
    void Subscribe(Callback cb) { subscribers_.push_back(std::move(cb)); }
    EventOf& operator+=(Callback cb) { Subscribe(std::move(cb)); return *this; }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    size_t SubscriberCount() const { return subscribers_.size(); }
    void Clear() { subscribers_.clear(); }
    void Raise(Args... args) const {
        if (subscribers_.empty()) return;
        // A subscriber may subscribe others while we iterate: work on a copy.
        auto copy = subscribers_;
        for (auto& cb : copy) cb(args...);
    }

private:
    std::vector<Callback> subscribers_;
};

class Event : public EventOf<> {};

} // namespace eng
