// The player's view of a frame: what the camera shows and what the interface
// draws, worked out without a display. A small world of boxes around a fixed
// camera and a canvas with a few widgets; each test checks what is in the
// view and what is left out.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_view.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween_ops.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

class ScreenViewTest : public ::testing::Test {
protected:
    ScreenViewTest() : renderer_(Renderer::CreateNull()), brain_(world_), ui_(world_) {
        // The camera stands at the origin looking along +Z.
        CameraView view;
        brain_.SetDefaultView(view);
        ui_.SetRenderer(renderer_.get());
        world_.input.screenSize = kWindow;
        canvas_ = world_.CreateObject("Canvas");
        canvas_->AddComponent<Canvas>();
        canvas_->AddComponent<RectTransform>();
    }

    Object* Box(const std::string& name, glm::vec3 at, Object* parent = nullptr) {
        Object* o = world_.CreateObject(name, parent);
        o->transform().SetLocalPosition(at);
        o->AddComponent<MeshRenderer>().mesh = "Box";
        return o;
    }
    Object* Widget(const std::string& name, glm::vec2 centre, glm::vec2 size, Object* parent = nullptr) {
        Object* o = world_.CreateObject(name, parent ? parent : canvas_);
        auto& rt = o->AddComponent<RectTransform>();
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        return o;
    }
    const SeenObject* Seen(const ScreenView& v, const std::string& name) {
        for (const SeenObject& o : v.objects)
            if (o.name == name) return &o;
        return nullptr;
    }
    ScreenView See() {
        // As the frame's render phase would.
        ui_.Render();
        ScreenView v;
        SeeScreen(world_, kWindow, v);
        return v;
    }

    World world_;
    std::unique_ptr<Renderer> renderer_;
    CameraBrain brain_;
    UiSystem ui_;
    Object* canvas_ = nullptr;
};

TEST_F(ScreenViewTest, ShowsWhatTheCameraFramesAndNothingElse) {
    Box("Ahead", {0, 0, 10});
    Box("Behind", {0, 0, -10});
    Box("FarAside", {60, 0, 10});
    Box("Hidden", {1, 0, 10})->SetActive(false);
    Object* clear = Box("SeeThrough", {-1, 0, 10});
    clear->GetComponent<MeshRenderer>()->material.color.a = 0.0f;

    const ScreenView v = See();
    ASSERT_EQ(v.objects.size(), 1u);
    const SeenObject& ahead = v.objects[0];
    EXPECT_EQ(ahead.name, "Ahead");
    EXPECT_NEAR(ahead.depth, 10.0f, 1e-4f);
    // Its screen box is the projection the renderer makes of its corners.
    const glm::vec3 centre = WorldToScreen(v.camera, kWindow, {0, 0, 10});
    EXPECT_NEAR(ahead.screen.center().x, centre.x, 0.5f);
    EXPECT_NEAR(ahead.screen.center().y, centre.y, 0.5f);
    const glm::vec3 right = WorldToScreen(v.camera, kWindow, {0.5f, 0, 9.5f});
    EXPECT_NEAR(ahead.screen.max.x, right.x, 0.5f);
}

TEST_F(ScreenViewTest, TellsThingsByWhatTheyBelongToAndPicksTheNearestUnderAPixel) {
    Object* coin = world_.CreateObject("Coin");
    coin->SetTag("money");
    coin->transform().SetLocalPosition({0, 0, 8});
    Box("Disc", {0, 0, 0}, coin);
    Box("Wall", {0, 0, 14});

    const ScreenView v = See();
    const SeenObject* disc = Seen(v, "Disc");
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->thing, "Coin");
    EXPECT_EQ(disc->thingTag, "money");
    EXPECT_EQ(disc->parent, "Coin");
    EXPECT_EQ(Seen(v, "Wall")->thingTag, "Untagged");
    // Nearest first; the ray through the middle of the frame meets the disc before the wall.
    EXPECT_EQ(v.objects.front().name, "Disc");
    glm::vec3 at;
    const SeenObject* picked = v.Pick(glm::vec2(kWindow) * 0.5f, &at);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name, "Disc");
    EXPECT_NEAR(at.z, 7.5f, 1e-3f);
    EXPECT_EQ(v.Pick({2.0f, 2.0f}), nullptr);
}

