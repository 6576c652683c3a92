// Whole frames through the scene components: objects with mesh renderers, an
// environment, camera rigs, a vignette volume and the interface, drawn by the
// render system with the real GL renderer (Mesa under Xvfb in CI). Checked by
// regions, so shading tweaks do not break them.
#include "tests/render/gl_fixture.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/camera_math.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"
#include "engine/render/text_rasterizer.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace eng::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A red box on a wide green ground, lit from the left so its shadow falls to
// its right; a blue ball far off to the side with a rig of its own.
class SceneRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        brain_ = std::make_unique<CameraBrain>(world_);
        system_ = std::make_unique<RenderSystem>(world_, *renderer_);
        system_->SetDrawableSize({540, 960});

        Object* scene = world_.CreateObject("Environment");
        env_ = &scene->AddComponent<SceneEnvironment>();
        env_->lightDirection = glm::normalize(glm::vec3(0.8f, -1.0f, 0.2f));

        Mesh("Ground", "Plane", {0, 0, 0}, {60, 1, 60}, {0.55f, 0.80f, 0.45f, 1});
        box_ = &Mesh("Box", "Box", {0, 0.75f, 0}, glm::vec3(1.5f), {0.90f, 0.15f, 0.12f, 1});
        Mesh("Ball", "Sphere", kBallAt, glm::vec3(2.0f), {0.15f, 0.30f, 0.95f, 1});

        mainRig_ = &Rig("MainRig", {0, 4, -9}, 10);
        ballRig_ = &Rig("BallRig", kBallAt + glm::vec3(0, 4, -9), 0);
    }

    MeshRenderer& Mesh(const char* name, const char* mesh, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
        Object* o = world_.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        MeshRenderer& r = o->AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material.color = color;
        return r;
    }

    // Behind and above its spot, looking along +Z and a little down.
    CameraRig& Rig(const char* name, glm::vec3 at, int priority) {
        Object* o = world_.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({20, 0, 0});
        CameraRig& r = o->AddComponent<CameraRig>();
        r.priority = priority;
        return r;
    }

    // Runs frames and reads the last one back through a screenshot file, the
    // way the game's --screenshot does.
    void Frames(int n) {
        RunFrames(world_, n, kDt);
        ASSERT_TRUE(system_->LastRenderOk()) << renderer_->Error();
        const std::string path =
            (std::filesystem::temp_directory_path() / ("pipdash_scene_" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(system_->Screenshot(path));
        BitmapResult shot = LoadPng(path);
        std::filesystem::remove(path);
        ASSERT_TRUE(shot) << shot.error;
        pixels_ = std::move(shot.image.rgba);
        width_ = shot.image.width;
        height_ = shot.image.height;
        if (const char* dir = std::getenv("PIPDASH_TEST_SHOTS"); dir && *dir) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(dir) + "/scene_" + info->name() + "_" + std::to_string(shots_++) + ".png", pixels_.data(),
                     width_, height_);
        }
    }

    glm::ivec2 Screen(glm::vec3 world) const {
        glm::vec3 s = WorldToScreen(brain_->CurrentView(), {width_, height_}, world);
        return {int(s.x), int(s.y)};
    }
    glm::vec3 MeanAt(glm::vec3 world, int half = 3) const {
        glm::ivec2 p = Screen(world);
        return Mean(p.x, p.y, half);
    }
    static bool IsRed(glm::vec3 c) { return c.r > 0.4f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }
    static bool IsBlue(glm::vec3 c) { return c.b > 0.4f && c.b > 1.5f * c.r && c.b > 1.2f * c.g; }

    static constexpr glm::vec3 kBallAt{40.0f, 1.0f, 0.0f};
    World world_;
    std::unique_ptr<CameraBrain> brain_;
    std::unique_ptr<RenderSystem> system_;
    SceneEnvironment* env_ = nullptr;
    MeshRenderer* box_ = nullptr;
    CameraRig* mainRig_ = nullptr;
    CameraRig* ballRig_ = nullptr;
    int shots_ = 0;

