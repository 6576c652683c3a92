// Whole tracks built by the real generator from the shipped segments, turn
// included: the route the runner follows keeps floor under every side offset
// it can take, across every joint between segments and round the turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/path/path_creator.h"
#include "game/level/generate_path_example.h"
#include "game/level/level_generator.h"
#include "tests/assets_tracks/track_world.h"

namespace pip::test {
namespace {

struct TurnCase {
    const char* name;
    const char* turn;
    int heading; // the generator's heading state after the turn
    float exitX; // the route's direction at its end
};

class TurnedTrack : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedTrack, FloorUnderTheWholeRouteAtEverySideOffset) {
    const TurnCase& c = GetParam();
    for (int seed = 1; seed <= 4; ++seed) {
        TrackWorld t;
        t.world.random.Seed(static_cast<uint64_t>(seed));
        t.Place("dominos/Dominos", {0, -500, 0});
        eng::Object* routeObject = t.world.CreateObject("Route");
        auto& route = routeObject->AddComponent<eng::PathCreator>();
        routeObject->AddComponent<GeneratePathExample>();
        auto& gen = t.world.CreateObject("LevelGenerator")->AddComponent<LevelGenerator>();
        gen.Track1 = t.Template("tracks/Track1");
        gen.Track4Puzzle = t.Template("tracks/Track4Puzzle");
        gen.TrackEnd = t.Template("tracks/TrackEnd");
        // Only the turn to draw from at first, then the plain straights.
        gen.genericTracks = {t.Template(c.turn)};
        gen.straightTracks = {gen.Track1, t.Template("tracks/TrackDominos"), gen.Track4Puzzle};
        gen.GenerateLevelTracks(5);
        ASSERT_EQ(gen.lastTrackId(), c.heading) << "seed " << seed;
        ASSERT_TRUE(route.hasPath());
        t.Frames(2);

        const float length = route.path().length();
        EXPECT_GT(length, 5 * 20.0f);
        for (float offset : {kLeftmost, 0.0f, kRightmost}) {
            float missing = -1.0f;
            for (float d = 0.0f; d <= length && missing < 0.0f; d += 0.25f) {
                const glm::vec3 p = route.GetPointAtDistance(d, eng::EndOfPathInstruction::Stop);
                // The runner takes only the route's heading, as the follower does.
                glm::quat q = route.GetRotationAtDistance(d, eng::EndOfPathInstruction::Stop);
                q = glm::normalize(glm::quat(q.w, 0.0f, q.y, 0.0f));
                if (!t.Grounded(p + q * glm::vec3(offset, 0, 0))) missing = d;
            }
            EXPECT_LT(missing, 0.0f) << c.name << " seed " << seed << " offset " << offset << ": no floor at "
                                     << missing << " of " << length;
        }
        const glm::vec3 out = route.GetRotationAtDistance(length, eng::EndOfPathInstruction::Stop) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(out.x, c.exitX, 0.01f) << "the end segment carries the turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedTrack,
                         ::testing::Values(TurnCase{"Clockwise", "tracks/Track2_90C", 0, 1.0f},
                                           TurnCase{"Anticlockwise", "tracks/Track3_90AC", 1, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pip::test
