// The interface drawn through the GL renderer under Xvfb: what reaches the
// framebuffer is what the widgets say. Skips only when no GL context exists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite_factory.h"
#include "tests/render/gl_fixture.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

class UiRenderTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scene_ = std::make_unique<testing::UiScene>(glm::ivec2(540, 960));
        scene_->ui.SetRenderer(renderer_.get());
    }
    void TearDown() override {
        // Textures belong to the renderer: let go of them while it is alive.
        if (scene_) scene_->ui.SetRenderer(nullptr);
        scene_.reset();
    }

    // Draws the interface over a black frame and reads it back.
    void Draw(bool withUi = true) {
        FrameData f;
        f.env.skyTop = f.env.skyHorizon = glm::vec3(0);
        f.env.fogEnd = 0;
        if (withUi) scene_->ui.BuildQuads(f.ui, {540, 960});
        GlTest::Draw(f);
    }
    // A window pixel (origin bottom-left) in 0..255 per channel.
    glm::ivec3 Rgb(int x, int y) const { return glm::ivec3(glm::round(GlTest::At(x, y) * 255.0f)); }
    // Brightest channel at a window pixel.
    int At(int x, int y) const {
        const glm::ivec3 c = Rgb(x, y);
        return std::max({c.r, c.g, c.b});
    }

    std::unique_ptr<testing::UiScene> scene_;
};

TEST_F(UiRenderTest, AHalfHorizontalFillCoversTheLeftHalfOnly) {
    // 400 x 100 canvas units at the centre: window pixels 170..370 x 455..505.
    Image& bar = scene_->ImageWidget("Bar", nullptr, {0, 0}, {400, 100});
    bar.fillMethod = FillMethod::Horizontal;
    struct Case {
        float write;
        int leftEdge, leftMiddle, rightMiddle, rightEdge; // brightness at x = 172, 260, 280, 368
    } cases[] = {
        {0.5f, 255, 255, 0, 0},
        {1.7f, 255, 255, 255, 255}, // clamped to full
        {-0.4f, 0, 0, 0, 0},        // clamped to empty
    };
    for (const Case& c : cases) {
        bar.SetFillAmount(c.write);
        Draw();
        EXPECT_EQ(At(172, 480), c.leftEdge) << "fill " << c.write;
        EXPECT_EQ(At(260, 480), c.leftMiddle) << "fill " << c.write;
        EXPECT_EQ(At(280, 480), c.rightMiddle) << "fill " << c.write;
        EXPECT_EQ(At(368, 480), c.rightEdge) << "fill " << c.write;
        EXPECT_EQ(At(270, 510), 0) << "nothing above the bar";
        EXPECT_EQ(At(270, 450), 0) << "nothing below the bar";
    }
}

TEST_F(UiRenderTest, TextInkStaysInsideItsRectangle) {
    struct Case {
        const char* text;
        TextAnchor alignment;
        bool wrap;
    } cases[] = {
        {"Level 12", TextAnchor::MiddleCenter, true},
        {"TAP AND HOLD TO FILL THE GAUGE BEFORE IT RUNS OUT", TextAnchor::UpperLeft, true},
        {"A LINE FAR TOO LONG FOR ITS BOX", TextAnchor::LowerRight, false},
        {"_____\n| 3 | 5 |\n?????\nand more lines\nthan fit", TextAnchor::MiddleCenter, true},
    };
    for (const Case& c : cases) {
        // 500 x 160 canvas units, left-bottom corner at canvas (100, 1200):
        // window pixels 50..300 x 600..680.
        RectTransform& rt = scene_->Widget("Label", nullptr, {0, 0}, {0, 0}, {100, 1200}, {500, 160});
        Text& t = rt.object().AddComponent<Text>();
        t.text = c.text;
        t.fontSize = 56;
        t.alignment = c.alignment;
        t.wrap = c.wrap;
        Draw();
        int inside = 0, outside = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                if (At(x, y) < 16) continue;
                // Whole pixels of the rectangle, plus the one the edge snaps to.
                bool in = x >= 49 && x <= 300 && y >= 599 && y <= 680;
                (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 200) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        scene_->world.Destroy(&rt.object());
        scene_->Frame();
    }
}

TEST_F(UiRenderTest, ImagesShowTheirSpritesTintedAndFadedWithTheirPanel) {
    // A red dot over a green panel half faded by its group.
    Image& panel = scene_->ImageWidget("Panel", nullptr, {0, 0}, {400, 400});
    panel.color = {0, 1, 0, 1};
    Image& dot = scene_->ImageWidget("Dot", &panel.object(), {0, 0}, {200, 200});
    dot.color = {1, 0, 0, 1};
    dot.SetSprite(Sprite::FromPixels(SpriteFactory::Circle(64)));
    Draw();
    auto px = [&](int x, int y) { return Rgb(x, y); };
    EXPECT_EQ(px(270, 480), glm::ivec3(255, 0, 0)) << "the dot's middle";
    EXPECT_EQ(px(222, 432), glm::ivec3(0, 255, 0)) << "the dot's corner is transparent: the panel shows";
    EXPECT_EQ(px(120, 480), glm::ivec3(0, 0, 0)) << "beyond the panel";

    panel.object().AddComponent<CanvasGroup>().alpha = 0.5f;
    Draw();
    EXPECT_NEAR(px(270, 480).r, 128, 2) << "the group's alpha reaches its children";
    EXPECT_NEAR(px(222, 432).g, 128, 2);
}

} // namespace
} // namespace eng
