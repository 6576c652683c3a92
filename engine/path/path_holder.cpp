/*
 * Keeps a curve and its samples in step: path edits go through Rebuild, which resamples before
 * notifying, while a new normals angle is set on both without resampling.
 */
#include "engine/path/path_holder.h"

#include <algorithm>
#include <utility>

namespace eng {

void PathHolder::SetBezierPath(BezierPath path) {
    bezierPath_ = std::move(path);
    Rebuild();
}

void PathHolder::EditBezierPath(const std::function<void(BezierPath&)>& edit) {
    if (!bezierPath_) return;
    edit(*bezierPath_);
    Rebuild();
}

void PathHolder::SetGlobalNormalsAngle(float degrees) {
    if (!bezierPath_) return;
    // The frames already stand at this angle when the path was built with it.
    if (degrees != bezierPath_->globalNormalsAngle()) {
        bezierPath_->SetGlobalNormalsAngle(degrees);
        vertexPath_->SetGlobalNormalsAngle(degrees);
    }
    // Runs even for an unchanged angle, so subscribers still hear the call.
    Notify();
}

PathHolder::SubscriptionId PathHolder::SubscribeChanged(ChangedHandler handler) {
    const SubscriptionId id = nextId_++;
    subscribers_.push_back({id, std::move(handler)});
    return id;
}

void PathHolder::UnsubscribeChanged(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void PathHolder::Rebuild() {
    // Destroys the old samples, so references into them do not survive an edit.
    vertexPath_.emplace(*bezierPath_, settings_);
    Notify();
}

void PathHolder::Notify() {
    if (subscribers_.empty()) return;
    // A handler removed during this round still runs once, so its captures must outlive the round.
    const auto copy = subscribers_;
    for (const Subscriber& s : copy) s.handler();
}

} // namespace eng
