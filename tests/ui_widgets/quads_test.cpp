/*
 * Builds small interface scenes, asks the interface system for its list of quads and checks that
 * list, so nothing is rasterised to a screen. A UiScene supplies the world, the input and the
 * interface system, and Quads() turns its present state into UiQuads. Where textures matter, a
 * CountingRenderer stands in for the real one and tallies what it is asked to create, refill and
 * free. Its counters run on across calls, so the number and order of Quads() calls is part of what
 * those tests state. The renderer is declared before the scene, because locals are destroyed in
 * reverse order and the scene still holds a pointer to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_textures.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

using testing::UiScene;

// Counts what the interface asks of a renderer; draws nothing.
class CountingRenderer : public Renderer {
public:
    MeshId CreateMesh(const MeshData&) override { return ++next; }
    void DestroyMesh(MeshId) override {}
    TextureId CreateTexture(int, int, const uint8_t*) override {
        // Ids are counted up before use, so the first is 1 and 0 stays free to mean "no texture",
        // the value the untextured quads are checked against.
        live.insert(++next);
        ++creates;
        return next;
    }
    TextureId CreatePreparedTexture(int w, int h, const uint8_t* rgba, const TextureLevels& levels) override {
        // What was made ahead must be what these pixels make now.
        TextureLevels fresh;
        MakeTextureLevels(w, h, rgba, fresh);
        // The level counts are compared first: the loop indexes both lists with the same i, so it
        // may run only when they are equally long. It stops at the first level that differs.
        bool same = fresh.levels.size() == levels.levels.size();
        for (size_t i = 0; same && i < fresh.levels.size(); ++i)
            same = fresh.levels[i].width == levels.levels[i].width && fresh.levels[i].rgba == levels.levels[i].rgba;
        // A difference is counted rather than reported here; a test that prepares textures has to
        // check that mismatches is still 0.
        if (!same) ++mismatches;
        live.insert(++next);
        ++prepared;
        return next;
    }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override { ++updates; }
    // Creating adds to live and destroying removes from it, so an empty set means that every
    // texture handed out was given back.
    void DestroyTexture(TextureId id) override { live.erase(id); }
    bool Render(const FrameData&, glm::ivec2) override { return true; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    const RenderStats& Stats() const override { return stats; }
    bool Ok() const override { return true; }
    const std::string& Error() const override { return error; }

    uint32_t next = 0;
    int creates = 0, updates = 0, prepared = 0, mismatches = 0;
    std::set<TextureId> live;
    RenderStats stats;
    std::string error;
};

// Each call builds a fresh list from the scene as it is now, without running a frame. With a
// renderer set it also makes or refills the textures that the quads need, so a call can move the
// counters.
std::vector<UiQuad> Quads(UiScene& s, glm::ivec2 drawable = {540, 960}) {
    std::vector<UiQuad> q;
    s.ui.BuildQuads(q, drawable);
    return q;
}

TEST(UiQuads, PainterOrderCanvasesBySortOrderChildrenOverParents) {
    UiScene s; // no renderer at all: images still make quads, untextured
    // Red serves as a name tag: each image gets its own value, and the drawing order can then be
    // read back from the tints alone.
    auto colour = [](float r) { return Color{r, 0, 0, 1}; };
    Image& panel = s.ImageWidget("Panel", nullptr, {0, 0}, {400, 400});
    panel.color = colour(0.1f);
    Image& inner = s.ImageWidget("Inner", &panel.object(), {0, 0}, {100, 100});
    inner.color = colour(0.2f);
    Image& hidden = s.ImageWidget("Hidden", &panel.object(), {0, 0}, {100, 100});
    hidden.color = colour(0.9f);
    hidden.object().SetActive(false);
    Image& sibling = s.ImageWidget("Sibling", nullptr, {0, 0}, {50, 50});
    sibling.color = colour(0.3f);

    Object* top = s.world.CreateObject("Top");
    // Top is created before Bottom but has the higher sortOrder, so creation order alone could not
    // give the expected result.
    top->AddComponent<Canvas>().sortOrder = 5;
    Object* badge = s.world.CreateObject("Badge", top);
    badge->AddComponent<RectTransform>();
    badge->AddComponent<Image>().color = colour(0.5f);
    Object* bottom = s.world.CreateObject("Bottom");
    bottom->AddComponent<Canvas>().sortOrder = -1;
    Object* back = s.world.CreateObject("Back", bottom);
    back->AddComponent<RectTransform>();
    back->AddComponent<Image>().color = colour(0.05f);

    std::vector<UiQuad> q = Quads(s);
    std::vector<float> order;
    for (const UiQuad& x : q) order.push_back(x.tint.r);
    // Back (0.05) comes from the canvas at -1, then Panel, its child Inner and the later Sibling,
    // and last Badge (0.5) from the canvas at 5. The inactive 0.9 must be absent. Exact comparison
    // works because nothing scales these tints on the way.
    EXPECT_EQ(order, (std::vector<float>{0.05f, 0.1f, 0.2f, 0.3f, 0.5f}));
    for (const UiQuad& x : q) EXPECT_EQ(x.texture, 0u);
}

TEST(UiQuads, FillsGroupAlphaPressedTintAndFramebufferScale) {
    UiScene s({540, 960});
    Image& gauge = s.ImageWidget("Gauge", nullptr, {0, -400}, {600, 60});
    gauge.fillMethod = FillMethod::Radial360;
    gauge.fillOrigin = FillOrigin::Top;
    gauge.fillClockwise = false;
    // Out of range on purpose: the write is clamped, and the quad below must carry 1.0.
    gauge.SetFillAmount(3.0f);
    gauge.color = {0.2f, 0.4f, 0.6f, 0.8f};
    auto& group = gauge.object().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;

    // A high-density screen: twice the framebuffer pixels of the window.
    std::vector<UiQuad> q = Quads(s, {1080, 1920});
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].fill, FillMethod::Radial360);
    EXPECT_EQ(q[0].fillAmount, 1.0f);
    EXPECT_EQ(q[0].fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(q[0].fillClockwise);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(q[0].tint.a, 0.4f);
    // In the 540-wide window a canvas unit is half a pixel, and the doubled framebuffer makes it
    // one whole pixel. The centre is therefore 1080 / 2 = 540 across and 1920 / 2 - 400 = 560 up,
    // and the width stays 600.
    EXPECT_NEAR(q[0].center.x, 540, 1e-3);
    EXPECT_NEAR(q[0].center.y, 960 - 400, 1e-3);
    EXPECT_NEAR(q[0].size.x, 600, 1e-3);

    gauge.SetFillAmount(0.0f);
    EXPECT_TRUE(Quads(s).empty()) << "an empty gauge draws nothing";
    gauge.SetFillAmount(0.5f);
    group.alpha = 0.0f;
    EXPECT_TRUE(Quads(s).empty()) << "a faded-out panel draws nothing";
    // Full alpha again, otherwise the button checks below would find no quad to look at.
    group.alpha = 1.0f;

    auto& button = gauge.object().AddComponent<Button>();
    // The gauge's middle in window pixels: 400 units below the centre is 200 pixels, and 480 - 200
    // = 280. The press reaches the button only once a frame has run.
    s.input.Down({270, 280});
    s.Frame();
    ASSERT_TRUE(button.pressed());
    q = Quads(s);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].tint.r, 0.2f * 0.78f) << "held: tinted";
    // Changed while the button is still held and with no frame in between: the next build already
    // drops the tint and shrinks the quad instead. At this drawable size the unpressed width is
    // 600 / 2 = 300.
    button.transition = ButtonTransition::Scale;
    q = Quads(s);
    EXPECT_FLOAT_EQ(q[0].tint.r, 0.2f);
    EXPECT_NEAR(q[0].size.x, 300 * button.pressedScale, 1e-3) << "held: shrunk";
    s.input.Up({270, 280});
    s.Frame();
    EXPECT_NEAR(Quads(s)[0].size.x, 300, 1e-3);
}

TEST(UiQuads, SlicedImagesKeepTheirCorners) {
    UiScene s({1080, 1920});
    Image& panel = s.ImageWidget("Panel", nullptr, {0, 0}, {500, 300});
    panel.SetSprite(SpriteFactory::Make({SpriteShape::RoundedRect, 64, 64, 24.0f}));
    panel.imageType = ImageType::Sliced;
    std::vector<UiQuad> q = Quads(s, {1080, 1920});
    // Three columns by three rows, so index 0 is a corner and index 4 the middle.
    ASSERT_EQ(q.size(), 9u);
    // Bottom-left corner slice: the sprite's 24-pixel corner at its own size.
    EXPECT_NEAR(q[0].size.x, 24, 1e-3);
    EXPECT_NEAR(q[0].size.y, 24, 1e-3);
    // The panel's left edge is at 540 - 250 = 290, and half of the 24-pixel slice puts its centre
    // at 302.
    EXPECT_NEAR(q[0].center.x, 540 - 250 + 12, 1e-3);
    EXPECT_NEAR(q[0].uvRect.z, 24.0f / 64.0f, 1e-6);
    // The centre slice takes up the rest.
    EXPECT_NEAR(q[4].size.x, 500 - 48, 1e-3);
    // Two 24-pixel borders come off each direction, which leaves 452 by 252.
    EXPECT_NEAR(q[4].size.y, 300 - 48, 1e-3);

    panel.preserveAspect = true;
    panel.imageType = ImageType::Simple;
    q = Quads(s, {1080, 1920});
    ASSERT_EQ(q.size(), 1u);
    // The shorter side decides: 64 x 64 fitted into 500 x 300 becomes 300 x 300.
    EXPECT_NEAR(q[0].size.x, 300, 1e-3) << "a square sprite in a wide rectangle stays square";
}

TEST(UiQuads, TexturesAreMadeOnceAndFreedWithTheirOwners) {
    CountingRenderer r; // outlives the scene's interface system
    UiScene s;
    s.ui.SetRenderer(&r);
    Image& a = s.ImageWidget("A", nullptr, {0, 0}, {100, 100});
    Image& b = s.ImageWidget("B", nullptr, {0, 200}, {100, 100});
    auto dot = SpriteFactory::Make({SpriteShape::Circle, 32, 32});
    a.SetSprite(dot);
    b.SetSprite(dot);
    Text& label = s.Widget("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {600, 100}).object().AddComponent<Text>();
    label.text = "Level 1";

    // Built twice without a change between: the second build must find both textures already there
    // and add nothing to the counts.
    Quads(s);
    Quads(s);
    const UiTextures& tex = *s.ui.textures();
    EXPECT_EQ(r.creates, 2) << "one shared sprite texture and one text texture";
    EXPECT_EQ(tex.rasterizations(), 1);

    label.text = "Level 2";
    Quads(s);
    label.color = {0, 1, 0, 1}; // a colour is a tint, not a new picture
    Quads(s);
    // One rasterisation for "Level 1" and one for "Level 2"; the recolouring in between must not
    // add a third.
    EXPECT_EQ(tex.rasterizations(), 2);
    EXPECT_EQ(r.creates, 2) << "the text's texture is refilled, not replaced";
    EXPECT_EQ(r.updates, 1);

    // The pixels are left alone; a raised version is enough to make the next build upload the
    // sprite again.
    dot->version++;
    Quads(s);
    EXPECT_EQ(r.updates, 2) << "a changed sprite uploads again";

    s.world.Destroy(&label.object());
    a.SetSprite(std::shared_ptr<Sprite>());
    b.SetSprite(std::shared_ptr<Sprite>());
    // The local pointer is an owner as well, so the sprite goes only when both images and this
    // variable have let go of it.
    dot.reset();
    s.Frame();
    Quads(s);
    EXPECT_TRUE(r.live.empty()) << "textures of gone sprites and texts are freed";
}

TEST(UiQuads, PicturesMadeAheadAreUploadedByTheFirstDrawnFrameAndTheRestIsDropped) {
    // Plain pointers into the scene's own components, valid only while that scene and those
    // objects exist.
    struct Widgets {
        Image* dot;
        Image* ring;
        Text* label;
        Text* score;
    };
    auto build = [](UiScene& s) {
        Widgets w;
        w.dot = &s.ImageWidget("Dot", nullptr, {0, 0}, {100, 100});
        w.dot->SetSprite(SpriteFactory::Make({SpriteShape::Circle, 32, 32}));
        w.ring = &s.ImageWidget("Ring", nullptr, {0, 200}, {100, 100});
        w.ring->SetSprite(SpriteFactory::Make({SpriteShape::Ring, 48, 48}));
        w.label = &s.Widget("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {600, 100}).object().AddComponent<Text>();
        w.label->text = "Level 1";
        w.score = &s.Widget("Score", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {600, 100}).object().AddComponent<Text>();
        w.score->text = "0";
        return w;
    };
    CountingRenderer r;
    UiScene s;
    Widgets w = build(s);
    // Runs before any renderer is set: the pictures are made now and handed over later, through
    // CreatePreparedTexture.
    s.ui.PrepareTextures({540, 960}, {540, 960});
    ASSERT_TRUE(s.ui.textures());
    const int rasterised = s.ui.textures()->rasterizations();
    // Just the two texts count here; sprites do not go through this counter.
    EXPECT_EQ(rasterised, 2);
    // Before the first frame draws, one text changes and one widget goes.
    w.score->text = "15";
    w.ring->object().SetActive(false);
    s.ui.SetRenderer(&r);
    const std::vector<UiQuad> first = Quads(s);
    // Dot and "Level 1" are still as prepared, which gives 2. The score now reads "15", so its
    // prepared "0" is of no use and it is created afresh. The inactive ring asks for nothing.
    EXPECT_EQ(r.prepared, 2) << "the sprite and the unchanged text come made";
    EXPECT_EQ(r.creates, 1) << "only the changed text is made on the spot";
    EXPECT_EQ(r.mismatches, 0);
    EXPECT_EQ(s.ui.textures()->rasterizations(), rasterised + 1);

    // The same frame drawn without anything made ahead.
    CountingRenderer plainRenderer;
    UiScene plain;
    Widgets pw = build(plain);
    plain.ui.SetRenderer(&plainRenderer);
    pw.score->text = "15";
    pw.ring->object().SetActive(false);
    const std::vector<UiQuad> expected = Quads(plain);
    // Stops here on a difference, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), expected.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].center, expected[i].center) << i;
        EXPECT_EQ(first[i].size, expected[i].size) << i;
        EXPECT_EQ(first[i].uvRect, expected[i].uvRect) << i;
        // Texture ids depend on the order of creation and may differ between the two renderers, so
        // it is only checked that there is one.
        EXPECT_NE(first[i].texture, 0u) << i;
    }

    // What the first frame did not draw was let go: shown later, it is made then.
    w.ring->object().SetActive(true);
    Quads(s);
    EXPECT_EQ(r.prepared, 2);
    EXPECT_EQ(r.creates, 2);
    // Dot, ring, label and score.
    EXPECT_EQ(r.live.size(), 4u);
}

TEST(UiQuads, BestFitShrinksATextUntilItFitsItsRectangleButNotBelowItsFloor) {
    CountingRenderer r;
    UiScene s({1080, 1920});
    s.ui.SetRenderer(&r);
    Text& t = s.Widget("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}).object().AddComponent<Text>();
    t.fontSize = 54;
    t.wrap = false;
    const std::string longLine = "12,345,678,901";
    const struct {
        const char* what;
        std::string text;
        glm::vec2 rect;
        bool bestFit;
        float minFontSize;
        bool wrap;
        bool whole;   // nothing cut at the rectangle
        bool smaller; // drawn below the asked size
    } cases[] = {
        {"a short text keeps its size", "12", {400, 100}, true, 10, false, true, false},
        {"a long line shrinks into the width", longLine, {200, 100}, true, 10, false, true, true},
        {"without the fit it is cut", longLine, {200, 100}, false, 10, false, false, false},
        {"the floor holds, and the rest is cut", longLine, {200, 100}, true, 40, false, false, true},
        {"wrapped lines shrink into the height", "one two three four five six", {300, 120}, true, 10, true, true, true},
    };
    // Zero means "not measured yet". The first case fills it in, so a text that draws at its asked
    // size has to stay first in the table.
    float fullHeight = 0;
    for (const auto& c : cases) {
        t.text = c.text;
        t.bestFit = c.bestFit;
        t.minFontSize = c.minFontSize;
        t.wrap = c.wrap;
        // The anchors meet in one point, so sizeDelta is the rectangle's full size.
        t.object().GetComponent<RectTransform>()->sizeDelta = c.rect;
        std::vector<UiQuad> q = Quads(s, {1080, 1920});
        ASSERT_EQ(q.size(), 1u) << c.what;
        if (fullHeight == 0) fullHeight = q[0].size.y; // the first case draws at the asked size
        // A uvRect of (0, 0, 1, 1) shows the whole texture; a text cut at its rectangle shows just
        // a part of it.
        EXPECT_EQ(q[0].uvRect == glm::vec4(0, 0, 1, 1), c.whole) << c.what;
        EXPECT_LE(q[0].size.x, c.rect.x + 0.5f) << c.what;
        EXPECT_LE(q[0].size.y, c.rect.y + 0.5f) << c.what;
        // A cut quad's height may come from the rectangle rather than the font size, so heights
        // are compared for whole texts only.
        if (c.whole) EXPECT_EQ(q[0].size.y < fullHeight - 1.0f, c.smaller) << c.what;
    }
    // A fitted text is rasterised once per change, not every frame.
    const int before = s.ui.textures()->rasterizations();
    Quads(s, {1080, 1920});
    EXPECT_EQ(s.ui.textures()->rasterizations(), before);
}

} // namespace
} // namespace eng
