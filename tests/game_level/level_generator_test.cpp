// The track chain: catalogues per level band, one turn at most with every
// later segment turned with it, puzzle slots, segments placed end to end and
// the waypoints handed on in placement order.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "engine/path/path_creator.h"
#include "engine/platform/preference_store.h"
#include "engine/time/frame_loop.h"
#include "game/flow/game_controller.h"
#include "game/level/end_segment_choice.h"
#include "game/level/generate_path_example.h"
#include "game/level/level_generator.h"
#include "tests/game_level/segment_templates.h"

namespace pip {
namespace {

using test::SegmentShape;

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool IsSegment(const eng::Object* o) { return o->name().rfind("Track", 0) == 0; }

float YawOf(const eng::Object& o) { return eng::WrapAngle180(eng::QuatToEuler(o.transform().rotation()).y); }

// The scene the generator works in: the controller that knows the level, the
// generator with every template, and the route builder with its path.
struct TrackScene {
    test::SegmentTemplates& templates;
    eng::World world;
    GameController* gc = nullptr;
    LevelGenerator* gen = nullptr;
    GeneratePathExample* route = nullptr;
    eng::PathCreator* path = nullptr;

    TrackScene(test::SegmentTemplates& t, int level, bool withRouteBuilder = true, bool controllerFirst = false)
        : templates(t) {
        eng::World::BuildScope scope(world);
        eng::Object* root = world.CreateObject("Scene");
        // Created first, the controller would take its first frame first, but
        // for the generator's lower execution order.
        if (controllerFirst) gc = &world.CreateObject("GameController", root)->AddComponent<GameController>();
        gen = &world.CreateObject("LevelGenerator", root)->AddComponent<LevelGenerator>();
        gen->Track1 = templates.Make("Track1");
        gen->Track2_90C = templates.Make("Track2_pathC", SegmentShape{.endX = 5, .endZ = 5});
        gen->Track3_90AC = templates.Make("Track3_pathAC", SegmentShape{.endX = -5, .endZ = 5});
        gen->Track4Puzzle = templates.Make("Track4Puzzle");
        gen->Track5 = templates.Make("Track5");
        gen->Track6 = templates.Make("Track6");
        gen->Track7 = templates.Make("Track7");
        gen->Track8 = templates.Make("Track8");
        gen->Track9 = templates.Make("Track9");
        gen->TrackDominos = templates.Make("TrackDominos");
        gen->TrackEnd = templates.Make("TrackEnd", SegmentShape{.withEnd = false});
        if (withRouteBuilder) {
            eng::Object* r = world.CreateObject("Route", root);
            path = &r->AddComponent<eng::PathCreator>();
            route = &r->AddComponent<GeneratePathExample>();
        }
        if (!gc) gc = &world.CreateObject("GameController", root)->AddComponent<GameController>();
        gc->currentLevel = level;
        gc->levelGenerator = &gen->object();
        world.Awaken(root);
    }

    // The controller's first frame asks for the track after the generator's
    // first frame has built the catalogue.
    void Generate(uint64_t seed) {
        world.random.Seed(seed);
        eng::RunFrame(world, 1 / 60.f);
    }

