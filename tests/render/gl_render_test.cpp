// Pictures from the real GL renderer (Mesa under Xvfb in CI), checked by
// regions rather than golden images so shading tweaks do not break them.
#include "tests/render/gl_fixture.h"

#include "engine/render/camera_math.h"
#include "engine/render/gl_program.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/scene_scale.h"
#include "engine/render/shaders.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>

namespace eng::testing {
namespace {

// Setting PIPDASH_TEST_SHOTS to a folder keeps each test's picture there, for a look by eye.
void KeepShot(const std::vector<uint8_t>& rgba, int w, int h, const char* name) {
    const char* dir = std::getenv("PIPDASH_TEST_SHOTS");
    if (dir && *dir) WritePng(std::string(dir) + "/" + name + ".png", rgba.data(), w, h);
}

DrawItem Item(MeshId mesh, glm::vec3 at, glm::vec4 color, glm::vec3 scale = glm::vec3(1)) {
    DrawItem d;
    d.mesh = mesh;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    d.material.color = color;
    return d;
}

// A red box on a wide ground, a blue ball to its right; the camera stands
// behind and above, looking along +Z and a little down. The light comes from
// the left (it travels toward +X), so the box's shadow falls to its right.
class SceneTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plane_ = renderer_->CreateMesh(MakePlane({60, 60}));
        box_ = renderer_->CreateMesh(MakeBox({1.5f, 1.5f, 1.5f}));
        sphere_ = renderer_->CreateMesh(MakeSphere(2, 0.6f));
        frame_.camera.position = {0, 4, -9};
        frame_.camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
        frame_.env.lightDirection = glm::normalize(glm::vec3(0.8f, -1.0f, 0.2f));
        frame_.items = {
            Item(plane_, {0, 0, 0}, {0.55f, 0.80f, 0.45f, 1}),
            Item(box_, {0, 0.75f, 0}, {0.90f, 0.15f, 0.12f, 1}),
            Item(sphere_, kSphereAt, {0.15f, 0.30f, 0.95f, 1}),
        };
    }

    glm::ivec2 Screen(glm::vec3 world) const {
        glm::vec3 s = WorldToScreen(frame_.camera, {540, 960}, world);
        return {int(s.x), int(s.y)};
    }

    static constexpr glm::vec3 kSphereAt{3.0f, 0.6f, 1.5f};
    MeshId plane_ = 0, box_ = 0, sphere_ = 0;
    FrameData frame_;
};

TEST_F(SceneTest, SkyAboveLitAndShadowedGroundBelowObjectsWhereTheyStand) {
    Draw(frame_);
    KeepShot(pixels_, width_, height_, "scene");

    glm::vec3 sky = Mean(270, 940);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the picture is sky blue";
    EXPECT_GT(Luma(sky), 0.5f);

    glm::vec3 ground = Mean(270, 20);
    EXPECT_GT(ground.g, ground.b) << "the bottom of the picture is the green ground";
    EXPECT_GT(ground.g, ground.r);

    // Two ground points at the same distance: left of the box in light,
    // right of it inside the box's shadow.
    glm::vec3 lit = Mean(Screen({-1.5f, 0, 0.2f}).x, Screen({-1.5f, 0, 0.2f}).y, 3);
    glm::vec3 shaded = Mean(Screen({1.5f, 0, 0.2f}).x, Screen({1.5f, 0, 0.2f}).y, 3);
    EXPECT_LT(Luma(shaded), 0.85f * Luma(lit)) << "lit " << Luma(lit) << " shadowed " << Luma(shaded);
    EXPECT_GT(shaded.g, shaded.b) << "a shadow darkens the ground, it does not replace it";

    glm::ivec2 boxFront = Screen({0, 0.75f, -0.75f});
    glm::vec3 box = Mean(boxFront.x, boxFront.y, 3);
    EXPECT_GT(box.r, 2.0f * box.g);
    EXPECT_GT(box.r, 2.0f * box.b);

    // +X shows on the right: the ball is blue where it stands and nothing is blue in its mirror image.
    glm::ivec2 ball = Screen(kSphereAt);
    ASSERT_GT(ball.x, 270 + 40);
    glm::vec3 right = Mean(ball.x, ball.y, 2);
    glm::vec3 mirrored = Mean(540 - ball.x, ball.y, 2);
    EXPECT_GT(right.b, right.r + 0.25f);
    EXPECT_LT(mirrored.b, mirrored.g) << "the left half shows ground where the ball would be if X were mirrored";
}