public:
    void TearDown() override {
        // The system hands its meshes back to the renderer, which must still be there.
        system_.reset();
        brain_.reset();
        world_.DestroyAllObjects();
    }
};

TEST_F(SceneRenderTest, SkyAtTheTopLitAndShadowedGroundBelowAndTheBoxWhereItStands) {
    Frames(1);
    ASSERT_EQ(width_, 540);
    ASSERT_EQ(height_, 960);

    const glm::vec3 sky = Mean(270, 940);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the picture is sky blue";
    const glm::vec3 ground = Mean(270, 20);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b) << "the bottom of the picture is the green ground";

    // Two ground points at the same distance: left of the box in light, right of it in its shadow.
    const glm::vec3 lit = MeanAt({-1.6f, 0, 0.2f});
    const glm::vec3 shaded = MeanAt({1.6f, 0, 0.2f});
    EXPECT_GT(Luma(lit), Luma(shaded) + 0.08f);
    EXPECT_GT(shaded.g, shaded.r) << "a shadow darkens the ground, it does not change its colour";
    EXPECT_TRUE(IsRed(MeanAt({0, 0.75f, -0.76f}))) << "the box's front face";

    // A changed material, a moved object and a disabled renderer show in the next frame.
    box_->material.color = {0.1f, 0.2f, 0.95f, 1};
    Frames(1);
    EXPECT_TRUE(IsBlue(MeanAt({0, 0.75f, -0.76f})));
    box_->transform().SetPosition({-2.5f, 0.75f, 0});
    Frames(1);
    EXPECT_TRUE(IsBlue(MeanAt({-2.5f, 0.75f, -0.76f})));
    EXPECT_GT(MeanAt({0, 0.1f, -0.3f}).g, 0.4f) << "the ground shows where the box stood";
    box_->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(IsBlue(MeanAt({-2.5f, 0.75f, -0.76f})));
}

TEST_F(SceneRenderTest, APriorityChangeMovesThePictureAfterTheBlendNotBefore) {
    Frames(1);
    const glm::ivec2 boxPixel = Screen({0, 0.75f, -0.76f});
    ASSERT_TRUE(IsRed(Mean(boxPixel.x, boxPixel.y, 3)));

    ballRig_->priority = 20; // blends in over its default 2 s
    Frames(1);
    EXPECT_TRUE(IsRed(Mean(boxPixel.x, boxPixel.y, 3))) << "one frame into the blend the picture has hardly moved";
    Frames(58);
    EXPECT_FALSE(IsRed(Mean(boxPixel.x, boxPixel.y, 3))) << "half way the camera is between the two";
    Frames(62);
    EXPECT_FALSE(brain_->IsBlending());
    EXPECT_TRUE(IsBlue(Mean(270, Screen(kBallAt).y, 3))) << "after the blend the ball is in the middle";
    EXPECT_EQ(Screen(kBallAt).x, 270);
}

TEST_F(SceneRenderTest, AVignetteVolumeOfA225DarkensTheCornersNotTheCentre) {
    Object* volumeObject = world_.CreateObject("GlobalVolume");
    PostProcessVolume& volume = volumeObject->AddComponent<PostProcessVolume>();
    Frames(1);
    const std::vector<uint8_t> plain = pixels_;
    const glm::vec3 corners[] = {Mean(8, 8), Mean(531, 8), Mean(8, 951), Mean(531, 951)};
    const glm::vec3 centre = Mean(270, 480);

    volume.vignetteIntensity = 0.225f; // the hit effect's peak
    Frames(1);
    const glm::vec3 shaded[] = {Mean(8, 8), Mean(531, 8), Mean(8, 951), Mean(531, 951)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Luma(shaded[i]), Luma(corners[i]) * 0.85f);
    }
    EXPECT_NEAR(Luma(Mean(270, 480)), Luma(centre), 0.01f);

    volume.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(pixels_, plain) << "a disabled volume leaves the picture as it was";
}

