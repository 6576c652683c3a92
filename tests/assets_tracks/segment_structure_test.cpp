// What the track generator and the route builder need of every segment
// template: names (a copy keeps its template's root name, and the generator
// tells turns by it), "End", "PP1", and waypoints in travel order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/data/data_error.h"
#include "engine/data/template.h"
#include "tests/assets_tracks/track_world.h"

namespace pip::test {
namespace {

enum class Turn { None, Clockwise, Anticlockwise };

struct SegmentSpec {
    const char* file;
    const char* root;
    // Placed with the +90 rotation (after-turn catalogue, puzzle, end): the
    // generator then nudges the copy's "PP1".
    bool needsPp1;
    Turn turn = Turn::None;
};

const SegmentSpec kSegments[] = {
    {"tracks/Track1", "Track1", true},
    {"tracks/TrackDominos", "TrackDominos", true},
    {"tracks/Track2_90C", "Track2_90_pathC", false, Turn::Clockwise},
    {"tracks/Track3_90AC", "Track3_90_pathAC", false, Turn::Anticlockwise},
    {"tracks/Track4Puzzle", "Track4Puzzle", true},
    {"tracks/Track5", "Track5", true},
    {"tracks/Track6", "Track6", true},
    {"tracks/Track7", "Track7", true},
    {"tracks/Track8", "Track8", true},
    {"tracks/Track9", "Track9", true},
    {"tracks/TrackEnd", "TrackEnd", true},
    {"tracks/TrackEndFinale", "TrackEndFinale", true},
};

class SegmentStructure : public ::testing::TestWithParam<SegmentSpec> {};

TEST_P(SegmentStructure, NamesEndPp1AndWaypointsInTravelOrder) {
    const SegmentSpec& spec = GetParam();
    TrackWorld t;
    eng::Object* seg = t.Place(spec.file);
    ASSERT_NE(seg, nullptr);
    const std::string name = seg->name();
    EXPECT_EQ(name, spec.root);
    // The generator tests "pathC" first, then "pathAC".
    EXPECT_EQ(name.find("pathC") != std::string::npos, spec.turn == Turn::Clockwise) << name;
    EXPECT_EQ(name.find("pathC") == std::string::npos && name.find("pathAC") != std::string::npos,
              spec.turn == Turn::Anticlockwise)
        << name;

    const eng::Object* end = seg->FindChild("End");
    ASSERT_NE(end, nullptr) << "every segment ends where the next begins";
    ASSERT_EQ(end->parent(), seg);
    const eng::Object* pp1 = seg->FindChild("PP1");
    if (spec.needsPp1) {
        ASSERT_NE(pp1, nullptr);
    }

    const auto path = PathChildren(*seg);
    ASSERT_GE(path.size(), spec.turn == Turn::None ? 3u : 6u) << "turns need points round the arc";
    if (pp1) {
        EXPECT_EQ(path.front(), pp1) << "PP1 is the segment's first waypoint";
    }

    // Steps between waypoints, the way in from the previous segment (whose
    // last waypoint is about 4 before its end) and the way out included: no
    // two alike (a route through repeated points has no heading) and none so
    // long that the route cuts a corner.
    const auto line = TrackWorld::Line(*seg);
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const float stepIn = glm::length(line[i] - line[i - 1]) + (i == 1 ? 4.0f : 0.0f);
        EXPECT_GT(stepIn, 2.0f) << name << " waypoint " << i;
        EXPECT_LT(stepIn, 10.5f) << name << " waypoint " << i;
    }
    EXPECT_GT(glm::length(line.back() - line[line.size() - 2]), 2.0f) << name << ": last waypoint too near End";

    const glm::vec3 out = glm::normalize(line.back() - line[line.size() - 2]);
    const glm::vec3 endAt = end->transform().localPosition();
    switch (spec.turn) {
    case Turn::None:
        for (const eng::Object* p : path) EXPECT_NEAR(p->transform().localPosition().x, 0.0f, 1e-4f) << name;
        EXPECT_NEAR(endAt.x, 0.0f, 1e-4f);
        EXPECT_GT(out.z, 0.999f);
        break;
    case Turn::Clockwise:
        EXPECT_GT(endAt.x, 10.0f);
        EXPECT_GT(out.x, 0.999f) << "leaves heading +X, as the segments turned by +90 continue";
        break;
    case Turn::Anticlockwise:
        EXPECT_LT(endAt.x, -10.0f);
        EXPECT_LT(out.x, -0.999f) << "leaves heading -X, as the segments turned by -90 continue";
        break;
    }
    const float length = spec.turn == Turn::None ? endAt.z : 14.0f + 16.0f;
    EXPECT_GE(length, 20.0f);
    EXPECT_LE(length, 36.0f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SegmentStructure, ::testing::ValuesIn(kSegments),
                         [](const auto& info) { return std::string(info.param.root); });

TEST(TemplateFiles, EveryTrackDominoAndPropTemplateLoadsAndOnlyTurnsCarryTurnNames) {
    namespace fs = std::filesystem;
    TrackWorld t;
    const fs::path root = fs::path(PIPDASH_ASSETS_DIR) / "templates";
    int count = 0;
    for (const char* folder : {"tracks", "dominos", "props"}) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = std::string(folder) + "/" + entry.path().stem().string();
            eng::TemplateRef tpl;
            try {
                tpl = t.Template(name);
            } catch (const eng::DataError& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            ASSERT_TRUE(tpl.tpl) << name;
            ++count;
            const std::string rootName = tpl.tpl->rootName();
            const bool turn = name == "tracks/Track2_90C" || name == "tracks/Track3_90AC";
            if (!turn) {
                EXPECT_EQ(rootName.find("pathC"), std::string::npos) << name;
                EXPECT_EQ(rootName.find("pathAC"), std::string::npos) << name;
            }
        }
    }
    EXPECT_GE(count, 12 + 11 + 20);
}

} // namespace
} // namespace pip::test
