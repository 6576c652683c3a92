#pragma once
// Owns the Bezier path a scene object carries and the vertex path sampled
// from it, and tells subscribers when it changes. Every edit re-samples before
// any subscriber runs, so a handler that asks the path questions (a follower
// re-finding its place) already sees the new shape.
//
// Handlers run in subscription order on a copy of the list: a handler may
// subscribe or unsubscribe others; those changes take effect from the next
// notification.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/path/bezier_path.h"
#include "engine/path/vertex_path.h"

namespace eng {

class PathHolder {
public:
    using ChangedHandler = std::function<void()>;
    using SubscriptionId = std::uint32_t;

    explicit PathHolder(const VertexPathSettings& settings = {}) : settings_(settings) {}

    bool hasPath() const { return vertexPath_.has_value(); }
    // Both require hasPath().
    const BezierPath& bezierPath() const { return *bezierPath_; }
    const VertexPath& path() const { return *vertexPath_; }

    // Replaces the path (or sets the first one), re-samples, notifies.
    void SetBezierPath(BezierPath path);
    // Applies an edit to the held path, re-samples, notifies. Ignored without a path.
    void EditBezierPath(const std::function<void(BezierPath&)>& edit);
    void SetGlobalNormalsAngle(float degrees);

    SubscriptionId SubscribeChanged(ChangedHandler handler);
    void UnsubscribeChanged(SubscriptionId id);

private:
    void Rebuild();
    void Notify();

    struct Subscriber {
        SubscriptionId id;
        ChangedHandler handler;
    };

    VertexPathSettings settings_;
    std::optional<BezierPath> bezierPath_;
    std::optional<VertexPath> vertexPath_;
    std::vector<Subscriber> subscribers_;
    SubscriptionId nextId_ = 1;
};

} // namespace eng
