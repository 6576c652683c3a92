#pragma once
// Argument-less multicast event. Raise() does nothing without subscribers.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Event {
public:
    using Callback = std::function<void()>;
    void Subscribe(Callback cb) { subscribers_.push_back(std::move(cb)); }
    Event& operator+=(Callback cb) { Subscribe(std::move(cb)); return *this; }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    size_t SubscriberCount() const { return subscribers_.size(); }
    void Clear() { subscribers_.clear(); }
    void Raise() const {
        if (subscribers_.empty()) return;
        // A subscriber may subscribe others while we iterate: work on a copy.
        auto copy = subscribers_;
        for (auto& cb : copy) cb();
    }

private:
    std::vector<Callback> subscribers_;
};

} // namespace eng