    std::vector<eng::Object*> Segments() const {
        std::vector<eng::Object*> out;
        for (eng::Object* o : world.RootObjects())
            if (IsSegment(o)) out.push_back(o);
        return out;
    }
};

std::vector<std::string> Names(const std::vector<eng::TemplateRef>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.tpl ? t.tpl->rootName() : "?");
    return out;
}

TEST(LevelGenerator, CatalogueGrowsWithTheLevel) {
    using V = std::vector<std::string>;
    const V base = {"Extra", "Track1", "TrackDominos"};
    const struct { int level; V generic; V straight; } rows[] = {
        {1, base, {"Track1", "TrackDominos"}},
        {3, base, {"Track1", "TrackDominos"}},
        {4, {"Extra", "Track1", "TrackDominos", "Track5", "Track2_pathC", "Track3_pathAC"},
            {"Track1", "TrackDominos", "Track5", "Track6"}},
        {6, {"Extra", "Track1", "TrackDominos", "Track5", "Track2_pathC", "Track3_pathAC"},
            {"Track1", "TrackDominos", "Track5", "Track6"}},
        {7, {"Extra", "Track1", "TrackDominos", "Track5", "Track2_pathC", "Track3_pathAC", "Track6", "Track7"},
            {"Track1", "TrackDominos", "Track5", "Track6", "Track7"}},
        {9, {"Extra", "Track1", "TrackDominos", "Track5", "Track2_pathC", "Track3_pathAC", "Track6", "Track7"},
            {"Track1", "TrackDominos", "Track5", "Track6", "Track7"}},
        {10, {"Extra", "Track1", "TrackDominos", "Track5", "Track2_pathC", "Track3_pathAC", "Track6", "Track7",
              "Track8", "Track9", "Track4Puzzle"},
             {"Track1", "TrackDominos", "Track5", "Track6", "Track7", "Track8", "Track9", "Track4Puzzle"}},
    };
    test::SegmentTemplates templates;
    for (const auto& row : rows) {
        TrackScene s(templates, row.level);
        // Scene entries: the main list keeps its own, the after-turn list is replaced.
        s.gen->genericTracks = {s.templates.Make("Extra")};
        s.gen->straightTracks = {s.templates.Make("Extra")};
        s.gc->levelGenerator = nullptr; // the catalogue alone
        s.Generate(1);
        EXPECT_EQ(Names(s.gen->genericTracks), row.generic) << "level " << row.level;
        EXPECT_EQ(Names(s.gen->straightTracks), row.straight) << "level " << row.level;
    }
}

// Every property of one generated track, checked over many seeds per level.
struct Seen {
    bool clockwise = false, anticlockwise = false, puzzleBeforeTurn = false, puzzleAfterTurn = false;
    std::set<int> puzzleCounts;
};

void CheckTrack(const TrackScene& s, int level, int length, Seen& seen) {
    const std::vector<eng::Object*> segs = s.Segments();
    ASSERT_EQ(static_cast<int>(segs.size()), length + 2);
    EXPECT_EQ(segs.front()->name(), "Track1");
    EXPECT_LT(glm::distance(segs.front()->transform().position(), LevelGenerator::StartPosition()), 1e-5f);
    EXPECT_EQ(segs.back()->name(), "TrackEnd");

    int turns = 0, puzzles = 0;
    float heading = 0.0f; // yaw every segment after the turn carries
    bool turned = false;
    for (size_t i = 0; i < segs.size(); ++i) {
        const eng::Object& seg = *segs[i];
        const std::string& name = seg.name();
        if (i > 0) {
            // End to end: each starts where the previous one's "End" is.
            const glm::vec3 end = segs[i - 1]->FindChild("End")->transform().position();
            EXPECT_LT(glm::distance(seg.transform().position(), end), 1e-4f) << name << " #" << i;
        }
        EXPECT_NEAR(YawOf(seg), heading, 1e-3f) << name << " #" << i;
        if (const eng::Object* pp1 = seg.FindChild("PP1")) {
            const float shift = heading > 45.0f ? -LevelGenerator::kPp1ShiftOnClockwise : 0.0f;
            EXPECT_FLOAT_EQ(pp1->transform().localPosition().x, test::kPp1X + shift) << name << " #" << i;
            EXPECT_FLOAT_EQ(pp1->transform().localPosition().y, 0.25f);
        }
        if (name == "Track4Puzzle" && i > 0 && i + 1 < segs.size()) {
            ++puzzles;
            (turned ? seen.puzzleAfterTurn : seen.puzzleBeforeTurn) = true;
        }
        if (Has(name, "pathC") || Has(name, "pathAC")) {
            ++turns;
            EXPECT_FALSE(turned) << "a second turn at #" << i;
            EXPECT_GE(level, 4);
            turned = true;
            // The turn itself is unrotated; everything after carries it.
            heading = Has(name, "pathC") ? 90.0f : -90.0f;
            (heading > 0 ? seen.clockwise : seen.anticlockwise) = true;
        }
    }
    EXPECT_LE(turns, 1);
    EXPECT_EQ(s.gen->lastTrackId(), !turned ? -1 : heading > 0 ? 0 : 1);
    if (level < 10) seen.puzzleCounts.insert(puzzles);

    // The route builder got every "Path" child in placement order, and the
    // route begins at the second one and ends at the last.
    std::vector<eng::Object*> expected;
    for (eng::Object* seg : segs)
        for (eng::Transform* c : seg->transform().children())
            if (c->object().CompareTag("Path")) expected.push_back(&c->object());
    ASSERT_EQ(s.route->waypoints.size(), expected.size() - 1);
    for (size_t i = 0; i < s.route->waypoints.size(); ++i)
        ASSERT_EQ(s.route->waypoints[i].Get(), expected[i + 1]) << i;
    ASSERT_TRUE(s.path->hasPath());
    const auto stop = eng::EndOfPathInstruction::Stop;
    EXPECT_LT(glm::distance(s.path->GetPointAtDistance(0, stop), expected[1]->transform().position()), 1e-3f);
    EXPECT_LT(glm::distance(s.path->GetPointAtDistance(s.path->path().length(), stop),
                            expected.back()->transform().position()),
              1e-3f);
}

TEST(LevelGenerator, TracksTurnAtMostOnceAndCarryTheTurnToTheEnd) {
    const struct { int level; std::set<int> puzzleCounts; bool turns; } rows[] = {
        {1, {1}, false}, {3, {1}, false}, {4, {1}, true}, {5, {1, 2}, true}, {9, {1, 2}, true}, {10, {}, true}, {60, {}, true},
    };
    test::SegmentTemplates templates;
    for (const auto& row : rows) {
        Seen seen;
        for (uint64_t seed = 1; seed <= 120; ++seed) {
            TrackScene s(templates, row.level);
            s.Generate(seed * 104729);
            // The controller drew the length; the generator recorded a fresh draw.
            const int length = static_cast<int>(s.Segments().size()) - 2;
            EXPECT_GE(length, row.level == 1 ? 5 : 8);
            CheckTrack(s, row.level, length, seen);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "level " << row.level << " seed " << seed;
                return;
            }
        }
        EXPECT_EQ(seen.puzzleCounts, row.puzzleCounts) << "level " << row.level;
        EXPECT_EQ(seen.clockwise, row.turns) << "level " << row.level;
        EXPECT_EQ(seen.anticlockwise, row.turns) << "level " << row.level;
        if (row.turns) {
            EXPECT_TRUE(seen.puzzleBeforeTurn) << "level " << row.level;
            EXPECT_TRUE(seen.puzzleAfterTurn) << "level " << row.level;
        }
    }
}

