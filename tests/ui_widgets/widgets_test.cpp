/*
 * Covers the image fill amount and the tweens that move widget properties. The fill test writes
 * values directly and reads them back, while the tween tests build a UiScene and step it in frames
 * of 1/60 second. Frame counts are chosen to overshoot a tween's duration when its end value is
 * checked, so changing a duration means changing the count after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

using testing::UiScene;

TEST(UiImage, FillAmountIsAlwaysWithinZeroAndOne) {
    struct Case {
        // Infinity reads back as full and NaN as empty. The comparison is exact, so the clamp must
        // give precisely 0 or 1.
        float write, read;
    } cases[] = {{0.5f, 0.5f},  {1.2f, 1.0f},  {-0.3f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}, {std::nanf(""), 0.0f}};
    World w;
    Image& img = w.CreateObject("Gauge")->AddComponent<Image>();
    for (const Case& c : cases) {
        img.SetFillAmount(c.write);
        EXPECT_EQ(img.fillAmount(), c.read) << "wrote " << c.write;
    }
    // A gauge raised past full by steps stops at full, and comes down from there.
    img.SetFillAmount(0.7f);
    img.SetFillAmount(img.fillAmount() + 0.5f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    img.SetFillAmount(img.fillAmount() - 0.2f);
    // Shows that the clamped value is what gets stored: a kept 1.2 would come down to 1.0, not
    // 0.8.
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.8f);
}

TEST(UiTweens, FadesAndColoursReachTheirValuesAndStopWithTheirObject) {
    UiScene s;
    Image& img = s.ImageWidget("Icon", nullptr, {0, 0}, {50, 50});
    Text& txt = s.Widget("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 80}).object().AddComponent<Text>();
    auto& group = s.canvasObject->AddComponent<CanvasGroup>();
    txt.color = {1, 0.5f, 0, 1};

    // Three different durations, so that after 15 frames the group is done while the image is
    // still on its way.
    TweenFade(img, 0.0f, 0.5f);
    TweenFade(txt, 0.25f, 1.0f);
    TweenFade(group, 0.5f, 0.25f);
    s.Frames(15); // a quarter second
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_GT(img.color.a, 0.0f);
    EXPECT_LT(img.color.a, 1.0f);
    // 65 frames in total, about 1.08 seconds, which outlasts the longest fade of one second.
    s.Frames(50);
    EXPECT_FLOAT_EQ(img.color.a, 0.0f);
    EXPECT_FLOAT_EQ(txt.color.a, 0.25f);
    EXPECT_FLOAT_EQ(txt.color.r, 1.0f) << "a fade leaves the colour alone";
    EXPECT_FLOAT_EQ(txt.color.g, 0.5f);

    TweenColor(txt, {0, 0, 1, 1}, 0.5f);
    s.Frames(40);
    EXPECT_EQ(txt.color, (Color{0, 0, 1, 1}));

    // A fade repeating forever on an object that goes away ends quietly.
    TweenFade(img, 1.0f, 0.5f).SetLoops(-1);
    s.Frames(5);
    s.world.Destroy(&img.object());
    s.Frames(5);
    // Zero also requires the earlier, finished tweens to have left the list.
    EXPECT_EQ(s.world.tweens.Count(), 0u);
}

TEST(UiTweens, FillAmountsAndRectanglesMove) {
    UiScene s;
    Image& gauge = s.ImageWidget("Gauge", nullptr, {0, 0}, {400, 40});
    gauge.fillMethod = FillMethod::Horizontal;
    gauge.SetFillAmount(0.5f);
    RectTransform& rt = *gauge.object().GetComponent<RectTransform>();

    std::vector<float> seen;
    // The target of 1.4 lies past full, so the clamp has to hold during the tween and not just at
    // its end.
    TweenFillAmount(gauge, 1.4f, 0.5f).OnUpdate([&] { seen.push_back(gauge.fillAmount()); });
    TweenAnchorPos(rt, {100, -200}, 0.5f);
    TweenSizeDelta(rt, {200, 80}, 0.5f);
    s.Frames(40);
    // Without this, the loop below would pass even if the callback had never run.
    ASSERT_FALSE(seen.empty());
    for (float f : seen) EXPECT_LE(f, 1.0f);
    EXPECT_EQ(gauge.fillAmount(), 1.0f);
    // Compared exactly: the last step must land on the target itself, not merely close to it.
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(100, -200));
    EXPECT_EQ(rt.sizeDelta, glm::vec2(200, 80));
    // Laid out where the tween left it: half-size window, canvas centre (540, 960).
    EXPECT_NEAR(rt.screenRect().center().x, 270 + 50, 1e-3);
    // Anchored y grows upwards here: -200 canvas units become 100 window pixels below the centre
    // in size, which gives 380.
    EXPECT_NEAR(rt.screenRect().center().y, 480 - 100, 1e-3);

    // One axis at a time, the other left alone; a relative move from the current place.
    TweenAnchorPosY(rt, 24, 2.5f).SetRelative();
    TweenAnchorPosX(rt, -30, 0.5f);
    // 160 frames are about 2.67 seconds, longer than the 2.5 of the vertical move. That one is
    // relative, so y ends at -200 + 24 = -176, while x goes to -30 itself.
    s.Frames(160);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, -30);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -176);
}

} // namespace
} // namespace eng