TEST_F(ScreenViewTest, ListsTheInterfaceAsDrawnWithTextsThatDoNotFitItsBox) {
    Object* button = Widget("Play", {0, 0}, {400, 160});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    Object* caption = Widget("Caption", {0, 0}, {400, 160}, button);
    caption->AddComponent<Text>().text = "GO";
    Object* cramped = Widget("Money", {0, 500}, {60, 60});
    auto& money = cramped->AddComponent<Text>();
    money.text = "2,500,000";
    money.wrap = false;
    Object* secret = Widget("Secret", {0, -500}, {400, 100});
    secret->AddComponent<Text>().text = "3_5";
    secret->SetActive(false);
    Object* faded = Widget("Faded", {0, -300}, {100, 100});
    faded->AddComponent<Image>().color.a = 0.0f;

    const ScreenView v = See();
    EXPECT_EQ(v.Text("3_5"), nullptr) << "an inactive text is not seen";
    EXPECT_EQ(v.Widget("Faded"), nullptr) << "a see-through image is not seen";
    const SeenWidget* go = v.Text("GO");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->tappable) << "a caption on a button is part of it";
    EXPECT_TRUE(go->fits);
    EXPECT_EQ(v.WidgetAt(go->screen.center()), go);
    const SeenWidget* cut = v.Text("2,500,000");
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(cut->tappable);
    if (cut->textSize.x == 0.0f) GTEST_SKIP() << "no font on this machine: texts cannot be measured";
    EXPECT_FALSE(cut->fits) << cut->textSize.x << " pixels wide in a box of " << cut->boxSize.x;
    EXPECT_GT(cut->textSize.x, cut->boxSize.x);
}

TEST_F(ScreenViewTest, AViewKeptFromFrameToFrameFollowsWhatMovedAndCanSeeOneThingAlone) {
    Object* runner = world_.CreateObject("Runner");
    runner->SetTag("Player");
    runner->transform().SetLocalPosition({0, 0, 10});
    Object* body = Box("Body", {0, 0, 0}, runner);
    Box("Head", {0, 1, 0}, body);
    Object* post = Box("Post", {2, 0, 12});

    ui_.Render();
    ScreenView v;
    SeeScreen(world_, kWindow, v);
    ASSERT_NE(Seen(v, "Head"), nullptr);
    EXPECT_NEAR(Seen(v, "Head")->center.x, 0.0f, 1e-5f);
    // The parent moves, the grandchild's box goes with it; a box that left
    // the frame is gone, and back when it comes back.
    runner->transform().SetLocalPosition({-1, 0, 10});
    post->transform().SetLocalPosition({2, 0, -12});
    SeeScreen(world_, kWindow, v);
    ASSERT_NE(Seen(v, "Head"), nullptr);
    EXPECT_NEAR(Seen(v, "Head")->center.x, -1.0f, 1e-5f);
    EXPECT_EQ(Seen(v, "Post"), nullptr);
    post->transform().SetLocalPosition({2, 0, 12});
    SeeScreen(world_, kWindow, v);
    ASSERT_NE(Seen(v, "Post"), nullptr);
    // A mesh changed in place, nothing moved: measured again.
    body->GetComponent<MeshRenderer>()->mesh = "Capsule"; // twice a box's height
    SeeScreen(world_, kWindow, v);
    ASSERT_NE(Seen(v, "Body"), nullptr);
    EXPECT_NEAR(Seen(v, "Body")->halfAxes[1].y, 1.0f, 1e-3f);

    // One thing alone: the same objects, worked out the same, as the whole view holds of it.
    ScreenView alone;
    SeeScreen(world_, kWindow, alone, {0, 0}, "Player");
    size_t players = 0;
    for (const SeenObject& o : v.objects) {
        if (o.thingTag != "Player") continue;
        ++players;
        const SeenObject* same = Seen(alone, std::string(o.name));
        ASSERT_NE(same, nullptr) << o.name;
        EXPECT_EQ(same->screen.min, o.screen.min);
        EXPECT_EQ(same->screen.max, o.screen.max);
        EXPECT_EQ(same->center, o.center);
    }
    EXPECT_EQ(players, 2u);
    EXPECT_EQ(alone.objects.size(), players);
    EXPECT_EQ(alone.widgets.size(), v.widgets.size());
}

