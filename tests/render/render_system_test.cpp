// The render system's flattening of a world into frame data, against the
// null renderer: no display needed.
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_lists.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"
#include "engine/render/text_rasterizer.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Builds small worlds, runs whole frames on them and checks the frame data the render system
// leaves behind, so placement, materials, environment, interface quads and text are tested as
// plain values. The fixture's helpers create a mesh object, run one frame and hand back the
// system's last frame; a test then changes components between frames and looks again. The two
// tests without the fixture install the system into a world of their own, to check ownership and
// the separation of worlds. The fixed step declared here drives each frame.
constexpr float kDt = 1.0f / 60.0f;

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : renderer_(Renderer::CreateNull()), brain_(world_), system_(world_, *renderer_) {
        system_.SetDrawableSize({540, 960});
    }

    // Sets the local position, so for an object without a parent it is also the world position
    // that the draw item should carry.
    MeshRenderer& Mesh(const char* name, const char* mesh, glm::vec3 at, Object* parent = nullptr) {
        Object* o = world_.CreateObject(name, parent);
        o->transform().SetLocalPosition(at);
        MeshRenderer& r = o->AddComponent<MeshRenderer>();
        r.mesh = mesh;
        return r;
    }
    // Items come in no promised order: find one by where it stands.
    static const DrawItem* ItemAt(const FrameData& f, glm::vec3 at) {
        // The fourth column of a model matrix is its translation. The comparison is exact, so
        // tests use positions that floats hold without rounding. The pointer leads into the given
        // frame and is valid only as long as that frame's items are.
        for (const DrawItem& d : f.items)
            if (glm::vec3(d.model[3]) == at) return &d;
        return nullptr;
    }
    // Runs a frame first, so changes made since the last call are picked up. It returns a
    // reference; a test that compares two frames copies the first one before asking for the next.
    const FrameData& Frame() {
        RunFrame(world_, kDt);
        return system_.LastFrame();
    }

    // Declaration order matters: members are built top down and destroyed bottom up, so the brain
    // and the system get a live world and renderer, and are gone before either of them.
    World world_;
    std::unique_ptr<Renderer> renderer_;
    CameraBrain brain_;
    RenderSystem system_;
};

TEST_F(RenderSystemTest, DrawsEnabledRenderersOnActiveObjectsWithTheirCurrentPlacement) {
    MeshRenderer& a = Mesh("A", "Box", {1, 0, 0});
    MeshRenderer& b = Mesh("B", "Box", {2, 0, 0});
    Object* parent = world_.CreateObject("Parent");
    MeshRenderer& c = Mesh("C", "Sphere", {0, 1, 0}, parent);
    c.castShadow = false;

    // A copy, because the mesh handle of the third item is compared again after another frame has
    // run.
    const FrameData f = Frame();
    ASSERT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.items[0].mesh, f.items[1].mesh) << "a primitive is made once and shared";
    EXPECT_NE(f.items[0].mesh, f.items[2].mesh);
    EXPECT_EQ(glm::vec3(f.items[1].model[3]), glm::vec3(2, 0, 0));
    EXPECT_FALSE(f.items[2].castShadow);

    // Moving a parent moves the child's cached matrix too; material writes show at once.
    parent->transform().SetPosition({0, 0, 5});
    b.material.color = {0, 0, 1, 0.5f};
    a.SetEnabled(false);
    const FrameData& g = Frame();
    ASSERT_EQ(g.items.size(), 2u);
    // The child keeps its local (0, 1, 0) under a parent now at (0, 0, 5), which puts it at (0, 1,
    // 5) in the world.
    const DrawItem* moved = ItemAt(g, {0, 1, 5});
    const DrawItem* recoloured = ItemAt(g, {2, 0, 0});
    ASSERT_TRUE(moved && recoloured);
    EXPECT_EQ(recoloured->material.color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(moved->mesh, f.items[2].mesh);

    parent->SetActive(false);
    world_.Destroy(&b.object());
    RunFrame(world_, kDt);
    EXPECT_TRUE(Frame().items.empty()) << "inactive and destroyed objects draw nothing";
    parent->SetActive(true);
    a.SetEnabled(true);
    // Three were made and B was destroyed, so switching A and the parent back on leaves A and C.
    EXPECT_EQ(Frame().items.size(), 2u);
}