TEST_F(SceneRenderTest, AResizedWindowKeepsTheAspectOfTheSceneAndTheInterface) {
    // A square interface badge in the middle of the canvas.
    UiSystem ui(world_);
    Object* canvas = world_.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Object* badge = world_.CreateObject("Badge", canvas);
    auto& rt = badge->AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.9f};
    rt.sizeDelta = {200, 200};
    badge->AddComponent<Image>().color = {1, 1, 1, 1};
    system_->SetDrawableSizeCallback([this] { return window_->DrawableSize(); });

    // Pixels along a row or column through a point that pass a test.
    auto run = [&](glm::ivec2 at, bool horizontal, auto pass) {
        int n = 0;
        const int len = horizontal ? width_ : height_;
        for (int i = 0; i < len; ++i)
            if (pass(horizontal ? At(i, at.y) : At(at.x, i))) ++n;
        return n;
    };
    auto white = [](glm::vec3 c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; };
    auto measure = [&](float& boxAspect, float& badgeAspect) {
        const glm::ivec2 boxCentre = Screen({0, 0.75f, -0.76f});
        boxAspect = float(run(boxCentre, true, IsRed)) / float(run(boxCentre, false, IsRed));
        const glm::ivec2 badgeCentre{width_ / 2, int(0.9f * float(height_))};
        badgeAspect = float(run(badgeCentre, true, white)) / float(run(badgeCentre, false, white));
    };

    Frames(1);
    float tallBox = 0, tallBadge = 0;
    measure(tallBox, tallBadge);
    EXPECT_NEAR(tallBadge, 1.0f, 0.03f);

    SDL_SetWindowSize(window_->Handle(), 720, 960);
    for (int i = 0; i < 100 && window_->DrawableSize() != glm::ivec2(720, 960); ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    ASSERT_EQ(window_->DrawableSize(), glm::ivec2(720, 960));
    world_.input.screenSize = {720, 960}; // what the input backend reports after a resize
    // When the window's back buffer follows is up to the window system, so the
    // frame goes into a framebuffer of the new size (the renderer draws into
    // whatever is bound).
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 720, 960);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 720, 960);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    Frames(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);

    ASSERT_EQ(width_, 720);
    float wideBox = 0, wideBadge = 0;
    measure(wideBox, wideBadge);
    EXPECT_NEAR(wideBox, tallBox, 0.04f * tallBox) << "the box is not stretched with the window";
    EXPECT_NEAR(wideBadge, 1.0f, 0.03f) << "the interface keeps its square";
}

TEST_F(SceneRenderTest, WorldTextFacesTheCameraAndIsHiddenByWhatStandsInFront) {
    if (FindDefaultFontPath().empty()) GTEST_SKIP() << "no font installed";
    // A block of yellow text standing on the ground right of the box, facing -Z.
    Object* o = world_.CreateObject("Label");
    o->transform().SetPosition({3.0f, 1.5f, 0.0f});
    TextMesh& label = o->AddComponent<TextMesh>();
    label.text = "\u2588\u2588"; // full blocks: solid pixels to read
    label.fontSize = 2.0f;
    label.color = {1.0f, 0.9f, 0.0f, 1.0f};
    Frames(1);
    const glm::vec3 c = MeanAt({3.0f, 1.5f, 0.0f}, 2);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.7f);
    EXPECT_LT(c.b, 0.2f) << "the text's colour where it stands";

    // The box on the line from the camera to the label's middle.
    const glm::vec3 eye = brain_->CurrentView().position;
    box_->transform().SetPosition(glm::mix(eye, glm::vec3(3.0f, 1.5f, 0.0f), 0.75f));
    Frames(1);
    EXPECT_TRUE(IsRed(MeanAt({3.0f, 1.5f, 0.0f}, 2))) << "the box hides the text behind it";
}

} // namespace
} // namespace eng::testing