TEST_F(SceneTest, ShadowsCanBeSwitchedOff) {
    frame_.env.shadows = false;
    Draw(frame_);
    glm::ivec2 l = Screen({-1.5f, 0, 0.2f}), r = Screen({1.5f, 0, 0.2f});
    EXPECT_NEAR(Luma(Mean(l.x, l.y, 3)), Luma(Mean(r.x, r.y, 3)), 0.02f);
}

TEST_F(SceneTest, VignetteDarkensTheCornersNotTheCentre) {
    Draw(frame_);
    std::vector<uint8_t> plain = pixels_;
    auto plainAt = [&](int x, int y) {
        const uint8_t* p = &plain[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4];
        return Luma(glm::vec3(p[0], p[1], p[2]) / 255.0f);
    };
    frame_.env.vignetteIntensity = 0.225f;
    Draw(frame_);
    KeepShot(pixels_, width_, height_, "vignette");
    for (glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(537, 2), glm::ivec2(2, 957), glm::ivec2(537, 957)}) {
        EXPECT_LT(Luma(At(corner.x, corner.y)), 0.85f * plainAt(corner.x, corner.y)) << corner.x << "," << corner.y;
    }
    EXPECT_NEAR(Luma(At(270, 480)), plainAt(270, 480), 0.01f);
}

TEST_F(SceneTest, VignetteBuildsMadeAfterTheFirstFrameDrawAsThoseMadeOnDemand) {
    // The vignette's builds are left out of the renderer's creation: one
    // renderer makes them when its start is finished, the other when the
    // first vignette frame comes. Both draw the same bytes.
    frame_.env.vignetteIntensity = 0.225f;
    renderer_->FinishStart();
    ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
    Draw(frame_);
    const std::vector<uint8_t> finished = pixels_;

    auto onDemand = Renderer::CreateGles();
    ASSERT_TRUE(onDemand->Ok()) << onDemand->Error();
    // The same meshes in the same order get the same ids.
    ASSERT_EQ(onDemand->CreateMesh(MakePlane({60, 60})), plane_);
    ASSERT_EQ(onDemand->CreateMesh(MakeBox({1.5f, 1.5f, 1.5f})), box_);
    ASSERT_EQ(onDemand->CreateMesh(MakeSphere(2, 0.6f)), sphere_);
    ASSERT_TRUE(onDemand->Render(frame_, {540, 960})) << onDemand->Error();
    std::vector<uint8_t> drawn;
    int w = 0, h = 0;
    ASSERT_TRUE(onDemand->ReadPixels(drawn, w, h));
    EXPECT_TRUE(drawn == finished) << "the vignette drawn differs with where its builds were made";
}

TEST_F(SceneTest, NearItemsDrawTheSameBeforeAndAfterTheyTakeTheBuildsWithoutFog) {
    // Before the start is over everything draws with the fog builds; after
    // it the box and ball, nearer than the fog, take the builds without it
    // while the wide floor reaching into the fog keeps them.
    Draw(frame_);
    const std::vector<uint8_t> starting = pixels_;
    renderer_->FinishStart();
    ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
    Draw(frame_);
    EXPECT_TRUE(pixels_ == starting) << "near items drawn without fog maths differ from the fog builds at zero fog";
}