TEST_F(RenderSystemTest, UnknownMeshNamesDrawNothingAndAreLoggedOnce) {
    LogCapture log;
    // Three renderers share one bad name over two frames, so a single log entry shows the message
    // is held back per name, not per renderer or per frame.
    Mesh("Typo", "Bxo", {0, 0, 0});
    Mesh("Typo2", "Bxo", {0, 0, 0});
    MeshRenderer& fixed = Mesh("Later", "Bxo", {0, 0, 0});
    Frame();
    EXPECT_TRUE(Frame().items.empty());
    EXPECT_EQ(log.Count("MeshRenderer: unknown mesh \"Bxo\""), 1);
    fixed.mesh = "RoundedBox"; // a renamed mesh is looked up again
    EXPECT_EQ(Frame().items.size(), 1u);
}

TEST_F(RenderSystemTest, MeshAssetsWinOverTheNameAndAreSharedBetweenRenderers) {
    auto asset = ParseMeshAsset(nlohmann::json::parse(
        R"({"parts": [{"primitive": "Box", "size": [1, 2, 1]}, {"primitive": "Cone", "position": [0, 1.5, 0]}]})"));
    ASSERT_FALSE(asset->data.indices.empty());
    MeshRenderer& a = Mesh("A", "Box", {0, 0, 0});
    MeshRenderer& b = Mesh("B", "Sphere", {0, 0, 0});
    MeshRenderer& plain = Mesh("C", "Box", {0, 0, 0});
    // A and B name different meshes but share the asset, so equal handles can only come from the
    // asset. C has the same name as A and no asset, so its handle must differ.
    a.meshAsset.asset = b.meshAsset.asset = asset;
    const FrameData& f = Frame();
    ASSERT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.items[0].mesh, f.items[1].mesh);
    EXPECT_NE(f.items[0].mesh, f.items[2].mesh);
    (void)plain;
}