TEST_F(ScreenViewTest, AKeptViewShowsWhatAWholeOneShowsAsTheCameraTurnsAndStillBoxesMove) {
    // A ring of boxes around the camera, far enough apart to fall in many
    // cells; several looks file them all as standing still.
    std::vector<Object*> ring;
    for (int i = 0; i < 72; ++i) {
        const float a = glm::radians(5.0f * float(i));
        ring.push_back(Box("Ring" + std::to_string(i), {std::sin(a) * 20.0f, 0.0f, std::cos(a) * 20.0f}));
    }
    ui_.Render();
    ScreenView kept, whole;
    auto same = [&](const std::string& when) {
        SeeScreen(world_, kWindow, kept);
        SeeScreenWhole(world_, kWindow, whole);
        ASSERT_EQ(kept.objects.size(), whole.objects.size()) << when;
        for (size_t i = 0; i < kept.objects.size(); ++i) {
            EXPECT_EQ(kept.objects[i].name, whole.objects[i].name) << when;
            EXPECT_EQ(kept.objects[i].screen.min, whole.objects[i].screen.min) << when;
            EXPECT_EQ(kept.objects[i].center, whole.objects[i].center) << when;
        }
    };
    for (int look = 0; look < 3; ++look) same("before the turn");
    // The camera turns full circle: every cell it left comes back into view.
    for (int step = 1; step <= 12; ++step) {
        CameraView view;
        view.rotation = glm::angleAxis(glm::radians(30.0f * float(step)), glm::vec3(0, 1, 0));
        brain_.SetDefaultView(view);
        same("turned " + std::to_string(30 * step) + " degrees");
    }
    EXPECT_FALSE(whole.objects.empty());
    // A filed box behind the camera comes round in front of it; another
    // grows where it stands; then one is switched off.
    ring[36]->transform().SetLocalPosition({0.0f, 0.0f, 12.0f});
    ring[1]->GetComponent<MeshRenderer>()->mesh = "Capsule";
    same("after two boxes changed");
    ASSERT_NE(Seen(kept, "Ring36"), nullptr);
    ring[0]->SetActive(false);
    same("after a box was switched off");
    EXPECT_EQ(Seen(kept, "Ring0"), nullptr);
}

TEST_F(ScreenViewTest, AnAttentiveViewLeavesOutWhatLiesWhollyFartherAndNothingNearer) {
    // A row of boxes running away from the camera, past the reach attended to.
    for (int i = 1; i <= 30; ++i) Box("Row" + std::to_string(i), {0.0f, -2.0f, 5.0f * float(i)});
    ui_.Render();
    ScreenView kept, whole, all;
    kept.attention = whole.attention = 42.0f;
    // Several looks: the still boxes are filed in cells, which the reach culls too.
    for (int look = 0; look < 4; ++look) {
        SeeScreen(world_, kWindow, kept);
        SeeScreenWhole(world_, kWindow, whole);
        SeeScreen(world_, kWindow, all);
        ASSERT_EQ(kept.objects.size(), whole.objects.size()) << "look " << look;
        for (size_t i = 0; i < kept.objects.size(); ++i) EXPECT_EQ(kept.objects[i].name, whole.objects[i].name);
    }
    // Every box within the reach is seen, none lying wholly beyond it, and
    // without a reach the whole row is.
    for (int i = 1; i <= 30; ++i) {
        const std::string name = "Row" + std::to_string(i);
        const float distance = glm::length(glm::vec3(0.0f, -2.0f, 5.0f * float(i)));
        if (distance <= 42.0f) {
            EXPECT_NE(Seen(kept, name), nullptr) << name;
        } else if (distance > 42.0f + 2.0f) {
            EXPECT_EQ(Seen(kept, name), nullptr) << name;
        }
        EXPECT_NE(Seen(all, name), nullptr) << name;
    }
    // Widening it again brings the far boxes back at once.
    kept.attention = 0.0f;
    SeeScreen(world_, kWindow, kept);
    EXPECT_EQ(kept.objects.size(), all.objects.size());
}

TEST_F(ScreenViewTest, ALookWhileNothingIsDrawnSeesCuesAsADrawnFrameShowsThem) {
    // A headless run: cosmetic spins rest, as nothing draws them.
    world_.tweens.SetCosmeticUnseen();
    auto spin = [](Object& o) {
        return TweenLocalRotate(o, {0, 360, 0}, 1.3f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    };
    Object* cue = Box("Cue", {0, 0, 10});
    Object* twin = Box("Twin", {2, 0, 10});
    Object* ornament = Box("Ornament", {-2, 0, 10});
    Object* behind = Box("Behind", {0, 0, -30});
    spin(*cue).SetCosmetic().SetCue();
    spin(*twin);
    spin(*ornament).SetCosmetic();
    spin(*behind).SetCosmetic().SetCue();
    const glm::quat start = cue->transform().localRotation();
    RunFrames(world_, 23, 1 / 60.f);
    ASSERT_EQ(cue->transform().localRotation(), start);

    const ScreenView v = See();
    const SeenObject* a = Seen(v, "Cue");
    const SeenObject* b = Seen(v, "Twin");
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->halfAxes[i], b->halfAxes[i]) << "axis " << i;
    EXPECT_EQ(ornament->transform().localRotation(), start) << "ornament: seen where it was left";
    EXPECT_EQ(behind->transform().localRotation(), start) << "out of a drawn frame's reach: left resting";
    // A view of one thing alone is no look at the frame: the spin rests on.
    RunFrames(world_, 5, 1 / 60.f);
    ScreenView alone;
    SeeScreen(world_, kWindow, alone, {0, 0}, "Player");
    EXPECT_NE(cue->transform().localRotation(), twin->transform().localRotation());
}

} // namespace
} // namespace eng