TEST_F(SceneTest, ThousandsOfRepeatedMeshesTakeFewDrawCalls) {
    std::vector<MeshId> meshes;
    for (int i = 0; i < 30; ++i) meshes.push_back(renderer_->CreateMesh(MakeCylinder(6 + i, 0.3f, 0.6f)));
    for (int i = 0; i < 3000; ++i) {
        glm::vec3 at(float(i % 10) - 4.5f, 0.3f, 2.0f + float(i / 10) * 0.5f);
        frame_.items.push_back(Item(meshes[size_t(i % 30)], at, {float(i % 3) / 2.0f, 0.6f, 0.3f, i % 50 ? 1.0f : 0.6f}));
    }
    Draw(frame_);
    KeepShot(pixels_, width_, height_, "crowd");
    const RenderStats& s = renderer_->Stats();
    EXPECT_GT(s.instances, 500);
    // 33 meshes with the fixture's three: at most four draws each in the view
    // (the far rows need no shadow lookups and take the build without, the
    // near ones need no fog), one each in the shadow map, one for every run
    // of see-through neighbours (60 of them), the sky.
    const int distinct = 33;
    EXPECT_LE(s.drawCalls, distinct * 4 + distinct + 60 + 1);
}

TEST_F(SceneTest, ASphereFarAwayDrawsItsCoarseLevelAndGoesWithItsLevels) {
    frame_.env.shadows = false;
    const MeshId ball = renderer_->CreateMeshLevels({{MakeSphere(2, 0.5f), 0.0f}, {MakeSphere(0, 0.5f), 40.0f}});
    struct Case {
        float z;
        int64_t triangles;
    };
    // 17 m from the camera it spans about 50 pixels of the 960, 69 m away about 12.
    for (Case c : {Case{8.0f, 320}, Case{60.0f, 20}}) {
        frame_.items = {Item(ball, {0, 4, c.z}, {1, 1, 1, 1})};
        Draw(frame_);
        EXPECT_EQ(renderer_->Stats().triangles, c.triangles) << "at " << c.z << " m";
    }
    renderer_->DestroyMesh(ball);
    Draw(frame_);
    EXPECT_EQ(renderer_->Stats().triangles, 0);
    EXPECT_TRUE(renderer_->Ok()) << renderer_->Error();
}

TEST_F(SceneTest, OutwardFacesAreTheOnesDrawn) {
    // A cube whose near face (-Z) is red and far face (+Z) blue, seen from in
    // front: culling the wrong side would show the far face from inside.
    MeshData cube = MakeBox();
    for (size_t i = 0; i < cube.positions.size(); ++i) {
        float nz = cube.normals[i].z;
        cube.colors.push_back(nz < -0.5f ? glm::vec4(1, 0, 0, 1) : nz > 0.5f ? glm::vec4(0, 0, 1, 1) : glm::vec4(0.5f));
    }
    MeshId id = renderer_->CreateMesh(cube);
    FrameData f;
    f.camera.position = {0, 0, -4};
    DrawItem d = Item(id, {0, 0, 0}, glm::vec4(1));
    d.material.lit = false;
    f.items = {d};
    f.env.fogEnd = 0; // no fog
    Draw(f);
    glm::vec3 c = Mean(270, 480);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.b, 0.1f);
}

