// Feedback sets: read from data, then played in a world — the vibration to
// the haptics backend, the shake to the camera's hook, the flash as a fading
// overlay, all on real time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/platform/feedback_asset.h"
#include "engine/platform/feedback_player_system.h"
#include "engine/time/frame_loop.h"
#include "tests/platform/temp_folder.h"

namespace {
using eng::FeedbackSet;
using nlohmann::json;
// Fifteen of these make a quarter second (15 / 60 = 0.25), the step the fade test counts in.
constexpr float kFrame = 1.0f / 60.0f;

// Both player tests play this set, and the assertions repeat its numbers, so change them together.
// The steps are a full buzz of 60 ms, a pause of 40 ms (intensity 0) and a weaker buzz of 120 ms.
FeedbackSet DeathSet() {
    FeedbackSet set;
    set.name = "death";
    set.pattern = {{60, 1.0f}, {40, 0.0f}, {120, 0.6f}};
    set.shake = eng::CameraShake{0.4f, 0.3f};
    set.flash = eng::ScreenFlash{{1, 0.2f, 0.2f, 0.6f}, 0.5f};
    return set;
}

// Member order matters: the player takes itself out of the world when destroyed, so the world is
// declared before it and outlives it. The shake hook holds the scene's address, so a scene must
// stay where it was built and not be copied.
struct FeedbackScene {
    eng::RecordingHapticsBackend haptics;
    eng::World world;
    eng::FeedbackPlayerSystem player{world};
    std::vector<eng::CameraShake> shakes;