TEST_F(RenderSystemTest, CameraEnvironmentAndVignetteComeFromTheScene) {
    const FrameData& none = Frame();
    EXPECT_EQ(none.env.skyTop, Environment{}.skyTop) << "no environment: the defaults";
    EXPECT_EQ(none.env.vignetteIntensity, 0.0f);

    Object* rigObject = world_.CreateObject("Rig");
    rigObject->transform().SetPosition({3, 4, 5});
    rigObject->AddComponent<CameraRig>().fieldOfView = 50.0f;
    Object* sceneObject = world_.CreateObject("Scene");
    auto& env = sceneObject->AddComponent<SceneEnvironment>();
    env.skyTop = {0.1f, 0.2f, 0.3f, 1};
    env.fogEnd = 90.0f;
    // The light then follows the object's forward axis: +Z turned 90 degrees about X is (0, -1,
    // 0), hence the y of -1 checked below.
    env.useObjectRotation = true;
    sceneObject->transform().SetEulerAngles({90, 0, 0}); // +Z turned straight down
    // Keeps its default priority and sits on another object than the second volume, so it can take
    // over when that one is switched off at the end.
    auto& low = sceneObject->AddComponent<PostProcessVolume>();
    low.vignetteIntensity = 0.9f;
    Object* globalVolume = world_.CreateObject("GlobalVolume");
    auto& volume = globalVolume->AddComponent<PostProcessVolume>();
    volume.priority = 1;
    volume.vignetteIntensity = 0.225f;
    volume.vignetteColor = {0.2f, 0, 0, 1};

    const FrameData& f = Frame();
    // One frame after the first rig appears the camera stands exactly on it, with no blend from
    // the view used before.
    EXPECT_EQ(f.camera.position, glm::vec3(3, 4, 5));
    EXPECT_FLOAT_EQ(f.camera.fovYDegrees, 50.0f);
    EXPECT_EQ(f.env.skyTop, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(f.env.fogEnd, 90.0f);
    EXPECT_NEAR(f.env.lightDirection.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.env.vignetteIntensity, 0.225f) << "the higher-priority volume";
    EXPECT_EQ(f.env.vignetteColor, glm::vec3(0.2f, 0, 0));

    volume.vignetteIntensity = 3.0f;
    EXPECT_FLOAT_EQ(Frame().env.vignetteIntensity, 1.0f) << "clamped to 0..1";
    globalVolume->SetActive(false);
    EXPECT_FLOAT_EQ(Frame().env.vignetteIntensity, 0.9f);
}

TEST_F(RenderSystemTest, InterfaceQuadsAreBuiltForTheDrawableSize) {
    UiSystem ui(world_);
    world_.input.screenSize = {540, 960};
    Object* canvas = world_.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Object* panel = world_.CreateObject("Panel", canvas);
    auto& rt = panel->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its parent, so its
    // quad should match the drawable exactly.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    panel->AddComponent<Image>();

    const FrameData& f = Frame();
    ASSERT_EQ(f.ui.size(), 1u);
    EXPECT_EQ(f.ui[0].size, glm::vec2(540, 960));
    // A high-density screen: twice the framebuffer pixels of the window's.
    system_.SetDrawableSizeCallback([] { return glm::ivec2(1080, 1920); });
    // The input's screen size is still 540 x 960; only the drawable doubled, and the quad must
    // follow the drawable.
    const FrameData& g = Frame();
    ASSERT_EQ(g.ui.size(), 1u);
    EXPECT_EQ(g.ui[0].size, glm::vec2(1080, 1920));
    EXPECT_EQ(system_.DrawableSize(), glm::ivec2(1080, 1920));
}

TEST_F(RenderSystemTest, TextMeshesBecomeQuadsSizedByFontSizeAndPlacedByAnchor) {
    // Text needs a font to be turned into a texture, so a machine without one skips the test
    // instead of failing it.
    if (FindDefaultFontPath().empty()) GTEST_SKIP() << "no font installed";
    Object* o = world_.CreateObject("Label");
    o->transform().SetPosition({1, 2, 3});
    TextMesh& label = o->AddComponent<TextMesh>();
    label.text = "x2";
    label.fontSize = 0.5f;
    label.color = {1, 0.8f, 0, 1};

    const FrameData f = Frame();
    ASSERT_EQ(f.worldQuads.size(), 1u);
    const WorldQuad centred = f.worldQuads[0];
    EXPECT_NE(centred.texture, 0u);
    EXPECT_EQ(centred.tint, glm::vec4(1, 0.8f, 0, 1));
    EXPECT_EQ(glm::vec3(centred.model[3]), glm::vec3(1, 2, 3));
    // With no rotation and a scale of one, the diagonal of the matrix holds the quad's width and
    // height in world units.
    const float width = centred.model[0][0], height = centred.model[1][1];
    EXPECT_GT(width, 0.0f);
    EXPECT_NEAR(height, 0.5f, 0.2f) << "one line is about fontSize tall";

    label.anchor = TextMeshAnchor::Left;
    o->transform().SetLocalScale(glm::vec3(2.0f));
    const FrameData g = Frame();
    ASSERT_EQ(g.worldQuads.size(), 1u);
    EXPECT_EQ(g.worldQuads[0].texture, centred.texture) << "the same text is not drawn again";
    // The matrix places the quad's middle. At scale 2 the quad is 2 * width wide, so with its left
    // edge at x = 1 the middle lies half of that, one width, further right.
    EXPECT_NEAR(g.worldQuads[0].model[3].x, 1.0f + width, 1e-4f) << "left edge at the object, scaled with it";
    EXPECT_NEAR(g.worldQuads[0].model[0][0], 2.0f * width, 1e-4f);

    label.text = "a longer label";
    const FrameData h = Frame();
    ASSERT_EQ(h.worldQuads.size(), 1u);
    // The object is still scaled by 2, so the old text would measure 2 * width; the longer one
    // must be more than twice that.
    EXPECT_GT(h.worldQuads[0].model[0][0], 2.0f * width * 2.0f);

    label.SetEnabled(false);
    EXPECT_TRUE(Frame().worldQuads.empty());
    label.SetEnabled(true);
    label.text.clear();
    EXPECT_TRUE(Frame().worldQuads.empty()) << "empty text draws nothing";
}

TEST(RenderSystemInstall, InstallMakesOneSystemAndABrainOwnedByTheWorld) {
    // Declared before the world so that it outlives the system the world owns, which holds a
    // reference to it.
    auto renderer = Renderer::CreateNull();
    World world;
    RenderSystem* system = RenderSystem::Install(world, *renderer);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(RenderSystem::Install(world, *renderer), system);
    EXPECT_NE(CameraBrain::Find(world), nullptr);
    Object* o = world.CreateObject("Box");
    o->AddComponent<MeshRenderer>();
    RunFrame(world, kDt);
    // The item is listed although nothing is drawn: flattening the world does not depend on what
    // the renderer does with the result.
    EXPECT_EQ(system->LastFrame().items.size(), 1u);
    EXPECT_EQ(system->LastFrameStats().drawCalls, 0) << "the null renderer draws nothing";
    // Takes the installed system and brain along, so the system pointer from above must not be
    // used past this line.
    world.DestroyAllObjects();
    EXPECT_EQ(RenderSystem::Find(world), nullptr);
    EXPECT_EQ(CameraBrain::Find(world), nullptr);
}

// Each world lists its own components: a second world's meshes, texts and
// environment never reach the first world's picture, and a world that shuts
// down takes its lists along while the other draws on.
TEST(RenderLists, BelongToTheirWorld) {
    auto renderer = Renderer::CreateNull();
    World world;
    RenderSystem* system = RenderSystem::Install(world, *renderer);
    Object* box = world.CreateObject("Box");
    box->AddComponent<MeshRenderer>();
    {
        World other;
        for (int i = 0; i < 3; ++i) other.CreateObject("OtherBox")->AddComponent<MeshRenderer>();
        Object* scene = other.CreateObject("OtherScene");
        scene->AddComponent<SceneEnvironment>().skyTop = {0.9f, 0.1f, 0.1f, 1};
        scene->AddComponent<PostProcessVolume>().vignetteIntensity = 0.5f;
        scene->AddComponent<TextMesh>().text = "OTHER";
        // The other world has lists although no render system was installed in it; adding the
        // components is enough.
        ASSERT_NE(RenderLists::Find(other), nullptr);
        EXPECT_EQ(RenderLists::Find(other)->meshes.Items().size(), 3u);
        EXPECT_EQ(RenderLists::Find(world)->meshes.Items().size(), 1u);

        RunFrame(world, kDt);
        EXPECT_EQ(system->LastFrame().items.size(), 1u);
        EXPECT_TRUE(system->LastFrame().worldQuads.empty());
        EXPECT_EQ(system->LastFrame().env.skyTop, Environment{}.skyTop);
        EXPECT_EQ(system->LastFrame().env.vignetteIntensity, 0.0f);
    }
    // A second renderer on the same object counts as an item of its own, and it registers after
    // the other world has been destroyed.
    box->AddComponent<MeshRenderer>();
    RunFrame(world, kDt);
    EXPECT_EQ(system->LastFrame().items.size(), 2u);
    // Switching off the one object takes both of its renderers out.
    box->SetActive(false);
    RunFrame(world, kDt);
    EXPECT_TRUE(system->LastFrame().items.empty()) << "disabled renderers leave the list";
}

} // namespace
} // namespace eng
