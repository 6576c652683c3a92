// The presentation components and assets written in scene data: every field
// reads back, assets come from the manifest, and what was read is drawn and
// animated (null renderer, no display).
#include "engine/anim/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_environment.h"
#include "engine/render/text_mesh.h"
#include "engine/time/frame_loop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// These pair with the EngLinkAnchor_ calls inside the tests. A linker takes an object out of a
// static library only when something refers to it, so code that merely registers itself needs such
// a reference.
ENG_USE_LINK_ANCHOR(Render);
ENG_USE_LINK_ANCHOR(Camera);
ENG_USE_LINK_ANCHOR(Anim);

namespace eng {
namespace {

TEST(PresentationData, ComponentsAndAssetsLoadFromDataAndDrawAndAnimate) {
    EngLinkAnchor_Render();
    EngLinkAnchor_Camera();
    EngLinkAnchor_Anim();
    auto renderer = Renderer::CreateNull(); // outlives the world, which hands its meshes back
    World world;
    RenderSystem* system = RenderSystem::Install(world, *renderer);
    AssetLibrary assets;
    // The loaders have to be in the library before the scene loads, because its components fetch
    // meshes, materials and controllers from there.
    RegisterPresentationLoaders(assets);
    SceneLoader loader(PIPDASH_RENDER_FIXTURES "/stage", assets);
    loader.Install(world);
    ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();

    const auto* env = world.Find("Environment")->GetComponent<SceneEnvironment>();
    ASSERT_NE(env, nullptr);
    // The expected value is a colour byte on the 0 to 255 scale, 128 giving about 0.502, hence a
    // tolerance instead of an exact match.
    EXPECT_NEAR(env->skyTop.b, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(env->shadows);
    EXPECT_TRUE(env->useObjectRotation);
    const auto* volume = world.Find("GlobalVolume")->GetComponent<PostProcessVolume>();
    EXPECT_FLOAT_EQ(volume->vignetteIntensity, 0.1f);
    EXPECT_EQ(volume->vignetteColor, (Color{0.3f, 0, 0, 1}));

    const auto* ground = world.Find("Ground")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ground->mesh, "Plane");
    EXPECT_FALSE(ground->castShadow);
    EXPECT_EQ(ground->material.color, glm::vec4(0.5f, 0.8f, 0.4f, 1));
    EXPECT_NEAR(ground->material.emissive.r, 16.0f / 255.0f, 1e-6f);
    const auto* ice = world.Find("IcePath")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ice->meshAsset);
    EXPECT_FALSE(ice->material.lit) << "the material asset's values";
    EXPECT_NEAR(ice->material.color.a, 0.8f, 1e-6f);
    const auto* shard = world.Find("Shard")->GetComponent<MeshRenderer>();
    // Stops here on a null asset, since the next two checks read through it.
    ASSERT_TRUE(shard->meshAsset);
    EXPECT_EQ(shard->meshAsset->data.indices.size(), 3u);
    // at() throws if there are fewer than two colours, where plain indexing would read past the
    // end.
    EXPECT_EQ(shard->meshAsset->data.colors.at(1), glm::vec4(0, 1, 0, 1));

    const auto* sign = world.Find("Sign")->GetComponent<TextMesh>();
    EXPECT_EQ(sign->text, "x2");
    EXPECT_EQ(sign->alignment, TextAlign::Left);
    EXPECT_EQ(sign->anchor, TextMeshAnchor::Bottom);
    EXPECT_EQ(sign->pixelsPerLine, 48);

