#pragma once
// The bookkeeping of a scene component that the render system reads from its
// world's lists in enabling order (environments, volumes, world texts).
#include "engine/core/component.h"
#include "engine/render/render_lists.h"

namespace eng {

// Joins when enabled on an active object, leaves when disabled or destroyed.
template <class T>
class ListedComponent : public Component {
public:
    void OnEnable() override {
        if (listed_) return;
        RenderLists::Of(world()).template For<T>().Add(static_cast<T*>(this));
        listed_ = true;
    }
    void OnDisable() override {
        if (!listed_) return;
        if (RenderLists* lists = RenderLists::Find(world())) lists->template For<T>().Remove(static_cast<T*>(this));
        listed_ = false;
    }
    void OnDestroy() override { OnDisable(); }

private:
    bool listed_ = false;
};

} // namespace eng