TEST_F(SceneTest, ResizedFramebufferKeepsTheAspect) {
    // An unlit white ball on black, straight ahead: round at any window shape.
    FrameData f;
    f.camera.position = {0, 0, -6};
    f.env.skyTop = f.env.skyHorizon = glm::vec3(0);
    f.env.fogEnd = 0;
    DrawItem ball = Item(renderer_->CreateMesh(MakeSphere(3, 1.0f)), {0, 0, 0}, glm::vec4(1));
    ball.material.lit = false;
    f.items = {ball};

    auto extent = [&](bool horizontal) {
        int n = 0;
        int len = horizontal ? width_ : height_;
        for (int i = 0; i < len; ++i) {
            glm::vec3 p = horizontal ? At(i, height_ / 2) : At(width_ / 2, i);
            if (p.r > 0.5f) ++n;
        }
        return n;
    };

    Draw(f);
    int tallW = extent(true), tallH = extent(false);
    EXPECT_NEAR(tallW, tallH, 2);

    // The window reports its new size at once...
    SDL_SetWindowSize(window_->Handle(), 960, 540);
    for (int i = 0; i < 100 && window_->DrawableSize() != glm::ivec2(960, 540); ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    ASSERT_EQ(window_->DrawableSize(), glm::ivec2(960, 540));
    // ...but when its back buffer follows is up to the window system (X11 at
    // the next swap, SDL's offscreen driver never), so the wide frame goes
    // into a framebuffer of that size; the renderer draws into whatever is bound.
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 960, 540);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 960, 540);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    Draw(f, window_->DrawableSize());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), fbo) << "the shadow pass hands the caller's framebuffer back";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    KeepShot(pixels_, width_, height_, "wide");
    int wideW = extent(true), wideH = extent(false);
    EXPECT_NEAR(wideW, wideH, 2);
    // The vertical field of view is kept, so the ball shrinks with the window's height.
    EXPECT_NEAR(float(wideH) / float(tallH), 540.0f / 960.0f, 0.02f);
}

// A framebuffer of its own size, bound while it lives: the renderer draws
// into whatever is bound, as it does into a window's back buffer.
class BoundFramebuffer {
public:
    explicit BoundFramebuffer(glm::ivec2 size) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~BoundFramebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(2, buffers_);
    }
    bool Complete() const { return complete_; }
    GLuint Id() const { return fbo_; }

private:
    GLuint fbo_ = 0, buffers_[2] = {0, 0};
    bool complete_ = false;
};

TEST_F(SceneTest, ALargeWindowsSceneIsDrawnSmallerItsInterfaceAtFullSize) {
    // The scene of the fixture in a 1080 x 1920 framebuffer: drawn with every
    // pixel shaded, and with the scene at three quarters of the size,
    // stretched, without and with a white bar of the interface across it.
    const glm::ivec2 big{1080, 1920};
    BoundFramebuffer target(big);
    ASSERT_TRUE(target.Complete());
    UiQuad bar; // rows 1498-1500 and columns 140-939 whole
    bar.center = {540, 1499.5f};
    bar.size = {800, 3};
    auto drawWith = [&](int64_t maxPixels, bool withBar, std::vector<uint8_t>& out) {
        GlesOptions options;
        options.sceneMaxPixels = maxPixels;
        auto renderer = Renderer::CreateGles(options);
        ASSERT_TRUE(renderer->Ok()) << renderer->Error();
        FrameData f = frame_;
        f.items[0].mesh = renderer->CreateMesh(MakePlane({60, 60}));
        f.items[1].mesh = renderer->CreateMesh(MakeBox({1.5f, 1.5f, 1.5f}));
        f.items[2].mesh = renderer->CreateMesh(MakeSphere(2, 0.6f));
        if (withBar) f.ui = {bar};
        ASSERT_TRUE(renderer->Render(f, big)) << renderer->Error();
        EXPECT_EQ(renderer->Stats().sceneSize, SceneSizeFor(big, maxPixels));
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), target.Id()) << "the caller's framebuffer is bound again for what follows";
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(out, w, h));
        ASSERT_EQ(glm::ivec2(w, h), big);
    };
    std::vector<uint8_t> full, scaled, scaledBar;
    drawWith(0, false, full);
    drawWith(kDefaultScenePixels, false, scaled);
    drawWith(kDefaultScenePixels, true, scaledBar);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SceneSizeFor(big, kDefaultScenePixels), glm::ivec2(810, 1440));
    KeepShot(full, big.x, big.y, "large_full");
    KeepShot(scaledBar, big.x, big.y, "large_scaled");

    auto px = [&](const std::vector<uint8_t>& p, int x, int y) {
        const uint8_t* c = &p[(size_t(big.y - 1 - y) * size_t(big.x) + size_t(x)) * 4];
        return glm::ivec3(c[0], c[1], c[2]);
    };
    // The interface goes over the stretched scene at the window's own
    // pixels: the bar's rows are white to its edges, and the pixels beside
    // them are the scene's, untouched.
    for (int x = 130; x < 950; ++x) {
        for (int y = 1496; y <= 1502; ++y) {
            const bool inBar = x >= 140 && x < 940 && y >= 1498 && y <= 1500;
            ASSERT_EQ(px(scaledBar, x, y), inBar ? glm::ivec3(255) : px(scaled, x, y)) << x << ", " << y;
        }
    }
    // The scene reads the same: every region of 24 x 24 pixels within a few
    // levels of its colour drawn at full size (edges soften, nothing moves).
    int worst = 0;
    for (int y0 = 0; y0 + 24 <= big.y; y0 += 24) {
        for (int x0 = 0; x0 + 24 <= big.x; x0 += 24) {
            glm::ivec3 a(0), b(0);
            for (int y = y0; y < y0 + 24; ++y)
                for (int x = x0; x < x0 + 24; ++x) {
                    a += px(full, x, y);
                    b += px(scaled, x, y);
                }
            const glm::ivec3 d = glm::abs(a - b) / (24 * 24);
            worst = std::max({worst, d.r, d.g, d.b});
        }
    }
    EXPECT_LE(worst, 12) << "the largest difference of a region's mean, in levels of 255";
    EXPECT_NE(scaled, full) << "the scene was drawn smaller: its edges differ somewhere";
}