    const auto* rig = world.Find("CamGame")->GetComponent<CameraRig>();
    // Compares object identity: the reference written in the data must resolve to the very Player
    // that this load built.
    EXPECT_EQ(rig->follow.Get(), world.Find("Player"));
    EXPECT_EQ(rig->followSpace, FollowSpace::World);
    EXPECT_EQ(rig->lookAtOffset, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(rig->fieldOfView, 55.0f);
    EXPECT_FLOAT_EQ(rig->blendTime, 1.5f);

    // The frame data read below is filled in by running a frame, so this has to come before
    // LastFrame().
    RunFrame(world, 1.0f / 60.0f);
    const FrameData& f = system->LastFrame();
    EXPECT_EQ(f.items.size(), 3u);
    EXPECT_FLOAT_EQ(f.env.fogEnd, 90.0f);
    EXPECT_FLOAT_EQ(f.env.vignetteIntensity, 0.1f);
    // One frame is about 1% of the rig's 1.5 second blend, so matching the rig's view already
    // means the first camera is taken at once, with no blend into it.
    EXPECT_FLOAT_EQ(f.camera.fovYDegrees, 55.0f);
    EXPECT_EQ(f.camera.position, glm::vec3(0, 3, -6));

    Animator* model = world.Find("Player")->FindChild("Model")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(model->speed, 1.5f);
    EXPECT_EQ(model->CurrentState(), "Idle");
    // Setting a parameter does not count as the change itself: the state is read again only after
    // another frame has let the animator act on it.
    model->SetTrigger("Run");
    RunFrame(world, 1.0f / 60.0f);
    EXPECT_EQ(model->CurrentState(), "Run");
    model->SetBool("Win", true);
    RunFrame(world, 1.0f / 60.0f);
    EXPECT_EQ(model->CurrentState(), "Win");
    Animator* bot = world.Find("Bot")->GetComponent<Animator>();
    EXPECT_TRUE(bot->unscaledTime);
    EXPECT_EQ(bot->CurrentState(), "Dance") << "a controller written inline";
}

// Every level load builds the parsed scene again, and materials are read at
// its first build only: a later build must draw the file's materials, inline
// or named, not what play wrote into the last build's; a live copy takes the
// material its source has now.
TEST(PresentationData, ALaterLoadDrawsTheFilesMaterialsAndACopyTakesTheLiveOne) {
    EngLinkAnchor_Render();
    auto renderer = Renderer::CreateNull();
    World world;
    RenderSystem::Install(world, *renderer);
    AssetLibrary assets;
    RegisterPresentationLoaders(assets);
    SceneLoader loader(PIPDASH_RENDER_FIXTURES "/stage", assets);
    loader.Install(world);
    ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();
    // Differs in each channel from the ground's file colour, and in alpha from the ice's 0.8, so a
    // value left over from play cannot pass for a loaded one.
    const glm::vec4 played(0.1f, 0.2f, 0.3f, 0.4f);
    auto* ground = world.Find("Ground")->GetComponent<MeshRenderer>();
    auto* ice = world.Find("IcePath")->GetComponent<MeshRenderer>();
    ground->material.color = played;
    ground->material.emissive = glm::vec3(1);
    ice->material.color = played;
    // The ice takes its material from a named asset and the ground has its own inline, so these
    // writes try both ways a change could leak into a later load.
    ice->material.lit = true;

    // Copied after the edits and before any reload, so the source holds the played values and not
    // the file's. The quaternion lists w first, making this the identity rotation.
    Object* copy = Instantiate(world, *world.Find("Ground"), glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->material.color, played);
    EXPECT_EQ(copied->material.emissive, glm::vec3(1));

    // The first pass follows edits to the original build, the second follows the edits made at the
    // end of the first pass. Together they show that a rebuilt scene is as well separated from the
    // stored materials as the first one.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();
        // Loading builds new objects, so the earlier pointers must not be used again and both
        // renderers are looked up afresh.
        ground = world.Find("Ground")->GetComponent<MeshRenderer>();
        ice = world.Find("IcePath")->GetComponent<MeshRenderer>();
        EXPECT_EQ(ground->material.color, glm::vec4(0.5f, 0.8f, 0.4f, 1));
        EXPECT_NEAR(ground->material.emissive.r, 16.0f / 255.0f, 1e-6f);
        EXPECT_FALSE(ice->material.lit) << "the material asset's values";
        EXPECT_NEAR(ice->material.color.a, 0.8f, 1e-6f);
        ground->material.color = played;
        ice->material.lit = true;
    }
}

// Feeds one broken entry at a time to the library and expects a DataError whose text contains the
// given fragment. Matching a fragment leaves the rest of the wording free to change.
TEST(PresentationData, DamagedAssetsSayWhatIsWrong) {
    struct Case {
        const char* kind;
        const char* entry;
        const char* message;
    };
    // Indices and parts count from zero: with a single position only index 0 is valid, so 5 is
    // refused, and "Blob", second in its list, is reported as part 1.
    const Case cases[] = {
        {"mesh", R"({"primitive": "Teapot"})", "unknown mesh primitive \"Teapot\""},
        {"mesh", R"({"positions": [0, 0], "indices": []})", "3 per vertex"},
        {"mesh", R"({"positions": [0, 0, 0], "indices": [0, 0, 5]})", "mesh index 5 is past the last position"},
        {"mesh", R"({"parts": [{"primitive": "Box"}, {"primitive": "Blob"}]})", "part 1: unknown mesh primitive"},
        {"material", R"({"color": "red"})", "material \"color\" must be"},
        {"material", R"({"lit": 1})", "\"lit\" must be true or false"},
        {"animator", R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})", "unknown state \"B\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new library for each case lets the name "broken" be used again with nothing kept from
        // the case before.
        AssetLibrary assets;
        RegisterPresentationLoaders(assets);
        nlohmann::json entry = nlohmann::json::parse(c.entry);
        // The kind selects the loader, so it must be in the entry before it is added. Keeping it
        // in its own column also lets the code below choose the matching type.
        entry["kind"] = c.kind;
        assets.AddEntry("broken", entry);
        try {
            // Get needs its type at compile time, so the kind is turned into a branch. AddEntry
            // stands outside the try, so the error is expected here, when the asset is first asked
            // for.
            if (std::string(c.kind) == "mesh") assets.Get<MeshAsset>("broken");
            else if (std::string(c.kind) == "material") assets.Get<Material>("broken");
            else assets.Get<AnimatorController>("broken");
            // Reached only when nothing was thrown, which means the damaged entry loaded.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            // Printing the whole message on failure shows what was reported instead. An exception
            // of another type is not caught here and fails the test by itself.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace eng
