/*
 * Walks the object tree below each outermost active canvas, works out where every interface object
 * lands in the window, and emits a flat list of graphics to draw. Run sorts the canvases and seeds
 * a Chain, which Visit copies per object and VisitRest passes to the children, so transforms,
 * alpha and blocking accumulate downward. Results and cached inputs live in each RectTransform, so
 * an unchanged object costs comparisons instead of matrix products. Parents come before their
 * children in the list, and canvases follow in ascending sortOrder.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// What an object inherits from its ancestors. Each object works on its own copy, so its changes
// reach its descendants but not its siblings.
struct UiLayout::Chain {
    glm::mat4 toScreen{1.0f}; // this object's units to window pixels
    UiRect rect;              // this object's rectangle, relative to its pivot
    float alpha = 1.0f;
    bool blocks = true;
    float scale = 1.0f;
};

namespace {

// Keeps the x and y columns and the translation and drops depth, so an object turned about its X
// or Y axis looks narrower but gets no perspective.
UiAffine Flatten(const glm::mat4& m) {
    UiAffine a;
    a.x = glm::vec2(m[0]);
    a.y = glm::vec2(m[1]);
    a.origin = glm::vec2(m[3]);
    return a;
}

// T must be plain data without padding, since stray padding bytes would make equal values differ.
// Unlike ==, this tells 0 from -0 and finds a NaN equal to itself, so a NaN input does not force a
// recompute each pass.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

glm::mat4 RotateScale(const Transform& t) {
    return glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
}

} // namespace

// Rebuilds the list of outermost canvases only when the canvas change count has moved. Enabled
// state and sortOrder are not captured here; Run reads them afresh on every pass.
void UiLayout::CollectCanvases(World& world) {
    if (seenChanges_ == Canvas::ChangeCount()) return;
    seenChanges_ = Canvas::ChangeCount();
    roots_.clear();
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        // A canvas below another is laid out as a plain rectangle of the outer one.
        Object* p = c->object().parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;
        roots_.push_back(Handle<Canvas>(c));
    }
}

void UiLayout::Run(World& world, glm::vec2 window, std::vector<UiDrawEntry>& out) {
    out.clear();
    CollectCanvases(world);
    sorted_.clear();
    // A handle may outlive its canvas, hence the null test before use.
    for (const Handle<Canvas>& h : roots_)
        if (Canvas* c = h.Get(); c && c->isActiveAndEnabled()) sorted_.push_back(c);
    // Stable: canvases of one sort order keep their creation order.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (Canvas* canvas : sorted_) {
        // The scale divides here and again in Store, so it must not be zero. A 1920 x 1080 window
        // at scale 1.5 gives a canvas of 1280 x 720 units.
        const float s = canvas->ScaleFor(window);
        const glm::vec2 size = window / s;
        Transform& t = canvas->transform();
        // The canvas transform maps canvas units to window pixels, so world
        // positions below it are window pixels and world-space tweens and
        // reparenting with the world placement kept work on interface objects.
        const glm::vec3 centre(window * 0.5f, 0.0f);
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
        if (t.localScale() != glm::vec3(s, s, 1.0f)) t.SetLocalScale(glm::vec3(s, s, 1.0f));

        Chain root;
        root.toScreen = glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
        // Centred on the pivot: in that example x runs from -640 to 640, and -640 * 1.5 + 960 puts
        // the left edge at window pixel 0.
        root.rect = {-size * 0.5f, size * 0.5f};
        root.scale = s;
        if (RectTransform* rt = canvas->object().GetComponent<RectTransform>()) {
            // Driven: the canvas's own rectangle is the window.
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
            rt->anchoredPosition = glm::vec2(0.0f);
            // Values set on the canvas's own rectangle are overwritten on every pass.
            rt->sizeDelta = size;
            Store(*rt, root.rect, Flatten(root.toScreen), s);
        }
        Object& o = canvas->object();
        // The canvas object's own graphics and groups, then its children.
        o.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (g.enabled()) {
                root.alpha *= g.alpha;
                root.blocks = root.blocks && g.blocksRaycasts;
            }
        });
        for (auto& c : o.components())
            if (auto* gr = ComponentCast<Graphic>(c.get(), c->concreteTypeId()); gr && gr->isActiveAndEnabled())
                out.push_back({gr, Handle<Graphic>(gr), Flatten(root.toScreen), root.rect, root.alpha, root.blocks, s,
                               o.GetComponent<Button>()});
        for (Transform* child : t.children()) Visit(child->object(), root, out);
    }
}

// Places one object, then leaves its groups, graphics and children to VisitRest. An inactive
// object ends the walk for its whole subtree, which keeps the results of its last layout.
void UiLayout::Visit(Object& o, const Chain& parent, std::vector<UiDrawEntry>& out) {
    if (!o.activeSelf()) return;
    Chain me = parent;
    Transform& t = o.transform();
    RectTransform* const rect = o.GetComponent<RectTransform>();
    if (RectTransform* rt = rect) {
        const glm::vec2 psize = parent.rect.size();
        const glm::vec2 aMin = parent.rect.min + psize * rt->anchorMin;
        const glm::vec2 aMax = parent.rect.min + psize * rt->anchorMax;
        // Example: a parent of 800 x 600 with a centred pivot starts at (-400, -300). Anchors
        // (0,0) and (1,1) span all of it, a pivot of 0.5 puts the reference at (0,0), and a
        // sizeDelta of (-20,-20) leaves 780 x 580. Negative sizes are held at zero.
        const glm::vec2 ref = glm::mix(aMin, aMax, rt->pivot);
        const glm::vec2 size = glm::max(aMax - aMin + rt->sizeDelta, glm::vec2(0.0f));

        // Keep anchoredPosition and the Transform's local position one value.
        const glm::vec3 lp = t.localPosition();
        const glm::vec2 lp2(lp);
        // With the reference at x = 100 and anchoredPosition 10, the Transform sits at 110; a
        // tween to 130 turns anchoredPosition into 30. On the first layout nothing is synced yet,
        // so anchoredPosition overrides the Transform. A parent's resize changes neither value, so
        // the object follows its new reference.
        if (rt->synced_ && rt->anchoredPosition == rt->syncedAnchored_ && lp2 != rt->syncedLocal_)
            rt->anchoredPosition = lp2 - ref; // the Transform was moved since the last layout
        const glm::vec2 place = ref + rt->anchoredPosition;
        if (lp2 != place) t.SetLocalPosition(glm::vec3(place, lp.z));
        rt->synced_ = true;
        rt->syncedAnchored_ = rt->anchoredPosition;
        rt->syncedLocal_ = place;

        // Counting is enough because components are only ever added. Enabled flags may change
        // without changing the count, so they are tested at each use, not cached.
        if (rt->componentsSeen_ != o.components().size()) {
            rt->componentsSeen_ = o.components().size();
            rt->button_ = o.GetComponent<Button>();
            rt->groups_.clear();
            o.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) { rt->groups_.push_back(&g); });
            rt->graphics_.clear();
            for (auto& c : o.components())
                if (auto* gr = ComponentCast<Graphic>(c.get(), c->concreteTypeId())) rt->graphics_.push_back(gr);
        }
        const Button* button = rt->button_;
        RectTransform::PlaceInputs in;
        in.parentToScreen = parent.toScreen;
        in.place = place;
        in.rotation = t.localRotation();
        in.scale = t.localScale();
        // An unpressed button leaves pressedScale at zero in the inputs, so editing it then does
        // not invalidate the placement.
        if (button && button->pressed() && button->transition == ButtonTransition::Scale) {
            in.pressing = 1.0f;
            in.pressedScale = button->pressedScale;
        }
        // The parent's matrix is among the inputs, so a moved ancestor refreshes everything below
        // it. Size is absent because the matrix does not depend on it.
        if (!rt->placedValid_ || !SameBits(in, rt->placedFrom_)) {
            rt->placed_ = parent.toScreen * glm::translate(glm::mat4(1.0f), glm::vec3(place, 0.0f)) * RotateScale(t);
            // Multiplied last, so it shrinks or grows about the pivot, and the children inherit
            // it.
            if (in.pressing != 0.0f)
                rt->placed_ = rt->placed_ * glm::scale(glm::mat4(1.0f), glm::vec3(in.pressedScale, in.pressedScale, 1.0f));
            rt->placedFrom_ = in;
            rt->placedValid_ = true;
        }
        me.toScreen = rt->placed_;
        // A pivot of (0.5, 0) and a size of 200 x 100 give (-100, 0) to (100, 100).
        me.rect = {-rt->pivot * size, (glm::vec2(1.0f) - rt->pivot) * size};
        VisitRest(o, me, button, rt, out);
        return;
    } else {
        // A plain object inside an interface shares its parent's rectangle and
        // places itself by its Transform alone.
        me.toScreen = parent.toScreen * glm::translate(glm::mat4(1.0f), t.localPosition()) * RotateScale(t);
    }

    const Button* button = o.GetComponent<Button>();
    if (button && button->pressed() && button->transition == ButtonTransition::Scale)
        me.toScreen = me.toScreen * glm::scale(glm::mat4(1.0f), glm::vec3(button->pressedScale, button->pressedScale, 1.0f));
    VisitRest(o, me, button, nullptr, out);
}

// Shared tail of both kinds of object. Groups must be folded into the chain first, because the
// object's own graphics and its children both read the result. A null rect means there are no
// cached component lists, so they are searched anew.
void UiLayout::VisitRest(Object& o, Chain& me, const Button* button, RectTransform* rect,
                         std::vector<UiDrawEntry>& out) {
    Transform& t = o.transform();
    auto group = [&](const CanvasGroup& g) {
        if (g.enabled()) {
            // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Once blocking is off, no
            // deeper group can turn it back on.
            me.alpha *= g.alpha;
            me.blocks = me.blocks && g.blocksRaycasts;
        }
    };
    if (rect) {
        for (const CanvasGroup* g : rect->groups_) group(*g);
    } else {
        o.ForEachComponent<CanvasGroup>(group);
    }

    const UiAffine flat = Flatten(me.toScreen);
    // The canvas scale is compared too, since canvasRect is divided by it.
    if (rect) {
        // What the last layout stored is still there unless one of its inputs moved.
        if (!rect->laidOut_ || !SameBits(rect->rect_, me.rect) || !SameBits(rect->toScreen_, flat) ||
            !SameBits(rect->storedScale_, me.scale))
            Store(*rect, me.rect, flat, me.scale);
    }
    auto draw = [&](Graphic* gr) {
        // Testing enabled alone is enough here, as Visit has already turned back at inactive
        // objects.
        if (gr->enabled()) out.push_back({gr, Handle<Graphic>(gr), flat, me.rect, me.alpha, me.blocks, me.scale, button});
    };
    if (rect) {
        for (Graphic* gr : rect->graphics_) draw(gr);
    } else {
        for (auto& c : o.components())
            if (auto* gr = ComponentCast<Graphic>(c.get(), c->concreteTypeId())) draw(gr);
    }
    for (Transform* child : t.children()) Visit(child->object(), me, out);
}

// Writes the results that RectTransform's accessors and hit test read.
void UiLayout::Store(RectTransform& rt, const UiRect& rect, const UiAffine& a, float canvasScale) {
    rt.rect_ = rect;
    rt.toScreen_ = a;
    // All four corners are needed because under rotation any of them can be the extreme: a 100 x
    // 100 square turned 45 degrees has bounds about 141 wide.
    const glm::vec2 corners[4] = {a.Apply(rect.min), a.Apply({rect.max.x, rect.min.y}), a.Apply(rect.max),
                                  a.Apply({rect.min.x, rect.max.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    rt.screenRect_ = bounds;
    rt.canvasRect_ = {bounds.min / canvasScale, bounds.max / canvasScale};
    rt.storedScale_ = canvasScale;
    rt.laidOut_ = true;
}

} // namespace eng