TEST(LevelGenerator, LevelOneHasItsPuzzleSlotAndFiveDrawnSegments) {
    test::SegmentTemplates templates;
    TrackScene s(templates, 1, true, /*controllerFirst=*/true);
    s.Generate(77);
    const std::vector<eng::Object*> segs = s.Segments();
    ASSERT_EQ(segs.size(), 7u);
    EXPECT_EQ(s.gen->TrackLength, 5);
    int puzzles = 0;
    for (size_t i = 1; i + 1 < segs.size(); ++i) {
        const std::string& n = segs[i]->name();
        puzzles += n == "Track4Puzzle";
        EXPECT_TRUE(n == "Track4Puzzle" || n == "Track1" || n == "TrackDominos") << n;
        EXPECT_NEAR(YawOf(*segs[i]), 0.0f, 1e-4f);
    }
    EXPECT_EQ(puzzles, 1);
    EXPECT_EQ(s.gen->lastTrackId(), -1);
}

TEST(LevelGenerator, AMissingPieceStopsTheTrackAndLeavesTheRouteUnbuilt) {
    test::SegmentTemplates templates;
    const eng::TemplateRef startWithoutEnd = templates.Make("Track1NoEnd", SegmentShape{.withEnd = false});
    const eng::TemplateRef endWithoutPp1 = templates.Make("TrackEndNoPP1", SegmentShape{.withEnd = false, .withPp1 = false});
    {
        // No "End" on the start segment: nothing can follow it.
        TrackScene s(templates, 1);
        s.gen->Track1 = startWithoutEnd;
        s.Generate(3);
        EXPECT_EQ(s.Segments().size(), 1u);
        EXPECT_EQ(s.route->waypoints.size(), 3u) << "the start segment's waypoints were handed on";
        EXPECT_FALSE(s.path->hasPath());
    }
    {
        TrackScene s(templates, 1, /*withRouteBuilder=*/false);
        s.Generate(3);
        EXPECT_EQ(s.Segments().size(), 1u);
    }
    // An end segment placed turned clockwise without its "PP1".
    bool stopped = false;
    for (uint64_t seed = 1; seed <= 200 && !stopped; ++seed) {
        TrackScene s(templates, 4);
        s.gen->TrackEnd = endWithoutPp1;
        s.Generate(seed);
        if (s.gen->lastTrackId() == 0) {
            stopped = true;
            EXPECT_EQ(s.Segments().back()->name(), "TrackEndNoPP1");
            EXPECT_FALSE(s.path->hasPath());
        } else {
            EXPECT_TRUE(s.path->hasPath()) << "unturned or anticlockwise: no \"PP1\" needed";
        }
    }
    EXPECT_TRUE(stopped);
}