TEST_F(SceneTest, MaterialsAndFogColourWhatTheyCover) {
    // Boxes straight ahead, each filling the middle of the picture on its own.
    struct Case {
        const char* what;
        Material material;
        float distance;
        float scale;
        glm::vec3 expected;
        float tolerance;
    };
    Material unlit;
    unlit.color = {0.2f, 0.4f, 0.6f, 1};
    unlit.lit = false;
    Material glowing;
    glowing.color = {0, 0, 0, 1};
    glowing.emissive = {0, 0.8f, 0};
    Material half = unlit;
    half.color.a = 0.5f;
    Case cases[] = {
        {"unlit shows its colour exactly", unlit, 5.0f, 1.0f, {0.2f, 0.4f, 0.6f}, 0.01f},
        {"emissive adds light of its own", glowing, 5.0f, 1.0f, {0, 0.8f, 0}, 0.02f},
        {"half transparent over the black sky", half, 5.0f, 1.0f, {0.1f, 0.2f, 0.3f}, 0.02f},
        // 30 m wide at 200 m: wholly beyond the end, so the sky shows, not a fog-white box.
        {"past the fog's end it is drawn no more", unlit, 200.0f, 20.0f, {0, 0, 0}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameData f;
        f.env.skyTop = f.env.skyHorizon = glm::vec3(0);
        f.env.fogColor = {1, 1, 1};
        f.env.fogStart = 50.0f;
        f.env.fogEnd = 150.0f;
        DrawItem box = Item(box_, {0, 0, c.distance}, c.material.color, glm::vec3(c.scale));
        box.material = c.material;
        f.items = {box};
        Draw(f);
        glm::vec3 got = Mean(270, 480, 2);
        EXPECT_LT(glm::length(got - c.expected), c.tolerance) << got.r << " " << got.g << " " << got.b;
    }
    // Halfway into the fog the colour is halfway to the fog colour.
    FrameData f;
    f.env.skyTop = f.env.skyHorizon = glm::vec3(0);
    f.env.fogColor = {1, 1, 1};
    f.env.fogStart = 50.0f;
    f.env.fogEnd = 150.0f;
    DrawItem box = Item(box_, {0, 0, 100.0f + 0.75f * 20.0f}, unlit.color, glm::vec3(20.0f));
    box.material = unlit;
    f.items = {box};
    Draw(f);
    glm::vec3 got = Mean(270, 480, 2);
    EXPECT_LT(glm::length(got - glm::vec3(0.6f, 0.7f, 0.8f)), 0.02f) << got.r << " " << got.g << " " << got.b;
}

TEST_F(GlTest, UiFillsAndTexturesDrawAsTheySay) {
    FrameData f;
    f.env.skyTop = f.env.skyHorizon = glm::vec3(0);

    UiQuad bar;
    bar.center = {270, 800};
    bar.size = {200, 100};
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;

    UiQuad dial;
    dial.center = {270, 550};
    dial.size = {200, 200};
    dial.fill = FillMethod::Radial360;
    dial.fillOrigin = FillOrigin::Top;
    dial.fillAmount = 0.25f;
    dial.tint = {1, 1, 0, 1};

    // 2x2 image, top row first: red, green / blue, white.
    const uint8_t image[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    UiQuad pic;
    pic.center = {270, 250};
    pic.size = {200, 200};
    pic.texture = renderer_->CreateTexture(2, 2, image);

    UiQuad glass;
    glass.center = {100, 100};
    glass.size = {60, 60};
    glass.tint = {1, 1, 1, 0.5f};

    f.ui = {bar, dial, pic, glass};
    Draw(f);
    KeepShot(pixels_, width_, height_, "ui");

    EXPECT_GT(Luma(Mean(220, 800)), 0.95f) << "left half of the bar is filled";
    EXPECT_LT(Luma(Mean(320, 800)), 0.05f) << "right half is empty";

    glm::vec3 topRight = Mean(320, 600), topLeft = Mean(220, 600), bottomRight = Mean(320, 500);
    EXPECT_GT(topRight.r + topRight.g, 1.9f) << "a quarter from the top, clockwise: the top-right quadrant";
    EXPECT_LT(Luma(topLeft), 0.05f);
    EXPECT_LT(Luma(bottomRight), 0.05f);

    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 0.05f; };
    EXPECT_TRUE(near(Mean(220, 300), {1, 0, 0})) << "the image's top-left texel shows top-left";
    EXPECT_TRUE(near(Mean(320, 300), {0, 1, 0}));
    EXPECT_TRUE(near(Mean(220, 200), {0, 0, 1}));
    EXPECT_TRUE(near(Mean(320, 200), {1, 1, 1}));

    EXPECT_NEAR(Luma(Mean(100, 100)), 0.5f, 0.03f) << "half-transparent white over black";
    EXPECT_EQ(renderer_->Stats().uiQuads, 4);
}

TEST_F(GlTest, InterfaceTexturesShownSmallerStillAverageTheirTexels) {
    // Columns one texel wide, white and clear by turns. Shown at a quarter of
    // its width the mip levels average them to half-bright; a filter reading
    // the full-size level would land every pixel on one kind of column.
    std::vector<uint8_t> stripes(64 * 4);
    for (int x = 0; x < 64; x += 2) std::fill_n(&stripes[size_t(x) * 4], 4, uint8_t(255));
    const TextureId texture = renderer_->CreateTexture(64, 1, stripes.data());
    FrameData f;
    f.env.skyTop = f.env.skyHorizon = glm::vec3(0);
    UiQuad small;
    small.texture = texture;
    // Pixel centres fall on texel centres: 0.125 px to the left.
    small.center = {100.0f - 0.125f + 8.0f, 300.0f};
    small.size = {16, 16};
    UiQuad full = small; // shown texel for texel, the columns stay sharp
    full.center = {200.0f + 32.0f, 300.0f};
    full.size = {64, 16};
    f.ui = {small, full};
    Draw(f);
    KeepShot(pixels_, width_, height_, "ui_filter");
    for (int x = 101; x < 115; ++x) EXPECT_NEAR(Luma(At(x, 300)), 0.5f, 0.06f) << "quarter size, x " << x;
    for (int x = 201; x < 263; ++x) EXPECT_NEAR(Luma(At(x, 300)), x % 2 ? 0.0f : 1.0f, 0.02f) << "full size, x " << x;
}

TEST_F(GlTest, UiDrawsOverTheVignette) {
    FrameData f;
    f.env.skyTop = f.env.skyHorizon = glm::vec3(1);
    f.env.vignetteIntensity = 1.0f;
    UiQuad corner;
    corner.center = {20, 20};
    corner.size = {30, 30};
    f.ui = {corner};
    Draw(f);
    EXPECT_GT(Luma(At(20, 20)), 0.98f);
    EXPECT_LT(Luma(At(60, 60)), 0.7f);
}

TEST_F(GlTest, TheWindowHasAnEsContextOfTheAskedSize) {
    EXPECT_TRUE(window_->Gl().es);
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    EXPECT_EQ(window_->DrawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(window_->Size(), glm::ivec2(540, 960));
}

TEST_F(GlTest, BrokenShadersAreReportedWithTheirName) {
    GlProgram program;
    std::string error;
    EXPECT_FALSE(program.Build("test program", "void main() { gl_Position = vec4(undefinedThing); }",
                               shaders::kUiFragment, false, error));
    EXPECT_NE(error.find("vertex shader of 'test program' failed to compile"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

// The fallback for drivers that refuse ES: the same shaders must build as
// GLSL 3.30 core and draw the same picture.
TEST(GlesRenderer, DrawsOnADesktopCoreContextToo) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("core", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no desktop core context here: " << SDL_GetError();
    }
    {
        std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_EQ(version.find("OpenGL ES"), std::string::npos) << version;
        auto renderer = Renderer::CreateGles();
        ASSERT_TRUE(renderer->Ok()) << renderer->Error();
        FrameData f;
        f.env.skyTop = f.env.skyHorizon = glm::vec3(0.0f, 0.0f, 1.0f);
        DrawItem box = Item(renderer->CreateMesh(MakeBox()), {0, 0, 3}, {1, 0, 0, 1});
        f.items = {box};
        UiQuad corner;
        corner.center = {4, 4};
        corner.size = {8, 8};
        corner.tint = {0, 1, 0, 1};
        f.ui = {corner};
        ASSERT_TRUE(renderer->Render(f, {64, 64})) << renderer->Error();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(px, w, h));
        auto at = [&](int x, int y) { return &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; };
        EXPECT_GT(at(32, 32)[0], 100);   // the lit red box in the middle
        EXPECT_EQ(at(32, 32)[2], 0);
        EXPECT_GT(at(32, 62)[2], 200);   // sky above it
        EXPECT_EQ(at(3, 3)[1], 255);     // the green quad in the corner
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GlesRenderer, WithoutAContextItRefusesToDraw) {
    auto renderer = Renderer::CreateGles();
    EXPECT_FALSE(renderer->Ok());
    EXPECT_NE(renderer->Error().find("no current GL context"), std::string::npos) << renderer->Error();
    EXPECT_FALSE(renderer->Render(FrameData{}, {64, 64}));
}

TEST(NullRenderer, AcceptsEverythingAndDrawsNothing) {
    auto r = Renderer::CreateNull();
    MeshId a = r->CreateMesh(MakeBox()), b = r->CreateMesh(MeshData{});
    TextureId t = r->CreateTexture(1, 1, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_NE(t, 0u);
    FrameData f;
    f.items.push_back(Item(a, {0, 0, 5}, glm::vec4(1)));
    EXPECT_TRUE(r->Render(f, {8, 4}));
    EXPECT_EQ(r->Stats().drawCalls, 0);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r->ReadPixels(px, w, h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    ASSERT_EQ(px.size(), 8u * 4u * 4u);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[3], 255);
}

} // namespace
} // namespace eng::testing
