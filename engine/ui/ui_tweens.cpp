/*
 * Each tween here pairs a getter and a setter for one widget property and passes them to Tie,
 * which guards both with a handle and starts the tween in the widget's own world. The type of the
 * end value picks the kind of tween: float, vec2 or vec4. End values are absolute, not offsets
 * from the present one.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// Getters and setters hold a handle: a component can go before its object's
// tweens are killed (at the end of the frame), and then they must not touch it.
template <class C, class V, class Get, class Set>
TweenHandle Tie(C& c, float duration, V to, Get get, Set set) {
    Handle<C> h(&c);
    std::function<V()> g = [h, get]() -> V {
        C* p = h.Get();
        // Once the component is gone the getter answers a zero value, and the setter below drops
        // whatever is worked out from it.
        return p ? get(*p) : V{};
    };
    std::function<void(const V&)> s = [h, set](const V& v) {
        if (C* p = h.Get()) set(*p, v);
    };
    World& w = c.world();
    // Any type other than float and vec2 falls through to TweenVec4, so a new value type needs a
    // branch of its own.
    if constexpr (std::is_same_v<V, float>) return TweenFloat(w, std::move(g), std::move(s), to, duration, &c.object());
    else if constexpr (std::is_same_v<V, glm::vec2>) return TweenVec2(w, std::move(g), std::move(s), to, duration, &c.object());
    else return TweenVec4(w, std::move(g), std::move(s), to, duration, &c.object());
}

} // namespace

TweenHandle TweenFade(Graphic& g, float alpha, float duration) {
    return Tie(g, duration, alpha, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float v) { x.color.a = v; });
}

TweenHandle TweenFade(CanvasGroup& g, float alpha, float duration) {
    return Tie(g, duration, alpha, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float v) { x.alpha = v; });
}

// Writes all four channels, alpha included, so a TweenFade running on the same graphic competes
// with it for the alpha.
TweenHandle TweenColor(Graphic& g, const Color& to, float duration) {
    return Tie(g, duration, to.ToVec4(), [](Graphic& x) { return x.color.ToVec4(); },
               [](Graphic& x, const glm::vec4& v) { x.color = {v.r, v.g, v.b, v.a}; });
}

TweenHandle TweenFillAmount(Image& image, float to, float duration) {
    return Tie(image, duration, to, [](Image& x) { return x.fillAmount(); },
               [](Image& x, float v) { x.SetFillAmount(v); });
}

TweenHandle TweenAnchorPos(RectTransform& rt, glm::vec2 to, float duration) {
    return Tie(rt, duration, to, [](RectTransform& x) { return x.anchoredPosition; },
               [](RectTransform& x, const glm::vec2& v) { x.anchoredPosition = v; });
}

// Touches x alone, so it can run beside TweenAnchorPosY on one rect; TweenAnchorPos writes both
// axes and would overwrite either.
TweenHandle TweenAnchorPosX(RectTransform& rt, float to, float duration) {
    return Tie(rt, duration, to, [](RectTransform& x) { return x.anchoredPosition.x; },
               [](RectTransform& x, float v) { x.anchoredPosition.x = v; });
}

TweenHandle TweenAnchorPosY(RectTransform& rt, float to, float duration) {
    return Tie(rt, duration, to, [](RectTransform& x) { return x.anchoredPosition.y; },
               [](RectTransform& x, float v) { x.anchoredPosition.y = v; });
}

TweenHandle TweenSizeDelta(RectTransform& rt, glm::vec2 to, float duration) {
    return Tie(rt, duration, to, [](RectTransform& x) { return x.sizeDelta; },
               [](RectTransform& x, const glm::vec2& v) { x.sizeDelta = v; });
}

} // namespace eng
