// Scene loads through the world: reloads, failures reported to the world,
// objects kept across loads, asset search roots.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/scene_loader.h"
#include "tests/data/test_types.h"

using namespace eng;
using datatest::Counter;
using datatest::Kinds;

namespace {

class Scenes : public ::testing::Test {
protected:
    Scenes() : loader(dir.root(), assets.library) {
        dir.Write("scenes.json", R"({"scenes": ["scenes/main.json", "scenes/second.json"]})");
        dir.Write("manifest.json", R"({"assets": {"beep": {"kind": "clip", "file": "sfx/beep.wav"}}})");
        dir.Write("templates/Seg.json", R"({"name": "Seg", "children": [{"name": "End"}]})");
        // "/Kept" is not part of this file. It names the object created further down in this
        // constructor, which must be in the world before the scene is loaded.
        dir.Write("scenes/main.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "Kinds", "tpl": "Seg", "object": "/Kept", "clip": "beep"}]}]})");
        // The string "x" in an integer field makes this scene fail while it is being built.
        dir.Write("scenes/second.json", R"({"objects": [{"name": "Second", "components": [{"type": "Kinds", "i": "x"}]}]})");
        // Generated files live apart from the hand-written ones.
        generated.Write("sfx/beep.wav", "RIFF");
        // Roots are searched in order. The first has no sfx/beep.wav, so the search has to go on
        // to the second.
        assets.library.SetSearchRoots({dir.root(), generated.root()});
        Object* kept = world.CreateObject("Kept");
        world.DontDestroyOnLoad(kept);
        // Connects the loader to the world, so that LoadSceneNow can build scenes by index.
        loader.Install(world);
    }

    datatest::TempAssets dir, generated;
    datatest::FakeAssets assets;
    SceneLoader loader;
    World world;
};

} // namespace

TEST_F(Scenes, ReloadBuildsAFreshSceneFromCachedData) {
    ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();
    Object* level = world.Find("Level");
    ASSERT_NE(level, nullptr);
    const Kinds* k = level->GetComponent<Kinds>();
    EXPECT_EQ(k->object.Get(), world.Find("Kept")) << "objects kept from earlier loads can be named";
    EXPECT_NE(k->clip->path.find(generated.root()), std::string::npos) << "found in the second search root";
    // k belongs to the first Level and dies with it, so the template's address is taken before the
    // reload.
    const Template* tpl = k->tpl.tpl.get();
    // A handle turns empty when its object is destroyed, whereas the raw pointer level must not be
    // used after the reload.
    Handle<Object> first(level);

    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_FALSE(first) << "the first load's objects are gone";
    Object* again = world.Find("Level");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Kinds>()->tpl.tpl.get(), tpl) << "templates are parsed once";
    EXPECT_EQ(loader.templates().size(), 1u);
    EXPECT_EQ(assets.loads.size(), 1u);
    // Kept and the new Level; a third root would mean that the first Level survived.
    EXPECT_EQ(world.RootObjects().size(), 2u);
}

TEST_F(Scenes, FailedLoadIsReportedToTheWorldAndLogged) {
    LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow(1));
    const std::string expected =
        dir.root() + "/scenes/second.json: object \"/Second\", field \"Kinds.i\": expected an integer, got string \"x\"";
    EXPECT_EQ(loader.lastError(), expected);
    EXPECT_EQ(log.Count(expected), 1);
    // The failed scene leaves no half-built Second behind.
    ASSERT_EQ(world.RootObjects().size(), 1u);
    EXPECT_EQ(world.RootObjects().front()->name(), "Kept");

    try {
        // Calling the loader directly lets the DataError through, while LoadSceneNow turns a
        // failure into false. With two scenes listed, 0 and 1 are valid and 2 is the first index
        // out of range.
        loader.Load(world, 2);
        FAIL() << "index 2 does not exist";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  dir.root() + "/scenes.json: field \"scenes\": no scene with index 2 (2 listed)");
    }
}
