#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween_ops.h"
#include "engine/ui/canvas_group.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

using testing::UiScene;

void ExpectNear(glm::vec2 got, glm::vec2 want, const std::string& what, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

TEST(UiLayout, CornerAnchoredWidgetsStayInTheirCornersAtAnyWindowSize) {
    struct Corner {
        const char* name;
        glm::vec2 anchor;
    } corners[] = {{"bottom-left", {0, 0}}, {"bottom-right", {1, 0}}, {"top-left", {0, 1}}, {"top-right", {1, 1}}};
    struct Window {
        glm::ivec2 size;
        float scale; // window pixels per canvas unit, width and height ratios blended halfway
    } windows[] = {{{540, 960}, 0.5f}, {{1080, 1920}, 1.0f}, {{1200, 1600}, std::sqrt(1200.0f / 1080.0f * 1600.0f / 1920.0f)}};

    for (const Window& w : windows) {
        UiScene s(w.size);
        std::vector<RectTransform*> rts;
        for (const Corner& c : corners) {
            // Pivot at the anchor, 30 units in from both edges.
            glm::vec2 inward = glm::vec2(1.0f) - 2.0f * c.anchor;
            rts.push_back(&s.Widget(c.name, nullptr, c.anchor, c.anchor, inward * 30.0f, {100, 100}));
        }
        s.Frame();
        const glm::vec2 win(w.size);
        for (size_t i = 0; i < rts.size(); ++i) {
            const Corner& c = corners[i];
            const std::string what = std::string(c.name) + " at " + std::to_string(w.size.x) + "x" + std::to_string(w.size.y);
            const UiRect r = rts[i]->screenRect();
            ExpectNear(r.size(), glm::vec2(100.0f * w.scale), what + ": size");
            // The corner of the widget nearest the window corner, 30 units in.
            glm::vec2 near(c.anchor.x > 0 ? r.max.x : r.min.x, c.anchor.y > 0 ? r.max.y : r.min.y);
            glm::vec2 windowCorner = c.anchor * win;
            ExpectNear(near, windowCorner + (glm::vec2(1.0f) - 2.0f * c.anchor) * 30.0f * w.scale, what + ": place");
        }
    }
}

TEST(UiLayout, StretchedAnchorsFollowTheParentAndAddSizeDelta) {
    UiScene s({540, 960});
    RectTransform& panel = s.Widget("Panel", nullptr, {0, 0}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    panel.anchorMax = {1, 1};
    // A bar along the panel's top edge, 80 units tall.
    RectTransform& bar = s.Widget("Bar", &panel.object(), {0, 1}, {0.5f, 1}, {0, 0}, {0, 80});
    bar.anchorMax = {1, 1};
    s.Frame();
    ExpectNear(panel.canvasRect().min, {20, 20}, "panel min");
    ExpectNear(panel.canvasRect().max, {1060, 1900}, "panel max");
    ExpectNear(bar.canvasRect().min, {20, 1820}, "bar min");
    ExpectNear(bar.canvasRect().max, {1060, 1900}, "bar max");

    // Twice the window: the same canvas units, twice the pixels.
    s.SetWindow({1080, 1920});
    s.Frame();
    ExpectNear(bar.screenRect().min, {20, 1820}, "bar min at full size");
    ExpectNear(bar.rect().size(), {1040, 80}, "bar size in its own units");
}

TEST(UiLayout, ScaleModes) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        float want; // for a square 1080 x 1080 window
    } cases[] = {
        {CanvasScaleMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {CanvasScaleMode::MatchWidthOrHeight, 1.0f, 0.5625f},
        {CanvasScaleMode::MatchWidthOrHeight, 0.5f, 0.75f},
        {CanvasScaleMode::ShrinkToFit, 0.5f, 0.5625f},
        {CanvasScaleMode::Expand, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        UiScene s({1080, 1080});
        s.canvas->scaleMode = c.mode;
        s.canvas->matchWidthOrHeight = c.match;
        RectTransform& full = s.Widget("Full", nullptr, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        full.anchorMax = {1, 1};
        RectTransform& box = s.Widget("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        s.Frame();
        EXPECT_NEAR(box.screenRect().size().x, 100.0f * c.want, 1e-3f) << int(c.mode) << " match " << c.match;
        // Whatever the scale, a stretched rectangle covers exactly the window.
        ExpectNear(full.screenRect().min, {0, 0}, "full min");
        ExpectNear(full.screenRect().max, {1080, 1080}, "full max");
    }
}

TEST(UiLayout, RotationAndScaleTurnAboutThePivotAndCarryToChildren) {
    UiScene s({1080, 1920});
    RectTransform& parent = s.Widget("Dial", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    // 100 units to the parent's right, which the turn makes "up" on screen.
    RectTransform& child = s.Widget("Tip", &parent.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {10, 20});
    s.Frame();
    const glm::vec2 centre(540, 960);
    ExpectNear(parent.screenRect().center(), centre, "parent centre");
    ExpectNear(parent.screenRect().size(), {200, 400}, "parent turned on its side, doubled");
    ExpectNear(child.screenRect().center(), centre + glm::vec2(0, 200), "child above");
    ExpectNear(child.screenRect().size(), {40, 20}, "child turned and doubled");
    EXPECT_TRUE(child.ContainsScreenPoint(centre + glm::vec2(15, 200)));
    EXPECT_FALSE(child.ContainsScreenPoint(centre + glm::vec2(0, 215)));
}

TEST(UiLayout, WorldPositionsArePixelsAndMovingTheTransformMovesTheAnchoredPosition) {
    UiScene s({540, 960});
    RectTransform& target = s.Widget("Target", nullptr, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
    RectTransform& coin = s.Widget("Coin", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    s.Frame();
    ExpectNear(glm::vec2(target.transform().position()), {540 - 50, 960 - 50}, "world position in pixels");
    ExpectNear(glm::vec2(coin.transform().position()), {270, 480}, "coin at the centre");

    // A world-space move, as a coin flying to the money counter does.
    TweenMove(coin.object(), target.transform().position(), 0.5f);
    s.Frames(40);
    ExpectNear(coin.screenRect().center(), target.screenRect().center(), "coin arrived", 0.05f);
    ExpectNear(coin.anchoredPosition, {440, 860}, "anchored position followed", 0.1f);

    // Reparenting with the world placement kept does not jump; an anchored
    // position written afterwards wins.
    coin.transform().SetParent(&target.transform(), true);
    s.Frame();
    ExpectNear(coin.screenRect().center(), target.screenRect().center(), "kept its place", 0.05f);
    ExpectNear(coin.anchoredPosition, {0, 0}, "now relative to the target", 0.1f);
    coin.anchoredPosition = {250, -350};
    s.Frame();
    ExpectNear(coin.screenRect().center(), target.screenRect().center() + glm::vec2(125, -175), "placed by anchors");
}

} // namespace
// An interface laid out frame after frame places each rectangle exactly where
// one laid out once from scratch does, whichever input of a rectangle or of
// one above it changed in between: placements kept from the last frame never
// go stale.
TEST(UiLayout, KeptPlacementsMatchAFreshLayoutAfterEveryChange) {
    struct Tree {
        RectTransform* panel;
        RectTransform* row;
        RectTransform* icon;
    };
    auto build = [](UiScene& s) {
        Tree t;
        t.panel = &s.Widget("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {400, 300});
        t.row = &s.Widget("Row", &t.panel->object(), {0, 1}, {0, 1}, {5, -5}, {0, 60});
        t.row->anchorMax = {1, 1};
        t.icon = &s.Widget("Icon", &t.row->object(), {1, 0.5f}, {1, 0.5f}, {-8, 0}, {40, 40});
        return t;
    };
    using Change = void (*)(UiScene&, Tree&);
    const Change changes[] = {
        [](UiScene&, Tree&) {},
        [](UiScene&, Tree& t) { t.panel->transform().SetLocalEulerAngles({0, 0, 30}); },
        [](UiScene&, Tree& t) { t.panel->sizeDelta = {500, 280}; },
        [](UiScene&, Tree& t) { t.row->pivot = {0.5f, 1}; },
        [](UiScene&, Tree& t) { t.icon->transform().SetLocalScale({1.5f, 0.5f, 1}); },
        [](UiScene&, Tree& t) { t.panel->transform().SetLocalEulerAngles({0, 60, 30}); },
        [](UiScene& s, Tree&) { s.SetWindow({720, 1280}); },
        [](UiScene&, Tree& t) { t.row->anchorMin = {0.2f, 0.9f}; },
        [](UiScene&, Tree& t) { t.icon->anchoredPosition = {-30, 4}; },
        [](UiScene&, Tree& t) { t.row->transform().SetLocalPosition({0, 0, 0}); },
    };
    UiScene warm({1080, 1920});
    Tree w = build(warm);
    for (size_t k = 0; k < std::size(changes); ++k) {
        changes[k](warm, w);
        warm.Frame();
        UiScene fresh({1080, 1920});
        Tree f = build(fresh);
        for (size_t i = 0; i <= k; ++i) {
            changes[i](fresh, f);
            // The Transform move (the last change) means a move since a layout.
            if (k + 1 == std::size(changes) && i + 1 == k) fresh.Frame();
        }
        fresh.Frame();
        const std::pair<RectTransform*, RectTransform*> pairs[] = {{w.panel, f.panel}, {w.row, f.row}, {w.icon, f.icon}};
        for (auto [a, b] : pairs) {
            SCOPED_TRACE("change " + std::to_string(k) + ", " + a->object().name());
            EXPECT_EQ(a->screenRect(), b->screenRect());
            EXPECT_EQ(a->localToScreen().origin, b->localToScreen().origin);
            EXPECT_EQ(a->localToScreen().x, b->localToScreen().x);
            EXPECT_EQ(a->localToScreen().y, b->localToScreen().y);
        }
    }
}

// A rectangle laid out before gains a picture, then a group that lets taps
// through: each counts from the next layout on.
TEST(UiLayout, ComponentsAddedAfterALayoutCountFromTheNext) {
    UiScene s({540, 960});
    RectTransform& panel = s.Widget("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    s.Frame();
    const glm::vec2 centre(270, 480);
    EXPECT_EQ(s.ui.Raycast(centre), nullptr) << "nothing to hit yet";
    panel.object().AddComponent<Image>();
    s.Frame();
    EXPECT_EQ(s.ui.Raycast(centre), &panel.object());
    panel.object().AddComponent<CanvasGroup>().blocksRaycasts = false;
    s.Frame();
    EXPECT_EQ(s.ui.Raycast(centre), nullptr) << "the group lets taps through";
}

} // namespace eng