// The scene picks the character's finale for every third level, once per
// level: the finale does not advance the level, so the same level's next load
// must end with the dance or the player would never leave it.
TEST(EndSegmentChoice, EveryNthLevelEndsOnceWithTheFinaleSegment) {
    test::SegmentTemplates templates;
    const eng::TemplateRef finale = templates.Make("TrackEndFinale", SegmentShape{.withEnd = false});
    eng::PreferenceStore prefs; // in memory, kept across the loads below
    auto endOf = [&](int level, int every, bool withPrefs) {
        TrackScene s(templates, level);
        if (withPrefs) s.world.services.Set(&prefs);
        auto& choice = s.gen->object().AddComponent<EndSegmentChoice>();
        choice.finaleEnd = finale;
        choice.finaleEveryLevels = every;
        s.Generate(3);
        const std::vector<eng::Object*> segs = s.Segments();
        return segs.empty() ? std::string("none") : segs.back()->name();
    };
    // Loads in the order a player meets them.
    const struct { int level, every; bool prefs; const char* end; } loads[] = {
        {1, 3, true, "TrackEnd"}, {2, 3, true, "TrackEnd"},
        {3, 3, true, "TrackEndFinale"}, {3, 3, true, "TrackEnd"}, {3, 3, true, "TrackEnd"},
        {4, 3, true, "TrackEnd"}, {6, 3, true, "TrackEndFinale"}, {6, 3, true, "TrackEnd"},
        {3, 3, false, "TrackEndFinale"}, {3, 0, false, "TrackEnd"}, {5, 1, true, "TrackEndFinale"},
    };
    for (const auto& l : loads)
        EXPECT_EQ(endOf(l.level, l.every, l.prefs), l.end) << "level " << l.level << " every " << l.every;
    EXPECT_EQ(prefs.GetInt(EndSegmentChoice::kFinaleLevelKey), 5);
}

} // namespace
} // namespace pip