    FeedbackScene() {
        // Set under the interface type rather than the recording class, because services are
        // looked up by the type they were set as.
        world.services.Set<eng::HapticsBackend>(&haptics);
        player.SetShakeHook([this](const eng::CameraShake& s) { shakes.push_back(s); });
    }
};

TEST(FeedbackPlayer, PlaysTheVibrationAndTheShakeAtOnceAndFadesTheFlashOnRealTime) {
    FeedbackScene s;
    // The scene never registers the player, so finding it here shows that its constructor does so,
    // under the FeedbackPlayer interface.
    ASSERT_EQ(s.world.services.Get<eng::FeedbackPlayer>(), &s.player);
    s.world.time.timeScale = 0; // a paused game still finishes its feedback
    eng::RunFrame(s.world, kFrame);
    s.world.services.Get<eng::FeedbackPlayer>()->Play(DeathSet());

    EXPECT_EQ(s.haptics.played, (std::vector<std::string>{"death"}));
    ASSERT_EQ(s.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(s.shakes[0].amplitude, 0.4f);
    EXPECT_FLOAT_EQ(s.shakes[0].durationSeconds, 0.3f);
    ASSERT_TRUE(s.player.FlashOverlay());
    // No frame has run since Play, so the overlay has to come from Play itself and not from the
    // next update.
    EXPECT_FLOAT_EQ(s.player.FlashOverlay()->a, 0.6f) << "full strength in the frame it was played";
    EXPECT_FLOAT_EQ(s.player.FlashOverlay()->g, 0.2f);

    // Taken as a starting point, so that time the backend gathered before this does not count.
    const double before = s.haptics.advancedSeconds;
    eng::RunFrames(s.world, 15, kFrame); // a quarter second: half the flash
    EXPECT_NEAR(s.haptics.advancedSeconds - before, 0.25, 1e-6) << "the pattern advances on real time";
    ASSERT_TRUE(s.player.FlashOverlay());
    // The fade is linear: after 0.25 s of 0.5 s half is left, and 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(s.player.FlashOverlay()->a, 0.3f, 1e-4f);
    // Fifteen more frames reach the full 0.5 s, where the overlay must be absent altogether, not
    // merely at zero alpha.
    eng::RunFrames(s.world, 15, kFrame);
    EXPECT_FALSE(s.player.FlashOverlay());

    // A set without visual parts vibrates only.
    FeedbackSet buzz;
    buzz.name = "buzz";
    buzz.pattern = {{30, 1.0f}};
    // Played in the same scene once the first flash has run out: the one shake counted below is
    // still that of the death set, and an overlay could only come from this set.
    s.player.Play(buzz);
    EXPECT_EQ(s.haptics.played.back(), "buzz");
    EXPECT_EQ(s.shakes.size(), 1u);
    EXPECT_FALSE(s.player.FlashOverlay());
}

// The inner scope ends the player while the world lives on, which is the order the checks after it
// need.
TEST(FeedbackPlayer, WithoutAHapticsBackendTheVisualsStillPlayAndAGonePlayerLeavesTheWorld) {
    eng::World world;
    {
        eng::FeedbackPlayerSystem player(world);
        std::vector<std::string> flashes;
        player.SetFlashHook([&](const eng::ScreenFlash&) { flashes.push_back("flash"); });
        player.Play(DeathSet()); // no shake hook either: dropped
        eng::RunFrame(world, kFrame);
        // A frame has run since Play and the count is still one: the hook is told of a flash when
        // it starts, not on each frame of the fade.
        EXPECT_EQ(flashes.size(), 1u);
        EXPECT_TRUE(player.FlashOverlay());
    }
    // Both the service entry and the subsystem list must have let go of the player; a pointer left
    // in either could be used by the frame run last, after the player is gone.
    EXPECT_EQ(world.services.Get<eng::FeedbackPlayer>(), nullptr);
    EXPECT_TRUE(world.subsystems().empty());
    eng::RunFrame(world, kFrame);
}

// Loading through the asset library, as a scene field asks for a set.
std::shared_ptr<FeedbackSet> Load(const json& entry, const std::string& folder = "") {
    // The library lives only for this call, so the returned shared pointer is what keeps the set
    // alive for the caller.
    eng::AssetLibrary assets;
    if (!folder.empty()) assets.SetSearchRoots({folder});
    eng::RegisterFeedbackLoader(assets);
    // The id chosen here is the one the error messages are expected to quote as asset "set".
    assets.AddEntry("set", entry);
    return assets.Get<FeedbackSet>("set");
}

TEST(FeedbackAsset, ReadsEveryPartFromItsFileOrTheManifestEntry) {
    pip_test::TempFolder folder;
    // TempFolder::Write makes no parent folders, and a stream that cannot open its file fails
    // silently, so the subfolder has to exist first.
    std::filesystem::create_directories(folder.File("feedback"));
    folder.Write("feedback/death.json", R"({
        "pattern": [60, {"ms": 40, "intensity": 0}, {"ms": 120, "intensity": 0.6}],
        "shake": {"amplitude": 0.4, "duration": 0.3},
        "flash": {"color": "#FF333399", "duration": 0.5}})");
    auto death = Load({{"kind", "feedback"}, {"file", "feedback/death.json"}}, folder.Path());
    EXPECT_EQ(death->name, "death") << "named after its file";
    ASSERT_EQ(death->pattern.size(), 3u);
    EXPECT_EQ(death->pattern[0].durationMs, 60);
    EXPECT_FLOAT_EQ(death->pattern[0].intensity, 1.0f) << "a bare number buzzes at full strength";
    EXPECT_FLOAT_EQ(death->pattern[1].intensity, 0.0f);
    EXPECT_FLOAT_EQ(death->pattern[2].intensity, 0.6f);
    ASSERT_TRUE(death->shake && death->flash);
    EXPECT_FLOAT_EQ(death->shake->amplitude, 0.4f);
    EXPECT_FLOAT_EQ(death->flash->durationSeconds, 0.5f);
    // The colour text is read as red, green, blue, alpha: FF gives 1, 33 gives 51 / 255 = 0.2 and
    // 99 gives 153 / 255 = 0.6.
    EXPECT_EQ(death->flash->colour, (eng::Color{1, 0.2f, 0.2f, 0.6f}));

    // Without a file the name comes from the entry. The inner braces hold no key and value pair,
    // so the JSON library builds the array [30] from them.
    auto success = Load({{"kind", "feedback"}, {"name", "success"}, {"pattern", {30}}});
    EXPECT_EQ(success->name, "success");
    ASSERT_EQ(success->pattern.size(), 1u);
    EXPECT_EQ(success->pattern[0].durationMs, 30);
    EXPECT_FALSE(success->shake);
    EXPECT_FALSE(success->flash);
}

TEST(FeedbackAsset, ADamagedSetNamesWhatIsWrong) {
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"pattern", {30, -5}}}, "pattern[1] must be a whole number of milliseconds"},
        {{{"pattern", {{{"ms", 20}, {"intensity", 1.5}}}}}, "pattern[0].intensity must be between"},
        {{{"pattern", {{{"intensity", 0.5}}}}}, "pattern[0].ms is missing"},
        {{{"patern", {30}}}, "unknown key \"patern\""},
        {{{"shake", {{"amplitude", 0.2}}}}, "shake.duration is missing"},
        {{{"flash", {{"color", {1, 1}}, {"duration", 0.2}}}}, "flash.color must be"},
        {{{"flash", {{"color", "#12345"}, {"duration", 0.2}}}}, "flash.color must be"},
        {{{"file", "feedback/x.json"}, {"pattern", {30}}}, "give the set in its file or in the entry"},
    };
    pip_test::TempFolder folder;
    std::filesystem::create_directories(folder.File("feedback"));
    // The file exists and parses, so the last case can only fail for giving the set in two places,
    // not for a missing file.
    folder.Write("feedback/x.json", "{}");
    for (const auto& [body, message] : cases) {
        json entry = body;
        entry["kind"] = "feedback";
        try {
            Load(entry, folder.Path());
            // A plain failure instead of a fatal one, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << body.dump();
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("asset \"set\""), std::string::npos) << e.what();
        }
    }

    // In a file, the message names the file too.
    folder.Write("feedback/bad.json", R"({"shake": {"amplitude": "strong", "duration": 0.2}})");
    try {
        Load({{"kind", "feedback"}, {"file", "feedback/bad.json"}}, folder.Path());
        ADD_FAILURE() << "a damaged file loaded";
    } catch (const eng::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("shake.amplitude must be a number"), std::string::npos) << e.what();
    }
}

} // namespace
