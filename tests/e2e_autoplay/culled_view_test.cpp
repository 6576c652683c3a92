// The player's view as the bot keeps it from frame to frame (boxes kept
// while they stand still, still ones filed in cells tested against the
// frustum, the runner's boxes listed once) must show exactly what a view
// worked out from nothing shows: every object, in the same order, with the
// same numbers to the bit. Checked on every frame of a level the bot plays
// through a quarter turn of the track (level 4 of seed 2), where the camera
// swings across cells it had left behind, at the reach the player attends to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "app/autoplay/bot.h"
#include "app/autoplay/sight.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_view.h"
#include "engine/time/frame_loop.h"

namespace pip {
namespace {

constexpr glm::ivec2 kWindow{540, 960};
constexpr float kFrame = 1.0f / 60.0f;

// The first way the two views differ, or "" when they are the same.
std::string Difference(const eng::ScreenView& kept, const eng::ScreenView& whole) {
    std::ostringstream out;
    if (kept.objects.size() != whole.objects.size()) {
        out << kept.objects.size() << " objects against " << whole.objects.size();
        return out.str();
    }
    for (size_t i = 0; i < kept.objects.size(); ++i) {
        const eng::SeenObject& a = kept.objects[i];
        const eng::SeenObject& b = whole.objects[i];
        const bool same = a.id == b.id && a.name == b.name && a.thingId == b.thingId && a.thingTag == b.thingTag &&
                          a.parentId == b.parentId && a.grandparentId == b.grandparentId && a.layer == b.layer &&
                          a.color == b.color && a.screen.min == b.screen.min && a.screen.max == b.screen.max &&
                          a.depth == b.depth && a.center == b.center && a.halfAxes[0] == b.halfAxes[0] &&
                          a.halfAxes[1] == b.halfAxes[1] && a.halfAxes[2] == b.halfAxes[2];
        if (!same) {
            out << "object " << i << ": \"" << a.name << "\" against \"" << b.name << "\"";
            return out.str();
        }
    }
    if (kept.widgets.size() != whole.widgets.size()) out << kept.widgets.size() << " widgets against " << whole.widgets.size();
    return out.str();
}

TEST(CulledView, EveryFrameOfALevelThroughATurnShowsWhatTheWholePassShows) {
    LinkEngineComponents();
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::CreateNull();
    GameHost host;
    Options o;
    o.headless = true;
    o.seed = 2;
    o.seedGiven = true;
    o.fromLevel = 4;
    HostPaths paths;
    paths.assets = PIPDASH_ASSETS_DIR;
    paths.generated = PIPDASH_GENERATED_DIR;
    std::string error;
    ASSERT_TRUE(host.Start(o, paths, renderer.get(), error, {}, /*memoryOnlyPrefs=*/true)) << error;
    eng::World& w = host.world();
    w.input.screenSize = kWindow;

    eng::ScriptedInputBackend input;
    input.SetScreenSize(kWindow);
    BotOptions bo;
    bo.seed = 2;
    Bot bot(input, bo);
    eng::ScreenView kept, whole;

    int looks = 0, alone = 0, seenMost = 0, nearLooks = 0, seenAgain = 0;
    float leastTurn = 1.0f; // the least cosine between the way ahead at the start and later
    glm::vec3 firstAhead(0.0f);
    bool haveAhead = false;
    bool won = false;
    for (int f = 0; f < 150 * 60 && !won; ++f) {
        eng::RunFrame(w, kFrame, &input);
        // As the autoplay session does: the frame at each look as far as
        // the player attends (the whole of it once the tiles come), the
        // runner alone between looks.
        const bool look = bot.WillLook(kFrame);
        const std::string_view only = look ? std::string_view{} : kRunnerTag;
        kept.attention = whole.attention = bot.Attention();
        eng::SeeScreen(w, kWindow, kept, {0, 0}, only);
        if (kept.attention > 0.0f && !bot.NearViewServes(kept)) {
            kept.attention = whole.attention = 0.0f;
            eng::SeeScreen(w, kWindow, kept, {0, 0}, only);
            ++seenAgain;
        }
        eng::SeeScreenWhole(w, kWindow, whole, {0, 0}, only);
        const std::string diff = Difference(kept, whole);
        ASSERT_EQ(diff, "") << "frame " << f << (look ? " (a look)" : " (the runner alone)")
                            << (kept.attention > 0.0f ? " attending near" : " whole");
        if (look && kept.attention > 0.0f) ++nearLooks;
        if (look) {
            ++looks;
            seenMost = std::max(seenMost, static_cast<int>(whole.objects.size()));
            if (SeeRunner(whole)) {
                const glm::vec3 ahead = AheadOf(whole);
                if (!haveAhead) {
                    firstAhead = ahead;
                    haveAhead = true;
                }
                leastTurn = std::min(leastTurn, glm::dot(ahead, firstAhead));
            }
        } else {
            ++alone;
        }
        bot.AfterFrame(kept, kFrame, look);
        won = whole.Text("LEVEL COMPLETE!") != nullptr;
    }
    // The fixture is what it claims: the level was played out, the camera
    // turned a quarter or more, and both kinds of view were compared.
    EXPECT_TRUE(won);
    EXPECT_LT(leastTurn, 0.3f);
    EXPECT_GT(looks, 500);
    EXPECT_GT(alone, 500);
    EXPECT_GT(seenMost, 100);
    // Both reaches were compared: near looks in the run, whole ones at the tiles.
    EXPECT_GT(nearLooks, 300);
    EXPECT_GE(seenAgain, 1);
}

} // namespace
} // namespace pip
